/*
 * Paints a Gantt chart onto a QPainter: rows with coloured periods, grid lines, bars with marks
 * and labels, the ghost of a bar being placed, the time header, the row header and the corner.
 * paint() is the entry; it stores the device's pixel ratio and the visible ticks in members, then
 * calls the part painters from back to front. paintRows collects the period texts that
 * paintPeriodTexts draws, and paintGrid and paintTimescale read the stored ticks, so the order of
 * calls matters. On screen, texts, marks, bar bodies and row headers are rendered into cached
 * images and blitted; when printing, they are drawn straight on the target painter.
 */
#include "platform/gantt/ganttpainter.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

namespace gantt {

namespace {

// Also used for the drop line, the ghost's frame and the strip on a marked row header. The
// translucent tints in paintRows and paintRowCells spell out the same red, green and blue, so a
// new colour has to be entered there too.
const QColor kSelectionRing(11, 87, 208);
const QColor kNowLine(220, 38, 38);

QColor blend(const QColor &a, const QColor &b, double share)
{
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}

double luminance(const QColor &c)
{
    return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
}

// Dark text on light backgrounds, light text on dark ones.
QColor inkOn(const QColor &background)
{
    return luminance(background) > 0.55 ? QColor(31, 41, 55) : QColor(249, 250, 251);
}

// Keeps the wanted text colour unless its brightness is within 0.35 of the background's. White
// (1.0) on pure yellow (0.299 + 0.587 = 0.886) differs by 0.114, so inkOn picks the dark ink
// instead.
QColor readableOn(const QColor &wanted, const QColor &background)
{
    return std::abs(luminance(wanted) - luminance(background)) < 0.35 ? inkOn(background) : wanted;
}

// One-pixel lines as fills: far cheaper than stroking with a translucent pen.
void horizontalLine(QPainter &p, int left, int right, int y, const QColor &colour)
{
    p.fillRect(QRect(left, y, right - left + 1, 1), colour);
}

// Rounds the edges rather than the width, so two bars that share a time still share a pixel edge:
// 10.4 to 20.6 becomes 10 to 21, 11 pixels wide. The minimum of one pixel keeps very short bars
// visible and gives the sprites a size that is not zero.
QRectF snapped(const QRectF &r)
{
    const double left = std::round(r.left());
    const double top = std::round(r.top());
    return QRectF(left, top, std::max(1.0, std::round(r.right()) - left), std::max(1.0, std::round(r.bottom()) - top));
}

// Mark shapes in a unit box centred on the origin; unknown codes draw nothing.
const QPainterPath &markPath(int shape)
{
    // Built once, on first use, and indexed by the shape code. Slots that get no outline here stay
    // empty paths, which paintMark tests for. A new shape past Flag needs the array size changed
    // as well as its own outline.
    static const std::array<QPainterPath, MarkShape::Flag + 1> paths = [] {
        std::array<QPainterPath, MarkShape::Flag + 1> out;
        QPainterPath &circle = out[MarkShape::Circle];
        QPainterPath &diamond = out[MarkShape::Diamond];
        QPainterPath &up = out[MarkShape::TriangleUp];
        QPainterPath &down = out[MarkShape::TriangleDown];
        QPainterPath &square = out[MarkShape::Square];
        QPainterPath &star = out[MarkShape::Star];
        QPainterPath &cross = out[MarkShape::Cross];
        QPainterPath &flag = out[MarkShape::Flag];
        circle.addEllipse(QPointF(0, 0), 0.45, 0.45);
        diamond.moveTo(0, -0.5);
        diamond.lineTo(0.5, 0);
        diamond.lineTo(0, 0.5);
        diamond.lineTo(-0.5, 0);
        diamond.closeSubpath();
        up.moveTo(0, -0.5);
        up.lineTo(0.5, 0.42);
        up.lineTo(-0.5, 0.42);
        up.closeSubpath();
        down.moveTo(-0.5, -0.42);
        down.lineTo(0.5, -0.42);
        down.lineTo(0, 0.5);
        down.closeSubpath();
        square.addRect(QRectF(-0.4, -0.4, 0.8, 0.8));
        // Ten points, alternating between the outer and the inner radius, start at the top and go
        // round in steps of 36 degrees. The shift of 0.04 centres the star in height: its tips
        // would reach from -0.52 to 0.42, and with the shift they reach from -0.48 to 0.46.
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 == 0 ? 0.52 : 0.22;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const QPointF point(radius * std::cos(angle), radius * std::sin(angle) + 0.04);
            i == 0 ? star.moveTo(point) : star.lineTo(point);
        }
        star.closeSubpath();
        const double arm = 0.17;
        cross.moveTo(-arm, -0.5);
        cross.lineTo(arm, -0.5);
        cross.lineTo(arm, -arm);
        cross.lineTo(0.5, -arm);
        cross.lineTo(0.5, arm);
        cross.lineTo(arm, arm);
        cross.lineTo(arm, 0.5);
        cross.lineTo(-arm, 0.5);
        cross.lineTo(-arm, arm);
        cross.lineTo(-0.5, arm);
        cross.lineTo(-0.5, -arm);
        cross.lineTo(-arm, -arm);
        cross.closeSubpath();
        flag.moveTo(-0.4, -0.5);
        flag.lineTo(0.5, -0.22);
        flag.lineTo(-0.22, 0.06);
        flag.lineTo(-0.22, 0.5);
        flag.lineTo(-0.4, 0.5);
        flag.closeSubpath();
        return out;
    }();
    static const QPainterPath none;
    return shape >= 0 && size_t(shape) < paths.size() ? paths[size_t(shape)] : none;
}

// A mark of `size` pixels centred on `centre`.
void drawMarkShape(QPainter &painter, QPointF centre, int shape, ColorRef color, int size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(centre);
    painter.scale(size, size);
    const QColor colour = toQColor(color);
    // A white halo and a dark rim keep the mark visible on a bar of the same colour.
    painter.setPen(QPen(Qt::white, 3.0 / size));
    painter.drawPath(markPath(shape));
    painter.setPen(QPen(colour.darker(190), 1.2 / size));
    painter.setBrush(colour);
    painter.drawPath(markPath(shape));
    painter.restore();
}

} // namespace

