/*
 * Checks what a chart bar is made of: its start and finish, the chart's text for a time, the
 * description chosen by a setting and the four key texts. The tests fill records by hand and call
 * the board functions directly, without a database or a window. Expected times are compared as
 * optional pairs, where an empty one means that there is no bar. Descriptions that need other data
 * go through a set of lookup functions, which a helper here replaces with fixed answers and a call
 * counter.
 */
#include "vuvidovur/board/barcontent.h"

#include "platform/gantt/gantttime.h"

#include <gtest/gtest.h>

using namespace vuvidovur::records;

namespace {

using core::OleDateTime;

// The month is fixed, so a case names only a day and a time. The day often shows which field a
// result came from.
OleDateTime At(int day, int hour, int minute = 0)
{
    return OleDateTime::fromParts(2026, 3, day, hour, minute);
}
// A day count of 0, which the records may hold for a time that is not set. As a planned start it
// gives no bar, just as null does; as a planned finish it gives a bar without length.
const OleDateTime kZero(0.0);

struct TimesCase
{
    const char *name;
    int viewType;
    bool showPlannedProgress;
    OleDateTime plannedStart, plannedFinish, actualStart, actualFinish;
    // Empty when the record must not get a bar at all.
    std::optional<std::pair<OleDateTime, OleDateTime>> expected;
};

// Turns the board's own struct into a std::pair, which compares directly with the expected value,
// and keeps "no bar" as an empty optional.
std::optional<std::pair<OleDateTime, OleDateTime>> Pair(const std::optional<vuvidovur::board::BarTimes> &times)
{
    if (!times)
        return std::nullopt;
    return std::make_pair(times->start, times->finish);
}

// Actual times replace the planned ones only in view type 0, with planned progress off and both
// actual times present: planned 8 to 10 with actual 9 to 12 gives 9 to 12. If one of them is
// missing, both planned times are used, never a mix.
TEST(BarContent, OrderTimes)
{
    const TimesCase cases[] = {
        {"no planned start: no bar", 0, false, kZero, At(2, 10), OleDateTime::null(), OleDateTime::null(),
         std::nullopt},
        {"null planned start: no bar", 1, false, OleDateTime::null(), At(2, 10), OleDateTime::null(),
         OleDateTime::null(), std::nullopt},
        {"planned times", 0, false, At(2, 8), At(2, 10), OleDateTime::null(), OleDateTime::null(),
         std::make_pair(At(2, 8), At(2, 10))},
        {"no planned finish: no length", 0, false, At(2, 8), kZero, OleDateTime::null(), OleDateTime::null(),
         std::make_pair(At(2, 8), At(2, 8))},
        {"both actual times in view type 0", 0, false, At(2, 8), At(2, 10), At(2, 9), At(2, 12),
         std::make_pair(At(2, 9), At(2, 12))},
        {"one actual time only", 0, false, At(2, 8), At(2, 10), At(2, 9), OleDateTime::null(),
         std::make_pair(At(2, 8), At(2, 10))},
        {"View Planned Progress", 0, true, At(2, 8), At(2, 10), At(2, 9), At(2, 12),
         std::make_pair(At(2, 8), At(2, 10))},
        {"view type 1 always planned", 1, false, At(2, 8), At(2, 10), At(2, 9), At(2, 12),
         std::make_pair(At(2, 8), At(2, 10))},
    };
    for (const TimesCase &c : cases) {
        ServiceOrderRec order;
        order.pstm = c.plannedStart, order.pftm = c.plannedFinish, order.astm = c.actualStart,
        order.aftm = c.actualFinish;
        EXPECT_EQ(Pair(vuvidovur::board::OrderBarTimes(order, c.viewType, c.showPlannedProgress)), c.expected)
            << c.name;
    }
}

// The line's times are on day 2 and the activity's own on day 3, so the day shows the source. Type
// 2 takes the line's actual 9 to 11, type 6 with planned progress on takes the line's planned 8 to
// 10, and type 3 takes the activity's own.
TEST(BarContent, ActivityTimesComeFromTheLineOrTheActivity)
{
    ActivityRec activity;
    activity.assignmentPstm = At(2, 8), activity.assignmentPftm = At(2, 10);
    activity.pstm = At(3, 8), activity.pftm = At(3, 10);
    activity.assignmentAstm = At(2, 9), activity.assignmentAftm = At(2, 11);
    EXPECT_EQ(Pair(vuvidovur::board::ActivityBarTimes(activity, 2, false)), std::make_pair(At(2, 9), At(2, 11)));
    EXPECT_EQ(Pair(vuvidovur::board::ActivityBarTimes(activity, 6, true)), std::make_pair(At(2, 8), At(2, 10)));
    EXPECT_EQ(Pair(vuvidovur::board::ActivityBarTimes(activity, 3, false)), std::make_pair(At(3, 8), At(3, 10)));
    PlannedActivityRec planned;
    planned.psct = At(4, 8), planned.pfct = At(4, 9);
    EXPECT_EQ(Pair(vuvidovur::board::PlannedActivityBarTimes(planned)), std::make_pair(At(4, 8), At(4, 9)));
}

TEST(BarContent, ChartTimeTextsRoundTrip)
{
    // The last time lies just beyond the range of a signed 32-bit count of seconds since 1970,
    // which ends on that day at 03:14:07 UTC. Its 7 seconds also show that the text keeps seconds.
    for (const OleDateTime &time : {At(2, 8), At(31, 23, 59), OleDateTime::fromParts(2038, 1, 19, 4, 0, 7)})
        EXPECT_EQ(vuvidovur::board::ChartTimeFromText(vuvidovur::board::ChartTimeText(time)), time);
    EXPECT_FALSE(vuvidovur::board::ChartTimeFromText("not a date").isValid());
}

// The chart text of a date-time names the day and the second that its calendar fields name,
// before 1970 and before 1899 (negative day counts) too, and when the fraction rounds up to
// the next day.
TEST(BarContent, ChartTimeTextsNameTheCalendarFields)
{
    // 45362.99999 is about 0.86 seconds before midnight and 45362.999999 about 0.09, so to the
    // nearest second only the latter reaches the next day. In a negative OLE date the fraction
    // still counts forward from midnight: -1.25 is 06:00 on 29 December 1899, not 18:00 the day
    // before.
    for (const double days : {45362.5, 45362.99999, 45362.999999, 25569.0, 10.75, 0.0, -1.25, -700.5}) {
        const OleDateTime time(days);
        const QString expected = gantt::DateText::format(gantt::toGanttTime(
            QDate(time.year(), time.month(), time.day()), QTime(time.hour(), time.minute(), time.second())));
        EXPECT_EQ(vuvidovur::board::ChartTimeText(time), expected) << days;
    }
}

// Answers with texts that show which lookup was asked and with what. The counter is held by
// pointer, so it must outlive the returned object; only the configuration and object lookups
// count. The functions are assigned by position and must keep this order.
vuvidovur::board::DescriptionLookup Lookup(int *calls)
{
    return {[calls](const QString &ccfg) {
                ++*calls;
                return "configuration " + ccfg;
            },
            [calls](const ActivityRec &a) {
                ++*calls;
                return "object " + a.crob;
            },
            [](const ActivityRec &a) { return a.acln == 1 ? QStringLiteral("Anne") : QString(); },
            [](const QString &) { return QStringLiteral("Order's engineer"); }};
}

TEST(BarContent, DescriptionsBySetting)
{
    int lookups = 0;
    const auto lookup = Lookup(&lookups);
    ServiceOrderRec order;
    order.name = "Delft", order.ccfg = "CFG1", order.nama = "Site", order.emno = "E1", order.pstc = "2611",
    order.stna = "Sold";
    // Pairs of setting and expected text. Each field holds a different text, so a mixed-up field
    // is noticed; settings 2 and 7 both give stna.
    const std::pair<int, QString> orderCases[] = {
        {0, "Delft"}, {1, "configuration CFG1"}, {2, "Sold"}, {3, "Site"}, {4, "E1"}, {5, "2611"}, {7, "Sold"}};
    for (const auto &[code, text] : orderCases)
        EXPECT_EQ(vuvidovur::board::OrderDescription(order, code, lookup), text) << code;
    order.ccfg.clear();
    // The counter is reset because the table above has already used the configuration lookup.
    lookups = 0;
    EXPECT_EQ(vuvidovur::board::OrderDescription(order, 1, lookup), "");
    EXPECT_EQ(lookups, 0) << "no configuration, no lookup";

    ActivityRec activity;
    activity.dsca = "Repair", activity.ccfg = "CFG1", activity.crob = "OB1", activity.orderStna = "Sold",
    activity.acln = 1;
    activity.effectiveAddress = {"Site", "Street", "4", "Delft", "2611"};
    // Settings 1, 2, 5, 7 and 9 take their text from the effective address, and 10 gives the
    // activity's own description, just as 0 does.
    const std::pair<int, QString> activityCases[] = {
        {0, "Repair"}, {1, "Street"}, {2, "Delft"},      {3, "configuration CFG1"},
        {4, "Sold"},   {5, "4"},      {6, "object OB1"}, {7, "Site"},
        {8, "Anne"},   {9, "2611"},   {10, "Repair"}};
    for (const auto &[code, text] : activityCases)
        EXPECT_EQ(vuvidovur::board::ActivityDescription(activity, code, lookup), text) << code;
    activity.acln = 2;
    EXPECT_EQ(vuvidovur::board::ActivityDescription(activity, 8, lookup), "Order's engineer");
}

// Durations are written with two decimals, so 1.5 becomes "1.50" and 2 becomes "2.00", while line
// and sequence numbers stay plain: 20 gives "20". The order of the four keys is part of what is
// checked.
TEST(BarContent, KeysFormatNumbers)
{
    ServiceOrderRec order;
    order.orno = "SO1", order.emno = "E1", order.ordu = 1.5;
    EXPECT_EQ(vuvidovur::board::OrderKeys(order, "d"), (vuvidovur::board::BarKeys{"SO1", "E1", "d", "1.50"}));
    ActivityRec activity;
    activity.orno = "SO1", activity.acln = 20, activity.asln = 3;
    EXPECT_EQ(vuvidovur::board::ActivityKeys(activity, "d"), (vuvidovur::board::BarKeys{"SO1", "20", "d", "3"}));
    PlannedActivityRec planned;
    planned.ccfg = "CFG", planned.crac = "PM", planned.aseq = 7, planned.adur = 2;
    EXPECT_EQ(vuvidovur::board::PlannedActivityKeys(planned), (vuvidovur::board::BarKeys{"CFG", "PM", "7", "2.00"}));
}

} // namespace
