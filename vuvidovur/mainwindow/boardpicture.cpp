/*
 * Turns a board into lines of text that can be compared, and carries them as JSON in both
 * directions. Of walks the chart's rows, then its bars, then the queue's rows, and joins to each
 * bar's place and looks some fields of the record behind it. ToJson and FromJson share the four
 * names rows, bars, queue and lastRefresh, so a change to one has to be made in the other.
 */
#include "vuvidovur/mainwindow/boardpicture.h"

#include "platform/gantt/ganttcodes.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vuvidovur::records;
using vuvidovur::board::CPlanningGantt;

namespace {

QString RowName(CPlanningGantt &chart, qint16 row)
{
    // Empty cells keep their place: A, B and two empty cells give A|B||.
    return QStringList{chart.RowCell1(row), chart.RowCell2(row), chart.RowCell3(row), chart.RowCell4(row)}.join(u'|');
}

// The record behind a bar as far as the plan goes: its status and engineer.
QString RecordOf(CPlanningGantt &chart, int viewType, qint16 bar)
{
    switch (viewType) {
    case CMainFrame::OrdersByEngineer:
    case CMainFrame::OrdersByConfiguration: {
        ServiceOrderRec order;
        chart.GetOrderFromBar(bar, order);
        return QStringLiteral("osta=%1 emno=%2").arg(order.osta).arg(order.emno.trimmed());
    }
    case CMainFrame::PlansByConfiguration:
    case CMainFrame::PlansByObjects: {
        PlannedActivityRec plan;
        chart.GetPlannedActivityFromBar(bar, plan);
        return QStringLiteral("stat=%1 asta=%2 orno=%3").arg(plan.stat).arg(plan.asta).arg(plan.orno.trimmed());
    }
    // The view types without a case above are read as activity views; one whose bars hold other
    // records needs its own case.
    default: {
        ActivityRec activity;
        chart.GetActivityFromBar(bar, activity);
        return QStringLiteral("asta=%1 emno=%2").arg(activity.asta).arg(activity.assignmentEmno.trimmed());
    }
    }
}

QString LooksOf(CPlanningGantt &chart, qint16 bar)
{
    // The text holds what the style looks like and not its number, so boards that number their
    // styles differently can still match.
    const qint16 style = chart.BarStyle(bar);
    // The selection's mark is the dispatcher's, not the plan's.
    const qint16 pattern = chart.BodyPattern(style) == gantt::BarPattern::SelectionMark ? gantt::BarPattern::Plain
                                                                                        : chart.BodyPattern(style);
    // The bar's text goes in last: arg replaces the lowest marker left in the string, so a text
    // that itself contains %1 would be altered by an arg call after it.
    return QStringLiteral("look %1 %2 %3 %4 \"%5\"")
        .arg(chart.BodyColor(style))
        .arg(pattern)
        .arg(chart.FirstMarkColor(style))
        .arg(chart.SecondMarkColor(style))
        .arg(chart.BarText(bar));
}

QJsonArray ToArray(const QStringList &lines)
{
    return QJsonArray::fromStringList(lines);
}

std::optional<QStringList> FromArray(const QJsonValue &value)
{
    // An empty array gives an empty list, which is a valid result; only a value that is no array,
    // or an element that is no string, gives nothing.
    if (!value.isArray())
        return std::nullopt;
    QStringList lines;
    for (const QJsonValue &line : value.toArray()) {
        if (!line.isString())
            return std::nullopt;
        lines << line.toString();
    }
    return lines;
}

} // namespace

BoardPicture BoardPicture::Of(CMainFrame &frame, const vuvidovur::database::CVuvidovurDoc &document)
{
    BoardPicture picture;
    CPlanningGantt &chart = frame.PlanningView().Gantt();
    for (qint16 row = 0; row < chart.GetRowCount(); ++row)
        picture.rows << RowName(chart, row);
    for (qint16 bar = 0; bar < chart.BarCount(); ++bar) {
        const QString keys = QStringList{chart.BarKey1(bar).trimmed(), chart.BarKey2(bar).trimmed(),
                                         chart.BarKey3(bar).trimmed(), chart.BarKey4(bar).trimmed()}
                                 .join(u'/');
        // The row is given by its cells and not by its index, so a row inserted above changes the
        // picture's rows but not the line of every bar below it. The keys come first: 100, 2 and
        // two blank ones begin the line with 100/2//.
        picture.bars << QStringList{keys, QStringLiteral("on ") + RowName(chart, chart.BarRow(bar)),
                                    chart.BarStart(bar) + QStringLiteral(" - ") + chart.BarFinish(bar),
                                    RecordOf(chart, frame.m_nViewType, bar), LooksOf(chart, bar)}
                            .join(u' ');
    }
    picture.bars.sort();
    CListCtrlView &queue = frame.ListView();
    // Asks whether the queue would show if the frame did, so a frame that is not on screen still
    // gives its queue rows, while a queue hidden within the frame gives none.
    if (queue.isVisibleTo(&frame)) {
        for (int row = 0; row < queue.GetItemCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < queue.GetColumnCount(); ++column)
                cells << queue.CellText(row, column);
            picture.queue << cells.join(u'|');
        }
    }
    picture.queue.sort();
    picture.lastRefresh = document.m_timeLastRefresh.days();
    return picture;
}

QByteArray BoardPicture::ToJson() const
{
    // The compact format has no line breaks of its own and JSON escapes those inside texts, so the
    // result stays on one line.
    return QJsonDocument(QJsonObject{{QStringLiteral("rows"), ToArray(rows)},
                                     {QStringLiteral("bars"), ToArray(bars)},
                                     {QStringLiteral("queue"), ToArray(queue)},
                                     {QStringLiteral("lastRefresh"), lastRefresh}})
        .toJson(QJsonDocument::Compact);
}

std::optional<BoardPicture> BoardPicture::FromJson(const QByteArray &line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<QStringList> rows = FromArray(object.value(QStringLiteral("rows")));
    const std::optional<QStringList> bars = FromArray(object.value(QStringLiteral("bars")));
    const std::optional<QStringList> queue = FromArray(object.value(QStringLiteral("queue")));
    const QJsonValue lastRefresh = object.value(QStringLiteral("lastRefresh"));
    // A missing name gives an undefined value, which fails these tests like a value of the wrong
    // type; additional names are ignored.
    if (!rows || !bars || !queue || !lastRefresh.isDouble())
        return std::nullopt;
    // The values are matched by position to rows, bars, queue and lastRefresh as the struct
    // declares them. Reordering the three lists there would still compile and swap them here.
    return BoardPicture{*rows, *bars, *queue, lastRefresh.toDouble()};
}
