/*
 * Runs calls written as text through erp::FunctionRunner and checks the status, the return value,
 * the arguments that come back and the rows left in the store. The fixture seeds a store, call()
 * runs one text against it, token() picks one returned argument, and the record helpers cut that
 * argument into fields. Rows written by one call are seen by the next in the same test, so the
 * order of calls matters in tests that write. A call that cannot be read or matched gets a failing
 * status; one that ran and declined says so in its return value.
 */
#include "erptestsupport.h"

#include "erp/functions.h"
#include "erp/tables.h"

#include "tests/fixtures/erp/erprecords.h"

#include <gtest/gtest.h>

using namespace erptest;
namespace table = erp::table;

namespace {

// GoogleTest builds a new object of this class for each test, so the store and the sessions start
// afresh and are seeded again. Edits, delays and rows set up in one test do not reach another.
class FunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override { seedFixture(*temp.store); }

    // The runner lives for one call, so what must last between calls sits in temp.store and
    // sessions. The default limit of 600000 ms is ten minutes; the time-out test passes a short
    // one of its own.
    erp::CallResult call(const QString &text, int timeoutMs = 600000)
    {
        erp::FunctionRunner runner(*temp.store, sessions);
        return runner.run(erp::kPlanningLibrary, text, timeoutMs);
    }
    // Arguments count from 0, and one token stands ahead of them in the returned text, hence the +
    // 1: the blanks of Get.Full.Order.Details(500,"SO1",...) are argument 2 and token 3. value()
    // gives an empty text past the end, so a short answer fails the comparison and does not stop
    // the program.
    QString token(const erp::CallResult &r, int argument) { return returnTokens(r.argumentText).value(argument + 1); }
    // The result of find is dereferenced unchecked, so the order must exist. The row comes back by
    // value: a test that changes it has to pass it to update() before a call can see the change.
    erp::Row order(const char *orno) { return *temp.store->find(table::orders(), {QString::fromLatin1(orno)}); }

    TempStore temp;
    TestSessions sessions;
};

// Builds the quoted run of spaces that a call passes where a text is to come back. The count is
// one less than n: blanks(10) is nine spaces between two quotes.
QString blanks(int n)
{
    return QStringLiteral("\"") + QString(n - 1, u' ') + u'"';
}

} // namespace

TEST_F(FunctionsTest, OrderDetailsComeBackInTheOrderRecordLayout)
{
    // The blanks are argument 2, and the order record comes back in their place.
    const auto r = call("tsintdll400021.Get.Full.Order.Details(500,\"SO1\", " + blanks(100) + ")");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.returnValue, "0");
    // The field count is compared before the reads by name, so that a missing or extra field shows
    // as a wrong count and not as a puzzling value in a later field.
    const auto &layout = erp_records::ServiceOrderLayout();
    const auto f = erp_records::SplitRecord(layout, token(r, 2));
    ASSERT_EQ(f.size(), layout.fields.size());
    EXPECT_EQ(f["ccfg"], "CFG1");
    EXPECT_EQ(f["osta"], "10");
    EXPECT_EQ(f["emno"], "E001");
    EXPECT_EQ(f["ityn"], "2"); // no: the ERP's 2
    EXPECT_EQ(f["ordu"], "3.5");
    EXPECT_EQ(f["pstm"], QString::number(localTime(2030, 1, 8, 8)));
    EXPECT_EQ(f["lftm"], QString::number(localTime(2030, 1, 31, 23, 59)));
    EXPECT_EQ(f["ract"], "0");
    EXPECT_EQ(f["crit"], " "); // no interruption reason: one blank, never an empty field
}

// Flags have two values only: one round per flag with that flag alone yes shows each one
// arriving in its own field.
TEST_F(FunctionsTest, EachOrderFlagComesBackInItsOwnField)
{
    const QStringList flags{"blyn", "ityn", "otim", "appo", "rsrp", "emer"};
    // All six flags are compared in each of the six rounds. A flag that landed in a neighbour's
    // field would show 1 where 2 is expected, and the message names both the field and the flag
    // that was set.
    for (const QString &yes : flags) {
        erp::Row so1 = order("SO1");
        // Writes the no flags as well as the yes, which clears the flag set in the round before.
        // The store holds 1 and 0, while the returned record holds 1 and 2.
        for (const QString &flag : flags)
            so1.set(flag, flag == yes ? 1 : 0);
        temp.store->update(so1);
        const auto r = call("tsintdll400021.Get.Full.Order.Details(500,\"SO1\", " + blanks(100) + ")");
        ASSERT_EQ(r.status, 0);
        const auto f = erp_records::SplitRecord(erp_records::ServiceOrderLayout(), token(r, 2));
        for (const QString &flag : flags)
            EXPECT_EQ(f[flag], flag == yes ? "1" : "2")
                << flag.toStdString() << " with " << yes.toStdString() << " set";
    }
}

