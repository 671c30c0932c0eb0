#pragma once

#include "platform/gantt/ganttimagecache.h"
#include "platform/gantt/ganttlayout.h"
#include "platform/gantt/ganttmodel.h"
#include "platform/gantt/gantttimescale.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainterPath>

#include <array>
#include <unordered_map>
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
    quint64 rowsVersion = 0; // changes whenever a row or a header column changes
};

// Paints the chart: header, timescale, row header, periods, grid, bars and marks. Only
// rows inside the schedule area and bars and periods inside the visible time span are
// touched; tick lists and fonts are kept between paints.
class ChartPainter
{
public:
    void paint(QPainter &painter, const ChartModel &model, const Timescale &timescale, const ChartLayout &layout,
               const std::array<HeaderColumn, 5> &columns, const ChartScene &scene, const QFont &baseFont);

    void paintBar(QPainter &painter, const ChartLayout &layout, const Bar &bar, const BarStyle &style,
                  bool selectionMarked, const QFont &baseFont);

    // For a printer or a PDF: texts, row headers, bars and marks are drawn as they are, not
    // through the image caches, so that they stay text and lines on the page; fonts are sized
    // in chart pixels (`pixelsPerPoint` of them a point), which the painter maps to the page.
    void setPrinting(double pixelsPerPoint) { m_printPixelsPerPoint = pixelsPerPoint; }

private:
    bool printing() const { return m_printPixelsPerPoint > 0; }
    struct FontEntry
    {
        QFont font;
        QFontMetricsF metrics{QFont()};
        int id = 0;
    };
    struct TextKey
    {
        QString text;
        int font;
        int width;
        QRgb colour;
        bool operator==(const TextKey &other) const = default;
        friend size_t qHash(const TextKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.font, key.width, key.colour);
        }
    };
    const FontEntry &fontFor(const QString &face, int tenthsOfPoint, bool bold, bool italic, const QFont &base);
    // Draws one line in `colour`, elided to the rectangle's width. Each text is rendered once
    // into a small image and blitted from then on: far cheaper than laying out glyphs per paint.
    void drawText(QPainter &p, const QRectF &rect, Qt::Alignment alignment, const QString &text, const FontEntry &font,
                  const QColor &colour);
    const QImage &textImage(const QString &text, const FontEntry &font, const QColor &colour, int width, qreal ratio);
    const QImage &markSprite(int shape, ColorRef color, int size, qreal pixelRatio);
    // Everything that decides how a bar body looks; bars that look alike share one image.
    struct BarLook
    {
        QString text;
        ColorRef colour = 0;
        ColorRef textColour = 0;
        int pattern = 0;
        int shape = 0;
        int font = -1;
        int width = 0;
        int height = 0;
        int leftPad = 0;
        int rightPad = 0;
        int ratio = 16;
        bool selected() const
        {
            return pattern == BarPattern::SelectionMark || pattern == BarPattern::SelectionMarkFlash;
        }
        bool operator==(const BarLook &other) const = default;
        friend size_t qHash(const BarLook &look, size_t seed = 0)
        {
            return qHashMulti(seed, look.text, look.colour, look.textColour, look.pattern, look.shape, look.font,
                              look.width, look.height, look.leftPad, look.rightPad, look.ratio);
        }
    };
    static constexpr int kRingMargin = 3;
    const QImage &barSprite(const BarLook &look, const FontEntry *font);
    void paintBody(QPainter &q, const QRectF &body, const BarLook &look, const FontEntry *font);

    void paintRows(QPainter &p, const ChartModel &model, const ChartLayout &layout, const ChartScene &scene);
    void paintGrid(QPainter &p, const ChartLayout &layout, int lastRowBottom);
    void paintBarsOfRows(QPainter &p, const ChartModel &model, const ChartLayout &layout, const ChartScene &scene,
                         const QFont &baseFont);
    // The texts of the periods painted by paintRows, over them but beside the bars.
    void paintPeriodTexts(QPainter &p, const ChartModel &model, const ChartLayout &layout, const QFont &baseFont);
    void paintMark(QPainter &p, const QRectF &rect, const MarkStyle &mark);
    void paintGhost(QPainter &p, const ChartModel &model, const ChartLayout &layout, const ChartScene &scene,
                    const QFont &baseFont);
    // Every how many minor ticks a label goes so that whole labels fit: 1, 2, 4, ...
    size_t minorLabelStep(const Timescale &timescale, const ChartLayout &layout, const FontEntry &font) const;
    void paintTimescale(QPainter &p, const Timescale &timescale, const ChartLayout &layout, const ChartScene &scene,
                        const QFont &baseFont);
    void paintRowHeader(QPainter &p, const ChartModel &model, const ChartLayout &layout,
                        const std::array<HeaderColumn, 5> &columns, const ChartScene &scene, const QFont &baseFont);
    void paintRowCells(QPainter &q, const Row &row, const QRect &rect, const ChartLayout &layout,
                       const std::array<HeaderColumn, 5> &columns, bool marked, const QFont &baseFont);
    void paintCorner(QPainter &p, const ChartLayout &layout, const std::array<HeaderColumn, 5> &columns,
                     const ChartScene &scene, const QFont &baseFont);

    std::vector<GanttTime> m_majorTicks;
    std::vector<GanttTime> m_minorTicks;
    std::vector<QRect> m_lines;
    // A period text of the rows being painted: where its period shows and in which ink.
    struct PeriodText
    {
        int row;
        QRectF rect;
        QString text;
        QColor ink;
    };
    std::vector<PeriodText> m_periodTexts;
    std::vector<std::pair<double, double>> m_barSpans;
    std::unordered_map<QString, FontEntry> m_fonts; // node-based: entries keep their address
    QString m_fontKey;
    // The font asked for last.
    const FontEntry *m_lastFont = nullptr;
    QString m_lastFontFace;
    int m_lastFontSize = 0;
    bool m_lastFontBold = false;
    bool m_lastFontItalic = false;
    struct RowKey
    {
        int row;
        int height;
        int ratio;
        bool marked;
        bool operator==(const RowKey &other) const = default;
        friend size_t qHash(const RowKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.row, key.height, key.ratio, key.marked);
        }
    };
    ImageCache<TextKey> m_texts{8 << 20};
    ImageCache<quint64> m_markSprites{2 << 20};
    ImageCache<BarLook> m_barSprites{24 << 20};
    ImageCache<RowKey> m_rowImages{16 << 20};
    quint64 m_rowImagesVersion = 0;
    int m_rowImagesWidth = -1;
    qreal m_pixelRatio = 1.0;
    double m_printPixelsPerPoint = 0; // 0: painting on screen
};

} // namespace gantt
