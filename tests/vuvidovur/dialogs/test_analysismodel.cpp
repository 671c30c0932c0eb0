// The capacity analyses without widgets: the selection texts the calculator sends (checked with
// the ERP's own evaluator of them), the tables of the result dialogs and the progress bars.

#include "erp/condition.h"
#include "vuvidovur/dialogs/analysistables.h"
#include "vuvidovur/dialogs/capacitycalculation.h"
#include "vuvidovur/dialogs/capacityselection.h"

#include <gtest/gtest.h>

using namespace vuvidovur::dialogs;
using vuvidovur::records::CapacityLineRec;
using vuvidovur::records::CCapacityLineList;

namespace {

// Checks the texts, sums and tables behind the capacity analyses by calling the builder functions
// on small hand-made input and comparing whole strings and rows. The helpers build that input:
// capacity lines, and weekly figures packed into one string with a value per week, each closed by
// character 1. Skill clauses are tested by their exact text and also by parsing them with
// erp::Condition and trying them on sample work, so a clause must both keep its form and select
// the right work. The tests share no changing state and can run in any order.
const QString kSep = QString(QChar(1));

// The last value gets a separator as well: {"40", "32"} becomes 40, separator, 32, separator. The
// table builders therefore have to cope with a closing separator without making an extra week of
// it.
QString Fields(const QStringList &values)
{
    return values.join(kSep) + kSep;
}

CapacityLineRec Line(const QString &emno, const QString &name, const QString &type, double hours,
                     const QString &weekly = {})
{
    CapacityLineRec line;
    // The texts are filled by position, so this order of weekly figures, engineer code, name and
    // availability type has to stay the one the table builders read.
    line.texts = {weekly, emno, name, type};
    // The hours of the whole period go here and are what the sums and the details table add up.
    // The weekly tests leave them at 0 and fill only the weekly text.
    line.numbers[0] = hours;
    return line;
}

// Keeps the lines in the order given. The tests rely on it, because types and engineers appear in
// the results in the order in which they are first met.
CCapacityLineList Lines(std::initializer_list<CapacityLineRec> lines)
{
    CCapacityLineList list;
    for (const auto &line : lines)
        list.Add(line);
    return list;
}

// Whether work with these three skills passes the clause, as the ERP evaluates it.
bool Passes(const QString &clause, const QString &a, const QString &b, const QString &c)
{
    // Only the three skill columns are named to the parser, as the clause may refer to no others.
    const auto condition = erp::Condition::parse(clause, {"skla", "sklb", "sklc"});
    EXPECT_TRUE(condition.has_value()) << clause.toStdString();
    // The failed expectation above already marks the test as failed, so a case that expects false
    // cannot pass by way of an unreadable clause. The return only keeps the empty condition from
    // being used.
    if (!condition)
        return false;
    const QHash<QString, QString> skills{{"skla", a}, {"sklb", b}, {"sklc", c}};
    return condition->matches([&](const QString &column) { return skills.value(column); });
}

} // namespace

TEST(SkillClause, AnySkillAndWithinRangeKeepTheirTextsAndNoSkillsGiveNoClause)
{
    // The list as it must appear in each clause: every code in single quotes, parted by commas.
    // The odd runs of blanks in the expected texts count too, since whole strings are compared.
    const QString list = "('ELEC','MECH')";
    EXPECT_EQ(BuildSkillClause(SkillCondition::AnySkill, "  ^ELEC^MECH").text,
              " and (   ( skla in " + list + " )  or ( sklb in " + list + " )  or ( sklc in " + list + " ) )");
    // Each column may be blank or must lie in the list. The last part then demands one filled
    // column, as work without skills would otherwise pass all three.
    EXPECT_EQ(BuildSkillClause(SkillCondition::WithinRange, "^ELEC^MECH").text,
              " and (    ( skla = '' or skla in " + list + " )  and ( sklb = '' or sklb in " + list
                  + " )  and ( sklc = '' or sklc in " + list + " ) and (skla <> '' or sklb <> '' or sklc <> ''))");
    // A selection of blanks only holds no skill. Under each condition that gives an empty clause,
    // thus no restriction, and is not reported as too many skills.
    for (auto condition : {SkillCondition::AnySkill, SkillCondition::FullSkillMatch, SkillCondition::WithinRange}) {
        const SkillClause none = BuildSkillClause(condition, "   ");
        EXPECT_TRUE(none.text.isEmpty());
        EXPECT_FALSE(none.tooManySkills);
    }
}