TEST_F(FunctionsTest, ActivityDetailsCarryFortyThreeFieldsWithTheAssignmentLine)
{
    // The activity and its assignment line are both 2, and the blanks are argument 4. The record
    // joins data of the order, the activity, the assignment, the configuration and the engineer,
    // so the checks below take a sample from several of these.
    const auto r = call("tsintdll400021.Get.Full.Activity.Details(500,\"SO1\", 2,2," + blanks(400) + ")");
    ASSERT_EQ(r.status, 0);
    const auto &layout = erp_records::ActivityLayout();
    const auto f = erp_records::SplitRecord(layout, token(r, 4));
    // The count is written out here and not taken from the layout, so a field added to or dropped
    // from ActivityLayout fails this test even if the function follows the layout.
    ASSERT_EQ(f.size(), 43);
    EXPECT_EQ(f["orno"], "SO1");
    EXPECT_EQ(f["acln"], "2");
    EXPECT_EQ(f["asta"], "10");
    EXPECT_EQ(f["asln"], "2");
    EXPECT_EQ(f["asg_emno"], "E001");
    EXPECT_EQ(f["preferred_engineer_name"], "Bram de Vries"); // first preferred engineer of the configuration
    EXPECT_EQ(f["order_ccfg"], "CFG1");
    EXPECT_EQ(f["obj_dsca"], "Heat pump HP-200");
    EXPECT_EQ(f["cfg_dsca"], "Polder Techniek - site 1");
}

TEST_F(FunctionsTest, ListsOfAnOrderAreRecordsSeparatedByCharacterOne)
{
    auto r = call("tsintdll400021.Get.All.Activities.Details(500,\"SO1\", " + blanks(1000) + ")");
    ASSERT_EQ(r.status, 0);
    // Two separators are nested: character 1 stands between records and character 2 between the
    // fields of one record. The split must therefore go by character 1 first.
    QStringList records = token(r, 2).split(QChar(1));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].split(QChar(2)),
              QStringList({"2", QString::number(localTime(2030, 1, 1, 0)), QString::number(localTime(2030, 1, 8, 10)),
                           QString::number(localTime(2030, 1, 8, 12)), QString::number(localTime(2030, 1, 31, 23, 59)),
                           "10", "2"}));

    r = call("tsintdll400021.Get.All.Assignments.Details(500,\"SO1\", " + blanks(1000) + ")");
    records = token(r, 2).split(QChar(1));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].split(QChar(2)).size(), 12);
    EXPECT_EQ(records[0].split(QChar(2)).mid(0, 3), QStringList({"1", "1", "E001"}));

    // The order's engineer, named by the assignment line he works on (asln 1, activity 1).
    r = call("tsintdll400021.get.all.engineer.details(500,\"SO1\", " + blanks(600) + ")");
    EXPECT_EQ(token(r, 2).split(QChar(2)), QStringList({"SO1", "1", "E001", "1"}));

    // SO2 has no assignment lines, and a list without records is an empty text. The whole token is
    // compared because splitting an empty text would still give one element, an empty one.
    r = call("tsintdll400021.Get.All.Assignments.Details(500,\"SO2\", " + blanks(1000) + ")");
    EXPECT_EQ(token(r, 2), "");
}

