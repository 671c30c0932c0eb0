#pragma once

#include "syncserver/syncschedule.h"

#include "platform/dbschema/copytables.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace syncserver {

// The console's record of one mirrored table: its settings from tstables with the
// joined schedule, and the time of its last copy (invalid: none recorded).
struct TableEntry
{
    QString code;
    QString description;
    bool autoSynchronize = false;
    QString scheduleCode;
    QDateTime lastCopyTime;
    ScheduleRecord schedule;
    std::int32_t filterFlag = 0;
};

// The 19 table entries, indexed by copy table id 1..19.
class TableList
{
public:
    // Every entry with its code and description, nothing else set.
    TableList();

    TableEntry &operator[](int tableId) { return m_entries.at(tableId - dbschema::kFirstTableId); }
    const TableEntry &operator[](int tableId) const { return m_entries.at(tableId - dbschema::kFirstTableId); }

private:
    std::array<TableEntry, dbschema::kLastTableId> m_entries;
};

// The console tree: the root, five groups and the tables, each with its node key.
struct TableGroup
{
    const char *key;
    const char *text;
    int lower; // first and last table id of the group
    int upper;
};

inline constexpr TableGroup kRootGroup{"PARENT", "Tarvex Data", 1, 19};
inline constexpr std::array<TableGroup, 5> kTableGroups{{
    {"C1", "Master Data", 1, 9},
    {"C2", "Configuration Data", 10, 11},
    {"C3", "Service Order Data", 12, 15},
    {"C4", "Planned Activity Data", 16, 16},
    {"C5", "Common Data", 17, 19},
}};

// Node key of a table id 1..19 ("C11".."C54"); empty otherwise.
QString TableNodeKey(int tableId);
// The table id of a table node key; 0 for the root, a group or any other key.
int TableIdFromNodeKey(const QString &key);
// The root or group of a node key; nothing for a table's or any other key.
std::optional<TableGroup> GroupFromNodeKey(const QString &key);
// The group a table id 1..19 belongs to.
const TableGroup &GroupOfTable(int tableId);

// "Started", "Completed", "Failed", or "------" for any other status.
QString CopyStatusText(std::int32_t status);

// Last copy time as the grid and the details show it: the date and time, or "No
// Update Yet" when none lies after the zero day.
QString LastCopyText(const QDateTime &time);

// Status filter of service orders and activities (tstables.filterflag): bit i for
// the i-th status. The console offers three choices.
namespace FilterFlag {
constexpr std::int32_t kNone = 0;
constexpr std::int32_t kAll = 127; // all seven statuses
constexpr std::int32_t kExcludeClosed = 95; // all but Closed (32)
constexpr std::int32_t kExcludeCostedClosed = 79; // all but Costed (16) and Closed
inline constexpr std::array<std::int32_t, 3> kOptions{kAll, kExcludeClosed, kExcludeCostedClosed};
} // namespace FilterFlag

// The option (0..2) that shows a filter flag; nothing for any other flag.
std::optional<int> FilterOptionOf(std::int32_t flag);
// The flag of an option 0..2; 0 for no option.
std::int32_t FilterFlagOf(std::optional<int> option);

// Tables whose details offer a status filter: service orders and their activities.
constexpr int kServiceOrdersTableId = 12;
constexpr int kServiceOrderActivitiesTableId = 15;
bool HasStatusFilter(int tableId);

} // namespace syncserver
