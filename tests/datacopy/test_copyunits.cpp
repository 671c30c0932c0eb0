// The data copy's pure parts: the argument text, the status runs of the filter, the
// shared helpers and the report texts.

#include "datacopy/columnfit.h"
#include "datacopy/copyarguments.h"
#include "datacopy/copyhelpers.h"
#include "datacopy/serverreports.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace datacopy;

// Builds an argument list in the order the parser expects, with the table, method, task and
// platform open to each test. Blanks around several of the other fields let the tests see which
// values are trimmed and which are kept.
QStringList Fields(const QString &table, const QString &method = "1", const QString &task = "7",
                   const QString &platform = "1", int count = 9)
{
    QStringList f{"DSN=vtx;UID=planner;", " main ", table,     method,   " /tmp/logs ",
                  " cn=erp, o=velm ",     task,     " CAL 1 ", platform, "by hand"};
    // The list holds ten entries and the default count of 9 leaves off the last, "by hand". Lower
    // counts give a list that is too short, while 10 gives the standalone form.
    return f.mid(0, count);
}

TEST(CopyArgumentsTest, FieldsAreCheckedInOrderWithTheirErrors)
{
    struct Case
    {
        const char *name;
        QStringList fields;
        int error; // 0: accepted
    };
    // Each row breaks one field and leaves the rest valid, so the expected code can only come from
    // that field. The accepted rows show that a table number is read from the front of its text,
    // "98abc" passing, and that blanks around it do no harm. A number beyond 32 bits gets the
    // field's own error code.
    const Case cases[] = {
        {"empty text", SplitArgumentText(QString()), kWrongFieldCount},
        {"six fields", Fields("12").mid(0, 6), kWrongFieldCount},
        {"seven fields", Fields("12", "1", "7", "1", 7), kWrongFieldCount},
        {"eight fields", Fields("12", "1", "7", "1", 8), kWrongFieldCount},
        {"table 0", Fields("0"), kBadTableId},
        {"table 20", Fields("20"), kBadTableId},
        {"table word", Fields("orders"), kBadTableId},
        {"table 98 with letters", Fields("98abc"), 0},
        {"table 5 with blanks", Fields(" 5 "), 0},
        {"method 3", Fields("12", "3"), kBadMethod},
        {"method letter", Fields("12", "x"), kBadMethod},
        {"method beyond 32 bits", Fields("12", "155555555555555555555"), kBadMethod},
        {"task beyond 32 bits", Fields("12", "1", "3000000000"), kBadTaskId},
        {"task letter", Fields("12", "1", "x"), kBadTaskId},
        {"platform 0", Fields("12", "1", "7", "0"), kBadPlatform},
        {"platform 2", Fields("12", "1", "7", "2"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.error == 0) {
            EXPECT_NO_THROW(ParseCopyArguments(c.fields));
            continue;
        }
        try {
            ParseCopyArguments(c.fields);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const RunError &error) {
            EXPECT_EQ(error.number(), c.error);
            if (c.error == kBadTableId) {
                // Index 2 is the table field, which the message counts from one as argument three
                // and quotes as it was given.
                EXPECT_TRUE(error.description().startsWith("Invalid value " + c.fields[2] + "for argument three"));
            }
        }
    }
}

TEST(CopyArgumentsTest, ReportingStandaloneAndCodes)
{
    struct Case
    {
        QStringList fields;
        bool standalone, reporting;
        int taskId;
    };
    // Task 0 still reports while -1 turns reporting off. In the last row the tenth field makes the
    // run standalone, and reporting is off although the task id is 5.
    const Case cases[] = {
        {Fields("12", "1", "-1"), false, false, -1},
        {Fields("12", "1", "0"), false, true, 0},
        {Fields("12", "1", "5", "1", 10), true, false, 5},
    };
    for (const Case &c : cases) {
        const CopyArguments a = ParseCopyArguments(c.fields);
        EXPECT_EQ(a.standalone, c.standalone);
        EXPECT_EQ(a.reporting, c.reporting);
        EXPECT_EQ(a.taskId, c.taskId);
    }
    // The eighth field changes its meaning with the table: 98 takes it as a calendar code and 99,
    // below, as an employee code. Both keep the blanks, unlike the database and bus component.
    const CopyArguments calendar = ParseCopyArguments(Fields("98"));
    EXPECT_EQ(calendar.tableId, 98);
    EXPECT_EQ(calendar.calendarCode, " CAL 1 ") << "kept with its blanks";
    EXPECT_EQ(calendar.logDirectory, "/tmp/logs");
    EXPECT_EQ(calendar.rawLogDirectory, " /tmp/logs ");
    EXPECT_EQ(calendar.busComponent, "cn=erp, o=velm");
    EXPECT_EQ(calendar.database, "main");
    EXPECT_EQ(ParseCopyArguments(Fields("99")).employeeCode, " CAL 1 ");
    EXPECT_EQ(ParseCopyArguments(Fields("2.5")).tableId, 2) << "halves to even";
    // Two separators in a row keep the empty field between them, so the parts are "a", an empty
    // text and "b".
    EXPECT_EQ(SplitArgumentText("a{}{}b").size(), 3);
}

TEST(CopyHelpersTest, FilterBitsBecomeStatusRuns)
{
    using Runs = std::vector<std::pair<int, int>>;
    // Each bit stands for one status, and neighbouring set bits join into a run from first to last
    // status. 95 is 127 without 32, which drops status 25 and leaves 5 to 23 and 35 alone. 64 + 4
    // selects 35 and 15, two runs of a single status.
    const std::pair<int, Runs> cases[] = {
        {127, {{5, 35}}}, {95, {{5, 23}, {35, 35}}},      {79, {{5, 20}, {35, 35}}}, {63, {{5, 25}}},
        {0, {}},          {64 + 4, {{15, 15}, {35, 35}}},
    };
    for (const auto &[flag, runs] : cases)
        EXPECT_EQ(StatusRuns(flag), runs) << flag;
    // Seven bits give the indexes 0 to 6, so 7 and -1 lie just outside on either side.
    EXPECT_EQ(StatusCodeOfIndex(7), kNoStatus);
    EXPECT_EQ(StatusCodeOfIndex(-1), kNoStatus);
    // A status is excluded when its bit is missing: 95 lacks the 32 of status 25 but has the 16 of
    // status 23, and 79 lacks both.
    EXPECT_TRUE(ExcludedByChangedFilter(95, 25));
    EXPECT_FALSE(ExcludedByChangedFilter(95, 23));
    EXPECT_TRUE(ExcludedByChangedFilter(79, 23));
    EXPECT_FALSE(ExcludedByChangedFilter(127, 25));
}

TEST(CopyHelpersTest, ConversionsAndDates)
{
    EXPECT_EQ(FlagToByte(1), 1);
    EXPECT_EQ(FlagToByte(-1), 0);
    EXPECT_EQ(FlagToByte(2), 0);
    EXPECT_EQ(HighKey(3), QString(3, QChar(127)));
    EXPECT_DOUBLE_EQ(RoundToCents(12.5), 12.5);
    // 2.125 is exact in binary, so this is a true tie, and it goes to the even cent 2.12 instead
    // of 2.13.
    EXPECT_DOUBLE_EQ(RoundToCents(2.125), 2.12);
    EXPECT_DOUBLE_EQ(RoundToCents(30.0), 30.0);

    EXPECT_FALSE(ErpDateToDate(erp::ErpDate::none()));
    erp::ErpDate before = erp::ErpDate::none();
    before.setYear(-1);
    EXPECT_FALSE(ErpDateToDate(before));
    erp::ErpDate february = erp::ErpDate::none();
    // Months count from 0, so 1 is February. Setting it alone is enough to turn the empty date
    // into a real one, 1 February 1900.
    february.setmonth(1);
    EXPECT_EQ(ErpDateToDate(february), QDateTime(QDate(1900, 2, 1), QTime(0, 0)));
    EXPECT_TRUE(ErpDateToOleDate(erp::ErpDate::none()).isNull());
    EXPECT_EQ(ErpDateToOleDate(february), core::OleDateTime::fromParts(1900, 2, 1));
    const QDateTime evening(QDate(2024, 3, 31), QTime(21, 5, 7));
    EXPECT_EQ(ErpDateToOleDate(erp::ErpDate::fromLocal(evening)), core::OleDateTime::fromLocal(evening));

    const ClockReading now(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 900)));
    EXPECT_EQ(now.local(), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    // Expects local time to be one hour ahead of UTC on this date, so the test depends on the time
    // zone it runs in.
    EXPECT_EQ(now.utc().time(), QTime(22, 59, 59));
    // A missing time and 30 December 1899, the zero of OLE dates, both count as no earlier copy.
    // The start then falls on 1 January 1970 but keeps the time of day of the clock reading.
    for (const std::optional<QDateTime> &none :
         {std::optional<QDateTime>(), std::optional(QDateTime(QDate(1899, 12, 30), QTime(0, 0)))}) {
        const erp::ErpDate start = LastCopyTimeAsErpDate(none, now);
        EXPECT_EQ(start.toLocal(), QDateTime(QDate(1970, 1, 1), QTime(23, 59, 59)));
    }
    EXPECT_EQ(LastCopyTimeAsErpDate(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), now).toLocal(),
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
}

