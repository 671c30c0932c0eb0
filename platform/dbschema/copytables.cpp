/*
 * Holds one fixed array in which a table's id gives its position, and answers lookups from it in
 * both directions. From id to table, the lookups pass through Entry, which first folds the two
 * calendar requests into the calendar table and then checks the range. From code to id, the array
 * is searched in id order. The array is constant, so calls share no changing state and need no
 * order.
 */
#include "platform/dbschema/copytables.h"

#include <array>

namespace dbschema {

namespace {

struct CopyTable
{
    const Table *table;
    const char *description;
};

// Indexed by id - 1.
constexpr std::array<CopyTable, kLastTableId> kCopyTables{{
    {&tsmdm000, "General Service Parameters"},
    {&tsclm020, "Response Times"},
    {&tsclm024, "Priority Time Scales"},
    {&tsmdm030, "Service Types"},
    {&tsmdm100, "Service Centers"},
    {&tsmdm105, "Service Areas"},
    {&tsmdm130, "Skills"},
    {&tsmdm135, "Skills By Employee"},
    {&tsmdm140, "Service Employees"},
    {&tscfg200, "Objects"},
    {&tscfg220, "Configurations"},
    {&tssoc200, "Service Orders"},
    {&tssoc205, "Service Order Engineers"},
    {&tssoc206, "Service Execution Assignments"},
    {&tssoc210, "Service Order Activities"},
    {&tsspc200, "Planned Activities"},
    {&tcccp001, "Availability Types"},
    {&tcccp030, "Calendars"},
    {&tccom130, "Addresses"},
}};

// The calendar requests must be mapped before the range check, which rejects 98 and 99: 98 becomes
// 18 and reads index 17, the entry of tcccp030.
const CopyTable *Entry(int tableId)
{
    if (IsCalendarRequestId(tableId))
        tableId = kCalendarsTableId;
    return IsValidTableId(tableId) ? &kCopyTables[std::size_t(tableId - kFirstTableId)] : nullptr;
}

QString TextOf(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

bool IsValidTableId(int tableId)
{
    return tableId >= kFirstTableId && tableId <= kLastTableId;
}

bool IsCalendarRequestId(int tableId)
{
    return tableId == kCalendarTableId || tableId == kEmployeeCalendarTableId;
}

const Table *CopiedTable(int tableId)
{
    const CopyTable *entry = Entry(tableId);
    return entry ? entry->table : nullptr;
}

QString TableCodeFromId(int tableId)
{
    const CopyTable *entry = Entry(tableId);
    return entry ? TextOf(entry->table->name) : QString();
}

QString TableDescriptionFromId(int tableId)
{
    const CopyTable *entry = Entry(tableId);
    return entry ? QString::fromLatin1(entry->description) : QString();
}

// Not the full inverse of TableCodeFromId: ids 98 and 99 give the code tcccp030, which comes back
// as 18.
int TableIdFromCode(const QString &code)
{
    for (int id = kFirstTableId; id <= kLastTableId; ++id) {
        if (code == TextOf(kCopyTables[std::size_t(id - kFirstTableId)].table->name))
            return id;
    }
    return 0;
}

} // namespace dbschema
