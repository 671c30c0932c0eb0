// Taking work off engineers: a bar dropped on the unassigned queue, and the command Unassign.

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/actions/planningactions.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/records/conversions.h"

namespace vuvidovur::actions {

using namespace records;
using database::CVuvidovurDb;
using database::CVuvidovurDoc;
namespace {

constexpr qint32 kFree = 5, kPlanned = 10, kReleased = 15;
// Results of the ERP's removal of an activity's engineer.
constexpr long kNoEngineerLeft = 0, kOrderUnassigned = 10, kOtherEngineersStay = 20;

bool MayLeaveTheChart(qint32 status)
{
    return status == kFree || status == kPlanned || status == kReleased;
}

} // namespace

ActionResult PlanningActions::DropOnQueue(const Selection &bar, int otherBarsOfOrder)
{
    const BusyScope busy(m_busy);
    if (bar.viewType == board::kViewOrdersByEngineer)
        return RemoveOrderEngineers(bar, Removal::ByDrag, otherBarsOfOrder);
    if (board::ShowsAssignmentLines(bar.viewType))
        return RemoveActivityEngineer(bar, Removal::ByDrag);
    return {};
}

ActionResult PlanningActions::Unassign(const Selection &bar)
{
    const BusyScope busy(m_busy);
    if (bar.viewType == board::kViewOrdersByEngineer)
        return RemoveOrderEngineers(bar, Removal::ByCommand, 0);
    if (board::ShowsAssignmentLines(bar.viewType))
        return RemoveActivityEngineer(bar, Removal::ByCommand);
    return {};
}

ActionResult PlanningActions::RemoveOrderEngineers(const Selection &bar, Removal removal, int otherBarsOfOrder)
{
    // The order as the board holds it now: its status may have changed since the bar was taken.
    ServiceOrderRec current = bar.order;
    if (!m_doc.m_ganttOrders.Find(current))
        current = bar.order;
    if (!MayLeaveTheChart(current.osta)) {
        if (removal == Removal::ByDrag)
            m_ui.Tell(Text(text::OrderCannotBeMoved), ActionUi::Warning);
        return Declined();
    }
    if (removal == Removal::ByDrag && otherBarsOfOrder > 0
        && !m_ui.Ask(Text(text::OrderOfSeveralEngineers), ActionUi::Information))
        return Declined();

    ServiceOrderRec order = current;
    bool ok = true;
    if (current.osta == kReleased && removal == Removal::ByDrag) {
        // A released order dropped on the queue is interrupted: it keeps its engineers.
        if (!Accepted(m_doc.m_erp.InterruptOrder(current, current.osta, 1), {1}))
            return Refused(text::OrderNotSaved);
        order.ityn = 1;
        if (const std::optional<ActionResult> ended = ReadBackOrder(order))
            return *ended;
        ok = WriteOrder(order, current);
    } else if (current.osta == kReleased) {
        // Unassigning a released order takes off only its own engineer; the ERP keeps the
        // order's lines, and so does the planning database.
        if (!Accepted(m_doc.m_erp.RemoveOnlyHeaderEngineer(current), {0}))
            return Refused(text::OrderNotSaved);
        order.emno.clear();
        ok = WriteOrder(order, current);
    } else {
        if (!Accepted(m_doc.m_erp.RemoveAllEngineers(current), {0}))
            return Refused(text::OrderNotSaved);
        if (const std::optional<ActionResult> ended = ReadBackOrder(order))
            return *ended;
        order.emno.clear();
        ok = WriteOrder(order, current);
        // The ERP freed the order's planned activities.
        ok = m_doc.SaveOrderActivitiesFromErp(order) && ok;
        // The order's lines as the ERP still holds them (a list that could not be read leaves
        // the order to be read again).
        const std::optional<QString> lines = m_doc.ErpReply(m_doc.m_erp.GetAllAssignmentsDetails(order), order.orno);
        ok = lines.has_value() && ok;
        ok = m_doc.m_db.DeleteAllAssignments(order.orno, 0) && ok;
        if (lines && !lines->trimmed().isEmpty())
            ok = m_doc.SaveOrderAssignmentsFromErp(order) && ok;
    }
    Written(ok, order.orno);

    CompleteQueueOrder(order);
    m_doc.m_queueOrders.Add(order);
    m_doc.m_ganttOrders.Remove(order);
    return {Outcome::Done, {{BoardChange::OrderQueued, order, {}, {}}}};
}

ActionResult PlanningActions::RemoveActivityEngineer(const Selection &bar, Removal removal)
{
    ActivityRec line = bar.activity;
    if (!m_doc.m_ganttActivities.FindAssignment(line))
        line = bar.activity;
    if (!MayLeaveTheChart(line.asta)) {
        if (removal == Removal::ByDrag)
            m_ui.Tell(Text(text::ActivityCannotBeMoved), ActionUi::Warning);
        return Declined();
    }
    QString reply;
    const QString status = m_doc.m_erp.RemoveEngineerForActivity(line, bar.rowEngineer.trimmed(), reply);
    if (!Accepted(status, {kNoEngineerLeft, kOrderUnassigned, kOtherEngineersStay}))
        return Refused(removal == Removal::ByDrag ? text::OrderNotSaved : text::ActivityNotSaved);
    const long removed = TextToLong(status);

    // The planning database follows the ERP: the line goes, the order's other lines, its
    // activities (an activity left without engineers changes its status) and the order are
    // read again.
    ServiceOrderRec order;
    order.orno = line.orno;
    bool ok = m_doc.m_db.Delete(line);
    ok = SaveOrderFromErp(order) && ok;

    ActionResult result{Outcome::Done, {}};
    m_doc.m_ganttActivities.RemoveAssignment(line);
    const auto queue = [&](const ActivityRec &shown) {
        ActivityRec queued = shown;
        m_doc.m_db.GetPreferredEngineerForActivity(queued, queued.preferredEngineerName);
        m_doc.m_db.LoadActivity(queued);
        queued.asln = 0;
        m_doc.m_queueActivities.Add(queued);
        result.changes.push_back({BoardChange::ActivityQueued, {}, shown, {}});
    };
    if (removed == kOtherEngineersStay) {
        result.changes.push_back({BoardChange::ActivityBarRemoved, {}, line, {}});
    } else {
        queue(line);
    }
    if (removed == kOrderUnassigned) {
        // Every other activity of the order left its engineers too.
        CActivityList others;
        m_doc.m_ganttActivities.CollectOrderActivities(line, others);
        ActivityRec other;
        for (bool more = others.GetFirst(other); more; more = others.GetNext(other)) {
            m_doc.m_ganttActivities.RemoveAssignment(other);
            ok = m_doc.m_db.DeleteAllAssignments(other.orno, other.acln) && ok;
            ActivityRec listed = other;
            if (m_doc.m_queueActivities.Find(listed))
                result.changes.push_back({BoardChange::ActivityBarRemoved, {}, other, {}});
            else
                queue(other);
        }
    }
    ok = m_doc.ReloadOrderFromErp(order) && ok;
    Written(ok, order.orno);
    return result;
}

} // namespace vuvidovur::actions
