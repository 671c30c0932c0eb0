#pragma once

#include "platform/gantt/ganttmodel.h"
#include "platform/gantt/gantttimescale.h"

#include <QRect>
#include <QRectF>

#include <array>
#include <vector>

namespace gantt {

// Where bar hit tests land: HitTest returns these, >0 on a bar.
enum class HitArea { None = 0, Body = 1, StartEdge = 2, FinishEdge = 3 };

// The chart's geometry for one widget size and scroll position: the header areas, the
// rows' pixel positions and the mapping between times and x. Pure arithmetic over the
// model and the timescale, so every pixel rule can be tested without painting.
class ChartLayout
{
public:
    static constexpr int kEdgeGrip = 5; // pixels at each end of a bar that stretch it
    static constexpr double kMinBarWidth = 5.0;

    struct Metrics
    {
        QSize size; // area inside the scroll bars
        int headerHeight = 44;
        double pixelsPerPoint = 96.0 / 72.0;
        int topRow = 0;
    };

    void update(const ChartModel &model, const Timescale &timescale, const std::array<HeaderColumn, 5> &columns,
                const Metrics &metrics);

    QRect cornerRect() const { return m_corner; }
    QRect timescaleRect() const { return m_timescale; }
    QRect rowHeaderRect() const { return m_rowHeader; }
    QRect scheduleRect() const { return m_schedule; }

    // Row geometry; y values are widget coordinates.
    int rowHeightPixels(int row) const;
    int rowY(int row) const;
    int rowAtY(int y) const; // -1 above, below or between nothing
    int firstVisibleRow() const { return m_topRow; }
    int lastVisibleRow() const; // -1 when no row is visible
    int rowsFittingFrom(int topRow) const;
    int totalRowsHeight() const { return m_rowTops.empty() ? 0 : m_rowTops.back(); }
    QRectF bandRect(int row) const;

    // Header columns: 1 to 5 under x in the row header, 0 elsewhere; their left edges.
    int columnAtX(int x) const;
    int columnLeft(int column) const { return m_columnLeft[size_t(column - 1)]; }
    int columnWidth(int column) const { return m_columnWidth[size_t(column - 1)]; }

    // Time axis over the schedule area.
    GanttTime firstTime() const { return m_first; }
    GanttTime lastTime() const { return m_last; }
    double xOf(GanttTime time) const;
    GanttTime timeAtX(double x) const;
    double pixelsPerSecond() const { return m_scale; }

    QRectF barRect(const Bar &bar, const BarStyle &style) const;
    QRectF markRect(const Bar &bar, const MarkStyle &mark, bool atFinish) const;
    HitArea hitTest(const ChartModel &model, QPoint point, int &bar) const;

private:
    const ChartModel *m_model = nullptr;
    QRect m_corner, m_timescale, m_rowHeader, m_schedule;
    std::vector<int> m_rowTops; // pixel top of each row from row 0, plus the total
    int m_topRow = 0;
    std::array<int, 5> m_columnLeft{};
    std::array<int, 5> m_columnWidth{};
    GanttTime m_first = 0;
    GanttTime m_last = 1;
    double m_scale = 0.0;
    double m_pixelsPerPoint = 96.0 / 72.0;
};

} // namespace gantt