TEST(SkillClause, EachConditionPassesTheWorkItShould)
{
    struct Case
    {
        SkillCondition condition;
        QString skills;
        QStringList work; // skla, sklb, sklc
        bool passes;
    };
    const auto Any = SkillCondition::AnySkill, Full = SkillCondition::FullSkillMatch,
               Range = SkillCondition::WithinRange;
    // Any asks for one listed skill in one of the columns. Range asks that each filled column is
    // listed and at least one is filled. Full asks that work and selection hold the same skills in
    // any order: ELEC, ELEC fails for ^ELEC^GAS because GAS is missing, and ELEC, GAS fails for
    // ^ELEC because GAS is too many. Blanks after a code are dropped, and the quote in O'NEIL has
    // to survive the way into the clause and back.
    const Case cases[] = {
        {Any, "^ELEC", {"", "ELEC", ""}, true},
        {Any, "^ELEC", {"GAS", "", ""}, false},
        {Range, "^ELEC^GAS", {"GAS", "", "ELEC"}, true},
        {Range, "^ELEC^GAS", {"GAS", "MECH", ""}, false},
        {Range, "^ELEC^GAS", {"", "", ""}, false},
        {Full, "^ELEC", {"ELEC", "", ""}, true},
        {Full, "^ELEC", {"", "", ""}, false},
        {Full, "^ELEC", {"ELEC", "GAS", ""}, false},
        {Full, "^ELEC  ^GAS", {"GAS", "ELEC", ""}, true},
        {Full, "^ELEC^GAS", {"ELEC", "ELEC", ""}, false},
        {Full, "^ELEC^GAS", {"", "GAS", "ELEC"}, true},
        {Full, "^ELEC^GAS", {"ELEC", "", ""}, false},
        {Full, "^ELEC^GAS^MECH", {"MECH", "ELEC", "GAS"}, true},
        {Full, "^ELEC^GAS^MECH", {"MECH", "ELEC", "ELEC"}, false},
        {Full, "^ELEC^GAS^MECH", {"MECH", "ELEC", ""}, false},
        {Full, "^O'NEIL", {"O'NEIL", "", ""}, true},
    };
    for (const Case &c : cases) {
        const SkillClause clause = BuildSkillClause(c.condition, c.skills);
        EXPECT_EQ(Passes(clause.text, c.work[0], c.work[1], c.work[2]), c.passes)
            << c.skills.toStdString() << " / " << c.work.join(',').toStdString();
    }
}

TEST(SkillClause, FullMatchOfMoreThanThreeSkillsBuildsNoClause)
{
    // Work has three skill columns, so it can never hold four different skills. The flag has to be
    // read along with the text, because an empty text alone also stands for a selection without
    // skills.
    const SkillClause clause = BuildSkillClause(SkillCondition::FullSkillMatch, "^A^B^C^D");
    EXPECT_TRUE(clause.tooManySkills);
    EXPECT_TRUE(clause.text.isEmpty());
    EXPECT_FALSE(BuildSkillClause(SkillCondition::AnySkill, "^A^B^C^D").tooManySkills);
}