// Red sits in the lowest byte, then green, then blue: 0x00D0570B gives red 11, green 87, blue 208.
// The top byte is ignored and the colour is opaque.
QColor toQColor(ColorRef value)
{
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Inverse of toQColor, with the same byte order. Alpha is dropped, so a translucent colour comes
// back opaque.
ColorRef toColorRef(const QColor &color)
{
    return ColorRef(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

// Returns the cached font with its metrics, made from base on first request. An empty face keeps
// the base family and a size of 0 keeps the base size. Since base is not part of the key, entries
// belong to the base font they were made from. Callers hold the reference across further calls, as
// paintTimescale does with two fonts, so the container must not move its entries on insertion.
const ChartPainter::FontEntry &ChartPainter::fontFor(const QString &face, int tenthsOfPoint, bool bold, bool italic,
                                                     const QFont &base)
{
    // Most calls ask for the font of the call before.
    if (m_lastFont && m_lastFontSize == tenthsOfPoint && m_lastFontBold == bold && m_lastFontItalic == italic
        && m_lastFontFace == face)
        return *m_lastFont;
    // The key is the face, a bar and one number in which the two lowest bits are bold and italic:
    // 8 points bold is 80 * 4 + 2 = 322. The member string is reused so that a lookup need not
    // allocate a new one.
    m_fontKey.clear();
    m_fontKey += face;
    m_fontKey += QChar(u'|');
    m_fontKey += QString::number(tenthsOfPoint * 4 + (bold ? 2 : 0) + (italic ? 1 : 0));
    auto it = m_fonts.find(m_fontKey);
    if (it == m_fonts.end()) {
        QFont font = base;
        if (!face.trimmed().isEmpty())
            font.setFamily(face);
        // Sizes are held between 5 and 40 points: a request for 30 tenths becomes 5.0 points.
        if (tenthsOfPoint > 0)
            font.setPointSizeF(std::clamp(tenthsOfPoint, 50, 400) / 10.0);
        font.setBold(bold);
        font.setItalic(italic);
        // On paper the point size is turned into device pixels, so 7.5 points at 4 pixels per
        // point gives 30. A base font that is sized in pixels reports a point size of -1 and is
        // left as it is.
        if (printing() && font.pointSizeF() > 0)
            font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * m_printPixelsPerPoint))));
        // The id is the number of entries before the insertion, which makes it unique as long as
        // entries are not removed one by one. The text and bar image keys use it in place of the
        // font itself.
        it = m_fonts.emplace(m_fontKey, FontEntry{font, QFontMetricsF(font), int(m_fonts.size())}).first;
    }
    // m_lastFont points into m_fonts, so whatever empties that container must reset this pointer
    // as well.
    m_lastFont = &it->second;
    m_lastFontFace = face;
    m_lastFontSize = tenthsOfPoint;
    m_lastFontBold = bold;
    m_lastFontItalic = italic;
    return it->second;
}

// Renders one line of text into a transparent image, or returns the one made before. A negative
// width asks for the whole text, otherwise it is elided to that width. The key combines font id
// and pixel ratio as id * 64 + ratio * 4, so ratio 1.5 adds 6; the two parts stay apart while the
// ratio is below 16.
const QImage &ChartPainter::textImage(const QString &text, const FontEntry &font, const QColor &colour, int width,
                                      qreal ratio)
{
    return m_texts.get(TextKey{text, font.id * 64 + int(ratio * 4), width, colour.rgba()}, [&] {
        const QString shown = width < 0 ? text : font.metrics.elidedText(text, Qt::ElideRight, width);
        // Two extra pixels leave one on each side for glyphs that reach past their advance width.
        // The text is drawn at x = 1 to match, and drawText takes this border into account when it
        // places the image.
        const QSize size(int(std::ceil(font.metrics.horizontalAdvance(shown))) + 2,
                         int(std::ceil(font.metrics.height())));
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        if (!shown.isEmpty()) {
            QPainter painter(&image);
            painter.setFont(font.font);
            painter.setPen(colour);
            painter.drawText(QPointF(1, font.metrics.ascent()), shown);
        }
        return image;
    });
}

// Draws one elided line, centred in height whatever vertical alignment is passed. Printing goes
// through the painter's own text drawing so that the output is not tied to screen pixels; on
// screen a cached image from textImage is placed. Rectangles under four pixels wide are skipped.
void ChartPainter::drawText(QPainter &p, const QRectF &rect, Qt::Alignment alignment, const QString &text,
                            const FontEntry &font, const QColor &colour)
{
    if (text.isEmpty() || rect.width() < 4)
        return;
    if (printing()) {
        p.setFont(font.font);
        p.setPen(colour);
        p.drawText(rect, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                   font.metrics.elidedText(text, Qt::ElideRight, rect.width()));
        return;
    }
    const qreal ratio = m_pixelRatio;
    // The whole text when it fits; else an elided one, its width rounded down to a few
    // pixels so that a bar one pixel wider or narrower reuses the same image.
    const QImage *image = &textImage(text, font, colour, -1, ratio);
    if (image->deviceIndependentSize().width() - 2 > rect.width())
        image = &textImage(text, font, colour, int(rect.width()) / 6 * 6, ratio);
    // The image carries a one-pixel border on either side, so it starts one pixel before the left
    // edge, or ends one pixel past the right edge, to bring the text itself flush. The final
    // rounding puts the image on whole logical coordinates to keep glyphs sharp. An elided width
    // of 100 was looked up as 100 / 6 * 6 = 96.
    const QSizeF size = image->deviceIndependentSize();
    double x = rect.left() - 1;
    if (alignment & Qt::AlignRight)
        x = rect.right() - size.width() + 1;
    else if (alignment & Qt::AlignHCenter)
        x = rect.center().x() - size.width() / 2.0;
    p.drawImage(QPointF(std::round(x), std::round(rect.center().y() - size.height() / 2.0)), *image);
}

