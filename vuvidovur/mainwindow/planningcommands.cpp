/*
 * Connects the planning actions to the main window: it registers them by code, finds what they act
 * on, and carries their results over to the chart and the queue. A command reads the current
 * selection when it runs, passes it to PlanningActions and hands the returned changes to Show,
 * which edits bars and queue rows one change after another and then restacks the touched chart
 * rows. One table of rules drives both the enabled state of the actions and their keyboard
 * shortcuts. While an action runs, it asks, tells and reports progress through the ActionUi
 * methods at the end.
 */
#include "vuvidovur/mainwindow/planningcommands.h"

#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/mainwindow/appmessage.h"
#include "vuvidovur/mainwindow/chartgestures.h"
#include "vuvidovur/mainwindow/chartmenus.h"
#include "vuvidovur/mainwindow/erphooks.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/progressdialog.h"
#include "vuvidovur/mainwindow/queuedrag.h"
#include "vuvidovur/mainwindow/queuelayouts.h"
#include "vuvidovur/mainwindow/sessioncommands.h"
#include "vuvidovur/records/conversions.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

#include <algorithm>
#include <functional>

using namespace vuvidovur::actions;
using namespace vuvidovur::records;
using vuvidovur::board::CPlanningGantt;

namespace {

// What the menu bar and the accelerators offer of a planning action on the selection: the
// chart's offer for its selected bar, or the queue's for its selected row. The queue never
// interrupts, unassigns or releases. Transfer needs no selection and is always offered.
struct OfferRule
{
    // The dispatch code, which is also the data of the menu item. A null chart member means that
    // no update rule is registered for the code; a null queue member means that the action is not
    // offered while the queue is active.
    int code;
    QKeyCombination accelerator;
    bool vuvidovur::board::CommandFlags::*chart;
    int QueueCommandStates::*queue;
};

using Flags = vuvidovur::board::CommandFlags;
using States = QueueCommandStates;
// The update rules keep references to these entries, so the table must live as long as the program
// and not become a local.
const OfferRule kOfferRules[] = {
    {ActionDispatch::Interrupt, Qt::CTRL | Qt::Key_I, &Flags::canInterrupt, nullptr},
    {ActionDispatch::RemoveInterruption, Qt::CTRL | Qt::Key_R, &Flags::canRemoveInterruption,
     &States::removeInterruption},
    {ActionDispatch::Appointment, Qt::CTRL | Qt::Key_A, &Flags::canAppoint, &States::appointment},
    {ActionDispatch::RemoveAppointment, Qt::CTRL | Qt::Key_E, &Flags::canRemoveAppointment, &States::removeAppointment},
    {ActionDispatch::Unassign, Qt::CTRL | Qt::Key_G, &Flags::canUnassign, nullptr},
    {ActionDispatch::Release, Qt::CTRL | Qt::Key_L, &Flags::canRelease, nullptr},
    {ActionDispatch::Transfer, Qt::CTRL | Qt::Key_T, nullptr, nullptr},
};

} // namespace

// Defined here, where CProgressHolder is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
PlanningCommands::~PlanningCommands() = default;

// Members are initialised in the order the header declares them, and m_sessions is given *m_menus,
// so m_menus must stay declared before it. The helpers receive this object while it is still being
// built.
PlanningCommands::PlanningCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document)
    : m_frame(frame)
    , m_actions(document, *this, frame.m_bBusy)
    , m_gestures(new ChartGestures(frame, *this))
    , m_queueDrag(new QueueDrag(frame, *this))
    , m_menus(new ChartContextMenus(frame))
    , m_sessions(new SessionCommands(frame, *this, document, *m_menus))
{
    RegisterOnSelection(ActionDispatch::Interrupt, &PlanningActions::Interrupt);
    RegisterOnSelection(ActionDispatch::RemoveInterruption, &PlanningActions::RemoveInterruption);
    RegisterOnSelection(ActionDispatch::Unassign, &PlanningActions::Unassign);
    RegisterOnSelection(ActionDispatch::Release, &PlanningActions::Release);
    // Setting and removing an appointment share one method that takes an extra flag, true to set
    // and false to remove, so they do not fit RegisterOnSelection.
    m_frame.Actions().Register(ActionDispatch::Appointment, [this] {
        if (const auto selection = CurrentSelection())
            Show(m_actions.Appointment(*selection, true));
    });
    m_frame.Actions().Register(ActionDispatch::RemoveAppointment, [this] {
        if (const auto selection = CurrentSelection())
            Show(m_actions.Appointment(*selection, false));
    });
    m_frame.Actions().Register(ActionDispatch::Transfer, [this] { Show(m_actions.Transfer()); });
    for (const OfferRule &rule : kOfferRules) {
        if (rule.chart)
            m_frame.Actions().SetUpdateRule(rule.code, [this, &rule] {
                // Evaluated each time the rule is asked, so the answer follows whichever view is
                // active then. The null test must come first, as Interrupt, Unassign and Release
                // have no queue member to read.
                if (m_frame.IsListViewActive())
                    return rule.queue && m_frame.ListView().CommandStates().*rule.queue != 0;
                return m_frame.PlanningView().Flags().*rule.chart;
            });
    }
}