TEST_F(FunctionsTest, ParameterReadersAnswerFromTheServiceParameters)
{
    // The zeros hold the places of two numeric outputs, which come back as arguments 1 and 2. The
    // planning method and the maximum interruption have no output argument and answer through the
    // return value.
    auto r = call("tsintdll400021.get.firstday.week(500,0,0)");
    EXPECT_EQ(token(r, 1), "2");
    EXPECT_EQ(token(r, 2), "2");
    EXPECT_EQ(call("tsintdll400021.get.planning.method(500)").returnValue, "10");
    EXPECT_EQ(call("tsintdll400021.get.maximum.interruption(500)").returnValue, "48.5");
    r = call("tsintdll400021.get.parameter.data(500," + blanks(100) + ")");
    EXPECT_EQ(token(r, 1).split(QChar(1)).first(), "h");
    r = call("tsintdll400021.get.labor.rate.time.unit(500," + blanks(10) + ")");
    EXPECT_EQ(token(r, 1), "hour");
}

TEST_F(FunctionsTest, CapacityAndWeekFigures)
{
    // Monday 7 January 2030 at midnight up to the next Monday, which is ISO week 2 of 2030. The
    // later calls in this test are checked against the same week.
    const qint64 from = localTime(2030, 1, 7, 0), to = localTime(2030, 1, 14, 0);
    auto r = call(
        QStringLiteral("tsintdll400021.Get.Actual.Capacity(500,\"E001\",%1,%2,%3)").arg(from).arg(to).arg(blanks(600)));
    // A capacity entry is the type, character 2 and the hours: 40 hours of WORK in this week.
    EXPECT_EQ(token(r, 4), QStringLiteral("WORK") + QChar(2) + "40");

    r = call(QStringLiteral("tsintdll400021.Get.Week.Numbers(%1,0,0)").arg(localTime(2030, 1, 8, 12)));
    EXPECT_EQ(token(r, 1), "2");
    EXPECT_EQ(token(r, 2), "2030");

    // %1 stands twice in the text, so one arg() fills both output arguments with blanks. They
    // return the first and the last second of week 2; the end is inclusive, hence to - 1.
    r = call(QStringLiteral("tsintdll400021.Get.Start.Of.First.Week(500,2,2030,%1,%1)").arg(blanks(15)));
    EXPECT_EQ(token(r, 3).toLongLong(), from);
    EXPECT_EQ(token(r, 4).toLongLong(), to - 1);

    r = call(QStringLiteral("tsintdll400021.get.overtime.actual.time(500,\"E001\",2030,2,0.1,0.1,0.1)"));
    EXPECT_EQ(token(r, 4), "0");
    EXPECT_EQ(token(r, 6), "2");

    r = call("tsintdll400021.get.efficiency.factor.for.service.activity(500,\"SO2\",1,0,0)");
    EXPECT_EQ(token(r, 3), "2"); // nine hours: two people
    EXPECT_EQ(token(r, 4), "0");
}

