// The filter evaluation: one table of cases per value kind, each run under a US and a German
// locale, which must give the same results.

#include "vuvidovur/dialogs/filtermodel.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <functional>
#include <vector>

using namespace vuvidovur::filters;
using namespace vuvidovur::records;

namespace {

// Feeds filter conditions to the matchers and checks which records they let through. A condition
// is a sequence number, an attribute code, an operator code and a value text; the codes index the
// tables checked near the end. The parameterized tests fill one record and hand rows of Case to
// Check, which turns each row into a one-condition list and compares the verdict with the expected
// one. The plain tests after them need no particular locale: they cover lists of several
// conditions, conditions that cannot be read, the text an attribute yields, and dates written and
// read.
struct Case
{
    const char *what;
    int attribute;
    int op;
    const char *value;
    bool passes;
};

// The time parts default to zero, so At(2026, 12, 17) is midnight at the start of that day.
core::OleDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return core::OleDateTime::fromParts(y, mo, d, h, mi, s);
}

CFilterConditionList Conditions(std::initializer_list<FilterConditionRec> rows)
{
    CFilterConditionList list;
    for (const FilterConditionRec &row : rows)
        list.Add(row);
    return list;
}

// The parameter is a bare locale name such as "de_DE". It has to reach two places, because Qt
// formatting follows the QLocale default while C functions such as strtod follow setlocale.
class FilterTables : public testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        // When the system lacks the locale, setlocale returns null and leaves the current one in
        // force. The result is not checked, so on such a machine only the Qt half of the German
        // run really differs from the US one.
        std::setlocale(LC_ALL, (std::string(GetParam()) + ".UTF-8").c_str()); // where installed
    }
    // Both settings are process-wide. Without the reset, the plain tests that follow in the same
    // process would inherit the last locale used here.
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }

    // The attribute codes in the cases only have meaning for the record type being matched, so
    // record and match must belong together: code 1 is the line number when matching an activity.
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the message names
    // the row and the locale.
    template<typename Rec>
    void Check(const std::vector<Case> &cases, const Rec &record,
               bool (*match)(const CFilterConditionList &, const Rec &))
    {
        for (const Case &c : cases) {
            const auto conditions = Conditions({{1, c.attribute, c.op, QString::fromUtf8(c.value)}});
            EXPECT_EQ(match(conditions, record), c.passes) << c.what << " [" << GetParam() << "]";
        }
    }
};

// Guards the other tables: if the locale were not switched, the German run would pass without
// proving anything about the decimal comma. It checks the Qt default only, not the C runtime. A
// further locale with a decimal comma must be added to this comparison, since every name but
// "de_DE" is expected to use a point.
TEST_P(FilterTables, LocaleIsInForce)
{
    const bool german = QLatin1String(GetParam()) == QLatin1String("de_DE");
    EXPECT_EQ(QLocale().decimalPoint(), QLatin1String(german ? "," : "."));
}

TEST_P(FilterTables, IntegerActivityLine)
{
    ActivityRec activity;
    activity.acln = 3;
    // The record stands on the left of the operator: with acln 3, operator 2 and value "4" ask
    // whether 3 is at least 4, which fails. For numbers 2 and 4 look upwards and 3 and 5
    // downwards; dates and texts use the same codes the other way round. List members may have
    // blanks around them. A value is read up to its first non-digit, so "3 lines" is 3 and "abc"
    // is 0, and 3 less than 0 fails.
    Check<ActivityRec>({{"0 equal", 1, 0, "3", true},
                        {"0 other", 1, 0, "4", false},
                        {"1 not", 1, 1, "3", false},
                        {"2 at least, equal", 1, 2, "3", true},
                        {"2 at least, more", 1, 2, "4", false},
                        {"3 at most", 1, 3, "2", false},
                        {"3 at most, more", 1, 3, "4", true},
                        {"4 more than", 1, 4, "3", false},
                        {"4 more than, less", 1, 4, "2", true},
                        {"5 less than", 1, 5, "4", true},
                        {"6 in", 1, 6, "1, 3", true},
                        {"6 in, not listed", 1, 6, "1,2", false},
                        {"7 not in", 1, 7, "1, 3", false},
                        {"7 not in, not listed", 1, 7, "1, 2", true},
                        {"8 not offered", 1, 8, "3", false},
                        {"9 not offered", 1, 9, "3", false},
                        {"leading digits", 1, 0, "3 lines", true},
                        {"no digits reads 0", 1, 5, "abc", false}},
                       activity, MatchFilterActivity);
}