TEST(SelectionTexts, OrderAndPlanSelectionsWithQuotesDoubled)
{
    // Blanks around the selection are dropped, and a part is written only for a selection that
    // holds codes. With both selections empty the whole text is empty.
    EXPECT_EQ(BuildOrderSelection(" ^AMS^RTM ", ""), " and tssoc200.cwoc in ('AMS','RTM')");
    EXPECT_EQ(BuildOrderSelection("", "^A01"), " and tssoc200.csar in ('A01')");
    EXPECT_EQ(BuildOrderSelection("^O'B", "^A01"), " and tssoc200.cwoc in ('O''B') and tssoc200.csar in ('A01')");
    EXPECT_EQ(BuildOrderSelection("", ""), "");
    // The skill clause is appended unchanged after the fixed parts, so it has to bring its own
    // leading " and".
    EXPECT_EQ(BuildPlanSelection("^AMS", "^A01", " and (x)"),
              " where tscfg220._index1={tsspc200.ccfg}  and tscfg220.cwoc in ('AMS') and tscfg220.csar in ('A01') "
              "and tsspc200.orno = ''  and (x)");
    EXPECT_EQ(BuildPlanSelection("", "", ""), " where tscfg220._index1={tsspc200.ccfg}  and tsspc200.orno = '' ");
    // The ERP's evaluator reads both, with the doubled quote as one.
    EXPECT_TRUE(erp::Condition::parse(BuildOrderSelection("^O'B", "^A01"), {"tssoc200.cwoc", "tssoc200.csar"}));
    EXPECT_TRUE(
        erp::Condition::parse(BuildPlanSelection("^AMS", "", ""), {"tscfg220.cwoc", "tscfg220.csar", "tsspc200.orno"}));
}

