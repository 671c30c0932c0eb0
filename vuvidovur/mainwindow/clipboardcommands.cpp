/*
 * Carries records between boards over the system clipboard and shows on the chart what a paste
 * changed. The constructor ties Cut, Copy and Paste to the frame's action codes and adds Find to
 * the Edit menu. CutOrCopy turns the current selection into a transfer record; OnPaste reads one
 * back, has TargetFor describe the selected row and time, lets m_paste do the work and hands the
 * result to Show. The cached m_pasteAvailable is shared by these paths and must be refreshed
 * through UpdatePasteEntry whenever the clipboard or the view type changes.
 */
#include "vuvidovur/mainwindow/clipboardcommands.h"

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/actions/timewindow.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/dialogs/dlgfind.h"
#include "vuvidovur/mainwindow/appmessage.h"
#include "vuvidovur/mainwindow/commandkeys.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/planningcommands.h"
#include "vuvidovur/mainwindow/queuelayouts.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/transfermime.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

using namespace vuvidovur::actions;
using namespace vuvidovur::records;
using vuvidovur::board::CPlanningGantt;

namespace {

constexpr int kRecordNotPastedText = 59711;
constexpr int kOrderNotFoundText = 59448;
constexpr int kFindCommand = 32898;

} // namespace

namespace clipboard {

bool PutOnClipboard(const CTransferData &record, QString &error)
{
    std::unique_ptr<QMimeData> data = TransferMimeData(record, error);
    if (!data)
        return false;
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
    return true;
}

std::optional<CTransferData> ReadFromClipboard(int frameViewType, QString &error)
{
    return ReadTransferMimeData(QGuiApplication::clipboard()->mimeData(), frameViewType, error);
}

bool IsPasteAvailable(int frameViewType)
{
    return !OfferedTransferFormat(QGuiApplication::clipboard()->mimeData(), frameViewType).isEmpty();
}

} // namespace clipboard

// The handlers and update rules registered here capture this object, so it has to live as long as
// the frame can run them.
ClipboardCommands::ClipboardCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document,
                                     PlanningCommands &planning, QMenu &editMenu)
    : m_frame(frame)
    , m_document(document)
    , m_planning(planning)
    , m_paste(document, planning, frame.m_bBusy, planning.Actions())
{
    frame.Actions().Register(ActionDispatch::Cut, [this] { OnCut(); });
    frame.Actions().Register(ActionDispatch::Copy, [this] { OnCopy(); });
    frame.Actions().Register(ActionDispatch::Paste, [this] { OnPaste(); });

    // Entries are recognised by the action code in their data, not by text or position. Paste's
    // entry is remembered because its state is set directly later; it stays null when the menu has
    // none.
    for (QAction *action : editMenu.actions()) {
        switch (action->data().toInt()) {
        case ActionDispatch::Cut: action->setShortcut(QKeySequence::Cut); break;
        case ActionDispatch::Copy: action->setShortcut(QKeySequence::Copy); break;
        case ActionDispatch::Paste:
            action->setShortcut(QKeySequence::Paste);
            m_pasteEntry = action;
            break;
        default: break;
        }
    }
    // The menu, the toolbar's buttons and the keys offer Cut and Copy as the active view's
    // selection allows them, Paste while the clipboard holds a record this view takes. Another
    // program owning the clipboard is asked only when the menu opens, for Paste's own key and when
    // the view type changes (an answer can keep the board waiting on X11); this board's own Cut,
    // Copy and Paste bring Paste up to date without a wait.
    frame.Actions().SetUpdateRule(ActionDispatch::Cut, [this] { return IsCutEnabled(); });
    frame.Actions().SetUpdateRule(ActionDispatch::Copy, [this] { return IsCopyEnabled(); });
    frame.Actions().SetUpdateRule(ActionDispatch::Paste, [this] { return m_pasteAvailable; });
    // IsDeciding is true when the menu really opens. When Copy's key is pressed, CommandKeys emits
    // the same signal with Copy as the key's entry, so the check fails for Paste and the clipboard
    // is not asked.
    QObject::connect(&editMenu, &QMenu::aboutToShow, &frame, [this] {
        if (m_pasteEntry && CommandKeys::IsDeciding(*m_pasteEntry))
            UpdatePasteEntry();
    });
    UpdatePasteEntry();
    editMenu.addSeparator();
    QAction *find = editMenu.addAction(QObject::tr("&Find"));
    find->setObjectName(QStringLiteral("findAction"));
    find->setData(kFindCommand);
    find->setShortcut(QKeySequence::Find);
    // Find runs from its own triggered signal and is not registered with the frame's action codes
    // as the other three are.
    QObject::connect(find, &QAction::triggered, &frame, [this] { OnFind(); });
}

