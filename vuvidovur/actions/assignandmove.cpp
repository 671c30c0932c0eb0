// Planning by dragging: a queue row dropped on an engineer's row, and a bar moved in time, to
// another row, or stretched.

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/actions/keyrecords.h"
#include "vuvidovur/actions/planningactions.h"
#include "vuvidovur/actions/timewindow.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/records/conversions.h"

#include <optional>

namespace vuvidovur::actions {

using namespace records;
using database::CVuvidovurDb;
using database::CVuvidovurDoc;
namespace {

// The engineer code the ERP takes for "no engineer yet".
const QString kNoEngineer = QString(6, u' ');

} // namespace

// ---------------------------------------------------------------------------------------
// Queue to chart

ActionResult PlanningActions::AssignFromQueue(const Selection &row, const QString &engineer,
                                              const core::OleDateTime &start)
{
    const BusyScope busy(m_busy);
    // A row without an engineer code cannot take a drop; nothing is asked or sent.
    if (engineer.trimmed().isEmpty())
        return {};
    // The view type decides which record of the selection is used: the order here, the activity in
    // views with assignment lines. Drops from other views do nothing.
    if (row.viewType == board::kViewOrdersByEngineer)
        return AssignOrder(row, engineer, start);
    if (board::ShowsAssignmentLines(row.viewType))
        return AssignActivity(row, engineer, start);
    return {};
}

// Runs in a fixed order: look up, ask, lift an interrupt flag if one is set, reschedule in the
// ERP, then write locally and move the order from the queue list to the chart list. The ERP goes
// first, so a refused reschedule leaves the order in the queue.
ActionResult PlanningActions::AssignOrder(const Selection &row, const QString &engineer, const core::OleDateTime &start)
{
    // Find fills this copy from the queue list, so the work starts from the list's current state
    // and not from the selection. An order no longer queued ends the action silently.
    ServiceOrderRec queued = row.order;
    if (!m_doc.m_queueOrders.Find(queued))
        return {};
    ServiceOrderRec order = queued;
    // A drop gives a single point in time, so start and finish go out equal. They must be set
    // before the window check below, which judges the new times.
    order.pstm = order.pftm = start;
    if (!m_ui.Ask(WindowQuestion(CheckOrderTimeWindow(order), text::SaveOrder), ActionUi::Information))
        return Declined();

    if (order.ityn) {
        const QString interrupted = m_doc.m_erp.InterruptOrder(order, order.osta, 0);
        // Both 0 and 1 count as success here because the answer is the new value of the flag. Any
        // other answer ends the action before the reschedule.
        if (!Accepted(interrupted, {0, 1}))
            return Refused(text::OrderNotSaved);
        // The ERP's flag stands whatever the reschedule below answers.
        order.ityn = queued.ityn = quint8(TextToLong(interrupted));
        // Stored at once in the database and the queue list, because the reschedule can still be
        // refused. After an answer of 0, a refused order stays queued with its flag at 0.
        Written(m_doc.m_db.UpdateInterrupt(queued, queued.ityn), queued.orno);
        m_doc.m_queueOrders.Replace(queued.orno, queued);
    }

    QString orderData, message;
    // The order's present engineer goes first, the engineer of the target row second. The 0 stands
    // where MoveOrder passes its flag for actual times.
    const QString status =
        m_doc.m_erp.RescheduleOrder(order, Engineer(order.emno), Engineer(engineer), OleDateToTime(order.pstm),
                                    OleDateToTime(order.pftm), 0, orderData, message);
    if (!Accepted(status, {0}))
        return Refused(text::OrderNotSaved);
    // From here on the order holds what the ERP answered, not what was asked. If the answer cannot
    // be read, the ERP has already accepted the change, but neither the order's new times nor the
    // lists are updated here.
    if (!order.Parse(orderData))
        return UnreadableAnswer(order.orno);
    bool ok = WriteOrder(order, queued);
    // The call stands left of && so that it runs even when the write before it failed; swapped, a
    // first failure would skip it. The lists below change in either case, since the ERP has
    // already accepted the move.
    ok = SaveOrderFromErp(order) && ok;
    Written(ok, order.orno);
    m_doc.m_ganttOrders.Add(order);
    m_doc.m_queueOrders.Remove(order);
    ActionResult result{Outcome::Done, {{BoardChange::OrderPlaced, order, {}, {}}}};

    qint32 recommended = 0, assigned = 0;
    m_doc.m_erp.GetEfficiencyFactorForServiceOrder(order, recommended, assigned);
    // One recommended engineer is never reported: 1 against 0 stays silent, 2 against 1 gives the
    // message. Both numbers start at 0, so values left untouched give none.
    if (recommended > assigned && recommended > 1)
        m_ui.Tell(FillDesignText(Text(text::OrderStaffing),
                                 {order.orno, QString::number(recommended), QString::number(assigned)}),
                  ActionUi::Information);
    return result;
}

// Follows the same path as AssignOrder but has no interrupt step, and it also refreshes the
// activity's assignments and its order from the ERP.
ActionResult PlanningActions::AssignActivity(const Selection &row, const QString &engineer,
                                             const core::OleDateTime &start)
{
    ActivityRec queued = row.activity;
    if (!m_doc.m_queueActivities.Find(queued))
        return {};
    // Two copies are kept: this one takes the new times and later the ERP's answer, while the
    // queued one keeps the old state for WriteActivity and for the removal from the queue.
    ActivityRec activity = queued;
    activity.pstm = activity.pftm = start;
    const TimeWindow window = CheckTimeWindow(activity.pstm, activity.pftm, activity.estm, activity.lftm);
    if (!m_ui.Ask(WindowQuestion(window, text::SaveActivity), ActionUi::Information))
        return Declined();

    QString activityData, message;
    EmployeeRec current;
    // A queued activity is sent as having no engineer yet, whatever the record says, where
    // AssignOrder sends the order's own code.
    current.emno = kNoEngineer;
    const QString status =
        m_doc.m_erp.RescheduleActivity(activity, current, Engineer(engineer), OleDateToTime(activity.pstm),
                                       OleDateToTime(activity.pftm), activityData, message);
    if (!Accepted(status, {0, 10}))
        return Refused(text::ActivityNotSaved);
    if (!activity.Parse(activityData))
        return UnreadableAnswer(activity.orno);
    bool ok = WriteActivity(activity, queued);
    // A result of 0 counts as a failure. As in AssignOrder, each call runs whatever became of the
    // one before, and Written receives the combined outcome.
    ok = m_doc.m_db.GetAndUpdateAssignments(activity) != 0 && ok;
    ok = m_doc.ReloadOrderFromErp(OrderOf(activity.orno)) && ok;
    Written(ok, activity.orno);
    m_doc.m_ganttActivities.Add(activity);
    // Removed by the queued copy, because Parse has overwritten the other one with the ERP's data.
    m_doc.m_queueActivities.Remove(queued);
    ActionResult result{Outcome::Done, {{BoardChange::ActivityPlaced, {}, activity, {}}}};

    qint32 recommended = 0, assigned = 0;
    m_doc.m_erp.GetEfficiencyFactorForServiceActivity(activity, recommended, assigned);
    // Unlike for orders, a single recommended engineer is reported too: 1 against 0 gives the
    // message.
    if (recommended > assigned)
        m_ui.Tell(
            FillDesignText(Text(text::ActivityStaffing), {activity.orno, QString::number(activity.acln),
                                                          QString::number(recommended), QString::number(assigned)}),
            ActionUi::Information);
    return result;
}

// ---------------------------------------------------------------------------------------
// Moving a bar

bool PlanningActions::RowRuleHolds(const BarMove &move)
{
    // An object row is the same when its first two keys match as text and the third matches as a
    // number. Missing keys read as empty through value(), so a short row is no error.
    const auto sameObject = [&] {
        return move.keptRow.value(0) == move.currentRow.value(0) && move.keptRow.value(1) == move.currentRow.value(1)
               && TextToInt(move.keptRow.value(2)) == TextToInt(move.currentRow.value(2));
    };
    const bool sameConfiguration = move.keptRow.value(0) == move.currentRow.value(0);
    int refusal = 0;
    // The variable holds the id of the refusal text, and 0 means the move is allowed. The default
    // branch leaves rows of the remaining views, such as those by engineer, free to change.
    switch (move.viewType) {
    case board::kViewOrdersByConfiguration: refusal = sameConfiguration ? 0 : text::OrderBetweenConfigurations; break;
    case board::kViewPlansByConfiguration: refusal = sameConfiguration ? 0 : text::PlanBetweenConfigurations; break;
    case board::kViewActivitiesByObject: refusal = sameObject() ? 0 : text::ActivityBetweenObjects; break;
    case board::kViewPlansByObject: refusal = sameObject() ? 0 : text::PlanBetweenObjects; break;
    default: break;
    }
    if (refusal)
        m_ui.Tell(Text(refusal), ActionUi::Warning);
    return refusal == 0;
}

// Both refusals come before any question or ERP call, so a barred move changes nothing. After them
// the view type alone decides which record of the move is handled.
ActionResult PlanningActions::MoveBar(const BarMove &move)
{
    const BusyScope busy(m_busy);
    if (!RowRuleHolds(move))
        return Declined();
    // The ERP plans planned times: a bar at actual times may change its engineer, not its time.
    if (move.showsActualTimes && (move.start != move.keptStart || move.finish != move.keptFinish)) {
        // A change at either end is enough: a bar dropped on another engineer with the same start
        // and finish passes, but one with only its finish dragged is stopped.
        m_ui.Tell(Text(text::ActualTimesCannotMove), ActionUi::Warning);
        return Declined();
    }
    switch (move.viewType) {
    case board::kViewOrdersByEngineer:
    case board::kViewOrdersByConfiguration: return MoveOrder(move);
    case board::kViewActivitiesByEngineer:
    case board::kViewActivitiesByObject:
    case board::kViewActivitiesByOrder: return MoveActivity(move);
    case board::kViewPlansByConfiguration:
    case board::kViewPlansByObject: return MovePlan(move);
    default: return {};
    }
}

namespace {

// The views whose rows are configurations or objects show a move's overlap check and save in
// a progress window.
bool ShowsMoveProgress(int viewType)
{
    return viewType == board::kViewOrdersByConfiguration || viewType == board::kViewActivitiesByObject
           || viewType == board::kViewPlansByConfiguration || viewType == board::kViewPlansByObject;
}

// The confirmation; then the progress window where the view shows one, open until the move is
// saved; then the overlap question when the chart found an overlap.
bool Confirmed(ActionUi &ui, const BarMove &move, const QString &question, std::optional<ProgressScope> &progress)
{
    if (!ui.Ask(question, ActionUi::Information))
        return false;
    // Opened only after a Yes, so a declined move shows no window. The caller owns the scope, so
    // the window stays open through the overlap question and closes when the caller returns, also
    // after a No. It is built in place because a ProgressScope cannot be copied.
    if (ShowsMoveProgress(move.viewType))
        progress.emplace(ui, Text(text::CheckingOverlap));
    // Without an overlap text the second question is skipped and the move counts as confirmed.
    return move.overlapText.isEmpty() || ui.Ask(move.overlapText, ActionUi::Warning);
}

} // namespace

ActionResult PlanningActions::MoveOrder(const BarMove &move)
{
    // The move's start and finish are not copied in here: the order must arrive with its new pstm
    // and pftm already set, since these are checked and sent.
    ServiceOrderRec order = move.order;
    std::optional<ProgressScope> progress;
    if (!Confirmed(m_ui, move, WindowQuestion(CheckOrderTimeWindow(order), text::SaveOrder), progress))
        return Declined();
    if (progress)
        progress->Step(Text(text::SavingOrder));
    // In the engineer view the first row key is the engineer code, so the old and new rows name
    // both engineers. In the configuration view both are the order's own engineer and only the
    // time changes.
    const bool byEngineer = move.viewType == board::kViewOrdersByEngineer;
    const EmployeeRec from = Engineer(byEngineer ? move.keptRow.value(0) : order.emno);
    const EmployeeRec to = Engineer(byEngineer ? move.currentRow.value(0) : order.emno);
    QString orderData, message;
    const QString status =
        m_doc.m_erp.RescheduleOrder(order, from, to, OleDateToTime(order.pstm), OleDateToTime(order.pftm),
                                    move.sendsActualTimes ? 1 : 0, orderData, message);
    if (!Accepted(status, {0}))
        return Refused(text::OrderNotSaved);

    // Looks up the state from before the move for WriteOrder. move.order serves only when the
    // chart list no longer holds the order, because it already carries the new times.
    ServiceOrderRec asRead = OrderOf(order.orno);
    if (!m_doc.m_ganttOrders.Find(asRead))
        asRead = move.order;
    if (!order.Parse(orderData))
        return UnreadableAnswer(order.orno);
    bool ok = WriteOrder(order, asRead);
    ok = SaveOrderFromErp(order) && ok;
    Written(ok, order.orno);
    m_doc.m_ganttOrders.Replace(order.orno, order);
    return {Outcome::Done, {{BoardChange::OrderRedrawn, order, {}, {}}}};
}

// Handles two kinds of bar: in views with assignment lines a bar is one engineer's assignment,
// elsewhere it is the whole activity. The kind decides which times are sent, which lookup is used
// and which entry of the chart list is replaced.
ActionResult PlanningActions::MoveActivity(const BarMove &move)
{
    ActivityRec activity = move.activity;
    const TimeWindow window = CheckActivityTimeWindow(activity, move.viewType);
    std::optional<ProgressScope> progress;
    if (!Confirmed(m_ui, move, WindowQuestion(window, text::SaveActivity), progress))
        return Declined();
    const bool ofLines = board::ShowsAssignmentLines(move.viewType);
    QString activityData, message;
    // An assignment goes out with its own times and the engineers of the old and new rows. A whole
    // activity goes out with its planned times and two empty engineer records.
    const QString status =
        ofLines
            ? m_doc.m_erp.RescheduleActivity(activity, Engineer(move.keptRow.value(0)),
                                             Engineer(move.currentRow.value(0)), OleDateToTime(activity.assignmentPstm),
                                             OleDateToTime(activity.assignmentPftm), activityData, message)
            : m_doc.m_erp.RescheduleActivity(activity, EmployeeRec(), EmployeeRec(), OleDateToTime(activity.pstm),
                                             OleDateToTime(activity.pftm), activityData, message);
    // One rule for every move and paste of an activity: 0 done, 10 done with its order.
    if (!Accepted(status, {0, 10}))
        return Refused(text::OrderNotSaved);

    ActivityRec asRead = move.activity;
    // A failed search puts the copy back to the move's own record, so WriteActivity gets a
    // complete activity either way.
    if (!(ofLines ? m_doc.m_ganttActivities.FindAssignment(asRead) : m_doc.m_ganttActivities.Find(asRead)))
        asRead = move.activity;
    if (!activity.Parse(activityData))
        return UnreadableAnswer(activity.orno);
    const ServiceOrderRec order = OrderOf(activity.orno);
    bool ok = WriteActivity(activity, asRead);
    // Both branches first bring the order up to date and then the assignments, for one activity
    // here and for the whole order in the other. The list entry is found by move.activity, because
    // the new record already holds the ERP's data.
    if (ofLines) {
        ok = m_doc.ReloadOrderFromErp(order) && ok;
        ok = m_doc.m_db.GetAndUpdateAssignments(activity) != 0 && ok;
        m_doc.m_ganttActivities.ReplaceAssignment(move.activity, activity);
    } else {
        ok = m_doc.RefreshOrderFromErp(order) && ok;
        ok = m_doc.SaveOrderAssignmentsFromErp(order) && ok;
        m_doc.m_ganttActivities.Replace(move.activity, activity);
    }
    Written(ok, activity.orno);
    return {Outcome::Done, {{BoardChange::ActivityRedrawn, {}, activity, {}}}};
}

// Goes the same way as the other moves, but needs a single local write and has no engineer to pass
// on. The plan must arrive with its new psct and pfct set.
ActionResult PlanningActions::MovePlan(const BarMove &move)
{
    PlannedActivityRec plan = move.plan;
    std::optional<ProgressScope> progress;
    if (!Confirmed(m_ui, move, WindowQuestion(CheckPlannedActivityTimeWindow(plan), text::SavePlannedActivity),
                   progress))
        return Declined();
    QString planData;
    const EpochSeconds start = OleDateToTime(plan.psct), finish = OleDateToTime(plan.pfct);
    // A stretched bar uses the call that also reschedules the duration, a merely shifted one the
    // plain call. Both get the same start and finish.
    const QString status = move.stretched
                               ? m_doc.m_erp.ReschedulePlannedActivityWithDuration(plan, start, finish, planData)
                               : m_doc.m_erp.ReschedulePlannedActivity(plan, start, finish, planData);
    if (!Accepted(status, {0}))
        return Refused(text::OrderNotSaved);
    if (!plan.Parse(planData))
        return UnreadableAnswer(plan.crac);
    Written(m_doc.m_db.Update(plan), plan.orno);
    // Replaced even if the local write failed, so that the chart shows what the ERP accepted.
    m_doc.m_plannedActivities.Replace(move.plan, plan);
    return {Outcome::Done, {{BoardChange::PlanRedrawn, {}, {}, plan}}};
}

} // namespace vuvidovur::actions
