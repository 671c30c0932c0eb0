/*
 * Turns mouse movement over the queue's rows into a drag and handles its drop on the chart or back
 * on the queue. An event filter on the row area notices the press and the movement, and
 * OnBeginDrag packs the row's key into the drag's data. The chart reports drags through its
 * DragOver and DragDrop signals, while drags over the queue come back through the same event
 * filter. A chart drop works from the key in the data alone; a queue drop also needs m_nDragItem,
 * the row number noted at the start.
 */
#include "vuvidovur/mainwindow/queuedrag.h"

#include "vuvidovur/actions/timewindow.h"
#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/planningcommands.h"
#include "vuvidovur/records/conversions.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>

using namespace vuvidovur::actions;
using namespace vuvidovur::records;
using vuvidovur::board::CPlanningGantt;

const QString QueueDrag::kMimeType = QStringLiteral("application/x-vuvidovur-queue-row");

namespace {

// The DragOver states of the chart.
constexpr qint16 kDragLeave = 1;

QByteArray RowKey(const CListCtrlView &queue, int row)
{
    return (queue.CellText(row, queuelayouts::OrderNumberColumn) + u'\n'
            + queue.CellText(row, queuelayouts::ActivityLineColumn))
        .toUtf8();
}

} // namespace

QueueDrag::QueueDrag(CMainFrame &frame, PlanningCommands &commands)
    : QObject(&frame)
    , m_frame(frame)
    , m_commands(commands)
    , m_runDrag([](QDrag &drag) { drag.exec(Qt::MoveAction); })
{
    QWidget &rows = frame.ListView().RowArea();
    // Without this Qt would not deliver drag and drop events to the row area, and the filter would
    // never see them.
    rows.setAcceptDrops(true);
    rows.installEventFilter(this);
    CPlanningGantt &gantt = frame.PlanningView().Gantt();
    connect(&gantt, &CPlanningGantt::DragOver, this, &QueueDrag::OnGanttDragOver);
    connect(&gantt, &CPlanningGantt::DragDrop, this, &QueueDrag::OnGanttDragDrop);
}

// Used for both the status bar and the drop itself, so the time shown is the time planned.
core::OleDateTime QueueDrag::DropTime(const QString &chartDateText)
{
    vuvidovur::board::CVuvidovurView &view = m_frame.PlanningView();
    const core::OleDateTime time = vuvidovur::board::ChartTimeFromText(chartDateText);
    const bool today = view.State().timescale == int(vuvidovur::board::TimescaleCode::Today);
    if (today && view.Source().Settings().grid > 0)
        return CutToGrid(time, view.TimeGridMinutes());
    return time;
}

