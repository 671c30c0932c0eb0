// The analysis dialogs on the offscreen platform: the calculator over a document whose ERP
// client answers from a script, the result tables with their clipboard copies, the overtime
// dialogs and the order progress over the seeded planning database.

#include "platform/ui/checkcombobox.h"
#include "tests/fixtures/app/testapplication.h"
#include "tests/vuvidovur/database/scriptederp.h"
#include "tests/vuvidovur/database/seededdatabase.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/dlganalysistable.h"
#include "vuvidovur/dialogs/dlgcapacitycalculator.h"
#include "vuvidovur/dialogs/dlgorderprogress.h"
#include "vuvidovur/dialogs/dlgovertime.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace vuvidovur::database;
using namespace vuvidovur::dialogs;
using vuvidovur::links::ErpConnector;
using vuvidovur::records::CapacityLineRec;
using vuvidovur::records::CCapacityLineList;
using vuvidovur::records::EmployeeRec;

namespace {

const QString kPrefix = QStringLiteral("tsintdll400021.");
// Separators in the ERP's list texts: kField stands between a type and its hours, and kRecord ends
// each entry, the last one included.
const QChar kRecord(1), kField(2);

QString Clipboard()
{
    return QGuiApplication::clipboard()->text();
}

QStringList HeaderTexts(QTableWidget &list)
{
    // Each column needs a header item, because horizontalHeaderItem() returns null for a column
    // without one.
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column)
        texts << list.horizontalHeaderItem(column)->text();
    return texts;
}

// A document whose ERP client answers every function from the script, with two engineers.
class AnalysisDialogTest : public ::testing::Test
{
protected:
    // The application object comes first because the dialogs are widgets. The unit texts are
    // scripted before the connection is made, so they are ready whenever the document asks for
    // them. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        vtxtest::EnsureApplication<QApplication>("test_analysisdialogs");
        Answer("get.parameter.data", "(500,\"h" + QString(kRecord) + "hour\")");
        Answer("get.labor.rate.time.unit", "(500,\"hour\")");
        document = std::make_unique<CVuvidovurDoc>(std::make_unique<vtxtest::ScriptedConnector>(erp),
                                                   ErrorLog(logFolder.path()));
        ASSERT_EQ(document->m_erp.Connect("Velm.Application"), ErpConnector::Connected);
        document->m_erp.SetCompany(500);
        for (auto [code, name] : {std::pair{"E1", "Anna Bakker"}, std::pair{"E2", "Bram de Vries"}}) {
            EmployeeRec engineer;
            engineer.emno = code;
            engineer.dsca = name;
            document->m_engineers.Add(engineer);
        }
        // Noon is chosen on purpose: the calculator must turn this into the last second of the
        // day, which a value already at day end would not show.
        document->m_settings.pbet = core::OleDateTime::fromParts(2030, 1, 13, 12);
    }

    // Stores the reply as the whole call text with the output arguments filled in, plus the return
    // value. The key is the function name alone, so one reply serves calls with different
    // arguments, and a second Answer() for the same function replaces the first.
    void Answer(const QString &function, const QString &arguments, const QString &returnValue = "0")
    {
        erp.answers[kPrefix + function] = {kPrefix + function + arguments, returnValue};
    }
    // The opening parenthesis ends the name, so counting Get.Actual.Capacity does not include
    // calls of Get.Actual.CapacityPerWeek.
    int CallsOf(const QString &function) const { return int(erp.calls.filter(kPrefix + function + "(").size()); }
    // Available: WORK 40 and HOLI 8 for each engineer; orders 12.5 work and -1 travel; planned
    // activities 2 and 0.5.
    void AnswerTheCalculation()
    {
        Answer("Get.Actual.Capacity",
               "(500,\"E\",0,0,\"WORK" + QString(kField) + "40" + kRecord + "HOLI" + kField + "8" + kRecord + "\")");
        // The travel figure of -1 is deliberate: the dialog has to show it as 0.00 and leave it
        // out of the total.
        Answer("Get.Cumulative.Order.Duration.ByWeek", "(500,\"s\",\"k\",1,1,0,0,\"12.5\",\"-1\")");
        Answer("Get.Cumulative.Plans.Duration.ByWeek", "(500,\"s\",1,1,0,0,\"2\",\"0.5\")");
    }

    QTemporaryDir logFolder;
    // Declared before the document, so it is destroyed after it; the document's connector works on
    // this object, and the tests read the recorded calls from it.
    vtxtest::ScriptedErp erp;
    std::unique_ptr<CVuvidovurDoc> document;
    QStringList messages;
    // Does nothing until a test replaces it. The dialogs reach it through a lambda that looks it
    // up at the moment of the call, so a test may set or change it after creating the dialog.
    std::function<void(QDialog &)> onDialog = [](QDialog &) {};
    // Messages are collected in a list and opened dialogs are handed to onDialog, so nothing waits
    // for a user. Both callbacks capture the fixture, so the dialog must not outlive it.
    std::unique_ptr<CDlgCapacityCalculator> Calculator()
    {
        return std::make_unique<CDlgCapacityCalculator>(
            *document, [this](const QString &text) { messages << text; },
            [this](QDialog &dialog) { onDialog(dialog); });
    }
};

} // namespace

