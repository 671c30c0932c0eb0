/*
 * Turns mouse gestures on the chart into plan changes: a bar moved or stretched goes to the
 * planning commands as a BarMove, and a bar dragged onto the queue goes to their DropOnQueue. For
 * a move, OnGanttBeforeMove notes the old place, which OnGanttBarMoved needs to describe the move
 * or to put the bar back. A drag starts with a press that has a shift state and lasts until
 * release or Escape. On the Today timescale a press can also cut the bar's start to the grid, and
 * that cut is undone unless a saved move takes it over.
 */
#include "vuvidovur/mainwindow/chartgestures.h"

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/actions/timewindow.h"
#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/planningcommands.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QScopeGuard>

using namespace vuvidovur::actions;
using namespace vuvidovur::records;
using vuvidovur::board::CPlanningGantt;

namespace {

constexpr qint16 kLeftButton = 1;
constexpr qint32 kFree = 5, kPlanned = 10, kReleased = 15;

// One test serves an order's osta and an activity's asta, so a status added here becomes draggable
// in the order and activity views alike.
bool MayLeaveTheChart(qint32 status)
{
    return status == kFree || status == kPlanned || status == kReleased;
}

} // namespace

ChartGestures::ChartGestures(CMainFrame &frame, PlanningCommands &commands)
    : QObject(&frame)
    , m_frame(frame)
    , m_commands(commands)
    , m_dropMark(new QFrame(&frame.ListView().RowArea()))
{
    // The mark is a child of the queue's row area, so it is placed in that area's coordinates and
    // is deleted with it.
    m_dropMark->setObjectName(QStringLiteral("queueDropMark"));
    m_dropMark->setFrameShape(QFrame::HLine);
    m_dropMark->setLineWidth(2);
    m_dropMark->hide();

    CPlanningGantt &gantt = Gantt();
    // The filter sees key presses before the chart does, which lets Escape end a drag to the
    // queue.
    gantt.installEventFilter(this);
    connect(&gantt, &CPlanningGantt::MouseDown, this, &ChartGestures::OnGanttMouseDown);
    // Move and release pass on the position only: button and shift state count at the press, so
    // letting go of the key on the way does not end a drag.
    connect(&gantt, &CPlanningGantt::MouseMove, this, [this](qint16, qint16, int x, int y) { OnGanttMouseMove(x, y); });
    connect(&gantt, &CPlanningGantt::MouseUp, this, [this](qint16, qint16, int x, int y) { OnGanttMouseUp(x, y); });
    connect(&gantt, &CPlanningGantt::BeforeBarMove, this,
            [this](qint16 bar, qint16, qint16) { OnGanttBeforeMove(bar); });
    connect(&gantt, &CPlanningGantt::BarMoved, this, &ChartGestures::OnGanttBarMoved);
    // MoveOf reads the two stretch flags, so they have to be set before BarMoved is handled, which
    // clears them.
    connect(&gantt, &CPlanningGantt::BarStartStretched, this, [this] { m_bStretchStart = true; });
    connect(&gantt, &CPlanningGantt::BarEndStretched, this, [this] { m_bStretchEnd = true; });
    // A gesture that ends without a move (Escape, lost focus, no change) saves nothing.
    connect(&gantt, &CPlanningGantt::ActionAborted, this, [this] {
        m_bStretchStart = m_bStretchEnd = false;
        m_frame.m_bBusy = 0;
    });
    // OnGanttBeforeMove sets m_bBusy without a scope, so without this reset the frame would stay
    // busy after the gesture.
    connect(&gantt, &CPlanningGantt::ActionEnded, this, [this] { m_frame.m_bBusy = 0; });
}

CPlanningGantt &ChartGestures::Gantt() const
{
    return m_frame.PlanningView().Gantt();
}

