/*
 * Opens the ERP client's sessions from the Start commands, the chart's menus and double clicks,
 * and brings what a session changed back to the board. The constructor ties the commands to their
 * handlers; a handler finds the selected queue row or chart bar, holds a SessionScope while the
 * session runs and passes a record to the document's m_erp. Some sessions give back an answer
 * text: a blank one ends the handling, any other is parsed over the record, which is then written
 * to the database, put into the document's list and redrawn. The frame's view type decides whether
 * a bar stands for an order, a planned activity or an activity.
 */
#include "vuvidovur/mainwindow/sessioncommands.h"

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/actions/actionui.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/chartmenus.h"
#include "vuvidovur/mainwindow/appmessage.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/planningcommands.h"
#include "vuvidovur/records/conversions.h"

#include <QMenu>

#include <functional>
#include <initializer_list>

using namespace vuvidovur::actions;
using namespace vuvidovur::records;
using vuvidovur::board::CPlanningGantt;
using vuvidovur::database::CVuvidovurDoc;

namespace {

// From this status on, an order or activity counts as released.
constexpr qint32 kReleased = 15;

// An order that carries nothing but its number, for sessions and lookups that go by the number; an
// empty number gives an empty order.
ServiceOrderRec OrderOf(const QString &orno)
{
    ServiceOrderRec order;
    order.orno = orno;
    return order;
}

// The record the ERP's session ended with: false, and the dispatcher told, when it holds a
// number the board cannot keep (the record is then left as it was and nothing is saved).
template<typename Rec>
bool Parsed(Rec &record, const QString &answer, const QString &key)
{
    if (record.Parse(answer))
        return true;
    // Callers pass a key that lies inside the record itself. As a failed Parse leaves the record
    // alone, the message still names the record the session was opened on.
    ShowAppMessage(FillDesignText(Text(text::UnreadableErpAnswer), {key}), appmessage::Warning);
    return false;
}

// The handlers test for order views and plan views and treat a bar in whatever remains as an
// activity, so a new view type of another kind needs a branch of its own in each of them.
bool IsOrderView(int viewType)
{
    return viewType == CMainFrame::OrdersByEngineer || viewType == CMainFrame::OrdersByConfiguration;
}

bool IsPlanView(int viewType)
{
    return viewType == CMainFrame::PlansByConfiguration || viewType == CMainFrame::PlansByObjects;
}

// The view by order belongs here too: its rows are engineers as well, although its bars are
// activities.
bool HasEngineerRows(int viewType)
{
    return viewType == CMainFrame::OrdersByEngineer || viewType == CMainFrame::ActivitiesByEngineer
           || viewType == CMainFrame::ActivitiesByOrder;
}

using F = CMainFrame;

// A set of view types, one bit each.
constexpr unsigned ViewTypes(std::initializer_list<int> types)
{
    // The types 0 and 2, for example, give 1 | 4 = 5. A type has to be smaller than the number of
    // bits in an unsigned.
    unsigned set = 0;
    for (const int type : types)
        set |= 1u << type;
    return set;
}

// A count of 4, say, would give 16 - 1 = 15, the bits 0 to 3. The count has to stay below the
// number of bits in an unsigned, or the shift is no longer defined.
constexpr unsigned kEveryViewType = (1u << F::ViewTypeCount) - 1;

// When the menu bar offers a Start command on the selection: in the view types it lists, and,
// where it works on the selected item, only while the active view has one (a chart bar, bar 0
// included, or a queue row). Engineers falls back on the selected order and tests nothing.
// Service Orders, Calls, Planned Activities and the planning sessions have no rule: they are
// always offered.
struct StartCommandRule
{
    int code;
    unsigned viewTypes;
    bool needsSelection;

