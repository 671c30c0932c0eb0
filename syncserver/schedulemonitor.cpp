/*
 * Decides at each tick which tables start a copy, from a small state per table that swings between
 * awaiting the first sync and awaiting the last. The tick changes that state before it calls
 * startCopy, and keeps no record of whether the copy succeeded.
 */
#include "syncserver/schedulemonitor.h"

#include "syncserver/copyargumenttext.h"

namespace syncserver {

void ScheduleMonitor::ResetScheduleMonitor()
{
    m_states.fill(TableState{});
}

void ScheduleMonitor::Tick(const QDateTime &now, const TableList &tables, const StartCopy &startCopy)
{
    const QTime timeOfDay = now.time();
    const Qt::DayOfWeek today = static_cast<Qt::DayOfWeek>(now.date().dayOfWeek());
    for (int id = dbschema::kFirstTableId; id <= dbschema::kLastTableId; ++id) {
        const TableEntry &entry = tables[id];
        const ScheduleRecord &schedule = entry.schedule;
        if (!entry.autoSynchronize || !IsScheduleDay(schedule.recurrenceType, today))
            continue;
        TableState &state = m_states[id - dbschema::kFirstTableId];
        std::optional<bool> dueMethod; // true: changed data
        if (state.firstSyncArmed) {
            if (schedule.startTime <= timeOfDay && timeOfDay <= schedule.endTime) {
                dueMethod = schedule.startMethod;
                state = {false, true, 1};
            }
        } else if (state.lastSyncArmed && timeOfDay >= schedule.endTime) {
            dueMethod = schedule.endMethod;
            state = {true, false, 0};
        }
        // A first or last sync in this tick leaves the counter alone. With repeatMinutes 15, a
        // first sync sets it to 1, the next 14 ticks raise it to 15, and the 15th tick starts the
        // repeat and sets it back to 1.
        if (!dueMethod && schedule.repeatMinutes > 0 && state.repeatCounter > 0) {
            if (state.repeatCounter >= schedule.repeatMinutes) {
                dueMethod = schedule.repeatMethod;
                state.repeatCounter = 1;
            } else {
                ++state.repeatCounter;
            }
        }
        if (dueMethod)
            startCopy(id, *dueMethod ? kChangedDataCopy : kFullTableCopy);
    }
}

} // namespace syncserver
