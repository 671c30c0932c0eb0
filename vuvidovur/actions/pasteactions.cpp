// Paste of a cut or copied planning item: into the unassigned queue, from the queue onto the
// chart, and from the chart onto the chart (moved or copied).

#include "vuvidovur/actions/pasteactions.h"

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/actions/keyrecords.h"
#include "vuvidovur/actions/timewindow.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/records/conversions.h"

namespace vuvidovur::actions {

using namespace records;
using namespace board;

namespace {

// Order statuses as OrderIntoQueue tests them: 5 and 10 may go back to the queue, 15 is declined
// with a message, and any other value ends without effect.
constexpr qint32 kFree = 5, kPlanned = 10, kReleased = 15;

namespace pastetext {
inline constexpr int ActivityAlreadyAssigned = 59429;
inline constexpr int OrderAlreadyAssigned = 59430;
inline constexpr int HeaderEngineerOfReleasedOrder = 59566;
inline constexpr int EngineerOfReleasedOrder = 59710;
inline constexpr int UnknownOrder = 59730;
inline constexpr int UnknownActivity = 59731;
} // namespace pastetext

// The planning database's order: false when it holds none.
bool StoredOrder(database::CVuvidovurDb &db, const QString &orno, ServiceOrderRec &order)
{
    // The caller's record is overwritten before the lookup, so after a false return it holds no
    // more than the key. Callers that want to go on must restore their own copy.
    order = OrderOf(orno);
    if (db.GetOrder(order) != 1)
        return false;
    db.LoadAssignedOrder(order);
    return true;
}

bool StoredActivity(database::CVuvidovurDb &db, const QString &orno, qint32 acln, ActivityRec &activity)
{
    // Starts from an empty record, so nothing of an earlier assignment line survives. Callers that
    // mean a certain line fill in asln and the assignment fields afterwards.
    activity = ActivityRec();
    activity.orno = orno;
    activity.acln = acln;
    return db.LoadActivity(activity) == 1;
}

core::OleDateTime StartOf(const CTransferData &record)
{
    // The transfer record carries times as plain day numbers, taken from days() in
    // CollectTransferData; this turns them back into a date.
    return core::OleDateTime(record.m_dtStart);
}

core::OleDateTime FinishOf(const CTransferData &record)
{
    return core::OleDateTime(record.m_dtFinish);
}

// The same length from a new start.
core::OleDateTime Shifted(const core::OleDateTime &start, const core::OleDateTime &from, const core::OleDateTime &to)
{
    // Times are day numbers, so the length is a plain difference: from 100.25 to 100.50 is a
    // quarter of a day, and a new start of 200.50 gives a finish of 200.75.
    return core::OleDateTime(start.days() + (to.days() - from.days()));
}

// Work done: the order has an actual start and an actual finish.
bool HasActualTimes(const ServiceOrderRec &order)
{
    return order.astm.isValid() && order.aftm.isValid();
}

bool AcceptedActivityReschedule(const QString &status)
{
    // Moves and pastes of activities alike: 0 done, 10 done with the order.
    const long value = TextToLong(status);
    return value == 0 || value == 10;
}

ActionResult Declined()
{
    return {Outcome::Declined, {}};
}

} // namespace

// Flattens the selection into a record that can be pasted later. The view type decides which
// fields are filled. For orders and activities the paste reads the full record from the database
// again by its key, so what matters here is the key, status, times and row the item had when it
// was taken.
CTransferData CollectTransferData(const Selection &selection, bool cut, database::CVuvidovurDb &db)
{
    CTransferData record;
    record.m_nViewType = selection.viewType;
    record.m_bFromList = selection.source == Selection::Queue ? 1 : 0;
    record.m_bCut = cut ? 1 : 0;
    const bool fromQueue = record.m_bFromList == 1;
    switch (selection.viewType) {
    case kViewOrdersByEngineer:
    case kViewOrdersByConfiguration: {
        ServiceOrderRec order = selection.order;
        // For a queue row the database record is preferred to the selection's. A failed lookup has
        // already wiped order, hence the second assignment.
        if (fromQueue && !StoredOrder(db, selection.order.orno, order))
            order = selection.order;
        record.m_strOrder = order.orno;
        record.m_strOrderEngineer = order.emno;
        record.m_dtStart = order.pstm.days();
        record.m_dtFinish = order.pftm.days();
        record.m_nOrderStatus = order.osta;
        // In the configuration view the order's own engineer stands in for the row's. In the
        // engineer view a row engineer exists for a chart bar; a queue row leaves the field unset.
        if (selection.viewType == kViewOrdersByConfiguration) {
            record.m_strRowEngineer = order.emno;
            record.m_strConfiguration = order.ccfg;
        } else if (!fromQueue) {
            record.m_strRowEngineer = selection.rowEngineer;
        }
        break;
    }
    case kViewActivitiesByEngineer:
    case kViewActivitiesByOrder: {
        ActivityRec activity = selection.activity;
        if (fromQueue && !StoredActivity(db, selection.activity.orno, selection.activity.acln, activity))
            activity = selection.activity;
        record.m_strOrder = activity.orno;
        record.m_nActivity = activity.acln;
        record.m_nActivityStatus = activity.asta;
        // A bar stands for one assignment line, so it also carries the line number, its times and
        // the engineer of its row. A queued activity has no line, and these fields stay at their
        // defaults.
        if (!fromQueue) {
            record.m_strRowEngineer = selection.rowEngineer;
            record.m_dtStart = activity.assignmentPstm.days();
            record.m_dtFinish = activity.assignmentPftm.days();
            record.m_nAssignment = activity.asln;
        }
        break;
    }
    case kViewActivitiesByObject: {
        // This view takes the selection as it is, without a database lookup, and uses the
        // activity's own times instead of those of an assignment line.
        const ActivityRec &activity = selection.activity;
        record.m_strOrder = activity.orno;
        record.m_nActivity = activity.acln;
        record.m_nActivityStatus = activity.asta;
        record.m_dtStart = activity.pstm.days();
        record.m_dtFinish = activity.pftm.days();
        record.m_strConfiguration = activity.ccfg;
        record.m_strObject = activity.crob;
        record.m_nObjectSeq = activity.oseq;
        break;
    }
    case kViewPlansByConfiguration:
    case kViewPlansByObject: {
        const PlannedActivityRec &plan = selection.plan;
        record.m_dtStart = plan.psct.days();
        record.m_dtFinish = plan.pfct.days();
        record.m_strConfiguration = plan.ccfg;
        record.m_strPlanActivity = plan.crac;
        record.m_nPlanSeq = plan.aseq;
        record.m_nPlanStatus = plan.stat;
        // The object and its sequence number identify a row in the object view alone;
        // PasteCopyOnGantt builds its kept row from them under the same condition.
        if (selection.viewType == kViewPlansByObject) {
            record.m_strObject = plan.crob;
            record.m_nObjectSeq = plan.oseq;
        }
        break;
    }
    default: break;
    }
    return record;
}

// Decides from the record and the drop side alone, without touching document or ERP. For example,
// an activity line cut from the chart (m_bFromList 0, m_bCut 1) goes IntoQueue when dropped on the
// queue and MoveOnChart otherwise; dropping a queue item on the queue gives None.
PasteRoad ChoosePasteRoad(const CTransferData &record, bool toQueue)
{
    const bool fromQueue = record.m_bFromList == 1;
    // The origin must be exactly 0 (chart) or 1 (queue); any other value is turned away before the
    // view type is looked at.
    if (record.m_bFromList != 0 && !fromQueue)
        return PasteRoad::None;
    switch (record.m_nViewType) {
    case kViewOrdersByEngineer:
        if (fromQueue)
            return toQueue ? PasteRoad::None : PasteRoad::OntoChartFromQueue;
        // m_bCut plays no part in this view: a copied order bar takes the same road as a cut one.
        return toQueue ? PasteRoad::IntoQueue : PasteRoad::MoveOnChart;
    case kViewActivitiesByEngineer:
    case kViewActivitiesByOrder:
        if (fromQueue)
            return toQueue ? PasteRoad::None : PasteRoad::OntoChartFromQueue;
        if (record.m_bCut == 0)
            return PasteRoad::CopyOnChart;
        if (record.m_bCut == 1)
            return toQueue ? PasteRoad::IntoQueue : PasteRoad::MoveOnChart;
        return PasteRoad::None;
    // These views have one road for cut and copied items alike; PasteCopyOnGantt tells them apart
    // by m_bCut when it sets the times.
    case kViewOrdersByConfiguration:
    case kViewActivitiesByObject:
    case kViewPlansByConfiguration:
    case kViewPlansByObject: return PasteRoad::CopyOnChart;
    default: return PasteRoad::None;
    }
}

PasteActions::PasteActions(database::CVuvidovurDoc &document, ActionUi &ui, int &busyFlag, PlanningActions &actions)
    : m_doc(document)
    , m_ui(ui)
    , m_busy(busyFlag)
    , m_actions(actions)
{
}

// Each road sets the busy scope itself. A record without a road gives a default result, which
// leaves the board as it is.
PasteResult PasteActions::Paste(const CTransferData &record, bool toQueue, const PasteTarget &target)
{
    switch (ChoosePasteRoad(record, toQueue)) {
    case PasteRoad::IntoQueue: return PasteIntoQueue(record);
    case PasteRoad::OntoChartFromQueue: return PasteOntoGantt(record, target);
    case PasteRoad::CopyOnChart: return PasteCopyOnGantt(record, target);
    case PasteRoad::MoveOnChart: return PasteMoveOnGantt(record, target);
    case PasteRoad::None: break;
    }
    return {};
}

// Takes the order from the database as it stands at paste time, not as it was when cut. If it is
// not found, the dispatcher is told here, so callers just return their result unchanged.
bool PasteActions::PastedOrder(const CTransferData &record, ServiceOrderRec &order)
{
    if (StoredOrder(m_doc.m_db, record.m_strOrder, order))
        return true;
    m_ui.Tell(FillDesignText(Text(pastetext::UnknownOrder), {record.m_strOrder}), ActionUi::Warning);
    return false;
}

bool PasteActions::PastedActivity(const CTransferData &record, ActivityRec &activity)
{
    if (StoredActivity(m_doc.m_db, record.m_strOrder, record.m_nActivity, activity))
        return true;
    m_ui.Tell(FillDesignText(Text(pastetext::UnknownActivity),
                             {QString::number(record.m_nActivity), record.m_strOrder}),
              ActionUi::Warning);
    return false;
}

// A failed local write does not turn the paste into a failure, because the ERP has already
// accepted it. The message goes to the status text and the error log, without a dialog.
void PasteActions::Report(bool written, const QString &orno)
{
    if (written)
        return;
    const QString message = FillDesignText(Text(text::LocalWriteFailed), {orno});
    m_doc.m_strStatusText = message;
    m_doc.m_db.ErrorLogFile().Append(QStringLiteral("PasteActions"), message);
}

// ---------------------------------------------------------------------------------------
// Chart to queue

PasteResult PasteActions::PasteIntoQueue(const CTransferData &record)
{
    const BusyScope busy(m_busy);
    PasteResult result;
    result.viewType = record.m_nViewType;
    if (record.m_nViewType == kViewOrdersByEngineer)
        return OrderIntoQueue(record);
    if (!ShowsAssignmentLines(record.m_nViewType))
        return result;
    ActivityRec line;
    if (!PastedActivity(record, line))
        return result;
    // The stored activity does not say which line was cut, so line number, engineer and times come
    // from the transfer record; Unassign needs them to address that one line.
    line.asln = record.m_nAssignment;
    line.assignmentEmno = record.m_strRowEngineer;
    line.assignmentPstm = StartOf(record);
    line.assignmentPftm = FinishOf(record);
    Selection bar;
    bar.viewType = record.m_nViewType;
    bar.activity = line;
    bar.rowEngineer = record.m_strRowEngineer;
    result.action = m_actions.Unassign(bar);
    return result;
}

// Looks at the order's current status in the database, since it may have changed after the cut,
// and hands an order that may leave the chart to Unassign.
PasteResult PasteActions::OrderIntoQueue(const CTransferData &record)
{
    PasteResult result;
    result.viewType = record.m_nViewType;
    ServiceOrderRec order;
    if (!PastedOrder(record, order))
        return result;
    if (order.osta == kReleased) {
        // The ERP takes only the header engineer off a released order, and that one must stay.
        const bool header = record.m_strRowEngineer.trimmed() == order.emno.trimmed();
        m_ui.Tell(Text(header ? pastetext::HeaderEngineerOfReleasedOrder : pastetext::EngineerOfReleasedOrder),
                  ActionUi::Warning);
        result.action = Declined();
        return result;
    }
    // Any other status ends silently with NotApplied, unlike a released order, which gets a
    // message and Declined.
    if (order.osta != kFree && order.osta != kPlanned)
        return result;
    Selection bar;
    bar.viewType = kViewOrdersByEngineer;
    bar.order = order;
    bar.rowEngineer = record.m_strRowEngineer;
    result.action = m_actions.Unassign(bar);
    return result;
}

// ---------------------------------------------------------------------------------------
// Queue to chart

PasteResult PasteActions::PasteOntoGantt(const CTransferData &record, const PasteTarget &target)
{
    const BusyScope busy(m_busy);
    PasteResult result;
    result.viewType = record.m_nViewType;
    // The first element of the target row is the engineer. value(0) gives an empty string for an
    // empty row, so a drop without a row ends here too.
    const QString engineer = target.row.value(0).trimmed();
    if (engineer.isEmpty())
        return result;
    Selection row;
    row.viewType = record.m_nViewType;
    row.source = Selection::Queue;
    if (record.m_nViewType == kViewOrdersByEngineer) {
        ServiceOrderRec order;
        if (!PastedOrder(record, order))
            return result;
        // A record another board's queue offered joins this board's queue for the assignment.
        ServiceOrderRec queued = order;
        // Find overwrites its argument with the listed record, so the search runs on a copy and
        // order keeps the database's state.
        const bool listed = m_doc.m_queueOrders.Find(queued);
        if (!listed)
            m_doc.m_queueOrders.Add(order);
        row.order = order;
        result.action = m_actions.AssignFromQueue(row, engineer, target.time);
        // Takes back the queue entry added above when the assignment did not go through. An order
        // that was listed beforehand stays in the queue.
        if (result.action.outcome != Outcome::Done) {
            if (!listed)
                m_doc.m_queueOrders.Remove(order);
            return result;
        }
        // Relies on AssignFromQueue reporting at least one change whenever its outcome is Done;
        // front() on an empty vector would be undefined.
        result.order = result.action.changes.front().order;
        // One entry of the order on the chart's list, holding the ERP's record.
        while (m_doc.m_ganttOrders.Remove(result.order)) { }
        m_doc.m_ganttOrders.Add(result.order);
    } else if (ShowsAssignmentLines(record.m_nViewType)) {
        ActivityRec activity;
        if (!PastedActivity(record, activity))
            return result;
        ActivityRec queued = activity;
        const bool listed = m_doc.m_queueActivities.Find(queued);
        // Same temporary entry as for orders: the activity joins the queue list for the assignment
        // and is removed again if that does not end in Done.
        if (!listed)
            m_doc.m_queueActivities.Add(activity);
        row.activity = activity;
        result.action = m_actions.AssignFromQueue(row, engineer, target.time);
        if (result.action.outcome != Outcome::Done) {
            if (!listed)
                m_doc.m_queueActivities.Remove(activity);
            return result;
        }
        result.activity = result.action.changes.front().activity;
    } else {
        return result;
    }
    // The record has been copied into the result by now, and the two flags below tell the board
    // what to do, so the single changes are dropped. Clearing them earlier would lose the record
    // read through front().
    result.action.changes.clear();
    result.onTargetRow = true;
    result.leavesQueue = true;
    return result;
}

// ---------------------------------------------------------------------------------------
// Chart to chart

PasteResult PasteActions::Moved(const BarMove &move)
{
    // Common end of the chart-to-chart pastes: MoveBar does the move, then the moved record is
    // copied into the result and added to the chart's list if it is missing there, as it can be
    // when the item was cut elsewhere. Anything but Done, or Done without changes, is passed on as
    // it came.
    PasteResult result;
    result.viewType = move.viewType;
    result.action = m_actions.MoveBar(move);
    if (result.action.outcome != Outcome::Done || result.action.changes.empty())
        return result;
    // A reference into the vector, valid until changes is cleared; the planned-activity branch
    // therefore clears it as its last step.
    const BoardChange &change = result.action.changes.front();
    switch (move.viewType) {
    case kViewOrdersByEngineer:
    case kViewOrdersByConfiguration: {
        result.order = change.order;
        ServiceOrderRec listed = change.order;
        // The search works on a copy because Find overwrites its argument; what is added is the
        // record from the change.
        if (!m_doc.m_ganttOrders.Find(listed))
            m_doc.m_ganttOrders.Add(change.order);
        break;
    }
    case kViewActivitiesByEngineer:
    case kViewActivitiesByOrder:
    case kViewActivitiesByObject: {
        result.activity = change.activity;
        ActivityRec listed = change.activity;
        // In the line views another line of the same activity must not count as a hit, or the
        // moved line would be missing from the list.
        const bool found = ShowsAssignmentLines(move.viewType) ? m_doc.m_ganttActivities.FindAssignment(listed)
                                                               : m_doc.m_ganttActivities.Find(listed);
        if (!found)
            m_doc.m_ganttActivities.Add(change.activity);
        break;
    }
    default: {
        result.plan = change.plan;
        PlannedActivityRec listed = change.plan;
        if (!m_doc.m_plannedActivities.Find(listed))
            m_doc.m_plannedActivities.Add(change.plan);
        // The planned activity's bar is the target row's, not the selected one.
        result.action.changes.clear();
        break;
    }
    }
    result.onTargetRow = true;
    return result;
}

PasteResult PasteActions::PasteCopyOnGantt(const CTransferData &record, const PasteTarget &target)
{
    const BusyScope busy(m_busy);
    PasteResult result;
    result.viewType = record.m_nViewType;
    // Without a target row there is nowhere to put the bar, and the result stays NotApplied.
    if (target.row.isEmpty())
        return result;
    if (ShowsAssignmentLines(record.m_nViewType))
        return CopyActivityLine(record, target);

    // A cut item moves to the target time and keeps its length; a copied one keeps its times.
    const bool cut = record.m_bCut == 1;
    // With kept times 10.00 to 10.50 and a target time of 12.25, a cut item gets 12.25 to 12.75,
    // while a copied one stays at 10.00 to 10.50 and changes just its row.
    const core::OleDateTime start = cut ? target.time : StartOf(record);
    const core::OleDateTime finish = cut ? Shifted(target.time, StartOf(record), FinishOf(record)) : FinishOf(record);
    BarMove move;
    move.viewType = record.m_nViewType;
    // The kept times and row describe where the item was, start, finish and currentRow where it
    // goes; MoveBar receives both sides.
    move.keptStart = StartOf(record);
    move.keptFinish = FinishOf(record);
    move.start = start;
    move.finish = finish;
    move.currentRow = target.row;
    switch (record.m_nViewType) {
    case kViewOrdersByConfiguration:
        if (!PastedOrder(record, move.order))
            return result;
        // The transferred values are laid over the stored order after the lookup, which would
        // otherwise overwrite them. The move thus starts from the status, engineer and
        // configuration the item had when it was taken.
        move.order.osta = record.m_nOrderStatus;
        move.order.emno = record.m_strOrderEngineer;
        move.order.ccfg = record.m_strConfiguration;
        move.order.pstm = start;
        move.order.pftm = finish;
        move.keptRow = {record.m_strConfiguration};
        move.currentRow = {target.row.value(0)};
        break;
    case kViewActivitiesByObject:
        if (!PastedActivity(record, move.activity))
            return result;
        move.activity.asta = record.m_nActivityStatus;
        move.activity.ccfg = record.m_strConfiguration;
        move.activity.crob = record.m_strObject;
        move.activity.oseq = record.m_nObjectSeq;
        // This view moves the activity itself, so the line number is cleared and the new times go
        // into pstm and pftm, not into the assignment fields.
        move.activity.asln = 0;
        move.activity.pstm = start;
        move.activity.pftm = finish;
        // An object row is identified by three texts: configuration, object and sequence number,
        // so a number 3 becomes "3" for the comparison with the target row.
        move.keptRow = {record.m_strConfiguration, record.m_strObject, QString::number(record.m_nObjectSeq)};
        break;
    case kViewPlansByConfiguration:
    case kViewPlansByObject: {
        PlannedActivityRec &plan = move.plan;
        plan.ccfg = record.m_strConfiguration;
        plan.crac = record.m_strPlanActivity;
        plan.aseq = record.m_nPlanSeq;
        // The three key fields must be set before the search, and status and times after it,
        // because a hit replaces the whole record with the listed one.
        m_doc.m_plannedActivities.Find(plan);
        plan.stat = record.m_nPlanStatus;
        plan.psct = start;
        plan.pfct = finish;
        if (record.m_nViewType == kViewPlansByObject) {
            plan.crob = record.m_strObject;
            plan.oseq = record.m_nObjectSeq;
            move.keptRow = {record.m_strConfiguration, record.m_strObject, QString::number(record.m_nObjectSeq)};
        } else {
            // Configuration rows match without trailing blanks.
            move.keptRow = {record.m_strConfiguration.trimmed()};
            move.currentRow = {target.row.value(0).trimmed()};
        }
        break;
    }
    default: return result;
    }
    return Moved(move);
}

// Adds a further assignment line for the target row's engineer and leaves the original line alone.
// The checks and the question to the dispatcher come before the ERP call, so a declined copy has
// changed nothing.
PasteResult PasteActions::CopyActivityLine(const CTransferData &record, const PasteTarget &target)
{
    PasteResult result;
    result.viewType = record.m_nViewType;
    ActivityRec line;
    if (!PastedActivity(record, line))
        return result;
    line.asta = record.m_nActivityStatus;
    line.asln = record.m_nAssignment;
    line.assignmentEmno = record.m_strRowEngineer;
    line.assignmentPstm = StartOf(record);
    line.assignmentPftm = FinishOf(record);
    // A second line of the activity for one engineer would show two bars of it on his row.
    if (target.rowShowsItem) {
        m_ui.Tell(Text(pastetext::ActivityAlreadyAssigned), ActionUi::Information);
        result.action = Declined();
        return result;
    }
    // The time window check reads the line, so its assignment times must be filled in by now.
    // Answering No ends the paste as Declined.
    if (!m_ui.Ask(WindowQuestion(CheckActivityTimeWindow(line, record.m_nViewType), text::SaveActivity),
                  ActionUi::Information)) {
        result.action = Declined();
        return result;
    }
    // Passes the engineer of the source row and the one of the target row. The times are the
    // line's own; the target time is not used, so the copy lies at the same time on the other row.
    QString activityData, message;
    const QString status = m_doc.m_erp.RescheduleActivityWithCopy(
        line, Engineer(record.m_strRowEngineer), Engineer(target.row.value(0)), OleDateToTime(line.assignmentPstm),
        OleDateToTime(line.assignmentPftm), activityData, message);
    if (!AcceptedActivityReschedule(status)) {
        m_ui.Tell(Text(text::ActivityNotSaved), ActionUi::Warning);
        result.action = {Outcome::Refused, {}};
        return result;
    }
    ActivityRec activity = line;
    // An unreadable answer ends the paste before anything is added to the chart's list or written
    // to the database.
    if (!activity.Parse(activityData)) {
        result.action = m_actions.UnreadableAnswer(activity.orno);
        return result;
    }
    m_doc.m_ganttActivities.Add(activity);
    // Each later call stands left of && so that all three run even if one fails; a single failure
    // is enough for Report. For GetAndUpdateAssignments a return of 0 counts as failure.
    bool ok = m_doc.m_db.Update(activity);
    ok = m_doc.RefreshOrderFromErp(OrderOf(activity.orno)) && ok;
    ok = m_doc.m_db.GetAndUpdateAssignments(activity) != 0 && ok;
    Report(ok, activity.orno);
    // The activity now has a line on the chart, so it leaves the queue list; leavesQueue below
    // makes the board's queue follow.
    m_doc.m_queueActivities.Remove(activity);
    result.action = {Outcome::Done, {}};
    result.activity = activity;
    result.onTargetRow = true;
    result.leavesQueue = true;
    return result;
}

PasteResult PasteActions::PasteMoveOnGantt(const CTransferData &record, const PasteTarget &target)
{
    const BusyScope busy(m_busy);
    PasteResult result;
    result.viewType = record.m_nViewType;
    // Both engineer codes are trimmed, since they are compared below to tell a move to another row
    // from a move in time: "E1 " and "E1" must count as the same row.
    const QString from = record.m_strRowEngineer.trimmed();
    const QString to = target.row.value(0).trimmed();
    if (to.isEmpty())
        return result;
    BarMove move;
    move.viewType = record.m_nViewType;
    move.keptRow = {from};
    move.currentRow = {to};
    if (record.m_nViewType == kViewOrdersByEngineer) {
        if (!PastedOrder(record, move.order))
            return result;
        // For an order this is a notice and the move goes on; an activity in the same situation is
        // declined further down.
        if (target.rowShowsItem && to != from)
            m_ui.Tell(Text(pastetext::OrderAlreadyAssigned), ActionUi::Information);
        // The old times must be saved before the order's fields are overwritten below. They come
        // from the database record, not from the transfer record.
        move.keptStart = move.order.pstm;
        move.keptFinish = move.order.pftm;
        move.start = target.time;
        move.finish = Shifted(target.time, move.order.pstm, move.order.pftm);
        move.order.pstm = move.start;
        move.order.pftm = move.finish;
        // Actual times are sent along when the order has both an actual start and an actual finish
        // and the target chart is not showing planned progress.
        move.sendsActualTimes = HasActualTimes(move.order) && !target.showPlannedProgress;
    } else if (ShowsAssignmentLines(record.m_nViewType)) {
        ActivityRec &line = move.activity;
        if (!PastedActivity(record, line))
            return result;
        // The transfer record's values identify the line and also serve as a fallback: if the
        // chart lists the line, the search below replaces them with the listed times.
        line.asln = record.m_nAssignment;
        line.assignmentEmno = from;
        line.assignmentPstm = StartOf(record);
        line.assignmentPftm = FinishOf(record);
        // The chart's times of the line, when it shows it.
        m_doc.m_ganttActivities.FindAssignment(line);
        // On the engineer's own row the item found is the line being moved, so a shift in time is
        // allowed; on another row it would be a second bar of the activity.
        if (target.rowShowsItem && to != from) {
            m_ui.Tell(Text(pastetext::ActivityAlreadyAssigned), ActionUi::Information);
            result.action = Declined();
            return result;
        }
        // Saved before the line's times are overwritten, because the kept times and the new finish
        // are both derived from the old ones.
        move.keptStart = line.assignmentPstm;
        move.keptFinish = line.assignmentPftm;
        move.start = target.time;
        move.finish = Shifted(target.time, line.assignmentPstm, line.assignmentPftm);
        line.assignmentPstm = move.start;
        line.assignmentPftm = move.finish;
    } else {
        return result;
    }
    // Replaces the whole result, including the view type set above, so fields of this method's own
    // have to be set after this call.
    result = Moved(move);
    if (result.action.outcome != Outcome::Done)
        return result;
    // Set when the engineer changes, so that the board can take the bar off the old row; for a
    // move in time along the same row it stays unset.
    if (to != from)
        result.removedFromEngineer = from;
    result.leavesQueue = true;
    // Drops any queue entry of the moved item, using the record the ERP move returned, so that the
    // document's queue list agrees with leavesQueue.
    if (record.m_nViewType == kViewOrdersByEngineer)
        m_doc.m_queueOrders.Remove(result.order);
    else
        m_doc.m_queueActivities.Remove(result.activity);
    return result;
}

} // namespace vuvidovur::actions