    bool Allows(int viewType, bool hasSelection) const
    {
        // The range is tested first because a shift by a negative or too large number is
        // undefined. The shift binds tighter than the &: for the set 5 and view type 2, 5 >> 2 is
        // 1, so the type is listed; for type 1 it is 2, whose lowest bit is 0, so it is not.
        const bool listed = viewType >= 0 && viewType < F::ViewTypeCount && (viewTypes >> viewType & 1u) != 0;
        return listed && (hasSelection || !needsSelection);
    }
};

// The view types follow what the handlers accept: ServiceOrderActivities leaves out the plan
// views, where OnServiceOrderActivities returns at once, and ActivityDetails leaves out the order
// views, whose bars OnActivityDetails turns away.
constexpr StartCommandRule kStartCommandRules[] = {
    {ActionDispatch::ServiceOrderActivities,
     ViewTypes({F::OrdersByEngineer, F::OrdersByConfiguration, F::ActivitiesByEngineer, F::ActivitiesByObjects,
                F::ActivitiesByOrder}),
     true},
    {ActionDispatch::ActivityDetails,
     ViewTypes({F::ActivitiesByEngineer, F::ActivitiesByObjects, F::PlansByConfiguration, F::PlansByObjects,
                F::ActivitiesByOrder}),
     true},
    {ActionDispatch::OrderDetails, ViewTypes({F::OrdersByEngineer, F::OrdersByConfiguration}), true},
    {ActionDispatch::MaterialRequirementLines, kEveryViewType, true},
    {ActionDispatch::LaborRequirementLines, kEveryViewType, true},
    {ActionDispatch::OtherRequirementLines, kEveryViewType, true},
    {ActionDispatch::Engineers, ViewTypes({F::OrdersByEngineer, F::ActivitiesByEngineer, F::ActivitiesByOrder}), false},
    {ActionDispatch::OrderProgress,
     ViewTypes({F::OrdersByEngineer, F::OrdersByConfiguration, F::ActivitiesByEngineer, F::ActivitiesByObjects,
                F::ActivitiesByOrder}),
     true},
};

// One session of the ERP client: the busy flag and the wait cursor while it runs.
class SessionScope
{
public:
    // Both members end with the scope, on an early return too, and in reverse order: first the
    // wait cursor, then the busy flag.
    SessionScope(CMainFrame &frame, ActionUi &ui) : m_busy(frame.m_bBusy), m_cursor(ui) { }

private:
    BusyScope m_busy;
    WaitCursorScope m_cursor;
};

} // namespace

// The frame is the QObject parent and so deletes this object. The handlers registered below keep a
// plain pointer to it, whereas `menus` is needed only during construction.
SessionCommands::SessionCommands(CMainFrame &frame, PlanningCommands &commands, CVuvidovurDoc &document,
                                 ChartContextMenus &menus)
    : QObject(&frame)
    , m_frame(frame)
    , m_commands(commands)
    , m_doc(document)
{
    ActionDispatch &dispatch = frame.Actions();
    dispatch.Register(ActionDispatch::ServiceOrderActivities, [this] { OnServiceOrderActivities(); });
    dispatch.Register(ActionDispatch::ActivityDetails, [this] { OnActivityDetails(); });
    dispatch.Register(ActionDispatch::ServiceOrders, [this] { OnServiceOrders(); });
    dispatch.Register(ActionDispatch::OrderDetails, [this] { OnOrderDetails(); });
    dispatch.Register(ActionDispatch::Engineers, [this] { OnEngineers(); });
    for (const int code : {ActionDispatch::MaterialRequirementLines, ActionDispatch::LaborRequirementLines,
                           ActionDispatch::OtherRequirementLines})
        dispatch.Register(code, [this, code] { OnRequirementLines(code); });
    // The rule may be captured by reference because the table has static storage and outlives the
    // loop. View type and selection are read when the rule is asked, not here.
    for (const StartCommandRule &rule : kStartCommandRules)
        dispatch.SetUpdateRule(rule.code,
                               [this, &rule] { return rule.Allows(m_frame.m_nViewType, ActiveViewHasSelection()); });

    // One handler serves these row commands; the id is captured by value, so that each entry keeps
    // its own when the loop has moved on.
    for (const int id :
         {ChartContextMenus::EmployeeDetails, ChartContextMenus::Skills, ChartContextMenus::HoursAccountingByEmployee,
          ChartContextMenus::ConfigurationDetails, ChartContextMenus::Objects, ChartContextMenus::ObjectDetails,
          ChartContextMenus::ObjectConfiguration})
        menus.SetCommand(id, [this, id] { OnRowSession(id); });
    menus.SetCommand(ChartContextMenus::ViewActivitiesByObjects, [this] { OnViewActivitiesByObjects(); });
    // Both entries lead to the same handler, as ReReadBar picks the kind of record by the view
    // type.
    menus.SetCommand(ChartContextMenus::OrderActivityDetails, [this] { OnBarDetails(); });
    menus.SetCommand(ChartContextMenus::PlannedActivityDetails, [this] { OnBarDetails(); });
    menus.SetCommand(ChartContextMenus::HoursAccountingByOrder, [this] { OnHoursAccountingByOrder(); });
    // Shows the planned activity without taking the session's answer back: neither database nor
    // chart is touched, unlike OnBarDetails, which saves it.
    menus.SetCommand(ChartContextMenus::PlanActivityDetails, [this] {
        if (const auto bar = SelectedBar()) {
            const SessionScope session(m_frame, m_commands);
            PlannedActivityRec plan;
            m_frame.PlanningView().Gantt().GetPlannedActivityFromBar(*bar, plan);
            QString ignored;
            m_doc.m_erp.ShowPlannedActivityDetails(plan, ignored);
        }
    });
    // Opens the order named in the selected planned activity. Here too the answer is dropped, so a
    // change made in the session is not carried over to the board.
    menus.SetCommand(OrderOfPlannedActivity, [this] {
        if (const auto bar = SelectedBar()) {
            const SessionScope session(m_frame, m_commands);
            PlannedActivityRec plan;
            m_frame.PlanningView().Gantt().GetPlannedActivityFromBar(*bar, plan);
            QString ignored;
            m_doc.m_erp.ShowOrderDetails(OrderOf(plan.orno), ignored);
        }
    });

    // The bar and row come with the signal, so the double-click handlers do not depend on the
    // selection.
    CPlanningGantt &gantt = frame.PlanningView().Gantt();
    connect(&gantt, &CPlanningGantt::BarDblClick, this, &SessionCommands::OnGanttBarDblClick);
    connect(&gantt, &CPlanningGantt::RowHeaderDblClick, this,
            [this](qint16 row, qint16) { OnGanttRowHeaderDblClick(row); });
}

