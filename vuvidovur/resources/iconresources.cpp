/*
 * Draws the bar symbols in code, so no image files are needed. An id is turned into an index from
 * 0, a transparent pixmap is set up with a scaled painter, and the shape for that index is painted
 * in black in grid coordinates.
 */
#include "vuvidovur/resources/iconresources.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace vuvidovur::resources {

namespace {

// The symbols are drawn on a grid of 16 units, at the largest size an icon is shown.
constexpr int kGrid = 16;
constexpr int kSize = 32;

QPolygonF Star()
{
    // Ten corners around the centre (8, 8) alternate between radius 7 for the tips and 3 for the
    // notches. Since y grows downwards, the start angle of -pi/2 puts the first tip at the top, at
    // (8, 1).
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 7.0 : 3.0;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
    }
    return star;
}

void DrawSymbol(QPainter &painter, int symbol)
{
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    switch (symbol) {
    case 0: painter.drawEllipse(QRectF(2, 2, 12, 12)); break;
    case 1: painter.drawPolygon(QPolygonF({{8, 1}, {15, 8}, {8, 15}, {1, 8}})); break;
    case 2: painter.drawRect(QRectF(2, 2, 12, 12)); break;
    case 3: painter.drawPolygon(Star()); break;
    case 4:
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(3, 3, 13, 13);
        painter.drawLine(13, 3, 3, 13);
        break;
    case 5:
        painter.drawLine(3, 1, 3, 15);
        painter.drawPolygon(QPolygonF({{3, 1}, {14, 5}, {3, 9}}));
        break;
    case 6: painter.drawPolygon(QPolygonF({{1, 3}, {15, 3}, {8, 14}})); break;
    case 7: painter.drawPolygon(QPolygonF({{8, 2}, {15, 13}, {1, 13}})); break;
    default: break;
    }
}

} // namespace

QIcon LoadIconResource(int id)
{
    const int symbol = id - kFirstSymbolIcon;
    if (symbol < 0 || symbol >= kSymbolIconCount)
        return {};
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without the casts this would be integer division, which drops any fraction if kSize stops
    // being a multiple of kGrid.
    painter.scale(double(kSize) / kGrid, double(kSize) / kGrid);
    DrawSymbol(painter, symbol);
    return QIcon(pixmap);
}

} // namespace vuvidovur::resources