TEST_F(FunctionsTest, OvertimeIsTheWorkOutsideTheWorkingPeriodsOfTheCalendar)
{
    erp::Store &store = *temp.store;
    // The type decides whether a calendar line counts as available time: WORK and OVTM do, TRNG
    // does not. Without these rows the training on Saturday could not be told from working time.
    for (auto [type, available] : {std::pair{"WORK", 1}, std::pair{"OVTM", 1}, std::pair{"TRNG", 0}}) {
        erp::Row row(table::availabilityTypes());
        row.set("ract", type).set("avlb", available);
        store.insert(row);
    }
    // Saturday 12 January: training 09:00-12:00 (not working time), overtime hours 12:00-14:00;
    // a second WORK line 10:00-12:00 on Tuesday 8 January overlaps the day's 08:00-16:00.
    for (auto [type, day, from, to] :
         {std::tuple{"TRNG", 12, 900, 1200}, std::tuple{"OVTM", 12, 1200, 1400}, std::tuple{"WORK", 8, 1000, 1200}}) {
        erp::Row c(table::calendarLines());
        const QString date = QDate(2030, 1, day).toString(Qt::ISODate);
        c.set("ccal", "CAL1").set("ract", type).set("stdt", date).set("sttm", from).set("endt", date).set("entm", to);
        store.insert(c);
    }
    const std::pair<qint64, qint64> executed[] = {{localTime(2030, 1, 8, 7), localTime(2030, 1, 8, 12)},
                                                  {localTime(2030, 1, 12, 9), localTime(2030, 1, 12, 13)}};
    for (int asln = 1; asln <= 2; ++asln) {
        erp::Row line = *store.find(table::assignments(), {QStringLiteral("SO1"), asln});
        line.set("astm", executed[asln - 1].first).set("aftm", executed[asln - 1].second);
        store.update(line);
    }
    const auto r = call("tsintdll400021.get.overtime.actual.time(500,\"E001\",2030,2,0.1,0.1,0.1)");
    // Tuesday gives 4 hours although two WORK lines cover 10:00-12:00; adding up the lines one by
    // one would count those two hours twice and give 7 in total.
    EXPECT_EQ(token(r, 4), "5"); // 08:00-12:00 on Tuesday once, 12:00-13:00 on Saturday
    EXPECT_EQ(token(r, 5), "4"); // 07:00-08:00 on Tuesday, 09:00-12:00 on Saturday
    // No year has a week 54, so the call runs but answers with return value 1.
    EXPECT_EQ(call("tsintdll400021.get.overtime.actual.time(500,\"E001\",2030,54,0.1,0.1,0.1)").returnValue, "1");

    // The per-week hours of a blank type: the board sends the blank as one blank.
    erp::Row blank(table::calendarLines());
    // The type is stored as an empty text while the call passes one blank, and the two must match.
    // The line runs from 16:00 to 17:30 on 9 January, which gives the 1.5 hours expected below.
    blank.set("ccal", "CAL1").set("ract", "").set("stdt", "2030-01-09").set("sttm", 1600).set("endt", "2030-01-09");
    blank.set("entm", 1730);
    store.insert(blank);
    // The end is 23:59 plus 59 seconds, the last second of Sunday. The range covers a single week,
    // so argument 5 holds one figure.
    const auto perWeek = call(QStringLiteral("tsintdll400021.Get.Actual.CapacityPerWeek(500,\"E001\",%1,%2,\" \",%3)")
                                  .arg(localTime(2030, 1, 7, 0))
                                  .arg(localTime(2030, 1, 13, 23, 59) + 59)
                                  .arg(blanks(1000)));
    EXPECT_EQ(recordFields(token(perWeek, 5)), QStringList({"1.5"}));
}

TEST_F(FunctionsTest, CumulativeOrderDurationEvaluatesTheSelectionWithoutSql)
{
    // The selection arrives as a piece of SQL text with its length as a separate argument, here 35
    // characters. The expected figures depend on both this list of departments and the skills
    // being applied.
    const QString selection = " and tssoc200.cwoc in ('AMS','RTM')";
    const QString skills = " and (   ( skla in ('ELEC') )  or ( sklb in ('ELEC') )  or ( sklc in ('ELEC') ) )";
    const QString text =
        QStringLiteral("tsintdll400021.Get.Cumulative.Order.Duration.ByWeek(500,\"%1\",\"%2\",%3,1,%4,%5,%6,%6)")
            .arg(selection, skills)
            .arg(selection.size())
            .arg(localTime(2030, 1, 7, 0))
            .arg(localTime(2030, 1, 14, 0))
            .arg(blanks(20));
    const auto r = call(text);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(token(r, 7), "3.5");
    EXPECT_EQ(token(r, 8), "0.5");

    // Text beyond the accepted form of a selection is declined with return value 1. The length
    // passed is the true one, so the refusal does not come from a wrong length, and the three
    // orders must still be there.
    const QString injected = " and 1=1; DROP TABLE tssoc200";
    const auto refused =
        call(QStringLiteral("tsintdll400021.Get.Cumulative.Order.Duration.ByWeek(500,\"%1\",\"\",%2,1,0,1,%3,%3)")
                 .arg(injected)
                 .arg(injected.size())
                 .arg(blanks(20)));
    EXPECT_EQ(refused.returnValue, "1");
    EXPECT_EQ(temp.store->count(table::orders()), 3);
}