TEST_F(AnalysisDialogTest, CalculatorOpensOnTodayAndTheWindowEndWithTheUnitInItsLabels)
{
    auto dialog = Calculator();
    EXPECT_EQ(dialog->StartPicker().date(), QDate::currentDate());
    EXPECT_EQ(dialog->EndPicker().date(), QDate(2030, 1, 13));
    // The settings hold 12:00 on this day; the end is moved to 23:59:59 so that the whole last day
    // counts.
    EXPECT_EQ(dialog->m_end, core::OleDateTime::fromParts(2030, 1, 13, 23, 59, 59));
    EXPECT_EQ(dialog->OrderRowLabel().text(), "Required Capacity for Service Order ( h )");
    EXPECT_EQ(dialog->SkillConditionBox().currentText(), "Any Skill");
    EXPECT_TRUE(dialog->AvailabilityTypesBox().isHidden());
}

TEST_F(AnalysisDialogTest, CalculateShowsTheFiguresAndTheTypesCheckedChooseTheAvailableHours)
{
    AnswerTheCalculation();
    auto dialog = Calculator();
    dialog->StartPicker().setDate(QDate(2030, 1, 7));
    dialog->OnCalculate();
    using D = CDlgCapacityCalculator;
    // Available hours are 2 engineers x (40 + 8) = 96. Order travel of -1 shows as 0.00, so the
    // order total is 12.50 and not 11.50. Plans add 2.00 + 0.50 = 2.50, which makes 12.50 + 2.50 =
    // 15.00 required.
    const std::pair<int, const char *> expected[] = {
        {D::AvailableHours, "96.00"}, {D::OrderWork, "12.50"}, {D::OrderTravel, "0.00"}, {D::OrderTotal, "12.50"},
        {D::PlanWork, "2.00"},        {D::PlanTravel, "0.50"}, {D::PlanTotal, "2.50"},   {D::RequiredTotal, "15.00"}};
    for (const auto &[id, text] : expected)
        EXPECT_EQ(dialog->Figure(id).text(), text) << id;

    ui::CCheckComboBox &types = dialog->AvailabilityTypesBox();
    EXPECT_FALSE(types.isHidden());
    // Three entries for two types: entry 0 stands for all of them, followed by WORK and HOLI.
    ASSERT_EQ(types.count(), 3);
    EXPECT_EQ(types.itemText(1), "WORK");
    EXPECT_EQ(types.GetCheck(0), 1);
    // Clearing entry 0 clears the types as well, so no hours remain. Toggling entry 2 then checks
    // HOLI alone, giving 2 engineers x 8 = 16.00.
    types.SetCheck(0, 0);
    EXPECT_EQ(dialog->Figure(D::AvailableHours).text(), "0.00");
    types.ToggleCheck(2);
    EXPECT_EQ(dialog->Figure(D::AvailableHours).text(), "16.00");

    // Calculate Weekly asks the per-week hours of the checked type only.
    Answer("Get.Actual.Weeks", "(500,0,0,\"2" + QString(kRecord) + "\")");
    Answer("Get.Week.Numbers", "(0,2,2030)");
    dialog->OnCalculateWeekly();
    // One week is scripted and one type is checked, so two calls match one for each of the two
    // engineers.
    EXPECT_EQ(CallsOf("Get.Actual.CapacityPerWeek"), 2);
    EXPECT_TRUE(erp.calls.filter("Get.Actual.CapacityPerWeek(").first().contains("\"HOLI\""));
    EXPECT_EQ(dialog->Calculation().Weekly().orderWork, "12.50" + QString(kRecord));
}

