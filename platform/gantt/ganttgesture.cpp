/*
 * Works out where a dragged bar would land, starting afresh from the bar stored by begin() for
 * each pointer position, so snapping doesn't build up over a drag.
 */
#include "platform/gantt/ganttgesture.h"

namespace gantt {

void BarGesture::begin(int bar, Kind kind, const Bar &original, GanttTime pressTime)
{
    m_bar = bar;
    m_kind = kind;
    m_original = original;
    m_pressTime = pressTime;
}

Bar BarGesture::placedAt(QPoint pointer, const ChartLayout &layout, const Timescale &timescale) const
{
    Bar placed = m_original;
    const GanttTime shift = layout.timeAtX(pointer.x()) - m_pressTime;
    switch (m_kind) {
    case Kind::Move: {
        const GanttTime length = m_original.finish - m_original.start;
        placed.start = timescale.snap(m_original.start + shift);
        // Taken from the snapped start, because snapping both ends separately could alter the
        // length.
        placed.finish = placed.start + length;
        const int row = layout.rowAtY(pointer.y());
        if (row >= 0)
            placed.row = qint16(row);
        break;
    }
    case Kind::StretchStart:
        // An end pulled past the other stops there, leaving a zero-length bar instead of a
        // reversed one.
        placed.start = std::min(timescale.snap(m_original.start + shift), m_original.finish);
        break;
    case Kind::StretchFinish:
        placed.finish = std::max(timescale.snap(m_original.finish + shift), m_original.start);
        break;
    }
    return placed;
}

bool BarGesture::changes(const Bar &placed) const
{
    return placed.row != m_original.row || placed.start != m_original.start || placed.finish != m_original.finish;
}

} // namespace gantt