void SessionCommands::AddStartMenuEntries(QMenu &start)
{
    // Turns a session without arguments into a menu action that holds a SessionScope during the
    // call. The inner lambda copies `call`, since it is run long after this function has returned.
    const auto session = [this](QString (vuvidovur::links::CErpCommand::*call)()) {
        return [this, call] {
            const SessionScope scope(m_frame, m_commands);
            (m_doc.m_erp.*call)();
        };
    };
    // The connection stores its own copy of `run`, so a temporary may be passed. With this object
    // as context, the connection ends when the object is deleted.
    const auto add = [this](QMenu &menu, const QString &text, const std::function<void()> &run) {
        connect(menu.addAction(text), &QAction::triggered, this, run);
    };
    using E = vuvidovur::links::CErpCommand;
    start.addSeparator();
    add(start, tr("Create/Check/Modify &Call"), session(&E::ShowCallSession));
    add(start, tr("&Planned Activities"), session(&E::ShowPlannedActivitiesSession));
    QMenu *planning = start.addMenu(tr("Planning"));
    // Not wrapped by `session`, as OnGlobalSRP opens its own scope and works on the selection.
    add(*planning, tr("Global SRP"), [this] { OnGlobalSRP(); });
    add(*planning, tr("Detail SRP"), session(&E::ShowDetailSrp));
    add(start, tr("Calendars"), session(&E::StartCalendars));
    add(start, tr("ZRM &Browser"), session(&E::StartZrmBrowser));
}

// ---------------------------------------------------------------------------------------
// The selection

bool SessionCommands::QueueIsActive() const
{
    return m_frame.IsListViewActive();
}

// Asks whether there is a value, not what it is, so that bar 0 and row 0 count as a selection.
bool SessionCommands::ActiveViewHasSelection() const
{
    return QueueIsActive() ? SelectedQueueRow().has_value() : SelectedBar().has_value();
}

// Reads the key from the row's cells, with the activity line turned from text into a number. When
// several rows are selected, the first one counts.
std::optional<SessionCommands::QueueRowKey> SessionCommands::SelectedQueueRow() const
{
    CListCtrlView &queue = m_frame.ListView();
    const int row = queue.FirstSelectedRow();
    if (row < 0)
        return std::nullopt;
    return QueueRowKey{row, queue.CellText(row, queuelayouts::OrderNumberColumn),
                       TextToInt(queue.CellText(row, queuelayouts::ActivityLineColumn))};
}

// The view's bar number is checked against the chart before use: with 5 bars, 0 to 4 pass, while
// -1 and 5 count as no selection.
std::optional<qint16> SessionCommands::SelectedBar() const
{
    const qint16 bar = m_frame.PlanningView().SelectedBar();
    if (bar < 0 || bar >= m_frame.PlanningView().Gantt().BarCount())
        return std::nullopt;
    return bar;
}

// Gives an empty string when nothing is selected. Callers have to decide what that means:
// OnServiceOrderActivities stops, while OnEngineers opens its session on an empty order.
QString SessionCommands::SelectedOrderNumber()
{
    if (QueueIsActive()) {
        const auto row = SelectedQueueRow();
        return row ? row->orno : QString();
    }
    const auto bar = SelectedBar();
    if (!bar)
        return {};
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    const int viewType = m_frame.m_nViewType;
    // The bar has to be read as the kind of record the view shows, since the order number sits in
    // a different record type in each.
    if (IsOrderView(viewType)) {
        ServiceOrderRec order;
        gantt.GetOrderFromBar(*bar, order);
        return order.orno;
    }
    if (IsPlanView(viewType)) {
        PlannedActivityRec plan;
        gantt.GetPlannedActivityFromBar(*bar, plan);
        return plan.orno;
    }
    ActivityRec activity;
    gantt.GetActivityFromBar(*bar, activity);
    return activity.orno;
}

