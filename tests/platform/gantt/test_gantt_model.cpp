/*
 * Checks the chart's data and arithmetic without creating a widget: date texts, wall-clock sums,
 * timescale ticks and snapping, the store of rows, bars and periods, and the mapping to pixels.
 * Times are built from calendar dates with toGanttTime() and compared as plain values. The layout
 * tests bring the parts together: a model and a timescale go into one update() call, and positions
 * and hits are then asked of the layout.
 */
#include "platform/gantt/ganttlayout.h"
#include "platform/gantt/ganttmodel.h"
#include "platform/gantt/gantttime.h"
#include "platform/gantt/gantttimescale.h"

#include <gtest/gtest.h>

using namespace gantt;

namespace {

GanttTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return toGanttTime(QDate(year, month, day), QTime(hour, minute, second));
}

Period periodOf(GanttTime start, GanttTime finish, ColorRef color)
{
    Period period;
    period.start = start;
    period.finish = finish;
    period.color = color;
    return period;
}

// Sets only the row and the two times. Assigning the result over a stored bar resets its other
// fields, so the tests set keys and style afterwards.
Bar barOn(int row, GanttTime start, GanttTime finish)
{
    Bar bar;
    bar.row = qint16(row);
    bar.start = start;
    bar.finish = finish;
    return bar;
}

} // namespace

TEST(GanttDateText, RoundTripsWithSecondsAndFourDigitYears)
{
    for (const GanttTime time : {at(2026, 12, 17, 10, 30, 45), at(1999, 1, 1), at(2031, 6, 30, 23, 59, 59)}) {
        const QString text = DateText::format(time);
        EXPECT_EQ(DateText::parse(text), time) << text.toStdString();
        // A two-digit year could still read back right, so the round trip alone would not notice
        // it; this checks that all four digits are written.
        EXPECT_TRUE(text.contains(QString::number(dateOf(time).year()))) << text.toStdString();
    }
}

TEST(GanttDateText, ReadsIsoAndRejectsGarbage)
{
    EXPECT_EQ(DateText::parse(QStringLiteral("2026-03-02T08:15:00")), at(2026, 3, 2, 8, 15));
    EXPECT_EQ(DateText::parse(QStringLiteral("not a date")), kNoTime);
    EXPECT_EQ(DateText::parse(QString()), kNoTime);
    EXPECT_EQ(DateText::format(kNoTime), QString());
}

TEST(GanttTime, WallClockDaysAreAlwaysEqualLong)
{
    // 29 March 2026 has 23 hours in Amsterdam; the chart still gives it a full day.
    EXPECT_EQ(at(2026, 3, 30) - at(2026, 3, 29), kSecondsPerDay);
    EXPECT_EQ(dateOf(at(1969, 12, 31, 23)), QDate(1969, 12, 31));
    EXPECT_EQ(timeOf(at(1969, 12, 31, 23)), QTime(23, 0));
}

TEST(GanttTime, CalendarUnits)
{
    const GanttTime jan31 = at(2026, 1, 31, 9);
    // A day the target month lacks falls back to its last day, while the clock time stays: 31
    // January plus one month gives 28 February, plus one quarter (three months) 30 April.
    EXPECT_EQ(addUnits(jan31, TimeUnit::Months, 1), at(2026, 2, 28, 9));
    EXPECT_EQ(addUnits(jan31, TimeUnit::Quarters, 1), at(2026, 4, 30, 9));
    EXPECT_EQ(addUnits(jan31, TimeUnit::Years, -1), at(2025, 1, 31, 9));
    EXPECT_EQ(addUnits(jan31, TimeUnit::Weeks, 2), at(2026, 2, 14, 9));
    EXPECT_EQ(startOfUnit(at(2026, 11, 17, 13, 45), TimeUnit::Quarters, 1), at(2026, 10, 1));
    // The last argument names the first day of the week, 1 for Monday and 7 for Sunday, unlike
    // setFirstDayOfWeek(), where Monday is 2. 17 December 2026 is a Thursday, so the week starts
    // three or four days back.
    EXPECT_EQ(startOfUnit(at(2026, 12, 17, 13, 45), TimeUnit::Weeks, 1), at(2026, 12, 14)); // Monday
    EXPECT_EQ(startOfUnit(at(2026, 12, 17, 13, 45), TimeUnit::Weeks, 7), at(2026, 12, 13)); // Sunday
    EXPECT_EQ(startOfUnit(at(2026, 12, 17, 13, 45), TimeUnit::Hours, 1), at(2026, 12, 17, 13));
}

