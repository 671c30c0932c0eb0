/*
 * Checks planned times against their permitted window, words the question that warns about a
 * breach, and lowers a time to the planning grid. The three record checks only choose which fields
 * to compare and leave the decision to CheckTimeWindow, whose result WindowQuestion turns into
 * text. Nothing here keeps state or changes a record.
 */
#include "vuvidovur/actions/timewindow.h"

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/board/viewtypes.h"

#include <QDateTime>

namespace vuvidovur::actions {

using namespace records;

TimeWindow CheckTimeWindow(const core::OleDateTime &start, const core::OleDateTime &finish,
                           const core::OleDateTime &earliestStart, const core::OleDateTime &latestFinish)
{
    // Times equal to a limit are inside. When both limits are broken, only the early start is
    // reported.
    if (start.isValid() && earliestStart.isValid() && start < earliestStart)
        return TimeWindow::StartsTooEarly;
    if (finish.isValid() && latestFinish.isValid() && latestFinish < finish)
        return TimeWindow::FinishesTooLate;
    return TimeWindow::Inside;
}

TimeWindow CheckOrderTimeWindow(const ServiceOrderRec &order)
{
    return CheckTimeWindow(order.pstm, order.pftm, order.estm, order.lftm);
}

TimeWindow CheckActivityTimeWindow(const ActivityRec &activity, int viewType)
{
    if (viewType == board::kViewActivitiesByObject)
        return CheckTimeWindow(activity.pstm, activity.pftm, activity.estm, activity.lftm);
    return CheckTimeWindow(activity.assignmentPstm, activity.assignmentPftm, activity.estm, activity.lftm);
}

TimeWindow CheckPlannedActivityTimeWindow(const PlannedActivityRec &plan)
{
    return CheckTimeWindow(plan.psct, plan.pfct, plan.esct, plan.lfct);
}

QString WindowQuestion(TimeWindow window, int questionId)
{
    QString question;
    if (window == TimeWindow::StartsTooEarly)
        question = Text(text::StartBeforeEarliestStart);
    else if (window == TimeWindow::FinishesTooLate)
        question = Text(text::FinishAfterLatestFinish);
    // For Inside the warning is empty and the question stands alone.
    return question + Text(questionId);
}

core::OleDateTime CutToGrid(const core::OleDateTime &time, int gridMinutes)
{
    // This also keeps a grid of 0 from reaching the remainder below, where it would divide by
    // zero.
    if (!time.isValid() || gridMinutes <= 1)
        return time;
    const QDateTime local = time.toLocal();
    const QTime clock = local.time();
    // With a grid of 15, 10:47:30 gives 47 - 47 % 15 = 45, so 10:45:00. Only minutes are cut, so a
    // grid of 60 or more always lowers to the full hour.
    const QTime cut(clock.hour(), clock.minute() - clock.minute() % gridMinutes, 0);
    return core::OleDateTime::fromLocal(QDateTime(local.date(), cut));
}

} // namespace vuvidovur::actions
