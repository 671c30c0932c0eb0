// The actions that change a mark of the selected work in the ERP and take the record back:
// appointment, interruption and release.

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/actions/keyrecords.h"
#include "vuvidovur/actions/planningactions.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/records/conversions.h"

namespace vuvidovur::actions {

using namespace records;
using database::CVuvidovurDb;
using database::CVuvidovurDoc;
namespace {

bool ShowsOrders(int viewType)
{
    return viewType == board::kViewOrdersByEngineer || viewType == board::kViewOrdersByConfiguration;
}

// A view type that is neither in this group nor in ShowsOrders falls through Appointment and
// Release to the default ActionResult, whose outcome is NotApplied.
bool ShowsActivities(int viewType)
{
    return board::ShowsAssignmentLines(viewType) || viewType == board::kViewActivitiesByObject;
}

// The document's record of the selected activity: the bar's assignment line on the chart in
// the engineer views, the activity elsewhere.
bool FindSelected(CActivityList &list, const Selection &selection, ActivityRec &activity)
{
    // The selection's copy serves as the search key, and a hit overwrites it with the listed
    // record, so a caller must not rely on the contents when the search fails.
    activity = selection.activity;
    // An activity can have several assignment lines and so several bars. On the chart of a line
    // view the search therefore goes by line; a queue row stands for the whole activity and is
    // searched as such.
    if (selection.source == Selection::Chart && board::ShowsAssignmentLines(selection.viewType))
        return list.FindAssignment(activity);
    return list.Find(activity);
}

} // namespace

// Sends the mark to the ERP, reads the record back, writes it to the database, replaces the list
// entry and reports the change, in that order. A refused call or a failed read-back returns before
// this method has written anything. The list searched is the one the selection came from: the
// chart's or the queue's.
ActionResult PlanningActions::Appointment(const Selection &selection, bool set)
{
    const BusyScope busy(m_busy);
    const qint32 flag = set ? 1 : 0;
    const bool onChart = selection.source == Selection::Chart;
    if (ShowsOrders(selection.viewType)) {
        CServiceOrderList &list = onChart ? m_doc.m_ganttOrders : m_doc.m_queueOrders;
        ServiceOrderRec order = selection.order;
        if (!list.Find(order))
            return {};
        // The read-back overwrites order, so the state before it has to be copied here; WriteOrder
        // needs both the new record and the old one.
        const ServiceOrderRec asRead = order;
        // The 0 stands where the activity branch below passes its acln: it addresses the order
        // itself instead of one of its activities. The braces list the answers that count as
        // accepted.
        if (!Accepted(m_doc.m_erp.SetAppointment(order, 0, order.osta, flag), {0}))
            return Refused(text::OrderNotSaved);
        // A value here is a finished result that ends the action; an empty optional means that
        // order now holds the ERP's record and the writing can go on.
        if (const std::optional<ActionResult> ended = ReadBackOrder(order))
            return *ended;
        Written(WriteOrder(order, asRead), order.orno);
        list.Replace(order.orno, order);
        return {Outcome::Done, {{onChart ? BoardChange::OrderRedrawn : BoardChange::OrderRowRewritten, order, {}, {}}}};
    }
    if (ShowsActivities(selection.viewType)) {
        CActivityList &list = onChart ? m_doc.m_ganttActivities : m_doc.m_queueActivities;
        ActivityRec activity;
        if (!FindSelected(list, selection, activity))
            return {};
        const ActivityRec asRead = activity;
        if (!Accepted(m_doc.m_erp.SetAppointment(OrderOf(activity.orno), activity.acln, activity.asta, flag), {0}))
            return Refused(text::ActivityNotSaved);
        if (const std::optional<ActionResult> ended = ReadBackActivity(activity))
            return *ended;
        Written(WriteActivity(activity, asRead), activity.orno);
        // A queue row takes its record from the database again. This has to follow WriteActivity,
        // to load what was just written, and precede the replacement, so that the list and the
        // board change carry the same record.
        if (!onChart)
            m_doc.m_db.LoadActivity(activity);
        // With assignment lines on the chart just the selected line's entry is exchanged, found by
        // the record as it was before the read-back.
        if (onChart && board::ShowsAssignmentLines(selection.viewType))
            list.ReplaceAssignment(asRead, activity);
        else
            list.Replace(asRead, activity);
        return {Outcome::Done,
                {{onChart ? BoardChange::ActivityRedrawn : BoardChange::ActivityRowRewritten, {}, activity, {}}}};
    }
    return {};
}

// Works on chart bars of the order views. Unlike Appointment it does not read the order back: once
// the ERP accepts, the mark is set on the listed record and written to the database.
ActionResult PlanningActions::Interrupt(const Selection &bar)
{
    const BusyScope busy(m_busy);
    if (!ShowsOrders(bar.viewType) || bar.source != Selection::Chart)
        return {};
    ServiceOrderRec order = bar.order;
    if (!m_doc.m_ganttOrders.Find(order))
        return {};
    // The ERP answers with the flag it now holds, so success when setting the mark is 1, not 0.
    if (!Accepted(m_doc.m_erp.InterruptOrder(order, order.osta, 1), {1}))
        return Refused(text::OrderNotSaved);
    order.ityn = 1;
    Written(m_doc.m_db.UpdateInterrupt(order, 1), order.orno);
    // In the configuration view an interrupted order keeps its bar, so the list entry is replaced
    // and the bar redrawn; in the other order view it moves to the queue.
    if (bar.viewType == board::kViewOrdersByConfiguration) {
        m_doc.m_ganttOrders.Replace(order.orno, order);
        return {Outcome::Done, {{BoardChange::OrderRedrawn, order, {}, {}}}};
    }
    // The chart shows orders without the mark only: an interrupted order waits in the queue,
    // with the texts a queue row shows.
    CompleteQueueOrder(order);
    m_doc.m_queueOrders.Add(order);
    m_doc.m_ganttOrders.Remove(order);
    return {Outcome::Done, {{BoardChange::OrderQueued, order, {}, {}}}};
}

// Serves both chart bars and queue rows. A bar stays where it is and is redrawn; a queue row goes
// to the chart if the ERP has really cleared the flag.
ActionResult PlanningActions::RemoveInterruption(const Selection &selection)
{
    const BusyScope busy(m_busy);
    if (!ShowsOrders(selection.viewType))
        return {};
    const bool onChart = selection.source == Selection::Chart;
    CServiceOrderList &list = onChart ? m_doc.m_ganttOrders : m_doc.m_queueOrders;
    ServiceOrderRec order = selection.order;
    if (!list.Find(order))
        return {};
    // The answer is the order's interrupted flag as the ERP now holds it.
    const QString flag = m_doc.m_erp.InterruptOrder(order, order.osta, 0);
    // Both flags are valid answers. With "0" a queued order is placed on the chart; with "1" the
    // call was accepted but the order is still interrupted, and its queue row is just rewritten.
    if (!Accepted(flag, {0, 1}))
        return Refused(text::OrderNotSaved);
    order.ityn = quint8(TextToLong(flag));
    Written(m_doc.m_db.UpdateInterrupt(order, order.ityn), order.orno);
    if (onChart) {
        list.Replace(order.orno, order);
        return {Outcome::Done, {{BoardChange::OrderRedrawn, order, {}, {}}}};
    }
    if (order.ityn) {
        // Still interrupted: the order stays in the queue.
        list.Replace(order.orno, order);
        return {Outcome::Done, {{BoardChange::OrderRowRewritten, order, {}, {}}}};
    }
    // The lists have to be switched before OrderPlaced is returned, since the board relies on the
    // document being up to date when it applies a change.
    m_doc.m_ganttOrders.Add(order);
    m_doc.m_queueOrders.Remove(order);
    return {Outcome::Done, {{BoardChange::OrderPlaced, order, {}, {}}}};
}

ActionResult PlanningActions::Release(const Selection &bar)
{
    const BusyScope busy(m_busy);
    const WaitCursorScope wait(m_ui);
    if (bar.source != Selection::Chart)
        return {};
    if (ShowsOrders(bar.viewType))
        return ReleaseOrder(bar);
    if (ShowsActivities(bar.viewType))
        return ReleaseActivity(bar);
    return {};
}

ActionResult PlanningActions::ReleaseOrder(const Selection &bar)
{
    ServiceOrderRec order = bar.order;
    ServiceOrderRec asRead = order;
    // If the chart list no longer holds the order, the bar's own record becomes the baseline for
    // WriteOrder. What goes to the ERP is the bar's record in either case.
    if (!m_doc.m_ganttOrders.Find(asRead))
        asRead = order;
    EmployeeRec engineer;
    // In the engineer view the release is for the engineer whose row holds the bar, who may differ
    // from the order's emno; the configuration view has no engineer row and uses emno.
    engineer.emno = bar.viewType == board::kViewOrdersByEngineer ? bar.rowEngineer.trimmed() : order.emno;
    QString orderData, message;
    const bool accepted = Accepted(m_doc.m_erp.ReleaseOrder(order, engineer, OleDateToTime(order.pstm),
                                                            OleDateToTime(order.pftm), orderData, message),
                                   {0});
    if (!accepted)
        m_ui.Tell(Text(text::OrderNotSaved), ActionUi::Warning);
    // Whatever the ERP answered, the order is taken over as the ERP returns it.
    if (!order.Parse(orderData))
        return UnreadableAnswer(order.orno);
    m_doc.m_ganttOrders.Replace(order.orno, order);
    bool ok = WriteOrder(order, asRead);
    // The call stands left of && so that it runs even after a failed WriteOrder, while the earlier
    // failure still reaches Written.
    ok = SaveOrderFromErp(order) && ok;
    Written(ok, order.orno);
    // A refusal carries the redraw as well, because the listed record has been replaced by the
    // ERP's in both cases.
    return {accepted ? Outcome::Done : Outcome::Refused, {{BoardChange::OrderRedrawn, order, {}, {}}}};
}

ActionResult PlanningActions::ReleaseActivity(const Selection &bar)
{
    ActivityRec activity;
    if (!FindSelected(m_doc.m_ganttActivities, bar, activity))
        activity = bar.activity;
    const ActivityRec asRead = activity;
    EmployeeRec engineer;
    if (board::ShowsAssignmentLines(bar.viewType))
        engineer.emno = bar.rowEngineer.trimmed();
    QString activityData, message;
    const QString status = m_doc.m_erp.ReleaseActivity(activity, engineer, OleDateToTime(activity.pstm),
                                                       OleDateToTime(activity.pftm), activityData, message);
    // Status 0 means that the activity alone was released; 10 and 20 are accepted too and take the
    // branch that refreshes the whole order.
    if (!Accepted(status, {0, 10, 20}))
        return Refused(text::ActivityNotSaved);

    const ServiceOrderRec order = OrderOf(activity.orno);
    ActionResult result{Outcome::Done, {}};
    bool ok = true;
    if (TextToLong(status) == 0) {
        // The returned activity is parsed for status 0 alone. If it is unreadable, the method ends
        // before the list and the database are touched.
        if (!activity.Parse(activityData))
            return UnreadableAnswer(activity.orno);
        if (board::ShowsAssignmentLines(bar.viewType))
            m_doc.m_ganttActivities.ReplaceAssignment(asRead, activity);
        else
            m_doc.m_ganttActivities.Replace(asRead, activity);
        ok = WriteActivity(activity, asRead);
        ok = m_doc.RefreshOrderFromErp(order) && ok;
        ok = m_doc.SaveOrderAssignmentsFromErp(order) && ok;
        result.changes.push_back({BoardChange::ActivityRedrawn, {}, activity, {}});
    } else {
        // The order was released with it: the order, its lines and its activities change.
        ok = m_doc.RefreshOrderFromErp(order);
        ok = m_doc.SaveOrderAssignmentsFromErp(order) && ok;
        m_doc.RefreshActivityListFromErp(
            order, board::ShowsAssignmentLines(bar.viewType) ? CVuvidovurDoc::RefreshQueueToo : 0);
        CActivityList ofOrder;
        // Each chart entry of the order gets its own redraw, since the release may have altered
        // activities other than the selected one. The list must have been refreshed first, or the
        // old records would be drawn.
        m_doc.m_ganttActivities.CollectOrderActivities(activity, ofOrder);
        ActivityRec shown;
        for (bool more = ofOrder.GetFirst(shown); more; more = ofOrder.GetNext(shown))
            result.changes.push_back({BoardChange::ActivityRedrawn, {}, shown, {}});
    }
    Written(ok, activity.orno);
    return result;
}

} // namespace vuvidovur::actions