bool ChartGestures::eventFilter(QObject *watched, QEvent *event)
{
    if (m_bDragging && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        EndDrag();
        UndoGridCut();
        // The chart does not get this Escape. Without a drag the key passes through to it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Press, move and release

void ChartGestures::OnGanttMouseDown(qint16 button, qint16 shift, int x, int y)
{
    const BusyScope busy(m_frame.m_bBusy);
    // A second press during a drag is ignored, so m_nDragBar keeps its bar and the override cursor
    // is not set twice.
    if (m_bDragging || button != kLeftButton)
        return;
    qint16 bar = -1;
    if (Gantt().HitTest(x, y, bar) <= 0 || bar < 0)
        return;
    if (shift != 0) {
        // A refused drag returns before the grid cut, so the bar keeps its start.
        if (!MayStartDrag(bar))
            return;
        m_bDragging = true;
        m_nDragBar = bar;
        m_nDropItem = -1;
        // Override cursors are stacked: this call needs exactly one restoreOverrideCursor, which
        // EndDrag makes.
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
    }
    CutStartToGrid(bar);
}

void ChartGestures::OnGanttMouseMove(int x, int y)
{
    if (!m_bDragging)
        return;
    const BusyScope busy(m_frame.m_bBusy);
    int row = -1;
    if (QueueRowAt(QPoint(x, y), row))
        MarkDropItem(row);
    else
        m_dropMark->hide();
}

void ChartGestures::OnGanttMouseUp(int x, int y)
{
    const BusyScope busy(m_frame.m_bBusy);
    // Whatever follows, a cut start that no saved move took over goes back first: the drop
    // below may delete the bar.
    UndoGridCut();
    if (!m_bDragging)
        return;
    int row = -1;
    // The row is found again from the release point, so the drop does not depend on an earlier
    // mouse move. EndDrag then takes away mark and cursor before the planning commands run.
    const bool overQueue = QueueRowAt(QPoint(x, y), row);
    EndDrag();
    if (overQueue) {
        m_nDropItem = row;
        DropOnList();
    }
}

// ---------------------------------------------------------------------------------------
// Moving and stretching a bar

void ChartGestures::OnGanttBeforeMove(qint16 bar)
{
    m_frame.m_bBusy = 1; // until the gesture ends or is aborted
    // If the press has cut the start, this is already the cut one; the start before it is in
    // m_strStartBeforeCut.
    m_strMoveStart = Gantt().BarStart(bar);
    m_strMoveFinish = Gantt().BarFinish(bar);
    m_nMoveRow = Gantt().BarRow(bar);
}

void ChartGestures::OnGanttBarMoved(qint16 bar)
{
    const BusyScope busy(m_frame.m_bBusy);
    // Clears the flags on both ways out, so that the next plain move is not taken for a stretch.
    const auto clearStretch = qScopeGuard([this] { m_bStretchStart = m_bStretchEnd = false; });
    // The chart already shows the bar at its new place here. With an outcome other than Done
    // nothing is redrawn and the bar goes back.
    const ActionResult result = m_commands.Actions().MoveBar(MoveOf(bar));
    if (result.outcome != Outcome::Done) {
        RestoreMovedBar(bar);
        return;
    }
    CPlanningGantt &gantt = Gantt();
    // The changes redraw the moved bar itself, by its index; other kinds of change are passed
    // over.
    for (const BoardChange &change : result.changes) {
        switch (change.kind) {
        case BoardChange::OrderRedrawn: gantt.RefreshOrderBar(bar, change.order); break;
        case BoardChange::ActivityRedrawn: gantt.RefreshActivityBar(bar, change.activity); break;
        case BoardChange::PlanRedrawn: gantt.RefreshPlannedActivityBar(bar, change.plan); break;
        default: break;
        }
    }
    // Both rows are restacked, the one the bar left and the one it is in now, after the redraw
    // above.
    gantt.RestackRows(m_nMoveRow, gantt.BarRow(bar));
    // The saved move took the cut start over.
    if (m_nCutBar == bar)
        m_nCutBar = -1;
    m_frame.PlanningView().RefreshCommandFlags();
}

void ChartGestures::RestoreMovedBar(qint16 bar)
{
    CPlanningGantt &gantt = Gantt();
    gantt.SetBarRow(bar, m_nMoveRow);
    // A bar at 08:07 that the press cut to 08:00 and whose move is refused returns to 08:07;
    // m_strMoveStart would leave it at 08:00. The cut is then forgotten, so the release does not
    // undo it again.
    gantt.SetBarStart(bar, m_nCutBar == bar ? m_strStartBeforeCut : m_strMoveStart);
    gantt.SetBarFinish(bar, m_strMoveFinish);
    if (m_nCutBar == bar)
        m_nCutBar = -1;
}

BarMove ChartGestures::MoveOf(qint16 bar)
{
    CPlanningGantt &gantt = Gantt();
    BarMove move;
    move.viewType = m_frame.m_nViewType;
    const bool plannedProgress = m_frame.PlanningView().State().showPlannedProgress;
    // The view type decides which one of the three records is filled. The plan views leave
    // showsActualTimes as it is.
    switch (move.viewType) {
    case CMainFrame::OrdersByEngineer:
    case CMainFrame::OrdersByConfiguration:
        gantt.GetOrderFromBar(bar, move.order);
        move.showsActualTimes = vuvidovur::board::OrderShowsActualTimes(move.order, move.viewType, plannedProgress);
        break;
    case CMainFrame::PlansByConfiguration:
    case CMainFrame::PlansByObjects: gantt.GetPlannedActivityFromBar(bar, move.plan); break;
    default:
        gantt.GetActivityFromBar(bar, move.activity);
        move.showsActualTimes =
            vuvidovur::board::ActivityShowsActualTimes(move.activity, move.viewType, plannedProgress);
        break;
    }
    // Rows are described by their keys and not by chart positions; kept is the state before the
    // gesture, the other the state the chart shows now.
    move.keptRow = RowKeys(m_nMoveRow);
    move.currentRow = RowKeys(gantt.BarRow(bar));
    move.keptStart = vuvidovur::board::ChartTimeFromText(m_strMoveStart);
    move.keptFinish = vuvidovur::board::ChartTimeFromText(m_strMoveFinish);
    move.start = vuvidovur::board::ChartTimeFromText(gantt.BarStart(bar));
    move.finish = vuvidovur::board::ChartTimeFromText(gantt.BarFinish(bar));
    move.stretched = m_bStretchStart || m_bStretchEnd;
    QString overlap;
    if (gantt.CheckOverlap(bar, overlap))
        move.overlapText = overlap;
    return move;
}

QStringList ChartGestures::RowKeys(qint16 row) const
{
    const CPlanningGantt &gantt = Gantt();
    // The number of keys depends on the view: one for a configuration or an engineer, three for an
    // object, such as A, B and 3. ActivitiesByOrder has no case of its own and uses the engineer.
    switch (m_frame.m_nViewType) {
    case CMainFrame::OrdersByConfiguration:
    case CMainFrame::PlansByConfiguration: {
        ConfigurationRec configuration;
        gantt.GetRowConfiguration(row, configuration);
        return {configuration.ccfg};
    }
    case CMainFrame::ActivitiesByObjects:
    case CMainFrame::PlansByObjects: {
        ObjectRec object;
        gantt.GetRowObject(row, object);
        return {object.ccfg, object.crob, QString::number(object.oseq)};
    }
    default: {
        EmployeeRec engineer;
        gantt.GetRowColumns(row, engineer);
        return {engineer.emno};
    }
    }
}

// ---------------------------------------------------------------------------------------
// Dragging a bar onto the queue

bool ChartGestures::MayStartDrag(qint16 bar)
{
    // The status is tested at the press, so the dispatcher gets the warning before dragging and
    // not at the drop.
    switch (m_frame.m_nViewType) {
    case CMainFrame::OrdersByEngineer: {
        ServiceOrderRec order;
        Gantt().GetOrderFromBar(bar, order);
        if (MayLeaveTheChart(order.osta))
            return true;
        m_commands.Tell(Text(text::OrderCannotBeMoved), ActionUi::Warning);
        return false;
    }
    case CMainFrame::ActivitiesByEngineer:
    case CMainFrame::ActivitiesByOrder: {
        ActivityRec activity;
        Gantt().GetActivityFromBar(bar, activity);
        if (MayLeaveTheChart(activity.asta))
            return true;
        m_commands.Tell(Text(text::ActivityCannotBeMoved), ActionUi::Warning);
        return false;
    }
    default: return true; // the drag shows; its drop changes nothing
    }
}

void ChartGestures::EndDrag()
{
    m_bDragging = false;
    m_dropMark->hide();
    QApplication::restoreOverrideCursor();
}

bool ChartGestures::QueueRowAt(QPoint chartPoint, int &row) const
{
    const CListCtrlView &list = m_frame.ListView();
    const QWidget &rows = list.RowArea();
    if (!rows.isVisible())
        return false;
    // Chart and queue are different widgets, so the point goes through screen coordinates; during
    // a drag it may lie outside the chart.
    const QPoint local = rows.mapFromGlobal(Gantt().mapToGlobal(chartPoint));
    if (!rows.rect().contains(local))
        return false;
    // Only the height counts, not the column. The result is true even when the row is negative,
    // which MarkDropItem shows as a place after the last row.
    row = list.RowAt(local.y());
    return true;
}

void ChartGestures::MarkDropItem(int row)
{
    m_nDropItem = row;
    const CListCtrlView &list = m_frame.ListView();
    int y = 0;
    if (row >= 0)
        y = list.RowRect(row).top();
    else if (list.GetItemCount() > 0)
        y = list.RowRect(list.GetItemCount() - 1).bottom() + 1;
    // The mark is three pixels high and straddles the edge: with a row top of 40 it covers 39 to
    // 41. At the top of the area it is held at 0 and covers 0 to 2.
    m_dropMark->setGeometry(0, std::max(0, y - 1), list.RowArea().width(), 3);
    m_dropMark->show();
    m_dropMark->raise();
}

void ChartGestures::DropOnList()
{
    const int viewType = m_frame.m_nViewType;
    // In the other views the drag ends here without a change or a message.
    if (viewType != CMainFrame::OrdersByEngineer && viewType != CMainFrame::ActivitiesByEngineer
        && viewType != CMainFrame::ActivitiesByOrder)
        return;
    const Selection bar = m_commands.SelectionOfBar(m_nDragBar);
    // Only an order can have further bars to report, so the activity views pass 0.
    const int otherBars =
        viewType == CMainFrame::OrdersByEngineer ? int(Gantt().FindOtherBarsOfOrder(m_nDragBar).size()) : 0;
    // EndDrag leaves m_nDragBar alone, so it still names the bar here; m_nDropItem is the row
    // under the release.
    m_commands.Show(m_commands.Actions().DropOnQueue(bar, otherBars), m_nDropItem);
}

// ---------------------------------------------------------------------------------------
// The Today timescale's grid cut

void ChartGestures::CutStartToGrid(qint16 bar)
{
    vuvidovur::board::CVuvidovurView &view = m_frame.PlanningView();
    if (view.State().timescale != int(vuvidovur::board::TimescaleCode::Today) || view.Source().Settings().grid <= 0)
        return;
    CPlanningGantt &gantt = Gantt();
    const QString start = gantt.BarStart(bar);
    const core::OleDateTime cut = CutToGrid(vuvidovur::board::ChartTimeFromText(start), view.TimeGridMinutes());
    // Runs even when the start needs no cut and the method returns below.
    gantt.ApplyGridInterval();
    const QString cutText = vuvidovur::board::ChartTimeText(cut);
    // No cut is noted when the text is empty or the start already lies on the grid, so UndoGridCut
    // then has nothing to put back.
    if (cutText.isEmpty() || cutText == start)
        return;
    // Bar and old start are noted before the chart is changed; there is room for one cut at a
    // time.
    m_nCutBar = bar;
    m_strStartBeforeCut = start;
    gantt.SetBarStart(bar, cutText);
}

void ChartGestures::UndoGridCut()
{
    // The index may be older than the chart's present bars, so it is checked against their count.
    // It is cleared in either case, so that a cut is undone at most once.
    if (m_nCutBar >= 0 && m_nCutBar < Gantt().BarCount())
        Gantt().SetBarStart(m_nCutBar, m_strStartBeforeCut);
    m_nCutBar = -1;
}