// A status is stored as a number but a condition gives its name, in any letter case. The name is
// turned into its number first and then compared like other integers: Released is 15, so status 20
// is not equal to it and status 10 passes "not". Orders and activities must give the same answer
// for each row.
TEST_P(FilterTables, IntegerStatusByName)
{
    struct StatusCase
    {
        int status;
        int op;
        const char *value;
        bool passes;
    };
    const std::vector<StatusCase> cases = {
        {10, 2, "planned", true},   {15, 2, "PLANNED", true},   {5, 2, "Planned", false}, {15, 0, "Released", true},
        {20, 0, "released", false}, {10, 1, "Released", true},  {35, 3, "Free", false},   {5, 5, "Planned", true},
        {15, 6, "Released", true},  {15, 7, "Released", false},
    };
    for (const StatusCase &c : cases) {
        ServiceOrderRec order;
        order.osta = c.status;
        EXPECT_EQ(MatchFilterOrder(Conditions({{1, OrderStatusAttribute, c.op, c.value}}), order), c.passes)
            << c.status << ' ' << c.op << ' ' << c.value;
        ActivityRec activity;
        activity.asta = c.status;
        EXPECT_EQ(MatchFilterActivity(Conditions({{1, ActivityStatusAttribute, c.op, c.value}}), activity), c.passes);
    }
    ServiceOrderRec order;
    order.osta = 10;
    // A misspelt name must be reported as a problem and not quietly read as some number, which
    // could let the wrong records through.
    const OrderFilter misspelt(Conditions({{1, OrderStatusAttribute, 0, "Planed"}}));
    EXPECT_FALSE(misspelt.Passes(order));
    // ASSERT leaves the test here when there is no problem to look at, because the next line
    // dereferences it.
    ASSERT_TRUE(misspelt.Problem());
    EXPECT_EQ(misspelt.Problem()->problem, ConditionProblem::UnknownStatus);
}

TEST_P(FilterTables, RealOrderDuration)
{
    ServiceOrderRec order;
    order.ordu = 1.5;
    // Attribute 17 is the duration. The near misses catch a value cut to a whole number: 1.5 cut
    // to 1 would equal "1" and would no longer be more than "1.4". The comma separates list
    // members, so "1.5, 2" is two numbers and "1,5" must not read as one and a half, not even
    // under the German locale.
    Check<ServiceOrderRec>({{"0 exactly", 17, 0, "1.5", true},
                            {"0 two decimals", 17, 0, "1.50", true},
                            {"0 not truncated", 17, 0, "1", false},
                            {"1 not", 17, 1, "1.5", false},
                            {"2 at least", 17, 2, "1.49", true},
                            {"2 at least, more", 17, 2, "1.51", false},
                            {"3 at most", 17, 3, "1.5", true},
                            {"3 at most, less", 17, 3, "1.2", false},
                            {"4 more than a fraction below", 17, 4, "1.4", true},
                            {"4 more than itself", 17, 4, "1.5", false},
                            {"5 less than a fraction above", 17, 5, "1.6", true},
                            {"6 in, one decimal", 17, 6, "1.5, 2", true},
                            {"6 in, two decimals", 17, 6, "1.50, 2.00", true},
                            {"6 in, not listed", 17, 6, "1, 2", false},
                            {"7 not in", 17, 7, "1.50, 2.00", false},
                            {"7 not in, not listed", 17, 7, "2.5", true},
                            {"8 not offered", 17, 8, "1.5", false},
                            {"comma is no decimal point", 17, 0, "1,5", false}},
                           order, MatchFilterOrder);
    // The duration is compared as its two-decimal text, so 1.499 becomes "1.50" and equals the
    // value a user sees.
    order.ordu = 1.499;
    Check<ServiceOrderRec>({{"compared as shown", 17, 0, "1.50", true}}, order, MatchFilterOrder);
}

