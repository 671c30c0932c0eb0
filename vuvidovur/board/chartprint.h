#pragma once

#include <QString>

class QPainter;
class QPrinter;
class QRect;

namespace gantt {
class GanttControl;
}

namespace vuvidovur::board {

// What the heading of every printed page names.
struct PrintHeading
{
    QString settingsId;
    QString view;
    QString period;
};

// Prints the chart as the board shows it: its timescale and visible period, the header columns,
// the rows with their shading and bars, fitted to the width of the page, the rows carried over
// as many pages as they need (no row cut in two), each page under a heading with the settings
// ID, the view and the period, and its page number.
class ChartPrinter
{
public:
    ChartPrinter(const gantt::GanttControl &chart, PrintHeading heading);

    // Prints onto the printer (a printer, a PDF file or a preview); the pages printed, 0 when the
    // printer could not be opened.
    int Print(QPrinter &printer) const;

private:
    // The heading line at the top of `page`; its height in device pixels.
    int DrawHeading(QPainter &painter, const QRect &page, int pageNumber) const;

    const gantt::GanttControl &m_chart;
    PrintHeading m_heading;
};

} // namespace vuvidovur::board