// Call this once per menu: a second call would append the key text again and create a second
// shortcut for the same key, which Qt then reports as ambiguous instead of activating either.
void PlanningCommands::InstallAccelerators(QMenu &actions)
{
    for (QAction *item : actions.actions()) {
        const auto rule = std::ranges::find(kOfferRules, item->data().toInt(), &OfferRule::code);
        // An item without data reads as code 0, so separators are tested for themselves and not
        // only by their code.
        if (item->isSeparator() || rule == std::end(kOfferRules))
            continue;
        const QKeySequence key(rule->accelerator);
        // The tab puts the key into the menu's shortcut column as text only; the action itself
        // gets no shortcut, since the QShortcut below handles the key.
        item->setText(item->text() + u'\t' + key.toString(QKeySequence::NativeText));
        // The key runs the action only while the menu would offer it.
        auto *accelerator = new QShortcut(key, &m_frame);
        QObject::connect(accelerator, &QShortcut::activated, &m_frame, [this, code = rule->code] {
            if (m_frame.Actions().IsEnabled(code))
                m_frame.ExecuteActionCode(code);
        });
    }
}

// The selection is read when the command runs, not when it is registered. With nothing selected
// the command does nothing.
void PlanningCommands::RegisterOnSelection(int code, Action action)
{
    m_frame.Actions().Register(code, [this, action] {
        if (const auto selection = CurrentSelection())
            Show((m_actions.*action)(*selection));
    });
}

std::optional<Selection> PlanningCommands::CurrentSelection() const
{
    Selection selection;
    selection.viewType = m_frame.m_nViewType;
    if (m_frame.IsListViewActive()) {
        const int row = m_frame.ListView().FirstSelectedRow();
        if (row < 0)
            return std::nullopt;
        return SelectionOfQueueRow(row);
    }
    const qint16 bar = m_frame.PlanningView().SelectedBar();
    if (bar < 0)
        return std::nullopt;
    return SelectionOfBar(bar);
}

// Only the keys are filled in; the other fields keep their defaults. The order number goes into
// both the order and the activity record, so either can be used whatever the queue lists.
Selection PlanningCommands::SelectionOfQueueRow(int row) const
{
    const CListCtrlView &queue = m_frame.ListView();
    Selection selection;
    selection.viewType = m_frame.m_nViewType;
    selection.source = Selection::Queue;
    selection.order.orno = selection.activity.orno = queue.CellText(row, queuelayouts::OrderNumberColumn);
    selection.activity.acln = TextToInt(queue.CellText(row, queuelayouts::ActivityLineColumn));
    return selection;
}

// The view type decides which one record is filled: order, plan or activity. The bar must be a
// valid index, which CurrentSelection ensures by turning away negative ones.
Selection PlanningCommands::SelectionOfBar(qint16 bar) const
{
    Selection selection;
    selection.viewType = m_frame.m_nViewType;
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    switch (selection.viewType) {
    case CMainFrame::OrdersByEngineer:
    case CMainFrame::OrdersByConfiguration: gantt.GetOrderFromBar(bar, selection.order); break;
    case CMainFrame::PlansByConfiguration:
    case CMainFrame::PlansByObjects: gantt.GetPlannedActivityFromBar(bar, selection.plan); break;
    default: gantt.GetActivityFromBar(bar, selection.activity); break;
    }
    EmployeeRec engineer;
    // The engineer is taken from the row the bar lies on, separately from the record of the bar.
    gantt.GetRowColumns(gantt.BarRow(bar), engineer);
    selection.rowEngineer = engineer.emno;
    return selection;
}