const QImage &ChartPainter::markSprite(int shape, ColorRef color, int size, qreal pixelRatio)
{
    // Packs the look of a mark into 64 bits: shape from bit 56, size in 12 bits from 44, pixel
    // ratio in sixteenths in 12 bits from 32, and the colour in the low 32. A ratio of 1.5 is
    // stored as 24. Sizes of 4096 and more would wrap and share a key with smaller ones.
    const quint64 key = (quint64(shape) << 56) | (quint64(size & 0xFFF) << 44)
                        | (quint64(int(pixelRatio * 16) & 0xFFF) << 32) | quint64(quint32(color));
    return m_markSprites.get(key, [&] {
        // Two pixels of room on each side hold the outer half of the three-pixel halo. paintMark
        // repeats this size + 4 to place the sprite, so the two must change together.
        const int extent = size + 4;
        QImage sprite(QSize(extent, extent) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        sprite.setDevicePixelRatio(pixelRatio);
        sprite.fill(Qt::transparent);
        QPainter painter(&sprite);
        drawMarkShape(painter, QPointF(extent / 2.0, extent / 2.0), shape, color, size);
        painter.end();
        return sprite;
    });
}

// Paints one full frame. Everything on the schedule is clipped to its rectangle and drawn between
// one save and restore; the headers follow, and each sets up its own clip.
void ChartPainter::paint(QPainter &p, const ChartModel &model, const Timescale &timescale, const ChartLayout &layout,
                         const std::array<HeaderColumn, 5> &columns, const ChartScene &scene, const QFont &baseFont)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    // Has to be set before any part is painted, because it enters the image keys and the size of
    // the images.
    m_pixelRatio = p.device()->devicePixelRatioF();
    const QRect schedule = layout.scheduleRect();
    const int lastRow = layout.lastVisibleRow();
    // The bottom is exclusive: the end of the last visible row, but not past the schedule. Without
    // rows it is the schedule's top, so the first fill below is empty and the second covers the
    // whole area.
    const int rowsBottom = lastRow >= 0
                               ? std::min(schedule.bottom() + 1, layout.rowY(lastRow) + layout.rowHeightPixels(lastRow))
                               : schedule.top();
    p.fillRect(QRect(schedule.left(), schedule.top(), schedule.width(), rowsBottom - schedule.top()),
               toQColor(scene.scheduleAreaColor));
    p.fillRect(QRect(schedule.left(), rowsBottom, schedule.width(), schedule.bottom() + 1 - rowsBottom),
               toQColor(scene.rowAreaColor));

    p.save();
    p.setClipRect(schedule);
    paintRows(p, model, layout, scene);
    // The visible ticks are gathered once here, for paintGrid now and for minorLabelStep and
    // paintTimescale later, so grid lines and header lines come from the same times.
    timescale.minorTicks(layout.firstTime(), layout.lastTime(), m_minorTicks);
    timescale.majorTicks(layout.firstTime(), layout.lastTime(), m_majorTicks);
    paintGrid(p, layout, rowsBottom);
    if (scene.now != kNoTime && scene.now >= layout.firstTime() && scene.now <= layout.lastTime()) {
        // The half pixel puts the one-pixel pen on the middle of a pixel column. The line is drawn
        // ahead of the bars, so bars cover it.
        const double x = std::round(layout.xOf(scene.now)) + 0.5;
        p.setPen(QPen(kNowLine, 1.0));
        p.drawLine(QPointF(x, schedule.top()), QPointF(x, rowsBottom));
    }
    paintBarsOfRows(p, model, layout, scene, baseFont);
    paintPeriodTexts(p, model, layout, baseFont);
    paintGhost(p, model, layout, scene, baseFont);
    p.restore();

    paintTimescale(p, timescale, layout, scene, baseFont);
    paintRowHeader(p, model, layout, columns, scene, baseFont);
    paintCorner(p, layout, columns, scene, baseFont);
}

// Paints period backgrounds row by row, then the tint of the selected or drop row over them. A
// negative first row, which stands for no rows, ends the loop at once.
void ChartPainter::paintRows(QPainter &p, const ChartModel &model, const ChartLayout &layout, const ChartScene &scene)
{
    const int first = layout.firstVisibleRow();
    const int last = layout.lastVisibleRow();
    const QRect schedule = layout.scheduleRect();
    const GanttTime from = layout.firstTime();
    const GanttTime to = layout.lastTime();
    m_periodTexts.clear();
    for (int row = first; row >= 0 && row <= last; ++row) {
        const int y = layout.rowY(row);
        const int height = layout.rowHeightPixels(row);
        model.forEachPeriod(row, from, to, [&](const Period &period) {
            // Periods are cut to the schedule's visible width, so a text collected below is placed
            // in the part that shows and not in the part scrolled out. The right limit is
            // exclusive, hence + 1; a period that rounds to nothing is left out.
            const double left = std::max<double>(schedule.left(), std::round(layout.xOf(period.start)));
            const double right = std::min<double>(schedule.right() + 1, std::round(layout.xOf(period.finish)));
            if (right <= left)
                return;
            p.fillRect(QRectF(left, y, right - left, height), toQColor(period.color));
            // Only a stretch wider than 120 pixels in a row at least 18 high gets a text. It is
            // stored rather than drawn, as its place depends on the bars of the row.
            if (!period.text.isEmpty() && right - left > 120 && height >= 18) {
                QColor ink = inkOn(toQColor(period.color));
                ink.setAlpha(110);
                m_periodTexts.push_back({row, QRectF(left, y, right - left, height - 1), period.text, ink});
            }
        });
        if (row == scene.selectedRow || row == scene.dropRow)
            p.fillRect(QRect(schedule.left(), y, schedule.width(), height),
                       QColor(11, 87, 208, row == scene.dropRow ? 40 : 22));
    }
}

