/*
 * Chooses the colour of a queue row by the settings' colour procedure and draws the small icons of
 * its cells. Orders and activities are both reduced to a RowDates, which ColourOf judges by the
 * priority scale or by status. Activities first pass two tests of their own, for service type and
 * for other orders. Colours travel as integers and become a QColor only when a swatch is painted.
 */
#include "vuvidovur/mainwindow/queuerowlooks.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/resources/stringtable.h"

#include <QPainter>
#include <QPixmap>

#include <array>

using namespace vuvidovur::records;
using vuvidovur::database::CVuvidovurDoc;
using vuvidovur::resources::LoadResourceString;

namespace queuerowlooks {

namespace {

constexpr int kBlankText = 59211;
constexpr int kNoPriorityText = 59584;
constexpr int kActivitiesByOrder = 6;

// The statuses the priority scale colours: free, planned and released work.
bool IsOpenStatus(qint32 status)
{
    return status == 5 || status == 10 || status == 15;
}

// What priority colouring measures (prsh).
enum PriorityBase { PlannedStart = 10, PlannedFinish = 20, LatestFinish = 30 };

// Holds what both record kinds share, so one function can colour either. The callers fill it by
// position, so the order of the members matters.
struct RowDates
{
    qint32 status = 0;
    core::OleDateTime pstm, pftm, estm, lftm;
};

// The priority colour of the dates, -1 when the scale gives none; `priority` takes the value.
int PriorityColour(const CVuvidovurDoc &document, const RowDates &dates, double &priority)
{
    // Two cases pass on a single date and the others a pair; a prsh value not listed here is
    // measured by pstm and estm.
    switch (document.m_settings.prsh) {
    case PlannedStart: return document.OrderPriorityColor(dates.pstm, priority);
    case PlannedFinish: return document.OrderPriorityColor(dates.pftm, priority);
    case LatestFinish: return document.ActivityPriorityColor(dates.pftm, dates.lftm, priority);
    default: return document.ActivityPriorityColor(dates.pstm, dates.estm, priority);
    }
}

bool IsColour(int value)
{
    // Also turns away the -1 of a scale that gives no colour.
    return value >= 0 && value <= White;
}

} // namespace

int StatusColour(const CVuvidovurDoc &document, qint32 status)
{
    const UserSettingsRec &s = document.m_settings;
    switch (status) {
    case 5: return s.cfro;
    case 10: return s.cplo;
    case 15: return s.crlo;
    case 20: return s.ccmo;
    case 23: return s.ccoo;
    case 25: return s.cclo;
    case 35: return s.ccao;
    default: return White;
    }
}

namespace {

RowColour ColourOf(const CVuvidovurDoc &document, const RowDates &dates)
{
    if (document.m_settings.crla == ByPriority && IsOpenStatus(dates.status)) {
        double priority = -1.0;
        const int colour = PriorityColour(document, dates, priority);
        // The priority goes back even when the status colour has to stand in, so the text beside
        // the swatch can still show it.
        return {IsColour(colour) ? colour : StatusColour(document, dates.status), priority};
    }
    return {StatusColour(document, dates.status), -1.0};
}

} // namespace

RowColour OrderRowColor(const CVuvidovurDoc &document, const ServiceOrderRec *order)
{
    // A null record gets status 0, which is not an open status and has no colour of its own, so
    // the row is white with priority -1.
    return ColourOf(document,
                    order ? RowDates{order->osta, order->pstm, order->pftm, order->estm, order->lftm} : RowDates{});
}

RowColour ActivityRowColor(const CVuvidovurDoc &document, const RowContext &context, const QString &orno,
                           const ActivityRec *activity)
{
    // Comes before the test for other orders, so a service type colour wins over the grey. Without
    // a usable colour the activity goes on to that test and then to its status colour.
    if (activity && document.m_settings.crla == ByServiceType) {
        const int colour = document.ServiceTypeColor(activity->cstp);
        if (IsColour(colour))
            return {colour, -1.0};
    }
    // With no order chosen in the view, nothing is greyed.
    if (context.viewType == kActivitiesByOrder && !context.viewOrder.isEmpty() && orno != context.viewOrder)
        return {OtherOrderColour, -1.0};
    return ColourOf(document,
                    activity ? RowDates{activity->asta, activity->pstm, activity->pftm, activity->estm, activity->lftm}
                             : RowDates{});
}

QString ColourText(int procedure, double priority)
{
    if (procedure != ByPriority)
        return LoadResourceString(kBlankText);
    // A priority of 0 is a value and is shown; only a negative one means none.
    return priority >= 0 ? DoubleToText(priority) : LoadResourceString(kNoPriorityText);
}

QColor FromWindowsColour(int value)
{
    // 0x0080ff gives red 255, green 128 and blue 0.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

QIcon ColourSwatch(int windowsColour)
{
    QPixmap swatch(ImageSize);
    swatch.fill(FromWindowsColour(windowsColour));
    return QIcon(swatch);
}

namespace {

// White with the picture in the right half, in black.
QIcon DrawImage(RowImage image)
{
    QPixmap pixmap(ImageSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::black);
    // The images are 32 wide, so the pictures start from x = 16.
    const int left = ImageSize.width() / 2;
    switch (image) {
    case YesImage: painter.drawPolyline(QPolygon({{left + 3, 8}, {left + 6, 12}, {left + 13, 3}})); break;
    case DueImage: // two triangles pointing right
        for (int x : {left + 1, left + 8})
            painter.drawPolygon(QPolygon({{x, 3}, {x + 6, 8}, {x, 13}}));
        break;
    case InterruptedImage: // two bars
        // The outline of the 2 wide pen would thicken the bars, which are to be 3 by 10.
        painter.setPen(Qt::NoPen);
        for (int x : {left + 3, left + 9})
            painter.drawRect(x, 3, 3, 10);
        break;
    case NoImage: break;
    }
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon Image(RowImage image)
{
    // Drawn once, at the first call, which needs a running GUI application because of the pixmaps.
    // The sequence has to match the values of RowImage, which serve as the index.
    static const std::array<QIcon, 4> images = {DrawImage(NoImage), DrawImage(YesImage), DrawImage(DueImage),
                                                DrawImage(InterruptedImage)};
    return images.at(image);
}

} // namespace queuerowlooks
