/*
 * Checks the board's lookups for single orders, activities, engineers and descriptions, and the
 * completion of a record from its keys. A test builds a record with just the keys, passes it to a
 * call that returns 1 or 0, and looks at the texts, names, addresses and dates written to it.
 * Fields and texts often start with a marker value, which shows whether a call wrote to them or
 * left them alone. useType2 sends the same data through the completion's own small queries. The
 * error log is checked inside the tests, because some of them expect lines in it.
 */
#include "tests/vuvidovur/database/seededdatabase.h"

#include <gtest/gtest.h>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

using core::OleDateTime;
using vtxtest::PlanningDatabaseTest;

namespace {

// Fills only the order number and, where it matters, the configuration code. Whatever else a test
// finds in the record was set by the test or came from the call.
ServiceOrderRec Order(const char *orno, const char *configuration = "")
{
    ServiceOrderRec order;
    order.orno = QString::fromUtf8(orno);
    order.ccfg = QString::fromUtf8(configuration);
    return order;
}

ActivityRec Activity(const char *orno, qint32 line)
{
    ActivityRec activity;
    activity.orno = QString::fromUtf8(orno);
    activity.acln = line;
    return activity;
}

} // namespace

// Adds the seed to the base fixture, and a switch to type 2. There is no switch back, so checks on
// type 1 have to come first within a test.
class LookupTest : public PlanningDatabaseTest
{
protected:
    void SetUp() override
    {
        PlanningDatabaseTest::SetUp();
        if (db)
            loadSeed();
    }

    // The same database as type 2: only the plain statements of the completion run.
    void useType2()
    {
        board->SetDbType(SqlDialect::Oracle);
        // A failed ASSERT_TRUE leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(board->ChangeSettingsForDatabase(QString()));
    }
};

TEST_P(LookupTest, PreferredEngineerComesFromTheObjectThenTheConfiguration)
{
    const struct
    {
        const char *orno;
        const char *configuration;
        const char *preferred;
    } orders[] = {{"O1", "CFG1", "Anna"},
                  {"O4", "CFG1", "Bert"},
                  {"O9", "CFG2", "Cora"},
                  {"O6", "CFG3", "Dirk"},
                  {"O'8", "CF'5", ""}};
    // SqlServer has to come first because the switch to type 2 lasts for the rest of the test.
    // Both types must give the same five names.
    for (int type : {SqlDialect::SqlServer, SqlDialect::Oracle}) {
        if (type == SqlDialect::Oracle)
            useType2();
        for (const auto &o : orders) {
            SCOPED_TRACE(QStringLiteral("type %1, %2").arg(type).arg(o.orno).toStdString());
            // Not empty, so that the empty result expected for O'8 proves the call wrote to it.
            QString name = "before";
            EXPECT_EQ(board->GetPreferrredEngineerForOrder(Order(o.orno, o.configuration), name), 1);
            EXPECT_EQ(name, o.preferred);
        }
    }
    EXPECT_EQ(errorLogLines(), QStringList());
}

TEST_P(LookupTest, PreferredEngineerOfAnActivityUsesItsOwnObject)
{
    QString name;
    EXPECT_EQ(board->GetPreferredEngineerForActivity(Activity("O3", 10), name), 1);
    EXPECT_EQ(name, "Anna");
    EXPECT_EQ(board->GetPreferredEngineerForActivity(Activity("O1", 20), name), 1);
    EXPECT_EQ(name, "Bert") << "OBJ2 has no engineer: the configuration's first";

    // A blank name counts as empty on type 1.
    QString order = "unchanged";
    EXPECT_EQ(board->GetPreferrredEngineerForOrder(Order("O7"), order), 1);
    EXPECT_EQ(order, "Cora");
    order = "unchanged";
    // An order that does not exist also returns 1 and leaves the text as it was. The return value
    // therefore does not say whether an engineer was found.
    EXPECT_EQ(board->GetPreferrredEngineerForOrder(Order("NONE"), order), 1);
    EXPECT_EQ(order, "unchanged");
}

