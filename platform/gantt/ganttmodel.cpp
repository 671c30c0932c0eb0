/*
 * Holds the chart's rows, bars, styles and periods, and keeps two things up to date lazily. Bar
 * edits only mark the per-row bar index as dirty, and the next barsInRow() rebuilds it; periods
 * are appended as they come and sorted on the first read. Const reads can therefore change the
 * object, so threads sharing a model need a lock. A bar's row has to be changed through
 * setBarRow(), since writing it through barForWrite() leaves the index stale.
 */
#include "platform/gantt/ganttmodel.h"

namespace gantt {

const std::vector<qint16> ChartModel::s_noBars;

void ChartModel::setRowCount(int count)
{
    count = std::clamp(count, 0, kMaxItems);
    m_rows.resize(size_t(count));
    // The period list may be shorter than the row list. Periods of removed rows must leave the
    // running count too.
    if (m_periods.size() > size_t(count)) {
        for (size_t r = size_t(count); r < m_periods.size(); ++r)
            m_periodCount -= int(m_periods[r].periods.size());
        m_periods.resize(size_t(count));
    }
    markBarIndexDirty();
}

void ChartModel::clearRows()
{
    m_rows.clear();
    clearPeriods();
    markBarIndexDirty();
}

void ChartModel::setBarCount(int count)
{
    count = std::clamp(count, 0, kMaxItems);
    m_bars.resize(size_t(count));
    markBarIndexDirty();
}

void ChartModel::setBarRow(int bar, int row)
{
    if (!isBar(bar) || row < -1 || row > kMaxItems)
        return;
    // The row need not exist yet: rebuildBarIndex() skips bars whose row is outside the list.
    m_bars[size_t(bar)].row = qint16(row);
    markBarIndexDirty();
}

void ChartModel::deleteBar(int bar)
{
    if (!isBar(bar))
        return;
    m_bars.erase(m_bars.begin() + bar);
    markBarIndexDirty();
}

void ChartModel::rebuildBarIndex() const
{
    m_barsByRow.resize(m_rows.size());
    for (auto &list : m_barsByRow)
        list.clear();
    // Going through the bars in order leaves each list ascending, as the binary search in
    // nextBarInRow() requires.
    for (size_t i = 0; i < m_bars.size(); ++i) {
        const int row = m_bars[i].row;
        if (row >= 0 && size_t(row) < m_barsByRow.size())
            m_barsByRow[size_t(row)].push_back(qint16(i));
    }
    m_barIndexDirty = false;
}

const std::vector<qint16> &ChartModel::barsInRow(int row) const
{
    if (m_barIndexDirty || m_barsByRow.size() != m_rows.size())
        rebuildBarIndex();
    if (row < 0 || size_t(row) >= m_barsByRow.size())
        return s_noBars;
    return m_barsByRow[size_t(row)];
}

int ChartModel::nextBarInRow(int row, int bar) const
{
    const std::vector<qint16> &bars = barsInRow(row);
    // For bars 2, 5 and 9, passing -1 gives 2, passing 5 gives 9, and passing 9 gives -1.
    const auto it = std::upper_bound(bars.begin(), bars.end(), bar, [](int b, qint16 v) { return b < v; });
    return it == bars.end() ? -1 : *it;
}

QString ChartModel::barColumnText(int bar, const BarColumn &column, int columnIndex) const
{
    if (!isBar(bar))
        return {};
    const Bar &b = m_bars[size_t(bar)];
    switch (column.kind) {
    case ColumnKind::Start: return DateText::format(b.start);
    case ColumnKind::Finish: return DateText::format(b.finish);
    case ColumnKind::Duration:
        if (!b.hasTimes())
            return {};
        // Seconds to hours: 5400 gives "1.50".
        return QString::number(double(b.finish - b.start) / 3600.0, 'f', 2);
    case ColumnKind::Key3: return b.keys[2];
    case ColumnKind::Key4: return b.keys[3];
    default: break;
    }
    if (columnIndex == 0 || columnIndex == 1)
        return b.keys[size_t(columnIndex)];
    return {};
}

void ChartModel::setStyleCount(int count)
{
    m_styles.resize(size_t(std::clamp(count, 0, kMaxItems)));
}

const BarStyle &ChartModel::styleOf(int style) const
{
    return isStyle(style) ? m_styles[size_t(style)] : m_defaultStyle;
}

bool ChartModel::addPeriod(int row, const Period &period)
{
    // A period with equal start and finish is accepted.
    if (!isRow(row) || period.start == kNoTime || period.finish == kNoTime || period.finish < period.start)
        return false;
    if (m_periods.size() <= size_t(row))
        m_periods.resize(m_rows.size());
    RowPeriods &list = m_periods[size_t(row)];
    if (!list.periods.empty() && period.start < list.periods.back().start)
        list.sorted = false;
    list.periods.push_back(period);
    // Tells forEachPeriod() how far back to look: with a longest period of 10 and `from` at 100,
    // it starts at periods beginning at 90.
    list.longest = std::max(list.longest, period.finish - period.start);
    ++m_periodCount;
    return true;
}

void ChartModel::clearPeriods()
{
    m_periods.clear();
    m_periodCount = 0;
}

const ChartModel::RowPeriods &ChartModel::sortedPeriods(int row) const
{
    // The row isn't checked here; forEachPeriod() does that first.
    RowPeriods &list = m_periods[size_t(row)];
    if (!list.sorted) {
        // A stable sort keeps periods with equal starts in the order they were added.
        std::stable_sort(list.periods.begin(), list.periods.end(),
                         [](const Period &a, const Period &b) { return a.start < b.start; });
        list.sorted = true;
    }
    return list;
}

} // namespace gantt
