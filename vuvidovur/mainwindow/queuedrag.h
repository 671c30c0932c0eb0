#pragma once

#include "platform/core/oledatetime.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class CMainFrame;
class PlanningCommands;
class QDrag;
class QMimeData;

// Dragging a row of the unassigned queue with Qt's drag and drop:
// - onto an engineer's row of the chart: the service order (view type 0) or activity (2, 6)
//   is planned there at the time under the cursor (cut down to the time grid in the Today
//   timescale) through the planning actions; the status bar shows that time while the
//   cursor moves over the chart;
// - onto the queue itself: the row moves in front of the row it is dropped on (to the end
//   below the last row).
class QueueDrag : public QObject
{
    Q_OBJECT

public:
    // The format of a dragged queue row: the order number, a line feed and the activity line.
    static const QString kMimeType;

    QueueDrag(CMainFrame &frame, PlanningCommands &commands);

    // Runs a drag that has been set up; by default Qt's drag loop. Tests, which cannot drive
    // that loop offscreen, deliver the drop themselves.
    using DragRunner = std::function<void(QDrag &drag)>;
    void SetDragRunner(DragRunner runner) { m_runDrag = std::move(runner); }

    // The time a drop at a date text of the chart plans: cut down to the grid in the Today
    // timescale with a grid code above 0, else as it stands.
    core::OleDateTime DropTime(const QString &chartDateText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnBeginDrag(int row);
    void OnGanttDragOver(const QMimeData *data, int x, int y, qint16 state);
    void OnGanttDragDrop(const QMimeData *data, int x, int y);
    bool OnListDragEvent(QEvent *event);
    void MoveRowInList(int target);

    CMainFrame &m_frame;
    PlanningCommands &m_commands;
    DragRunner m_runDrag;
    int m_nPressItem = -1;
    QPoint m_pressPoint;
    int m_nDragItem = -1;
};