void ChartPainter::paintGrid(QPainter &p, const ChartLayout &layout, int rowsBottom)
{
    const QRect schedule = layout.scheduleRect();
    // Tall translucent fills are split into short pieces: the raster engine hands a fill of
    // many scan lines to its thread pool, which costs more than the few pixels of a line.
    constexpr int kPiece = 90;
    auto paintTicks = [&](const std::vector<GanttTime> &ticks, const QColor &colour) {
        m_lines.clear();
        for (const GanttTime tick : ticks) {
            const int x = int(std::round(layout.xOf(tick)));
            if (x <= schedule.left() || x > schedule.right())
                continue;
            for (int top = schedule.top(); top < rowsBottom; top += kPiece)
                m_lines.emplace_back(x, top, 1, std::min(kPiece, rowsBottom - top));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRects(m_lines.data(), int(m_lines.size()));
    };
    paintTicks(m_minorTicks, QColor(15, 23, 42, 20));
    paintTicks(m_majorTicks, QColor(15, 23, 42, 48));
    const QColor rowLine(15, 23, 42, 22);
    for (int row = layout.firstVisibleRow(), last = layout.lastVisibleRow(); row >= 0 && row <= last; ++row)
        horizontalLine(p, schedule.left(), schedule.right(), layout.rowY(row) + layout.rowHeightPixels(row) - 1,
                       rowLine);
}

// Draws the bars that touch the visible time span, in the order barsInRow gives, so later bars lie
// over earlier ones. The margin is 16 pixels turned into time: at 0.01 pixels per second it is
// 1600 seconds. At a scale of zero it is 0, which avoids the division.
void ChartPainter::paintBarsOfRows(QPainter &p, const ChartModel &model, const ChartLayout &layout,
                                   const ChartScene &scene, const QFont &baseFont)
{
    const GanttTime from = layout.firstTime();
    const GanttTime to = layout.lastTime();
    // Bars narrower than a few pixels still show, so the culling margin covers them.
    const GanttTime margin = layout.pixelsPerSecond() > 0 ? GanttTime(16.0 / layout.pixelsPerSecond()) : 0;
    for (int row = layout.firstVisibleRow(), last = layout.lastVisibleRow(); row >= 0 && row <= last; ++row) {
        for (const qint16 index : model.barsInRow(row)) {
            const Bar &bar = model.bar(index);
            if (!bar.hasTimes() || bar.finish < from - margin || bar.start > to + margin)
                continue;
            // The bar being moved stays in its old place but faded, while paintGhost draws it at
            // full strength in the new one. The opacity must go back to 1.0 afterwards or the
            // following bars would fade too.
            if (index == scene.ghost.bar)
                p.setOpacity(0.35);
            paintBar(p, layout, bar, model.styleOf(bar.style), scene.selectionMarked, baseFont);
            if (index == scene.ghost.bar)
                p.setOpacity(1.0);
        }
    }
}

void ChartPainter::paintPeriodTexts(QPainter &p, const ChartModel &model, const ChartLayout &layout,
                                    const QFont &baseFont)
{
    if (m_periodTexts.empty())
        return;
    const FontEntry &font = fontFor({}, 75, false, false, baseFont);
    constexpr double kPad = 6; // clear of the bar and of the marks on its ends
    for (const PeriodText &period : m_periodTexts) {
        // The text goes at the right end of the last stretch of the period that no bar covers
        // and that holds the whole text: never hidden under a bar nor drawn over one. With no
        // such stretch it is left out.
        m_barSpans.clear();
        for (const qint16 index : model.barsInRow(period.row)) {
            const Bar &bar = model.bar(index);
            if (!bar.hasTimes())
                continue;
            const QRectF body = layout.barRect(bar, model.styleOf(bar.style));
            if (body.right() > period.rect.left() && body.left() < period.rect.right())
                m_barSpans.emplace_back(body.left(), body.right());
        }
        // The sweep below needs the spans ordered by their left edge. Take a period from 0 to 400,
        // bars at 100-200 and 150-300, and 80 pixels needed: the gap 0-100 fits, so bestRight is
        // 100; the bars overlap, so there is no gap between them; 300-400 fits and bestRight ends
        // at 400. The text box then runs from 320 to 394.
        std::sort(m_barSpans.begin(), m_barSpans.end());
        const double needed = font.metrics.horizontalAdvance(period.text) + 2 * kPad;
        // -1 stands for no gap found, which works because gaps lie inside the schedule and so end
        // at positive coordinates.
        double bestRight = -1;
        double freeFrom = period.rect.left();
        auto consider = [&](double freeTo) {
            if (freeTo - freeFrom >= needed)
                bestRight = freeTo;
        };
        for (const auto &[barLeft, barRight] : m_barSpans) {
            consider(std::min(barLeft, period.rect.right()));
            // The maximum matters when a short bar lies within a longer one: its earlier end must
            // not reopen space that the longer bar covers.
            freeFrom = std::max(freeFrom, barRight);
        }
        consider(period.rect.right());
        if (bestRight < 0)
            continue;
        drawText(p, QRectF(bestRight - needed, period.rect.top(), needed - kPad, period.rect.height()),
                 Qt::AlignRight | Qt::AlignVCenter, period.text, font, period.ink);
    }
}

// Collects what determines the pixels of a bar's body in a BarLook, gets the body drawn from it,
// and puts the marks on top. On screen the look doubles as the cache key, so a new property that
// affects paintBody has to be added to the look, or bars would be given a sprite drawn for another
// one.
void ChartPainter::paintBar(QPainter &p, const ChartLayout &layout, const Bar &bar, const BarStyle &style,
                            bool selectionMarked, const QFont &baseFont)
{
    const QRectF body = snapped(layout.barRect(bar, style));
    BarLook look;
    look.colour = style.bodyColor;
    look.pattern = style.bodyPattern;
    // With selection marking off, the two selected patterns fall back to their unselected
    // counterparts, which also lets such bars share sprites with ordinary ones.
    if (!selectionMarked)
        look.pattern = look.pattern == BarPattern::SelectionMark        ? BarPattern::Plain
                       : look.pattern == BarPattern::SelectionMarkFlash ? BarPattern::Flash
                                                                        : look.pattern;
    look.shape = style.bodyShape;
    look.width = int(body.width());
    look.height = int(body.height());
    look.ratio = int(m_pixelRatio * 16);
    const FontEntry *font = nullptr;
    // Bars too small for text leave the look's text and font unset, so bars that differ only in a
    // text that would not show share one sprite. The bar's own text comes first, then the style's
    // text, then the style's caption.
    if (style.textVisible && body.width() > 24 && body.height() >= 9) {
        look.text = !bar.text.isEmpty() ? bar.text : !style.text.isEmpty() ? style.text : style.caption;
        if (!look.text.isEmpty()) {
            font = &fontFor(style.fontFace, style.fontSize, style.textBold, style.textItalic, baseFont);
            look.font = font->id;
            look.textColour = style.textColor;
            // Keep clear of the end caps and of the marks that sit on the bar's ends.
            const int pad = style.bodyShape == BarShape::Capped ? 7 : 5;
            // A mark is centred on the bar's end, so half of it covers the body: a mark 16 wide
            // asks for 8 + 4 = 12 pixels, more than the plain pad of 5 or 7.
            look.leftPad = style.firstMark.shape != MarkShape::None
                               ? std::max(pad, int(layout.markRect(bar, style.firstMark, false).width() / 2) + 4)
                               : pad;
            look.rightPad = style.secondMark.shape != MarkShape::None
                                ? std::max(pad, int(layout.markRect(bar, style.secondMark, true).width() / 2) + 4)
                                : pad;
        }
    }
    if (printing()) {
        p.save();
        paintBody(p, body, look, font);
        p.restore();
    } else {
        // The sprite of a selected bar has a border for the ring, so it is drawn that much further
        // up and left to keep the body itself in place.
        const int margin = look.selected() ? kRingMargin : 0;
        p.drawImage(QPointF(body.left() - margin, body.top() - margin), barSprite(look, font));
    }

    if (style.firstMark.shape != MarkShape::None)
        paintMark(p, layout.markRect(bar, style.firstMark, false), style.firstMark);
    if (style.secondMark.shape != MarkShape::None)
        paintMark(p, layout.markRect(bar, style.secondMark, true), style.secondMark);
}

// Renders a bar's body, and the ring if selected, at the origin; the result holds no position, so
// equal bars anywhere on the chart can share it.
const QImage &ChartPainter::barSprite(const BarLook &look, const FontEntry *font)
{
    return m_barSprites.get(look, [&] {
        const int margin = look.selected() ? kRingMargin : 0;
        // A square body without a ring covers the whole image, so it needs neither an alpha
        // channel nor clearing. A new shape that leaves pixels untouched must be excluded here, or
        // uninitialised memory would show through.
        const bool opaque = margin == 0 && look.shape != BarShape::Rounded;
        const qreal ratio = look.ratio / 16.0;
        QImage sprite(QSize(look.width + 2 * margin, look.height + 2 * margin) * ratio,
                      opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        sprite.setDevicePixelRatio(ratio);
        if (!opaque)
            sprite.fill(Qt::transparent);
        QPainter q(&sprite);
        q.translate(margin, margin);
        paintBody(q, QRectF(0, 0, look.width, look.height), look, font);
        q.end();
        return sprite;
    });
}

// Draws a bar's fill, outline, ring and text at the given place, for sprites and for print alike.
// It changes pen, brush and font without restoring them, which is why paintBar wraps the printing
// call in save and restore.
void ChartPainter::paintBody(QPainter &q, const QRectF &body, const BarLook &look, const FontEntry *font)
{
    const QColor colour = toQColor(look.colour);
    const int pattern = look.pattern;
    const bool dashed = pattern == BarPattern::Flash || pattern == BarPattern::SelectionMarkFlash;
    const bool pale = dashed || pattern == BarPattern::Hatched;
    const QColor fill = pale ? blend(colour, Qt::white, 0.28) : colour;
    const QColor edge = colour.darker(155);
    // Rounded ends shrink on narrow bars; below two pixels the bar is drawn square.
    const double radius = look.shape == BarShape::Rounded
                              ? std::floor(std::min({body.height() / 2.0, 6.0, (body.width() - 2) / 2.0}))
                              : 0.0;
    const bool rounded = radius >= 2;
    // Moved in by half a pixel so that the one-pixel outline falls on whole pixels just inside the
    // body.
    const QRectF inner = body.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPen outline(edge, 1.0, dashed ? Qt::DashLine : Qt::SolidLine);
    if (rounded) {
        q.setRenderHint(QPainter::Antialiasing, true);
        q.setPen(outline);
        q.setBrush(fill);
        q.drawRoundedRect(inner, radius, radius);
        if (pattern == BarPattern::Hatched) {
            q.setPen(Qt::NoPen);
            q.setBrush(QBrush(edge, Qt::BDiagPattern));
            q.drawRoundedRect(inner, radius, radius);
        }
        q.setRenderHint(QPainter::Antialiasing, false);
    } else {
        q.fillRect(body, fill);
        if (pattern == BarPattern::Hatched)
            q.fillRect(body, QBrush(edge, Qt::BDiagPattern));
        if (look.shape == BarShape::Capped && body.width() >= 10) {
            // End caps set this shape apart: work that has started or is closed.
            const double cap = std::min(4.0, body.width() / 4.0);
            q.fillRect(QRectF(body.left(), body.top(), cap, body.height()), edge);
            q.fillRect(QRectF(body.right() - cap, body.top(), cap, body.height()), edge);
        }
        q.setPen(outline);
        q.setBrush(Qt::NoBrush);
        q.drawRect(inner);
    }
    if (look.selected()) {
        q.setRenderHint(QPainter::Antialiasing, true);
        q.setPen(QPen(kSelectionRing, 2.0));
        q.setBrush(Qt::NoBrush);
        // The two-pixel pen runs two pixels outside the body and so covers the band from one to
        // three pixels out. kRingMargin must be at least 3 or the sprite would cut the ring off.
        q.drawRoundedRect(body.adjusted(-2.0, -2.0, 2.0, 2.0), radius + 2.0, radius + 2.0);
        q.setRenderHint(QPainter::Antialiasing, false);
    }
    if (font) {
        const QRectF textRect = body.adjusted(look.leftPad, 0, -look.rightPad, 0);
        if (textRect.width() > 8) {
            q.setFont(font->font);
            // Contrast is checked against the fill as painted, which for dashed and hatched bars
            // is much paler than the style's colour.
            q.setPen(readableOn(toQColor(look.textColour), fill));
            // A text cut down to a letter or two says nothing: then the bar stays plain.
            const QString shown = font->metrics.elidedText(look.text, Qt::ElideRight, textRect.width());
            // The ellipsis counts towards the four characters. Where it is a single character,
            // "Pump test" cut to three letters and the ellipsis is still drawn, but cut to two
            // letters and the ellipsis it is dropped. A text shorter than four characters appears
            // whole or not at all unless its cut form is as long.
            if (shown == look.text || shown.size() >= std::min<qsizetype>(look.text.size(), 4))
                q.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
    }
}

void ChartPainter::paintMark(QPainter &p, const QRectF &rect, const MarkStyle &mark)
{
    if (markPath(mark.shape).isEmpty())
        return;
    // The size comes from the height of the rectangle and is at least 7 pixels, so marks stay
    // recognisable in low rows.
    const int size = int(std::lround(std::max(7.0, rect.height())));
    if (printing()) {
        drawMarkShape(p, rect.center(), mark.shape, mark.color, size);
        return;
    }
    const QImage &sprite = markSprite(mark.shape, mark.color, size, m_pixelRatio);
    const double extent = size + 4;
    p.drawImage(QPointF(std::round(rect.center().x() - extent / 2.0), std::round(rect.center().y() - extent / 2.0)),
                sprite);
}

// Draws the drop line and the ghost, which depend on separate fields of the scene, so either can
// appear alone. It leaves antialiasing, pen, brush and font changed and relies on the restore that
// follows it in paint(); anything painted in between would inherit them.
void ChartPainter::paintGhost(QPainter &p, const ChartModel &model, const ChartLayout &layout, const ChartScene &scene,
                              const QFont &baseFont)
{
    if (scene.dropTime != kNoTime && scene.dropRow >= 0) {
        const double x = std::round(layout.xOf(scene.dropTime)) + 0.5;
        const int y = layout.rowY(scene.dropRow);
        p.setPen(QPen(kSelectionRing, 2.0));
        p.drawLine(QPointF(x, y), QPointF(x, y + layout.rowHeightPixels(scene.dropRow)));
    }
    // A negative index means that no bar is being placed. The index is also checked against the
    // model before the placed copy, with its own times and style, is drawn.
    if (scene.ghost.bar < 0 || !model.isBar(scene.ghost.bar))
        return;
    const Bar &ghost = scene.ghost.placed;
    const BarStyle &style = model.styleOf(ghost.style);
    paintBar(p, layout, ghost, style, scene.selectionMarked, baseFont);
    const QRectF body = snapped(layout.barRect(ghost, style));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kSelectionRing, 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(body.adjusted(-1.5, -1.5, 1.5, 1.5));

    // A label with the times the bar will get.
    const QString label = QLocale::system().toString(dateOf(ghost.start), QStringLiteral("d MMM  "))
                          + timeOf(ghost.start).toString(QStringLiteral("HH:mm")) + QStringLiteral(" \u2013 ")
                          + timeOf(ghost.finish).toString(QStringLiteral("HH:mm"));
    const FontEntry &font = fontFor({}, 80, true, false, baseFont);
    p.setFont(font.font);
    const QSizeF size(font.metrics.horizontalAdvance(label) + 12, font.metrics.height() + 4);
    // The label sits four pixels above the bar. If that would put it over the schedule's top edge,
    // where the clip would cut it, it moves below the bar instead.
    QRectF pill(QPointF(body.left(), body.top() - size.height() - 4), size);
    if (pill.top() < layout.scheduleRect().top())
        pill.moveTop(body.bottom() + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(17, 24, 39, 225));
    p.drawRoundedRect(pill, 4, 4);
    p.setPen(Qt::white);
    p.drawText(pill, Qt::AlignCenter, label);
}

// Returns how many ticks one label has to span. With a widest label of 30 pixels and ticks 10
// apart, 38 are needed: 1, 2 and then 4 ticks are tried, and 4 gives 40. Doubling means the ticks
// labelled at a coarse step are also labelled at the finer ones. Reads m_minorTicks, so paint()
// must have filled it.
size_t ChartPainter::minorLabelStep(const Timescale &timescale, const ChartLayout &layout, const FontEntry &font) const
{
    if (m_minorTicks.size() < 2)
        return 1;
    double widest = 0;
    for (const GanttTime tick : m_minorTicks)
        widest = std::max(widest, font.metrics.horizontalAdvance(timescale.minorLabel(tick)));
    // The first two ticks stand for the spacing of all. The minimum of one pixel keeps the product
    // below growing when ticks fall together.
    const double spacing = std::max(1.0, layout.xOf(m_minorTicks[1]) - layout.xOf(m_minorTicks[0]));
    size_t step = 1;
    while (step * spacing < widest + 8 && step < m_minorTicks.size())
        step = step < 2 ? 2 : step * 2;
    return step;
}

// The upper half carries the major units and the lower half the minor ones, both from the ticks
// that paint() gathered. Text is not drawn over a neighbouring label, because each label is given
// just the space up to the next labelled tick.
void ChartPainter::paintTimescale(QPainter &p, const Timescale &timescale, const ChartLayout &layout,
                                  const ChartScene &scene, const QFont &baseFont)
{
    const QRect area = layout.timescaleRect();
    if (area.isEmpty())
        return;
    const QColor background = toQColor(scene.timescaleColor);
    const QColor ink = inkOn(background);
    const QColor line = luminance(background) > 0.55 ? QColor(15, 23, 42, 40) : QColor(255, 255, 255, 60);
    p.save();
    p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(area, background);
    const int middle = area.top() + area.height() / 2;

    const FontEntry &major = fontFor({}, 0, true, false, baseFont);
    for (size_t i = 0; i < m_majorTicks.size(); ++i) {
        const double left = layout.xOf(m_majorTicks[i]);
        const double right = i + 1 < m_majorTicks.size() ? layout.xOf(m_majorTicks[i + 1]) : area.right() + 1;
        const int x = int(std::round(left));
        if (x > area.left()) {
            p.setPen(line);
            p.drawLine(x, area.top() + 4, x, area.bottom());
        }
        // The label sticks to the left edge while its period is partly scrolled out.
        const double textLeft = std::max<double>(left, area.left()) + 8;
        const double width = right - textLeft - 4;
        if (width < 12)
            continue;
        drawText(p, QRectF(textLeft, area.top(), width, middle - area.top()), Qt::AlignLeft | Qt::AlignVCenter,
                 timescale.majorLabel(m_majorTicks[i]), major, ink);
    }

    const FontEntry &minor = fontFor({}, 0, false, false, baseFont);
    QColor minorInk = ink;
    minorInk.setAlpha(200);
    // Where the ticks are too close for their whole labels, only every n-th tick is labelled
    // (counted from the start of the timescale's unit run, so the labels stay put while
    // scrolling), each label over the space of n ticks: a label is never cut short.
    const size_t labelStep = minorLabelStep(timescale, layout, minor);
    for (size_t i = 0; i < m_minorTicks.size(); ++i) {
        const double left = layout.xOf(m_minorTicks[i]);
        const int x = int(std::round(left));
        if (x > area.left()) {
            p.setPen(line);
            p.drawLine(x, middle, x, area.bottom());
        }
        // Numbers the tick by dividing its time by the unit's length, not by its place in the
        // list, whose start shifts while scrolling. With a length of 3600 and a step of 4, the
        // tick at 28800 is number 8 and labelled, while 25200 is number 7 and skipped. The doubled
        // modulo brings negative remainders into range for times before zero.
        const qint64 index = std::llround(double(m_minorTicks[i]) / double(timescale.minorTickLength(m_minorTicks[i])));
        if (((index % qint64(labelStep)) + qint64(labelStep)) % qint64(labelStep) != 0)
            continue;
        const size_t next = i + labelStep;
        // When the labelled span runs past the gathered ticks, the last visible time stands in for
        // its end.
        const double right =
            next < m_minorTicks.size() ? layout.xOf(m_minorTicks[next]) : layout.xOf(layout.lastTime());
        // A span partly scrolled out has its label centred in the part that shows, and only
        // when the whole label fits there: a label cut at the edge reads as another time.
        const double shownLeft = std::max<double>(left, area.left()) + 2;
        const double shownRight = std::min<double>(right, area.right() + 1) - 2;
        const QString label = timescale.minorLabel(m_minorTicks[i]);
        if (shownRight - shownLeft < std::max(10.0, minor.metrics.horizontalAdvance(label)))
            continue;
        drawText(p, QRectF(shownLeft, middle, shownRight - shownLeft, area.bottom() + 1 - middle), Qt::AlignCenter,
                 label, minor, minorInk);
    }
    p.setPen(line);
    p.drawLine(area.left(), middle, area.right(), middle);
    p.setPen(QColor(15, 23, 42, 70));
    p.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
    p.restore();
}

void ChartPainter::paintRowHeader(QPainter &p, const ChartModel &model, const ChartLayout &layout,
                                  const std::array<HeaderColumn, 5> &columns, const ChartScene &scene,
                                  const QFont &baseFont)
{
    const QRect area = layout.rowHeaderRect();
    if (area.isEmpty())
        return;
    p.save();
    p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int last = layout.lastVisibleRow();
    const int rowsBottom = last >= 0 ? layout.rowY(last) + layout.rowHeightPixels(last) : area.top();
    if (rowsBottom <= area.bottom())
        p.fillRect(QRect(area.left(), rowsBottom, area.width(), area.bottom() + 1 - rowsBottom),
                   toQColor(scene.rowAreaColor));
    // Each row's header is painted once into an image and blitted until a row or column changes.
    if (m_rowImagesVersion != scene.rowsVersion || m_rowImagesWidth != area.width()) {
        m_rowImages.clear();
        m_rowImagesVersion = scene.rowsVersion;
        m_rowImagesWidth = area.width();
    }
    for (int row = layout.firstVisibleRow(); row >= 0 && row <= last; ++row) {
        const int height = layout.rowHeightPixels(row);
        const bool marked = row == scene.selectedRow || row == scene.dropRow;
        if (printing()) {
            paintRowCells(p, model.row(row), QRect(area.left(), layout.rowY(row), area.width(), height), layout,
                          columns, marked, baseFont);
            continue;
        }
        const QImage &image = m_rowImages.get(RowKey{row, height, int(m_pixelRatio * 16), marked}, [&] {
            // No alpha channel and no clearing are needed, since paintRowCells begins by filling
            // the whole rectangle.
            QImage rendered(QSize(area.width(), height) * m_pixelRatio, QImage::Format_RGB32);
            rendered.setDevicePixelRatio(m_pixelRatio);
            QPainter q(&rendered);
            paintRowCells(q, model.row(row), QRect(0, 0, area.width(), height), layout, columns, marked, baseFont);
            return rendered;
        });
        p.drawImage(QPoint(area.left(), layout.rowY(row)), image);
    }
    p.setPen(QColor(15, 23, 42, 70));
    p.drawLine(area.right(), area.top(), area.right(), area.bottom());
    p.restore();
}

// Paints one row's header into rect, which lies at the origin for a cached image and at the row's
// place on the page when printing; all positions are therefore taken from rect.
void ChartPainter::paintRowCells(QPainter &q, const Row &row, const QRect &rect, const ChartLayout &layout,
                                 const std::array<HeaderColumn, 5> &columns, bool marked, const QFont &baseFont)
{
    const QColor background = toQColor(row.color);
    q.fillRect(rect, background);
    if (marked) {
        q.fillRect(rect, QColor(11, 87, 208, 30));
        q.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), kSelectionRing);
    }
    const FontEntry &font = fontFor(row.fontFace, row.fontSize, row.bold, row.italic, baseFont);
    q.setFont(font.font);
    q.setPen(readableOn(toQColor(row.textColor), background));
    for (size_t c = 0; c < columns.size(); ++c) {
        // The layout counts these columns from 1 and the arrays from 0. Text starts 8 pixels in
        // and ends 6 before the column's edge: 100 pixels of column leave 86 for it. Columns of 12
        // pixels or less stay blank.
        const int width = layout.columnWidth(int(c) + 1);
        if (width <= 12 || row.cells[c].isEmpty())
            continue;
        const QRectF cell(rect.left() + layout.columnLeft(int(c) + 1) + 8, rect.top(), width - 14, rect.height());
        q.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   font.metrics.elidedText(row.cells[c], Qt::ElideRight, cell.width()));
    }
    // The share of 22 / 255 matches the alpha of the row lines in paintGrid, so the line has the
    // same strength here as in the schedule. It is mixed in advance into a solid colour.
    horizontalLine(q, rect.left(), rect.right(), rect.bottom(), blend(QColor(15, 23, 42), background, 22.0 / 255.0));
}

