/*
 * Gives the chart tests a shown `GanttControl` in a known state, plus helpers to add rows and
 * bars, turn times into pixels and act as the mouse. `SetUp` builds the chart with redrawing held
 * back, shows it, and starts logging signals last. From then on each logged signal becomes one
 * line in `events`, in firing order, which the tests compare with the expected sequence. Positions
 * are computed from the chart's own layout, so tests need few fixed pixel values.
 */
#pragma once

#include "platform/gantt/ganttcontrol.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gantt::testing {

// Widgets need an application object first. The first caller creates it and later calls find it
// and return, so each test may call this.
inline void ensureApplication()
{
    if (QApplication::instance())
        return;
    // Static because `QApplication` keeps references to the count and the argument array for as
    // long as it lives.
    static int argc = 1;
    static char name[] = "test_gantt";
    static char *argv[] = {name, nullptr};
    // Not deleted here: the one object serves all tests of the process.
    new QApplication(argc, argv);
}

// Times are in March 2026, so `at(2, 3, 15)` is 2 March, 03:15.
inline GanttTime at(int day, int hour, int minute = 0)
{
    return toGanttTime(QDate(2026, 3, day), QTime(hour, minute));
}

// The control takes and returns dates as text. Tests compare in this same format rather than
// parsing results back.
inline QString text(GanttTime time)
{
    return DateText::format(time);
}

constexpr ColorRef kRed = 0x0000FF; // Windows colour values: red in the low byte
constexpr ColorRef kGreen = 0x00C000;
constexpr ColorRef kGrey = 0xC0C0C0;

