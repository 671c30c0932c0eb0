/*
 * Builds the chart's context menus from constant layout tables and runs the chosen item. A mouse
 * press stores its point; the menu request that follows hit-tests that stored point, selects the
 * bar or row found there and picks a table by view type. Building first enables everything, then
 * greys in passes: items nobody handles, commands the selected bar's flags refuse, and items the
 * view type or the shown panes rule out. The command id kept in each action's data ties the steps
 * together: it finds items to grey or check and later leads to a registered command, an action
 * code or an overlap entry. The overlap ids index a bar list that is refilled for each bar menu,
 * so they hold for the latest one.
 */
#include "vuvidovur/mainwindow/chartmenus.h"

#include "vuvidovur/actions/actionui.h"
#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/mainwindow/clipboardcommands.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/resources/stringtable.h"

#include <QMenu>

#include <span>

using namespace vuvidovur::records;
using vuvidovur::actions::BusyScope;
using vuvidovur::board::CPlanningGantt;

namespace {

// One line of a menu's layout: a command, a separator, or the start or end of a submenu.
struct MenuLine
{
    // Command ids are positive, which leaves zero and the negative values free for the layout
    // markers below.
    int id;
    const char *text = nullptr;
};
constexpr int kSeparator = 0;
constexpr int kSubmenu = -1; // the text is the submenu's caption; the lines up to kEndSubmenu fill it
constexpr int kEndSubmenu = -2;

using C = ChartContextMenus;

// In these tables an ampersand marks the mnemonic letter, and Qt shows the text after a tab in the
// shortcut column. That text is display only: it binds no key.
constexpr MenuLine kEmployeeMenu[] = {
    {C::EmployeeDetails, "&Details"},
    {C::Paste, "&Paste"},
    {C::Skills, "&Skills by Employee"},
    {C::HoursAccountingByEmployee, "&Hours Accounting"},
    {C::UpdateCalendar, "&Update Calendar"},
    {kSeparator},
    {C::ShowGantt, "Show Gantt"},
    {C::ShowUnassignedQueue, "Show Unassigned Queue"},
    {kSeparator},
    {C::ScheduleNewOrder, "Schedule New Order"},
    {kSeparator},
    {C::ViewPlannedProgress, "View Planned Progress"},
};

constexpr MenuLine kConfigurationMenu[] = {
    {C::ConfigurationDetails, "&Details"},
    {C::Paste, "&Paste\tCTRL+V"},
    {C::Objects, "&Objects"},
    {C::ViewActivitiesByObjects, "&View Activities by Objects"},
};

// BuildBarMenu inserts the overlap submenu before the Engineers line, so that entry has to stay at
// the top level of this table and not move inside Start.
constexpr MenuLine kOrderActivityMenu[] = {
    {C::OrderActivityDetails, "&Details"},
    {kSubmenu, "Start"},
    {C::OrderDetails, "Order &Details"},
    {C::ServiceOrderActivities, "Activities/Other Activities"},
    {kSeparator},
    {C::MaterialLines, "&Material Requirement Lines"},
    {C::LaborLines, "&Labor Requirement Lines"},
    {C::OtherLines, "O&ther Requirement Lines"},
    {C::HoursAccountingByOrder, "Hours &Accounting"},
    {kEndSubmenu},
    {C::Engineers, "&Engineers"},
    {kSeparator},
    {C::Cut, "Cu&t\tCTRL+X"},
    {C::Copy, "&Copy\tCTRL+C"},
    {C::Paste, "&Paste\tCTRL+V"},
    {kSeparator},
    {C::Interrupt, "&Interrupt\tCTRL+I"},
    {C::RemoveInterruption, "&Remove Interruption\tCTRL+R"},
    {C::Appointment, "&Appointment\tCTRL+A"},
    {C::RemoveAppointment, "R&emove Appointment\tCTRL+E"},
    {kSeparator},
    {C::Unassign, "Unassi&gn\tCTRL+G"},
    {C::Release, "Re&lease\tCTRL+L"},
    {kSeparator},
    {C::OrderProgress, "Order &Progress"},
    {C::StopFlashing, "Stop Flashing"},
    {C::Refresh, "Refresh"},
    {C::ActivitiesByOrder, "Activities by &Order\tCTRL+O"},
    {kSeparator},
    {C::ShowGantt, "Show Gantt"},
    {C::ShowUnassignedQueue, "Show Unassigned Queue"},
    {kSeparator},
    {C::ScheduleNewEngineer, "Schedule New Engineer"},
};

// There is no Engineers line here, so the overlap submenu goes before Cut, which must stay at the
// top level.
constexpr MenuLine kPlannedActivityMenu[] = {
    {C::PlannedActivityDetails, "&Details"},
    {kSubmenu, "&Start"},
    {C::PlanActivityDetails, "&Activity Details"},
    {kSeparator},
    {C::PlanMaterialLines, "&Material Lines"},
    {C::PlanLaborLines, "&Labor Lines"},
    {C::PlanOtherLines, "O&ther Lines"},
    {kEndSubmenu},
    {C::Cut, "Cu&t\tCTRL+X"},
    {C::Copy, "&Copy\tCTRL+C"},
    {C::Paste, "&Paste\tCTRL+V"},
};

constexpr MenuLine kObjectMenu[] = {
    {C::ObjectDetails, "Details"},
    {C::Paste, "&Paste\tCTRL+V"},
    {C::ObjectConfiguration, "&Configuration"},
};

// The captions of the overlap submenus and the row menu's text for view types 2 and 6.
constexpr int kOverlappedOrders = 59421;
constexpr int kOverlappedActivities = 59422;
constexpr int kOverlappedPlans = 59423;
constexpr int kScheduleNewActivity = 59570;

// The statuses above which work may no longer be cut.
constexpr qint32 kLastCutOrderStatus = 15;
constexpr qint32 kLastCutPlanStatus = 10;

// Turns a layout table into a menu in one pass, with `current` as the menu being filled. One level
// of submenus is supported, because an end marker returns to the top menu and not to an enclosing
// submenu.
std::unique_ptr<QMenu> MakeMenu(std::span<const MenuLine> lines)
{
    auto menu = std::make_unique<QMenu>();
    QMenu *current = menu.get();
    for (const MenuLine &line : lines) {
        switch (line.id) {
        case kSeparator: current->addSeparator(); break;
        // addMenu makes the submenu a child of `current`, so it is destroyed along with the top
        // menu.
        case kSubmenu: current = current->addMenu(QString::fromUtf8(line.text)); break;
        case kEndSubmenu: current = menu.get(); break;
        // The id goes into the action's data, where FindItem, the greying passes and OnContextMenu
        // read it back. Separators and submenu captions carry no data and read as 0, which is no
        // command.
        default: current->addAction(QString::fromUtf8(line.text))->setData(line.id); break;
        }
    }
    return menu;
}

// The item of a command, in the menu or its submenus; null when the menu does not hold it.
QAction *FindItem(const QMenu &menu, int id)
{
    // Searches depth first in menu order. A submenu's own caption action is not matched, just the
    // items inside it.
    for (QAction *action : menu.actions()) {
        if (action->menu()) {
            if (QAction *inner = FindItem(*action->menu(), id))
                return inner;
        } else if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

// This can disable an item but not enable it again: with `grey` false it does nothing. The greying
// passes therefore add up and may run in any order. An id the menu does not hold is ignored, so
// callers can pass the same ids for each layout.
void Grey(const QMenu &menu, int id, bool grey = true)
{
    if (QAction *item = FindItem(menu, id); item && grey)
        item->setEnabled(false);
}

void Check(const QMenu &menu, int id)
{
    if (QAction *item = FindItem(menu, id)) {
        item->setCheckable(true);
        item->setChecked(true);
    }
}

// A time of exactly 0.0 days counts as not set here, although it may be valid. This is stricter
// than the plain isValid tests that choose between actual and planned times.
bool IsSet(const core::OleDateTime &time)
{
    return time.isValid() && time.days() != 0.0;
}

// A view type that shows engineers as rows.
bool HasEngineerRows(int viewType)
{
    return viewType == CMainFrame::OrdersByEngineer || viewType == CMainFrame::ActivitiesByEngineer
           || viewType == CMainFrame::ActivitiesByOrder;
}

// The action code a menu command reaches the frame's action dispatch with; 0 for none.
int ActionCodeOf(int id)
{
    // The planned activity menu has its own ids for the requirement lines but shares the action
    // codes of the order menu, so these three are mapped by hand before the search.
    switch (id) {
    case ChartContextMenus::PlanMaterialLines: return ActionDispatch::MaterialRequirementLines;
    case ChartContextMenus::PlanLaborLines: return ActionDispatch::LaborRequirementLines;
    case ChartContextMenus::PlanOtherLines: return ActionDispatch::OtherRequirementLines;
    default: break;
    }
    // Action codes are the multiples of CodeStep from one step up to CodeCount steps, so the loop
    // tries each of them until its command id matches.
    for (int code = ActionDispatch::CodeStep; code <= ActionDispatch::CodeStep * ActionDispatch::CodeCount;
         code += ActionDispatch::CodeStep)
        if (ActionDispatch::CommandId(code) == id)
            return code;
    return 0;
}

} // namespace

// The frame is the Qt parent and owns this object. The planning view and its chart must already
// exist, since both are used here, and the commands below keep references to the frame and the
// view.
ChartContextMenus::ChartContextMenus(CMainFrame &frame) : QObject(&frame), m_frame(frame)
{
    vuvidovur::board::CVuvidovurView &view = frame.PlanningView();
    SetCommand(StopFlashing, [&view] { view.OnStopFlashing(); });
    SetCommand(ShowGantt, [&frame] { frame.OnShowGantt(); });
    SetCommand(ShowUnassignedQueue, [&frame] { frame.OnShowUnassignedQueue(); });
    SetCommand(ViewPlannedProgress, [&frame] { frame.OnViewPlannedProgress(); });
    // Opens the activities of the selected bar's order. The order number is stored in the frame
    // before LoadView switches the view type. The bar is read as an order or as an activity by the
    // view type still in force, so the record has to be fetched before the switch.
    SetCommand(ActivitiesByOrder, [&frame, &view] {
        const qint16 bar = view.SelectedBar();
        if (bar < 0)
            return;
        if (frame.m_nViewType == CMainFrame::OrdersByEngineer) {
            ServiceOrderRec order;
            view.Gantt().GetOrderFromBar(bar, order);
            frame.m_strActivityViewOrder = order.orno;
        } else {
            ActivityRec activity;
            view.Gantt().GetActivityFromBar(bar, activity);
            frame.m_strActivityViewOrder = activity.orno;
        }
        frame.LoadView(CMainFrame::ActivitiesByOrder);
    });

    CPlanningGantt &gantt = view.Gantt();
    gantt.setContextMenuPolicy(Qt::CustomContextMenu);
    // The press point is kept in the chart's coordinates for the hit test, while the request's
    // point just places the menu. A menu opened from the keyboard therefore still refers to the
    // last press.
    connect(&gantt, &CPlanningGantt::MouseDown, this, [this](qint16, qint16, int x, int y) { m_ptMouseDown = {x, y}; });
    connect(&gantt, &CPlanningGantt::customContextMenuRequested, this,
            [this, &gantt](const QPoint &point) { OnContextMenu(gantt.mapToGlobal(point)); });
}

// Registering an id again replaces its earlier command.
void ChartContextMenus::SetCommand(int id, std::function<void()> command)
{
    m_commands[id] = std::move(command);
}

// Decides whether an item has anything to run, looking in the same two places as RunItem: the
// commands registered here, then the frame's action dispatch. Keep the two in step, or an enabled
// item could do nothing.
bool ChartContextMenus::HasCommand(int id) const
{
    if (m_commands.count(id))
        return true;
    const int code = ActionCodeOf(id);
    return code != 0 && m_frame.Actions().IsRegistered(code);
}

void ChartContextMenus::OnContextMenu(const QPoint &globalPoint)
{
    // Declared outside the busy scope because `chosen` points to an action the menu owns, and its
    // id is read after that scope ends. Closing the menu without a choice leaves `chosen` null and
    // runs nothing.
    std::unique_ptr<QMenu> menu;
    QAction *chosen = nullptr;
    {
        // The scope covers both building and showing the menu, as exec runs its own event loop. It
        // ends before the command starts.
        const BusyScope busy(m_frame.m_bBusy);
        menu = BuildMenu();
        if (menu)
            chosen = menu->exec(globalPoint);
    }
    // The chosen command runs once the menu has closed.
    if (chosen)
        RunItem(chosen->data().toInt());
}

std::unique_ptr<QMenu> ChartContextMenus::BuildMenu()
{
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    qint16 bar = -1;
    if (gantt.HitTest(m_ptMouseDown.x(), m_ptMouseDown.y(), bar) > 0 && bar >= 0)
        return BuildBarMenu(bar);
    return BuildRowMenu(gantt.RowAtPoint(m_ptMouseDown.x(), m_ptMouseDown.y()));
}

// Builds the menu in a fixed order: select the bar, copy its flags, narrow them by the bar's
// record, insert the overlap submenu, then grey the items.
std::unique_ptr<QMenu> ChartContextMenus::BuildBarMenu(qint16 bar)
{
    vuvidovur::board::CVuvidovurView &view = m_frame.PlanningView();
    CPlanningGantt &gantt = view.Gantt();
    emit gantt.BarSelected(bar); // the view selects the bar and decides its commands' flags
    // This is a copy, so the changes below affect this menu and not the view's own flags. It must
    // be read after the selection above, or it would describe the bar selected before.
    vuvidovur::board::CommandFlags flags = view.Flags();
    const qint16 row = gantt.BarRow(bar);
    const int viewType = m_frame.m_nViewType;
    const bool plannedProgress = m_frame.m_bPlannedProgress != 0;
    // BuildOverlapList appends, so without this the bars of an earlier menu would stay in the list
    // and take the first item ids.
    ClearOverlapList();

    std::unique_ptr<QMenu> menu;
    int caption = kOverlappedActivities;
    int insertBefore = Engineers;
    switch (viewType) {
    case CMainFrame::OrdersByEngineer:
    case CMainFrame::OrdersByConfiguration: {
        menu = MakeMenu(kOrderActivityMenu);
        caption = kOverlappedOrders;
        ServiceOrderRec order;
        gantt.GetOrderFromBar(bar, order);
        // An order counts as actual in the engineer view when planned progress is off and both
        // actual times are valid. With one of them missing, the planned times are used.
        const bool actual = viewType == CMainFrame::OrdersByEngineer && !plannedProgress && order.astm.isValid()
                            && order.aftm.isValid();
        if (actual) {
            BuildOverlapList(row, order.astm, order.aftm);
            flags.canUnassign = flags.canInterrupt = false;
        } else {
            BuildOverlapList(row, order.pstm, order.pftm);
        }
        flags.canCopy = false;
        // The limit is inclusive: an order with status 15 may still be cut, one with status 16 may
        // not. The view's own flag must allow it too.
        flags.canCut = flags.canCut && order.osta <= kLastCutOrderStatus;
        if (viewType == CMainFrame::OrdersByEngineer)
            flags.canActivitiesByOrder = true;
        break;
    }
    case CMainFrame::PlansByConfiguration:
    case CMainFrame::PlansByObjects: {
        menu = MakeMenu(kPlannedActivityMenu);
        caption = kOverlappedPlans;
        insertBefore = Cut;
        PlannedActivityRec plan;
        gantt.GetPlannedActivityFromBar(bar, plan);
        BuildOverlapList(row, plan.psct, plan.pfct);
        flags.canCut = flags.canCut && plan.stat <= kLastCutPlanStatus;
        flags.canCopy = false;
        break;
    }
    // Takes the remaining view types, whose bars stand for activities.
    default: {
        menu = MakeMenu(kOrderActivityMenu);
        ActivityRec activity;
        gantt.GetActivityFromBar(bar, activity);
        // Rows are objects here, so the overlap uses the activity's own planned times and not
        // those of an engineer's assignment. The break skips the assignment rules below.
        if (viewType == CMainFrame::ActivitiesByObjects) {
            BuildOverlapList(row, activity.pstm, activity.pftm);
            flags.canCut = flags.canCut && activity.asta <= kLastCutOrderStatus;
            flags.canCopy = false;
            break;
        }
        if (!plannedProgress && activity.assignmentAstm.isValid() && activity.assignmentAftm.isValid())
            BuildOverlapList(row, activity.assignmentAstm, activity.assignmentAftm);
        else
            BuildOverlapList(row, activity.assignmentPstm, activity.assignmentPftm);
        if (activity.asta > kLastCutOrderStatus)
            flags.canCut = flags.canCopy = false;
        // One of these three times being set is enough to block both cutting and unassigning,
        // whatever the status.
        if (IsSet(activity.dltm) || IsSet(activity.assignmentAstm) || IsSet(activity.jctm))
            flags.canCut = flags.canUnassign = false;
        flags.canActivitiesByOrder = viewType == CMainFrame::ActivitiesByEngineer;
        break;
    }
    }
    // The submenu is offered even when no bar is listed.
    auto *overlap = new QMenu(vuvidovur::resources::LoadResourceString(caption), menu.get());
    overlap->setObjectName(QStringLiteral("overlapMenu"));
    FillOverlapMenu(*overlap, bar);
    // The submenu was created with the menu as its parent, so inserting it needs no further
    // ownership handling.
    menu->insertMenu(FindItem(*menu, insertBefore), overlap);

    // The search also reaches the items of submenus. Ids of 0 are separators and captions, and ids
    // from kFirstOverlapItem on are overlap entries, which work without a registered command; both
    // are skipped.
    for (QAction *item : menu->findChildren<QAction *>())
        if (const int id = item->data().toInt(); id > 0 && id < kFirstOverlapItem && !HasCommand(id))
            item->setEnabled(false);
    Grey(*menu, Cut, !flags.canCut);
    Grey(*menu, Copy, !flags.canCopy);
    Grey(*menu, Paste, !CanPaste());
    Grey(*menu, Appointment, !flags.canAppoint);
    Grey(*menu, RemoveAppointment, !flags.canRemoveAppointment);
    Grey(*menu, Interrupt, !flags.canInterrupt);
    Grey(*menu, Release, !flags.canRelease);
    Grey(*menu, RemoveInterruption, !flags.canRemoveInterruption);
    Grey(*menu, Unassign, !flags.canUnassign);
    Grey(*menu, ActivitiesByOrder, !flags.canActivitiesByOrder);
    Grey(*menu, StopFlashing, !gantt.IsFlashing(bar));
    Grey(*menu, Refresh);
    if (!HasEngineerRows(viewType))
        for (const int id :
             {ViewPlannedProgress, ShowGantt, ShowUnassignedQueue, ScheduleNewEngineer, ScheduleNewOrder})
            Grey(*menu, id);
    ApplyFrameStates(*menu);
    return menu;
}

std::unique_ptr<QMenu> ChartContextMenus::BuildRowMenu(qint16 row)
{
    // OnContextMenu takes a null menu to mean that there is nothing to show.
    if (row < 0)
        return nullptr;
    vuvidovur::board::CVuvidovurView &view = m_frame.PlanningView();
    // No bar lies under the point: the row is the selection.
    view.ResetSelection();
    emit view.Gantt().RowClicked(row, 0);
    const int viewType = m_frame.m_nViewType;
    std::unique_ptr<QMenu> menu;
    switch (viewType) {
    case CMainFrame::OrdersByConfiguration:
    case CMainFrame::PlansByConfiguration: menu = MakeMenu(kConfigurationMenu); break;
    case CMainFrame::ActivitiesByObjects:
    case CMainFrame::PlansByObjects: menu = MakeMenu(kObjectMenu); break;
    default:
        menu = MakeMenu(kEmployeeMenu);
        // Just the caption changes; the id stays ScheduleNewOrder, so the same registered command
        // runs. The result of FindItem is used unchecked, which relies on kEmployeeMenu holding
        // that entry.
        if (viewType != CMainFrame::OrdersByEngineer)
            FindItem(*menu, ScheduleNewOrder)->setText(vuvidovur::resources::LoadResourceString(kScheduleNewActivity));
        break;
    }
    for (QAction *item : menu->findChildren<QAction *>())
        if (const int id = item->data().toInt(); id > 0 && !HasCommand(id))
            item->setEnabled(false);
    Grey(*menu, Paste, !CanPaste());
    if (!HasEngineerRows(viewType))
        for (const int id : {ViewPlannedProgress, ShowGantt, ShowUnassignedQueue})
            Grey(*menu, id);
    ApplyFrameStates(*menu);
    return menu;
}

// Checks the panes that are shown and greys the item of a pane that is shown alone. With the chart
// shown and the queue hidden, Show Gantt is checked and greyed, while the queue's item is left as
// the earlier passes set it.
void ChartContextMenus::ApplyFrameStates(QMenu &menu) const
{
    if (m_frame.m_bGanttShown) {
        Check(menu, ShowGantt);
        Grey(menu, ShowGantt, !m_frame.m_bQueueShown);
    }
    if (m_frame.m_bQueueShown) {
        Check(menu, ShowUnassignedQueue);
        Grey(menu, ShowUnassignedQueue, !m_frame.m_bGanttShown);
    }
    if (m_frame.m_bPlannedProgress)
        Check(menu, ViewPlannedProgress);
}

bool ChartContextMenus::CanPaste() const
{
    const ClipboardCommands &commands = m_frame.Clipboard();
    return commands.m_bCutMade || commands.m_bCopyMade || clipboard::IsPasteAvailable(m_frame.m_nViewType);
}

// ---------------------------------------------------------------------------------------
// The overlap submenu

bool ChartContextMenus::BuildOverlapList(qint16 row, const core::OleDateTime &start, const core::OleDateTime &finish)
{
    // Appends to the list without clearing it, so the caller clears it first. Times are compared
    // as days, the bar's own being parsed from the chart's texts.
    const CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    const double from = start.days(), to = finish.days();
    bool added = false;
    // Passing -1 asks for the row's first bar, and -1 coming back ends the walk.
    for (qint16 bar = gantt.NextBarInRow(row, -1); bar != -1; bar = gantt.NextBarInRow(row, bar)) {
        const double barStart = vuvidovur::board::ChartTimeFromText(gantt.BarStart(bar)).days();
        const double barFinish = vuvidovur::board::ChartTimeFromText(gantt.BarFinish(bar)).days();
        // The tests ask in turn whether the record starts inside the bar, the bar starts inside
        // the record, or the bar finishes inside it. For a record from 10 to 12, a bar from 9 to
        // 13 passes the first and one from 11 to 14 the second. A bar from 8 to 10 is listed
        // through the third, but one from 12 to 14 is not listed.
        if ((from >= barStart && from < barFinish) || (barStart >= from && barStart < to)
            || (barFinish >= from && barFinish < to)) {
            m_overlapBars.push_back(bar);
            added = true;
        }
    }
    return added;
}

// Ids count up from 63001, so 63001 gives entry 0 and 63003 entry 2. The range check also covers
// an empty list.
qint16 ChartContextMenus::GetOverlapBar(int id) const
{
    const int entry = id - kFirstOverlapItem;
    return entry >= 0 && entry < int(m_overlapBars.size()) ? m_overlapBars[size_t(entry)] : qint16(-1);
}

// Reads the bar with the record type of the current view, using the same grouping of view types as
// BuildBarMenu. The two must agree on what a bar stands for.
QString ChartContextMenus::OverlapItemText(qint16 bar)
{
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    switch (m_frame.m_nViewType) {
    case CMainFrame::OrdersByEngineer:
    case CMainFrame::OrdersByConfiguration: {
        ServiceOrderRec order;
        gantt.GetOrderFromBar(bar, order);
        return order.orno;
    }
    case CMainFrame::PlansByConfiguration:
    case CMainFrame::PlansByObjects: {
        PlannedActivityRec plan;
        gantt.GetPlannedActivityFromBar(bar, plan);
        return plan.ccfg + u'/' + plan.crac + u'/' + QString::number(plan.aseq);
    }
    default: {
        ActivityRec activity;
        gantt.GetActivityFromBar(bar, activity);
        return activity.orno + u'/' + QString::number(activity.acln);
    }
    }
}

void ChartContextMenus::FillOverlapMenu(QMenu &submenu, qint16 clickedBar)
{
    for (size_t entry = 0; entry < m_overlapBars.size(); ++entry) {
        const qint16 bar = m_overlapBars[entry];
        QAction *item = submenu.addAction(OverlapItemText(bar));
        // The position in the list becomes the id, which GetOverlapBar reverses. The list must not
        // change between filling the submenu and running the chosen item.
        item->setData(kFirstOverlapItem + int(entry));
        item->setCheckable(true);
        item->setChecked(bar == clickedBar);
    }
}

void ChartContextMenus::OnOverlapItem(int id)
{
    // The last id allows 100 entries, 63001 to 63100. Choosing an item beyond that does nothing.
    if (id > kLastOverlapItem)
        return;
    const qint16 bar = GetOverlapBar(id);
    if (bar < 0)
        return;
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    emit gantt.BarSelected(bar);
    const qint16 row = gantt.BarRow(bar);
    // The chart scrolls just when the bar's row is out of sight, so choosing a bar in a visible
    // row leaves the view where it is.
    if (row < gantt.TopRow() || row > gantt.layout().lastVisibleRow())
        gantt.SetTopRow(row);
}

// Overlap ids are handled first and do not reach the command lookup. After that a command
// registered here takes precedence over the frame's action of the same id, and an id known to
// neither is ignored.
void ChartContextMenus::RunItem(int id)
{
    if (id >= kFirstOverlapItem) {
        OnOverlapItem(id);
        return;
    }
    if (const auto command = m_commands.find(id); command != m_commands.end() && command->second)
        command->second();
    else if (const int code = ActionCodeOf(id))
        m_frame.ExecuteActionCode(code);
}
