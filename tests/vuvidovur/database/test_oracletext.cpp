// Type 2 (Oracle) statements cannot run here; their text is checked piece by piece against the
// statements as the board has always written them.

#include "vuvidovur/database/lookupsql.h"
#include "vuvidovur/database/ordersql.h"
#include "vuvidovur/database/plansql.h"
#include "vuvidovur/database/referencesql.h"
#include "vuvidovur/records/usersettings.h"

#include <gtest/gtest.h>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

using core::OleDateTime;

namespace {

const SqlDialect kOracle = SqlDialect::forType(SqlDialect::Oracle);
const SqlDialect kServer = SqlDialect::forType(SqlDialect::SqlServer);
const OleDateTime kStart = OleDateTime::fromParts(2024, 3, 11, 8, 30, 0);
const OleDateTime kEnd = OleDateTime::fromParts(2024, 3, 15, 12, 0, 0);
// A default-constructed time stands for a missing bound. Passed as start or end, it is expected to
// drop that side's date condition from the statement.
const OleDateTime kOpen;
// The two halves go round a column name: kToChar + "tssoc200.pstm" + kSuffix gives
// TO_CHAR(tssoc200.pstm, 'yyyy-mm-dd HH24:MI:SS'). Comparing such texts gives the same order as
// comparing the times, because the format has a fixed width and runs from year to second.
const QString kToChar = "TO_CHAR(";
const QString kSuffix = ", 'yyyy-mm-dd HH24:MI:SS')";

// Each argument is a list of codes with ^ before each code; an empty text means no selection. All
// four parameters have the same type, so the compiler does not notice swapped arguments. Fields
// not set here keep the record's defaults.
UserSettingsRec Selections(const char *centres, const char *areas, const char *skills, const char *availability)
{
    UserSettingsRec settings;
    settings.scse = centres;
    settings.sase = areas;
    settings.skse = skills;
    settings.avse = availability;
    return settings;
}

// Builds settings without code lists in which exactly the given status flags are on. An empty list
// turns every one of the twelve flags off, which the planning test uses to ask for no status at
// all.
UserSettingsRec OnlyStatuses(std::initializer_list<quint8 UserSettingsRec::*> flags)
{
    UserSettingsRec settings = Selections("", "", "", "");
    // Clearing comes first, so the expected status conditions do not depend on the defaults of a
    // new record. A status flag added to the record must be added here too, or its default could
    // slip a condition into the texts.
    for (quint8 *flag :
         {&settings.vfro, &settings.vplo, &settings.vrlo, &settings.vcmo, &settings.vcoo, &settings.vcao,
          &settings.vclo, &settings.vfrp, &settings.vrlp, &settings.vfip, &settings.vtrp, &settings.vcmp})
        *flag = 0;
    for (quint8 UserSettingsRec::*flag : flags)
        settings.*flag = 1;
    return settings;
}

// Correlated with tsmdm140.emno of the outer statement. It ends in AND, so a skill condition must
// follow it directly.
const QString kSkillQuery = " SELECT tsmdm135.emno FROM tsmdm135 WHERE tsmdm135.emno = tsmdm140.emno AND ";
// Refers to tsmdm100 as well as tsmdm140, so an outer statement that uses it must also list
// tsmdm100 and join it by cwoc. It ends just before the bracketed list of codes.
const QString kCalendarQuery = " select tcccp030.ract from tcccp030 where ( tcccp030.ccal = tsmdm140.ccal or ( "
                               "tsmdm100.ccal = tcccp030.ccal and tsmdm140.ccal = '' )) and tcccp030.ract in ";

} // namespace

