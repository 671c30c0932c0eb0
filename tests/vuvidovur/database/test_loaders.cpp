/*
 * Runs the board's bulk load methods against a seeded planning database, once for each engine of
 * the parameterised suite, and compares the loaded rows by their keys. A test fills a
 * UserSettingsRec with status flags and selections, passes it to a loader with a window of two
 * dates, expects 1 as the return value and reads the filled list back through the helpers at the
 * top. Where row order is not part of the expectation both sides are sorted first; where it is,
 * the plain key list is compared. Some tests change rows through the connection before loading.
 * The fixture seeds before a test and demands an empty error log after it.
 */
#include "tests/vuvidovur/database/seededdatabase.h"
#include "vuvidovur/database/rowreader.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

using core::OleDateTime;
using vtxtest::PlanningDatabaseTest;
using vtxtest::WindowEnd;
using vtxtest::WindowStart;

namespace {

// Day zero marks a window end that is not set. A loader given kOpen for both ends works without a
// window.
const OleDateTime kOpen = OleDateTime(0.0);

// One combination of set and unset window ends; form names it in the failure trace.
struct Window
{
    const char *form;
    OleDateTime from;
    OleDateTime to;
};

// Tests pair these rows by index with expected arrays of their own, so index 1 has to remain the
// window with only a start. A further row needs an entry in each of those arrays and a higher
// bound in the loops, which count to 4.
const Window kWindows[] = {
    {"neither end", kOpen, kOpen},
    {"only a start", WindowStart(), kOpen},
    {"only an end", kOpen, WindowEnd()},
    {"both ends", WindowStart(), WindowEnd()},
};

// Only the four selection texts are emptied, so nothing narrows by centre, area, skill or
// availability. The status flags are not touched: they keep the values a new UserSettingsRec has,
// and the tests rely on those letting the listed statuses through.
UserSettingsRec AllStatuses()
{
    UserSettingsRec settings;
    settings.scse.clear();
    settings.sase.clear();
    settings.skse.clear();
    settings.avse.clear();
    return settings;
}

// Builds on AllStatuses, so the selection texts are empty as well, and then writes 0 through a
// pointer to each of the twelve status flags. Tests raise single flags again, for example vfro
// alone to get only O1. A flag left out of the list would keep its default and let rows into tests
// that ask for one status or none.
UserSettingsRec NoStatus()
{
    UserSettingsRec settings = AllStatuses();
    for (quint8 *flag :
         {&settings.vfro, &settings.vplo, &settings.vrlo, &settings.vcmo, &settings.vcoo, &settings.vcao,
          &settings.vclo, &settings.vfrp, &settings.vrlp, &settings.vfip, &settings.vtrp, &settings.vcmp})
        *flag = 0;
    return settings;
}

// Walks the list with GetFirst and GetNext, which fill record and tell whether there was one, and
// collects key(record) in list order. An empty list gives an empty result. The caller has to name
// List and Rec, because Rec appears in no parameter and cannot be deduced.
template<typename List, typename Rec, typename Key>
QStringList Keys(List &list, Key key)
{
    QStringList keys;
    Rec record;
    for (bool more = list.GetFirst(record); more; more = list.GetNext(record))
        keys << key(record);
    return keys;
}

QStringList Orders(CServiceOrderList &list)
{
    return Keys<CServiceOrderList, ServiceOrderRec>(list, [](const ServiceOrderRec &o) { return o.orno; });
}

QStringList Activities(CActivityList &list)
{
    return Keys<CActivityList, ActivityRec>(
        list, [](const ActivityRec &a) { return a.orno + QLatin1Char('/') + QString::number(a.acln); });
}

QStringList Engineers(CEmployeeList &list)
{
    return Keys<CEmployeeList, EmployeeRec>(list, [](const EmployeeRec &e) { return e.emno; });
}

QStringList Plans(CPlannedActivityList &list)
{
    return Keys<CPlannedActivityList, PlannedActivityRec>(list, [](const PlannedActivityRec &p) { return p.crac; });
}

// Sorts its own copy, so the caller's list stays in load order. Used on both sides of a comparison
// it takes the row order out but keeps duplicates, so a row loaded twice still fails the test.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// Empty parts are dropped, so a text without keys becomes an empty list and not a list holding one
// empty key. A key in an expected text cannot contain a space.
QStringList Split(const char *keys)
{
    return QString::fromUtf8(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Returns a copy of the first record whose key equals wanted. A fatal assertion is not possible in
// a function that returns a value, so a missing key adds a non-fatal failure and yields a default
// record. The test then goes on, and field checks on that record may fail too; the "not loaded"
// message is the one to read first.
template<typename List, typename Rec, typename Key>
Rec Find(List &list, const QString &wanted, Key key)
{
    Rec record;
    for (bool more = list.GetFirst(record); more; more = list.GetNext(record))
        if (key(record) == wanted)
            return record;
    ADD_FAILURE() << "not loaded: " << wanted.toStdString();
    return {};
}

ServiceOrderRec FindOrder(CServiceOrderList &list, const QString &orno)
{
    return Find<CServiceOrderList, ServiceOrderRec>(list, orno, [](const ServiceOrderRec &o) { return o.orno; });
}

// The key has the form that Activities builds, such as O3/10. Both lambdas have to stay alike, or
// a key copied from one list would not be found here.
ActivityRec FindActivity(CActivityList &list, const QString &key)
{
    return Find<CActivityList, ActivityRec>(
        list, key, [](const ActivityRec &a) { return a.orno + QLatin1Char('/') + QString::number(a.acln); });
}

} // namespace

// Fixture of the loader tests. Because the error log is checked after each of them, a loader that
// returns 1 but logs a database error still fails.
class LoaderTest : public PlanningDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base setup goes first because db is only worth testing after it. If db is still null
        // then, nothing is seeded.
        PlanningDatabaseTest::SetUp();
        if (db)
            loadSeed();
    }
    void TearDown() override
    {
        // Without a board there is no error log to judge, so the check is skipped.
        if (board) {
            EXPECT_EQ(errorLogLines(), QStringList()) << "no database error expected";
        }
    }
};

