// The capacity, overtime and progress figures as the board asks them of the ERP client program,
// over a small known ERP store: every figure below is worked out by hand from the store.
//
// The store (tests/erp/erptestsupport): engineer E001 works 08:00-16:00 on Monday 7 to Friday
// 11 January 2030 (ISO week 2), E002 has no calendar lines; orders SO1 (planned, activities with
// skill ELEC), SO3 (released, no activities) and SO2 (free, earliest start 1 January) of centre
// AMS and area A01, each 3.5 hours of work and 0.5 of travel; planned activity CFG1/PM1/1 of 2
// hours and 0.5 of travel on 8 January, without skill.

#include "erp/row.h"
#include "erp/store.h"
#include "erp/tables.h"
#include "platform/remote/remote.h"
#include "tests/erp/erptestsupport.h"
#include "tests/vuvidovur/links/clientprocesses.h"
#include "tests/vuvidovur/links/recordingcommand.h"
#include "vuvidovur/dialogs/analysistables.h"
#include "vuvidovur/dialogs/capacitycalculation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace vuvidovur::dialogs;
using erptest::localTime;
using vuvidovur::records::CEmployeeList;
using vuvidovur::records::EmployeeRec;
using vuvidovur::records::UserSettingsRec;

namespace {

const QString kClient = QStringLiteral(VELMCLIENT_PATH);
QTemporaryDir *g_folder = nullptr;

QString StorePath()
{
    return g_folder->filePath(QStringLiteral("erp.db"));
}

// The known store, with execution times on SO1's lines: line 1 from 07:00 to 10:00 on Tuesday
// 8 January (one hour before the working day), line 2 from 09:00 to 11:30 on Saturday 12 January.
bool MakeStore()
{
    erp::Store store(StorePath());
    erptest::seedFixture(store);
    const std::pair<qint64, qint64> executed[] = {{localTime(2030, 1, 8, 7), localTime(2030, 1, 8, 10)},
                                                  {localTime(2030, 1, 12, 9), localTime(2030, 1, 12, 11, 30)}};
    for (int asln = 1; asln <= 2; ++asln) {
        auto line = store.find(erp::table::assignments(), {QStringLiteral("SO1"), asln});
        if (!line)
            return false;
        line->set("astm", executed[asln - 1].first).set("aftm", executed[asln - 1].second);
        store.update(*line);
    }
    return true;
}

EmployeeRec Engineer(const char *code, const char *name)
{
    EmployeeRec engineer;
    engineer.emno = QString::fromLatin1(code);
    engineer.dsca = QString::fromLatin1(name);
    return engineer;
}

class AnalysisFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clientprocesses::registerClient(kClient,
                                        {QStringLiteral("--store"), StorePath(), QStringLiteral("--exit-when-unused")});
        engineers.Add(Engineer("E001", "Anna Bakker"));
        settings.scse = QStringLiteral("^AMS");
        settings.sase = QStringLiteral("^A01");
    }

    RecordingCommand erp;
    CEmployeeList engineers;
    UserSettingsRec settings;
    CapacityCalculation calculation{erp, engineers, settings};
    const qint64 weekStart = localTime(2030, 1, 7, 0);
    const qint64 weekEnd = localTime(2030, 1, 13, 23, 59) + 59;
};

} // namespace

TEST_F(AnalysisFlowTest, OneEngineerOneWeekMatchesTheStore)
{
    ASSERT_EQ(calculation.Calculate(weekStart, weekEnd, SkillCondition::AnySkill), CapacityCalculation::Outcome::Done);
    EXPECT_TRUE(erp.messages.isEmpty());
    ASSERT_EQ(calculation.CapacityLines().GetCount(), 1);
    const auto &line = *calculation.CapacityLines().begin();
    EXPECT_EQ(line.texts[capacityfield::kTypeCode], "WORK");
    EXPECT_DOUBLE_EQ(line.numbers[capacityfield::kHours], 40.0); // five days of eight hours
    EXPECT_DOUBLE_EQ(calculation.AvailableHours(), 40.0);
    const auto &required = calculation.RequiredCapacity();
    EXPECT_DOUBLE_EQ(required.orderWork, 7.0); // SO1 and SO3; SO2 starts before the week
    EXPECT_DOUBLE_EQ(required.orderTravel, 1.0);
    EXPECT_DOUBLE_EQ(required.planWork, 2.0);
    EXPECT_DOUBLE_EQ(required.planTravel, 0.5);

    ASSERT_EQ(calculation.CalculateWeekly(weekStart, weekEnd, [](const QString &) { return true; }),
              CapacityCalculation::Outcome::Done);
    const AnalysisTable table = BuildWeeklyAnalysis(calculation.Weekly());
    EXPECT_EQ(table.captions, QStringList({"Engineer", "Availability Types", "2"}));
    const QList<QStringList> expected = {
        {"[ TOTAL ]", "", "40.00"},
        {"", "", ""},
        {"", "", ""},
        {"Order", "", "7.00"},
        {"Order Travel", "", "1.00"},
        {"Planned Activity", "", "2.00"},
        {"Planned Activity Travel", "", "0.50"},
        {"[ TOTAL ]", "", "10.50"},
        {"", "", ""},
        {"[ GAP ]", "", "29.50"},
        {"", "", ""},
        {"[E001] - Anna Bakker", "WORK", "40.00"},
    };
    EXPECT_EQ(table.rows, expected);
}