TEST(OracleText, EngineersWithEverySelection)
{
    // Blanks round the list are expected to vanish and a quote inside a code to be doubled: "
    // ^C01^C'2 " becomes ('C01','C''2').
    UserSettingsRec settings = Selections(" ^C01^C'2 ", "^A1", "^SK1^SK2", "^AV1");
    // With alsk on, an engineer must have every listed skill. The statement therefore counts the
    // matching rows per engineer and compares the count with the number of codes, 2 for ^SK1^SK2.
    settings.alsk = 1;
    // The calendar condition is an overlap test: a row counts when it starts no later than the end
    // of the period and ends no earlier than its start. The period is widened to whole days, so
    // 08:30 on the 11th becomes 00:00:00 and 12:00 on the 15th becomes 23:59:59.
    const QString expected =
        QString(" SELECT tsmdm140.*,tsmdm100.ccal FROM tsmdm140,tsmdm100 ") + " WHERE tsmdm140.cwoc IN "
        + "('C01','C''2')" + " AND tsmdm140.csar IN " + "('A1')" + " AND EXISTS " + " (" + kSkillQuery
        + " tsmdm135.skll IN " + "('SK1','SK2')" + " GROUP BY tsmdm135.emno HAVING COUNT(*) = " + "2" + " )"
        + " AND EXISTS" + " (" + kCalendarQuery + "('AV1')" + " AND " + kToChar + "tcccp030.stdt" + kSuffix + " <= '"
        + "2024-03-15" + " 23:59:59" + "'" + " AND " + kToChar + "tcccp030.endt" + kSuffix + " >= '" + "2024-03-11"
        + " 00:00:00" + "'" + " )" + " and tsmdm100.cwoc = tsmdm140.cwoc" + " ORDER BY tsmdm140.dsca";
    EXPECT_EQ(referencesql::ServiceEmployees(kOracle, settings, kStart, kEnd), expected);
}

TEST(OracleText, EngineersOpenWithTheFirstConditionPresent)
{
    UserSettingsRec skills = Selections("", "", "^SK1^SK2", "");
    // With alsk off, one matching skill is enough, so the HAVING count goes. The skill condition
    // stands first and so follows WHERE instead of AND. Without an availability selection tsmdm100
    // is not needed and stays out of FROM.
    skills.alsk = 0;
    EXPECT_EQ(referencesql::ServiceEmployees(kOracle, skills, kStart, kEnd),
              QString(" SELECT tsmdm140.* FROM tsmdm140 ") + " WHERE EXISTS " + "(" + kSkillQuery + " tsmdm135.skll IN "
                  + "('SK1','SK2')" + " GROUP BY tsmdm135.emno " + ")" + " ORDER BY tsmdm140.dsca");

    // The same calendar condition for SQL Server compares the columns directly with ODBC timestamp
    // escapes, where the Oracle form compares texts. Selecting an availability type brings back
    // tsmdm100, its ccal column and its join.
    const UserSettingsRec availability = Selections("", "", "", "^AV2");
    EXPECT_EQ(referencesql::ServiceEmployees(kServer, availability, kStart, kEnd),
              QString(" SELECT tsmdm140.*,tsmdm100.ccal FROM tsmdm140,tsmdm100 ") + " WHERE EXISTS" + "("
                  + kCalendarQuery + "('AV2')" + " AND tcccp030.stdt <= " + "{Ts " + " '" + "2024-03-15" + " 23:59:59"
                  + "'" + "}" + " AND tcccp030.endt >= " + "{Ts " + " '" + "2024-03-11" + " 00:00:00" + "'" + "}" + ")"
                  + " and tsmdm100.cwoc = tsmdm140.cwoc" + " ORDER BY tsmdm140.dsca");

    // Without selections there must be no WHERE at all. The double blank before ORDER BY is part
    // of the expected text, since the comparison is exact.
    EXPECT_EQ(referencesql::ServiceEmployees(kOracle, Selections("", "", "", ""), kStart, kEnd),
              " SELECT tsmdm140.* FROM tsmdm140  ORDER BY tsmdm140.dsca");
}

TEST(OracleText, ReferenceStatements)
{
    // The join keeps only types that occur in tcccp030, and DISTINCT stops a type from coming back
    // once for each of its calendar rows.
    EXPECT_EQ(referencesql::AvailabilityTypes(kOracle),
              "SELECT DISTINCT tcccp001.* FROM tcccp001, tcccp030 WHERE tcccp001.ract = tcccp030.ract ORDER BY "
              "tcccp001.ract ");
    // A list of blanks counts as no selection. The constant 1 = 1 lets every condition start with
    // AND, whichever of them is present.
    EXPECT_EQ(referencesql::Configurations(Selections("  ", " ^A1", "", "")),
              "SELECT tscfg220.* FROM tscfg220 WHERE 1 = 1  AND tscfg220.csar IN ('A1') ORDER BY ccfg ");
    EXPECT_EQ(lookupsql::ConfigurationDescription(kOracle, "CF'5"),
              " SELECT NVL(tscfg220.dsca,'') FROM tscfg220 WHERE tscfg220.ccfg = 'CF''5' ");
}