// --- Unassigned queues ---

TEST_P(LoaderTest, OrderQueueHoldsOrdersWithoutStartInterruptedOrWithoutEngineer)
{
    // Entry i belongs to kWindows[i]. Only O5, O6 and O7 come and go with the window; O1, for one,
    // has no planned start and stays in all four. The last entry is what the second and third have
    // in common, since both ends apply together.
    const char *expected[] = {
        "O1 O3 O4 O5 O6 O7 O'8 O9", // every queued order of a listed status
        "O1 O3 O4 O5 O7 O'8 O9", // O6 starts before the window
        "O1 O3 O4 O6 O'8 O9", // O7 after the window; O5 at 10:00 on the last day is past its midnight
        "O1 O3 O4 O'8 O9",
    };
    for (int i = 0; i < 4; ++i) {
        // The assertions in the loop share their source lines, so the trace is what tells which
        // window failed.
        SCOPED_TRACE(kWindows[i].form);
        CServiceOrderList list;
        EXPECT_EQ(board->LoadServiceOrders(30, AllStatuses(), list, kWindows[i].from, kWindows[i].to), 1);
        EXPECT_EQ(Sorted(Orders(list)), Sorted(Split(expected[i])));
    }
}

// A selection is a text of codes, each introduced by a caret. Blanks around it do not count, and a
// text of blanks alone selects nothing, so all eight queued orders come back. Centre and area
// narrow each other: A2 gives O3 and O6, and neither is among the three orders for C01 with A1.
// The code with a quote matches no order and must not disturb C02 beside it, which still gives O4
// O7 O9.
TEST_P(LoaderTest, OrderQueueFollowsStatusCentreAndAreaSelections)
{
    const struct
    {
        const char *what;
        // Edits a record that starts as AllStatuses, so a case states only its difference. The
        // status cases replace the whole record by NoStatus and then raise their flags.
        std::function<void(UserSettingsRec &)> change;
        const char *expected;
    } cases[] = {
        {"free only", [](UserSettingsRec &s) { s = NoStatus(), s.vfro = 1; }, "O1"},
        {"costed and canceled", [](UserSettingsRec &s) { s = NoStatus(), s.vcoo = 1, s.vcao = 1; }, "O'8 O9"},
        {"centre C02", [](UserSettingsRec &s) { s.scse = " ^C02 "; }, "O4 O7 O9"},
        {"area A2", [](UserSettingsRec &s) { s.sase = "^A2"; }, "O3 O6"},
        {"centre C01 and area A1", [](UserSettingsRec &s) { s.scse = "^C01", s.sase = "^A1"; }, "O1 O5 O'8"},
        {"a centre code holding a quote", [](UserSettingsRec &s) { s.scse = "^C'2^C02"; }, "O4 O7 O9"},
        {"blank selections", [](UserSettingsRec &s) { s.scse = "   ", s.sase = " "; }, "O1 O3 O4 O5 O6 O7 O'8 O9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UserSettingsRec settings = AllStatuses();
        c.change(settings);
        CServiceOrderList list;
        EXPECT_EQ(board->LoadServiceOrders(30, settings, list, kOpen, kOpen), 1);
        EXPECT_EQ(Sorted(Orders(list)), Sorted(Split(c.expected)));
    }
}

// With all status flags at 0 there is no row a loader could want. It still returns 1, so a caller
// cannot tell this from a load that ran, and the list keeps whatever it held.
TEST_P(LoaderTest, NoStatusFlagRunsNothingAndKeepsTheList)
{
    // A record made up here and not loaded from the database: if it is still the only one at the
    // end, no loader has cleared or filled the list.
    ServiceOrderRec marker;
    marker.orno = "KEEP";
    CServiceOrderList orders;
    orders.Add(marker);
    // The same list passes through three loaders in a row, so the single comparison after them
    // covers all three.
    EXPECT_EQ(board->LoadServiceOrders(30, NoStatus(), orders, kOpen, kOpen), 1);
    EXPECT_EQ(board->LoadServiceOrdersByConfiguration(10, NoStatus(), orders, kOpen, kOpen), 1);
    EmployeeRec anna;
    anna.emno = "E01";
    EXPECT_EQ(board->LoadAssignedServiceOrders(anna, NoStatus(), orders, kOpen, kOpen), 1);
    EXPECT_EQ(Orders(orders), QStringList{"KEEP"});

    // This list starts empty, as does the one for plans, so a count of 0 shows that no row was
    // added.
    CActivityList activities;
    EXPECT_EQ(board->LaodServiceActivities(30, NoStatus(), activities, kOpen, kOpen, {}), 1);
    EXPECT_EQ(board->LoadAssignedServiceActivities(anna, NoStatus(), activities, kOpen, kOpen), 1);
    EXPECT_EQ(activities.GetCount(), 0);

    CPlannedActivityList plans;
    EXPECT_EQ(board->LoadSPCPlans(NoStatus(), plans, kOpen, kOpen), 1);
    EXPECT_EQ(plans.GetCount(), 0);
}

TEST_P(LoaderTest, QueuedOrdersCarryAddressDescriptionAndPreferredEngineer)
{
    CServiceOrderList list;
    ASSERT_EQ(board->LoadServiceOrders(30, AllStatuses(), list, kOpen, kOpen), 1);

    const ServiceOrderRec o1 = FindOrder(list, "O1");
    EXPECT_EQ(o1.nama, "Mill");
    EXPECT_EQ(o1.pstc, "1000");
    EXPECT_EQ(o1.configurationDescription, "Pumping station");
    EXPECT_EQ(o1.objectEngineerName, "Anna");
    EXPECT_EQ(o1.firstPreferredEngineerName, "Bert");
    EXPECT_EQ(o1.csco, "SC1");
    // O1 is in the queue because it has no planned start, and the record shows that as an invalid
    // date.
    EXPECT_FALSE(o1.pstm.isValid());

    // The preferred engineer: the first activity's object engineer, else teca, tecb, tecr.
    const struct
    {
        const char *orno;
        const char *preferred;
    } precedence[] = {
        {"O1", "Anna"}, // object engineer of the first activity
        {"O4", "Bert"}, // no activity: the configuration's first preferred engineer
        {"O9", "Cora"}, // no first preferred engineer: the second
        {"O6", "Dirk"}, // the first preferred engineer does not exist
        {"O7", "Cora"}, // the first preferred engineer's name is blank
    };
    // Each order tests one step of the precedence, and a wrong step shows as another name. For O1
    // the first preferred engineer is Bert, as checked above, so Anna can only come from the
    // object of the first activity.
    for (const auto &p : precedence) {
        SCOPED_TRACE(p.orno);
        EXPECT_EQ(FindOrder(list, p.orno).preferredEngineerName, p.preferred);
    }
}

TEST_P(LoaderTest, ActivityQueueHoldsActivitiesWithoutStartOfInterruptedOrdersOrWithoutAssignment)
{
    // This midnight lies between the planned starts of O3/10 and O2/20. As the start of the window
    // it drops O3/10, as the end it drops O2/20, while O1/10, which has no start, stays either
    // way.
    const OleDateTime wednesday = OleDateTime::fromParts(2024, 3, 13);
    const struct
    {
        const char *what;
        OleDateTime from;
        OleDateTime to;
        // A view number and an order number. The order narrows the result with view 6 but not with
        // view 2, so {2, "O1"} loads the same four activities as an empty scope.
        ActivityViewScope scope;
        const char *expected;
    } cases[] = {
        {"no window", kOpen, kOpen, {}, "O1/10 O2/20 O3/10 O'8/10"},
        {"both ends", WindowStart(), WindowEnd(), {}, "O1/10 O2/20 O3/10 O'8/10"},
        {"only a start on Wednesday", wednesday, kOpen, {}, "O1/10 O2/20 O'8/10"},
        {"only an end on Wednesday", kOpen, wednesday, {}, "O1/10 O3/10 O'8/10"},
        {"activities of order O'8", kOpen, kOpen, {6, "O'8"}, "O'8/10"},
        {"activities of order O1", kOpen, kOpen, {6, "O1"}, "O1/10"},
        {"another view ignores the order", kOpen, kOpen, {2, "O1"}, "O1/10 O2/20 O3/10 O'8/10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CActivityList list;
        EXPECT_EQ(board->LaodServiceActivities(30, AllStatuses(), list, c.from, c.to, c.scope), 1);
        EXPECT_EQ(Sorted(Activities(list)), Sorted(Split(c.expected)));
    }
}

TEST_P(LoaderTest, QueuedActivitiesCarryTheirOrderObjectAndAddresses)
{
    CActivityList list;
    ASSERT_EQ(board->LaodServiceActivities(30, AllStatuses(), list, kOpen, kOpen, {}), 1);
    // O3/10 has an address on all three levels, which makes the precedence visible: the object's
    // Pump house becomes the effective address, ahead of the configuration's Head office and the
    // order's Mill.
    const ActivityRec stopped = FindActivity(list, "O3/10");
    EXPECT_EQ(stopped.dsca, "Stopped");
    EXPECT_EQ(stopped.orderBlyn, 1);
    EXPECT_EQ(stopped.orderStna, "Miller");
    EXPECT_EQ(stopped.configurationDescription, "Pumping station");
    EXPECT_EQ(stopped.objectDescription, "Main pump");
    EXPECT_EQ(stopped.preferredEngineerName, "Anna");
    EXPECT_EQ(stopped.objectAddress.nama, "Pump house");
    EXPECT_EQ(stopped.configurationAddress.nama, "Head office");
    EXPECT_EQ(stopped.orderAddress.nama, "Mill");
    EXPECT_EQ(stopped.effectiveAddress.nama, "Pump house");
    // Zero means that no assignment line comes with the row; an engineer's own rows carry the
    // number, such as 1 for O1/20.
    EXPECT_EQ(stopped.asln, 0);

    const ActivityRec unassigned = FindActivity(list, "O2/20");
    EXPECT_EQ(unassigned.effectiveAddress.nama, "Dock") << "no object or configuration address: the order's";
    EXPECT_EQ(unassigned.effectiveAddress.hono, "");
}

// --- Planned rows in the window ---

TEST_P(LoaderTest, TextsRepeatedDownAColumnShareOneString)
{
    // A view's rows repeat codes, names and addresses thousands of times; its records keep each
    // distinct text of a column once, whether or not the repeats follow each other.
    odbc::Recordset rows = connection().query(
        "SELECT t.code FROM (SELECT 1 AS n, 'SC1' AS code UNION ALL SELECT 2, 'SC2' UNION ALL SELECT 3, 'SC1' "
        "UNION ALL SELECT 4, 'SC1') t ORDER BY t.n",
        odbc::Dialect::Native);
    // The query delivers SC1, SC2, SC1, SC1 in the order of n, so the reader meets a repeat after
    // another text as well as a direct one.
    RowReader reader(rows, std::make_shared<const odbc::Binding>(
                               std::initializer_list<odbc::BoundColumn>{{"code", 1, odbc::FieldKind::Text, 6}}));
    QStringList texts;
    while (reader.next())
        texts << reader.row().text("code");
    // Fatal, because the checks below index up to the fourth entry. The inner parentheses keep the
    // commas of the braced list from splitting the macro's arguments.
    ASSERT_EQ(texts, (QStringList{"SC1", "SC2", "SC1", "SC1"}));
    // Compares the addresses of the character buffers and not the characters. Copies of a QString
    // share one buffer until one of them is changed, and constData does not detach, so equal
    // addresses show that no second string was built.
    EXPECT_EQ(texts[2].constData(), texts[0].constData()) << "a repeat after another text shares the first string";
    EXPECT_EQ(texts[3].constData(), texts[0].constData());
    EXPECT_NE(texts[1].constData(), texts[0].constData());
}

TEST_P(LoaderTest, PlannedOrdersByConfigurationUseWholeDays)
{
    // Unlike the queue, this view compares whole days: O5 at 10:00 on the last day is inside here
    // and outside there. O1 has no planned start and drops out as soon as either end is set. O6
    // lies before the window and O7 after it, so each survives only where the end it would miss is
    // open.
    const char *expected[] = {
        "O1 O2 O3 O4 O5 O6 O7 O'8 O9", "O2 O3 O4 O5 O7", "O2 O3 O4 O5 O6",
        "O2 O3 O4 O5", // the day window keeps O5 at 10:00 on the last day
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kWindows[i].form);
        CServiceOrderList list;
        EXPECT_EQ(board->LoadServiceOrdersByConfiguration(10, AllStatuses(), list, kWindows[i].from, kWindows[i].to),
                  1);
        EXPECT_EQ(Sorted(Orders(list)), Sorted(Split(expected[i])));
    }
    CServiceOrderList list;
    ASSERT_EQ(board->LoadServiceOrdersByConfiguration(10, AllStatuses(), list, WindowStart(), WindowEnd()), 1);
    EXPECT_EQ(FindOrder(list, "O2").nama, "Dock");
    EXPECT_EQ(FindOrder(list, "O4").nama, "") << "an address code without an address row";
    // The code stays in the record although no address belongs to it. Were the address required
    // for the row, the whole order would be missing from the list.
    EXPECT_EQ(FindOrder(list, "O4").lcad, "AD9");
}

TEST_P(LoaderTest, AnEngineersRowsLeaveOutInterruptedOrdersAndLinesWithoutStart)
{
    EmployeeRec anna;
    // The engineer is identified by this code alone; the other fields of the record keep their
    // defaults.
    anna.emno = "E01";
    CServiceOrderList orders;
    EXPECT_EQ(board->LoadAssignedServiceOrders(anna, AllStatuses(), orders, WindowStart(), WindowEnd()), 1);
    EXPECT_EQ(Orders(orders), QStringList{"O2"});

    CActivityList lines;
    EXPECT_EQ(board->LoadAssignedServiceActivities(anna, AllStatuses(), lines, WindowStart(), WindowEnd()), 1);
    // Compared without sorting, so the load order is part of the expectation. It does not follow
    // the order number, since O2/10 comes before O1/20.
    EXPECT_EQ(Activities(lines), (QStringList{"O2/10", "O1/20"}));
    const ActivityRec repair = FindActivity(lines, "O1/20");
    EXPECT_EQ(repair.asln, 1);
    EXPECT_EQ(repair.assignmentEmno, "E01");
    // The assignment's finish and the activity's start are both checked with their hour, so a time
    // cut down to its day would fail.
    EXPECT_EQ(repair.assignmentPftm, OleDateTime::fromParts(2024, 3, 12, 15, 0, 0));
    EXPECT_EQ(repair.pstm, OleDateTime::fromParts(2024, 3, 12, 13, 0, 0));
    EXPECT_EQ(repair.effectiveAddress.nama, "Head office") << "no object address: the configuration's";

    // The quote in this code would end an SQL text early if it went into a statement as it stands.
    // Finding O2 shows that it is matched as an ordinary value.
    EmployeeRec quoted;
    quoted.emno = "E'6";
    EXPECT_EQ(board->LoadAssignedServiceOrders(quoted, AllStatuses(), orders, kOpen, kOpen), 1);
    EXPECT_EQ(Orders(orders), QStringList{"O2"});
}

// The loaders for many engineers must give the same keys in the same order as one call per
// engineer. The single loaders are the reference here, so changing the seed does not call for new
// key lists, only perhaps for a new count of engineers with rows.
TEST_P(LoaderTest, TheRowsOfAllEngineersAtOnceAreEachEngineersOwn)
{
    // Bert's order runs again and O'Neil gets a line of O2: three engineers with rows.
    connection().execute("UPDATE tssoc200 SET ityn = 0 WHERE orno = 'O5'");
    // A doubled quote inside an SQL text stands for one, so the line belongs to engineer E'6. It
    // gets a start time because an engineer's rows leave out lines without one.
    connection().execute("INSERT INTO tssoc206 (orno, asln, acln, emno, pstm, pftm) VALUES ('O2', 2, 20, 'E''6', "
                         "'2024-03-14 08:00:00', '2024-03-14 09:00:00')");
    CEmployeeList engineers;
    ASSERT_EQ(board->LaodServiceEmployees(AllStatuses(), engineers, WindowStart(), WindowEnd()), 1);
    // Secures the premise of the test: were E'6 not among the loaded engineers, the loop below
    // would never compare his rows.
    ASSERT_TRUE(std::any_of(engineers.begin(), engineers.end(),
                            [](const EmployeeRec &engineer) { return engineer.emno == "E'6"; }))
        << "a code that needs quoting";
    EmployeeRec unknown; // an engineer without a row in the database gets an empty list
    unknown.emno = "NOBODY";
    engineers.Add(unknown);

    CVuvidovurDb::OrdersByEngineer orders;
    CVuvidovurDb::ActivitiesByEngineer lines;
    ASSERT_EQ(board->LoadAssignedServiceOrdersOfEngineers(engineers, AllStatuses(), orders, kOpen, kOpen), 1);
    ASSERT_EQ(board->LoadAssignedServiceActivitiesOfEngineers(engineers, AllStatuses(), lines, kOpen, kOpen), 1);
    // Engineers without rows have an entry too, so the sizes match the engineer list including
    // NOBODY.
    EXPECT_EQ(orders.size(), engineers.GetCount());
    EXPECT_EQ(lines.size(), engineers.GetCount());
    int withRows = 0;
    for (const EmployeeRec &engineer : engineers) {
        SCOPED_TRACE(engineer.emno.toStdString());
        CServiceOrderList ownOrders;
        CActivityList ownLines;
        ASSERT_EQ(board->LoadAssignedServiceOrders(engineer, AllStatuses(), ownOrders, kOpen, kOpen), 1);
        ASSERT_EQ(board->LoadAssignedServiceActivities(engineer, AllStatuses(), ownLines, kOpen, kOpen), 1);
        EXPECT_EQ(Orders(orders[engineer.emno]), Orders(ownOrders));
        EXPECT_EQ(Activities(lines[engineer.emno]), Activities(ownLines));
        // The sum of both counts is compared with 0 first, and the conditional then adds 1 or 0.
        // An engineer with orders and lines counts once.
        withRows += ownOrders.GetCount() + ownLines.GetCount() > 0 ? 1 : 0;
    }
    // Without this count the comparisons in the loop could all pass on lists that are empty on
    // both sides.
    EXPECT_EQ(withRows, 3);

    // The result still holds the lists loaded above, so its being empty afterwards shows that the
    // call cleared it. This differs from a single load without status flags, which leaves its list
    // alone.
    engineers.RemoveAll();
    EXPECT_EQ(board->LoadAssignedServiceOrdersOfEngineers(engineers, AllStatuses(), orders, kOpen, kOpen), 1);
    EXPECT_TRUE(orders.isEmpty()) << "no engineer runs nothing and keeps no earlier list";
}

// --- Engineers ---

TEST_P(LoaderTest, EngineersFollowEverySelectionAloneAndCombined)
{
    const struct
    {
        const char *what;
        const char *centres, *areas, *skills, *availability;
        // With 1 an engineer needs each listed skill, with 0 one of them is enough. For SK1 and
        // SK2 that means E01 and E02 against E01, E02, E05 and E'6.
        quint8 allSkills;
        const char *expected; // in name order
    } cases[] = {
        {"no selection", "", "", "", "", 1, "E07 E01 E02 E03 E04 E05 E'6"},
        {"centre", "^C01", "", "", "", 1, "E01 E02 E04"},
        {"area", "", "^A3", "", "", 1, "E07 E03 E'6"},
        {"centre and area", "^C01", "^A1", "", "", 1, "E01 E04"},
        {"two skills, all", "", "", "^SK1^SK2", "", 1, "E01 E02"},
        {"two skills, any", "", "", "^SK1^SK2", "", 0, "E01 E02 E05 E'6"},
        {"three skills, all", "", "", "^SK1^SK2^SK3", "", 1, "E01"},
        {"three skills, any", "", "", "^SK1^SK2^SK3", "", 0, "E01 E02 E03 E05 E'6"},
        {"centre and skills", "^C02", "", "^SK1", "", 0, "E'6"},
        // E05's centre has no row: with availability he is never read.
        {"availability in the own calendar", "", "", "", "^AV1", 1, "E01"},
        // E02 has no calendar: his centre's line ends at midnight of the window's first day.
        {"availability in the centre's calendar", "", "", "", "^AV2", 1, "E02 E04"},
        {"everything", "^C01", "^A1^A2", "^SK1", "^AV1^AV2", 0, "E01 E02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UserSettingsRec settings = AllStatuses();
        settings.scse = c.centres;
        settings.sase = c.areas;
        settings.skse = c.skills;
        settings.avse = c.availability;
        settings.alsk = c.allSkills;
        CEmployeeList list;
        EXPECT_EQ(board->LaodServiceEmployees(settings, list, WindowStart(), WindowEnd()), 1);
        // Not sorted, because the name order is part of the expectation: E07 comes first although
        // his code does not.
        EXPECT_EQ(Engineers(list), Split(c.expected));
    }
}

TEST_P(LoaderTest, EngineersCarryTheCentreCalendarOnlyWhenAvailabilityIsSelected)
{
    UserSettingsRec settings = AllStatuses();
    CEmployeeList plain;
    ASSERT_EQ(board->LaodServiceEmployees(settings, plain, WindowStart(), WindowEnd()), 1);
    EmployeeRec bert = Find<CEmployeeList, EmployeeRec>(plain, "E02", [](const EmployeeRec &e) { return e.emno; });
    EXPECT_EQ(bert.dsca, "Bert");
    EXPECT_EQ(bert.ccal, "");
    // Empty although the centre does have a calendar, as the second load shows with CAL_C01. A
    // caller that needs this field has to select an availability.
    EXPECT_EQ(bert.serviceCenterCalendar, "");

    settings.avse = "^AV2";
    CEmployeeList available;
    ASSERT_EQ(board->LaodServiceEmployees(settings, available, WindowStart(), WindowEnd()), 1);
    bert = Find<CEmployeeList, EmployeeRec>(available, "E02", [](const EmployeeRec &e) { return e.emno; });
    EXPECT_EQ(bert.serviceCenterCalendar, "CAL_C01");
}

// --- Planned activities and calendars ---

TEST_P(LoaderTest, PlannedActivitiesFollowTheirPlanStates)
{
    const struct
    {
        const char *what;
        // A pointer to the one flag the case raises. It is applied to a fresh NoStatus record in
        // each turn, so exactly one plan state is asked for and no flag carries over from the case
        // before.
        quint8 UserSettingsRec::*flag;
        const char *byConfiguration;
        // Covers only the plans under objects of CFG1. MOVED is not among them, so the transferred
        // case expects an empty list here.
        const char *byObjectsOfCfg1;
    } cases[] = {
        {"free", &UserSettingsRec::vfrp, "FREE", "FREE"},
        {"released without order", &UserSettingsRec::vrlp, "RELEASED", "RELEASED"},
        {"final", &UserSettingsRec::vfip, "FINAL DONE", "FINAL"}, // the objects view wants no order
        {"transferred", &UserSettingsRec::vtrp, "MOVED", ""},
        {"completed", &UserSettingsRec::vcmp, "DONE", "DONE"},
    };
    ConfigurationRec cfg1;
    cfg1.ccfg = "CFG1";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UserSettingsRec settings = NoStatus();
        settings.*(c.flag) = 1;
        CPlannedActivityList plans;
        EXPECT_EQ(board->LoadSPCPlans(settings, plans, WindowStart(), WindowEnd()), 1);
        EXPECT_EQ(Sorted(Plans(plans)), Sorted(Split(c.byConfiguration)));
        CPlannedActivityList byObjects;
        EXPECT_EQ(board->LoadSPCPlansByObjects(settings, cfg1, byObjects, WindowStart(), WindowEnd()), 1);
        EXPECT_EQ(Sorted(Plans(byObjects)), Sorted(Split(c.byObjectsOfCfg1)));
    }

    CPlannedActivityList all;
    EXPECT_EQ(board->LoadSPCPlans(AllStatuses(), all, WindowStart(), WindowEnd()), 1);
    // DONE answers to the final flag and to the completed flag, yet with both set it appears once.
    EXPECT_EQ(Plans(all), Split("FREE RELEASED FINAL DONE MOVED")) << "by configuration, then planned start";
    const auto find = [&](const char *crac) {
        return Find<CPlannedActivityList, PlannedActivityRec>(all, crac,
                                                              [](const PlannedActivityRec &p) { return p.crac; });
    };
    EXPECT_EQ(find("DONE").asta, 20);
    EXPECT_EQ(find("FREE").asta, 0);

    // The same flag without a window: NOSTART and LATER are free plans too, and only the window
    // kept them out of the first case above.
    CPlannedActivityList open;
    UserSettingsRec free = NoStatus();
    free.vfrp = 1;
    EXPECT_EQ(board->LoadSPCPlans(free, open, kOpen, kOpen), 1);
    EXPECT_EQ(Sorted(Plans(open)), Sorted(Split("FREE NOSTART LATER")));

    // The centre selection narrows plans as well: of the five in the window only MOVED is left for
    // C02.
    CPlannedActivityList south;
    UserSettingsRec centre = AllStatuses();
    centre.scse = "^C02";
    EXPECT_EQ(board->LoadSPCPlans(centre, south, WindowStart(), WindowEnd()), 1);
    EXPECT_EQ(Plans(south), QStringList{"MOVED"});
}

TEST_P(LoaderTest, CalendarLinesThatSpanTouchOrStartInTheWindow)
{
    // Writes a line as day and hour of its start, then type, then hours. "10 08 AV1 0 hrs" starts
    // on the 10th at 8 and carries "0 hrs" as its hours, a text that is printed just as loaded.
    const auto starts = [](CCalendarLineList &list) {
        QStringList days;
        CalendarLineRec line;
        for (bool more = list.GetFirst(line); more; more = list.GetNext(line))
            days << line.ustm.format("%d %H") + QLatin1Char(' ') + line.ract + QLatin1Char(' ') + line.ahrs;
        return days;
    };
    UserSettingsRec settings = AllStatuses();
    // The expected order goes by type before start: the AV2 line of the 10th follows the AV1 line
    // of the 13th.
    CCalendarLineList lines;
    EXPECT_EQ(board->LoadCalendarLines("CAL_X", settings, lines, WindowStart(), WindowEnd()), 1);
    // Spans the window; ends at midnight of its first day; starts inside it. Not: before it, after
    // midnight of its last day, after it.
    EXPECT_EQ(starts(lines), (QStringList{"10 08 AV1 0 hrs", "13 09 AV1 3", "10 00 AV2 24"}));

    settings.avse = "^AV2";
    CCalendarLineList standby;
    EXPECT_EQ(board->LoadCalendarLines("CAL_X", settings, standby, WindowStart(), WindowEnd()), 1);
    EXPECT_EQ(starts(standby), QStringList{"10 00 AV2 24"});

    // One statement runs for calendar after calendar, each getting only its own lines; a code
    // with a quote is a value like any other.
    connection().execute("INSERT INTO tcccp030 (ccal, ract, stdt, sttm, ustm, uftm, ahrs) VALUES ('CAL''Q', 'AV1', "
                         "'2024-03-11 08:00:00', 1, '2024-03-11 08:00:00', '2024-03-11 17:00:00', '8')");
    // Takes back the AV2 selection made above, which would otherwise hide the AV1 lines expected
    // below.
    settings = AllStatuses();
    const struct
    {
        const char *calendar;
        QStringList lines;
    } kCalendars[] = {{"CAL_X", {"10 08 AV1 0 hrs", "13 09 AV1 3", "10 00 AV2 24"}},
                      {"CAL_E01", {"12 08 AV1 8"}},
                      {"CAL'Q", {"11 08 AV1 8"}},
                      {"NONE", {}},
                      {"CAL_X", {"10 08 AV1 0 hrs", "13 09 AV1 3", "10 00 AV2 24"}}};
    // CAL_X is read first and again last, after a calendar without lines. A code or row left over
    // from an earlier turn would show in one of these comparisons, since the list is new each
    // time.
    for (const auto &c : kCalendars) {
        CCalendarLineList own;
        EXPECT_EQ(board->LoadCalendarLines(c.calendar, settings, own, WindowStart(), WindowEnd()), 1);
        EXPECT_EQ(starts(own), c.lines) << c.calendar;
    }
}

TEST_P(LoaderTest, ActivitiesOfOneConfigurationByObject)
{
    ConfigurationRec cfg1;
    cfg1.ccfg = "CFG1";
    CActivityList list;
    EXPECT_EQ(board->LoadServiceActivitiesByObjects(AllStatuses(), cfg1, list, kOpen, kOpen), 1);
    // By object, then planned start (where a NULL start sorts depends on the engine).
    EXPECT_EQ(Sorted(Activities(list)), Sorted(Split("O1/10 O3/10 O1/20")));
    // Checks only the two activities whose place is certain. indexOf would give -1 for a missing
    // key, but the comparison above has already established that both are there.
    EXPECT_LT(Activities(list).indexOf("O3/10"), Activities(list).indexOf("O1/20"));
    const ActivityRec stopped = FindActivity(list, "O3/10");
    EXPECT_EQ(stopped.objectAddressCode, "AD3");
    EXPECT_EQ(stopped.configurationAddressCode, "AD4");
    EXPECT_EQ(stopped.orderConfiguration, "CFG1");
    EXPECT_EQ(stopped.effectiveAddress.nama, "Pump house");

    CActivityList inWindow;
    EXPECT_EQ(board->LoadServiceActivitiesByObjects(AllStatuses(), cfg1, inWindow, WindowStart(), WindowEnd()), 1);
    EXPECT_EQ(Activities(inWindow), (QStringList{"O3/10", "O1/20"})) << "no planned start: outside a day window";

    // Quotes on both sides: the configuration code asked for has one, and so has the order number
    // that comes back.
    ConfigurationRec quoted;
    quoted.ccfg = "CF'5";
    CActivityList quotedList;
    EXPECT_EQ(board->LoadServiceActivitiesByObjects(AllStatuses(), quoted, quotedList, kOpen, kOpen), 1);
    EXPECT_EQ(Activities(quotedList), QStringList{"O'8/10"});
}

// The list loaders here take no selections and no window. Records are reached by position where
// the order is known and by key otherwise.
TEST_P(LoaderTest, ReferenceData)
{
    CServiceTypeList types;
    EXPECT_EQ(board->LoadServiceTypes(types), 1);
    ASSERT_EQ(types.GetCount(), 2);
    ServiceTypeRec type;
    // GetNext overwrites the record that GetFirst filled, which leaves the second service type in
    // it, the one with the NULL columns. The fatal count check before makes sure that there is a
    // second.
    types.GetFirst(type);
    types.GetNext(type);
    EXPECT_EQ(type.cstp, "MT");
    EXPECT_EQ(type.dsca, "") << "NULL columns give empty values";
    EXPECT_EQ(type.dahe, 0);

    CPriorityTimeScaleList scales;
    EXPECT_EQ(board->LoadPriorityTimeScales(scales), 1);
    PriorityTimeScaleRec scale;
    ASSERT_TRUE(scales.GetFirst(scale));
    // An exact comparison works for 2.25, and for 1.5 below, because both have an exact binary
    // form.
    EXPECT_EQ(scale.sltt, 2.25) << "ordered by hours";

    CResponseTimeList responses;
    EXPECT_EQ(board->LoadResponseTimes(responses), 1);
    ResponseTimeRec response;
    ASSERT_TRUE(responses.GetFirst(response));
    EXPECT_EQ(response.enst, 1.5);

    CSkillList skills;
    EXPECT_EQ(board->LoadSkills(skills), 1);
    EXPECT_EQ(skills.GetCount(), 3);

    CCodeDescList availability;
    EXPECT_EQ(board->LoadAvailabilityType(availability), 1);
    // The outer parentheses are needed: the comma between the template arguments would otherwise
    // split the macro's arguments.
    EXPECT_EQ((Keys<CCodeDescList, CodeDescRec>(availability, [](const CodeDescRec &c) { return c.ract; })),
              (QStringList{"AV1", "AV2"}))
        << "once each, and only types with calendar lines";

    CServiceCenterList centres;
    EXPECT_EQ(board->LoadServiceCenters(centres), 1);
    // Find looks up by the key in the record and fills the rest of that record in place, so cwoc
    // has to be set beforehand.
    ServiceCenterRec north;
    north.cwoc = "C01";
    ASSERT_TRUE(centres.Find(north));
    // A single blank comes back as a blank and is not trimmed to an empty text.
    EXPECT_EQ(north.cmwc, " ");
    EXPECT_EQ(north.wctp, 1);

    CServiceAreaList areas;
    EXPECT_EQ(board->LoadServiceAreas(areas), 1);
    EXPECT_EQ(areas.GetCount(), 3);

    QStringList centresOfO1;
    EXPECT_EQ(board->LoadServiceCentersofEngineers(centresOfO1, "O1"), 1);
    EXPECT_EQ(centresOfO1, QStringList{"C01"});
    // The list still holds C01 from the first call. Finding it once afterwards shows that results
    // do not pile up from call to call.
    EXPECT_EQ(board->LoadServiceCentersofEngineers(centresOfO1, "O'8"), 1);
    EXPECT_EQ(centresOfO1, QStringList{"C01"});
}

TEST_P(LoaderTest, ConfigurationsAndTheirObjects)
{
    const auto codes = [](CConfigurationList &list) {
        return Keys<CConfigurationList, ConfigurationRec>(list, [](const ConfigurationRec &c) { return c.ccfg; });
    };
    UserSettingsRec settings = AllStatuses();
    CConfigurationList all;
    EXPECT_EQ(board->LoadConfigurations(settings, all), 1);
    EXPECT_EQ(Sorted(codes(all)), Sorted(Split("CFG1 CFG2 CFG3 CFG4 CF'5")));

    settings.scse = "^C01";
    settings.sase = "^A1";
    CConfigurationList both;
    EXPECT_EQ(board->LoadConfigurations(settings, both), 1);
    EXPECT_EQ(Sorted(codes(both)), Sorted(Split("CFG1 CF'5")));

    ConfigurationRec cfg1;
    cfg1.ccfg = "CFG1";
    CObjectList objects;
    // settings still selects C01 and A1 here. Both configurations whose objects are read belong to
    // that selection, as the load above shows.
    EXPECT_EQ(board->LoadObjects(settings, cfg1, objects), 1);
    EXPECT_EQ(objects.GetCount(), 2);
    ConfigurationRec quoted;
    quoted.ccfg = "CF'5";
    CObjectList quotedObjects;
    EXPECT_EQ(board->LoadObjects(settings, quoted, quotedObjects), 1);
    ObjectRec object;
    ASSERT_TRUE(quotedObjects.GetFirst(object));
    EXPECT_EQ(object.crob, "OB'J");
}

TEST_P(LoaderTest, EveryDescriptionOfConfigurationsAndObjectsInOneRead)
{
    // Gives each of the two tables a row with a NULL description, because the two maps treat that
    // differently: configuration CFG4 stays in with an empty text, while object OBJ9 is left out.
    connection().execute("INSERT INTO tscfg200 (ccfg, crob, oseq, dsca) VALUES ('CFG2', 'OBJ9', 3, NULL)");
    connection().execute("UPDATE tscfg220 SET dsca = NULL WHERE ccfg = 'CFG4'");
    QHash<QString, QString> configurations;
    QHash<QString, QString> objects;
    ASSERT_EQ(board->LoadConfigurationDescriptions(configurations), 1);
    ASSERT_EQ(board->LoadObjectDescriptions(objects), 1);
    const QHash<QString, QString> expectedConfigurations{
        {"CFG1", "Pumping station"}, {"CFG2", "Lock"}, {"CFG3", "Bridge"}, {"CFG4", ""}, {"CF'5", "Quote"}};
    EXPECT_EQ(configurations, expectedConfigurations);
    // The keys come from ObjectKey, built from configuration, object and sequence number, so the
    // test does not depend on how that function joins them.
    const QHash<QString, QString> expectedObjects{{ObjectKey("CFG1", "OBJ1", 1), "Main pump"},
                                                  {ObjectKey("CFG1", "OBJ2", 1), "Spare pump"},
                                                  {ObjectKey("CF'5", "OB'J", 1), "Quoted object"}};
    EXPECT_EQ(objects, expectedObjects) << "an object without a description is left to the single lookup";
    // The single lookups agree with the table reads.
    for (auto c = expectedConfigurations.begin(); c != expectedConfigurations.end(); ++c) {
        // A start text that no configuration has, so the empty result for CFG4 proves that the
        // lookup wrote to it.
        QString description = "unchanged";
        EXPECT_EQ(board->GetConfigurationDesc(c.key(), description), 1);
        EXPECT_EQ(description, c.value()) << c.key().toStdString();
    }
}

// TEST_P only defines patterns; this line makes tests of them, one set for each engine that
// bothEngines supplies. engineName puts the engine into the test's name, so a failure shows where
// it happened.
INSTANTIATE_TEST_SUITE_P(Engines, LoaderTest, vtxtest::bothEngines(), vtxtest::engineName);