TEST_F(FunctionsTest, RescheduleOrderMovesItToTheNewEngineerAndTimes)
{
    // SO1 starts at 08:00 on 8 January, so this start is 25 hours later. The assignment lines are
    // expected to move along with the order.
    const qint64 start = localTime(2030, 1, 9, 9), finish = localTime(2030, 1, 9, 13);
    const qint64 before = qint64(temp.store->journal().size());
    const auto r =
        call(QStringLiteral("tsintdll400021.rescheduleorder(500,\"SO1\",10, \"E001\",\"E002\",%1,%2,0, %3, %4)")
                 .arg(start)
                 .arg(finish)
                 .arg(blanks(400), blanks(132)));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.returnValue, "0");
    const erp::Row o = order("SO1");
    EXPECT_EQ(o.text("emno"), "E002");
    EXPECT_EQ(o.moment("pstm"), start);
    EXPECT_EQ(o.moment("pftm"), finish);
    // Argument 8 returns the order as it stands after the move. Its fields are read by position
    // here: 4 is the engineer and 10 the planned start.
    const QStringList f = recordFields(token(r, 8));
    EXPECT_EQ(f[4], "E002");
    EXPECT_EQ(f[10], QString::number(start));
    for (const erp::Row &line : temp.store->select(table::assignments(), "orno = ?", {"SO1"}))
        EXPECT_EQ(line.text("emno"), "E002");
    const auto lineOne = temp.store->find(table::assignments(), {"SO1", 1});
    EXPECT_EQ(lineOne->moment("pstm"), start); // shifted with the order by one day and an hour

    const auto journal = temp.store->journal();
    ASSERT_GT(qint64(journal.size()), before);
    bool orderUpdated = false;
    // One matching entry is enough: the order table, the key SO1 and action U. Other entries may
    // stand around it, since the move also changes assignment lines.
    for (const auto &e : journal)
        orderUpdated |= e.table == "tssoc200" && e.key == QStringList{"SO1"} && e.action == u'U';
    EXPECT_TRUE(orderUpdated);
}

TEST_F(FunctionsTest, PlanningWritesRefuseWhatTheyCannotDo)
{
    struct Case
    {
        QString text;
        QString returnValue;
    };
    // The first three cases vary one thing in the same call: an unknown order gives 1, an unknown
    // engineer 3, and a finish before the start (5 and 2) gives 4. The interrupt cases fail on an
    // unknown order and on a flag of 7, where 0 and 1 are the values used elsewhere.
    const Case cases[] = {
        {"tsintdll400021.rescheduleorder(500,\"NOPE\",10, \"E001\",\"E002\",1,2,0, " + blanks(400) + ", " + blanks(132)
             + ")",
         "1"},
        {"tsintdll400021.rescheduleorder(500,\"SO1\",10, \"E001\",\"E999\",1,2,0, " + blanks(400) + ", " + blanks(132)
             + ")",
         "3"},
        {"tsintdll400021.rescheduleorder(500,\"SO1\",10, \"E001\",\"E002\",5,2,0, " + blanks(400) + ", " + blanks(132)
             + ")",
         "4"},
        {"tsintdll400021.releaseorder(500,\"SO2\",5, \"\",1,2," + blanks(400) + ", " + blanks(132) + ")", "2"},
        {"tsintdll400021.interruptorder(500,\"NOPE\",10,1)", "-1"},
        {"tsintdll400021.interruptorder(500,\"SO1\",10,7)", "-1"},
        {"tsintdll400021.Remove.allengineers(500,\"SO3\")", "2"},
        {"tsintdll400021.Remove.engineerforactivity(500,\"SO1\",1,9,\"E001\"," + blanks(20) + ")", "-1"},
    };
    for (const Case &c : cases) {
        const auto r = call(c.text);
        // Status 0 says that the function was found and ran. The check is needed because -1 is
        // also the return value of a call that failed before running.
        EXPECT_EQ(r.status, 0) << c.text.toStdString();
        EXPECT_EQ(r.returnValue, c.returnValue) << c.text.toStdString();
    }
    // Two of the cases above tried to move SO1 to another engineer, so the old one must still be
    // on it.
    EXPECT_EQ(order("SO1").text("emno"), "E001");
}