TEST(OracleText, OrderQueueOpensWithItsFirstCondition)
{
    // vfro selects order status 5 and vcao status 35. The two are joined by OR inside one pair of
    // brackets, so that the AND conditions round them apply to both.
    UserSettingsRec settings = OnlyStatuses({&UserSettingsRec::vfro, &UserSettingsRec::vcao});
    settings.scse = "^C01^C'2";
    settings.sase = "^A1";
    // What puts an order in the queue: no planned start, an interruption (ityn = 1) or a blank
    // engineer. The brackets keep these alternatives from cancelling the conditions before them.
    const QString queue = " AND (tssoc200.pstm IS NULL OR tssoc200.ityn = 1 OR tssoc200.emno = ' ' )";
    // Each date bound lets orders without a planned start through, as the queue must show them.
    // Only the day is compared, so with a start of 08:30 on 11 March an order planned for 07:00
    // that day still matches.
    EXPECT_EQ(ordersql::ServiceOrders(kOracle, settings, kStart, kEnd),
              QString("SELECT tssoc200.* ") + "FROM tssoc200 WHERE " + "tssoc200.cwoc IN ('C01','C''2')"
                  + " AND tssoc200.csar IN ('A1')" + " AND (" + " tssoc200.osta = 5 " + " OR " + " tssoc200.osta = 35 "
                  + " )" + " AND (" + "(tssoc200.pstm IS NULL OR TO_CHAR( tssoc200.pstm, 'yyyy-mm-dd') >= '2024-03-11')"
                  + " AND " + "(tssoc200.pstm IS NULL OR TO_CHAR( tssoc200.pstm, 'yyyy-mm-dd') <= '2024-03-15')" + ")"
                  + queue + " ORDER BY tssoc200.pstm ");

    // With no departments left, the area condition has to open the WHERE without a leading AND.
    // Only the beginning of the statement is compared here.
    settings.scse.clear();
    EXPECT_TRUE(ordersql::ServiceOrders(kOracle, settings, kOpen, kOpen)
                    .startsWith("SELECT tssoc200.* FROM tssoc200 WHERE tssoc200.csar IN ('A1') AND ( "));
    // Now the status group comes first. The open start leaves the upper bound alone in its
    // brackets, with no stray AND.
    settings.sase.clear();
    EXPECT_EQ(ordersql::ServiceOrders(kOracle, settings, kOpen, kEnd),
              QString("SELECT tssoc200.* FROM tssoc200 WHERE ") + " (" + " tssoc200.osta = 5 " + " OR "
                  + " tssoc200.osta = 35 " + " )" + " AND ("
                  + "(tssoc200.pstm IS NULL OR TO_CHAR( tssoc200.pstm, 'yyyy-mm-dd') <= '2024-03-15')" + ")" + queue
                  + " ORDER BY tssoc200.pstm ");
}

TEST(OracleText, ActivityQueueOfOneOrder)
{
    const UserSettingsRec settings = OnlyStatuses({&UserSettingsRec::vfro});
    // An activity is in the queue when it has no planned start, its order is interrupted or it has
    // no line in tssoc206. Unlike the order queue, the bound compares the full time, from 00:00:00
    // of the start day.
    EXPECT_EQ(
        ordersql::ServiceActivities(kOracle, settings, kStart, kOpen, {6, "O'8"}),
        QString("SELECT tssoc210.* FROM tssoc210, tssoc200 WHERE tssoc210.orno = tssoc200.orno") + " AND ("
            + " tssoc210.asta = 5 " + " )" + " AND ("
            + "(tssoc210.pstm IS NULL OR TO_CHAR( tssoc210.pstm , 'yyyy-mm-dd HH24:MI:SS') >= '2024-03-11 00:00:00')"
            + ")" + " AND tssoc210.orno = 'O''8'"
            + " AND (tssoc210.pstm IS NULL OR tssoc200.ityn = 1 OR NOT EXISTS (SELECT tssoc206.orno FROM tssoc206 "
              "WHERE tssoc206.orno = tssoc200.orno AND tssoc206.acln = tssoc210.acln))");
    // On SQL Server the order number is written as an N'...' literal, with the quote still
    // doubled, and the planned start is compared as a timestamp.
    EXPECT_TRUE(ordersql::ServiceActivities(kServer, settings, kStart, kOpen, {6, "O'8"})
                    .contains("tssoc210.pstm >= {Ts '2024-03-11 00:00:00'})) AND tssoc210.orno = N'O''8'"));
}