bool QueueDrag::eventFilter(QObject *watched, QEvent *event)
{
    const CListCtrlView &list = m_frame.ListView();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        // A press with another button, or one outside the rows, leaves a negative number, which
        // keeps the move case from starting a drag.
        m_nPressItem = press->button() == Qt::LeftButton ? list.RowAt(press->position().toPoint().y()) : -1;
        m_pressPoint = press->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        // The distance is the sum of both directions: with a start distance of 10, a move by 6 and
        // 4 begins the drag and one by 5 and 4 does not. This keeps a slightly shaky click a
        // click.
        if (m_nPressItem < 0 || !(move->buttons() & Qt::LeftButton)
            || (move->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            break;
        const int row = m_nPressItem;
        // Cleared before the drag starts, because its loop handles events itself and may take the
        // button release; a leftover row would start another drag at the next move.
        m_nPressItem = -1;
        OnBeginDrag(row);
        return true;
    }
    case QEvent::MouseButtonRelease: m_nPressItem = -1; break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return OnListDragEvent(event);
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void QueueDrag::OnBeginDrag(int row)
{
    m_nDragItem = row;
    CListCtrlView &list = m_frame.ListView();
    list.SelectRow(row);
    QDrag drag(&list.RowArea());
    // The drag takes ownership of the data, so it is not deleted here.
    auto *data = new QMimeData;
    data->setData(kMimeType, RowKey(m_frame.ListView(), row));
    drag.setMimeData(data);
    m_runDrag(drag);
}

// ---------------------------------------------------------------------------------------
// Onto the chart

void QueueDrag::OnGanttDragOver(const QMimeData *data, int x, int y, qint16 state)
{
    QStatusBar &status = *m_frame.statusBar();
    // Leaving the chart clears the time, and drags of any other format never show one.
    if (state == kDragLeave || !data || !data->hasFormat(kMimeType)) {
        status.clearMessage();
        return;
    }
    const QString text = m_frame.PlanningView().Gantt().DateAtPoint(x, y);
    status.showMessage(text.isEmpty() ? QString() : vuvidovur::board::ChartTimeText(DropTime(text)));
}

void QueueDrag::OnGanttDragDrop(const QMimeData *data, int x, int y)
{
    m_frame.statusBar()->clearMessage();
    if (!data || !data->hasFormat(kMimeType))
        return;
    const BusyScope busy(m_frame.m_bBusy);
    CPlanningGantt &gantt = m_frame.PlanningView().Gantt();
    const qint16 row = gantt.RowAtPoint(x, y);
    const QString time = gantt.DateAtPoint(x, y);
    // A drop outside the engineers' rows or the time area plans nothing.
    if (row < 0 || time.isEmpty())
        return;
    EmployeeRec engineer;
    gantt.GetRowColumns(row, engineer);
    // A chart row without an employee number has nobody to assign the work to.
    if (engineer.emno.trimmed().isEmpty())
        return;
    const QStringList key = QString::fromUtf8(data->data(kMimeType)).split(u'\n');
    // The selection is built from the dragged key, not from what the list has selected at the
    // moment of the drop.
    Selection dragged;
    dragged.viewType = m_frame.m_nViewType;
    dragged.source = Selection::Queue;
    // The order number goes into both records, so it is there whether the view type calls for an
    // order or an activity.
    dragged.order.orno = dragged.activity.orno = key.value(0);
    // value() gives an empty string when the key has no second part, where an index would be out
    // of range.
    dragged.activity.acln = TextToInt(key.value(1));
    m_commands.Show(m_commands.Actions().AssignFromQueue(dragged, engineer.emno, DropTime(time)));
}

// ---------------------------------------------------------------------------------------
// Within the queue

bool QueueDrag::OnListDragEvent(QEvent *event)
{
    // Enter, move and drop events all derive from QDropEvent, so one cast serves the three types.
    auto *drag = static_cast<QDropEvent *>(event);
    if (!drag->mimeData() || !drag->mimeData()->hasFormat(kMimeType))
        return false;
    // Enter and move have to be accepted as well, or Qt would not deliver the drop.
    drag->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        const CListCtrlView &list = m_frame.ListView();
        const int target = list.RowAt(drag->position().toPoint().y());
        const QByteArray key = drag->mimeData()->data(kMimeType);
        // The row number dates from the start of the drag; if the list has changed since, the key
        // at that place no longer matches and nothing is moved.
        if (m_nDragItem < 0 || m_nDragItem >= list.GetItemCount() || RowKey(list, m_nDragItem) != key)
            return true; // not a row of this queue as it stands
        // Below the last row there is no target, and the item count stands for the end of the
        // list.
        MoveRowInList(target < 0 ? list.GetItemCount() : target);
    }
    return true;
}

void QueueDrag::MoveRowInList(int target)
{
    const int source = m_nDragItem;
    // The target is the row to land in front of: row 3 dropped on 3 or 4 stays where it is, while
    // 5 puts it between the old rows 4 and 5.
    if (target == source || target == source + 1)
        return; // in front of itself or of its successor: where it is
    m_nDragItem = m_frame.ListView().MoveRow(source, target);
}