TEST_P(FilterTables, DatePlannedStart)
{
    ServiceOrderRec order;
    order.pstm = At(2026, 3, 10, 11, 0, 0);
    // For dates operator 2 means on or before and 3 on or after, the reverse of the direction for
    // numbers. The comparison goes down to the second: 11:00:00 is after 10:59:59 on the same day.
    // Only codes 0 to 5 exist for dates, so 6 and 9 pass nothing. An empty value sets no limit and
    // passes with any of the valid operators tried here.
    Check<ServiceOrderRec>({{"0 same second", 19, 0, "2026-03-10 11:00:00", true},
                            {"0 one second off", 19, 0, "2026-03-10 11:00:01", false},
                            {"1 not", 19, 1, "2026-03-10 11:00:01", true},
                            {"2 on or before, same day later", 19, 2, "2026-03-10 12:00:00", true},
                            {"2 on or before, day before", 19, 2, "2026-03-09 12:00:00", false},
                            {"3 on or after, same day earlier", 19, 3, "2026-03-10 10:00:00", true},
                            {"3 on or after, day after", 19, 3, "2026-03-11 00:00:00", false},
                            {"4 after, same day earlier", 19, 4, "2026-03-10 10:59:59", true},
                            {"4 after, itself", 19, 4, "2026-03-10 11:00:00", false},
                            {"5 before, next day", 19, 5, "2026-03-11 00:00:00", true},
                            {"5 before, same day earlier", 19, 5, "2026-03-10 10:00:00", false},
                            {"6 not offered", 19, 6, "2026-03-10 11:00:00", false},
                            {"9 not offered", 19, 9, "2026-03-10 11:00:00", false},
                            {"ISO with T", 19, 0, "2026-03-10T11:00:00", true},
                            {"old US form", 19, 0, "03/10/26 11:00:00 AM", true},
                            {"old US form, afternoon", 19, 5, "03/10/2026 01:00:00 PM", true},
                            {"date alone is midnight", 19, 3, "2026-03-10", true},
                            {"empty value passes", 19, 5, "", true}},
                           order, MatchFilterOrder);

    // 23:00 is a later clock time than 12:00 but lies on the day before, so the day has to decide
    // ahead of the time.
    order.pstm = At(2026, 3, 9, 23, 0, 0);
    Check<ServiceOrderRec>({{"2 on or before, day before at 23:00", 19, 2, "2026-03-10 12:00:00", true}}, order,
                           MatchFilterOrder);
    // A date that is not set passes even "equals", just as an empty condition value does.
    order.pstm = core::OleDateTime::null();
    Check<ServiceOrderRec>({{"unset date passes", 19, 0, "2026-03-10 11:00:00", true}}, order, MatchFilterOrder);
    // Dates before 1970 are raised to 1970-01-01 00:00:00 before the comparison, so the order from
    // 1960 equals that moment.
    order.pstm = At(1960, 5, 1, 8, 0, 0);
    Check<ServiceOrderRec>({{"before 1970 counts as its start", 19, 0, "1970-01-01 00:00:00", true}}, order,
                           MatchFilterOrder);

    // The German form is refused under the German locale too. The others fail on a day that does
    // not exist, on month 13 and on a plain word. Such a condition blocks the record, unlike an
    // empty one, which passes.
    for (const char *unreadable : {"10.03.2026 11:00", "2026-02-30 10:00:00", "13/01/26 10:00:00", "tomorrow"}) {
        const OrderFilter filter(Conditions({{1, 19, 0, unreadable}}));
        EXPECT_FALSE(filter.Passes(order)) << unreadable;
        ASSERT_TRUE(filter.Problem()) << unreadable;
        EXPECT_EQ(filter.Problem()->problem, ConditionProblem::UnreadableDate);
        EXPECT_EQ(filter.Problem()->MessageId(), 59517);
    }
}