TEST_F(AnalysisFlowTest, SkillConditionsNarrowTheRequiredWork)
{
    settings.skse = QStringLiteral("^ELEC");
    ASSERT_EQ(calculation.Calculate(weekStart, weekEnd, SkillCondition::AnySkill), CapacityCalculation::Outcome::Done);
    EXPECT_DOUBLE_EQ(calculation.RequiredCapacity().orderWork, 3.5); // SO3 has no activity with the skill
    EXPECT_DOUBLE_EQ(calculation.RequiredCapacity().planWork, 0.0); // the planned activity has no skill

    settings.skse = QStringLiteral("^ELEC^GAS");
    ASSERT_EQ(calculation.Calculate(weekStart, weekEnd, SkillCondition::FullSkillMatch),
              CapacityCalculation::Outcome::Done);
    EXPECT_DOUBLE_EQ(calculation.RequiredCapacity().orderWork, 0.0);
    ASSERT_EQ(calculation.Calculate(weekStart, weekEnd, SkillCondition::WithinRange),
              CapacityCalculation::Outcome::Done);
    EXPECT_DOUBLE_EQ(calculation.RequiredCapacity().orderWork, 3.5);
}

TEST_F(AnalysisFlowTest, WeeksAcrossTheNewYearAreAskedInTheirYears)
{
    const qint64 start = localTime(2029, 12, 28, 0);
    ASSERT_EQ(calculation.Calculate(start, weekEnd, SkillCondition::AnySkill), CapacityCalculation::Outcome::Done);
    ASSERT_EQ(calculation.CalculateWeekly(start, weekEnd, [](const QString &) { return true; }),
              CapacityCalculation::Outcome::Done);
    const QChar sep(1);
    EXPECT_EQ(calculation.Weekly().weeks.split(sep, Qt::SkipEmptyParts), QStringList({"52", "1", "2"}));
    // SO2, free, counts from its earliest start on 1 January, in week 1 of 2030.
    EXPECT_EQ(calculation.Weekly().orderWork, QStringList({"0.00", "3.50", "7.00", ""}).join(sep));
    EXPECT_DOUBLE_EQ(calculation.RequiredCapacity().orderWork, 10.5);
    EXPECT_TRUE(erp.hooks.filter("failed").isEmpty());
}

TEST_F(AnalysisFlowTest, AnInjectionThroughACodeIsRefusedOrStaysALiteral)
{
    // A double quote would end the selection argument of the call text: refused before any call.
    settings.scse = QStringLiteral("^AMS\",\"\",0,1,0,99999999999,\"x");
    EXPECT_EQ(calculation.Calculate(weekStart, weekEnd, SkillCondition::AnySkill),
              CapacityCalculation::Outcome::UnsendableCode);
    EXPECT_TRUE(erp.hooks.isEmpty());

    // A single quote stays inside its doubled literal: a centre of that name, which none has.
    settings.scse = QStringLiteral("^AMS') or ('1'='1");
    ASSERT_EQ(calculation.Calculate(weekStart, weekEnd, SkillCondition::AnySkill), CapacityCalculation::Outcome::Done);
    EXPECT_DOUBLE_EQ(calculation.RequiredCapacity().orderWork, 0.0);
    EXPECT_DOUBLE_EQ(calculation.RequiredCapacity().planWork, 0.0);

    // A selection that is not the calculator's grammar is refused by the ERP, which runs no SQL of it.
    const QString injected = QStringLiteral(" and 1=1; DELETE FROM tssoc200");
    double work = -1, travel = -1;
    EXPECT_EQ(erp.GetCumulativeOrderDurationByWeek(injected, QString(), weekStart, weekEnd, work, travel), "1");
    EXPECT_DOUBLE_EQ(work, 0.0);
    erp::Store store(StorePath());
    EXPECT_EQ(store.count(erp::table::orders()), 3);
}

TEST_F(AnalysisFlowTest, OvertimeAndProgressFromTheExecutedTimes)
{
    double normal = 0, overtime = 0, perDay = 0;
    erp.GetOvertimeActualTime(Engineer("E001", ""), 2030, 2, normal, overtime, perDay);
    EXPECT_DOUBLE_EQ(normal, 2.0); // 08:00-10:00 on Tuesday
    EXPECT_DOUBLE_EQ(overtime, 3.5); // 07:00-08:00 on Tuesday and 2.5 hours on Saturday
    EXPECT_DOUBLE_EQ(perDay, 2.0);

    vuvidovur::records::ActivityRec activity;
    activity.orno = QStringLiteral("SO1");
    activity.acln = 1;
    double planned = 0, actual = 0;
    erp.GetActivityProgress(activity, planned, actual);
    EXPECT_DOUBLE_EQ(planned, 2.0);
    EXPECT_DOUBLE_EQ(actual, 3.0);
    const ProgressPositions bars = ProgressBarPositions(planned, actual);
    EXPECT_EQ(bars.planned, 66);
    EXPECT_EQ(bars.actual, 100);
}

int main(int argc, char **argv)
{
    return clientprocesses::RunClientTests(argc, argv, kClient, g_folder, MakeStore, "no ERP store");
}
