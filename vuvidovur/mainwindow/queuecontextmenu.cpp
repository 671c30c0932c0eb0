/*
 * Builds the context menu of the queue anew each time it is requested, so its entries reflect the
 * selection, the view type and the visible panes of that moment. Show calls Fill, which refreshes
 * the selection state and then chooses between the filter entries alone and the full row menu.
 * Planning entries come from two constant tables and run through the frame's ExecuteActionCode;
 * the remaining entries are added by hand. Entries that do not apply stay visible but disabled,
 * which keeps the menu's layout the same for every row.
 */
#include "vuvidovur/mainwindow/queuecontextmenu.h"

#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/queuefiltercommands.h"
#include "vuvidovur/resources/stringtable.h"

#include <QMenu>

using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kFilterPopupText = 59496;

// When the queue offers an entry: for every selected row (the session starts), never (the
// actions that work on chart bars only), or when the row's command state allows it.
enum class Offer { Always, Never, ByState };

// An entry of the row menu that runs an action code.
struct ActionEntry
{
    int code;
    // Qt shows the part after the tab in the shortcut column; it does not bind the key.
    const char *text;
    Offer offer;
    // The flag to read from the list's command states. It must be set for ByState entries, where
    // it is followed without a null check, and stays null for the others.
    int QueueCommandStates::*state = nullptr;
    bool separatorAfter = false;
};

// The session starts of the "Start" popup.
constexpr ActionEntry kStartEntries[] = {
    {ActionDispatch::OrderDetails, "Order &Details", Offer::Always},
    {ActionDispatch::ServiceOrderActivities, "Activities/Other Activities", Offer::Always, nullptr, true},
    {ActionDispatch::MaterialRequirementLines, "&Material Requirement Lines", Offer::Always},
    {ActionDispatch::LaborRequirementLines, "&Labor Requirement Lines", Offer::Always},
    {ActionDispatch::OtherRequirementLines, "O&ther Requirement Lines", Offer::Always},
};

// The entries of the menu itself, in menu order.
constexpr ActionEntry kRowEntries[] = {
    {ActionDispatch::Engineers, "&Engineers", Offer::Always, nullptr, true},
    {ActionDispatch::Cut, "Cu&t\tCTRL+X", Offer::ByState, &QueueCommandStates::cut},
    {ActionDispatch::Copy, "&Copy\tCTRL+C", Offer::ByState, &QueueCommandStates::copy},
    {ActionDispatch::Paste, "&Paste\tCTRL+V", Offer::ByState, &QueueCommandStates::paste, true},
    {ActionDispatch::Interrupt, "&Interrupt\tCTRL+I", Offer::Never},
    {ActionDispatch::RemoveInterruption, "&Remove Interruption\tCTRL+R", Offer::ByState,
     &QueueCommandStates::removeInterruption},
    {ActionDispatch::Appointment, "&Appointment\tCTRL+A", Offer::ByState, &QueueCommandStates::appointment},
    {ActionDispatch::RemoveAppointment, "R&emove Appointment\tCTRL+E", Offer::ByState,
     &QueueCommandStates::removeAppointment, true},
    {ActionDispatch::Unassign, "Unassi&gn\tCTRL+G", Offer::Never},
    {ActionDispatch::Release, "Re&lease\tCTRL+L", Offer::Never, nullptr, true},
    {ActionDispatch::OrderProgress, "Order &Progress", Offer::Always},
};

} // namespace

// The list is the parent, so this object goes with it; the frame and the filter commands are held
// by reference and must live as long.
CQueueContextMenu::CQueueContextMenu(CMainFrame &frame, CListCtrlView &list, CQueueFilterCommands &filters)
    : QObject(&list)
    , m_frame(frame)
    , m_list(list)
    , m_filters(filters)
{
    connect(&list, &CListCtrlView::ContextMenuRequested, this, &CQueueContextMenu::Show);
    connect(&list, &CListCtrlView::RowDoubleClicked, this, [this] { OnDetails(); });
}

void CQueueContextMenu::Show(const QPoint &at)
{
    QMenu menu;
    Fill(menu);
    // Returns only when the menu has closed, so the local menu outlives the user's choice.
    menu.exec(at);
}

void CQueueContextMenu::Fill(QMenu &menu)
{
    // Has to come first: both the selected row tested below and the command states read in
    // FillRowMenu are taken from the list afterwards.
    m_list.UpdateSelectionState();
    // A negative row means that none is selected.
    if (m_list.m_nSelectedRow < 0)
        m_filters.FillFilterMenu(menu);
    else
        FillRowMenu(menu);
}

