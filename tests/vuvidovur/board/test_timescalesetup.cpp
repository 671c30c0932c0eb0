/*
 * Checks the functions that turn a timescale code, an opening time or an order's span into a start
 * date, a number of ticks and two rows of units. Each test is a table of inputs with the results
 * worked out by hand, run through one loop that prints the case's name or code when it fails. The
 * dates are fixed, so no result depends on the day the tests run. Custom timescales appear both as
 * an input, for code 5, and as the result chosen for an order's span.
 */
#include "vuvidovur/board/timescalesetup.h"

#include <gtest/gtest.h>

namespace {

using core::OleDateTime;
using vuvidovur::board::ScaleUnit;

QDateTime At(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Both times sit on 30 December 1899, day zero of an OLE date, so they carry a time of day and no
// real date. The leading true marks the hours as set; the cases that pass {} instead expect a
// whole day of twelve two-hour ticks.
vuvidovur::board::TodayHours Hours(int startHour, int startMinute, int endHour, int endMinute)
{
    return {true, OleDateTime::fromParts(1899, 12, 30, startHour, startMinute),
            OleDateTime::fromParts(1899, 12, 30, endHour, endMinute)};
}

TEST(TimescaleSetup, EachCodeStartsOnItsFirstDateWithItsTicks)
{
    const QDate wednesday(2026, 2, 11);
    // Its start in May lies far from the February date passed as today, so the custom case shows
    // that code 5 takes the stored start and not today's.
    vuvidovur::board::CustomTimescale custom{At(2026, 5, 4), 9, 3, ScaleUnit::Weeks, 11, ScaleUnit::Days, 3};
    struct Case
    {
        const char *name;
        int code;
        QDate today;
        vuvidovur::board::TodayHours hours;
        vuvidovur::board::TimescaleSetup expected;
    };
    // Ten hourly ticks from 08:30 reach 18:30, past the 17:00 end. From 07:00 to 20:00 are 13
    // hours, and seven ticks of two hours reach 21:00. Wednesday 11 February goes back to Sunday
    // the 8th, while a Sunday stays where it is. 31 March and 1 December test the last and first
    // month of a quarter. Code 9 gets the same start and ticks as an unset day, but 2 instead of 7
    // as its last value.
    const Case cases[] = {
        {"today, whole day", 0, wednesday, {}, {At(2026, 2, 11), 12, 2, ScaleUnit::Days, 4, {}, ScaleUnit::Hours, 7}},
        {"today 08:30-17:00: ten hourly ticks",
         0,
         wednesday,
         Hours(8, 30, 17, 0),
         {At(2026, 2, 11, 8, 30), 10, 1, ScaleUnit::Days, 4, {}, ScaleUnit::Hours, 7}},
        {"today 07:00-19:30: six ticks of two hours",
         0,
         wednesday,
         Hours(7, 0, 19, 30),
         {At(2026, 2, 11, 7), 6, 2, ScaleUnit::Days, 4, {}, ScaleUnit::Hours, 7}},
        {"today 07:00-20:00: odd hours round up",
         0,
         wednesday,
         Hours(7, 0, 20, 0),
         {At(2026, 2, 11, 7), 7, 2, ScaleUnit::Days, 4, {}, ScaleUnit::Hours, 7}},
        {"week starts on Sunday",
         1,
         wednesday,
         {},
         {At(2026, 2, 8), 7, 1, ScaleUnit::Weeks, 11, "Week %W - %y", ScaleUnit::Days, 3}},
        {"week on a Sunday",
         1,
         QDate(2026, 2, 8),
         {},
         {At(2026, 2, 8), 7, 1, ScaleUnit::Weeks, 11, "Week %W - %y", ScaleUnit::Days, 3}},
        {"month", 2, wednesday, {}, {At(2026, 2, 1), 5, 1, ScaleUnit::Months, 1, {}, ScaleUnit::Weeks, 2}},
        {"quarter in March",
         3,
         QDate(2026, 3, 31),
         {},
         {At(2026, 1, 1), 3, 1, ScaleUnit::Quarters, 1, {}, ScaleUnit::Months, 1}},
        {"quarter in December",
         3,
         QDate(2026, 12, 1),
         {},
         {At(2026, 10, 1), 3, 1, ScaleUnit::Quarters, 1, {}, ScaleUnit::Months, 1}},
        {"year", 4, wednesday, {}, {At(2026, 1, 1), 4, 1, ScaleUnit::Years, 0, {}, ScaleUnit::Quarters, 0}},
        {"custom", 5, wednesday, {}, {At(2026, 5, 4), 9, 3, ScaleUnit::Weeks, 11, {}, ScaleUnit::Days, 3}},
        {"unknown code", 9, wednesday, {}, {At(2026, 2, 11), 12, 2, ScaleUnit::Days, 4, {}, ScaleUnit::Hours, 2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vuvidovur::board::TimescaleFor(c.code, c.today, c.hours, custom), c.expected) << c.name;
}

TEST(TimescaleSetup, GridCodes)
{
    // Codes outside the list, on either side, fall back to one minute but have no text, so a
    // caller can tell them from code 0, which is also one minute.
    const std::tuple<int, int, std::optional<QString>> cases[] = {
        {0, 1, "1 Min"},   {1, 5, "5 Min"},      {3, 15, "15 Min"},
        {5, 30, "30 Min"}, {6, 1, std::nullopt}, {-1, 1, std::nullopt},
    };
    for (const auto &[code, minutes, text] : cases) {
        EXPECT_EQ(vuvidovur::board::TimeGridMinutes(code), minutes) << code;
        EXPECT_EQ(vuvidovur::board::GridIntervalText(code), text) << code;
    }
}

TEST(TimescaleSetup, ShadingStepFollowsTheTimescale)
{
    vuvidovur::board::CustomTimescale custom;
    custom.tickStep = 2;
    // With a step of 2, years, quarters and months give twice the value of codes 4, 3 and 2: 2 x
    // 365 = 730, 2 x 95 = 190 and 2 x 35 = 70. Weeks, days and hours do not follow codes 1 and 0
    // that way, so their 20, 7 and 3 stand on their own. Code 7 is unknown and gives back the 42
    // passed as the last argument.
    const std::tuple<int, ScaleUnit, int> cases[] = {
        {0, ScaleUnit::Days, 5},       {1, ScaleUnit::Days, 13},   {2, ScaleUnit::Days, 35},
        {3, ScaleUnit::Days, 95},      {4, ScaleUnit::Days, 365},  {5, ScaleUnit::Years, 730},
        {5, ScaleUnit::Quarters, 190}, {5, ScaleUnit::Months, 70}, {5, ScaleUnit::Weeks, 20},
        {5, ScaleUnit::Days, 7},       {5, ScaleUnit::Hours, 3},   {5, ScaleUnit::Minutes, 1},
        {7, ScaleUnit::Days, 42},
    };
    for (const auto &[code, unit, days] : cases) {
        custom.minorUnit = unit;
        EXPECT_EQ(vuvidovur::board::ShadeDaysFor(code, custom, 42), days) << code << " " << int(unit);
    }
}

TEST(TimescaleSetup, AnOrdersSpanChoosesTheCustomTimescaleThatShowsIt)
{
    using vuvidovur::board::CustomTimescale;
    const OleDateTime start = OleDateTime::fromParts(2026, 3, 9, 8, 30);
    // An OLE date counts in days, so 13.0 / 24 is thirteen hours and -1 a finish one day before
    // the start.
    const auto after = [&start](double days) { return OleDateTime(start.days() + days); };
    const QDateTime first = At(2026, 3, 9, 8, 30);
    const auto hours = [&first](qint16 step) {
        return CustomTimescale{first, 12, step, ScaleUnit::Days, 4, ScaleUnit::Hours, 7};
    };
    struct Case
    {
        const char *name;
        OleDateTime finish;
        CustomTimescale expected;
    };
    // Below four days the whole days set the step of the twelve ticks: 1.2 days give 2 hours, 3.5
    // days give 6. From four days the ticks are days, one more than the whole days, so 10.9 gives
    // 11. From twenty days they are weeks, rounded up plus one: 20 days are 2.9 weeks, so 3 + 1 =
    // 4, and 28 days are exactly 4, so 5.
    const Case cases[] = {
        {"twelve hours: hourly ticks", after(0.5), hours(1)},
        {"thirteen hours: two-hour ticks", after(13.0 / 24), hours(2)},
        {"a day and a bit", after(1.2), hours(2)},
        {"two days five hours", after(2 + 5.0 / 24), hours(4)},
        {"three days and a half", after(3.5), hours(6)},
        {"finish before start", after(-1), hours(1)},
        {"four days: weeks over five days", after(4), {first, 5, 1, ScaleUnit::Weeks, 6, ScaleUnit::Days, 1}},
        {"ten days: eleven days", after(10.9), {first, 11, 1, ScaleUnit::Weeks, 6, ScaleUnit::Days, 1}},
        {"nineteen days", after(19.99), {first, 20, 1, ScaleUnit::Weeks, 6, ScaleUnit::Days, 1}},
        {"twenty days: months over four weeks", after(20), {first, 4, 1, ScaleUnit::Months, 0, ScaleUnit::Weeks, 6}},
        {"thirty days: six weeks", after(30), {first, 6, 1, ScaleUnit::Months, 0, ScaleUnit::Weeks, 6}},
        {"four weeks exactly: five", after(28), {first, 5, 1, ScaleUnit::Months, 0, ScaleUnit::Weeks, 6}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vuvidovur::board::TimescaleForOrderSpan(start, c.finish), c.expected) << c.name;

    // A date of 0.0 counts as unset, just like null and invalid. Each is tried as the start and as
    // the finish, since either one alone must prevent a choice.
    const OleDateTime unset[] = {OleDateTime::null(), OleDateTime::invalid(), OleDateTime(0.0)};
    for (const OleDateTime &time : unset) {
        EXPECT_EQ(vuvidovur::board::TimescaleForOrderSpan(time, after(1)), std::nullopt);
        EXPECT_EQ(vuvidovur::board::TimescaleForOrderSpan(start, time), std::nullopt);
    }
}

} // namespace