TEST_F(AnalysisDialogTest, RefusedPeriodsAndCodesSendNothing)
{
    AnswerTheCalculation();
    auto dialog = Calculator();
    // One day after the end date of 13 January, the smallest step that makes the period invalid.
    dialog->StartPicker().setDate(QDate(2030, 1, 14));
    dialog->OnCalculate();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last(), "The end date lies before the start date.");

    dialog->StartPicker().setDate(QDate(2030, 1, 7));
    // The carets separate the codes. The second code contains a double quote, the character that
    // delimits text arguments in the ERP calls, so the selection has to be refused and the message
    // has to show that code.
    document->m_settings.sase = "^A01^A\"02";
    dialog->OnCalculate();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.last().contains("A\"02")) << messages.last().toStdString();
    dialog->OnCalculateWeekly();
    EXPECT_EQ(messages.size(), 3);
    // Neither calculation may reach the ERP after a refusal, so the sum over these three functions
    // has to be 0.
    EXPECT_EQ(CallsOf("Get.Actual.Capacity") + CallsOf("Get.Cumulative.Order.Duration.ByWeek")
                  + CallsOf("Get.Actual.Weeks"),
              0);
    EXPECT_TRUE(dialog->Figure(CDlgCapacityCalculator::AvailableHours).text().isEmpty());
}

TEST_F(AnalysisDialogTest, ASelectionOverTheLimitKeepsTheFiguresShown)
{
    AnswerTheCalculation();
    auto dialog = Calculator();
    dialog->StartPicker().setDate(QDate(2030, 1, 7));
    dialog->OnCalculate();
    ASSERT_EQ(dialog->Figure(CDlgCapacityCalculator::OrderWork).text(), "12.50");
    // The new reply differs from the first one, so a query sent by mistake would change the figure
    // from 12.50 to 1.00.
    Answer("Get.Cumulative.Order.Duration.ByWeek", "(500,\"s\",\"k\",1,1,0,0,\"1\",\"1\")");
    // The caret plus kMaximumSelectionLength letters makes a text one character longer than that
    // constant.
    document->m_settings.scse = "^" + QString(kMaximumSelectionLength, u'C');
    dialog->OnCalculate();
    EXPECT_EQ(messages, QStringList({"Query exceeded maximum size"}));
    EXPECT_EQ(dialog->Figure(CDlgCapacityCalculator::OrderWork).text(), "12.50");
    // The single call is the one from the first, accepted calculation.
    EXPECT_EQ(CallsOf("Get.Cumulative.Order.Duration.ByWeek"), 1);
}