// ---------------------------------------------------------------------------------------
// Start commands

void SessionCommands::OnServiceOrderActivities()
{
    // Planned activities are turned away before the scope is opened, so that neither the busy flag
    // nor the wait cursor shows.
    const int viewType = m_frame.m_nViewType;
    if (IsPlanView(viewType))
        return;
    const SessionScope session(m_frame, m_commands);
    const QString orno = SelectedOrderNumber();
    if (orno.isEmpty())
        return;
    ActivityRec activity;
    activity.orno = orno;
    m_doc.m_erp.ShowActivities(activity);
}

void SessionCommands::OnServiceOrders()
{
    const SessionScope session(m_frame, m_commands);
    // The activity and planned-activity views open the session on no order.
    const QString orno = IsOrderView(m_frame.m_nViewType) ? SelectedOrderNumber() : QString();
    m_doc.m_erp.ShowOrders(OrderOf(orno));
}

// Works without a selection as well, on an empty order number; this is why its rule in
// kStartCommandRules does not need one.
void SessionCommands::OnEngineers()
{
    const SessionScope session(m_frame, m_commands);
    m_doc.m_erp.ShowOrderEngineers(OrderOf(SelectedOrderNumber()));
}

// Chooses among three sessions for one kind of line. A planned activity's bar opens the planned
// lines; otherwise the status decides: 14 opens the estimated lines, 15 (kReleased) and above the
// actual ones.
void SessionCommands::OnRequirementLines(int code)
{
    const SessionScope session(m_frame, m_commands);
    using Call = QString (vuvidovur::links::CErpCommand::*)(ServiceOrderRec);
    using PlanCall = QString (vuvidovur::links::CErpCommand::*)(PlannedActivityRec);
    struct Lines
    {
        Call estimated, actual;
        PlanCall planned;
    };
    using E = vuvidovur::links::CErpCommand;
    // Any code other than material and labour ends in the other lines, so a further code
    // registered for this handler needs its own case here.
    const Lines lines =
        code == ActionDispatch::MaterialRequirementLines
            ? Lines{&E::ShowEstimatedMaterialLines, &E::ShowActualMaterialLines, &E::ShowPlannedMaterialLines}
        : code == ActionDispatch::LaborRequirementLines
            ? Lines{&E::ShowEstimatedLaborLines, &E::ShowActualLaborLines, &E::ShowPlannedLaborLines}
            : Lines{&E::ShowEstimatedOtherLines, &E::ShowActualOtherLines, &E::ShowPlannedOtherLines};
    const int viewType = m_frame.m_nViewType;
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    QString orno;
    qint32 status = 0; // a record that is not found counts as not yet released
    // A queue row holds only the key, so the status is looked up in the document's lists. In the
    // order and plan views the row is looked up as an order, in the others as an activity by order
    // number and line.
    if (QueueIsActive()) {
        const auto row = SelectedQueueRow();
        if (!row)
            return;
        orno = row->orno;
        if (IsOrderView(viewType) || IsPlanView(viewType)) {
            ServiceOrderRec order = OrderOf(orno);
            if (m_doc.m_queueOrders.Find(order))
                status = order.osta;
        } else {
            ActivityRec activity;
            activity.orno = orno;
            activity.acln = row->acln;
            if (m_doc.m_queueActivities.Find(activity))
                status = activity.asta;
        }
    } else {
        const auto bar = SelectedBar();
        if (!bar)
            return;
        if (IsPlanView(viewType)) {
            PlannedActivityRec plan;
            gantt.GetPlannedActivityFromBar(*bar, plan);
            (m_doc.m_erp.*lines.planned)(plan);
            // A bar in a plan view ends here, whatever its status. A queue row in the same view
            // does not pass this way and goes by its status below.
            return;
        }
        if (IsOrderView(viewType)) {
            ServiceOrderRec order;
            gantt.GetOrderFromBar(*bar, order);
            orno = order.orno;
            status = order.osta;
        } else {
            ActivityRec activity;
            gantt.GetActivityFromBar(*bar, activity);
            orno = activity.orno;
            status = activity.asta;
        }
    }
    (m_doc.m_erp.*(status < kReleased ? lines.estimated : lines.actual))(OrderOf(orno));
}

void SessionCommands::OnHoursAccountingByOrder()
{
    if (IsPlanView(m_frame.m_nViewType))
        return;
    const SessionScope session(m_frame, m_commands);
    m_doc.m_erp.ShowHoursAccounting(OrderOf(SelectedOrderNumber()));
}

