#include "platform/gantt/ganttpainter.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

namespace gantt {

namespace {

const QColor kSelectionRing(11, 87, 208);
const QColor kNowLine(220, 38, 38);

QColor blend(const QColor &a, const QColor &b, double share)
{
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}

double luminance(const QColor &c) { return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF(); }

// Dark text on light backgrounds, light text on dark ones.
QColor inkOn(const QColor &background)
{
    return luminance(background) > 0.55 ? QColor(31, 41, 55) : QColor(249, 250, 251);
}

QColor readableOn(const QColor &wanted, const QColor &background)
{
    return std::abs(luminance(wanted) - luminance(background)) < 0.35 ? inkOn(background) : wanted;
}

QRectF snapped(const QRectF &r)
{
    const double left = std::round(r.left());
    const double top = std::round(r.top());
    return QRectF(left, top, std::max(1.0, std::round(r.right()) - left), std::max(1.0, std::round(r.bottom()) - top));
}

// Mark shapes in a unit box centred on the origin; unknown codes draw nothing.
const QPainterPath &markPath(int shape)
{
    static const std::array<QPainterPath, 15> paths = [] {
        std::array<QPainterPath, 15> out;
        out[3].addEllipse(QPointF(0, 0), 0.45, 0.45);
        out[4].moveTo(0, -0.5);
        out[4].lineTo(0.5, 0);
        out[4].lineTo(0, 0.5);
        out[4].lineTo(-0.5, 0);
        out[4].closeSubpath();
        out[5].moveTo(0, -0.5);
        out[5].lineTo(0.5, 0.42);
        out[5].lineTo(-0.5, 0.42);
        out[5].closeSubpath();
        out[6].moveTo(-0.5, -0.42);
        out[6].lineTo(0.5, -0.42);
        out[6].lineTo(0, 0.5);
        out[6].closeSubpath();
        out[11].addRect(QRectF(-0.4, -0.4, 0.8, 0.8));
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 == 0 ? 0.52 : 0.22;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const QPointF point(radius * std::cos(angle), radius * std::sin(angle) + 0.04);
            i == 0 ? out[12].moveTo(point) : out[12].lineTo(point);
        }
        out[12].closeSubpath();
        const double arm = 0.17;
        out[13].moveTo(-arm, -0.5);
        out[13].lineTo(arm, -0.5);
        out[13].lineTo(arm, -arm);
        out[13].lineTo(0.5, -arm);
        out[13].lineTo(0.5, arm);
        out[13].lineTo(arm, arm);
        out[13].lineTo(arm, 0.5);
        out[13].lineTo(-arm, 0.5);
        out[13].lineTo(-arm, arm);
        out[13].lineTo(-0.5, arm);
        out[13].lineTo(-0.5, -arm);
        out[13].lineTo(-arm, -arm);
        out[13].closeSubpath();
        out[14].moveTo(-0.4, -0.5);
        out[14].lineTo(0.5, -0.22);
        out[14].lineTo(-0.22, 0.06);
        out[14].lineTo(-0.22, 0.5);
        out[14].lineTo(-0.4, 0.5);
        out[14].closeSubpath();
        return out;
    }();
    static const QPainterPath none;
    return shape >= 0 && size_t(shape) < paths.size() ? paths[size_t(shape)] : none;
}

} // namespace

