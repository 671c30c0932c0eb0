/*
 * Translates between copy table ids and what the console shows for them: tree node keys, groups,
 * status and time texts, and filter choices. The lookups walk small constant arrays in which the
 * position carries the id or option number. Unknown input gives an empty, zero or fallback result
 * rather than an error.
 */
#include "syncserver/consoletables.h"

#include "syncserver/serverjournal.h"

#include <QLocale>

namespace syncserver {

namespace {

// Node keys of the tables, in table-id order: group number then place in the group.
constexpr std::array<const char *, dbschema::kLastTableId> kNodeKeys{
    "C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18", "C19", "C21",
    "C22", "C31", "C32", "C33", "C34", "C42", "C52", "C53", "C54",
};

// Stands for "never copied": LastCopyText treats a time on this day like an invalid one.
const QDate kZeroDay(1899, 12, 30);

} // namespace

TableList::TableList()
{
    for (int id = dbschema::kFirstTableId; id <= dbschema::kLastTableId; ++id) {
        TableEntry &entry = (*this)[id];
        entry.code = dbschema::TableCodeFromId(id);
        entry.description = dbschema::TableDescriptionFromId(id);
    }
}

QString TableNodeKey(int tableId)
{
    // Ids start at 1 and the array at 0, so id 10 reads index 9, "C21".
    return dbschema::IsValidTableId(tableId) ? QString::fromLatin1(kNodeKeys[tableId - dbschema::kFirstTableId])
                                             : QString();
}

int TableIdFromNodeKey(const QString &key)
{
    // The key is searched for because its digits do not give the id directly: group 4 starts at
    // place 2, so "C42" is id 16.
    for (int id = dbschema::kFirstTableId; id <= dbschema::kLastTableId; ++id) {
        if (key == QLatin1String(kNodeKeys[id - dbschema::kFirstTableId]))
            return id;
    }
    return 0;
}

std::optional<TableGroup> GroupFromNodeKey(const QString &key)
{
    if (key == QLatin1String(kRootGroup.key))
        return kRootGroup;
    for (const TableGroup &group : kTableGroups) {
        if (key == QLatin1String(group.key))
            return group;
    }
    return std::nullopt;
}

const TableGroup &GroupOfTable(int tableId)
{
    for (const TableGroup &group : kTableGroups) {
        // The ranges do not overlap, so the first hit is the only one; id 11 falls in "C2". An id
        // outside 1..19 ends at the root.
        if (tableId >= group.lower && tableId <= group.upper)
            return group;
    }
    return kRootGroup;
}

QString CopyStatusText(std::int32_t status)
{
    switch (status) {
    case SyncStarted: return QStringLiteral("Started");
    case SyncCompleted: return QStringLiteral("Completed");
    case SyncFailed: return QStringLiteral("Failed");
    default: return QStringLiteral("------");
    }
}

QString LastCopyText(const QDateTime &time)
{
    if (!time.isValid() || time.date() == kZeroDay)
        return QStringLiteral("No Update Yet");
    return QLocale().toString(time, QLocale::ShortFormat);
}

std::optional<int> FilterOptionOf(std::int32_t flag)
{
    for (std::size_t option = 0; option < FilterFlag::kOptions.size(); ++option) {
        // Only exact flags match: 127 gives 0, 95 gives 1 and 79 gives 2, while 64 gives nothing.
        if (FilterFlag::kOptions[option] == flag)
            return static_cast<int>(option);
    }
    return std::nullopt;
}

std::int32_t FilterFlagOf(std::optional<int> option)
{
    // The result for no option is 0, which FilterOptionOf turns back into no option.
    if (!option || *option < 0 || *option >= static_cast<int>(FilterFlag::kOptions.size()))
        return FilterFlag::kNone;
    return FilterFlag::kOptions[static_cast<std::size_t>(*option)];
}

bool HasStatusFilter(int tableId)
{
    return tableId == kServiceOrdersTableId || tableId == kServiceOrderActivitiesTableId;
}

} // namespace syncserver
