// The time-window rule of the planning actions' questions and the cut of a dropped time to the
// chart's grid.

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/actions/timewindow.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using namespace vuvidovur::actions;
using core::OleDateTime;

// All times fall on one fixed day, so the cases differ only in their time of day.
OleDateTime At(int hour, int minute, int second = 0)
{
    return OleDateTime::fromParts(2024, 3, 12, hour, minute, second);
}

// Both limits belong to the window: with 8:00 as the earliest start, 8:00 is inside and 7:59 is
// too early; with 11:00 as the latest finish, 11:01 is too late. A null or invalid limit switches
// off its own check only, and a missing planned start still leaves the finish to be checked.
TEST(TimeWindowRule, StartIsCheckedBeforeFinishAndOnlyValidDatesTakePart)
{
    const OleDateTime none = OleDateTime::null();
    const struct
    {
        const char *name;
        OleDateTime start, finish, earliest, latest;
        TimeWindow expected;
    } cases[] = {
        {"inside", At(9, 0), At(10, 0), At(8, 0), At(11, 0), TimeWindow::Inside},
        {"start equal to the earliest start", At(8, 0), At(10, 0), At(8, 0), At(11, 0), TimeWindow::Inside},
        {"finish equal to the latest finish", At(9, 0), At(11, 0), At(8, 0), At(11, 0), TimeWindow::Inside},
        {"start too early", At(7, 59), At(10, 0), At(8, 0), At(11, 0), TimeWindow::StartsTooEarly},
        {"finish too late", At(9, 0), At(11, 1), At(8, 0), At(11, 0), TimeWindow::FinishesTooLate},
        {"both: the start wins", At(7, 0), At(12, 0), At(8, 0), At(11, 0), TimeWindow::StartsTooEarly},
        {"no earliest start", At(7, 0), At(10, 0), none, At(11, 0), TimeWindow::Inside},
        {"no latest finish", At(9, 0), At(12, 0), At(8, 0), OleDateTime::invalid(), TimeWindow::Inside},
        {"no planned start", none, At(12, 0), At(8, 0), At(11, 0), TimeWindow::FinishesTooLate},
    };
    // The enum values are compared as int so that a failure prints readable numbers.
    for (const auto &c : cases)
        EXPECT_EQ(int(CheckTimeWindow(c.start, c.finish, c.earliest, c.latest)), int(c.expected)) << c.name;
}

// The two starts lie on different sides of the 8:00 limit, so the result tells which one was read.
// View type 3 takes pstm, 7:00, and finds it too early; types 2 and 6 take the line's 9:00 to
// 10:00 and find it inside.
TEST(TimeWindowRule, ActivitiesByObjectsCheckTheActivitysOwnTimesOtherViewsTheLines)
{
    vuvidovur::records::ActivityRec activity;
    activity.estm = At(8, 0);
    activity.lftm = At(11, 0);
    activity.pstm = At(7, 0); // the activity's own start: too early
    activity.assignmentPstm = At(9, 0); // the line's: inside
    activity.assignmentPftm = At(10, 0);
    EXPECT_EQ(CheckActivityTimeWindow(activity, 3), TimeWindow::StartsTooEarly);
    EXPECT_EQ(CheckActivityTimeWindow(activity, 2), TimeWindow::Inside);
    EXPECT_EQ(CheckActivityTimeWindow(activity, 6), TimeWindow::Inside);
}

// A warning comes first and the question follows on a new line. Inside the window there is only
// the question.
TEST(TimeWindowRule, TheQuestionFollowsTheWindowsWarning)
{
    EXPECT_EQ(WindowQuestion(TimeWindow::Inside, text::SaveOrder), QStringLiteral("Save Order?"));
    EXPECT_EQ(WindowQuestion(TimeWindow::StartsTooEarly, text::SaveActivity),
              QStringLiteral("The Planned Start Time occurs earlier than the Earliest Start Time.\nSave Activity?"));
    EXPECT_EQ(
        WindowQuestion(TimeWindow::FinishesTooLate, text::SavePlannedActivity),
        QStringLiteral("The Planned Finish Time occurs later than the Latest Finish Time.\nSave Planned Activity?"));
}

// The cut goes down and not to the nearest step: on a grid of 15, 10:29 becomes 10:15 and not
// 10:30. Seconds are dropped as well, so 10:15:30 becomes 10:15:00.
TEST(GridCut, MinutesGoDownToTheGridAndSecondsToZero)
{
    const struct
    {
        OleDateTime time;
        int grid;
        OleDateTime expected;
    } cases[] = {
        {At(10, 22, 40), 15, At(10, 15)},
        {At(10, 15, 30), 15, At(10, 15)},
        {At(10, 7), 15, At(10, 0)},
        {At(10, 29), 15, At(10, 15)},
        {At(10, 59, 59), 30, At(10, 30)},
        {At(10, 7, 12), 5, At(10, 5)},
        // One minute or no grid: the time as it is, seconds included.
        {At(10, 7, 12), 1, At(10, 7, 12)},
        {At(10, 7, 12), 0, At(10, 7, 12)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CutToGrid(c.time, c.grid).toLocal(), c.expected.toLocal()) << c.grid;
    // A null time must stay invalid and not turn into a time on the grid.
    EXPECT_FALSE(CutToGrid(OleDateTime::null(), 15).isValid());
}

TEST(DesignTexts, EachPlaceholderTakesTheNextValue)
{
    EXPECT_EQ(FillDesignText(vuvidovur::actions::Text(text::OrderStaffing), {"SO1", "3", "1"}),
              QStringLiteral("For service order SO1 it is recommended that 3 people are assigned. Currently, the order "
                             "is assigned to 1 engineers."));
    // With too few values the remaining placeholder stays in the text as it is.
    EXPECT_EQ(FillDesignText(QStringLiteral("%s and %s"), {"one"}), QStringLiteral("one and %s"));
    // An inserted value is not searched for placeholders again: the %s that comes from the first
    // value stays, and the surplus "x" is left out.
    EXPECT_EQ(FillDesignText(QStringLiteral("100%s"), {"%s", "x"}), QStringLiteral("100%s"));
}

} // namespace
