/*
 * Checks how orders and activities are filled, from ERP text records and from bound database rows,
 * and how their lists find, replace and walk them. The parsing tests build a record from a layout
 * and look at the members it reaches, including short, blank and refused records. The fill tests
 * start from one prepared row and change single columns, since the fills differ in which members
 * they set, clear or leave alone. The list tests depend on a cursor that each list carries and
 * that lookups and walks move.
 */
#include "recordtesthelpers.h"

#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/assignment.h"
#include "vuvidovur/records/joinedcolumns.h"
#include "vuvidovur/records/serviceorder.h"

using namespace vuvidovur::records;

using core::OleDateTime;
using erp_records::BuildRecord;
using odbc::FieldStatus;

namespace {

// Ties each field name of an order record to the member it must reach. A field added to the record
// needs an entry here too. The map is built on first use and then shared.
const FieldMap<ServiceOrderRec> &orderFields()
{
    using R = ServiceOrderRec;
    static const FieldMap<R> map{{"ccfg", &R::ccfg}, {"osta", &R::osta}, {"cwoc", &R::cwoc}, {"csar", &R::csar},
                                 {"emno", &R::emno}, {"blyn", &R::blyn}, {"ityn", &R::ityn}, {"emer", &R::emer},
                                 {"ordu", &R::ordu}, {"tvdu", &R::tvdu}, {"pstm", &R::pstm}, {"pftm", &R::pftm},
                                 {"estm", &R::estm}, {"lftm", &R::lftm}, {"otim", &R::otim}, {"appo", &R::appo},
                                 {"rsrp", &R::rsrp}, {"ract", &R::ract}, {"tstm", &R::tstm}, {"astm", &R::astm},
                                 {"aftm", &R::aftm}, {"crit", &R::crit}};
    return map;
}

// The prefixes keep like-named fields apart: pstm belongs to the activity itself and asg_pstm to
// its assignment, and dsca, obj_dsca and cfg_dsca go to three different members.
const FieldMap<ActivityRec> &activityFields()
{
    using R = ActivityRec;
    static const FieldMap<R> map{{"orno", &R::orno},
                                 {"acln", &R::acln},
                                 {"asta", &R::asta},
                                 {"dsca", &R::dsca},
                                 {"crac", &R::crac},
                                 {"cstp", &R::cstp},
                                 {"cagr", &R::cagr},
                                 {"ccfg", &R::ccfg},
                                 {"crob", &R::crob},
                                 {"oseq", &R::oseq},
                                 {"ccll", &R::ccll},
                                 {"crtc", &R::crtc},
                                 {"prpr", &R::prpr},
                                 {"cupr", &R::cupr},
                                 {"obpr", &R::obpr},
                                 {"cprl", &R::cprl},
                                 {"cstn", &R::cstn},
                                 {"skla", &R::skla},
                                 {"sklb", &R::sklb},
                                 {"sklc", &R::sklc},
                                 {"acdu", &R::acdu},
                                 {"appo", &R::appo},
                                 {"pstm", &R::pstm},
                                 {"pftm", &R::pftm},
                                 {"estm", &R::estm},
                                 {"lftm", &R::lftm},
                                 {"astm", &R::astm},
                                 {"aftm", &R::aftm},
                                 {"asln", &R::asln},
                                 {"asg_emno", &R::assignmentEmno},
                                 {"dltm", &R::dltm},
                                 {"actm", &R::actm},
                                 {"rjtm", &R::rjtm},
                                 {"asg_pstm", &R::assignmentPstm},
                                 {"asg_pftm", &R::assignmentPftm},
                                 {"asg_astm", &R::assignmentAstm},
                                 {"asg_aftm", &R::assignmentAftm},
                                 {"jctm", &R::jctm},
                                 {"ltct", &R::ltct},
                                 {"preferred_engineer_name", &R::preferredEngineerName},
                                 {"order_ccfg", &R::orderConfiguration},
                                 {"obj_dsca", &R::objectDescription},
                                 {"cfg_dsca", &R::configurationDescription}};
    return map;
}

// Cuts the full activity map down to the fields that a shorter layout carries, so the shorter
// records are checked against the same members.
FieldMap<ActivityRec> subsetOf(const FieldMap<ActivityRec> &all, const erp_records::RecordLayout &layout)
{
    FieldMap<ActivityRec> subset;
    // A name that the map lacks is passed over here; looking it up with at() would throw.
    for (const QString &field : layout.fields)
        if (all.count(field))
            subset.emplace(field, all.at(field));
    return subset;
}

TEST(ErpRecordParsing, EveryOrderAndActivityFieldLandsInItsMember)
{
    // The lambda gives each parse method the same shape, so one helper can check all the record
    // kinds.
    ExpectEveryFieldArrives<ServiceOrderRec>(erp_records::ServiceOrderLayout(), orderFields(),
                                             [](ServiceOrderRec &r, const QString &t) { r.Parse(t); });
    ExpectEveryFieldArrives<ActivityRec>(erp_records::ActivityLayout(), activityFields(),
                                         [](ActivityRec &r, const QString &t) { r.Parse(t); });
    const auto &times = erp_records::ActivityTimesLayout();
    // The times and assignment records fill the same ActivityRec, but each through its own method
    // and with part of the fields.
    ExpectEveryFieldArrives<ActivityRec>(times, subsetOf(activityFields(), times),
                                         [](ActivityRec &r, const QString &t) { r.ParseTimes(t); });
    const auto &assignment = erp_records::ActivityAssignmentLayout();
    ExpectEveryFieldArrives<ActivityRec>(assignment, subsetOf(activityFields(), assignment),
                                         [](ActivityRec &r, const QString &t) { r.ParseAssignment(t); });
}

TEST(ErpRecordParsing, OrderParseKeepsWhatTheRecordDoesNotCarry)
{
    // The members are filled beforehand to tell apart what Parse leaves alone, such as orno and
    // stna, from what it overwrites.
    ServiceOrderRec order;
    order.orno = QStringLiteral("SO1");
    order.stna = QStringLiteral("Customer");
    order.csar = QStringLiteral("old");
    order.pstm = OleDateTime::fromParts(2020, 1, 1);

    // A blank text is treated as no record at all, so nothing is cleared. A short record does
    // clear, as the next call shows.
    order.Parse(QStringLiteral("   "));
    EXPECT_EQ(order.csar, QStringLiteral("old"));

    // Only the first three fields: the rest count as empty.
    order.Parse(QStringLiteral("CFG1\x02"
                               "10\x02"
                               "WC1"));
    EXPECT_EQ(order.orno, QStringLiteral("SO1"));
    EXPECT_EQ(order.stna, QStringLiteral("Customer"));
    EXPECT_EQ(order.ccfg, QStringLiteral("CFG1"));
    EXPECT_EQ(order.osta, 10);
    EXPECT_EQ(order.cwoc, QStringLiteral("WC1"));
    // The record ends before csar, so the old value is replaced by an empty one and does not
    // survive as stale data.
    EXPECT_EQ(order.csar, QString());
    EXPECT_EQ(order.blyn, 0);
    EXPECT_EQ(order.ordu, 0.0);
    // The missing time also replaces the date set above, leaving one that is not valid.
    EXPECT_FALSE(order.pstm.isValid());
    EXPECT_EQ(order.crit, QString());
}

TEST(ErpRecordParsing, FlagsDatesAndBlanks)
{
    // Names the fields of interest and leaves the others to BuildRecord, which sends them as
    // blanks.
    const auto &layout = erp_records::ServiceOrderLayout();
    ServiceOrderRec order;
    order.Parse(BuildRecord(layout, {{"ccfg", "C1"},
                                     {"blyn", "1"},
                                     {"ityn", "2"},
                                     {"emer", "2"},
                                     {"pstm", "0"},
                                     {"pftm", "86400"},
                                     {"crit", "R1"}}));
    EXPECT_EQ(order.blyn, 1);
    // A flag is set by 1; the 2 sent for ityn and emer reads as 0.
    EXPECT_EQ(order.ityn, 0);
    EXPECT_EQ(order.emer, 0);
    // Zero seconds means no date, as in the conversions.
    EXPECT_FALSE(order.pstm.isValid());
    // 2 January 1970 00:00 UTC in local (Amsterdam) time.
    EXPECT_EQ(order.pftm, OleDateTime::fromParts(1970, 1, 2, 1, 0, 0));
    // Fields sent as one blank arrive empty and keep their places.
    EXPECT_EQ(order.cwoc, QString());
    EXPECT_EQ(order.crit, QStringLiteral("R1"));
}

TEST(ErpRecordParsing, ANumberAFieldCannotHoldRefusesTheWholeRecord)
{
    // Each would otherwise be kept as another number (2147483647, 0) or reach SQL as a word.
    const struct
    {
        // The field that receives the bad number. The values sit just past a limit or far beyond
        // it: 4294967297 is 2^32 + 1, so cut to 32 bits it would pass for a flag of 1, and 1e999
        // is more than a double can hold.
        const char *field;
        const char *value;
    } cases[] = {
        {"osta", "99999999999999999999"},  {"osta", "-2147483649"}, {"osta", "2147483648"},
        {"blyn", "4294967297"},            {"ordu", "1e999"},       {"ordu", "-1e999"},
        {"tvdu", "nan"},                   {"tvdu", "inf"},         {"ordu", "-infinity"},
        {"pstm", "99999999999999999999"},
    };
    const auto &layout = erp_records::ServiceOrderLayout();
    for (const auto &c : cases) {
        // Names the row in a failure message, since the loop goes on after a failed expectation.
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        ServiceOrderRec order;
        order.orno = QStringLiteral("SO1");
        order.ccfg = QStringLiteral("before");
        order.ordu = 2.5;
        // The good ccfg comes before the bad field and must still not be stored. Parse therefore
        // has to read every number before it changes a member, or a refused record would leave the
        // order half updated.
        EXPECT_FALSE(order.Parse(BuildRecord(layout, {{"ccfg", "C1"}, {c.field, c.value}, {"crit", "R1"}})));
        EXPECT_EQ(order.ccfg, QStringLiteral("before"));
        EXPECT_EQ(order.ordu, 2.5);
        EXPECT_EQ(order.crit, QString());
    }
    // The largest numbers that fit, and texts that hold no number, still read.
    ServiceOrderRec order;
    // Both 32-bit limits are accepted. The text "abc" gives 0 and is no reason to refuse, unlike
    // "nan" and "inf", which do read as numbers.
    EXPECT_TRUE(order.Parse(BuildRecord(
        layout, {{"osta", "2147483647"}, {"ityn", "-2147483648"}, {"ordu", "1e300"}, {"tvdu", "abc"}, {"crit", "R1"}})));
    EXPECT_EQ(order.osta, 2147483647);
    EXPECT_EQ(order.ordu, 1e300);
    EXPECT_EQ(order.tvdu, 0.0);
    EXPECT_EQ(order.crit, QStringLiteral("R1"));

    ActivityRec activity;
    activity.acln = 3;
    // Each separator is a literal of its own, because a digit straight after "\x02" would become
    // part of the escape.
    EXPECT_FALSE(activity.ParseTimes(QStringLiteral("99999999999\x02" "0\x02" "0\x02" "0\x02" "0\x02" "10\x02" "1")));
    EXPECT_EQ(activity.acln, 3);
    // Here the number that is too large stands in the fourth field, behind three good ones.
    EXPECT_FALSE(activity.ParseAssignment(QStringLiteral("1\x02" "2\x02" "E1\x02" "99999999999999999999")));
    AssignmentRec assignment;
    EXPECT_FALSE(assignment.Parse(QStringLiteral("SO1\x02" "1e10\x02" "E1\x02" "99999999999")));
    // The order number is the first field and readable, yet it is not stored when the record is
    // refused.
    EXPECT_EQ(assignment.orno, QString());
}

TEST(ErpRecordParsing, ActivityDescriptionKeepsCharacterTwo)
{
    // Character 2 separates the fields of the order and times records. In an activity description
    // it is ordinary text, so it must neither end the field nor shift the ones after it.
    ActivityRec activity;
    activity.Parse(BuildRecord(erp_records::ActivityLayout(), {{"orno", "SO7"},
                                                               {"acln", "20"},
                                                               {"dsca", QStringLiteral("part\x02two")},
                                                               {"appo", "2"},
                                                               {"cfg_dsca", "Site"}}));
    EXPECT_EQ(activity.orno, QStringLiteral("SO7"));
    EXPECT_EQ(activity.acln, 20);
    EXPECT_EQ(activity.dsca, QStringLiteral("part\x02two"));
    // A flag sent as 2 arrives as 0, as it does for orders.
    EXPECT_EQ(activity.appo, 0);
    EXPECT_EQ(activity.configurationDescription, QStringLiteral("Site"));

    // Whitespace counts as blank, tabs included, and none of the three parse methods may touch the
    // record for it.
    ActivityRec untouched;
    untouched.dsca = QStringLiteral("keep");
    untouched.Parse(QStringLiteral(" \t "));
    untouched.ParseTimes(QString());
    untouched.ParseAssignment(QStringLiteral("  "));
    EXPECT_EQ(untouched.dsca, QStringLiteral("keep"));
}

TEST(ErpRecordParsing, ActivityTimesAndAssignmentWithMissingTrailingFields)
{
    ActivityRec activity;
    // The line number is not part of the times record, so this 9 has to survive ParseTimes.
    activity.asln = 9;
    activity.orno = QStringLiteral("SO1");
    activity.ParseTimes(QStringLiteral("30\x02"
                                       "0\x02"
                                       "86400"));
    EXPECT_EQ(activity.acln, 30);
    // The second field is estm and holds 0, so it gives no date; the third, pstm, holds one day.
    EXPECT_FALSE(activity.estm.isValid());
    EXPECT_TRUE(activity.pstm.isValid());
    EXPECT_FALSE(activity.lftm.isValid());
    // Missing fields behind the third are cleared, numbers to 0 and dates to not valid.
    EXPECT_EQ(activity.asta, 0);
    EXPECT_EQ(activity.asln, 9);

    // Three fields arrive: the line, a number and the engineer. The times behind them are missing
    // and become not valid, while orno, which this record does not carry, stays.
    activity.ParseAssignment(QStringLiteral("2\x02"
                                            "30\x02"
                                            "E01"));
    EXPECT_EQ(activity.asln, 2);
    EXPECT_EQ(activity.assignmentEmno, QStringLiteral("E01"));
    EXPECT_FALSE(activity.dltm.isValid());
    EXPECT_FALSE(activity.ltct.isValid());
    EXPECT_EQ(activity.orno, QStringLiteral("SO1"));
}

// --- Fills ---

std::shared_ptr<const odbc::Binding> orderBinding()
{
    // Columns are addressed by these names when a row is set up. The static pointer lets the rows
    // share one binding.
    static const auto binding = std::make_shared<const odbc::Binding>(std::initializer_list<odbc::BoundColumn>{
        {"orno"}, {"ccfg"}, {"cprj"}, {"ordt"},     {"osta"},      {"cwoc"},      {"csar"},      {"emno"},
        {"blyn"}, {"emer"}, {"ityn"}, {"ordu"},     {"tvdu"},      {"pstm"},      {"pftm"},      {"estm"},
        {"lftm"}, {"otim"}, {"appo"}, {"rsrp"},     {"ract"},      {"tstm"},      {"astm"},      {"aftm"},
        {"csco"}, {"csqu"}, {"stbp"}, {"stna"},     {"lcad"},      {"crit"},      {"nama"},      {"namc"},
        {"hono"}, {"name"}, {"pstc"}, {"cfg_dsca"}, {"teca_name"}, {"tecb_name"}, {"tecr_name"}, {"obje_name"}});
    return binding;
}

odbc::BoundRow orderRow()
{
    // The blanks in the texts matter. The padding of emno and nama is kept as bound, while
    // engineer names are trimmed, so obje_name shrinks to nothing and the choice falls to
    // teca_name.
    odbc::BoundRow row(orderBinding());
    row.setText("orno", QStringLiteral("SO100"));
    row.setText("ccfg", QStringLiteral("CFG"));
    row.setText("cprj", QStringLiteral("PRJ"));
    row.setInteger("osta", 10);
    row.setText("emno", QStringLiteral("E1    "));
    row.setFlag("blyn", true);
    row.setNumber("ordu", 2.5);
    row.setDate("pstm", OleDateTime::fromParts(2024, 5, 1, 8, 0, 0));
    row.setText("csco", QStringLiteral("CON"));
    row.setText("stna", QStringLiteral("Sold To"));
    row.setText("nama", QStringLiteral("Location "));
    row.setText("name", QStringLiteral("City"));
    row.setText("cfg_dsca", QStringLiteral("Config"));
    row.setText("teca_name", QStringLiteral("  Anna  "));
    row.setText("tecb_name", QStringLiteral("Bert"));
    row.setText("tecr_name", QStringLiteral("Ruud"));
    row.setText("obje_name", QStringLiteral("   "));
    return row;
}

TEST(OrderFills, NullColumnsGiveEmptyValues)
{
    odbc::BoundRow row = orderRow();
    // The status outranks the value: the row still holds CFG, but the column counts as null.
    row.setStatus("ccfg", FieldStatus::Null);
    row.setStatus("osta", FieldStatus::Null);
    row.setStatus("blyn", FieldStatus::Null);
    row.setStatus("pstm", FieldStatus::Null);
    // A truncated text is dropped like a null one, so a cut-off code cannot pass for a whole one.
    row.setStatus("csco", FieldStatus::Truncated);
    ServiceOrderRec order;
    // Set beforehand to show that a null column clears the member and does not skip it.
    order.ccfg = QStringLiteral("before");
    order.FillFromBinding(row);
    EXPECT_EQ(order.orno, QStringLiteral("SO100"));
    EXPECT_EQ(order.ccfg, QString());
    EXPECT_EQ(order.osta, 0);
    EXPECT_EQ(order.blyn, 0);
    EXPECT_TRUE(order.pstm.isNull());
    EXPECT_EQ(order.csco, QString());
    EXPECT_EQ(order.emno, QStringLiteral("E1    ")); // taken as bound
    EXPECT_DOUBLE_EQ(order.ordu, 2.5);
}

TEST(OrderFills, TruncatedSoldToNameCountsForOrdersOnly)
{
    // Forty characters are longer than the 35 that the order keeps, so the cut can be seen in the
    // result.
    const QString longName = QString(40, QLatin1Char('x'));
    odbc::BoundRow row = orderRow();
    row.setText("stna", longName);
    row.setStatus("stna", FieldStatus::Truncated);
    // The three fills share one signature, so a member pointer can run the same check on each. All
    // of them must keep the truncated name, unlike csco above.
    for (auto fill : {&ServiceOrderRec::FillFromBinding, &ServiceOrderRec::FillFromColumnBinding,
                      &ServiceOrderRec::FillFromJoinedBinding}) {
        ServiceOrderRec order;
        (order.*fill)(row);
        EXPECT_EQ(order.stna, longName.left(35));
    }
}

TEST(OrderFills, EachFillSetsItsOwnMembers)
{
    // One order passes through the three fills in turn, so a member that a fill does not set still
    // shows its earlier value.
    const odbc::BoundRow row = orderRow();
    ServiceOrderRec order;
    order.namc = QStringLiteral("kept street");
    order.configurationDescription = QStringLiteral("kept");
    order.FillFromBinding(row);
    // The row has texts for the location name and the configuration, but this fill takes neither.
    EXPECT_EQ(order.nama, QString());
    EXPECT_EQ(order.configurationDescription, QStringLiteral("kept"));

    order.FillFromColumnBinding(row);
    // The column fill empties cprj and csco although the row holds both, so nothing from the fill
    // before lingers there. The street and the configuration description are left as they were.
    EXPECT_EQ(order.cprj, QString());
    EXPECT_EQ(order.csco, QString());
    EXPECT_EQ(order.nama, QStringLiteral("Location "));
    EXPECT_EQ(order.namc, QStringLiteral("kept street"));
    EXPECT_EQ(order.configurationDescription, QStringLiteral("kept"));

    order.FillFromJoinedBinding(row);
    EXPECT_EQ(order.cprj, QStringLiteral("PRJ"));
    // The joined fill does own the street, and the row gives it no text, so the kept value goes.
    EXPECT_EQ(order.namc, QString());
    EXPECT_EQ(order.configurationDescription, QStringLiteral("Config"));
    EXPECT_EQ(order.firstPreferredEngineerName, QStringLiteral("Anna"));
    EXPECT_EQ(order.objectEngineerName, QString());
    // The object's engineer is blank after trimming, so the first preferred name is used.
    EXPECT_EQ(order.preferredEngineerName, QStringLiteral("Anna"));
}

TEST(OrderFills, PreferredEngineerIsFirstNonEmptyName)
{
    // The order of the arguments is the order of preference, and empty names are passed over: with
    // two empty ones in front, the third wins.
    EXPECT_EQ(ChoosePreferredEngineerName("O", "A", "B", "R"), QStringLiteral("O"));
    EXPECT_EQ(ChoosePreferredEngineerName("", "", "B", "R"), QStringLiteral("B"));
    EXPECT_EQ(ChoosePreferredEngineerName("", "", "", "R"), QStringLiteral("R"));
    EXPECT_EQ(ChoosePreferredEngineerName("", "", "", ""), QString());
}

std::shared_ptr<const odbc::Binding> activityBinding()
{
    // The prefixes ord_, obj_, cfg_ and asg_ keep equal column names of the order, object,
    // configuration and assignment apart. Each of the first three has a full set of address
    // columns.
    static const auto binding = std::make_shared<const odbc::Binding>(std::initializer_list<odbc::BoundColumn>{
        {"orno"},     {"acln"},     {"asta"},      {"dsca"},      {"crac"},      {"cstp"},      {"cagr"},
        {"ccfg"},     {"crob"},     {"oseq"},      {"ccll"},      {"crtc"},      {"prpr"},      {"cupr"},
        {"obpr"},     {"cprl"},     {"cstn"},      {"skla"},      {"sklb"},      {"sklc"},      {"acdu"},
        {"appo"},     {"pstm"},     {"pftm"},      {"estm"},      {"lftm"},      {"astm"},      {"aftm"},
        {"ord_blyn"}, {"ord_emer"}, {"ord_lcad"},  {"ord_stna"},  {"ord_ccfg"},  {"cfg_cadr"},  {"obj_cdel"},
        {"cfg_dsca"}, {"obj_dsca"}, {"teca_name"}, {"tecb_name"}, {"tecr_name"}, {"obje_name"}, {"obj_nama"},
        {"obj_namc"}, {"obj_hono"}, {"obj_name"},  {"obj_pstc"},  {"cfg_nama"},  {"cfg_namc"},  {"cfg_hono"},
        {"cfg_name"}, {"cfg_pstc"}, {"ord_nama"},  {"ord_namc"},  {"ord_hono"},  {"ord_name"},  {"ord_pstc"},
        {"asln"},     {"asg_emno"}, {"dltm"},      {"actm"},      {"rjtm"},      {"asg_pstm"},  {"asg_pftm"},
        {"asg_astm"}, {"asg_aftm"}, {"jctm"},      {"ltct"}});
    return binding;
}

odbc::BoundRow activityRow()
{
    // Only the order's address gets texts here, so a test can add a configuration or object
    // address and watch it take over.
    odbc::BoundRow row(activityBinding());
    row.setText("orno", QStringLiteral("SO1"));
    row.setInteger("acln", 10);
    row.setText("dsca", QStringLiteral("Repair"));
    row.setText("ord_stna", QStringLiteral("Sold"));
    row.setText("ord_ccfg", QStringLiteral("OCFG"));
    row.setText("cfg_cadr", QStringLiteral("ADR-C"));
    row.setText("obj_cdel", QStringLiteral("ADR-O"));
    row.setText("tecb_name", QStringLiteral(" Bert "));
    row.setText("ord_nama", QStringLiteral(" Order place "));
    row.setText("ord_pstc", QStringLiteral("1234 AB"));
    row.setInteger("asln", 3);
    row.setText("asg_emno", QStringLiteral("E9"));
    row.setDate("asg_pstm", OleDateTime::fromParts(2024, 6, 1, 9, 0, 0));
    row.setDate("ltct", OleDateTime::fromParts(2024, 6, 1, 7, 0, 0));
    return row;
}

TEST(ActivityFills, EffectiveAddressFallsBackToTheOrder)
{
    odbc::BoundRow row = activityRow();
    ActivityRec activity;
    activity.FillFromObjectBinding(row);
    // With no object or configuration address the order's is used, trimmed of its padding.
    EXPECT_EQ(activity.effectiveAddress.nama, QStringLiteral("Order place"));
    EXPECT_EQ(activity.effectiveAddress.pstc, QStringLiteral("1234 AB"));
    EXPECT_EQ(activity.orderConfiguration, QStringLiteral("OCFG"));
    EXPECT_EQ(activity.objectAddressCode, QStringLiteral("ADR-O"));

    // A single filled field is enough to choose the configuration's address. It is then taken
    // whole: the order's name must not be mixed in, so nama becomes empty.
    row.setText("cfg_hono", QStringLiteral("12"));
    activity.FillFromObjectBinding(row);
    EXPECT_EQ(activity.effectiveAddress.hono, QStringLiteral("12"));
    EXPECT_EQ(activity.effectiveAddress.nama, QString());

    // The object's address goes before the configuration's, again as a whole, so the house number
    // 12 disappears.
    row.setText("obj_name", QStringLiteral("Town"));
    activity.FillFromObjectBinding(row);
    EXPECT_EQ(activity.effectiveAddress.name, QStringLiteral("Town"));
    EXPECT_EQ(activity.effectiveAddress.hono, QString());
}

TEST(ActivityFills, TruncatedSoldToNameIsDropped)
{
    // An activity drops the truncated name, where an order keeps its first 35 characters. The two
    // rules should not be merged.
    odbc::BoundRow row = activityRow();
    row.setText("ord_stna", QString(40, QLatin1Char('y')));
    row.setStatus("ord_stna", FieldStatus::Truncated);
    ActivityRec activity;
    activity.FillFromJoinedBinding(row);
    EXPECT_EQ(activity.orderStna, QString());
}

TEST(ActivityFills, JoinedFillClearsTheAssignmentLine)
{
    const odbc::BoundRow row = activityRow();
    ActivityRec activity;
    // The assigned fill brings in the assignment columns; those the row leaves unset, such as
    // dltm, become null dates.
    activity.FillFromAssignedBinding(row);
    EXPECT_EQ(activity.asln, 3);
    EXPECT_EQ(activity.assignmentEmno, QStringLiteral("E9"));
    EXPECT_EQ(activity.assignmentPstm, OleDateTime::fromParts(2024, 6, 1, 9, 0, 0));
    EXPECT_TRUE(activity.dltm.isNull());

    activity.orderConfiguration = QStringLiteral("kept");
    // The joined fill runs on the same row but clears the line, engineer and planned start, so an
    // activity reused after an assigned fill does not keep an old assignment. It still takes ltct,
    // and it leaves orderConfiguration alone.
    activity.FillFromJoinedBinding(row);
    EXPECT_EQ(activity.asln, 0);
    EXPECT_EQ(activity.assignmentEmno, QString());
    EXPECT_TRUE(activity.assignmentPstm.isNull());
    EXPECT_EQ(activity.ltct, OleDateTime::fromParts(2024, 6, 1, 7, 0, 0));
    EXPECT_EQ(activity.orderConfiguration, QStringLiteral("kept"));
    EXPECT_EQ(activity.secondPreferredEngineerName, QStringLiteral("Bert"));
    EXPECT_EQ(activity.preferredEngineerName, QStringLiteral("Bert"));

    ActivityRec plain;
    plain.asln = 5;
    plain.FillFromBinding(row);
    EXPECT_EQ(plain.asln, 5);
    EXPECT_EQ(plain.dsca, QStringLiteral("Repair"));
}

// --- Lists ---

ServiceOrderRec order(const char *orno, const char *ccfg = "")
{
    // Sets the key and ccfg, which tells apart records that share an order number.
    ServiceOrderRec o;
    o.orno = QString::fromLatin1(orno);
    o.ccfg = QString::fromLatin1(ccfg);
    return o;
}

ActivityRec activity(const char *orno, int acln, int asln = 0, const char *dsca = "")
{
    // The three numbers and texts that make up the keys come first; dsca marks which of several
    // similar records was hit.
    ActivityRec a;
    a.orno = QString::fromLatin1(orno);
    a.acln = acln;
    a.asln = asln;
    a.dsca = QString::fromLatin1(dsca);
    return a;
}

QStringList configurations(CServiceOrderList &list)
{
    // Walks with the list's own cursor, hence the non-const parameter. Afterwards the cursor is at
    // the end, so a test that goes on walking must restart with GetFirst.
    QStringList out;
    ServiceOrderRec o;
    for (bool more = list.GetFirst(o); more; more = list.GetNext(o))
        out << o.orno + QLatin1Char('/') + o.ccfg;
    return out;
}

TEST(ServiceOrderListTest, FindReplaceRemoveAndTheCursor)
{
    CServiceOrderList list;
    ServiceOrderRec out;
    EXPECT_FALSE(list.GetFirst(out));
    // In an empty list the cursor already stands at the end.
    EXPECT_TRUE(list.IsEnd(list.GetCursor()));

    list.Add(order("A", "1"));
    list.Add(order("B", "2"));
    list.Add(order("A", "3"));
    list.Add(order("C", "4"));

    // The key goes in with just its order number and comes back as the full record that was found.
    ServiceOrderRec key = order("A");
    ASSERT_TRUE(list.Find(key));
    EXPECT_EQ(key.ccfg, QStringLiteral("1")); // the first in list order
    ASSERT_TRUE(list.GetNext(out)); // the find left the cursor after it
    EXPECT_EQ(out.orno, QStringLiteral("B"));

    EXPECT_TRUE(list.Replace(QStringLiteral("B"), order("B", "new")));
    // Replacing an unknown order fails and does not add it; a successful replace keeps the
    // position.
    EXPECT_FALSE(list.Replace(QStringLiteral("Z"), order("Z")));
    EXPECT_EQ(configurations(list), QStringList({"A/1", "B/new", "A/3", "C/4"}));

    // Removes one record, the first that matches, so the second A stays.
    EXPECT_TRUE(list.Remove(order("A")));
    EXPECT_FALSE(list.Remove(order("Z")));
    EXPECT_EQ(configurations(list), QStringList({"B/new", "A/3", "C/4"}));

    // The walk ends once and stays ended until it restarts.
    ASSERT_TRUE(list.GetFirst(out));
    while (list.GetNext(out)) { }
    EXPECT_FALSE(list.GetNext(out));
    EXPECT_TRUE(list.IsEnd(list.GetCursor()));
    ASSERT_TRUE(list.GetFirst(out));
    EXPECT_EQ(out.orno, QStringLiteral("B"));

    CServiceOrderList copy(list);
    // A copy takes the records but not the place in the walk: the source's cursor is on its way,
    // the copy's is at the end. Emptying the source later does not affect the copy.
    EXPECT_TRUE(copy.IsEnd(copy.GetCursor()));
    list.RemoveAll();
    EXPECT_EQ(configurations(copy), QStringList({"B/new", "A/3", "C/4"}));
}

TEST(ServiceOrderListTest, InPlaceStepsShareTheCursor)
{
    CServiceOrderList list;
    list.Add(order("A"));
    list.Add(order("B"));
    list.Add(order("C"));
    // Returns a pointer to the stored record, so the change below reaches the list without a
    // Replace.
    ServiceOrderRec *first = list.ListCursorFirstInPlace();
    ASSERT_NE(first, nullptr);
    first->ccfg = QStringLiteral("changed in place");
    // The cursor already points past A. Taken before GetNext moves on, this position stays with B,
    // and the insertion puts AB between A and B.
    const auto position = list.GetCursor();
    ServiceOrderRec out;
    ASSERT_TRUE(list.GetNext(out));
    EXPECT_EQ(out.orno, QStringLiteral("B"));
    list.InsertBefore(position, order("AB"));
    EXPECT_EQ(configurations(list), QStringList({"A/changed in place", "AB/", "B/", "C/"}));

    // Replacing the element under the cursor keeps the walk on the new copy.
    list.ListCursorFirstInPlace();
    list.Replace(QStringLiteral("AB"), order("AB", "x"));
    ASSERT_TRUE(list.GetNext(out));
    EXPECT_EQ(out.ccfg, QStringLiteral("x"));
}

TEST(ActivityListTest, KeysAssignmentsAndOrderActivities)
{
    CActivityList list;
    // Two assignment lines of the same activity, so the two kinds of key give different answers.
    list.Add(activity("SO1", 10, 1, "a"));
    list.Add(activity("SO1", 10, 2, "b"));
    list.Add(activity("SO2", 10, 0, "c"));
    list.Add(activity("SO1", 20, 0, "d"));

    ActivityRec key = activity("SO1", 10, 2);
    ASSERT_TRUE(list.Find(key));
    EXPECT_EQ(key.dsca, QStringLiteral("a"));
    key = activity("SO1", 10, 2);
    ASSERT_TRUE(list.FindAssignment(key));
    EXPECT_EQ(key.dsca, QStringLiteral("b"));

    EXPECT_FALSE(list.ReplaceAssignment(activity("SO1", 10, 7), activity("SO1", 10, 7, "x")));
    EXPECT_TRUE(list.ReplaceAssignment(activity("SO1", 10, 2), activity("SO1", 10, 2, "B")));
    EXPECT_TRUE(list.Replace(activity("SO2", 10), activity("SO2", 10, 0, "C")));

    CActivityList ofOrder;
    // This leftover must disappear, because the collection replaces what the target holds.
    ofOrder.Add(activity("old", 1));
    // The order number alone decides. The 0 given as activity matches none of the records, yet all
    // three of SO1 come back, in list order.
    list.CollectOrderActivities(activity("SO1", 0), ofOrder);
    QStringList texts;
    for (const ActivityRec &a : ofOrder)
        texts << a.dsca;
    EXPECT_EQ(texts, QStringList({"a", "B", "d"}));

    list.CollectOrderActivities(activity("SO9", 0), ofOrder);
    // An order without activities leaves the target empty and not with the previous result.
    EXPECT_TRUE(ofOrder.IsEmpty());

    EXPECT_TRUE(list.Remove(activity("SO1", 10, 9)));
    ActivityRec out;
    ASSERT_TRUE(list.GetFirst(out));
    EXPECT_EQ(out.dsca, QStringLiteral("B"));
}

} // namespace