// A shown chart of three rows over 2 March 2026, 00:00 to 10:00, with a 15-minute grid,
// and a log of the signals it fires.
class ChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApplication();
        chart = std::make_unique<GanttControl>();
        chart->resize(1100, 360);
        chart->SetRedraw(false);
        // The range from 1 to 31 March bounds the scroll bar; the visible part starts a day later,
        // which leaves room to scroll back.
        chart->SetRangeStart(0, text(at(1, 0)));
        chart->SetRangeEnd(0, text(at(31, 0)));
        chart->SetFirstVisibleDate(0, text(at(2, 0)));
        // Ten ticks of one hour each give the span from 00:00 to 10:00.
        chart->SetTickCount(0, 10);
        chart->SetTickStep(0, 1);
        chart->SetMajorUnit(0, 4);
        chart->SetMinorUnit(0, 5);
        chart->SetGridInterval(QStringLiteral("15 Min"));
        chart->SetScheduleAreaColor(kGrey);
        chart->SetHeaderColumnWidth(1, 200);
        // With columns 2 to 5 hidden, column 1 is the header that tests click at x 50 or 60.
        for (qint16 column = 2; column <= 5; ++column)
            chart->SetHeaderColumnVisible(column, false);
        for (int i = 0; i < 3; ++i)
            appendRow(QStringLiteral("Engineer %1").arg(i), QStringLiteral("E%1").arg(i));
        // Three styles have the indexes 0 to 2; `addBar` uses style 2, so it must exist before a
        // bar is added.
        chart->SetStyleCount(3);
        chart->SetBarStyle(2, {}, 60, 20, kRed, 0, 0, 5, 14, {}, false, 0, {}, 90, false, false, 0, 0, kRed, 60, 20, 0,
                           0, kRed, 60, 20);
        chart->SetRedraw(true);
        chart->show();
        // Mouse and pixel tests need a window that is really on screen. A failure here is fatal,
        // and the test body is then not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        // Connected last, so that signals from the set-up itself do not reach `events`.
        record();
    }

    // A white row of height 20 below the others.
    void appendRow(const QString &caption, const QString &key = {})
    {
        // A row exists once the count is raised; only then is `LastRow` the index of the new,
        // still empty row.
        chart->SetRowCount(qint16(chart->RowCount() + 1));
        chart->SetRow(chart->LastRow(), caption, 0, key, {}, {}, {}, 20, 0xFFFFFF, 0, {}, 90, false, false);
    }

    // Rows "Extra 0" to "Extra <count - 1>" below the others, drawn once.
    void appendExtraRows(int count)
    {
        chart->SetRedraw(false);
        for (int i = 0; i < count; ++i)
            appendRow(QStringLiteral("Extra %1").arg(i));
        chart->SetRedraw(true);
    }

    // Raises the count first, because the new index is valid only after that, then fills the bar
    // and enables it so the mouse can move it. Returns the index, which drops by one when an
    // earlier bar is deleted.
    qint16 addBar(int row, GanttTime start, GanttTime finish, const QString &key = {})
    {
        chart->SetBarCount(qint16(chart->BarCount() + 1));
        const qint16 bar = chart->LastBar();
        chart->AddBar(bar, qint16(row), text(start), text(finish), {}, 2, bar, key, {}, {}, {});
        chart->SetBarEnabled(bar, true);
        return bar;
    }

    // The middle of a bar's body at `time`.
    QPoint pointOf(GanttTime time, int row)
    {
        const ChartLayout &layout = chart->layout();
        const QRectF band = layout.bandRect(row);
        return QPoint(int(std::lround(layout.xOf(time))), int(band.top() + band.height() * 0.5));
    }

    // Turns a length of time into a distance, not a position; add it to a point from `pointOf`.
    int pixelsFor(GanttTime seconds) { return int(std::lround(seconds * chart->layout().pixelsPerSecond())); }

    void record()
    {
        // The handlers below copy this lambda, which holds a pointer to the fixture, so they all
        // append to the same list.
        auto log = [this](const QString &entry) { events.push_back(entry); };
        // Logs button and modifier code: a plain left press reads "MouseDown 1 0", and with Shift
        // held "MouseDown 1 1".
        QObject::connect(chart.get(), &GanttControl::MouseDown,
                         [=](qint16 b, qint16 s, int, int) { log(QStringLiteral("MouseDown %1 %2").arg(b).arg(s)); });
        QObject::connect(chart.get(), &GanttControl::MouseUp,
                         [=](qint16, qint16, int, int) { log(QStringLiteral("MouseUp")); });
        QObject::connect(chart.get(), &GanttControl::BarClicked,
                         [=](qint16 bar) { log(QStringLiteral("BarClicked %1").arg(bar)); });
        QObject::connect(chart.get(), &GanttControl::BarSelected,
                         [=](qint16 bar) { log(QStringLiteral("BarSelected %1").arg(bar)); });
        QObject::connect(chart.get(), &GanttControl::BarDblClick,
                         [=](qint16 bar) { log(QStringLiteral("BarDblClick %1").arg(bar)); });
        QObject::connect(chart.get(), &GanttControl::BeforeBarMove,
                         [=](qint16 bar, qint16, qint16) { log(QStringLiteral("BeforeBarMove %1").arg(bar)); });
        QObject::connect(chart.get(), &GanttControl::BarMoved,
                         [=](qint16 bar) { log(QStringLiteral("BarMoved %1").arg(bar)); });
        QObject::connect(chart.get(), &GanttControl::BarStartStretched,
                         [=](qint16 bar, const QString &) { log(QStringLiteral("BarStartStretched %1").arg(bar)); });
        QObject::connect(chart.get(), &GanttControl::BarEndStretched,
                         [=](qint16 bar, const QString &) { log(QStringLiteral("BarEndStretched %1").arg(bar)); });
        QObject::connect(chart.get(), &GanttControl::ActionEnded, [=] { log(QStringLiteral("ActionEnded")); });
        QObject::connect(chart.get(), &GanttControl::ActionAborted, [=] { log(QStringLiteral("ActionAborted")); });
        QObject::connect(chart.get(), &GanttControl::RowClicked, [=](qint16 row, qint16 column) {
            log(QStringLiteral("RowClicked %1 %2").arg(row).arg(column));
        });
        QObject::connect(chart.get(), &GanttControl::RowSelected,
                         [=](qint16 row, qint16) { log(QStringLiteral("RowSelected %1").arg(row)); });
        QObject::connect(chart.get(), &GanttControl::RowHeaderDblClick, [=](qint16 row, qint16 column) {
            log(QStringLiteral("RowHeaderDblClick %1 %2").arg(row).arg(column));
        });
        QObject::connect(chart.get(), &GanttControl::RowHeightChanged, [=](qint16 row, qint16 height) {
            log(QStringLiteral("RowHeightChanged %1 %2").arg(row).arg(height));
        });
        QObject::connect(chart.get(), &GanttControl::RangeMoved,
                         [=](const QString &, qint16, qint16 kind) { log(QStringLiteral("RangeMoved %1").arg(kind)); });
    }

    // Press, move in a few steps and release with the left button.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(chart.get(), Qt::LeftButton, modifiers, from);
        // Multiplies before dividing so that rounding does not add up: for 150 pixels step 2 lands
        // on 75 and step 4 exactly on 150. The release then happens where the last move left the
        // pointer.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(chart.get(), from + (to - from) * step / 4);
        QTest::mouseRelease(chart.get(), Qt::LeftButton, modifiers, to);
    }

    // Lets a test compare a whole sequence without the noise of one group; the prefix "Row" drops
    // clicks, selections and height changes alike.
    QStringList eventsWithout(const QString &prefix) const
    {
        QStringList out;
        for (const QString &entry : events)
            if (!entry.startsWith(prefix))
                out << entry;
        return out;
    }

    std::unique_ptr<GanttControl> chart;
    QStringList events;
};

} // namespace gantt::testing

// Readable texts in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