void ChartPainter::paintCorner(QPainter &p, const ChartLayout &layout, const std::array<HeaderColumn, 5> &columns,
                               const ChartScene &scene, const QFont &baseFont)
{
    const QRect area = layout.cornerRect();
    if (area.isEmpty())
        return;
    p.save();
    p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor background = toQColor(scene.rowHeaderColor);
    p.fillRect(area, background);
    const FontEntry &font = fontFor({}, 0, true, false, baseFont);
    const QColor line = luminance(background) > 0.55 ? QColor(15, 23, 42, 40) : QColor(255, 255, 255, 60);
    for (size_t c = 0; c < columns.size(); ++c) {
        const int width = layout.columnWidth(int(c) + 1);
        if (width <= 0)
            continue;
        const int left = layout.columnLeft(int(c) + 1);
        if (width > 12) {
            p.setPen(inkOn(background));
            // Captions may hold two lines ("Service\nEngineer").
            const QStringList lines = columns[c].caption.split(u'\n');
            const double lineHeight = font.metrics.height();
            const int shown = int(std::min<qsizetype>(lines.size(), 2));
            // Centres the block of one or two lines: two lines of 15 pixels in an area 50 high
            // start 10 below its top. Further caption lines are not shown.
            double top = area.top() + (area.height() - lineHeight * shown) / 2.0;
            for (int i = 0; i < shown; ++i, top += lineHeight)
                drawText(p, QRectF(left + 8, top, width - 14, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, lines[i],
                         font, inkOn(background));
        }
        p.setPen(line);
        p.drawLine(left + width - 1, area.top() + 6, left + width - 1, area.bottom() - 6);
    }
    p.setPen(QColor(15, 23, 42, 70));
    p.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
    p.drawLine(area.right(), area.top(), area.right(), area.bottom());
    p.restore();
}

} // namespace gantt