TEST_P(FilterTables, TextDescription)
{
    ActivityRec activity;
    activity.dsca = QStringLiteral("Replace Pump");
    // Both sides are trimmed and letter case counts. Order is by text: "Replace Pump" comes before
    // "S" and after its own beginning "Replace". Texts offer operators 0 to 9, and an unknown one
    // such as 10 passes nothing.
    Check<ActivityRec>({{"0 both trimmed", 2, 0, "  Replace Pump  ", true},
                        {"0 case matters", 2, 0, "replace pump", false},
                        {"1 not", 2, 1, "Replace", true},
                        {"2 equals or before", 2, 2, "S", true},
                        {"2 equals or before, itself", 2, 2, "Replace Pump", true},
                        {"3 equals or after", 2, 3, "S", false},
                        {"4 after", 2, 4, "Replace", true},
                        {"5 before", 2, 5, "Replace Pump", false},
                        {"6 in", 2, 6, "Check, Replace Pump", true},
                        {"7 not in", 2, 7, "Check, Replace Pump", false},
                        {"8 contains", 2, 8, "Pump", true},
                        {"8 contains, lower case", 2, 8, "pump", false},
                        {"9 does not contain", 2, 9, "Pump", false},
                        {"9 does not contain, other", 2, 9, "Valve", true},
                        {"10 unknown operator", 2, 10, "Pump", false}},
                       activity, MatchFilterActivity);

    ServiceOrderRec order;
    order.blyn = 1;
    // A flag is stored as a number but compared as the text "Yes" or "No", so blyn 1 passes "not
    // No".
    Check<ServiceOrderRec>(
        {{"flag Yes", 13, 0, "Yes", true}, {"flag not No", 13, 1, "No", true}, {"flag No", 13, 0, "No", false}}, order,
        MatchFilterOrder);
}

TEST_P(FilterTables, CodeOrderAndZip)
{
    ServiceOrderRec order;
    order.orno = QStringLiteral("SO-100");
    order.pstc = QStringLiteral("80331");
    // Codes compare as texts with the same operator directions as descriptions. List members must
    // match whole: SO-100 is not in "SO-1,SO-10", although both are beginnings of it. Attribute 6
    // is the zip code, searched as text for "803".
    Check<ServiceOrderRec>({{"0 exactly", 0, 0, "SO-100", true},
                            {"1 not", 0, 1, "SO-100", false},
                            {"2 equals or before", 0, 2, "SO-200", true},
                            {"3 equals or after", 0, 3, "SO-200", false},
                            {"4 after", 0, 4, "SO-099", true},
                            {"5 before", 0, 5, "SO-099", false},
                            {"6 in", 0, 6, "SO-1,SO-100", true},
                            {"7 not in", 0, 7, "SO-1,SO-10", true},
                            {"8 contains", 6, 8, "803", true},
                            {"9 does not contain", 6, 9, "803", false}},
                           order, MatchFilterOrder);
}

// Runs every FilterTables test once per locale. SetUp appends ".UTF-8" to these names, so they
// must be given without an encoding.
INSTANTIATE_TEST_SUITE_P(Locales, FilterTables, testing::Values("en_US", "de_DE"));

TEST(FilterModel, EveryConditionMustHold)
{
    ActivityRec activity;
    activity.acln = 2;
    activity.dsca = QStringLiteral("Inspect");
    EXPECT_TRUE(MatchFilterActivity(CFilterConditionList(), activity)) << "no conditions pass every record";
    // "Inspect" contains "spec" but not "Spec". The line condition holds in both lists, so the
    // second list can only fail through its description condition, which shows that one failure is
    // enough.
    EXPECT_TRUE(MatchFilterActivity(Conditions({{1, 1, 0, "2"}, {2, 2, 8, "spec"}}), activity));
    EXPECT_FALSE(MatchFilterActivity(Conditions({{1, 1, 0, "2"}, {2, 2, 8, "Spec"}}), activity));
}