namespace {

// The bar a finder gives on each row of the chart (an order or activity has one per row).
template<typename FindOnRow>
std::vector<qint16> BarsOnEveryRow(const CPlanningGantt &gantt, FindOnRow findOnRow)
{
    std::vector<qint16> bars;
    // One finder call per row is enough, and a negative result means the row has no such bar. The
    // bars are gathered before anything is changed, because their numbers hold only until the next
    // deletion.
    for (qint16 row = 0; row < gantt.GetRowCount(); ++row) {
        if (const qint16 bar = findOnRow(row); bar >= 0)
            bars.push_back(bar);
    }
    return bars;
}

} // namespace

std::vector<qint16> PlanningCommands::BarsOfOrder(const ServiceOrderRec &order)
{
    const CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    return BarsOnEveryRow(gantt, [&](qint16 row) { return gantt.FindOrderBarOnRow(row, order); });
}

std::vector<qint16> PlanningCommands::BarsOfActivity(const ActivityRec &activity)
{
    const CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    return BarsOnEveryRow(gantt, [&](qint16 row) { return gantt.FindActivityBarOnRow(row, activity); });
}

// Unlike BarsOfActivity, this looks only on the row of the line's assigned engineer, so other
// lines of the same activity on other rows are left alone. Gives -1 when that engineer has no row.
qint16 PlanningCommands::BarOfLine(const ActivityRec &line)
{
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    const qint16 row = gantt.FindRowByKey(line.assignmentEmno);
    return row < 0 ? qint16(-1) : gantt.FindActivityBarOnRow(row, line);
}

void PlanningCommands::DeleteBars(std::vector<qint16> bars, std::vector<qint16> &rows)
{
    // Highest first: a deletion shifts the bars after it.
    std::sort(bars.begin(), bars.end(), std::greater<>());
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    for (const qint16 bar : bars) {
        // The row must be read before the deletion, since the index no longer stands for this bar
        // afterwards. With bars 3 and 7, deleting 3 first would make 7 into 6; going from 7 to 3
        // keeps both numbers right. A row may be added twice; Show removes duplicates.
        rows.push_back(gantt.BarRow(bar));
        gantt.DeleteBar(bar);
    }
}

// In OrdersByEngineer a row is found by its order number alone and acln is ignored; in the other
// views both must match.
int PlanningCommands::QueueRowOf(const QString &orno, qint32 acln, int from) const
{
    CListCtrlView &queue = m_frame.ListView();
    const bool activities = m_frame.m_nViewType != CMainFrame::OrdersByEngineer;
    for (int row = from; row < queue.GetItemCount(); ++row) {
        if (queue.CellText(row, queuelayouts::OrderNumberColumn) == orno
            && (!activities || TextToInt(queue.CellText(row, queuelayouts::ActivityLineColumn)) == acln))
            return row;
    }
    return -1;
}

