#pragma once

#include "vuvidovur/board/chartsource.h"
#include "vuvidovur/board/commandflags.h"
#include "vuvidovur/board/planninggantt.h"
#include "vuvidovur/board/timescalesetup.h"

#include <QWidget>

namespace vuvidovur::board {

// The planning view: the chart of the main window's upper row. It routes the chart's events,
// keeps the selection (row, bar, time) with the planning commands it allows, and passes the
// main window's timescale calls on to the chart.
class CVuvidovurView : public QWidget
{
    Q_OBJECT

public:
    CVuvidovurView(QWidget *parent, ChartSource *source);

    CPlanningGantt &Gantt() { return m_gantt; }
    qint16 SelectedRow() const { return m_nSelRow; }
    qint16 SelectedBar() const { return m_nSelBar; }
    const core::OleDateTime &SelectionTime() const { return m_selTime; }
    const CommandFlags &Flags() const { return m_flags; }
    qint16 MarkedStyle() const { return m_nMarkedStyle; }

    // Back to no selection and no enabled planning command.
    void ResetSelection();
    // The minutes that drops, drags and pastes snap to.
    int TimeGridMinutes() const;
    void SetTimescale(int code, const QDate &today, const CustomTimescale &custom);
    // The length of the selected bar's item in days (a planned activity: its duration); 0 when
    // nothing is selected.
    double GetSelectedItemDuration();

signals:
    // A left press starts or ends a chart action: the main window keeps its timers quiet until
    // the action ends.
    void busyChanged(bool busy);

private:
    void OnGanttBarSelected(qint16 bar);
    void OnGanttRowClicked(qint16 row);
    void OnGanttRowHeightChanged(qint16 row, qint16 height);
    void OnGanttMouseDown(qint16 button, qint16 shift, int x, int y);
    void UpdateCommandFlags();
    void MarkSelectedStyle(qint16 previousStyle, qint16 newStyle);

    ChartSource &m_source;
    CPlanningGantt m_gantt;
    qint16 m_nSelRow = -1;
    qint16 m_nSelBar = -1;
    core::OleDateTime m_selTime;
    CommandFlags m_flags;
    qint16 m_nMarkedStyle = 1;
    QPoint m_ptMouseDown;
};

} // namespace vuvidovur::board