// Reads the order's activities, assignments and engineers from the ERP only once the order itself
// is updated; false means that the update failed and none of them was fetched.
bool SessionCommands::SaveOrder(const ServiceOrderRec &order)
{
    if (!m_doc.m_db.Update(order))
        return false;
    m_doc.SaveOrderActivitiesFromErp(order);
    m_doc.SaveOrderAssignmentsFromErp(order);
    m_doc.SaveOrderEngineersFromErp(order);
    return true;
}

void SessionCommands::OnGlobalSRP()
{
    const SessionScope session(m_frame, m_commands);
    const int viewType = m_frame.m_nViewType;
    // In an order view the session is on the selected order bar, which it brings up to date after.
    if (IsOrderView(viewType) && !QueueIsActive()) {
        if (const auto selected = SelectedBar()) {
            const qint16 bar = *selected;
            CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
            ServiceOrderRec order;
            // The full record from the bar goes into the session, not just the number, and comes
            // back changed in place when GlobalSrpSession returns true.
            gantt.GetOrderFromBar(bar, order);
            if (GlobalSrpSession(order)) {
                m_doc.m_ganttOrders.Replace(order.orno, order);
                gantt.UpdateOrderBar(bar, order);
            }
            return;
        }
    }
    // From the queue, an activity bar or no selection, the session gets at most the order number,
    // and in the plan views not even that. The result is saved by GlobalSrpSession, but no bar or
    // row is redrawn.
    ServiceOrderRec order;
    if (!IsPlanView(viewType))
        order.orno = SelectedOrderNumber();
    GlobalSrpSession(order);
}

// Returns true only when the session gave an answer that could be parsed; `order` then holds the
// new values. On false it is still the order passed in, and nothing was saved.
bool SessionCommands::GlobalSrpSession(ServiceOrderRec &order)
{
    QString text;
    m_doc.m_erp.ShowGlobalSrp(order, text);
    if (text.trimmed().isEmpty())
        return false;
    if (!Parsed(order, text, order.orno))
        return false;
    m_doc.m_db.Update(order);
    m_doc.SaveOrderActivitiesFromErp(order);
    m_doc.SaveOrderAssignmentsFromErp(order);
    m_doc.SaveOrderEngineersFromErp(order);
    return true;
}

// Takes one of three ways: a queue row goes to OrderDetailsFromQueue, a bar in an order view to
// ReReadOrderBar, and a bar of an activity or a planned activity has its order looked up and saved
// here.
void SessionCommands::OnOrderDetails()
{
    const SessionScope session(m_frame, m_commands);
    if (QueueIsActive()) {
        if (const auto row = SelectedQueueRow())
            OrderDetailsFromQueue(*row);
        return;
    }
    const auto bar = SelectedBar();
    if (!bar)
        return;
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    const int viewType = m_frame.m_nViewType;
    if (IsOrderView(viewType)) {
        // Passing DoubleClick makes the command do all that a double click does, including the
        // return to the queue and the move to another engineer's row.
        ReReadOrderBar(*bar, DetailsRun::DoubleClick);
        return;
    }
    ServiceOrderRec order;
    gantt.GetOrderFromBar(*bar, order);
    // When the bar yields no order, the number is taken from its activity, so that the session
    // still opens on the right order.
    if (order.orno.isEmpty()) {
        ActivityRec activity;
        gantt.GetActivityFromBar(*bar, activity);
        order.orno = activity.orno;
    }
    QString text;
    m_doc.m_erp.ShowOrderDetails(order, text);
    if (text.trimmed().isEmpty())
        return;
    if (!Parsed(order, text, order.orno))
        return;
    // SaveOrder stands first in the condition, so in a plan view the order is still saved and only
    // the redrawing is left out.
    if (!SaveOrder(order) || IsPlanView(viewType))
        return;
    // The bar shows an activity, not the order, so it is the activity that is read and redrawn
    // after the order was saved.
    ActivityRec activity;
    gantt.GetActivityFromBar(*bar, activity);
    gantt.RefreshActivityBar(*bar, activity);
}

