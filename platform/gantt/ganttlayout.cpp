/*
 * Turns rows, header columns and a time range into pixel rectangles, and pixels back into rows,
 * columns and times. update() computes the row tops and the time scale that the other methods
 * read, so it has to run again after a change of size, scroll position, row heights or row count.
 * barRect() and markRect() both build on bandRect(), and hitTest() on barRect(). The model passed
 * to update() is kept by pointer, not owned, and must outlive the calls that use it.
 */
#include "platform/gantt/ganttlayout.h"

#include <cmath>

namespace gantt {

void ChartLayout::update(const ChartModel &model, const Timescale &timescale,
                         const std::array<HeaderColumn, 5> &columns, const Metrics &metrics)
{
    m_model = &model;
    m_pixelsPerPoint = metrics.pixelsPerPoint;

    int headerWidth = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        m_columnLeft[c] = headerWidth;
        // A hidden column gets width 0 but keeps a left edge, so the column numbers don't shift.
        m_columnWidth[c] = columns[c].visible ? std::max(0, columns[c].width) : 0;
        headerWidth += m_columnWidth[c];
    }
    const int width = metrics.size.width();
    const int height = metrics.size.height();
    // Leaves the schedule at least 40 pixels where the widget has them. The column widths aren't
    // reduced, so columns may reach past the header's right edge.
    headerWidth = std::min(headerWidth, std::max(0, width - 40));
    const int headerHeight = std::min(metrics.headerHeight, height);
    m_corner = QRect(0, 0, headerWidth, headerHeight);
    m_timescale = QRect(headerWidth, 0, std::max(0, width - headerWidth), headerHeight);
    m_rowHeader = QRect(0, headerHeight, headerWidth, std::max(0, height - headerHeight));
    m_schedule = QRect(headerWidth, headerHeight, m_timescale.width(), m_rowHeader.height());

    const int rows = model.rowCount();
    m_rowTops.resize(size_t(rows) + 1);
    int top = 0;
    for (int r = 0; r < rows; ++r) {
        m_rowTops[size_t(r)] = top;
        // Each row is rounded by itself: 20 points at 96/72 pixels per point is 26.67, so 27. The
        // minimum of 1 keeps the tops strictly rising, which the search in rowAtY() relies on.
        top += std::max(1, int(std::lround(model.row(r).heightPoints * m_pixelsPerPoint)));
    }
    m_rowTops[size_t(rows)] = top;
    // With no rows this gives 0, which still indexes the one entry holding the total.
    m_topRow = std::clamp(metrics.topRow, 0, std::max(0, rows - 1));

    m_first = timescale.firstVisible();
    // A span of at least one second keeps the division below from dividing by zero.
    m_last = std::max(m_first + 1, timescale.lastVisible());
    m_scale = m_schedule.width() > 0 ? double(m_schedule.width()) / double(m_last - m_first) : 0.0;
}

int ChartLayout::rowHeightPixels(int row) const
{
    if (row < 0 || size_t(row) + 1 >= m_rowTops.size())
        return 0;
    return m_rowTops[size_t(row) + 1] - m_rowTops[size_t(row)];
}

int ChartLayout::rowY(int row) const
{
    if (row < 0 || size_t(row) + 1 >= m_rowTops.size())
        return m_schedule.top();
    // Rows scrolled off above the top row get a y above the schedule.
    return m_schedule.top() + m_rowTops[size_t(row)] - m_rowTops[size_t(m_topRow)];
}

int ChartLayout::rowAtY(int y) const
{
    if (m_rowTops.size() < 2 || y < m_schedule.top() || y > m_schedule.bottom())
        return -1;
    const int absolute = y - m_schedule.top() + m_rowTops[size_t(m_topRow)];
    if (absolute >= m_rowTops.back())
        return -1;
    // Finds the first top beyond the point; the row is the one before it. With tops 0, 27, 54, an
    // offset of 27 stops at index 2 and gives row 1.
    const auto it = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), absolute);
    return int(it - m_rowTops.begin()) - 1;
}

int ChartLayout::lastVisibleRow() const
{
    if (m_rowTops.size() < 2)
        return -1;
    const int last = rowAtY(m_schedule.bottom());
    // When the rows end above the bottom edge rowAtY() gives -1, and the last row is used.
    return last >= 0 ? last : int(m_rowTops.size()) - 2;
}