TEST(CopyHelpersTest, CalendarHorizonAndHours)
{
    // The number is read after the first '=', whatever the name before it, and its fraction is cut
    // off. Text without '=', without a number there or with too large a value gives 60: in "a=b=5"
    // the part read is "b=5", and 99999 is replaced, not clamped.
    const std::pair<const char *, int> horizons[] = {
        {"days=90\n", 90}, {"days=90.7", 90}, {"\"x=30\",y", 30}, {"days 90", 60},
        {"", 60},          {"d=abc", 60},     {"d=99999", 60},    {"a=b=5", 60},
    };
    for (const auto &[text, days] : horizons)
        EXPECT_EQ(ParseCalendarHorizon(text), days) << text;
    EXPECT_EQ(ReadCalendarHorizon("/nonexistent"), 60);
    EXPECT_EQ(CalendarHoursText(800, 1630), "8 Hours 30 Minutes");
    EXPECT_EQ(CalendarHoursText(0, 2400), "24 Hours 0 Minutes");
    // Times are hours times 100 plus minutes. From 16:30 back to 8:00 is -510 minutes, and the
    // hours round down so that the minutes stay positive: -9 * 60 + 30.
    EXPECT_EQ(CalendarHoursText(1630, 800), "-9 Hours 30 Minutes");
}