TEST_P(LookupTest, ShortLookups)
{
    QString lines;
    EXPECT_EQ(board->GetActivitiesForOrder(Order("O1"), lines), 1);
    // Each line number is followed by the character 1, the last one included, and either order of
    // the lines is accepted. The literals are split because a hex escape takes in all hex digits
    // after it: "\x0120" would be read as one escape.
    EXPECT_TRUE(lines
                    == QStringLiteral("10\x01"
                                      "20\x01")
                || lines
                       == QStringLiteral("20\x01"
                                         "10\x01"))
        << lines.toStdString();
    // lines still holds the numbers of O1, so the empty text shows that the call replaces it when
    // it finds no activity.
    EXPECT_EQ(board->GetActivitiesForOrder(Order("O9"), lines), 1);
    EXPECT_EQ(lines, "");

    UserSettingsRec settings;
    EmployeeRec engineer;
    // No real count can be -1, so the 0 after a blank selection was written by the call.
    int count = -1;
    settings.skse = "  ";
    EXPECT_EQ(board->GetSkillCountOfEngineer(settings, engineer, count), 1);
    EXPECT_EQ(count, 0);
    // Counts how many of the listed skills an engineer has. SK9 adds nothing for E01, who reaches
    // 2 of 3; E'6 has one of them and E03 none.
    settings.skse = "^SK1^SK2^SK9";
    engineer.emno = "E01";
    EXPECT_EQ(board->GetSkillCountOfEngineer(settings, engineer, count), 1);
    EXPECT_EQ(count, 2);
    engineer.emno = "E'6";
    EXPECT_EQ(board->GetSkillCountOfEngineer(settings, engineer, count), 1);
    EXPECT_EQ(count, 1);
    engineer.emno = "E03";
    EXPECT_EQ(board->GetSkillCountOfEngineer(settings, engineer, count), 1);
    EXPECT_EQ(count, 0);

    // The three outcomes all return 1: a blank code empties the text, a known code fills it, and
    // an unknown code leaves it alone.
    QString description = "kept";
    EXPECT_EQ(board->GetConfigurationDesc("  ", description), 1);
    EXPECT_EQ(description, "");
    EXPECT_EQ(board->GetConfigurationDesc("CF'5", description), 1);
    EXPECT_EQ(description, "Quote");
    description = "kept";
    EXPECT_EQ(board->GetConfigurationDesc("NONE", description), 1);
    EXPECT_EQ(description, "kept");

    ActivityRec activity = Activity("O1", 10);
    // The object is found by configuration, object code and sequence number and not by order and
    // line, so these three have to be filled in first.
    activity.ccfg = "CFG1";
    activity.crob = "OBJ1";
    activity.oseq = 1;
    EXPECT_EQ(board->GetObjectDesc(activity, description), 1);
    EXPECT_EQ(description, "Main pump");

    QString name;
    EXPECT_EQ(board->GetActivitySpecificEngineer(Activity("O1", 20), name), 1);
    EXPECT_EQ(name, "Anna");
    EXPECT_EQ(board->GetEngineerFromOrder(Activity("O2", 10), name), 1);
    EXPECT_EQ(name, "Anna");
    EXPECT_EQ(errorLogLines(), QStringList());
}

// Unlike GetConfigurationDesc, which returns 1 for an unknown code, these three return 0, write
// one log line each and leave the text as it was.
TEST_P(LookupTest, LookupsThatFindNoRowLogADatabaseError)
{
    QString text = "kept";
    ActivityRec noObject = Activity("O2", 10);
    EXPECT_EQ(board->GetObjectDesc(noObject, text), 0);
    EXPECT_EQ(board->GetActivitySpecificEngineer(Activity("O2", 20), text), 0);
    EXPECT_EQ(board->GetEngineerFromOrder(Activity("O1", 10), text), 0) << "O1 has no engineer";
    EXPECT_EQ(text, "kept");
    const QStringList lines = errorLogLines();
    ASSERT_EQ(lines.size(), 3);
    // The lines stand in the order of the calls, and each holds the name of its method between a
    // blank and a colon.
    EXPECT_TRUE(lines[0].contains(" GetObjectDesc: "));
    EXPECT_TRUE(lines[1].contains(" GetActivitySpecificEngineer: "));
    EXPECT_TRUE(lines[2].contains(" GetEngineerFromOrder: "));
}

TEST_P(LookupTest, OrdersAreReadFreshWithTheirAddress)
{
    ServiceOrderRec quoted = Order("O'8");
    EXPECT_EQ(board->GetOrder(quoted), 1);
    EXPECT_EQ(quoted.osta, 35);
    EXPECT_EQ(quoted.nama, "Mill");

    ServiceOrderRec noAddress = Order("O4");
    // O4 has an address code without an address row, so the old name must be wiped and not left
    // standing.
    noAddress.nama = "stale";
    EXPECT_EQ(board->GetOrder(noAddress), 1);
    EXPECT_EQ(noAddress.nama, "");
    EXPECT_EQ(noAddress.pstm, OleDateTime::fromParts(2024, 3, 13, 9, 0, 0));

    // An order that is not there gives 0 and an unchanged record. It is no database error either,
    // since the log is still empty at the end.
    ServiceOrderRec missing = Order("NONE");
    missing.ccfg = "kept";
    EXPECT_EQ(board->GetOrder(missing), 0);
    EXPECT_EQ(missing.ccfg, "kept");

    ServiceOrderRec details = Order("O1");
    // The blanks after the code must not keep the address from being found; the street below comes
    // from it.
    details.lcad = "AD1  ";
    EXPECT_EQ(board->LoadAssignedOrder(details), 1);
    EXPECT_EQ(details.csco, "SC1");
    EXPECT_EQ(details.stbp, "BP1");
    EXPECT_EQ(details.namc, "Main Street");
    EXPECT_EQ(details.configurationDescription, "Pumping station");
    EXPECT_EQ(details.preferredEngineerName, "Anna");
    EXPECT_EQ(errorLogLines(), QStringList());
}