// The spans that the board's timescale settings produce: TickCount ticks of TickStep
// minor units from the first visible date.
struct SpanCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores only.
    const char *name;
    GanttTime first;
    // The cases below use unit 5 for hours, 4 for days, 3 for weeks, 2 for months and 1 for
    // quarters.
    int tickCount, tickStep, minorUnit;
    GanttTime expectedLast;
};

class GanttTimescaleSpan : public ::testing::TestWithParam<SpanCase>
{
};

// The end is the first visible date plus tickCount times tickStep minor units: custom_days adds 10
// x 3 = 30 days to 17 December and gets 16 January.
TEST_P(GanttTimescaleSpan, LastVisibleDate)
{
    const SpanCase &c = GetParam();
    Timescale timescale;
    timescale.setFirstVisible(c.first);
    timescale.setTickCount(c.tickCount);
    timescale.setTickStep(c.tickStep);
    timescale.setMinorUnit(c.minorUnit);
    EXPECT_EQ(timescale.lastVisible(), c.expectedLast) << DateText::format(timescale.lastVisible()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    BoardSettings, GanttTimescaleSpan,
    ::testing::Values(SpanCase{"today", at(2026, 12, 17), 12, 2, 5, at(2026, 12, 18)},
                      SpanCase{"today_working_hours", at(2026, 12, 17, 8, 30), 10, 1, 5, at(2026, 12, 17, 18, 30)},
                      SpanCase{"today_long_day", at(2026, 12, 17, 7, 0), 6, 2, 5, at(2026, 12, 17, 19, 0)},
                      SpanCase{"week", at(2026, 12, 13), 7, 1, 4, at(2026, 12, 20)},
                      SpanCase{"month", at(2026, 12, 1), 5, 1, 3, at(2027, 1, 5)},
                      SpanCase{"quarter", at(2026, 10, 1), 3, 1, 2, at(2027, 1, 1)},
                      SpanCase{"year", at(2026, 1, 1), 4, 1, 1, at(2027, 1, 1)},
                      SpanCase{"custom_days", at(2026, 12, 17), 10, 3, 4, at(2027, 1, 16)}),
    [](const ::testing::TestParamInfo<SpanCase> &info) { return std::string(info.param.name); });

TEST(GanttTimescale, WeekLabelAndNumbering)
{
    Timescale timescale;
    timescale.setMajorUnit(3);
    timescale.setMajorFormat(11);
    timescale.setMajorFormatText(QStringLiteral("Week %W - %y"));
    timescale.setFirstDayOfWeek(2); // Monday
    timescale.setWeekSetting(2); // first week with four days: ISO numbering
    EXPECT_EQ(timescale.majorLabel(at(2026, 12, 14)), QStringLiteral("Week 51 - 26"));
    // QDate::weekNumber() counts by ISO 8601 and serves as the reference. Three of the dates sit
    // at year ends, where 1 January 2027 still belongs to week 53 of 2026.
    for (const QDate date : {QDate(2026, 1, 1), QDate(2027, 1, 1), QDate(2020, 12, 31), QDate(2026, 6, 15)})
        EXPECT_EQ(timescale.weekNumber(date), date.weekNumber()) << date.toString().toStdString();
    timescale.setWeekSetting(1); // the week of 1 January is week 1
    timescale.setFirstDayOfWeek(1);
    EXPECT_EQ(timescale.weekNumber(QDate(2027, 1, 1)), 1);
    // Both dates lie in the same week, Sunday 27 December to Saturday 2 January, yet get 53 and 1,
    // because each is counted within its own year.
    EXPECT_EQ(timescale.weekNumber(QDate(2026, 12, 31)), 53);
}

TEST(GanttTimescale, TicksOfBothBands)
{
    Timescale timescale;
    timescale.setFirstVisible(at(2026, 12, 17, 8, 30));
    timescale.setTickCount(10);
    timescale.setTickStep(1);
    timescale.setMajorUnit(4);
    timescale.setMinorUnit(5);
    std::vector<GanttTime> ticks;
    timescale.minorTicks(timescale.firstVisible(), timescale.lastVisible(), ticks);
    ASSERT_EQ(ticks.size(), 12u); // 08:00 (partly visible) to 19:00
    EXPECT_EQ(ticks.front(), at(2026, 12, 17, 8));
    EXPECT_EQ(ticks[1], at(2026, 12, 17, 9));
    // The same vector is used again, and the size of 2 shows that the call replaces its contents
    // and doesn't append.
    timescale.majorTicks(timescale.firstVisible(), timescale.lastVisible(), ticks);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks.front(), at(2026, 12, 17));

    timescale.setTickStep(2); // two-hour ticks sit on even hours
    timescale.minorTicks(at(2026, 12, 17, 9, 10), at(2026, 12, 17, 14), ticks);
    EXPECT_EQ(ticks.front(), at(2026, 12, 17, 8));
    EXPECT_EQ(ticks[1], at(2026, 12, 17, 10));
    EXPECT_EQ(timescale.minorLabel(ticks[1]), QStringLiteral("10:00"));
}