bool ClipboardCommands::IsPasteAvailable() const
{
    return clipboard::IsPasteAvailable(m_frame.m_nViewType);
}

// Sets the cached answer and the menu entry together; the update rule for Paste reads only the
// cached answer, so changing one without the other would let menu and toolbar disagree.
void ClipboardCommands::UpdatePasteEntry()
{
    m_pasteAvailable = IsPasteAvailable();
    if (m_pasteEntry)
        m_pasteEntry->setEnabled(m_pasteAvailable);
}

// The queue answers from its command states while it is the active view; otherwise the chart's
// flags decide.
bool ClipboardCommands::IsCutEnabled() const
{
    if (IsListViewActive())
        return m_frame.ListView().CommandStates().cut != 0;
    return m_frame.PlanningView().Flags().canCut;
}

bool ClipboardCommands::IsCopyEnabled() const
{
    if (IsListViewActive())
        return m_frame.ListView().CommandStates().copy != 0;
    return m_frame.PlanningView().Flags().canCopy;
}

bool ClipboardCommands::IsListViewActive() const
{
    return m_frame.IsListViewActive();
}

// Tests the enabled state again before doing anything, so a call that does not come through a
// greyed entry has no effect either. Without a current selection it also ends quietly, leaving the
// clipboard and the marks of the last Cut or Copy as they were.
void ClipboardCommands::CutOrCopy(bool cut)
{
    if (!(cut ? IsCutEnabled() : IsCopyEnabled()))
        return;
    const BusyScope busy(m_frame.m_bBusy);
    const std::optional<Selection> selection = m_planning.CurrentSelection();
    if (!selection)
        return;
    // Exactly one of the two marks is set, so a Copy after a Cut takes back the Cut's mark.
    m_bCutMade = cut ? 1 : 0;
    m_bCopyMade = cut ? 0 : 1;
    QString error;
    if (!clipboard::PutOnClipboard(CollectTransferData(*selection, cut, m_document.m_db), error))
        ShowAppMessage(error, appmessage::Warning);
    UpdatePasteEntry(); // this board owns the clipboard now: no wait
}

// Reading has three outcomes: no fitting record, which ends quietly; a record that cannot be read,
// which is reported with its reason; and a record, which is pasted. An empty error text is what
// tells the first from the second.
void ClipboardCommands::OnPaste()
{
    const BusyScope busy(m_frame.m_bBusy);
    QString error;
    const std::optional<CTransferData> record = clipboard::ReadFromClipboard(m_frame.m_nViewType, error);
    if (!record && error.isEmpty())
        return; // the clipboard offers no record of this view type
    if (record) {
        const bool toQueue = IsListViewActive();
        // The road is worked out before the paste, as flashing has to stop before rows can leave
        // the queue and is marked again only afterwards.
        const bool fromQueue = ChoosePasteRoad(*record, toQueue) == PasteRoad::OntoChartFromQueue;
        CListCtrlView &queue = m_frame.ListView();
        if (fromQueue)
            queue.StopFlashing();
        Show(m_paste.Paste(*record, toQueue, TargetFor(*record)));
        // The queue rows below a row that left have moved up: their flashing follows them.
        if (fromQueue && m_document.m_settings.flyn && m_frame.m_bListFlashing)
            m_frame.MarkQueueFlashing();
        // A cut item is pasted once, whatever became of the paste.
        if (record->m_bCut == 1) {
            // Clearing makes the cached Paste state out of date, so it is refreshed at once.
            QGuiApplication::clipboard()->clear();
            UpdatePasteEntry();
        }
    } else {
        ShowAppMessage(FillDesignText(Text(kRecordNotPastedText), {error}), appmessage::Warning);
    }
    // Reached after a paste and after an unreadable record alike, but not when the clipboard
    // offered nothing for this view.
    m_frame.PlanningView().DisableCut();
}