void SessionCommands::OrderDetailsFromQueue(const QueueRowKey &key)
{
    if (key.orno.isEmpty())
        return;
    ServiceOrderRec order = OrderOf(key.orno);
    QString text;
    m_doc.m_erp.ShowOrderDetails(order, text);
    // Find fills the order from the list and has to run before Parsed; the other way round the old
    // listed values would overwrite the session's answer.
    m_doc.m_queueOrders.Find(order);
    if (text.trimmed().isEmpty())
        return;
    if (!Parsed(order, text, order.orno))
        return;
    SaveOrder(order);
    // Only this view moves orders between queue and chart here; in the others the saved order
    // shows with the next load.
    if (m_frame.m_nViewType != CMainFrame::OrdersByEngineer)
        return;
    // Planned takes all of these: an engineer, ityn not set, and a valid pstm whose day count is
    // not 0. An engineer field of blanks counts as empty, so such an order stays in the queue.
    const bool planned =
        !order.emno.trimmed().isEmpty() && !order.ityn && order.pstm.isValid() && order.pstm.days() != 0;
    if (!planned) {
        m_doc.m_queueOrders.Replace(order.orno, order);
        m_commands.Show({Outcome::Done, {{BoardChange::OrderRowRewritten, order, {}, {}}}});
        return;
    }
    // Planned for an engineer in the session: the order leaves the queue for his row (with the
    // next load when he has none).
    m_doc.m_queueOrders.Remove(order);
    // Row 0 is a valid row, hence the >= 0. The order joins the chart's list before OrderPlaced is
    // shown, so that list and board agree.
    if (m_frame.PlanningView().Gantt().FindRowByKey(order.emno) >= 0) {
        m_doc.m_ganttOrders.Add(order);
        m_commands.Show({Outcome::Done, {{BoardChange::OrderPlaced, order, {}, {}}}});
    } else {
        m_frame.ListView().FindOrderItem(order.orno);
    }
}

// The queue is handled before the view type is tested, so a queue row opens its activity in any
// view, while an order bar does nothing.
void SessionCommands::OnActivityDetails()
{
    const SessionScope session(m_frame, m_commands);
    if (QueueIsActive()) {
        if (const auto row = SelectedQueueRow())
            ActivityDetailsFromQueue(*row);
        return;
    }
    const int viewType = m_frame.m_nViewType;
    if (IsOrderView(viewType))
        return;
    if (const auto bar = SelectedBar())
        ReReadBar(*bar, DetailsRun::DoubleClick);
}

void SessionCommands::ActivityDetailsFromQueue(const QueueRowKey &key)
{
    if (key.orno.isEmpty())
        return;
    ActivityRec activity;
    activity.orno = key.orno;
    activity.acln = key.acln;
    QString text;
    m_doc.m_erp.ShowActivityDetails(activity, text);
    if (text.trimmed().isEmpty())
        return;
    // Looks up a copy, so that on a miss `activity` keeps the order number and line from the row.
    // On a hit the listed record is the base that the answer is parsed over.
    ActivityRec listed = activity;
    if (m_doc.m_queueActivities.Find(listed))
        activity = listed;
    if (!Parsed(activity, text, activity.orno))
        return;
    // Database, list and the activity's order are brought up to date before the row is shown as
    // rewritten.
    m_doc.m_db.Update(activity);
    m_doc.m_queueActivities.Replace(activity, activity);
    m_doc.RefreshOrderFromErp(OrderOf(activity.orno));
    m_commands.Show({Outcome::Done, {{BoardChange::ActivityRowRewritten, {}, activity, {}}}});
}

// ---------------------------------------------------------------------------------------
// The chart's details and double clicks

void SessionCommands::OnGanttBarDblClick(qint16 bar)
{
    const SessionScope session(m_frame, m_commands);
    ReReadBar(bar, DetailsRun::DoubleClick);
}

// The menu's way into ReReadBar. Run as Command it saves the bar's own record but does not refresh
// an activity's order, return an order to the queue or move it to another row.
void SessionCommands::OnBarDetails()
{
    const auto bar = SelectedBar();
    if (!bar)
        return;
    {
        // The inner block ends the busy flag and the wait cursor before the selection mark is
        // dealt with.
        const SessionScope session(m_frame, m_commands);
        ReReadBar(*bar, DetailsRun::Command);
    }
    vuvidovur::board::CVuvidovurView &view = m_frame.PlanningView();
    // The selection is asked for again after the session. An item whose duration is exactly 0.0
    // loses its mark, and the pattern of the marked style is set to 0.
    if (view.SelectedBar() >= 0 && view.GetSelectedItemDuration() == 0.0) {
        view.Gantt().SetSelectionMarked(false);
        view.Gantt().SetBodyPattern(view.MarkedStyle(), 0);
    }
}

