/*
 * Prints a Gantt chart over as many pages as its rows need. Each page gets a heading drawn in
 * device pixels, and below it the chart is painted in its own coordinates, scaled to the page's
 * width. The number of rows the chart reports as painted decides where the next page starts. The
 * printer object keeps a reference to the chart, which must outlive it, and its own copy of the
 * heading texts.
 */
#include "vuvidovur/board/chartprint.h"

#include "platform/gantt/ganttcontrol.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace vuvidovur::board {

namespace {

// A chart narrower than this is printed as if it were this wide: its texts stay readable.
constexpr int kNarrowestChart = 640;
constexpr double kHeadingPoints = 9.0;

QString Tr(const char *text)
{
    return QCoreApplication::translate("ChartPrinter", text);
}

} // namespace

ChartPrinter::ChartPrinter(const gantt::GanttControl &chart, PrintHeading heading)
    : m_chart(chart)
    , m_heading(std::move(heading))
{
}

int ChartPrinter::DrawHeading(QPainter &painter, const QRect &page, int pageNumber) const
{
    QFont font = painter.font();
    font.setPointSizeF(kHeadingPoints);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The measures come from the painter's font metrics, so the heading follows the printer's
    // resolution.
    const int lineHeight = painter.fontMetrics().height();
    const QRect line(page.left(), page.top(), page.width(), lineHeight);
    const QString pageText = Tr("Page %1").arg(pageNumber);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, pageText);
    const QString names = Tr("Settings ID: %1    View: %2    Period: %3")
                              .arg(m_heading.settingsId.trimmed(), m_heading.view, m_heading.period);
    // The names get what the page number leaves, less one line height as a gap, and are cut with
    // an ellipsis beyond that. On a very narrow page the room would be negative, hence the floor
    // of 0 below.
    const int room = line.width() - painter.fontMetrics().horizontalAdvance(pageText) - lineHeight;
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(names, Qt::ElideRight, std::max(0, room)));
    const int rule = line.bottom() + lineHeight / 4;
    painter.drawLine(page.left(), rule, page.right(), rule);
    // With a line height of 20 on a page starting at 0, the line's bottom is 19, the rule lies at
    // 24 and the height returned is 34.
    return rule - page.top() + lineHeight / 2;
}

int ChartPrinter::Print(QPrinter &printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const QRect page(QPoint(0, 0), printer.pageRect(QPrinter::DevicePixel).size().toSize());
    // The chart as wide as it is shown, scaled to the page's width.
    const int chartWidth = std::max(m_chart.width(), kNarrowestChart);
    // A chart 500 wide counts as 640, so a page 1280 pixels wide gives a scale of 2.0.
    const double scale = double(page.width()) / chartWidth;
    int topRow = 0;
    int pages = 0;
    do {
        if (pages > 0)
            printer.newPage();
        ++pages;
        const int headingHeight = DrawHeading(painter, page, pages);
        // The height left is divided by the scale because the chart paints in unscaled units: 2000
        // less a heading of 100 at scale 2.0 gives 950.
        const QSize chartPage(chartWidth, int((page.height() - headingHeight) / scale));
        // Save and restore keep the shift and scale away from the next page's heading.
        painter.save();
        painter.translate(0, headingHeight);
        painter.scale(scale, scale);
        const int rows = m_chart.PaintPage(painter, chartPage, topRow);
        painter.restore();
        // Advancing by at least one row ends the loop even if a page reports no rows painted. As
        // the test comes last, a chart without rows still prints one page.
        topRow += std::max(rows, 1);
    } while (topRow < m_chart.RowCount());
    painter.end();
    return pages;
}

} // namespace vuvidovur::board