// Each bad condition follows one that passes, since the empty order number differs from "passes".
// The refusal must therefore come from the bad one, and because the good one carries number 9, the
// reported sequence number shows which condition was blamed.
TEST(FilterModel, UnreadableConditionsPassNothing)
{
    ServiceOrderRec order;
    const struct
    {
        FilterConditionRec condition;
        ConditionProblem problem;
        int message;
    } cases[] = {
        {{1, 36, 0, "x"}, ConditionProblem::UnknownAttribute, 59510},
        {{1, -1, 0, "x"}, ConditionProblem::UnknownAttribute, 59510},
        {{2, 8, 7, "2026-01-01"}, ConditionProblem::UnknownOperator, 59510},
        {{3, 9, 0, ""}, ConditionProblem::UnknownStatus, 59567},
    };
    for (const auto &c : cases) {
        const OrderFilter filter(Conditions({{9, 0, 1, "passes"}, c.condition}));
        EXPECT_FALSE(filter.IsReadable());
        EXPECT_FALSE(filter.Passes(order));
        EXPECT_EQ(filter.Problem()->seqn, c.condition.seqn);
        EXPECT_EQ(filter.Problem()->problem, c.problem);
        EXPECT_EQ(filter.Problem()->MessageId(), c.message);
    }
    // Activities have one attribute more than orders, so 36 is still valid here and 37 is the
    // first unknown code.
    EXPECT_FALSE(ActivityFilter(Conditions({{1, 37, 0, "x"}})).IsReadable());
    EXPECT_TRUE(ActivityFilter(Conditions({{1, 36, 0, "x"}})).IsReadable());
}

TEST(FilterModel, ValueTexts)
{
    ServiceOrderRec order;
    order.ordu = 1.5;
    order.pstm = At(2026, 12, 1, 7, 5, 9);
    order.estm = At(1950, 1, 1);
    order.emer = 1;
    order.osta = 15;
    const struct
    {
        int code;
        const char *text;
        ValueKind kind;
    } cases[] = {
        {17, "1.50", ValueKind::Real}, {19, "2026-12-01 07:05:09", ValueKind::DateTime},
        {20, "", ValueKind::DateTime}, {21, "1970-01-01 00:00:00", ValueKind::DateTime},
        {16, "Yes", ValueKind::Text},  {14, "No", ValueKind::Text},
        {9, "15", ValueKind::Integer}, {0, "", ValueKind::Code},
    };
    for (const auto &c : cases) {
        const auto value = GetOrderFilterValue(c.code, order);
        ASSERT_TRUE(value) << c.code;
        EXPECT_EQ(value->text, QString::fromLatin1(c.text)) << c.code;
        EXPECT_EQ(value->kind, c.kind) << c.code;
    }
    EXPECT_FALSE(GetOrderFilterValue(36, order));
    EXPECT_FALSE(GetActivityFilterValue(37, ActivityRec()));
}