TEST_F(FunctionsTest, InterruptReleaseAndUnassignChangeTheOrder)
{
    // The return value repeats the flag that was set, 1 or 0, so 1 is no refusal here. The store
    // keeps 0 for no, although a returned record would show 2.
    auto r = call("tsintdll400021.interruptorder(500,\"SO1\",10,1)");
    EXPECT_EQ(r.returnValue, "1");
    EXPECT_EQ(order("SO1").integer("ityn"), 1);
    r = call("tsintdll400021.interruptorder(500,\"SO1\",10,0)");
    EXPECT_EQ(r.returnValue, "0");
    EXPECT_EQ(order("SO1").integer("ityn"), 0);

    // Releasing takes the order and its activity 1 from 10 to 15, and argument 6 returns the new
    // order record with the status at position 1. The removal below relies on this step: it is
    // declined because the order is now released.
    r = call("tsintdll400021.releaseorder(500,\"SO1\",10, \"E001\",0,0," + blanks(400) + ", " + blanks(132) + ")");
    EXPECT_EQ(r.returnValue, "0");
    EXPECT_EQ(order("SO1").integer("osta"), 15);
    EXPECT_EQ(recordFields(token(r, 6))[1], "15");
    EXPECT_EQ(temp.store->find(table::activities(), {"SO1", 1})->integer("asta"), 15);

    r = call("tsintdll400021.Remove.allengineers(500,\"SO1\")");
    EXPECT_EQ(r.returnValue, "2"); // released: engineers stay

    r = call("tsintdll400021.setappointment(500,\"SO2\",0,5,1)");
    EXPECT_EQ(r.returnValue, "0");
    EXPECT_EQ(order("SO2").integer("appo"), 1);
}

TEST_F(FunctionsTest, ActivityPlanningWritesAssignmentLines)
{
    const qint64 start = localTime(2030, 1, 10, 8), finish = localTime(2030, 1, 10, 17);
    auto r = call(QStringLiteral("tsintdll400021.rescheduleactivity(500,\"SO2\", 1,0,5,\"\",\"E002\",%1,%2, %3, %4)")
                      .arg(start)
                      .arg(finish)
                      .arg(blanks(400), blanks(132)));
    ASSERT_EQ(r.returnValue, "0");
    QStringList f = recordFields(token(r, 9), true);
    ASSERT_EQ(f.size(), 43);
    EXPECT_EQ(f[2], "10");
    EXPECT_EQ(f[28], "1");
    EXPECT_EQ(f[29], "E002");
    EXPECT_EQ(order("SO2").integer("osta"), 10);
    EXPECT_EQ(order("SO2").text("emno"), "E002");

    r = call("tsintdll400021.Remove.engineerforactivity(500,\"SO2\",1,1,\"E002\"," + blanks(20) + ")");
    EXPECT_EQ(r.returnValue, "0");
    EXPECT_EQ(temp.store->count(table::assignments(), "orno = 'SO2'"), 0);
    EXPECT_EQ(temp.store->find(table::activities(), {"SO2", 1})->integer("asta"), 5);

    // A planned activity is found by configuration, PM1 and 1 instead of by an order. Its duration
    // follows from the times passed: 08:00 to 17:00 is 9 hours. The appointment flag comes back as
    // 2, the returned form of no.
    r = call(QStringLiteral("tsintdll400021.rescheduleplannedactivitywithduration(500,\"CFG1\",\"PM1\", 1,5,%1,%2, %3)")
                 .arg(start)
                 .arg(finish)
                 .arg(blanks(400)));
    EXPECT_EQ(r.returnValue, "0");
    const auto plan = erp_records::SplitRecord(erp_records::PlannedActivityLayout(), token(r, 7));
    ASSERT_EQ(plan.size(), 22);
    EXPECT_EQ(plan["psct"], QString::number(start));
    EXPECT_EQ(plan["adur"], "9");
    EXPECT_EQ(plan["appo"], "2");
}