TEST(OracleText, PlannedOrdersByConfigurationAndOfOneEngineer)
{
    const UserSettingsRec settings = OnlyStatuses({&UserSettingsRec::vplo});
    // One column list serves both the view by configuration and the lookup of a single order, so a
    // row has the same columns in the same order whichever statement read it.
    const QString named = " SELECT tssoc200.orno,tssoc200.ccfg, tssoc200.ordt, tssoc200.osta, tssoc200.cwoc, "
                          "tssoc200.csar,tssoc200.emno, tssoc200.blyn, tssoc200.emer, tssoc200.ityn, tssoc200.crit, "
                          "tssoc200.ordu, tssoc200.tvdu, tssoc200.pstm, tssoc200.pftm, tssoc200.estm, tssoc200.lftm, "
                          "tssoc200.otim, tssoc200.appo, tssoc200.rsrp, tssoc200.ract, tssoc200.tstm,tssoc200.astm, "
                          "tssoc200.aftm, tssoc200.stna, tssoc200.lcad ,tccom130.nama, tccom130.name, tccom130.pstc ";
    // The (+) makes an outer join, so an order without a matching tccom130 row is kept. The date
    // conditions have no IS NULL alternative, so orders without a planned start drop out, unlike
    // in the queue.
    EXPECT_EQ(ordersql::ServiceOrdersByConfiguration(kOracle, settings, kStart, kEnd),
              named + "FROM tssoc200, tccom130 WHERE tssoc200.lcad = tccom130.cadr(+) " + " AND ("
                  + " tssoc200.osta = 10 " + " )" + " AND " + kToChar + "tssoc200.pstm" + kSuffix
                  + " >= '2024-03-11 00:00:00'" + " AND " + kToChar + "tssoc200.pstm" + kSuffix
                  + " <= '2024-03-15 23:59:59'" + " ORDER BY tssoc200.ccfg, tssoc200.pstm ");
    EXPECT_EQ(lookupsql::Order(kOracle, "O'8"),
              named + "FROM tssoc200, tccom130 WHERE tssoc200.lcad = tccom130.cadr(+) AND tssoc200.orno = 'O''8'");

    // Here the date columns pstm, pftm, estm, lftm, tstm, astm and aftm are selected as text,
    // while the period turns its own texts into dates and leaves the column bare. The last two
    // conditions shut out unplanned and interrupted orders, which the queue shows instead.
    EXPECT_EQ(ordersql::AssignedServiceOrders(kOracle, "E'6", settings, kStart, kEnd),
              QString("SELECT tssoc200.orno,tssoc200.ccfg, tssoc200.ordt, tssoc200.osta, tssoc200.cwoc, tssoc200.csar,")
                  + "tssoc200.emno, tssoc200.blyn, tssoc200.emer, tssoc200.ityn, tssoc200.crit, tssoc200.ordu, "
                  + "tssoc200.tvdu, TO_CHAR(tssoc200.pstm" + kSuffix + ", TO_CHAR(tssoc200.pftm" + kSuffix
                  + ", TO_CHAR(tssoc200.estm" + kSuffix + ", TO_CHAR(tssoc200.lftm" + kSuffix + ", tssoc200.otim, "
                  + "tssoc200.appo, tssoc200.rsrp, tssoc200.ract, " + "TO_CHAR(tssoc200.tstm" + kSuffix
                  + ", TO_CHAR(tssoc200.astm" + kSuffix + ", TO_CHAR(tssoc200.aftm" + kSuffix
                  + ", tssoc200.stna, tssoc200.lcad, "
                  + "tccom130.nama, tccom130.name, tccom130.pstc FROM tssoc200, tccom130 "
                  + "WHERE tssoc200.lcad = tccom130.cadr(+) AND " + " tssoc200.emno = 'E''6'" + " AND ("
                  + " tssoc200.osta = 10 " + " )"
                  + " AND tssoc200.pstm >= TO_DATE( '2024-03-11 00:00:00', 'yyyy-mm-dd HH24:MI:SS')"
                  + " AND tssoc200.pstm <= TO_DATE( '2024-03-15 23:59:59', 'yyyy-mm-dd HH24:MI:SS')"
                  + " AND tssoc200.pstm IS NOT NULL  " + " AND tssoc200.ityn = 0 " + " ORDER BY tssoc200.pstm ");
}