TEST(GanttTimescale, GridSnapsToNearestLineFromMidnight)
{
    Timescale timescale;
    EXPECT_EQ(timescale.gridMinutes(), 1);
    timescale.setGridInterval(QStringLiteral("15 Min"));
    EXPECT_EQ(timescale.gridMinutes(), 15);
    // Lines lie every 15 minutes, so the midpoint after 10:00 is 10:07:30: one second earlier goes
    // back, the midpoint itself goes forward.
    EXPECT_EQ(timescale.snap(at(2026, 3, 2, 10, 7, 29)), at(2026, 3, 2, 10, 0));
    EXPECT_EQ(timescale.snap(at(2026, 3, 2, 10, 7, 30)), at(2026, 3, 2, 10, 15));
    // Rounding up may cross midnight: 23:55 is nearer to 24:00 than to 23:45, so the date moves on
    // too.
    EXPECT_EQ(timescale.snap(at(2026, 3, 2, 23, 55)), at(2026, 3, 3, 0, 0));
    timescale.setGridInterval(QStringLiteral("nonsense"));
    EXPECT_EQ(timescale.gridInterval(), QStringLiteral("15 Min"));
    timescale.setGridInterval(QStringLiteral("30 Min"));
    EXPECT_EQ(timescale.snap(at(2026, 3, 2, 10, 44)), at(2026, 3, 2, 10, 30));
}

TEST(GanttModel, CountsGiveTheIndexOfTheNewItem)
{
    ChartModel model;
    model.setRowCount(model.rowCount() + 1);
    EXPECT_EQ(model.rowCount() - 1, 0);
    model.setRowCount(40000);
    EXPECT_EQ(model.rowCount(), ChartModel::kMaxItems);
    model.setBarCount(-3);
    EXPECT_EQ(model.barCount(), 0);
    EXPECT_FALSE(model.isBar(-1));
    // An index out of range gives a null pointer, so a caller that isn't sure of the index has to
    // test before writing.
    EXPECT_EQ(model.barForWrite(0), nullptr);
    EXPECT_EQ(model.rowForWrite(-1), nullptr);
}