TEST_F(FunctionsTest, MalformedOrUnknownCallsFailWithoutChanges)
{
    // Taken once before the cases; the comparison after the loop then covers them together.
    const qint64 before = qint64(temp.store->journal().size());
    struct Case
    {
        QString library;
        QString text;
        int status;
    };
    // The status tells at which stage a call fails. A missing bracket, a control character or an
    // unquoted text cannot be read at all; a wrong count, a quoted number or 10.5 for a whole
    // number can be read but does not fit the function. Function names are matched with their
    // case, and the library must match too.
    const Case cases[] = {
        {erp::kPlanningLibrary, "tsintdll400021.interruptorder(500,\"SO1\",10,1", erp::CallMalformed},
        {erp::kPlanningLibrary, "tsintdll400021.interruptorder(500,\"S" + QString(QChar(1)) + "O1\",10,1)",
         erp::CallMalformed},
        {erp::kPlanningLibrary, "tsintdll400021.nosuchfunction(500)", erp::CallUnknownFunction},
        {erp::kPlanningLibrary, "otherlib.interruptorder(500,\"SO1\",10,1)", erp::CallUnknownFunction},
        {"otssocdll2705", "tsintdll400021.interruptorder(500,\"SO1\",10,1)", erp::CallUnknownFunction},
        {erp::kPlanningLibrary, "tsintdll400021.INTERRUPTORDER(500,\"SO1\",10,1)", erp::CallUnknownFunction},
        {erp::kPlanningLibrary, "tsintdll400021.interruptorder(500,\"SO1\",10)", erp::CallBadArguments},
        {erp::kPlanningLibrary, "tsintdll400021.interruptorder(500,\"SO1\",10,1,1)", erp::CallBadArguments},
        {erp::kPlanningLibrary, "tsintdll400021.interruptorder(500,SO1,10,1)", erp::CallMalformed},
        {erp::kPlanningLibrary, "tsintdll400021.interruptorder(500,\"SO1\",\"10\",1)", erp::CallBadArguments},
        {erp::kPlanningLibrary, "tsintdll400021.interruptorder(500,\"SO1\",10.5,1)", erp::CallBadArguments},
        {erp::kPlanningLibrary, "tsintdll400021.interruptorder(999,\"SO1\",10,1)", erp::CallUnknownCompany},
    };
    // Built here and not through call(), because the cases also vary the library, which call()
    // fixes.
    erp::FunctionRunner runner(*temp.store, sessions);
    for (const Case &c : cases) {
        const auto r = runner.run(c.library, c.text, 600000);
        EXPECT_EQ(r.status, c.status) << c.text.toStdString();
        EXPECT_EQ(r.callStatus, c.status);
        EXPECT_EQ(r.returnValue, "-1");
        // A failed call hands back its text unchanged, so outputs keep what the caller put there.
        EXPECT_EQ(r.argumentText, c.text);
    }
    EXPECT_EQ(qint64(temp.store->journal().size()), before);
    // The interrupt calls would have set this flag to 1 if one of them had run.
    EXPECT_EQ(order("SO1").integer("ityn"), 0);
}

TEST_F(FunctionsTest, NumbersOutsideTheRangeOfTheirArgumentFailTheCall)
{
    const QString out = blanks(15);
    struct Case
    {
        QString text;
        int status;
    };
    // The large numbers are chosen to look valid if cut to 32 bits: 4294969326 is 2^32 + 2030 and
    // 4294967796 is 2^32 + 500, the company in use. The moments lie one second on either side of
    // the limit, as 253402300799 is the last second of the year 9999 in UTC. 1e400 is beyond a
    // double, 1e300 is not.
    const Case cases[] = {
        // week and year are 32-bit integers: neither wraps nor saturates
        {"tsintdll400021.Get.Start.Of.First.Week(500,4294969326,2030," + out + "," + out + ")", erp::CallBadArguments},
        {"tsintdll400021.Get.Start.Of.First.Week(500,2,12345678901234567890," + out + "," + out + ")",
         erp::CallBadArguments},
        {"tsintdll400021.Get.Start.Of.First.Week(500,2,-2147483649," + out + "," + out + ")", erp::CallBadArguments},
        {"tsintdll400021.Get.Start.Of.First.Week(500,2147483647,2030," + out + "," + out + ")", erp::CallDone},
        {"tsintdll400021.Get.Start.Of.First.Week(500,2,2030," + out + "," + out + ")", erp::CallDone},
        // the company too
        {"tsintdll400021.get.planning.method(4294967796)", erp::CallBadArguments},
        // moments: seconds since 1970 within the years 1 to 9999
        {"tsintdll400021.Get.Week.Numbers(253402300800,0,0)", erp::CallBadArguments},
        {"tsintdll400021.Get.Week.Numbers(-62135596801,0,0)", erp::CallBadArguments},
        {"tsintdll400021.Get.Week.Numbers(253402300799,0,0)", erp::CallDone},
        {"tsintdll400021.Get.Week.Numbers(4102444800,0,0)", erp::CallDone}, // past 2038
        // numbers must be finite
        {"tsintdll400021.get.activity.progress(500,\"SO1\",1,1e400,0)", erp::CallBadArguments},
        {"tsintdll400021.get.activity.progress(500,\"SO1\",1,-1e400,0)", erp::CallBadArguments},
        {"tsintdll400021.get.activity.progress(500,\"SO1\",1,1e300,0)", erp::CallDone},
        // texts: no control character but tab, no unpaired surrogate
        {"tsintdll400021.interruptorder(500,\"S" + QString(QChar(3)) + "O1\",10,1)", erp::CallMalformed},
        {"tsintdll400021.interruptorder(500,\"SO1\n\",10,1)", erp::CallMalformed},
        {"tsintdll400021.interruptorder(500,\"SO1" + QString(QChar(0xd800)) + "\",10,1)", erp::CallMalformed},
        {"tsintdll400021.interruptorder(500,\"SO1" + QString(QChar(0xdc00)) + "\",10,1)", erp::CallMalformed},
    };
    erp::FunctionRunner runner(*temp.store, sessions);
    for (const Case &c : cases) {
        const qint64 journalBefore = qint64(temp.store->journal().size());
        const auto r = runner.run(erp::kPlanningLibrary, c.text, 600000);
        EXPECT_EQ(r.status, c.status) << c.text.toStdString();
        // A call that is done has a return value of its own, which may still be a refusal, as with
        // week 2147483647. It is the accepted range that counts here, so just the status is
        // compared.
        if (c.status != erp::CallDone) {
            EXPECT_EQ(r.returnValue, "-1") << c.text.toStdString();
        }
        EXPECT_EQ(qint64(temp.store->journal().size()), journalBefore);
    }
}

