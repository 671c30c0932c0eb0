/*
 * Turns a command id into a small painted icon. ToolbarIcon looks the id up in a table that pairs
 * ids with drawing functions and runs the matching one on a transparent pixmap, once for each of
 * two resolutions. The drawing functions use logical coordinates within 16 by 15 units and share
 * helpers for the row signs, work bars, sheets and calendar leaves. Pen and brush stay on the
 * painter after a helper returns, so each function sets what it needs before it draws.
 */
#include "vuvidovur/mainwindow/toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

// Logical size of a picture; the coordinates in the drawing functions are written for it and do
// not scale if it changes.
constexpr QSize kButtonSize(16, 15);

const QColor kInk(0x30, 0x30, 0x30);
const QColor kBlue(0x20, 0x50, 0xa0);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xb0, 0x20, 0x20);
const QColor kAmber(0xc0, 0x80, 0x00);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kSteel(0x70, 0x78, 0x88);

// The marks the views' pictures share: who or what the rows are, and a small sign of the
// bars they carry.
void Engineer(QPainter &p, QPointF at, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Head and body share the middle at at.x() + 4, and the sign is 8 units wide, which leaves a
    // gap before the bars at x 9.
    p.drawEllipse(QRectF(at.x() + 2, at.y(), 4, 4));
    p.drawRoundedRect(QRectF(at.x(), at.y() + 4.5, 8, 5), 2, 2);
}

void Gear(QPainter &p, QPointF centre, double radius, const QColor &colour)
{
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.55, radius * 0.55);
    for (int tooth = 0; tooth < 8; ++tooth) {
        // The eight teeth stand 45 degrees apart and start inside the ring's stroke, so they join
        // it: for radius 4.2 the ring lies at 2.31 and its pen reaches 3.11, while a tooth runs
        // from 2.52 to 4.2.
        const double angle = tooth * std::numbers::pi / 4;
        p.drawLine(centre + QPointF(std::cos(angle), std::sin(angle)) * radius * 0.6,
                   centre + QPointF(std::cos(angle), std::sin(angle)) * radius);
    }
}

void Cube(QPainter &p, QPointF at, const QColor &colour)
{
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({at + QPointF(0, 3), at + QPointF(3, 0), at + QPointF(9, 0), at + QPointF(9, 6),
                             at + QPointF(6, 9), at + QPointF(0, 9)}));
    // The polygon is only the silhouette; these three lines meet at the inner corner (6, 3) and
    // divide it into top, front and side.
    p.drawLine(at + QPointF(0, 3), at + QPointF(6, 3));
    p.drawLine(at + QPointF(6, 3), at + QPointF(9, 0));
    p.drawLine(at + QPointF(6, 3), at + QPointF(6, 9));
}

// Bars of a chart to the right of the row sign: orders wide, activities short, plans hatched.
enum class Work { Orders, Activities, Plans };
void WorkBars(QPainter &p, Work work)
{
    const QColor colour = work == Work::Orders ? kBlue : work == Work::Activities ? kAmber : QColor(0x80, 0x20, 0x80);
    p.setPen(Qt::NoPen);
    const QBrush brush = work == Work::Plans ? QBrush(colour, Qt::Dense3Pattern) : QBrush(colour);
    if (work == Work::Activities) {
        // Bars of all kinds keep to x 9 and beyond, because the row sign takes the left part of
        // the picture.
        p.fillRect(QRectF(9, 3, 3, 3), brush);
        p.fillRect(QRectF(13, 3, 3, 3), brush);
        p.fillRect(QRectF(10, 9, 4, 3), brush);
    } else {
        p.fillRect(QRectF(9, 3, 7, 3), brush);
        p.fillRect(QRectF(11, 9, 5, 3), brush);
    }
}

// A calendar leaf with its top band; `marked` cells of a 4 by 3 grid are filled.
void CalendarLeaf(QPainter &p, int marked)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 1.5, 13, 12));
    // The outline's one-unit pen covers 1 to 2 and 14 to 15 across, so a band from 2 to 14 fills
    // the inside without painting over the frame.
    p.fillRect(QRectF(2, 2, 12, 3), kRed);
    for (int cell = 0; cell < 12; ++cell) {
        // Cells run left to right, then down. Cell 5 is column 1 of row 1, so its box starts at
        // (6, 8.5); cell / 4 has to stay an integer division.
        const QRectF box(3 + (cell % 4) * 3, 6 + (cell / 4) * 2.5, 2, 1.5);
        p.fillRect(box, cell < marked ? kBlue : QColor(0xc0, 0xc0, 0xc0));
    }
}

