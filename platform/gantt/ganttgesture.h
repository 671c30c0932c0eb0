#pragma once

#include "platform/gantt/ganttlayout.h"
#include "platform/gantt/ganttmodel.h"
#include "platform/gantt/gantttimescale.h"

#include <QPoint>

namespace gantt {

// One bar being moved or stretched with the mouse: from the press point and the bar as
// it was when the gesture began, where the bar would go for a pointer position. Moves
// keep the bar's length and may change its row; stretches change one end. New times
// are snapped to the grid interval.
class BarGesture
{
public:
    enum class Kind { Move = 0, StretchStart = 1, StretchFinish = 2 };

    // `pressTime` is the time under the pointer when the button went down; the bar keeps
    // its offset to the pointer's time even when the chart scrolls meanwhile.
    void begin(int bar, Kind kind, const Bar &original, GanttTime pressTime);
    void end() { m_bar = -1; }
    bool active() const { return m_bar >= 0; }
    int bar() const { return m_bar; }
    Kind kind() const { return m_kind; }
    const Bar &original() const { return m_original; }
    GanttTime pressTime() const { return m_pressTime; }

    Bar placedAt(QPoint pointer, const ChartLayout &layout, const Timescale &timescale) const;
    bool changes(const Bar &placed) const;

private:
    int m_bar = -1;
    Kind m_kind = Kind::Move;
    Bar m_original;
    GanttTime m_pressTime = 0;
};

} // namespace gantt
