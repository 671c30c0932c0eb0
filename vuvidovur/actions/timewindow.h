#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/serviceorder.h"

#include <QString>

namespace vuvidovur::actions {

// Where planned times lie against the earliest start and latest finish. A date takes part in
// a comparison only while it is valid; the start is checked before the finish.
enum class TimeWindow {
    Inside = 0,
    StartsTooEarly = 1, // planned start earlier than the earliest start
    FinishesTooLate = 2, // planned finish later than the latest finish
};

TimeWindow CheckTimeWindow(const core::OleDateTime &start, const core::OleDateTime &finish,
                           const core::OleDateTime &earliestStart, const core::OleDateTime &latestFinish);
TimeWindow CheckOrderTimeWindow(const records::ServiceOrderRec &order);
// In the view of activities by objects (3) the activity's own planned times take part, in
// every other view type those of its assignment line.
TimeWindow CheckActivityTimeWindow(const records::ActivityRec &activity, int viewType);
TimeWindow CheckPlannedActivityTimeWindow(const records::PlannedActivityRec &plan);

// The confirmation question: the window's warning, when there is one, before the question of
// the string id.
QString WindowQuestion(TimeWindow window, int questionId);

// The time cut down to the grid: minutes lowered to a whole multiple of the grid's minutes,
// seconds 0. A grid of one minute or less leaves the time as it is.
core::OleDateTime CutToGrid(const core::OleDateTime &time, int gridMinutes);

} // namespace vuvidovur::actions
