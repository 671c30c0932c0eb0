/*
 * Checks the conversions between stored values and text: status codes, flags, numbers, SQL quoting
 * and dates. Status texts come from a string table that a translation can replace, and the reverse
 * lookup goes through the same table. Dates move between seconds since 1970, OleDateTime and text.
 * Their expected seconds are computed in local time through Qt, so those checks follow the time
 * zone of the machine that runs them.
 */
#include "vuvidovur/records/conversions.h"

#include "platform/core/localeformats.h"
#include "vuvidovur/resources/stringtable.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

using namespace vuvidovur::records;
using namespace vuvidovur::resources;

using core::OleDateTime;

namespace {

// Gives the expected count by way of QDateTime, which takes the parts as local time, independently
// of the conversions under test.
EpochSeconds localSeconds(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toSecsSinceEpoch();
}

// One code with its two readings: as the status of an order and as that of a planned activity.
struct StatusCase
{
    int code;
    const char *orderText;
    const char *planText;
};

class StatusTexts : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(StatusTexts, OrderAndPlannedActivityTextsDiffer)
{
    const StatusCase c = GetParam();
    EXPECT_EQ(StatusText(c.code), QString::fromUtf8(c.orderText));
    EXPECT_EQ(PlanStatusText(c.code), QString::fromUtf8(c.planText));
}

// The same code can read differently: 10 is Planned for an order but Released for a planned
// activity, and 15 is Released against Final. From 20 on the planned activity has no text, and 0
// and 30 have none in either reading.
INSTANTIATE_TEST_SUITE_P(Codes, StatusTexts,
                         ::testing::Values(StatusCase{5, "Free", "Free"}, StatusCase{10, "Planned", "Released"},
                                           StatusCase{15, "Released", "Final"}, StatusCase{20, "Completed", ""},
                                           StatusCase{23, "Costed", ""}, StatusCase{25, "Closed", ""},
                                           StatusCase{30, "", ""}, StatusCase{35, "Canceled", ""},
                                           StatusCase{0, "", ""}));

TEST(StatusFromTextTest, MatchesOrderStatusesIgnoringCase)
{
    EXPECT_EQ(StatusFromText(QStringLiteral("costed")), 23);
    EXPECT_EQ(StatusFromText(QStringLiteral("CANCELED")), 35);
    EXPECT_EQ(StatusFromText(QStringLiteral("Planned")), 10);
    // Code 30 also has an empty text, yet empty input must give 0 and not 30.
    EXPECT_EQ(StatusFromText(QString()), 0);
    EXPECT_EQ(StatusFromText(QStringLiteral("Final")), 0); // a planned-activity status only
    EXPECT_EQ(StatusFromText(QStringLiteral(" Free")), 0);
}

TEST(StatusFromTextTest, FollowsTheInstalledLanguage)
{
    // The installed strings outlive this call, so the test ends by installing an empty set.
    // Without that, a later test in the same process would still see the Dutch word where it
    // expects Costed.
    InstallTranslatedStrings({{59281, QStringLiteral("Nagecalculeerd")}});
    EXPECT_EQ(StatusText(23), QStringLiteral("Nagecalculeerd"));
    EXPECT_EQ(StatusFromText(QStringLiteral("nagecalculeerd")), 23);
    EXPECT_EQ(StatusFromText(QStringLiteral("Costed")), 0);
    InstallTranslatedStrings({});
    EXPECT_EQ(StatusText(23), QStringLiteral("Costed"));
}

TEST(YesNoTextTest, AnyNonZeroIsYes)
{
    EXPECT_EQ(YesNoText(0), QStringLiteral("No"));
    EXPECT_EQ(YesNoText(1), QStringLiteral("Yes"));
    EXPECT_EQ(YesNoText(-1), QStringLiteral("Yes"));
}

TEST(QuoteSqlTest, DoublesSingleQuotesOnly)
{
    EXPECT_EQ(QuoteSql(QStringLiteral("O'Neil's \"big\" job")), QStringLiteral("O''Neil''s \"big\" job"));
    // Each quote is doubled by itself, so two quotes become four.
    EXPECT_EQ(QuoteSql(QStringLiteral("''")), QStringLiteral("''''"));
    EXPECT_EQ(QuoteSql(QString()), QString());
}

TEST(NumberTextTest, FlagsAndNumbers)
{
    EXPECT_EQ(BoolToSqlText(0), QStringLiteral("0"));
    EXPECT_EQ(BoolToSqlText(1), QStringLiteral("1"));
    // Unlike in YesNoText, being non-zero is not enough here: 2 gives 0, while 255 gives 1.
    EXPECT_EQ(BoolToSqlText(2), QStringLiteral("0"));
    EXPECT_EQ(BoolToSqlText(255), QStringLiteral("1"));
    EXPECT_EQ(IntToText(-42), QStringLiteral("-42"));
    EXPECT_EQ(LongToText(2147483647), QStringLiteral("2147483647"));
    EXPECT_EQ(FloatToText(2.5), QStringLiteral("2.50"));
    // Formatted from the double itself: single precision would give 123456792.00.
    EXPECT_EQ(DoubleToText(123456789.01), QStringLiteral("123456789.01"));
    // Rounding to two decimals leaves zero, but the minus sign stays.
    EXPECT_EQ(DoubleToText(-0.004), QStringLiteral("-0.00"));
}

struct IntCase
{
    const char *text;
    qint32 value;
};

TEST(TextToIntTest, ReadsLeadingNumberLikeAtoi)
{
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number, so "12 34" gives 12. Numbers beyond 32 bits stop at the nearest limit instead of
    // wrapping. The lowest value is written as a subtraction because 2147483648 alone does not fit
    // an int.
    const IntCase cases[] = {{"42", 42},
                             {"  42abc", 42},
                             {"-7", -7},
                             {"+3", 3},
                             {"abc", 0},
                             {"", 0},
                             {"12 34", 12},
                             {"99999999999", 2147483647},
                             {"-99999999999", -2147483647 - 1},
                             {"0012", 12}};
    for (const IntCase &c : cases) {
        EXPECT_EQ(TextToInt(QString::fromUtf8(c.text)), c.value) << c.text;
        EXPECT_EQ(TextToLong(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(TextToDoubleTest, ReadsLeadingNumberWithDecimalPoint)
{
    EXPECT_DOUBLE_EQ(TextToDouble(QStringLiteral("12.5abc")), 12.5);
    EXPECT_DOUBLE_EQ(TextToDouble(QStringLiteral("  -3.25")), -3.25);
    EXPECT_DOUBLE_EQ(TextToDouble(QStringLiteral("1e3")), 1000.0);
    // The decimal sign is the point, whatever the locale: the comma ends the number and leaves 7.
    EXPECT_DOUBLE_EQ(TextToDouble(QStringLiteral("7,5")), 7.0);
    EXPECT_DOUBLE_EQ(TextToDouble(QStringLiteral("x1")), 0.0);
    EXPECT_DOUBLE_EQ(TextToDouble(QString()), 0.0);
}

TEST(DateConversionTest, ZeroSecondsIsNoDate)
{
    // A count of 0 stands for no date, not for the first second of 1970.
    EXPECT_EQ(TimeToOleDate(0).status(), OleDateTime::Status::Invalid);
    EXPECT_EQ(FormatTimeValueText(0), QString());
}

TEST(DateConversionTest, SecondsRoundTripThroughLocalFields)
{
    const struct
    {
        int y, mo, d, h, mi, s;
    } cases[] = {{2004, 1, 2, 3, 4, 5}, {2021, 7, 1, 12, 30, 0}, {2040, 3, 1, 8, 0, 0}, {1999, 12, 31, 23, 59, 59}};
    for (const auto &c : cases) {
        // The cases cover winter and summer time, a date before 2000 and one after 2038. Each must
        // give Qt's count and then come back as the same date.
        const OleDateTime value = OleDateTime::fromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        const EpochSeconds seconds = OleDateToTime(value);
        EXPECT_EQ(seconds, localSeconds(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.y;
        EXPECT_EQ(TimeToOleDate(seconds), value) << c.y;
    }
    // Past January 2038 the count no longer fits 32 bits.
    EXPECT_GT(OleDateToTime(OleDateTime::fromParts(2040, 3, 1)), EpochSeconds(1) << 31);
}

TEST(DateConversionTest, DatesBeforeTheEpochMoveIntoIt)
{
    // Null and invalid dates, and midnight of 1 January 1970, all become 01:01:01 on that day. In
    // UTC that midnight would count 0, which TimeToOleDate reads as no date.
    EXPECT_EQ(OleDateToTime(OleDateTime::null()), localSeconds(1970, 1, 1, 1, 1, 1));
    EXPECT_EQ(OleDateToTime(OleDateTime::invalid()), localSeconds(1970, 1, 1, 1, 1, 1));
    // An earlier year is replaced by 1970 while month, day and time stay.
    EXPECT_EQ(OleDateToTime(OleDateTime::fromParts(1965, 6, 15, 10, 0, 0)), localSeconds(1970, 6, 15, 10, 0, 0));
    EXPECT_EQ(OleDateToTime(OleDateTime::fromParts(1970, 1, 1, 0, 0, 0)), localSeconds(1970, 1, 1, 1, 1, 1));
    // A default OleDateTime is day zero, 30 December 1899, so it lands on 30 December 1970.
    EXPECT_EQ(OleDateToTime(OleDateTime()), localSeconds(1970, 12, 30, 0, 0, 0));
}

TEST(DateConversionTest, ParsesFixedPositions)
{
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("2004/01/02 03:04:05")), OleDateTime::fromParts(2004, 1, 2, 3, 4, 5));
    // Digits are taken by position, so the characters between them do not matter. A month of 13 or
    // a text without the expected positions gives a date that is not valid.
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("1999x12x31x23x59x58")),
              OleDateTime::fromParts(1999, 12, 31, 23, 59, 58));
    EXPECT_FALSE(ParseDateTimeText(QStringLiteral("2004/13/02 03:04:05")).isValid());
    EXPECT_FALSE(ParseDateTimeText(QStringLiteral("20040102")).isValid());
    EXPECT_FALSE(ParseDateTimeText(QString()).isValid());
}

TEST(DateConversionTest, FormatsByStatus)
{
    const OleDateTime value = OleDateTime::fromParts(2004, 1, 2, 3, 4, 5);
    EXPECT_EQ(FormatDateTimeText(value), QStringLiteral("2004/01/02 03:04:05"));
    EXPECT_EQ(FormatDateTimeText(OleDateTime::null()), QString());
    EXPECT_EQ(FormatDateTimeText(OleDateTime::invalid()), QStringLiteral("Invalid DateTime"));
    EXPECT_EQ(FormatDateTimeText(ParseDateTimeText(FormatDateTimeText(value))), FormatDateTimeText(value));

    EXPECT_EQ(FormatDateTimeDefault(OleDateTime::null()), QString());
    // The default format shows nothing for an invalid date, where FormatDateTimeText gives a fixed
    // phrase.
    EXPECT_EQ(FormatDateTimeDefault(OleDateTime::invalid()), QString());
    const QString shown = FormatDateTimeDefault(value);
    // The expected text is built from the system locale, because the pattern differs from machine
    // to machine.
    EXPECT_EQ(shown, QLocale::system().toString(value.toLocal(), core::DateTimePattern()));
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(FormatTimeValueText(OleDateToTime(value)), shown);
}

} // namespace
