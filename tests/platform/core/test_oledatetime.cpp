/*
 * Checks a date value that is a count of days from 30 December 1899, with the time of day as the
 * fraction. The tests build values from a raw count or from calendar fields, then read them back
 * through the field getters and `format`. They cover three states that callers must tell apart:
 * valid, null and invalid.
 */
#include "platform/core/oledatetime.h"

#include <gtest/gtest.h>

using core::OleDateTime;

TEST(OleDateTime, NewValueIsEpochAndValid)
{
    const OleDateTime value;
    EXPECT_TRUE(value.isValid());
    EXPECT_EQ(value.format("%Y/%m/%d %H:%M:%S"), "1899/12/30 00:00:00");
    // `%y` gives the last two digits of 307, `%Y` pads it to four, and an unknown `%q` or a lone
    // `%` at the end is copied through.
    EXPECT_EQ(OleDateTime::fromParts(307, 2, 9, 7, 5, 3).format("%y|%Y-%m-%d %H:%M:%S %% %q%"),
              "07|0307-02-09 07:05:03 % %q%");
}

TEST(OleDateTime, PartsRoundTripThroughDayCount)
{
    struct Case
    {
        int y, mo, d, h, mi, s;
    };
    // The cases sit on both sides of day zero: 1899-12-29 has a negative count, and year 100 is
    // the lowest one tried.
    for (const Case c : {Case{2004, 1, 2, 3, 4, 5}, Case{1899, 12, 29, 6, 0, 0}, Case{1970, 1, 1, 0, 0, 0},
                         Case{9999, 12, 31, 23, 59, 59}, Case{100, 1, 1, 0, 0, 1}, Case{2038, 1, 19, 3, 14, 8}}) {
        const OleDateTime value = OleDateTime::fromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_TRUE(value.isValid()) << c.y;
        EXPECT_EQ(value.year(), c.y);
        EXPECT_EQ(value.month(), c.mo);
        EXPECT_EQ(value.day(), c.d);
        EXPECT_EQ(value.hour(), c.h);
        EXPECT_EQ(value.minute(), c.mi);
        EXPECT_EQ(value.second(), c.s);
    }
}

TEST(OleDateTime, DayBeforeEpochCountsTimeForward)
{
    // -1.25 is 29 Dec 1899 06:00 in the automation date convention.
    const OleDateTime value(-1.25);
    EXPECT_EQ(value.day(), 29);
    EXPECT_EQ(value.hour(), 6);
    EXPECT_DOUBLE_EQ(OleDateTime::fromParts(1899, 12, 29, 6).days(), -1.25);
}

TEST(OleDateTime, ImpossibleFieldsGiveInvalid)
{
    EXPECT_FALSE(OleDateTime::fromParts(2004, 2, 30).isValid());
    EXPECT_FALSE(OleDateTime::fromParts(2004, 13, 1).isValid());
    EXPECT_FALSE(OleDateTime::fromParts(2004, 1, 1, 24).isValid());
    // Year 99 is refused while year 100 passes in the round trip above.
    EXPECT_FALSE(OleDateTime::fromParts(99, 1, 1).isValid());
}

TEST(OleDateTime, NullAndInvalidReadAsMinusOneAndFormatApart)
{
    for (const OleDateTime &value : {OleDateTime::null(), OleDateTime::invalid()}) {
        EXPECT_EQ(value.year(), -1);
        EXPECT_EQ(value.second(), -1);
        EXPECT_FALSE(value.toLocal().isValid());
    }
    EXPECT_EQ(OleDateTime::null().format("%Y"), "");
    EXPECT_EQ(OleDateTime::invalid().format("%Y"), "Invalid DateTime");
}

TEST(OleDateTime, SecondsRoundToNearest)
{
    // 23:59:59.6 rounds up into the next day instead of showing second 60.
    const double almostMidnight = 1.0 - 0.4 / 86400.0;
    // Day 10 is 9 January 1900, so rounding 23:59:59.6 up must also carry the date to the 10th.
    const OleDateTime value(10.0 + almostMidnight);
    EXPECT_EQ(value.format("%Y-%m-%d %H:%M:%S"), "1900-01-10 00:00:00");
}