// Opens the details of a bar and brings the answer back into the record, its list and the bar. A
// number outside 0 to BarCount() - 1 is ignored, which matters as OnGanttBarDblClick passes its
// bar on unchecked.
void SessionCommands::ReReadBar(qint16 bar, DetailsRun run)
{
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    if (bar < 0 || bar >= gantt.BarCount())
        return;
    const int viewType = m_frame.m_nViewType;
    if (IsOrderView(viewType)) {
        ReReadOrderBar(bar, run);
    } else if (IsPlanView(viewType)) {
        PlannedActivityRec plan;
        gantt.GetPlannedActivityFromBar(bar, plan);
        QString text;
        m_doc.m_erp.ShowPlannedActivityDetails(plan, text);
        if (text.trimmed().isEmpty())
            return;
        if (!Parsed(plan, text, plan.crac))
            return;
        m_doc.m_db.Update(plan);
        m_doc.m_plannedActivities.Replace(plan, plan);
        gantt.RefreshPlannedActivityBar(bar, plan);
    } else {
        ActivityRec activity;
        gantt.GetActivityFromBar(bar, activity);
        QString text;
        m_doc.m_erp.ShowActivityDetails(activity, text);
        if (text.trimmed().isEmpty())
            return;
        if (!Parsed(activity, text, activity.orno))
            return;
        m_doc.m_db.Update(activity);
        m_doc.m_ganttActivities.Replace(activity, activity);
        // Only a double click, or the Start command that acts like one, also reads the activity's
        // order anew from the ERP.
        if (run == DetailsRun::DoubleClick)
            m_doc.RefreshOrderFromErp(OrderOf(activity.orno));
        gantt.RefreshActivityBar(bar, activity);
    }
    gantt.SetRedraw(true);
}

// The order's side of ReReadBar. Beyond saving and redrawing, a DoubleClick run in the view by
// engineer can send the order back to the queue or move its bar to the row of a new engineer.
void SessionCommands::ReReadOrderBar(qint16 bar, DetailsRun run)
{
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    const bool byEngineer = m_frame.m_nViewType == CMainFrame::OrdersByEngineer && run == DetailsRun::DoubleClick;
    ServiceOrderRec order;
    gantt.GetOrderFromBar(bar, order);
    EmployeeRec rowEngineer;
    gantt.GetRowColumns(gantt.BarRow(bar), rowEngineer);
    // Engineer and row are noted before the session, because Parsed overwrites order.emno and
    // FollowEngineer needs the old state to see a change.
    const QString oldEngineer = order.emno;
    const bool onOwnRow = rowEngineer.emno == order.emno;

    QString text;
    m_doc.m_erp.ShowOrderDetails(order, text);
    if (text.trimmed().isEmpty())
        return;
    if (!Parsed(order, text, order.orno))
        return;

    // With ityn set, status 15 sends the order to the queue and 14 leaves it on the chart. A
    // Command run never gets in here, as byEngineer is then false.
    if (byEngineer && order.osta >= kReleased && order.ityn) {
        // Released and interrupted in the session: the order goes back to the queue.
        m_doc.m_db.Update(order);
        m_doc.SaveOrderActivitiesFromErp(order);
        m_doc.SaveOrderAssignmentsFromErp(order);
        m_doc.SaveOrderEngineersFromErp(order);
        // The order changes lists before OrderQueued is shown. The return that follows skips the
        // redrawing below, as the order no longer belongs to the chart.
        m_doc.m_queueOrders.Add(order);
        m_doc.m_ganttOrders.Remove(order);
        m_commands.Show({Outcome::Done, {{BoardChange::OrderQueued, order, {}, {}}}});
        return;
    }
    // If SaveOrder fails, the chart and its list keep the old order. A Command run writes just the
    // order record, without fetching its activities, assignments and engineers.
    if (run == DetailsRun::DoubleClick) {
        if (!SaveOrder(order))
            return;
    } else {
        m_doc.m_db.Update(order);
    }
    m_doc.m_ganttOrders.Replace(order.orno, order);
    gantt.RefreshOrderBar(bar, order);
    if (byEngineer)
        FollowEngineer(bar, onOwnRow, oldEngineer, order);
}

// Moves the order's bar after a change of engineer. If bar 7 stands on row 2 and the new engineer
// has row 5, the bar is set to row 5 and both rows are stacked again. With the engineer unchanged
// nothing happens.
void SessionCommands::FollowEngineer(qint16 bar, bool onOwnRow, const QString &oldEngineer,
                                     const ServiceOrderRec &order)
{
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    if (order.emno == oldEngineer)
        return;
    const qint16 newRow = gantt.FindRowByKey(order.emno);
    if (newRow < 0) {
        // An engineer the chart has no row for: the rows are set up anew with the next load.
        m_frame.PlanningView().State().rowsChanged = true;
        return;
    }
    // The bar the session was opened on may stand on another engineer's row than the order's own.
    // In that case it stays, and the order's bar on the old engineer's row moves instead, if there
    // is one.
    const qint16 moving = onOwnRow ? bar : gantt.FindOrderBarOnRow(gantt.FindRowByKey(oldEngineer), order);
    if (moving < 0)
        return;
    // Read before SetBarRow; afterwards BarRow would give the new row, and the row left behind
    // would not be stacked again.
    const qint16 oldRow = gantt.BarRow(moving);
    gantt.SetBarRow(moving, newRow);
    gantt.RestackRows(oldRow, newRow);
}