TEST_F(AnalysisDialogTest, WeeklyViewBeforeCalculateWeeklyShowsAnEmptyAnalysis)
{
    auto dialog = Calculator();
    // Counts the openings; without it the test would pass unnoticed if the callback never ran.
    int shown = 0;
    onDialog = [&](QDialog &opened) {
        // A cast to a reference throws std::bad_cast if some other dialog was opened, so a wrong
        // type cannot go unnoticed.
        auto &weekly = dynamic_cast<CDlgWeeklyAnalysis &>(opened);
        EXPECT_EQ(HeaderTexts(weekly.List()), QStringList({"Engineer", "Availability Types"}));
        EXPECT_EQ(weekly.List().item(0, 0)->text(), "[ TOTAL ]");
        ++shown;
    };
    dialog->OnWeeklyView();
    EXPECT_EQ(shown, 1);
}

TEST_F(AnalysisDialogTest, DetailsCopyTheTotalsOnlyOrAllRows)
{
    AnswerTheCalculation();
    auto dialog = Calculator();
    dialog->StartPicker().setDate(QDate(2030, 1, 7));
    dialog->OnCalculate();
    onDialog = [&](QDialog &opened) {
        auto &details = dynamic_cast<CDlgCapacityDetails &>(opened);
        // The rows are the total, a blank separator and the two engineers.
        EXPECT_EQ(details.List().rowCount(), 4);
        details.CopyTotalsOnlyBox().setChecked(true);
        details.CopyButton().click();
        // The totals are 2 x 40 for WORK and 2 x 8 for HOLI. Each row ends in a newline, the last
        // one too.
        EXPECT_EQ(Clipboard(), "Engineer\tWORK\tHOLI\n[ TOTAL ]\t80.00\t16.00\n");
        details.CopyTotalsOnlyBox().setChecked(false);
        details.show();
        details.activateWindow();
        // The key sequence needs an active window to reach the copy shortcut. A failed ASSERT
        // leaves only this lambda, and the test goes on after OnDetails().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&details));
        QTest::keySequence(&details, QKeySequence::Copy);
        // The blank row is copied as well: three empty columns become two tabs.
        EXPECT_EQ(Clipboard(), "Engineer\tWORK\tHOLI\n[ TOTAL ]\t80.00\t16.00\n\t\t\n"
                               "[E1] - Anna Bakker\t40.00\t8.00\n[E2] - Bram de Vries\t40.00\t8.00\n");
    };
    dialog->OnDetails();
}

TEST(AnalysisTables, CopyOfAnEmptyDetailsListLeavesTheClipboardEmpty)
{
    vtxtest::EnsureApplication<QApplication>("test_analysisdialogs");
    // Text put there beforehand proves that the copy itself empties the clipboard.
    QGuiApplication::clipboard()->setText("before");
    CDlgCapacityDetails details({});
    EXPECT_EQ(HeaderTexts(details.List()), QStringList({"Engineer"}));
    details.OnCopy();
    EXPECT_TRUE(Clipboard().isEmpty());
}

TEST(AnalysisTables, WeeklyAnalysisCopiesTheSummaryOrAllRows)
{
    vtxtest::EnsureApplication<QApplication>("test_analysisdialogs");
    WeeklyFigures figures;
    figures.weeks = QString("2") + kRecord + "3" + kRecord;
    CapacityLineRec line;
    // The first text holds the hours per week, one entry for each week listed above: 40 for week 2
    // and 32 for week 3. The engineer's code, name and type follow.
    line.texts = {QString("40") + kRecord + "32" + kRecord, "E1", "Anna", "WORK"};
    figures.lines.Add(line);
    for (QString *text : {&figures.orderWork, &figures.orderTravel, &figures.planWork, &figures.planTravel})
        *text = QString("1.00") + kRecord + "2.00" + kRecord;
    CDlgWeeklyAnalysis weekly(figures);
    EXPECT_EQ(weekly.List().item(9, 0)->text(), "[ GAP ]");
    // The gap is the available hours less the four required figures: 40 - 4 x 1.00 = 36.00 in week
    // 2, and 32 - 4 x 2.00 = 24.00 in week 3.
    EXPECT_EQ(weekly.List().item(9, 2)->text(), "36.00");
    weekly.CopyTotalsOnlyBox().setChecked(true);
    weekly.CopyButton().click();
    const QStringList totals = Clipboard().split('\n');
    EXPECT_EQ(totals.size(), 13); // header, eleven summary rows, the end of the last line
    // Index 10 is list row 9, because the header takes index 0 of the copied text.
    EXPECT_EQ(totals[10], "[ GAP ]\t\t36.00\t24.00");
    weekly.CopyTotalsOnlyBox().setChecked(false);
    weekly.CopyButton().click();
    EXPECT_TRUE(Clipboard().endsWith("[E1] - Anna\tWORK\t40.00\t32.00\n"));
    EXPECT_FALSE(Clipboard().contains('\r'));
}