void Clock(QPainter &p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(1.5, 1, 13, 13));
    p.setPen(QPen(kRed, 1.5));
    p.drawLine(QPointF(8, 7.5), QPointF(8, 3.5));
    p.drawLine(QPointF(8, 7.5), QPointF(11, 9));
}

void Save(QPainter &p)
{
    p.setPen(QPen(kBlue.darker(130), 1));
    p.setBrush(kBlue);
    p.drawRect(QRectF(1.5, 1.5, 13, 12));
    p.fillRect(QRectF(4, 2, 8, 5), kPaper);
    p.fillRect(QRectF(4, 9, 8, 4), QColor(0xd0, 0xd0, 0xd0));
    p.fillRect(QRectF(9, 3, 2, 3), kBlue);
}

void Reload(QPainter &p)
{
    const QColor colour = kGreen;
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 60 degrees and spans 280, leaving an 80 degree gap at the right; the arrowhead
    // below sits on its start.
    p.drawArc(QRectF(2.5, 2.5, 10, 10), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({{9, 0}, {14, 3}, {9, 6.5}}));
}

// The planning database with the changes coming down from it.
void LatestData(QPainter &p)
{
    p.setPen(QPen(kSteel.darker(130), 1));
    p.setBrush(QColor(0xd8, 0xdc, 0xe4));
    p.drawRect(QRectF(1.5, 3, 7, 9));
    // Painted after the body so that the filled lid hides the body's top edge at y 3.
    p.drawEllipse(QRectF(1.5, 1, 7, 4));
    // Starting at 180 degrees and spanning 180 gives the lower half of the ellipse, the rounded
    // bottom.
    p.drawArc(QRectF(1.5, 10, 7, 4), 180 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({{11, 2}, {14, 2}, {14, 8}, {16, 8}, {12.5, 13}, {9, 8}, {11, 8}}));
}

void Cut(QPainter &p)
{
    p.setPen(QPen(kInk, 1.3));
    p.drawLine(QPointF(4, 1), QPointF(10, 10));
    p.drawLine(QPointF(12, 1), QPointF(6, 10));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRed, 1.5));
    // The blades cross, so each ring belongs to the blade that starts on the opposite side.
    p.drawEllipse(QRectF(2, 9.5, 4, 4));
    p.drawEllipse(QRectF(10, 9.5, 4, 4));
}

void Sheet(QPainter &p, QRectF rect)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(rect);
    // Text lines stop a unit short of the bottom edge: a sheet from 1.5 to 10.5 gets lines at 4, 6
    // and 8.
    for (double y = rect.top() + 2.5; y < rect.bottom() - 1; y += 2)
        p.drawLine(QPointF(rect.left() + 2, y), QPointF(rect.right() - 2, y));
}

void Copy(QPainter &p)
{
    Sheet(p, QRectF(1.5, 1.5, 8, 9));
    // Drawn second, so its opaque paper covers the corner of the sheet behind.
    Sheet(p, QRectF(6.5, 4.5, 8, 9));
}

void Paste(QPainter &p)
{
    p.setPen(QPen(kAmber.darker(160), 1));
    p.setBrush(QColor(0xc8, 0x96, 0x50));
    p.drawRect(QRectF(1.5, 2.5, 10, 11));
    p.fillRect(QRectF(4, 1, 5, 3), kSteel);
    Sheet(p, QRectF(6.5, 5.5, 8, 8.5));
}

void Find(QPainter &p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(0xd0, 0xe8, 0xff));
    p.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(14, 13.5));
}

void OrdersByEngineer(QPainter &p)
{
    Engineer(p, {0, 2}, kBlue);
    WorkBars(p, Work::Orders);
}

void OrdersByConfiguration(QPainter &p)
{
    Gear(p, {4.5, 7.5}, 4.2, kSteel);
    WorkBars(p, Work::Orders);
}

void ActivitiesByEngineer(QPainter &p)
{
    Engineer(p, {0, 2}, kBlue);
    WorkBars(p, Work::Activities);
}

void ActivitiesByObjects(QPainter &p)
{
    Cube(p, {0, 3}, QColor(0xa0, 0xb8, 0xd8));
    WorkBars(p, Work::Activities);
}

void PlansByConfiguration(QPainter &p)
{
    Gear(p, {4.5, 7.5}, 4.2, kSteel);
    WorkBars(p, Work::Plans);
}

void PlansByObjects(QPainter &p)
{
    Cube(p, {0, 3}, QColor(0xa0, 0xb8, 0xd8));
    WorkBars(p, Work::Plans);
}

void Week(QPainter &p)
{
    // Four cells fill exactly the first row of the grid, one week.
    CalendarLeaf(p, 4);
}

void Month(QPainter &p)
{
    CalendarLeaf(p, 12);
}

