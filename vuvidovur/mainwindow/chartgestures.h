#pragma once

#include "vuvidovur/actions/planningactions.h"

#include <QObject>
#include <QPoint>
#include <QString>

class CMainFrame;
class PlanningCommands;
class QFrame;

namespace vuvidovur::board {
class CPlanningGantt;
}

// What the dispatcher does with the mouse on the chart's bars:
// - moves a bar in time or to another row, or stretches an end: the chart moves the bar, the
//   move is checked, confirmed and saved through the planning actions, and the bar is put back
//   where it was when anything but a save follows;
// - drags a bar onto the unassigned queue with Shift, Ctrl or Alt held: the chart keeps the
//   mouse, so the drag follows its mouse moves; the queue row under the cursor is marked as
//   the drop position, and a release over the queue takes the work off its engineer. Escape
//   ends the drag without a drop;
// - in the Today timescale, a pressed bar's start is cut down to the time grid, so a move
//   starts from a whole grid step. The cut stays only when the move is saved.
class ChartGestures : public QObject
{
    Q_OBJECT

public:
    ChartGestures(CMainFrame &frame, PlanningCommands &commands);

    bool IsDragging() const { return m_bDragging; }
    // The queue row marked as the drop position; -1 for none (the end of the queue).
    int DropItem() const { return m_nDropItem; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnGanttMouseDown(qint16 button, qint16 shift, int x, int y);
    void OnGanttMouseMove(int x, int y);
    void OnGanttMouseUp(int x, int y);
    void OnGanttBeforeMove(qint16 bar);
    void OnGanttBarMoved(qint16 bar);
    void RestoreMovedBar(qint16 bar);
    vuvidovur::actions::BarMove MoveOf(qint16 bar);
    // The key texts of a row as the row rules compare them.
    QStringList RowKeys(qint16 row) const;

    // Whether the bar's work may leave the chart (views 0, 2 and 6); says so when not.
    bool MayStartDrag(qint16 bar);
    void EndDrag();
    // The queue row under a point of the chart; false when the point is not over the queue.
    bool QueueRowAt(QPoint chartPoint, int &row) const;
    void MarkDropItem(int row);
    void DropOnList();

    void CutStartToGrid(qint16 bar);
    void UndoGridCut();

    vuvidovur::board::CPlanningGantt &Gantt() const;

    CMainFrame &m_frame;
    PlanningCommands &m_commands;
    QFrame *m_dropMark;

    // The bar about to move, as it was.
    QString m_strMoveStart;
    QString m_strMoveFinish;
    qint16 m_nMoveRow = -1;
    bool m_bStretchStart = false;
    bool m_bStretchEnd = false;

    // The drag onto the queue.
    bool m_bDragging = false;
    qint16 m_nDragBar = -1;
    int m_nDropItem = -1;

    // The start a grid cut replaced, until the move is saved or the button is released.
    qint16 m_nCutBar = -1;
    QString m_strStartBeforeCut;
};