TEST_F(AnalysisDialogTest, OvertimeShowBeforeCalculateGivesAnEmptyListThenOneRowPerEngineer)
{
    // The default is one less than the ISO week number. 5 January 2030 lies in week 1 and gives 0,
    // not the last week of 2029; 14 January starts week 3 and gives 2.
    EXPECT_EQ(DefaultOvertimeWeek(QDate(2030, 1, 5)), 0);
    EXPECT_EQ(DefaultOvertimeWeek(QDate(2030, 1, 14)), 2);
    CDlgOvertimeInfo info(*document, [&](QDialog &opened) { onDialog(opened); });
    EXPECT_EQ(info.YearBox().text(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(info.DaysBox().text(), "5");
    int shown = 0;
    onDialog = [&](QDialog &opened) {
        auto &spent = dynamic_cast<CDlgOvertimeSpent &>(opened);
        EXPECT_EQ(HeaderTexts(spent.List()),
                  QStringList({"Engineer", "Spent Normal(hour)", "Spent Overtime (hour)", "Total Overtime(Hours)"}));
        EXPECT_EQ(spent.List().rowCount(), 0);
        for (int column = 0; column < spent.List().columnCount(); ++column) // no heading cut off
            EXPECT_GE(spent.List().columnWidth(column),
                      spent.List().horizontalHeader()->fontMetrics().horizontalAdvance(
                          spent.List().horizontalHeaderItem(column)->text()))
                << column;
        ++shown;
    };
    info.OnShow();
    EXPECT_EQ(shown, 1);

    Answer("get.overtime.actual.time", "(500,\"E\",2030,2,7.5,1.25,2)");
    info.YearBox().setText("2030");
    info.WeekBox().setText("2");
    info.DaysBox().setText("0");
    info.OnCalculateOvertime();
    // The last call names E2, the second engineer added, so the calculation got through the whole
    // list.
    EXPECT_TRUE(erp.calls.last().contains("(500,\"E2\",2030,2,")) << erp.calls.last().toStdString();
    onDialog = [&](QDialog &opened) {
        auto &spent = dynamic_cast<CDlgOvertimeSpent &>(opened);
        // Both engineers get the same scripted reply, so the second row is enough to check the
        // columns. With 0 days entered, the total column is expected to be 0.00 although the
        // overtime column shows 1.25.
        ASSERT_EQ(spent.List().rowCount(), 2);
        EXPECT_EQ(spent.List().item(1, 0)->text(), "[E2] - Bram de Vries");
        EXPECT_EQ(spent.List().item(1, 1)->text(), "7.50");
        EXPECT_EQ(spent.List().item(1, 2)->text(), "1.25");
        EXPECT_EQ(spent.List().item(1, 3)->text(), "0.00");
        ++shown;
    };
    info.OnShow();
    EXPECT_EQ(shown, 2);
}

// The order progress lists the order's activities from the planning database.
class OrderProgressTest : public vtxtest::PlanningDatabaseTest
{
protected:
    void SetUp() override
    {
        vtxtest::EnsureApplication<QApplication>("test_analysisdialogs");
        PlanningDatabaseTest::SetUp();
        // Without a database the document is not created either, so nothing below may run.
        if (!db)
            return;
        loadSeed();
        // Activity 5 joins the seeded 10 and 20 because its one-digit number makes text order
        // differ from numeric order.
        connection().execute("INSERT INTO tssoc210 (orno, acln, dsca, ccfg, crob, oseq, asta) VALUES ('O1', 5, "
                             "'Prepare', 'CFG1', 'OBJ1', 1, 5)");
        erp.answers[kPrefix + "get.parameter.data"] = {kPrefix + "get.parameter.data(500,\"h\")", "0"};
        document = std::make_unique<CVuvidovurDoc>(std::make_unique<vtxtest::ScriptedConnector>(erp),
                                                   ErrorLog(logFolder.path()));
        attachPlanningDatabase(document->m_db);
        ASSERT_EQ(document->m_erp.Connect("Velm.Application"), ErpConnector::Connected);
    }

    vtxtest::ScriptedErp erp;
    std::unique_ptr<CVuvidovurDoc> document;
};

TEST_P(OrderProgressTest, ActivitiesInTextOrderAndBarsByTheLargerFigure)
{
    CDlgOrderProgress dialog(*document);
    vuvidovur::records::ServiceOrderRec order;
    order.orno = "O1";
    dialog.SetOrder(order);
    EXPECT_EQ(dialog.OrderBox().text(), "O1");
    EXPECT_EQ(dialog.PlannedLabel().text(), "Planned ( h ) ");
    QStringList items;
    for (int i = 0; i < dialog.ActivityBox().count(); ++i)
        items << dialog.ActivityBox().itemText(i);
    // Compared as text, "5" comes after "10" and "20"; a numeric sort would put it first.
    EXPECT_EQ(items, QStringList({"10", "20", "5"}));
    EXPECT_TRUE(dialog.ActivityBox().currentText().isEmpty());

    struct Case
    {
        QString planned, actual;
        int plannedBar, actualBar;
        QString plannedText;
    };
    // The larger figure fills its bar to 100 and the other is a percentage of it, cut to a whole
    // number: 2 of 8 gives 25, and 3 of 7 gives 42.86, shown as 42. With both at 0 there is
    // nothing to divide by, and both bars stay at 0.
    const Case cases[] = {{"8", "2", 100, 25, "8.00"}, {"3", "7", 42, 100, "3.00"}, {"0", "0", 0, 0, "0.00"}};
    for (const Case &c : cases) {
        erp.answers[kPrefix + "get.activity.progress"] = {
            kPrefix + "get.activity.progress(500,\"O1\",20," + c.planned + "," + c.actual + ")", "0"};
        // Index 1 is activity 20 in the text order checked above.
        dialog.ActivityBox().setCurrentIndex(1);
        dialog.OnShowProgress();
        // The call starts with company 0 because this fixture, unlike AnalysisDialogTest, does not
        // call SetCompany().
        EXPECT_TRUE(erp.calls.last().contains("(0,\"O1\",20,")) << erp.calls.last().toStdString();
        EXPECT_EQ(dialog.PlannedBar().value(), c.plannedBar);
        EXPECT_EQ(dialog.ActualBar().value(), c.actualBar);
        EXPECT_EQ(dialog.PlannedBox().text(), c.plannedText);
    }
    // An empty activity box asks for activity 0 of the order.
    dialog.ActivityBox().setCurrentIndex(-1);
    dialog.ActivityBox().setEditText(QString());
    dialog.OnShowProgress();
    EXPECT_TRUE(erp.calls.last().contains("(0,\"O1\",0,")) << erp.calls.last().toStdString();
}

// Runs the order progress test once for each engine that bothEngines() yields, with engineName
// supplying the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, OrderProgressTest, vtxtest::bothEngines(), vtxtest::engineName);