// NULL detail columns read as empty texts: a house number left NULL (AD2), an address code
// without an address row (AD9).
TEST_P(LookupTest, AssignedOrderDetailsTakeNullColumnsAsEmptyTexts)
{
    ServiceOrderRec noHouseNumber = Order("O2", "CFG2");
    noHouseNumber.lcad = "AD2";
    // The marker sits in the very field whose column is NULL, so a call that skipped NULL columns
    // would leave it there.
    noHouseNumber.hono = "stale";
    EXPECT_EQ(board->LoadAssignedOrder(noHouseNumber), 1);
    EXPECT_EQ(noHouseNumber.nama, "Dock");
    EXPECT_EQ(noHouseNumber.namc, "Quay");
    EXPECT_EQ(noHouseNumber.hono, "");
    EXPECT_EQ(noHouseNumber.name, "Harbour");
    EXPECT_EQ(noHouseNumber.pstc, "2000");

    ServiceOrderRec noAddressRow = Order("O4", "CFG1");
    noAddressRow.lcad = "AD9";
    noAddressRow.nama = "stale";
    EXPECT_EQ(board->LoadAssignedOrder(noAddressRow), 1);
    EXPECT_EQ(noAddressRow.nama, "");
    EXPECT_EQ(noAddressRow.configurationDescription, "Pumping station");
    EXPECT_EQ(errorLogLines(), QStringList());
}

TEST_P(LookupTest, OneActivityWithEverythingTheBoardShows)
{
    ActivityRec activity = Activity("O3", 10);
    activity.asln = 4;
    EXPECT_EQ(board->LoadActivity(activity), 1);
    EXPECT_EQ(activity.dsca, "Stopped");
    EXPECT_EQ(activity.effectiveAddress.nama, "Pump house");
    EXPECT_EQ(activity.preferredEngineerName, "Anna");
    EXPECT_EQ(activity.asln, 0) << "the assignment line is cleared";

    ActivityRec missing = Activity("O3", 99);
    missing.dsca = "kept";
    EXPECT_EQ(board->LoadActivity(missing), 0);
    EXPECT_EQ(missing.dsca, "kept");
}

// Type 2 completes a plain row with small queries of its own, which run here for real.
TEST_P(LookupTest, CompletionOfAnOrderReadsEachLocationAddressOnce)
{
    useType2();
    ServiceOrderRec order = Order("O1");
    order.ccfg = "CFG1";
    order.lcad = "AD1";
    EXPECT_EQ(board->GetRemainingOrderFields(order, CVuvidovurDb::FullCompletion), 1);
    EXPECT_EQ(order.nama, "Mill");
    EXPECT_EQ(order.hono, "1");
    EXPECT_EQ(order.configurationDescription, "Pumping station");
    EXPECT_EQ(order.firstPreferredEngineerName, "Bert");
    EXPECT_EQ(order.secondPreferredEngineerName, "Cora");
    EXPECT_EQ(order.responsibleEngineerName, "Dirk");
    EXPECT_EQ(order.objectEngineerName, "Anna");
    // All four sources have a name here, and the object's engineer goes before the three of the
    // configuration.
    EXPECT_EQ(order.preferredEngineerName, "Anna");
    EXPECT_EQ(board->AddressCache().GetCount(), 1);

    // The cached texts serve the next order with that code, even after the row changed.
    db->connection().execute("UPDATE tccom130 SET nama = 'Renamed' WHERE cadr = 'AD1'");
    ServiceOrderRec same = Order("O3");
    same.lcad = "AD1";
    EXPECT_EQ(board->GetRemainingOrderFields(same, CVuvidovurDb::FullCompletion), 1);
    EXPECT_EQ(same.nama, "Mill");

    // A code without an address row is cached empty; an empty code is not cached at all.
    ServiceOrderRec unknown = Order("O4");
    unknown.lcad = "AD9";
    unknown.nama = "stale";
    EXPECT_EQ(board->GetRemainingOrderFields(unknown, CVuvidovurDb::FullCompletion), 1);
    EXPECT_EQ(unknown.nama, "");
    ServiceOrderRec none = Order("O5");
    EXPECT_EQ(board->GetRemainingOrderFields(none, CVuvidovurDb::FullCompletion), 1);
    // AD1 and AD9 make two entries; the empty code of O5 has added none.
    EXPECT_EQ(board->AddressCache().GetCount(), 2);

    ServiceOrderRec untouched = Order("O1");
    untouched.nama = "kept";
    // With 3 in place of FullCompletion the call returns 1 but touches neither the address nor the
    // engineer.
    EXPECT_EQ(board->GetRemainingOrderFields(untouched, 3), 1);
    EXPECT_EQ(untouched.nama, "kept");
    EXPECT_EQ(untouched.preferredEngineerName, "");
    EXPECT_EQ(errorLogLines(), QStringList());
}