TEST_F(FunctionsTest, ADoubledQuoteArrivesAsOneAndComesBackDoubled)
{
    erp::Row o(table::orders());
    // The key holds one quote character. The call below writes it doubled, and return value 0
    // shows that the order was found under the single one.
    o.set("orno", "A\"B").set("osta", 5).set("ccfg", "CFG1");
    temp.store->insert(o);
    const auto r = call("tsintdll400021.Get.Full.Order.Details(500,\"A\"\"B\", " + blanks(100) + ")");
    ASSERT_EQ(r.returnValue, "0");
    EXPECT_TRUE(r.argumentText.contains("\"A\"\"B\""));
}

TEST_F(FunctionsTest, DetailSessionsReturnTheEditedRecord)
{
    erp::Row edited = order("SO2");
    edited.set("appo", 1).set("crit", "CUST");
    // This row is what the test session hands back as the user's edit. The function has to write
    // it to the store and also return it in argument 2.
    sessions.change = edited;
    auto r = call("tsintdll400021.show.order.details(500,\"SO2\", " + blanks(200) + ")");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(sessions.opened.size(), 1u);
    EXPECT_TRUE(sessions.opened[0].editable);
    EXPECT_EQ(recordFields(token(r, 2))[21], "CUST");
    EXPECT_EQ(order("SO2").text("crit"), "CUST");

    // Without a row to hand back, the session stands for one closed without changes.
    sessions.change.reset();
    r = call("tsintdll400021.show.GSRP(500,\"SO2\", " + blanks(200) + ")");
    EXPECT_EQ(token(r, 2).trimmed(), ""); // nothing changed: the output stays blank

    r = call("tsintdll400021.show.engineer.details(500,\"E001\")");
    EXPECT_EQ(r.returnValue, "0");
    // Engineer details open for reading, unlike the order details above. back() is the session
    // opened last.
    EXPECT_FALSE(sessions.opened.back().editable);
    EXPECT_EQ(call("tsintdll400021.show.engineer.details(500,\"NOPE\")").returnValue, "1");
    EXPECT_EQ(call("tsintdll400021.start.calenders(500)").returnValue, "0");
}

TEST_F(FunctionsTest, ACallPastItsTimeOutReturnsMinusTenAndChangesNothing)
{
    erp::Row edited = order("SO2");
    edited.set("crit", "LATE");
    sessions.change = edited;
    // The session takes 50 ms and the call allows 10, so the edit arrives too late. It must then
    // be dropped: the caller has been told that the call failed, and a later write would leave the
    // store at odds with that answer.
    sessions.delayMs = 50;
    const auto r = call("tsintdll400021.show.order.details(500,\"SO2\", " + blanks(200) + ")", 10);
    EXPECT_EQ(r.status, erp::CallTimedOut);
    EXPECT_EQ(r.returnValue, "-1");
    EXPECT_EQ(order("SO2").text("crit"), "");
}