QColor toQColor(ColorRef value)
{
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

ColorRef toColorRef(const QColor &color)
{
    return ColorRef(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

const ChartPainter::FontEntry &ChartPainter::fontFor(const QString &face, int tenthsOfPoint, bool bold, bool italic,
                                                     const QFont &base)
{
    m_fontKey.clear();
    m_fontKey += face;
    m_fontKey += QChar(u'|');
    m_fontKey += QString::number(tenthsOfPoint * 4 + (bold ? 2 : 0) + (italic ? 1 : 0));
    auto it = m_fonts.find(m_fontKey);
    if (it == m_fonts.end()) {
        QFont font = base;
        if (!face.trimmed().isEmpty())
            font.setFamily(face);
        if (tenthsOfPoint > 0)
            font.setPointSizeF(std::clamp(tenthsOfPoint, 50, 400) / 10.0);
        font.setBold(bold);
        font.setItalic(italic);
        it = m_fonts.insert(m_fontKey, FontEntry{font, QFontMetricsF(font)});
    }
    return *it;
}

void ChartPainter::paint(QPainter &p, const ChartModel &model, const Timescale &timescale, const ChartLayout &layout,
                         const std::array<HeaderColumn, 5> &columns, const ChartScene &scene, const QFont &baseFont)
{
    const QRect schedule = layout.scheduleRect();
    const int lastRow = layout.lastVisibleRow();
    const int rowsBottom = lastRow >= 0 ? std::min(schedule.bottom() + 1, layout.rowY(lastRow) + layout.rowHeightPixels(lastRow))
                                        : schedule.top();
    p.fillRect(QRect(schedule.left(), schedule.top(), schedule.width(), rowsBottom - schedule.top()),
               toQColor(scene.scheduleAreaColor));
    p.fillRect(QRect(schedule.left(), rowsBottom, schedule.width(), schedule.bottom() + 1 - rowsBottom),
               toQColor(scene.rowAreaColor));

    p.save();
    p.setClipRect(schedule);
    paintRows(p, model, layout, scene, baseFont);
    timescale.minorTicks(layout.firstTime(), layout.lastTime(), m_minorTicks);
    timescale.majorTicks(layout.firstTime(), layout.lastTime(), m_majorTicks);
    paintGrid(p, layout, rowsBottom);
    if (scene.now != kNoTime && scene.now >= layout.firstTime() && scene.now <= layout.lastTime()) {
        const double x = std::round(layout.xOf(scene.now)) + 0.5;
        p.setPen(QPen(kNowLine, 1.0));
        p.drawLine(QPointF(x, schedule.top()), QPointF(x, rowsBottom));
    }
    paintBarsOfRows(p, model, layout, scene, baseFont);
    paintGhost(p, model, layout, scene, baseFont);
    p.restore();

    paintTimescale(p, timescale, layout, scene, baseFont);
    paintRowHeader(p, model, layout, columns, scene, baseFont);
    paintCorner(p, layout, columns, scene, baseFont);
}

void ChartPainter::paintRows(QPainter &p, const ChartModel &model, const ChartLayout &layout, const ChartScene &scene,
                            const QFont &baseFont)
{
    const int first = layout.firstVisibleRow();
    const int last = layout.lastVisibleRow();
    const QRect schedule = layout.scheduleRect();
    const GanttTime from = layout.firstTime();
    const GanttTime to = layout.lastTime();
    const FontEntry &periodFont = fontFor({}, 75, false, false, baseFont);
    for (int row = first; row >= 0 && row <= last; ++row) {
        const int y = layout.rowY(row);
        const int height = layout.rowHeightPixels(row);
        model.forEachPeriod(row, from, to, [&](const Period &period) {
            const double left = std::max<double>(schedule.left(), std::round(layout.xOf(period.start)));
            const double right = std::min<double>(schedule.right() + 1, std::round(layout.xOf(period.finish)));
            if (right <= left)
                return;
            p.fillRect(QRectF(left, y, right - left, height), toQColor(period.color));
            if (!period.text.isEmpty() && right - left > 48 && height >= 18) {
                // The text sits at the period's right end, behind any bar there.
                QColor ink = inkOn(toQColor(period.color));
                ink.setAlpha(110);
                p.setPen(ink);
                p.setFont(periodFont.font);
                p.drawText(QRectF(left, y, right - left - 5, height - 1), Qt::AlignRight | Qt::AlignVCenter, period.text);
            }
        });
        if (row == scene.selectedRow || row == scene.dropRow)
            p.fillRect(QRect(schedule.left(), y, schedule.width(), height), QColor(11, 87, 208, row == scene.dropRow ? 40 : 22));
    }
}

void ChartPainter::paintGrid(QPainter &p, const ChartLayout &layout, int rowsBottom)
{
    const QRect schedule = layout.scheduleRect();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(15, 23, 42, 20), 0));
    for (const GanttTime tick : m_minorTicks) {
        const int x = int(std::round(layout.xOf(tick)));
        if (x > schedule.left() && x <= schedule.right())
            p.drawLine(x, schedule.top(), x, rowsBottom - 1);
    }
    p.setPen(QPen(QColor(15, 23, 42, 48), 0));
    for (const GanttTime tick : m_majorTicks) {
        const int x = int(std::round(layout.xOf(tick)));
        if (x > schedule.left() && x <= schedule.right())
            p.drawLine(x, schedule.top(), x, rowsBottom - 1);
    }
    p.setPen(QPen(QColor(15, 23, 42, 22), 0));
    for (int row = layout.firstVisibleRow(), last = layout.lastVisibleRow(); row >= 0 && row <= last; ++row) {
        const int y = layout.rowY(row) + layout.rowHeightPixels(row) - 1;
        p.drawLine(schedule.left(), y, schedule.right(), y);
    }
}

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
            if (index == scene.ghost.bar)
                p.setOpacity(0.35);
            paintBar(p, layout, bar, model.styleOf(bar.style), scene.selectionMarked, baseFont);
            if (index == scene.ghost.bar)
                p.setOpacity(1.0);
        }
    }
}