void PlanningCommands::Show(const ActionResult &result, int queueRow)
{
    vuvidovur::board::CVuvidovurView &view = m_frame.PlanningView();
    CPlanningGantt &gantt = view.Gantt();
    CListCtrlView &queue = m_frame.ListView();
    // The first row for newly queued work, kept within the queue: with 5 rows, -1 gives 5, 2 gives
    // 2 and 9 gives 5.
    const int firstNewRow = queueRow < 0 ? queue.GetItemCount() : std::min(queueRow, queue.GetItemCount());
    // Moves on by one per inserted row, so several queued items keep the order of the changes:
    // starting at 5, two items land on rows 5 and 6 and this ends at 7. Comparing it with
    // firstNewRow later tells whether rows were added.
    int nextRow = firstNewRow;
    // Rows that lost or gained bars (the bars after them are numbered anew), and rows whose
    // bars took new times.
    std::vector<qint16> changedRows, movedRows;
    // A negative bar means that none was inserted, so the row needs no restacking and the
    // selection is not reset on its account.
    const auto placeBar = [&](qint16 row, qint16 bar) {
        if (bar >= 0)
            changedRows.push_back(row);
    };
    for (const BoardChange &change : result.changes) {
        const ServiceOrderRec &order = change.order;
        const ActivityRec &activity = change.activity;
        switch (change.kind) {
        case BoardChange::OrderQueued:
            DeleteBars(BarsOfOrder(order), changedRows);
            queue.InsertOrderItem(nextRow++, order);
            break;
        case BoardChange::OrderPlaced:
            queue.FindOrderItem(order.orno);
            // An engineer without a row gets the bar with the next load of the view.
            if (const qint16 row = gantt.FindRowByKey(order.emno); row >= 0)
                placeBar(row, gantt.InsertOrderBar(row, order));
            break;
        case BoardChange::OrderRedrawn:
            // A redraw keeps the bar and its number, so its row goes to movedRows, which does not
            // cost the dispatcher the selection.
            for (const qint16 bar : BarsOfOrder(order)) {
                gantt.RefreshOrderBar(bar, order);
                movedRows.push_back(gantt.BarRow(bar));
            }
            break;
        case BoardChange::OrderRowRewritten:
        case BoardChange::ActivityRowRewritten:
            // The order number is taken from the activity when the order record has none. The row
            // is rewritten by removing it and inserting the new one at the same index, then
            // selected again there. A row that is not in the queue is passed over.
            if (const int row = QueueRowOf(order.orno.isEmpty() ? activity.orno : order.orno, activity.acln);
                row >= 0) {
                queue.RemoveRow(row);
                if (change.kind == BoardChange::OrderRowRewritten)
                    queue.InsertOrderItem(row, order);
                else
                    queue.InsertActivityItem(row, activity);
                queue.SelectRow(row);
            }
            break;
        case BoardChange::ActivityQueued:
            if (const qint16 bar = BarOfLine(activity); bar >= 0)
                DeleteBars({bar}, changedRows);
            // One row per activity, also when several of its lines left the chart.
            if (QueueRowOf(activity.orno, activity.acln, firstNewRow) < 0)
                queue.InsertActivityItem(nextRow++, activity);
            break;
        case BoardChange::ActivityBarRemoved:
            if (const qint16 bar = BarOfLine(activity); bar >= 0)
                DeleteBars({bar}, changedRows);
            break;
        case BoardChange::ActivityPlaced:
            queue.FindActivityItem(activity);
            if (const qint16 row = gantt.FindRowByKey(activity.assignmentEmno); row >= 0)
                placeBar(row, gantt.InsertActivityBar(row, activity));
            break;
        case BoardChange::ActivityRedrawn:
            for (const qint16 bar : BarsOfActivity(activity)) {
                gantt.RefreshActivityBar(bar, activity);
                movedRows.push_back(gantt.BarRow(bar));
            }
            break;
        case BoardChange::PlanRedrawn:
            // The plan's bar is not looked up: the new data goes to the bar selected now, so the
            // selection must still be the one the action ran on.
            if (const qint16 bar = view.SelectedBar(); bar >= 0) {
                gantt.RefreshPlannedActivityBar(bar, change.plan);
                movedRows.push_back(gantt.BarRow(bar));
            }
            break;
        }
    }
    // Has to be taken before movedRows is merged in, or a mere redraw would count as renumbering
    // and clear the selection.
    const bool barsRenumbered = !changedRows.empty();
    changedRows.insert(changedRows.end(), movedRows.begin(), movedRows.end());
    // Sorting first lets unique drop every duplicate, so each row is restacked once: 4, 2, 4
    // becomes 2, 4.
    std::sort(changedRows.begin(), changedRows.end());
    changedRows.erase(std::unique(changedRows.begin(), changedRows.end()), changedRows.end());
    for (const qint16 row : changedRows)
        gantt.RestackRows(row, row);
    // The commands follow what the action left: no selection where bars came or went, else
    // what the selected bar's work allows now.
    if (barsRenumbered || nextRow != firstNewRow)
        view.ResetSelection();
    else
        view.RefreshCommandFlags();
}

// Any answer other than Yes counts as a no.
bool PlanningCommands::Ask(const QString &text, Severity severity)
{
    return ShowAppMessage(text, severity, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void PlanningCommands::Tell(const QString &text, Severity severity)
{
    ShowAppMessage(text, severity);
}

void PlanningCommands::ShowWaitCursor(bool on)
{
    SetWaitCursor(on);
}

// A holder that is still open is replaced, and so destroyed, by the new one.
void PlanningCommands::OpenProgress(const QString &text)
{
    m_progress = std::make_unique<CProgressHolder>();
    m_progress->StartOwned(&m_frame, 2, 1, text);
    m_progress->Dialog().StepIt(); // half-way
}

void PlanningCommands::StepProgress(const QString &text)
{
    // Cancel has no effect here: the save goes on.
    if (m_progress)
        m_progress->Step(text);
}

// Does nothing when no progress is open; a later StepProgress is then ignored.
void PlanningCommands::CloseProgress()
{
    m_progress.reset();
}
