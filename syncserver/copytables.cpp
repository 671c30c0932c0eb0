/*
 * Maps copy table ids to codes and descriptions, and codes back to ids, from one constant array.
 * The two calendar request ids lie outside that array and are handled separately.
 */
#include "syncserver/copytables.h"

#include <array>

namespace syncserver {

namespace {

struct CopyTable
{
    const char *code;
    const char *description;
};

// The position is the id: the first row is id 1, so moving a row renumbers tables.
constexpr std::array<CopyTable, kLastTableId> kTables{{
    {"tsmdm000", "General Service Parameters"},
    {"tsclm020", "Response Times"},
    {"tsclm024", "Priority Time Scales"},
    {"tsmdm030", "Service Types"},
    {"tsmdm100", "Service Centers"},
    {"tsmdm105", "Service Areas"},
    {"tsmdm130", "Skills"},
    {"tsmdm135", "Skills By Employee"},
    {"tsmdm140", "Service Employees"},
    {"tscfg200", "Objects"},
    {"tscfg220", "Configurations"},
    {"tssoc200", "Service Orders"},
    {"tssoc205", "Service Order Engineers"},
    {"tssoc206", "Service Execution Assignments"},
    {"tssoc210", "Service Order Activities"},
    {"tsspc200", "Planned Activities"},
    {"tcccp001", "Availability Types"},
    {"tcccp030", "Calendars"},
    {"tccom130", "Addresses"},
}};

// Must stay the position of the tcccp030 row above.
constexpr int kCalendarsTableId = 18;

} // namespace

bool IsValidTableId(int tableId)
{
    return tableId >= kFirstTableId && tableId <= kLastTableId;
}

bool IsCalendarRequestId(int tableId)
{
    return tableId == kCalendarTableId || tableId == kEmployeeCalendarTableId;
}

QString TableCodeFromId(int tableId)
{
    // Done before the range check, which would refuse 98 and 99. The way back is not the same:
    // TableIdFromCode gives 18 for tcccp030.
    if (IsCalendarRequestId(tableId))
        tableId = kCalendarsTableId;
    return IsValidTableId(tableId) ? QString::fromLatin1(kTables[tableId - 1].code) : QString();
}

QString TableDescriptionFromId(int tableId)
{
    // Calendar requests are not mapped here, so 98 and 99 give an empty description.
    return IsValidTableId(tableId) ? QString::fromLatin1(kTables[tableId - 1].description) : QString();
}

int TableIdFromCode(const QString &code)
{
    for (int id = kFirstTableId; id <= kLastTableId; ++id) {
        if (code == QLatin1String(kTables[id - 1].code))
            return id;
    }
    return 0;
}

} // namespace syncserver
