#pragma once

#include "platform/gantt/ganttcodes.h"
#include "platform/gantt/gantttime.h"

#include <QString>

#include <algorithm>
#include <array>
#include <vector>

namespace gantt {

// Colours cross the interface as Windows colour values: red in the low byte, then
// green, then blue.
using ColorRef = qint32;

struct HeaderColumn
{
    QString caption;
    int width = 110; // pixels
    bool visible = true;
};

// A column of the bar table: what a bar shows in it depends on the kind (ColumnKind).
struct BarColumn
{
    QString caption;
    int kind = 0;
    QString format;
    bool visible = false;
};

struct Row
{
    std::array<QString, 5> cells;
    int picture = 0;
    int heightPoints = 20;
    ColorRef color = 0xFFFFFF;
    ColorRef textColor = 0;
    QString fontFace;
    int fontSize = 90; // tenths of a point
    bool bold = false;
    bool italic = false;
    int barPercent = 90; // share of the row height given to the bars
};

struct Bar
{
    qint16 row = -1;
    GanttTime start = kNoTime;
    GanttTime finish = kNoTime;
    QString text;
    qint16 style = 0;
    qint16 tag = 0;
    std::array<QString, 4> keys;
    bool enabled = true;

    bool hasTimes() const { return start != kNoTime && finish != kNoTime; }
};

struct MarkStyle
{
    qint16 shape = 0;
    qint16 pattern = 0;
    ColorRef color = 0;
    qint16 height = 60; // percent of the bar band
    qint16 top = 20;
};

struct BarStyle
{
    QString caption;
    qint16 bodyHeight = 60; // percent of the bar band
    qint16 bodyTop = 20;
    ColorRef bodyColor = 0xC0C0C0;
    qint16 bodyPattern = 0;
    qint16 bodyShape = 0;
    qint16 textPosition = 5;
    qint16 textAlignment = 14;
    QString text;
    bool textVisible = true;
    ColorRef textColor = 0;
    QString fontFace;
    qint16 fontSize = 90;
    bool textBold = false;
    bool textItalic = false;
    MarkStyle firstMark;
    MarkStyle secondMark;
};

struct Period
{
    GanttTime start = kNoTime;
    GanttTime finish = kNoTime;
    QString text;
    ColorRef color = 0xFFFFFF;
    qint16 timescale = 0;
    qint16 kind = 0;
    qint16 pattern = 0;
    qint16 textPosition = 0;
};

// Rows, bars, bar styles and periods with the control's index rules: 16-bit indexes,
// -1 for none, new items by raising a count, deleting a bar renumbers the later ones,
// and reads or writes with an index outside the lists give empty values or do nothing.
class ChartModel
{
public:
    static constexpr int kMaxItems = 32767;

    // Rows.
    int rowCount() const { return int(m_rows.size()); }
    void setRowCount(int count);
    bool isRow(int row) const { return row >= 0 && row < rowCount(); }
    const Row &row(int row) const { return m_rows[size_t(row)]; }
    Row *rowForWrite(int row) { return isRow(row) ? &m_rows[size_t(row)] : nullptr; }
    void clearRows();

    // Bars.
    int barCount() const { return int(m_bars.size()); }
    void setBarCount(int count);
    bool isBar(int bar) const { return bar >= 0 && bar < barCount(); }
    const Bar &bar(int bar) const { return m_bars[size_t(bar)]; }
    Bar *barForWrite(int bar) { return isBar(bar) ? &m_bars[size_t(bar)] : nullptr; }
    void setBarRow(int bar, int row);
    void deleteBar(int bar);
    // The next bar of `row` after `bar` in index order; -1 starts the walk and ends it.
    int nextBarInRow(int row, int bar) const;
    // Bars of one row in index order (for painting and hit tests).
    const std::vector<qint16> &barsInRow(int row) const;
    QString barColumnText(int bar, const BarColumn &column, int columnIndex) const;

    // Styles; a bar whose style index is not a style is drawn with the default style.
    int styleCount() const { return int(m_styles.size()); }
    void setStyleCount(int count);
    bool isStyle(int style) const { return style >= 0 && style < styleCount(); }
    BarStyle *styleForWrite(int style) { return isStyle(style) ? &m_styles[size_t(style)] : nullptr; }
    const BarStyle &styleOf(int style) const;

    // Periods, kept per row in start order.
    bool addPeriod(int row, const Period &period);
    void clearPeriods();
    int periodCount() const { return m_periodCount; }
    // Calls `visit(const Period &)` for every period of `row` that overlaps [from, to).
    template<typename Visit>
    void forEachPeriod(int row, GanttTime from, GanttTime to, Visit visit) const;

private:
    struct RowPeriods
    {
        std::vector<Period> periods;
        GanttTime longest = 0;
        bool sorted = true;
    };
    void markBarIndexDirty() { m_barIndexDirty = true; }
    void rebuildBarIndex() const;
    const RowPeriods &sortedPeriods(int row) const;

    std::vector<Row> m_rows;
    std::vector<Bar> m_bars;
    std::vector<BarStyle> m_styles;
    BarStyle m_defaultStyle;
    mutable std::vector<RowPeriods> m_periods;
    int m_periodCount = 0;
    mutable std::vector<std::vector<qint16>> m_barsByRow;
    mutable bool m_barIndexDirty = false;
    static const std::vector<qint16> s_noBars;
};

template<typename Visit>
void ChartModel::forEachPeriod(int row, GanttTime from, GanttTime to, Visit visit) const
{
    if (row < 0 || size_t(row) >= m_periods.size())
        return;
    const RowPeriods &list = sortedPeriods(row);
    // Periods are sorted by start: skip those that end before `from` as a block.
    const GanttTime earliest = from - list.longest;
    auto it = std::lower_bound(list.periods.begin(), list.periods.end(), earliest,
                               [](const Period &p, GanttTime t) { return p.start < t; });
    for (; it != list.periods.end() && it->start < to; ++it) {
        if (it->finish > from)
            visit(*it);
    }
}

} // namespace gantt