void ChartPainter::paintBar(QPainter &p, const ChartLayout &layout, const Bar &bar, const BarStyle &style,
                            bool selectionMarked, const QFont &baseFont)
{
    const QRectF body = snapped(layout.barRect(bar, style));
    const QColor colour = toQColor(style.bodyColor);
    int pattern = style.bodyPattern;
    if (!selectionMarked)
        pattern = pattern == 11 ? 0 : pattern == 4 ? 7 : pattern;
    const bool pale = pattern == 7 || pattern == 4 || pattern == 6;
    const bool selected = pattern == 11 || pattern == 4;
    const QColor fill = pale ? blend(colour, Qt::white, 0.28) : colour;
    const QColor edge = colour.darker(155);

    const bool rounded = style.bodyShape == 2;
    p.setRenderHint(QPainter::Antialiasing, rounded);
    QPen outline(edge, 1.0);
    if (pattern == 7 || pattern == 4)
        outline.setStyle(Qt::DashLine);
    const QRectF inner = body.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = rounded ? std::min(body.height() / 2.0, 6.0) : 0.0;
    if (rounded) {
        p.setPen(outline);
        p.setBrush(fill);
        p.drawRoundedRect(inner, radius, radius);
        if (pattern == 6) {
            p.setPen(Qt::NoPen);
            p.setBrush(QBrush(edge, Qt::BDiagPattern));
            p.drawRoundedRect(inner, radius, radius);
        }
    } else {
        p.fillRect(body, fill);
        if (pattern == 6)
            p.fillRect(body, QBrush(edge, Qt::BDiagPattern));
        if (style.bodyShape == 4 && body.width() >= 10) {
            // End caps set this shape apart: work that has started or is closed.
            const double cap = std::min(4.0, body.width() / 4.0);
            p.fillRect(QRectF(body.left(), body.top(), cap, body.height()), edge);
            p.fillRect(QRectF(body.right() - cap, body.top(), cap, body.height()), edge);
        }
        if (body.width() >= 3) {
            p.setPen(outline);
            p.setBrush(Qt::NoBrush);
            p.drawRect(inner);
        }
    }
    if (selected) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(kSelectionRing, 2.0));
        p.setBrush(Qt::NoBrush);
        const QRectF ring = body.adjusted(-2.0, -2.0, 2.0, 2.0);
        p.drawRoundedRect(ring, radius + 2.0, radius + 2.0);
    }

    if (style.textVisible && body.width() > 24 && body.height() >= 9) {
        const QString &text = !bar.text.isEmpty() ? bar.text : !style.text.isEmpty() ? style.text : style.caption;
        if (!text.isEmpty()) {
            const FontEntry &font = fontFor(style.fontFace, style.fontSize, style.textBold, style.textItalic, baseFont);
            // Keep clear of the end caps and of the marks that sit on the bar's ends.
            const double pad = style.bodyShape == 4 ? 7.0 : 5.0;
            const double leftPad = style.firstMark.shape != 0 ? std::max(pad, layout.markRect(bar, style.firstMark, false).width() / 2 + 4) : pad;
            const double rightPad = style.secondMark.shape != 0 ? std::max(pad, layout.markRect(bar, style.secondMark, true).width() / 2 + 4) : pad;
            const QRectF textRect = body.adjusted(leftPad, 0, -rightPad, 0);
            if (textRect.width() > 8) {
                p.setFont(font.font);
                p.setPen(readableOn(toQColor(style.textColor), fill));
                const QString shown = font.metrics.horizontalAdvance(text) <= textRect.width()
                                          ? text
                                          : font.metrics.elidedText(text, Qt::ElideRight, textRect.width());
                p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
            }
        }
    }

    if (style.firstMark.shape != 0)
        paintMark(p, layout.markRect(bar, style.firstMark, false), style.firstMark);
    if (style.secondMark.shape != 0)
        paintMark(p, layout.markRect(bar, style.secondMark, true), style.secondMark);
}