// ---------------------------------------------------------------------------------------
// Row sessions

void SessionCommands::OnGanttRowHeaderDblClick(qint16 row)
{
    // The view type tells what a row stands for: an engineer, a configuration or, in the views
    // left over, an object. Each opens its own details session.
    const SessionScope session(m_frame, m_commands);
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    const int viewType = m_frame.m_nViewType;
    if (HasEngineerRows(viewType)) {
        EmployeeRec engineer;
        gantt.GetRowColumns(row, engineer);
        m_doc.m_erp.ShowEngineerDetails(engineer);
    } else if (viewType == CMainFrame::OrdersByConfiguration || viewType == CMainFrame::PlansByConfiguration) {
        ConfigurationRec configuration;
        gantt.GetRowConfiguration(row, configuration);
        m_doc.m_erp.ShowConfigurationDetails(configuration);
    } else {
        ObjectRec object;
        gantt.GetRowObject(row, object);
        m_doc.m_erp.ShowConfigurationSession(object);
    }
}

// Serves the row commands of the chart's menus. A command that does not fit the kind of rows in
// the current view does nothing.
void SessionCommands::OnRowSession(int command)
{
    const qint16 row = m_frame.PlanningView().SelectedRow();
    if (row < 0)
        return;
    const SessionScope session(m_frame, m_commands);
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    const int viewType = m_frame.m_nViewType;
    const bool byConfiguration =
        viewType == CMainFrame::OrdersByConfiguration || viewType == CMainFrame::PlansByConfiguration;
    const bool byObject = viewType == CMainFrame::ActivitiesByObjects || viewType == CMainFrame::PlansByObjects;
    // The row is read as all three kinds up front; each case below uses its record only after
    // checking that the view's rows are of that kind.
    EmployeeRec engineer;
    gantt.GetRowColumns(row, engineer);
    ConfigurationRec configuration;
    gantt.GetRowConfiguration(row, configuration);
    ObjectRec object;
    gantt.GetRowObject(row, object);
    vuvidovur::links::CErpCommand &erp = m_doc.m_erp;
    switch (command) {
    case ChartContextMenus::EmployeeDetails:
        if (HasEngineerRows(viewType))
            erp.ShowEngineerDetails(engineer);
        break;
    case ChartContextMenus::Skills:
        if (HasEngineerRows(viewType))
            erp.ShowSkillsByEngineer(engineer);
        break;
    case ChartContextMenus::HoursAccountingByEmployee:
        if (HasEngineerRows(viewType))
            erp.ShowHoursAccountingByEmployee(engineer);
        break;
    case ChartContextMenus::ConfigurationDetails:
        if (byConfiguration)
            erp.ShowConfigurationDetails(configuration);
        break;
    case ChartContextMenus::Objects:
        if (byConfiguration)
            erp.ShowObjects(configuration);
        break;
    case ChartContextMenus::ObjectDetails:
        if (byObject)
            erp.ShowConfigurationSession(object);
        break;
    case ChartContextMenus::ObjectConfiguration:
        if (byObject) {
            // The object carries just the code of its configuration, so the session gets a record
            // with nothing else filled in.
            ConfigurationRec ofObject;
            ofObject.ccfg = object.ccfg;
            erp.ShowConfigurationDetails(ofObject);
        }
        break;
    default: break;
    }
}

// Switches from a configuration's row to the view of its objects by way of the settings: orders
// lead to the activities by objects, plans to the plans by objects. In any other view type vidt
// stays as it is.
void SessionCommands::OnViewActivitiesByObjects()
{
    const qint16 row = m_frame.PlanningView().SelectedRow();
    if (row < 0)
        return;
    ConfigurationRec configuration;
    m_frame.PlanningView().Gantt().GetRowConfiguration(row, configuration);
    m_doc.m_settings.cfse = configuration.ccfg;
    if (m_frame.m_nViewType == CMainFrame::OrdersByConfiguration)
        m_doc.m_settings.vidt = CMainFrame::ActivitiesByObjects;
    else if (m_frame.m_nViewType == CMainFrame::PlansByConfiguration)
        m_doc.m_settings.vidt = CMainFrame::PlansByObjects;
    // Comes last, as it works from the configuration and view type just put into the settings.
    m_frame.ApplyUserSettings();
}