TEST(OracleText, AssignmentLinesOfOneEngineer)
{
    const UserSettingsRec settings = OnlyStatuses({&UserSettingsRec::vplo, &UserSettingsRec::vrlo});
    // Engineer and period are tested on the line in tssoc206, not on the activity or its order,
    // but the rows are sorted by the activity's planned start. The flags that select tssoc200.osta
    // for orders select tssoc210.asta here.
    EXPECT_EQ(ordersql::AssignedServiceActivities(kOracle, "E01", settings, kStart, kEnd),
              QString(" SELECT tssoc210.*") + " FROM tssoc210, tssoc200, tssoc206 WHERE tssoc210.orno = tssoc200.orno "
                  + " AND tssoc206.orno = tssoc200.orno AND tssoc206.acln = tssoc210.acln "
                  + " AND tssoc206.emno = 'E01'" + " AND tssoc200.ityn = 0 " + " AND (" + " tssoc210.asta = 10 "
                  + " OR " + " tssoc210.asta = 15 " + " )" + " AND " + kToChar + "tssoc206.pstm" + kSuffix
                  + " >= '2024-03-11 00:00:00'" + " AND " + kToChar + "tssoc206.pstm" + kSuffix
                  + " <= '2024-03-15 23:59:59'" + " AND tssoc206.pstm IS NOT NULL  " + " ORDER BY tssoc210.pstm ");
}

TEST(OracleText, PlannedActivitiesAndCalendarLines)
{
    UserSettingsRec settings = OnlyStatuses({&UserSettingsRec::vfrp, &UserSettingsRec::vfip});
    settings.scse = "^C01";
    // The outer join keeps plans that have no activity; their asta comes back as NULL. The
    // department is tested on the plan's configuration in tscfg220. The flag vfip gives a plain
    // status test here, while the statement by objects adds a test on orno.
    EXPECT_EQ(plansql::SpcPlans(kOracle, settings, kStart, kEnd),
              QString(" SELECT tsspc200.* , tssoc210.asta FROM tsspc200, tssoc210, tscfg220 WHERE ")
                  + "tssoc210.orno(+) = tsspc200.orno AND tssoc210.acln(+) = tsspc200.acln" + " AND "
                  + " tsspc200.ccfg = tscfg220.ccfg " + " AND tscfg220.cwoc IN ('C01')" + " AND ("
                  + " tsspc200.stat = 5 " + " OR " + " ( tsspc200.stat = 15) " + " )" + " AND " + kToChar
                  + "tsspc200.psct" + kSuffix + " >= '2024-03-11 00:00:00'" + " AND " + kToChar + "tsspc200.psct"
                  + kSuffix + " <= '2024-03-15 23:59:59'" + " ORDER BY tsspc200.ccfg, tsspc200.psct ");
    EXPECT_TRUE(plansql::SpcPlansByObjects(kOracle, settings, "CF'5", kOpen, kOpen)
                    .endsWith(" AND tsspc200.ccfg = 'CF''5' AND tscfg220.cwoc IN ('C01') AND ( tsspc200.stat = 5  OR "
                              " ( tsspc200.stat = 15 AND tsspc200.orno = '' )  ) ORDER BY tsspc200.crob, "
                              "tsspc200.oseq, tsspc200.psct "));
    // With no status selected the result is an empty text, not a statement without a status
    // condition, which would return plans of every status.
    EXPECT_EQ(plansql::SpcPlans(kOracle, OnlyStatuses({}), kStart, kEnd), "");

    settings.avse = "^AV1";
    // The text holds only a day although the mask includes a time; Oracle then takes midnight.
    const QString d14 = "TO_DATE( '2024-03-11', 'yyyy-mm-dd HH24:MI:SS')";
    const QString d15 = "TO_DATE( '2024-03-15', 'yyyy-mm-dd HH24:MI:SS')";
    // A calendar row matches when it starts in the period, ends in it or spans it. One from 10 to
    // 16 March fails the first two tests and is found only by the third. The calendar is a bound
    // parameter, so the caller has to supply it on execution. Departments and statuses in the
    // settings play no part.
    EXPECT_EQ(plansql::CalendarLines(kOracle, settings, kStart, kEnd),
              QString(" SELECT ccal, ract, ustm, uftm, ahrs FROM tcccp030 WHERE tcccp030.ccal = ?") + " AND "
                  + " ((tcccp030.ustm >= " + d14 + " AND " + " tcccp030.ustm <= " + d15 + ") OR ("
                  + "tcccp030.uftm >= " + d14 + " AND " + "tcccp030.uftm <= " + d15 + ") OR " + " ( tcccp030.ustm < "
                  + d14 + " AND " + "tcccp030.uftm > " + d15 + "))" + " AND tcccp030.ract IN ('AV1')"
                  + " ORDER BY tcccp030.ccal, tcccp030.ract, tcccp030.ustm  ");
    EXPECT_TRUE(plansql::CalendarLines(kServer, settings, kStart, kEnd)
                    .contains("((tcccp030.ustm >= {d  '2024-03-11'} AND  tcccp030.ustm <= {d  '2024-03-15'})"));
}
