/*
 * Checks the rules by which the queue tables arrange their columns and flash their rows. The first
 * group turns a column order into text and back and maps a sort field of the settings to a table
 * column. The second hands facts about a piece of work, together with the time spans to judge them
 * by, to one function and compares the image it picks. The current time is passed in with the
 * spans and fixed, so no result depends on the clock.
 */
#include "vuvidovur/mainwindow/queueflashing.h"
#include "vuvidovur/mainwindow/queuelayouts.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace queuelayouts;

namespace {

std::vector<int> Identity(int count)
{
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

TEST(ColumnOrder, AnOrderOfAllColumnsRoundTripsAndAnythingElseGivesTheLayoutsOwn)
{
    // The swaps put column 37 first and 0 last and exchange 2 and 3. With two digits a column the
    // text therefore starts 37 01 03 02 and is 76 characters long.
    std::vector<int> swapped = Identity(38);
    std::swap(swapped[2], swapped[3]);
    std::swap(swapped[0], swapped[37]);
    const QString text = ColumnOrderText(swapped);
    EXPECT_EQ(text.left(8), "37010302");
    EXPECT_EQ(ColumnOrderFromText(text, 38), swapped);
    EXPECT_EQ(ColumnOrderText(Identity(38)),
              "0001020304050607080910111213141516171819202122232425262728293031323334353637");

    const QString identity = ColumnOrderText(Identity(38));
    // One bad pair spoils the whole text. The doubled column keeps the right length, 2 + 72 + 2 =
    // 76 characters, so a check of the length alone would let it through.
    const QString broken[] = {
        "", // nothing stored
        identity.left(74), // a pair short
        identity + "38", // a pair too many
        "00" + identity.mid(4) + "00", // a column twice, one missing
        QString(identity).replace(0, 2, "x1"), // not a number
        QString(identity).replace(0, 2, "-1"), // a sign
        QString(identity).replace(0, 2, "38"), // past the columns
    };
    for (const QString &text : broken)
        EXPECT_EQ(ColumnOrderFromText(text, 38), Identity(38)) << text.toStdString();
}

TEST(SortFields, EachFieldOfTheSettingsSortsItsColumnAndOtherNumbersSortNothing)
{
    struct Case
    {
        int field;
        int orderColumn;
        int activityColumn;
    };
    // Up to field 31 both tables add 2 to the field. From 32 on the activity table adds 3, so
    // field 32 is column 34 in one and 35 in the other. Field 36 is the first one past the end and
    // gives -1.
    const Case cases[] = {
        {-1, -1, -1}, {0, 2, 2},    {1, 3, 3},    {11, 13, 13},   {31, 33, 33},
        {32, 34, 35}, {35, 37, 38}, {36, -1, -1}, {1000, -1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(OrderSortColumn(c.field), c.orderColumn) << c.field;
        EXPECT_EQ(ActivitySortColumn(c.field), c.activityColumn) << c.field;
    }
}

} // namespace

namespace flashing {

using queueflashing::FlashFacts;
using queueflashing::FlashImage;
using queueflashing::FlashSpans;
using namespace queuerowlooks;

core::OleDateTime Now()
{
    return core::OleDateTime::fromParts(2024, 3, 12, 12);
}

core::OleDateTime MinutesFromNow(double minutes)
{
    // The date counts in days, so 30 minutes are added as 30 / 1440 of a day.
    return core::OleDateTime(Now().days() + minutes / (24 * 60));
}

TEST(QueueFlashing, DueWorkAndLongInterruptionsFlashWithTheirImages)
{
    struct Case
    {
        const char *name;
        FlashFacts facts;
        FlashSpans spans;
        RowImage image;
    };
    const core::OleDateTime none;
    // Several cases sit close to a limit. A start 24.5 hours ahead lies within 1500 minutes. An
    // interruption of 24.5 hours exceeds 24.9 only once that is cut to 24. A threshold of 300
    // minutes lowers 24 hours to 19, which 20 hours exceed.
    const Case cases[] = {
        {"free, starts in 30 minutes, threshold 60", {5, MinutesFromNow(30), none, false}, {0, 60, 0, Now()}, DueImage},
        {"free, starts in 30 minutes, threshold 10", {5, MinutesFromNow(30), none, false}, {0, 10, 0, Now()}, NoImage},
        {"planned, started an hour ago", {10, MinutesFromNow(-60), none, false}, {0, 0, 0, Now()}, DueImage},
        {"threshold of 1500 minutes is 25 hours",
         {10, MinutesFromNow(24.5 * 60), none, false},
         {0, 1500, 0, Now()},
         DueImage},
        {"released work is never due", {15, MinutesFromNow(-60), none, false}, {0, 60, 0, Now()}, NoImage},
        {"free without a start, not interrupted", {5, none, none, false}, {0, 60, 0, Now()}, NoImage},
        {"the longest interruption counts whole hours: 24.9 is 24",
         {15, none, MinutesFromNow(-24.5 * 60), true},
         {24.9, 0, 0, Now()},
         InterruptedImage},
        {"interrupted, finished 20 hours ago, longest 24 hours",
         {15, none, MinutesFromNow(-20 * 60), true},
         {24, 0, 0, Now()},
         NoImage},
        {"the interruption threshold brings it forward",
         {15, none, MinutesFromNow(-20 * 60), true},
         {24, 0, 5 * 60, Now()},
         InterruptedImage},
        {"interrupted free work with a start is judged by its start",
         {5, MinutesFromNow(600), MinutesFromNow(-5000), true},
         {0, 60, 0, Now()},
         NoImage},
        {"interrupted without a finish", {20, none, none, true}, {0, 0, 0, Now()}, NoImage},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FlashImage(c.facts, c.spans), c.image) << c.name;
}

} // namespace flashing