void ChartPainter::paintMark(QPainter &p, const QRectF &rect, const MarkStyle &mark)
{
    const QPainterPath &path = markPath(mark.shape);
    if (path.isEmpty())
        return;
    const QColor colour = toQColor(mark.color);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(rect.center());
    const double size = std::max(7.0, rect.height());
    p.scale(size, size);
    // A white halo and a dark rim keep the mark visible on a bar of the same colour.
    p.setPen(QPen(Qt::white, 3.0 / size));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(QPen(colour.darker(190), 1.2 / size));
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

void ChartPainter::paintGhost(QPainter &p, const ChartModel &model, const ChartLayout &layout, const ChartScene &scene,
                              const QFont &baseFont)
{
    if (scene.dropTime != kNoTime && scene.dropRow >= 0) {
        const double x = std::round(layout.xOf(scene.dropTime)) + 0.5;
        const int y = layout.rowY(scene.dropRow);
        p.setPen(QPen(kSelectionRing, 2.0));
        p.drawLine(QPointF(x, y), QPointF(x, y + layout.rowHeightPixels(scene.dropRow)));
    }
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
    QRectF pill(QPointF(body.left(), body.top() - size.height() - 4), size);
    if (pill.top() < layout.scheduleRect().top())
        pill.moveTop(body.bottom() + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(17, 24, 39, 225));
    p.drawRoundedRect(pill, 4, 4);
    p.setPen(Qt::white);
    p.drawText(pill, Qt::AlignCenter, label);
}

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
    p.setFont(major.font);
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
        p.setPen(ink);
        p.drawText(QRectF(textLeft, area.top(), width, middle - area.top()), Qt::AlignLeft | Qt::AlignVCenter,
                   major.metrics.elidedText(timescale.majorLabel(m_majorTicks[i]), Qt::ElideRight, width));
    }

    const FontEntry &minor = fontFor({}, 0, false, false, baseFont);
    p.setFont(minor.font);
    QColor minorInk = ink;
    minorInk.setAlpha(200);
    for (size_t i = 0; i < m_minorTicks.size(); ++i) {
        const double left = layout.xOf(m_minorTicks[i]);
        const double right = i + 1 < m_minorTicks.size() ? layout.xOf(m_minorTicks[i + 1]) : layout.xOf(layout.lastTime());
        const int x = int(std::round(left));
        if (x > area.left()) {
            p.setPen(line);
            p.drawLine(x, middle, x, area.bottom());
        }
        const double width = right - left - 4;
        if (width < 10)
            continue;
        p.setPen(minorInk);
        p.drawText(QRectF(left + 2, middle, width, area.bottom() + 1 - middle), Qt::AlignCenter,
                   minor.metrics.elidedText(timescale.minorLabel(m_minorTicks[i]), Qt::ElideRight, width));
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
    p.fillRect(area, toQColor(scene.rowAreaColor));
    for (int row = layout.firstVisibleRow(), last = layout.lastVisibleRow(); row >= 0 && row <= last; ++row) {
        const Row &r = model.row(row);
        const int y = layout.rowY(row);
        const int height = layout.rowHeightPixels(row);
        const QColor background = toQColor(r.color);
        p.fillRect(QRect(area.left(), y, area.width(), height), background);
        if (row == scene.selectedRow || row == scene.dropRow) {
            p.fillRect(QRect(area.left(), y, area.width(), height), QColor(11, 87, 208, 30));
            p.fillRect(QRect(area.left(), y, 3, height), kSelectionRing);
        }
        const FontEntry &font = fontFor(r.fontFace, r.fontSize, r.bold, r.italic, baseFont);
        p.setFont(font.font);
        p.setPen(readableOn(toQColor(r.textColor), background));
        for (size_t c = 0; c < columns.size(); ++c) {
            const int width = layout.columnWidth(int(c) + 1);
            if (width <= 12 || r.cells[c].isEmpty())
                continue;
            const QRectF cell(layout.columnLeft(int(c) + 1) + 8, y, width - 14, height);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       font.metrics.elidedText(r.cells[c], Qt::ElideRight, cell.width()));
        }
        p.setPen(QColor(15, 23, 42, 22));
        p.drawLine(area.left(), y + height - 1, area.right(), y + height - 1);
    }
    p.setPen(QColor(15, 23, 42, 70));
    p.drawLine(area.right(), area.top(), area.right(), area.bottom());
    p.restore();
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
    p.setFont(font.font);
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
            double top = area.top() + (area.height() - lineHeight * shown) / 2.0;
            for (int i = 0; i < shown; ++i, top += lineHeight)
                p.drawText(QRectF(left + 8, top, width - 14, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                           font.metrics.elidedText(lines[i], Qt::ElideRight, width - 14));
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