TEST(FilterModel, AttributeAndOperatorTables)
{
    EXPECT_EQ(FilterAttributes(FilterKindOrders).size(), 36u);
    EXPECT_EQ(FilterAttributes(FilterKindActivities).size(), 37u);
    EXPECT_EQ(GetActivityFilterAttribute(28)->name, QStringLiteral("Object Location"));
    EXPECT_EQ(GetOrderFilterAttribute(9)->kind, ValueKind::Integer);
    EXPECT_FALSE(GetOrderFilterAttribute(36));
    // The count is also the first invalid code: dates end at 5, reals at 7 and codes at 9. A code
    // past the end has an empty name.
    EXPECT_EQ(OperatorCount(ValueKind::DateTime), 6);
    EXPECT_EQ(OperatorCount(ValueKind::Real), 8);
    EXPECT_EQ(OperatorCount(ValueKind::Code), 10);
    // The same code 2 is named in opposite directions for numbers and for dates or texts, matching
    // what the tables above expect of the comparison.
    EXPECT_EQ(GetFilterOperatorName(ValueKind::Integer, 2), QStringLiteral("Is at least"));
    EXPECT_EQ(GetFilterOperatorName(ValueKind::DateTime, 2), QStringLiteral("On or before"));
    EXPECT_EQ(GetFilterOperatorName(ValueKind::Text, 2), QStringLiteral("Equals or before"));
    EXPECT_EQ(GetFilterOperatorName(ValueKind::DateTime, 6), QString());
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const FilterKind expected[] = {FilterKindOrders, FilterKindOrders, FilterKindActivities, FilterKindActivities,
                                   FilterKindNone,   FilterKindNone,   FilterKindActivities, FilterKindNone};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GetFilterKind(kinds[i]), expected[i]) << kinds[i];
    EXPECT_TRUE(IsStatusName(QStringLiteral("cOsTeD")));
    EXPECT_FALSE(IsStatusName(QStringLiteral("Final")));
}

TEST(FilterModel, DateTextsWrittenAndRead)
{
    const struct
    {
        const char *text;
        core::OleDateTime expected; // invalid: does not read
    } cases[] = {
        {"2026-12-17 14:30:05", At(2026, 12, 17, 14, 30, 5)},
        {"2026-12-17T14:30", At(2026, 12, 17, 14, 30, 0)},
        {" 2026-12-17 ", At(2026, 12, 17)},
        {"12/17/26 02:30:05 PM", At(2026, 12, 17, 14, 30, 5)},
        {"12/17/26 12:00:00 AM", At(2026, 12, 17, 0, 0, 0)},
        {"12/17/26 12:00:00 PM", At(2026, 12, 17, 12, 0, 0)},
        {"01/02/99 10:00:00", At(1999, 1, 2, 10, 0, 0)},
        {"12/17/26 13:00:00 PM", core::OleDateTime::invalid()},
        {"2026-12-17 24:00:00", core::OleDateTime::invalid()},
        {"17.12.2026 14:30", core::OleDateTime::invalid()},
        {"", core::OleDateTime::invalid()},
    };
    for (const auto &c : cases) {
        const auto read = ReadFilterDate(QString::fromLatin1(c.text));
        EXPECT_EQ(read.has_value(), c.expected.isValid()) << c.text;
        // The check above does not stop the loop, so both sides are tested again before use. The
        // dates are compared in written form, which goes down to whole seconds.
        if (read && c.expected.isValid()) {
            EXPECT_EQ(FormatFilterDate(*read), FormatFilterDate(c.expected)) << c.text;
        }
    }
    const core::OleDateTime value = At(2026, 1, 2, 3, 4, 5);
    EXPECT_EQ(FormatFilterDate(value), QStringLiteral("2026-01-02 03:04:05"));
    EXPECT_EQ(FormatFilterDate(*ReadFilterDate(FormatFilterDate(value))), FormatFilterDate(value));
}

TEST(FilterModel, CompareOnTexts)
{
    // The record's text comes first and the condition's value second: 1.50 more than 1.4 passes.
    // An unknown value kind passes nothing, even for equal texts.
    EXPECT_TRUE(CompareFilterValue("1.50", "1.4", ValueKind::Real, 4));
    EXPECT_TRUE(CompareFilterValue("", "2026-01-01", ValueKind::DateTime, 0));
    EXPECT_FALSE(CompareFilterValue("2026-01-02 00:00:00", "2026-01-01", ValueKind::DateTime, 5));
    EXPECT_TRUE(CompareFilterValue(" A ", "A", ValueKind::Code, 0));
    EXPECT_FALSE(CompareFilterValue("A", "A", ValueKind(7), 0));
}

} // namespace