TEST(SelectionTexts, CodesThatCannotTravelInTheCallTextAreNamed)
{
    struct Case
    {
        QStringList selections;
        std::optional<QString> refused;
    };
    // A double quote and the characters 1 and 2 are refused, wherever they stand in the code and
    // whichever selection holds them. A single quote passes, as it is doubled in the text. The
    // answer is the code itself without its caret.
    const Case cases[] = {
        {{"^AMS^RTM", "", "^ELEC"}, std::nullopt},
        {{"^O'B"}, std::nullopt},
        {{"^AMS^R\"TM"}, QString("R\"TM")},
        {{"", "^A" + QString(QChar(1))}, "A" + QString(QChar(1))},
        {{"", "", "^EL" + QString(QChar(2)) + "EC"}, "EL" + QString(QChar(2)) + "EC"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnsendableCode(c.selections), c.refused) << c.selections.join('|').toStdString();
}

TEST(SelectionTexts, TheLimitIsFourThousandFiftyCharacters)
{
    // The length of all the text around the code, found by building with a code of one character
    // and taking that one off again.
    const int fixed = int(BuildOrderSelection("^X", "").size()) - 1;
    // The code fills exactly what the fixed text leaves over, so the selection reaches the limit
    // to the character. The caret only marks the start of a code and does not count.
    const QString longest = "^" + QString(kMaximumSelectionLength - fixed, u'C');
    ASSERT_EQ(BuildOrderSelection(longest, "").size(), kMaximumSelectionLength);
    // The limit itself is still allowed and one character more is not. The two lines after these
    // show the same bound for the first argument, whose blanks count as characters.
    EXPECT_FALSE(ExceedsSelectionLimit("", BuildOrderSelection(longest, "")));
    EXPECT_TRUE(ExceedsSelectionLimit("", BuildOrderSelection(longest + "C", "")));
    EXPECT_FALSE(ExceedsSelectionLimit(QString(kMaximumSelectionLength, u' '), ""));
    EXPECT_TRUE(ExceedsSelectionLimit(QString(kMaximumSelectionLength + 1, u' '), ""));
}

TEST(AvailabilityTypes, ItemsOncePerTypeAndSumsByCheckedType)
{
    // The item list ignores case and outer blanks, so " work" adds no second item beside WORK, and
    // a type of blanks is shown as [BLANK].
    const CCapacityLineList lines = Lines({Line("E1", "Anna", "WORK", 40), Line("E1", "Anna", "  ", 4),
                                           Line("E2", "Bram", " work", 32), Line("E2", "Bram", "HOLI", 8)});
    EXPECT_EQ(AvailabilityTypeItems(lines), QStringList({"[  ALL  ]", "WORK", "[BLANK]", "HOLI"}));
    EXPECT_DOUBLE_EQ(SumAvailableHours(lines, {}, true), 84);
    EXPECT_DOUBLE_EQ(SumAvailableHours(lines, {"[BLANK]"}, false), 4);
    // 40 hours of E1 and 8 of E2. The 32 hours under " work" are not in this sum, although the
    // item list shows that spelling under WORK.
    EXPECT_DOUBLE_EQ(SumAvailableHours(lines, {"WORK", "HOLI"}, false), 48);
    EXPECT_DOUBLE_EQ(SumAvailableHours(lines, {}, false), 0);
    EXPECT_EQ(FindItemStartingWith(AvailabilityTypeItems(lines), "work"), 1);
}

TEST(CapacityDetails, OneRowPerEngineerOneColumnPerTypeTotalsOnTop)
{
    // The totals come out as 40 + 32.5 = 72.50 for WORK and 8.004 rounded to 8.00 for HOLI. A type
    // an engineer has no line for leaves an empty cell, not 0.00.
    const AnalysisTable table =
        BuildCapacityDetails(Lines({Line("E1", "Anna", "WORK", 40), Line("E1", "Anna", "HOLI", 8.004),
                                    Line("E2", "Bram", "WORK", 32.5), Line("E3", "Cor", "   ", 1)}));
    EXPECT_EQ(table.captions, QStringList({"Engineer", "WORK", "HOLI", "[BLANK]"}));
    ASSERT_EQ(table.rows.size(), 5);
    EXPECT_EQ(table.rows[0], QStringList({"[ TOTAL ]", "72.50", "8.00", "1.00"}));
    EXPECT_EQ(table.rows[1], QStringList({"", "", "", ""}));
    EXPECT_EQ(table.rows[2], QStringList({"[E1] - Anna", "40.00", "8.00", ""}));
    EXPECT_EQ(table.rows[3], QStringList({"[E2] - Bram", "32.50", "", ""}));
    EXPECT_EQ(table.rows[4], QStringList({"[E3] - Cor", "", "", "1.00"}));

    EXPECT_EQ(table.TabSeparatedText(kDetailsTotalRows),
              "Engineer\tWORK\tHOLI\t[BLANK]\n[ TOTAL ]\t72.50\t8.00\t1.00\n");
    const QString all = table.TabSeparatedText();
    // One line for the captions and five for the rows, each closed by a line feed, the last one
    // too.
    EXPECT_EQ(all.count('\n'), 6);
    EXPECT_FALSE(all.contains('\r'));
    EXPECT_TRUE(all.endsWith("[E3] - Cor\t\t\t1.00\n"));
}

TEST(CapacityDetails, NoLinesGiveOnlyTheEngineerColumnAndNothingToCopy)
{
    // Without lines there is no total row either, and the caption alone is not worth copying: the
    // text stays empty.
    const AnalysisTable table = BuildCapacityDetails({});
    EXPECT_EQ(table.captions, QStringList({"Engineer"}));
    EXPECT_TRUE(table.rows.isEmpty());
    EXPECT_TRUE(table.TabSeparatedText().isEmpty());
}

TEST(WeeklyAnalysis, SummaryOnTopWithGapColumnsAsFarAsThePlanTravelGoes)
{
    WeeklyFigures figures;
    // Character 2 stands between weeks 52 and 1, where the year turns, and has to part the columns
    // just as character 1 does.
    figures.weeks = "51" + kSep + "52" + QChar(2) + "1" + kSep;
    figures.lines = Lines({Line("E1", "Anna", "WORK", 0, Fields({"40", "32", "8"})),
                           Line("E2", "Bram", " ", 0, Fields({"1.5", "0", "2"}))});
    figures.orderWork = Fields({"10.00", "20.00", "-5.00"});
    figures.orderTravel = Fields({"1.00", "2.00", "3.00"});
    figures.planWork = Fields({"4.00", "0.00", "1.00"});
    // With no plan travel for the third week its total is still built from the other rows, -5 + 3
    // + 1 = -1.00, but its gap stays empty. The first week is complete: 10 + 1 + 4 + 0.5 = 15.50,
    // and 41.50 - 15.50 leaves a gap of 26.00.
    figures.planTravel = Fields({"0.50", "0.25"}); // one week short
    const AnalysisTable table = BuildWeeklyAnalysis(figures);

    EXPECT_EQ(table.captions, QStringList({"Engineer", "Availability Types", "51", "52", "1"}));
    const QList<QStringList> expected = {
        {"[ TOTAL ]", "", "41.50", "32.00", "10.00"},
        {"", "", "", "", ""},
        {"", "", "", "", ""},
        {"Order", "", "10.00", "20.00", "-5.00"},
        {"Order Travel", "", "1.00", "2.00", "3.00"},
        {"Planned Activity", "", "4.00", "0.00", "1.00"},
        {"Planned Activity Travel", "", "0.50", "0.25", ""},
        {"[ TOTAL ]", "", "15.50", "22.25", "-1.00"},
        {"", "", "", "", ""},
        {"[ GAP ]", "", "26.00", "9.75", ""},
        {"", "", "", "", ""},
        {"[E1] - Anna", "WORK", "40.00", "32.00", "8.00"},
        {"[E2] - Bram", "[BLANK]", "1.50", "0.00", "2.00"},
    };
    EXPECT_EQ(table.rows, expected);

    // The summary counts the blank row below the gap, which is why the copied totals end in a line
    // of tabs only. With the captions that makes 12 lines, against 14 for the whole table with its
    // two engineers.
    EXPECT_EQ(WeeklySummaryRows(table), 11);
    const QString totals = table.TabSeparatedText(WeeklySummaryRows(table));
    EXPECT_TRUE(totals.startsWith("Engineer\tAvailability Types\t51\t52\t1\n[ TOTAL ]\t\t41.50"));
    EXPECT_TRUE(totals.endsWith("[ GAP ]\t\t26.00\t9.75\t\n\t\t\t\t\n"));
    EXPECT_EQ(totals.count('\n'), 12);
    EXPECT_EQ(table.TabSeparatedText().count('\n'), 14);
}

TEST(WeeklyAnalysis, WithoutWeeksTheRowsStayInTheirOrder)
{
    // With no weeks set, the 40 hours have no column to go to. The engineer's row then comes
    // first, followed by the ten fixed rows, instead of standing below the summary.
    WeeklyFigures figures;
    figures.lines = Lines({Line("E1", "Anna", "WORK", 0, Fields({"40"}))});
    const AnalysisTable table = BuildWeeklyAnalysis(figures);
    EXPECT_EQ(table.captions.size(), 2);
    ASSERT_EQ(table.rows.size(), 11);
    EXPECT_EQ(table.rows[0], QStringList({"[E1] - Anna", "WORK"}));
    EXPECT_EQ(table.rows[1].first(), "[ TOTAL ]");
    EXPECT_EQ(table.rows.last().first(), "[ GAP ]");
}

TEST(WeeklyAnalysis, ShownBeforeAnyCalculationItHoldsOnlyTheFixedRows)
{
    // The blank row that closes the summary in the filled table is absent here, so the gap is the
    // last row.
    const AnalysisTable table = BuildWeeklyAnalysis({});
    QStringList firstCells;
    for (const QStringList &row : table.rows)
        firstCells << row.first();
    EXPECT_EQ(firstCells, QStringList({"[ TOTAL ]", "", "", "Order", "Order Travel", "Planned Activity",
                                       "Planned Activity Travel", "[ TOTAL ]", "", "[ GAP ]"}));
}

TEST(OrderProgress, BarPositions)
{
    struct Case
    {
        double planned, actual;
        int plannedBar, actualBar;
    };
    // The larger figure fills its bar to 100 and the other is its share, cut off and not rounded:
    // 3 of 7 is 42.86 and gives 42. Two zeros give two empty bars, without a division by zero.
    const Case cases[] = {{8, 2, 100, 25}, {3, 7, 42, 100}, {0, 0, 0, 0}, {5, 5, 100, 100}, {0, 1.5, 0, 100}};
    for (const Case &c : cases) {
        const ProgressPositions bars = ProgressBarPositions(c.planned, c.actual);
        EXPECT_EQ(bars.planned, c.plannedBar) << c.planned << "/" << c.actual;
        EXPECT_EQ(bars.actual, c.actualBar) << c.planned << "/" << c.actual;
    }
}