TEST_P(LookupTest, CompletionOfActivitiesLeavesNothingOfAnEarlierRow)
{
    useType2();
    ActivityRec activity = Activity("O1", 20);
    activity.ccfg = "CFG1";
    activity.crob = "OBJ2";
    activity.oseq = 1;
    EXPECT_EQ(board->GetRemainingActyFields(activity, CVuvidovurDb::FullCompletion), 1);
    EXPECT_EQ(activity.asln, 1);
    EXPECT_EQ(activity.assignmentEmno, "E01");
    EXPECT_EQ(activity.assignmentPstm, OleDateTime::fromParts(2024, 3, 12, 13, 0, 0));
    EXPECT_TRUE(activity.dltm.isNull());
    EXPECT_EQ(activity.orderEmer, 1);
    EXPECT_EQ(activity.orderConfiguration, "CFG1");
    EXPECT_EQ(activity.orderAddress.nama, "Mill");
    EXPECT_EQ(activity.objectDescription, "Spare pump");
    // OBJ2 has no address of its own, so the effective address falls back to the configuration's.
    EXPECT_TRUE(activity.objectAddress.IsEmpty());
    EXPECT_EQ(activity.configurationAddress.nama, "Head office");
    EXPECT_EQ(activity.effectiveAddress.nama, "Head office");
    EXPECT_EQ(activity.preferredEngineerName, "Bert");

    // The same record reused for an activity without assignment line, object or configuration address.
    activity.orno = "O2";
    // Only the keys are changed; the results of O1/20 are still in the record. The zeros and empty
    // texts below therefore prove that the completion resets each of these fields.
    activity.acln = 20;
    activity.ccfg = "CFG2";
    activity.crob = "";
    activity.oseq = 0;
    EXPECT_EQ(board->GetRemainingActyFields(activity, CVuvidovurDb::FullCompletion), 1);
    EXPECT_EQ(activity.asln, 0);
    EXPECT_EQ(activity.assignmentEmno, "");
    EXPECT_TRUE(activity.assignmentPstm.isNull());
    EXPECT_EQ(activity.orderEmer, 0);
    EXPECT_EQ(activity.objectDescription, "");
    EXPECT_EQ(activity.configurationDescription, "Lock");
    EXPECT_EQ(activity.effectiveAddress.nama, "Dock");
    EXPECT_EQ(activity.effectiveAddress.hono, "") << "a NULL house number";
    EXPECT_EQ(activity.preferredEngineerName, "Cora");

    // Configuration and object are filled in here, though on type 1 order and line were enough,
    // because the completion needs them for its own queries.
    ActivityRec withObject = Activity("O3", 10);
    withObject.ccfg = "CFG1";
    withObject.crob = "OBJ1";
    withObject.oseq = 1;
    EXPECT_EQ(board->LoadActivity(withObject), 1);
    EXPECT_EQ(withObject.effectiveAddress.nama, "Pump house");
    EXPECT_EQ(withObject.objectEngineerName, "Anna");
    EXPECT_EQ(errorLogLines(), QStringList());
}

// On type 2 the single-activity lookup is the completion alone; it reports how that went.
TEST_P(LookupTest, Type2ActivityLookupReportsAFailedCompletion)
{
    useType2();
    // Without this table the completion's read of the configuration fails as a real database
    // error, not as a row that was not found.
    db->connection().execute("DROP TABLE tscfg220");
    ActivityRec activity = Activity("O3", 10);
    EXPECT_EQ(board->LoadActivity(activity), 0);
    const QStringList lines = errorLogLines();
    // Exactly one line, under the name of the completion: LoadActivity passes the failure on as 0
    // and logs nothing itself.
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(" GetRemainingActyFields: "));
}

// Runs the tests once per engine, so the type 2 statements are also tried on each of them.
INSTANTIATE_TEST_SUITE_P(Engines, LookupTest, vtxtest::bothEngines(), vtxtest::engineName);