int ChartLayout::rowsFittingFrom(int topRow) const
{
    int rows = 0;
    const int rowCount = int(m_rowTops.size()) - 1;
    for (int r = topRow; r < rowCount; ++r) {
        // Counts only rows that fit whole. `topRow` must not be negative, as it isn't checked
        // here.
        if (m_rowTops[size_t(r) + 1] - m_rowTops[size_t(topRow)] > m_schedule.height())
            break;
        ++rows;
    }
    return std::max(1, rows);
}

QRectF ChartLayout::bandRect(int row) const
{
    const double height = rowHeightPixels(row);
    const double percent = m_model && m_model->isRow(row) ? std::clamp(m_model->row(row).barPercent, 1, 100) : 90;
    // A 27 pixel row at 90 percent has a band of 24.3, with 1.35 left free above and below.
    const double band = height * percent / 100.0;
    return QRectF(m_schedule.left(), rowY(row) + (height - band) / 2.0, m_schedule.width(), band);
}

int ChartLayout::columnAtX(int x) const
{
    if (x < 0 || x >= m_rowHeader.right() + 1)
        return 0;
    // Goes from right to left, so the first visible column starting at or before x is the one
    // under it.
    for (int c = 4; c >= 0; --c) {
        if (m_columnWidth[size_t(c)] > 0 && x >= m_columnLeft[size_t(c)])
            return c + 1;
    }
    return 0;
}

double ChartLayout::xOf(GanttTime time) const
{
    return m_schedule.left() + double(time - m_first) * m_scale;
}

GanttTime ChartLayout::timeAtX(double x) const
{
    // Without any schedule width there is no scale to divide by.
    if (m_scale <= 0.0)
        return m_first;
    return m_first + GanttTime(std::llround((x - m_schedule.left()) / m_scale));
}

QRectF ChartLayout::barRect(const Bar &bar, const BarStyle &style) const
{
    const QRectF band = bandRect(bar.row);
    double left = xOf(bar.start);
    double right = xOf(bar.finish);
    // Short bars are widened around their middle: one from 100 to 102 is drawn from 98.5 to 103.5.
    if (right - left < kMinBarWidth) {
        const double middle = (left + right) / 2.0;
        left = middle - kMinBarWidth / 2.0;
        right = middle + kMinBarWidth / 2.0;
    }
    const double top = band.top() + band.height() * std::clamp<int>(style.bodyTop, 0, 100) / 100.0;
    const double height = band.height() * std::clamp<int>(style.bodyHeight, 0, 100) / 100.0;
    return QRectF(left, top, right - left, std::max(1.0, height));
}

QRectF ChartLayout::markRect(const Bar &bar, const MarkStyle &mark, bool atFinish) const
{
    const QRectF band = bandRect(bar.row);
    // A mark is a square centred on the bar's start or finish, so half of it lies outside the bar.
    const double height = std::max(4.0, band.height() * std::clamp<int>(mark.height, 0, 100) / 100.0);
    const double top = band.top() + band.height() * std::clamp<int>(mark.top, 0, 100) / 100.0;
    const double x = xOf(atFinish ? bar.finish : bar.start);
    return QRectF(x - height / 2.0, top, height, height);
}

HitArea ChartLayout::hitTest(const ChartModel &model, QPoint point, int &bar) const
{
    bar = -1;
    if (!m_schedule.contains(point))
        return HitArea::None;
    const int row = rowAtY(point.y());
    if (row < 0)
        return HitArea::None;
    const std::vector<qint16> &bars = model.barsInRow(row);
    // Later bars are painted on top, so they are hit first.
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        const Bar &b = model.bar(*it);
        if (!b.hasTimes())
            continue;
        const QRectF body = barRect(b, model.styleOf(b.style));
        // Two extra pixels on each side make narrow bars easier to hit.
        const QRectF grip = body.adjusted(-2.0, 0.0, 2.0, 0.0);
        if (point.y() < grip.top() || point.y() > grip.bottom() || point.x() < grip.left() || point.x() > grip.right())
            continue;
        bar = *it;
        // Below 20 pixels the whole bar counts as body, so the edge grips can't take up the room
        // needed to move it.
        if (body.width() >= 4 * kEdgeGrip) {
            if (point.x() < body.left() + kEdgeGrip)
                return HitArea::StartEdge;
            if (point.x() > body.right() - kEdgeGrip)
                return HitArea::FinishEdge;
        }
        return HitArea::Body;
    }
    return HitArea::None;
}

} // namespace gantt
