#pragma once

#include "syncserver/consoletables.h"

#include <QDateTime>

#include <array>
#include <cstdint>
#include <functional>

namespace syncserver {

// Starts copies by schedule. Each tick (one a minute while Auto Sync is on) walks the
// tables marked for automatic copying whose schedule makes today a schedule day and
// starts at most one copy per table: the first sync of the day inside the window
// from first to last sync time, a repeated sync every repeat period of ticks after
// it, and the last sync at the first tick at or after the last sync time, which ends
// the repeats and arms the first sync for the next schedule day.
class ScheduleMonitor
{
public:
    // Starts one copy of a table with method 1 (full table) or 2 (changed data).
    using StartCopy = std::function<void(int tableId, std::int16_t method)>;

    struct TableState
    {
        bool firstSyncArmed = true;
        bool lastSyncArmed = false;
        int repeatCounter = 0; // 0: no repeats; else ticks since the last first or repeated sync, plus one
    };

    // Every table back to its start state: first sync armed, last sync not, no repeats.
    void ResetScheduleMonitor();

    // One tick at the local time `now`.
    void Tick(const QDateTime &now, const TableList &tables, const StartCopy &startCopy);

    const TableState &State(int tableId) const { return m_states.at(tableId - dbschema::kFirstTableId); }

private:
    std::array<TableState, dbschema::kLastTableId> m_states{};
};

} // namespace syncserver