// Describes where the paste lands: the selected time, the key of the selected row and whether that
// row already shows the item. The row key follows the frame's view type, while the kind of item
// follows the record's own view type.
PasteTarget ClipboardCommands::TargetFor(const CTransferData &record) const
{
    vuvidovur::board::CVuvidovurView &view = m_frame.PlanningView();
    CPlanningGantt &gantt = view.Gantt();
    PasteTarget target;
    target.time = view.SelectionTime();
    target.showPlannedProgress = view.State().showPlannedProgress;
    // Only a record marked as coming from the list is fitted to the time grid, and only at
    // timescale 0; otherwise the selected time is used unchanged.
    if (record.m_bFromList == 1 && m_frame.m_nTimescale == 0)
        target.time = CutToGrid(target.time, view.TimeGridMinutes());
    const qint16 row = view.SelectedRow();
    // Without a valid row the target carries just the time and the progress setting; its row key
    // and rowShowsItem keep their defaults.
    if (row < 0 || row >= gantt.GetRowCount())
        return target;
    // The number of key parts depends on the view: one for a configuration, three for an object
    // (configuration, object and sequence, with a sequence of 7 passed as the text "7") and one
    // for an engineer, which is also the default.
    switch (m_frame.m_nViewType) {
    case CMainFrame::OrdersByConfiguration:
    case CMainFrame::PlansByConfiguration: {
        ConfigurationRec configuration;
        gantt.GetRowConfiguration(row, configuration);
        target.row = {configuration.ccfg};
        break;
    }
    case CMainFrame::ActivitiesByObjects:
    case CMainFrame::PlansByObjects: {
        ObjectRec object;
        gantt.GetRowObject(row, object);
        target.row = {object.ccfg, object.crob, QString::number(object.oseq)};
        break;
    }
    default: {
        EmployeeRec engineer;
        gantt.GetRowColumns(row, engineer);
        target.row = {engineer.emno};
        break;
    }
    }
    // Only the fields that identify the item are filled in for the lookup. Records of other view
    // types leave rowShowsItem at its default.
    switch (record.m_nViewType) {
    case CMainFrame::OrdersByEngineer:
    case CMainFrame::OrdersByConfiguration: {
        ServiceOrderRec order;
        order.orno = record.m_strOrder;
        target.rowShowsItem = gantt.IsOrderOnRow(row, order);
        break;
    }
    case CMainFrame::ActivitiesByEngineer:
    case CMainFrame::ActivitiesByObjects:
    case CMainFrame::ActivitiesByOrder: {
        ActivityRec activity;
        activity.orno = record.m_strOrder;
        activity.acln = record.m_nActivity;
        target.rowShowsItem = gantt.IsActivityOnRow(row, activity);
        break;
    }
    default: break;
    }
    return target;
}

// Reports the outcome first and touches chart and queue only when it is Done. The item's bar is
// removed from the source row, then refreshed or added on the target row, and the rows are
// restacked at the end, once both changes are in place.
void ClipboardCommands::Show(const PasteResult &result)
{
    m_planning.Show(result.action);
    if (result.action.outcome != Outcome::Done)
        return;
    vuvidovur::board::CVuvidovurView &view = m_frame.PlanningView();
    CPlanningGantt &gantt = view.Gantt();
    const bool orders =
        result.viewType == CMainFrame::OrdersByEngineer || result.viewType == CMainFrame::OrdersByConfiguration;
    const bool plans =
        result.viewType == CMainFrame::PlansByConfiguration || result.viewType == CMainFrame::PlansByObjects;
    // Looks up the pasted item's bar by the kind of record the result carries; a negative value
    // means the row has none.
    const auto barOnRow = [&](qint16 row) {
        if (orders)
            return gantt.FindOrderBarOnRow(row, result.order);
        if (plans)
            return gantt.FindPlannedActivityBarOnRow(row, result.plan);
        return gantt.FindActivityBarOnRow(row, result.activity);
    };
    // Set only when a bar is deleted or added. Refreshing an existing bar leaves it false, and
    // this decides at the end whether the selection is reset.
    bool barsChanged = false;
    qint16 sourceRow = -1;
    // Redrawing stays off during the changes, so every path from here must reach the matching call
    // that turns it on again.
    gantt.SetRedraw(false);
    if (!result.removedFromEngineer.isEmpty()) {
        // The source engineer may have no row on this chart, or a row without the item's bar; then
        // nothing is removed and sourceRow stays -1.
        if (const qint16 row = gantt.FindRowByKey(result.removedFromEngineer); row >= 0) {
            if (const qint16 bar = barOnRow(row); bar >= 0) {
                gantt.DeleteBar(bar);
                barsChanged = true;
                sourceRow = row;
            }
        }
    }
    const qint16 row = view.SelectedRow();
    if (result.onTargetRow && row >= 0 && row < gantt.GetRowCount()) {
        // The row's bar of the item takes the ERP's record, its times with it; a row without
        // one gets one.
        const qint16 bar = barOnRow(row);
        if (bar < 0)
            barsChanged = true;
        if (orders && bar >= 0)
            gantt.RefreshOrderBar(bar, result.order);
        else if (orders)
            gantt.InsertOrderBar(row, result.order);
        else if (plans && bar >= 0)
            gantt.RefreshPlannedActivityBar(bar, result.plan);
        else if (plans) {
            // AddPlannedActivityBar takes no row, so the target row has to be made current first;
            // the insert calls for orders and activities are given theirs.
            gantt.SetCurrentRow(row);
            gantt.AddPlannedActivityBar(result.plan);
        } else if (bar >= 0)
            gantt.RefreshActivityBar(bar, result.activity);
        else
            gantt.InsertActivityBar(row, result.activity);
    }
    // The rows whose bars changed are stacked anew.
    if (result.onTargetRow && row >= 0 && row < gantt.GetRowCount())
        gantt.RestackRows(sourceRow >= 0 ? sourceRow : row, row);
    else if (sourceRow >= 0)
        gantt.RestackRows(sourceRow, sourceRow);
    gantt.SetRedraw(true);
    if (result.leavesQueue) {
        CListCtrlView &queue = m_frame.ListView();
        if (orders)
            queue.FindOrderItem(result.order.orno);
        else
            queue.FindActivityItem(result.activity);
    }
    // After bars were added or removed the selection is reset; otherwise only the command flags
    // are brought up to date.
    if (barsChanged)
        view.ResetSelection();
    else
        view.RefreshCommandFlags();
}