TEST(ColumnFitTest, ValuesThatDoNotFitTheirColumn)
{
    using dbschema::Column;
    using dbschema::Kind;
    const Column text{"dsca", Kind::Text, 5};
    const Column fixed{"code", Kind::FixedText, 2};
    const Column flag{"appo", Kind::Flag};
    const Column whole{"acln", Kind::Integer};
    const Column number{"ordu", Kind::Double};
    const Column moment{"pstm", Kind::DateTime};
    const Column day{"stdt", Kind::Date};
    struct Case
    {
        const Column &column;
        QVariant value;
        bool fits;
    };
    // Widths count characters, so three emoji of two UTF-16 units each fit a width of 5. A flag
    // takes the 16-bit range and an integer the 32-bit range, both tested on each side of their
    // limits. Null values fit, but text is not converted for a number or date column.
    const Case cases[] = {
        {text, QStringLiteral("abcde"), true},
        {text, QStringLiteral("abcdef"), false},
        {text, QStringLiteral("ééééé"), true}, // characters, not bytes
        {text, QString::fromUtf8("ðððabc"), false},
        {text, QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80"), true}, // 3 characters in 6 units
        {text, QVariant(QMetaType::fromType<QString>()), true},
        {fixed, QStringLiteral("abc"), false},
        {flag, 1, true},
        {flag, 32767, true},
        {flag, 32768, false},
        {flag, -32769, false},
        {flag, -32768, true},
        {whole, qint64(2147483647), true},
        {whole, qint64(2147483648LL), false},
        {whole, qint64(-2147483649LL), false},
        {whole, 2.5, false},
        {whole, QStringLiteral("12"), false},
        {whole, QVariant(), true},
        {number, 1e300, true},
        {number, std::numeric_limits<double>::infinity(), false},
        {number, QStringLiteral("x"), false},
        {moment, QVariant::fromValue(core::OleDateTime::fromParts(2024, 3, 5, 8, 30)), true},
        {moment, QDateTime(QDate(2024, 3, 5), QTime(8, 30)), true},
        {moment, QVariant::fromValue(core::OleDateTime::invalid()), false},
        {moment, QVariant(QMetaType::fromType<core::OleDateTime>()), true}, // a date the ERP left empty
        {day, QStringLiteral("2024-03-05"), false},
    };
    // An empty answer means the value fits; otherwise it holds the reason, which is printed when a
    // case fails.
    for (const Case &c : cases)
        EXPECT_EQ(Misfit(c.column, c.value).isEmpty(), c.fits)
            << c.column.name << " " << c.value.toString().toStdString() << ": "
            << Misfit(c.column, c.value).toStdString();

    // Only names are passed, so the widths come from the table's own description, and "DSCA" is
    // found in upper case.
    const RowFit fit(QStringLiteral("tsspc200"),
                     {QStringLiteral("orno"), QStringLiteral("acln"), QStringLiteral("DSCA")});
    // The 2 is the number of leading values that form the key, which the message below quotes as
    // 'SO1', '10'. A text of exactly 30 characters still passes.
    EXPECT_NO_THROW(fit.check({QStringLiteral("SO1"), 10, QString(30, u'x')}, 2));
    try {
        fit.check({QStringLiteral("SO1"), 10, QString(31, u'x')}, 2);
        ADD_FAILURE() << "a text longer than its column passed";
    } catch (const ValueDoesNotFit &error) {
        EXPECT_STREQ(error.what(),
                     "The value of tsspc200.DSCA for the key 'SO1', '10' does not fit its column: the text "
                     "holds 31 characters; the column takes 30");
    }
    // An unknown column is refused while the object is built, before a row is checked.
    EXPECT_THROW(RowFit(QStringLiteral("tsspc200"), {QStringLiteral("nosuch")}), std::logic_error);
}

TEST(ServerReportsTest, TextsNameDescriptionAndCode)
{
    EXPECT_EQ(AlreadyInProgressText(12), "Service Orders (tssoc200) : Already in progress");
    EXPECT_EQ(StartedText(99), "Calendars (tcccp030) : Started");
    // After the table number come the inserted, updated and deleted counts, and a zero count is
    // still printed.
    EXPECT_EQ(CompletedText(4, 3, 0, 12), "Service Types (tsmdm030) : Completed - 3 inserted, 0 updated, 12 deleted");
    EXPECT_EQ(AlertText(12, -1, "DataCopy Failed"),
              "Data copy for table tssoc200 failed.\r\nError is -1 DataCopy Failed\r\n" + QString(54, '-'));
}

} // namespace