// Three leaves behind each other: three months.
void Quarter(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    // Counts down so that the rearmost leaf, at the upper right, is painted first and the front
    // one, at the lower left, covers it.
    for (int leaf = 2; leaf >= 0; --leaf) {
        const QRectF rect(1.5 + leaf * 2, 1.5 + (2 - leaf) * 2, 9, 9);
        p.setBrush(kPaper);
        p.drawRect(rect);
        p.fillRect(QRectF(rect.left() + 0.5, rect.top() + 0.5, 8.5, 2.5), kRed);
    }
}

void Year(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 1.5, 13, 12));
    // Every third month is red: 0, 3, 6 and 9 open the quarters.
    for (int month = 0; month < 12; ++month)
        p.fillRect(QRectF(3 + (month % 4) * 3, 3 + (month / 4) * 3.5, 2, 2.5), month % 3 ? kBlue : kRed);
}

void Custom(QPainter &p)
{
    CalendarLeaf(p, 6);
    p.setPen(QPen(kAmber.darker(130), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 13), QPointF(14.5, 6.5));
}

// The chart row of the board: bars on a timescale.
void ShowGantt(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(0.5, 0.5, 15, 14));
    p.fillRect(QRectF(1, 1, 14, 3), QColor(0xd8, 0xdc, 0xe4));
    p.fillRect(QRectF(2, 5.5, 7, 2.5), kBlue);
    p.fillRect(QRectF(6, 9, 7, 2.5), kAmber);
    p.fillRect(QRectF(10, 12, 4, 2), kGreen);
}

// The unassigned queue: a list of waiting work with a colour column.
void ShowQueue(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(0.5, 0.5, 15, 14));
    const QColor swatches[] = {kRed, kAmber, kGreen, kBlue};
    for (int line = 0; line < 4; ++line) {
        p.fillRect(QRectF(2, 2 + line * 3, 3, 2), swatches[line]);
        // Half a unit lower than the swatch, which centres the one-unit text line on the two-unit
        // swatch.
        p.fillRect(QRectF(6, 2.5 + line * 3, 8, 1), kInk);
    }
}

// A bar with its done part filled.
void PlannedProgress(QPainter &p)
{
    p.setPen(QPen(kGreen.darker(140), 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(0.5, 4.5, 15, 6));
    p.fillRect(QRectF(1, 5, 9, 5), kGreen);
    p.setPen(QPen(kInk, 1));
    // Stands at x 10, where the filled part ends (1 + 9), and reaches beyond the bar at both ends.
    p.drawLine(QPointF(10, 2), QPointF(10, 13));
}

void Help(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(0.5, 0, 15, 15));
    p.setPen(kPaper);
    QFont font = p.font();
    // A pixel size ties the glyph to the 15-unit disc; a point size would vary with the device's
    // resolution.
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0.5, 0, 15, 15), Qt::AlignCenter, QStringLiteral("?"));
}

struct Picture
{
    int commandId;
    void (*draw)(QPainter &);
};

// The lookup takes the first entry with a matching id, so a second entry for the same id would
// have no effect.
constexpr Picture kPictures[] = {
    {32775, Save},
    {32772, Reload},
    {32935, LatestData},
    {32778, Cut},
    {32779, Copy},
    {32780, Paste},
    {32898, Find},
    {32788, OrdersByEngineer},
    {32790, OrdersByConfiguration},
    {32789, ActivitiesByEngineer},
    {32791, ActivitiesByObjects},
    {32792, PlansByConfiguration},
    {32819, PlansByObjects},
    {32794, Clock},
    {32795, Week},
    {32796, Month},
    {32797, Quarter},
    {32798, Year},
    {32799, Custom},
    {32912, ShowGantt},
    {32913, ShowQueue},
    {32932, PlannedProgress},
    {57670, Help},
};

} // namespace

QIcon ToolbarIcon(int commandId)
{
    for (const Picture &picture : kPictures) {
        if (picture.commandId != commandId)
            continue;
        QIcon icon;
        for (const qreal ratio : {1.0, 2.0}) {
            // Gives 16 by 15 pixels for ratio 1 and 32 by 30 for ratio 2, so the icon stays sharp
            // on high-density screens.
            QPixmap pixmap(kButtonSize * ratio);
            // Has to be set before the painter opens the pixmap: the painter then scales by the
            // ratio, and the same logical coordinates fill both sizes.
            pixmap.setDevicePixelRatio(ratio);
            // A new pixmap's contents are undefined, so it must be cleared before anything is
            // drawn.
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            picture.draw(painter);
            // Ends painting before the pixmap is copied into the icon, since a pixmap should not
            // be copied while a painter is active on it.
            painter.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    }
    return {};
}
