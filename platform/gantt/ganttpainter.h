#pragma once

#include "platform/gantt/ganttlayout.h"
#include "platform/gantt/ganttmodel.h"
#include "platform/gantt/gantttimescale.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>

#include <array>
#include <vector>

class QPainter;

namespace gantt {

QColor toQColor(ColorRef value);
ColorRef toColorRef(const QColor &color);

// What the painter needs besides the model: the chart colours and the state of the
// view (selection, a bar being moved, a drop being aimed).
struct ChartScene
{
    ColorRef rowHeaderColor = 0xF6F4F3;
    ColorRef rowAreaColor = 0xFFFFFF;
    ColorRef scheduleAreaColor = 0xFFFFFF;
    ColorRef timescaleColor = 0xF6F4F3;
    bool selectionMarked = true;
    int selectedRow = -1;

    struct Ghost
    {
        int bar = -1;
        Bar placed; // the bar at its would-be row and times
    } ghost;
    int dropRow = -1;
    GanttTime dropTime = kNoTime;
    GanttTime now = kNoTime;
};

// Paints the chart: header, timescale, row header, periods, grid, bars and marks. Only
// rows inside the schedule area and bars and periods inside the visible time span are
// touched; tick lists and fonts are kept between paints.
class ChartPainter
{
public:
    void paint(QPainter &painter, const ChartModel &model, const Timescale &timescale,
               const ChartLayout &layout, const std::array<HeaderColumn, 5> &columns,
               const ChartScene &scene, const QFont &baseFont);

    void paintBar(QPainter &painter, const ChartLayout &layout, const Bar &bar, const BarStyle &style,
                  bool selectionMarked, const QFont &baseFont);

private:
    struct FontEntry
    {
        QFont font;
        QFontMetricsF metrics{QFont()};
    };
    const FontEntry &fontFor(const QString &face, int tenthsOfPoint, bool bold, bool italic, const QFont &base);

    void paintRows(QPainter &p, const ChartModel &model, const ChartLayout &layout, const ChartScene &scene,
                   const QFont &baseFont);
    void paintGrid(QPainter &p, const ChartLayout &layout, int lastRowBottom);
    void paintBarsOfRows(QPainter &p, const ChartModel &model, const ChartLayout &layout, const ChartScene &scene,
                         const QFont &baseFont);
    void paintMark(QPainter &p, const QRectF &rect, const MarkStyle &mark);
    void paintGhost(QPainter &p, const ChartModel &model, const ChartLayout &layout, const ChartScene &scene,
                    const QFont &baseFont);
    void paintTimescale(QPainter &p, const Timescale &timescale, const ChartLayout &layout, const ChartScene &scene,
                        const QFont &baseFont);
    void paintRowHeader(QPainter &p, const ChartModel &model, const ChartLayout &layout,
                        const std::array<HeaderColumn, 5> &columns, const ChartScene &scene, const QFont &baseFont);
    void paintCorner(QPainter &p, const ChartLayout &layout, const std::array<HeaderColumn, 5> &columns,
                     const ChartScene &scene, const QFont &baseFont);

    std::vector<GanttTime> m_majorTicks;
    std::vector<GanttTime> m_minorTicks;
    QHash<QString, FontEntry> m_fonts;
    QString m_fontKey;
};

} // namespace gantt