TEST(GanttModel, DeletingABarRenumbersTheLaterOnesAndTheRowWalk)
{
    ChartModel model;
    model.setRowCount(2);
    model.setBarCount(5);
    const int rows[] = {0, 1, 0, 0, 1};
    for (int i = 0; i < 5; ++i) {
        model.barForWrite(i)->keys[0] = QString::number(i);
        model.setBarRow(i, rows[i]);
    }
    auto walk = [&](int row) {
        std::vector<int> out;
        for (int bar = model.nextBarInRow(row, -1); bar != -1; bar = model.nextBarInRow(row, bar))
            out.push_back(bar);
        return out;
    };
    EXPECT_EQ(walk(0), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(walk(1), (std::vector<int>{1, 4}));
    // Bars 3 and 4 move down to 2 and 3, so an index kept from before the deletion now means
    // another bar: the one with key 3 answers at 2.
    model.deleteBar(2);
    EXPECT_EQ(model.barCount(), 4);
    EXPECT_EQ(model.bar(2).keys[0], QStringLiteral("3"));
    EXPECT_EQ(walk(0), (std::vector<int>{0, 2}));
    EXPECT_EQ(walk(1), (std::vector<int>{1, 3}));
    model.setBarRow(0, 1);
    EXPECT_EQ(walk(1), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(walk(7), std::vector<int>{});
    model.setBarCount(0);
    EXPECT_EQ(walk(1), std::vector<int>{});
}

TEST(GanttModel, PeriodsOfARowInTimeOrder)
{
    ChartModel model;
    model.setRowCount(2);
    // Added in the order late, early, week, so the time order seen below can't come from the order
    // of adding.
    const Period late = periodOf(at(2026, 3, 3, 8), at(2026, 3, 3, 17), 0xFF);
    const Period early = periodOf(at(2026, 3, 2, 8), at(2026, 3, 2, 17), 0xFF00);
    const Period week = periodOf(at(2026, 2, 23), at(2026, 3, 2, 9), 0xFF0000);
    EXPECT_TRUE(model.addPeriod(1, late));
    EXPECT_TRUE(model.addPeriod(1, early));
    EXPECT_TRUE(model.addPeriod(1, week));
    EXPECT_FALSE(model.addPeriod(-1, early));
    EXPECT_FALSE(model.addPeriod(2, early));
    // The row is valid here; the missing finish alone causes the refusal, and the empty walk of
    // row 0 below shows that nothing was kept.
    EXPECT_FALSE(model.addPeriod(0, periodOf(at(2026, 3, 2), kNoTime, 0)));
    std::vector<ColorRef> seen;
    // Periods that overlap the window count, even those that began long before: week starts on 23
    // February and ends at 09:00, inside 06:00 to 12:00, while late falls outside.
    model.forEachPeriod(1, at(2026, 3, 2, 6), at(2026, 3, 2, 12), [&](const Period &p) { seen.push_back(p.color); });
    EXPECT_EQ(seen, (std::vector<ColorRef>{0xFF0000, 0xFF00}));
    seen.clear();
    model.forEachPeriod(0, at(2026, 3, 1), at(2026, 3, 9), [&](const Period &p) { seen.push_back(p.color); });
    EXPECT_TRUE(seen.empty());
    model.clearPeriods();
    EXPECT_EQ(model.periodCount(), 0);
}

TEST(GanttModel, BarTableTextsByKind)
{
    ChartModel model;
    model.setBarCount(1);
    Bar *bar = model.barForWrite(0);
    *bar = barOn(0, at(2026, 3, 2, 8), at(2026, 3, 2, 9, 30));
    bar->keys = {QStringLiteral("SO1"), QStringLiteral("E1"), QStringLiteral("Desc"), QStringLiteral("1.50")};
    EXPECT_EQ(model.barColumnText(0, BarColumn{{}, 0, {}, true}, 0), QStringLiteral("SO1"));
    EXPECT_EQ(model.barColumnText(0, BarColumn{{}, 0, {}, true}, 1), QStringLiteral("E1"));
    EXPECT_EQ(model.barColumnText(0, BarColumn{{}, 11, {}, true}, 2), QStringLiteral("Desc"));
    EXPECT_EQ(model.barColumnText(0, BarColumn{{}, 12, {}, true}, 3), QStringLiteral("1.50"));
    EXPECT_EQ(model.barColumnText(0, BarColumn{{}, 4, {}, true}, 4), DateText::format(at(2026, 3, 2, 8)));
    EXPECT_EQ(model.barColumnText(0, BarColumn{{}, 6, QStringLiteral("%h"), true}, 4), QStringLiteral("1.50"));
    EXPECT_EQ(model.barColumnText(3, BarColumn{{}, 4, {}, true}, 4), QString());
}

class GanttLayoutTest : public ::testing::Test
{
protected:
    // update() comes last because it takes in the rows, timescale, columns and metrics set before
    // it. The one visible column takes 200 of 1200 pixels, which leaves 1000 for ten hours. Row 1
    // gets 30 points at 1.5 pixels per point, or 45 pixels; the other rows keep a default that
    // comes to 30.
    void SetUp() override
    {
        model.setRowCount(3);
        model.rowForWrite(1)->heightPoints = 30;
        model.setStyleCount(3);
        model.styleForWrite(2)->bodyHeight = 50;
        model.styleForWrite(2)->bodyTop = 25;
        timescale.setFirstVisible(at(2026, 3, 2));
        timescale.setTickCount(10);
        timescale.setTickStep(1);
        timescale.setMinorUnit(5); // 10 hours over 1000 pixels: 100 pixels an hour
        columns[0].width = 200;
        for (size_t c = 1; c < columns.size(); ++c)
            columns[c].visible = false;
        ChartLayout::Metrics metrics;
        metrics.size = QSize(1200, 300);
        metrics.headerHeight = 40;
        metrics.pixelsPerPoint = 1.5;
        layout.update(model, timescale, columns, metrics);
    }

    ChartModel model;
    Timescale timescale;
    std::array<HeaderColumn, 5> columns;
    ChartLayout layout;
};

TEST_F(GanttLayoutTest, RowsAndTimeMapToPixels)
{
    EXPECT_EQ(layout.scheduleRect(), QRect(200, 40, 1000, 260));
    EXPECT_EQ(layout.rowY(0), 40);
    EXPECT_EQ(layout.rowHeightPixels(0), 30);
    EXPECT_EQ(layout.rowY(2), 40 + 30 + 45);
    EXPECT_EQ(layout.rowAtY(39), -1);
    EXPECT_EQ(layout.rowAtY(40), 0);
    EXPECT_EQ(layout.rowAtY(69), 0);
    EXPECT_EQ(layout.rowAtY(70), 1);
    // The three rows end at 40 + 30 + 45 + 30 = 145, so that y is the first below them and belongs
    // to no row.
    EXPECT_EQ(layout.rowAtY(40 + 30 + 45 + 30), -1);
    EXPECT_DOUBLE_EQ(layout.xOf(at(2026, 3, 2, 3)), 500.0);
    EXPECT_EQ(layout.timeAtX(750), at(2026, 3, 2, 5, 30));
    // Columns are counted from 1 here, although the array starts at 0; the answer 0 means the
    // point lies in no header column.
    EXPECT_EQ(layout.columnAtX(10), 1);
    EXPECT_EQ(layout.columnAtX(250), 0);
}

TEST_F(GanttLayoutTest, HitTestFindsEdgesAndTheTopmostBar)
{
    // Bar 0 spans x 400 to 600 and bar 1 spans 500 to 700, since the schedule starts at x = 200
    // and an hour takes 100 pixels.
    model.setBarCount(2);
    *model.barForWrite(0) = barOn(1, at(2026, 3, 2, 2), at(2026, 3, 2, 4));
    *model.barForWrite(1) = barOn(1, at(2026, 3, 2, 3), at(2026, 3, 2, 5));
    model.barForWrite(0)->style = 2;
    model.barForWrite(1)->style = 2;
    model.setBarRow(0, 1);
    const QRectF body = layout.barRect(model.bar(0), model.styleOf(2));
    // Row 1 is 45 pixels, its bar band 90 % of it, the body half of the band from 25 %.
    EXPECT_NEAR(body.top(), 70 + 2.25 + 40.5 * 0.25, 0.01);
    EXPECT_NEAR(body.height(), 40.5 * 0.5, 0.01);
    const int y = int(body.center().y());
    int bar = -2;
    EXPECT_EQ(layout.hitTest(model, QPoint(401, y), bar), HitArea::StartEdge);
    EXPECT_EQ(bar, 0);
    EXPECT_EQ(layout.hitTest(model, QPoint(450, y), bar), HitArea::Body);
    EXPECT_EQ(layout.hitTest(model, QPoint(550, y), bar), HitArea::Body);
    EXPECT_EQ(bar, 1); // the later bar lies on top
    // Two pixels before the end at 700 still counts as the edge, while 50 pixels in was body.
    EXPECT_EQ(layout.hitTest(model, QPoint(698, y), bar), HitArea::FinishEdge);
    EXPECT_EQ(bar, 1);
    EXPECT_EQ(layout.hitTest(model, QPoint(720, y), bar), HitArea::None);
    EXPECT_EQ(bar, -1);
    // Three pixels above the body still lies in row 1's band, so only the body, not the whole
    // band, can be hit.
    EXPECT_EQ(layout.hitTest(model, QPoint(450, int(body.top()) - 3), bar), HitArea::None);
    EXPECT_EQ(layout.hitTest(model, QPoint(100, y), bar), HitArea::None);
}