void CQueueContextMenu::FillRowMenu(QMenu &menu)
{
    const QueueCommandStates &states = m_list.CommandStates();
    const ActionDispatch &actions = m_frame.Actions();
    const auto addAction = [this, &actions, &states](QMenu &into, const ActionEntry &entry) {
        // The code is copied into the handler, which runs later, when the entry is chosen, and so
        // does not depend on the local references.
        QAction *item =
            into.addAction(tr(entry.text), this, [this, code = entry.code] { m_frame.ExecuteActionCode(code); });
        // For Cut, for example, this reads states.cut: 0 disables the entry and any other value
        // offers it. Always skips the flag, and Never fails both tests.
        bool offered = entry.offer == Offer::Always || (entry.offer == Offer::ByState && states.*entry.state != 0);
        // The queue gives back an interruption only in the orders view.
        if (entry.code == ActionDispatch::RemoveInterruption)
            offered = offered && m_frame.m_nViewType == CMainFrame::OrdersByEngineer;
        // Even an Always entry stays disabled while the dispatcher has nothing registered for its
        // code.
        item->setEnabled(offered && actions.IsRegistered(entry.code));
        if (entry.separatorAfter)
            into.addSeparator();
    };
    const bool queueView = CMainFrame::HasQueue(m_frame.m_nViewType);

    menu.addAction(tr("&Details"), this, &CQueueContextMenu::OnDetails);
    QMenu *start = menu.addMenu(tr("Start"));
    for (const ActionEntry &entry : kStartEntries)
        addAction(*start, entry);
    // The callback is looked up through this object at the click, but whether it is set is tested
    // now. Disabling the entry matters, since calling an empty std::function throws.
    start->addAction(tr("Hours &Accounting"), this, [this] { m_hoursAccounting(); })
        ->setEnabled(bool(m_hoursAccounting));
    for (const ActionEntry &entry : kRowEntries)
        addAction(menu, entry);
    menu.addAction(tr("Stop Flashing"))->setEnabled(false);

    QMenu *filter = menu.addMenu(LoadResourceString(kFilterPopupText));
    // The same call that fills the whole menu when no row is selected, so both places offer the
    // same filters.
    m_filters.FillFilterMenu(*filter);
    menu.addAction(tr("Refresh"), &m_filters, &CQueueFilterCommands::OnRefresh);
    menu.addAction(tr("Activities by &Order\tCTRL+O"), this, &CQueueContextMenu::OnActivitiesByOrder)
        ->setEnabled(states.activitiesByOrder != 0);
    menu.addSeparator();

    QAction *showGantt = menu.addAction(tr("Show Gantt"), &m_frame, &CMainFrame::OnShowGantt);
    showGantt->setCheckable(true);
    showGantt->setChecked(m_frame.m_bGanttShown != 0);
    // Each pane can be switched only while the other is shown, so this menu cannot hide both. With
    // the queue hidden, Show Gantt is checked but disabled, while Show Unassigned Queue is enabled
    // and can bring the queue back.
    showGantt->setEnabled(queueView && m_frame.m_bQueueShown);
    QAction *showQueue = menu.addAction(tr("Show Unassigned Queue"), &m_frame, &CMainFrame::OnShowUnassignedQueue);
    showQueue->setCheckable(true);
    showQueue->setChecked(m_frame.m_bQueueShown != 0);
    showQueue->setEnabled(queueView && m_frame.m_bGanttShown);
    menu.addSeparator();
    // Needs both a view with a queue and a callback that has been set.
    menu.addAction(tr("Schedule New Engineer"), this, [this] { m_scheduleNewEngineer(); })
        ->setEnabled(queueView && bool(m_scheduleNewEngineer));
}

void CQueueContextMenu::OnDetails()
{
    // The view type decides whether the row stands for an order or an activity; in any other view
    // a double click does nothing.
    switch (m_frame.m_nViewType) {
    case CMainFrame::OrdersByEngineer: m_frame.ExecuteActionCode(ActionDispatch::OrderDetails); break;
    case CMainFrame::ActivitiesByEngineer:
    case CMainFrame::ActivitiesByOrder: m_frame.ExecuteActionCode(ActionDispatch::ActivityDetails); break;
    default: break;
    }
}

void CQueueContextMenu::OnActivitiesByOrder()
{
    // The order is taken from the queue row before the view changes; if that fails, the current
    // view stays.
    if (m_frame.ChooseQueueRowOrder())
        m_frame.OnViewCommand(CMainFrame::ActivitiesByOrder);
}