void ClipboardCommands::OnFind()
{
    const BusyScope busy(m_frame.m_bBusy);
    using vuvidovur::dialogs::CDlgFind;
    using vuvidovur::dialogs::QueueKey;
    CListCtrlView &queue = m_frame.ListView();
    CDlgFind::Board board;
    board.locateInChart = [this](const QString &first, const QString &second, const QString &third) {
        return m_frame.PlanningView().LocateOrderInGantt(first, second, third);
    };
    // Rows are collected in queue order, so an index in this vector equals the queue's row number,
    // the kind of number selectQueueRow passes to ShowFoundRow.
    board.queueRows = [&queue] {
        std::vector<QueueKey> rows;
        for (int row = 0; row < queue.GetItemCount(); ++row)
            rows.push_back({queue.CellText(row, queuelayouts::OrderNumberColumn),
                            TextToInt(queue.CellText(row, queuelayouts::ActivityLineColumn))});
        return rows;
    };
    board.selectQueueRow = [&queue](int row) { queue.ShowFoundRow(row); };
    board.showOrderActivities = [this](const QString &order, bool searchQueue) {
        ShowOrderActivities(order, searchQueue);
    };
    board.tell = [](const QString &text) { ShowAppMessage(text, appmessage::Information); };
    CDlgFind dialog(m_frame.m_nViewType, std::move(board), &m_frame);
    // The dialog is modal and local to this method, so the queue reference and this object
    // captured by its callbacks remain valid while it runs.
    dialog.exec();
}

// An empty number, or a view type other than the two handled here, counts as not found without a
// lookup. In OrdersByEngineer the search covers one loaded list, the queue's or the chart's, never
// both.
void ClipboardCommands::ShowOrderActivities(const QString &orno, bool searchQueue)
{
    ServiceOrderRec order;
    order.orno = orno;
    bool found = false;
    if (!orno.isEmpty()) {
        switch (m_frame.m_nViewType) {
        case CMainFrame::OrdersByEngineer:
            found = (searchQueue ? m_document.m_queueOrders : m_document.m_ganttOrders).Find(order);
            break;
        case CMainFrame::ActivitiesByEngineer: found = m_document.m_db.GetOrder(order) == 1; break;
        default: break;
        }
    }
    if (!found) {
        ShowAppMessage(Text(kOrderNotFoundText), appmessage::Information);
        return;
    }
    // The order has to be stored before the view command runs, because
    // FrameChartSource::ActivitiesOrder hands this member to the chart.
    m_frame.m_strActivityViewOrder = order.orno;
    m_frame.OnViewCommand(CMainFrame::ActivitiesByOrder);
}
