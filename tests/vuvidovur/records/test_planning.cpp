/*
 * Checks how planned activities, assignments, employees, audit rows and calendar lines are filled
 * and looked up. Records are filled in two ways: Parse reads one delimited text, and
 * FillFromBinding reads named columns of a database row. Members are often given stale values
 * first, so a test can tell a field that was reset from one that was left alone. The list tests
 * add rows, search with a key record and check what Find writes back into that key. Padding
 * matters throughout, because some lookups ignore trailing blanks and others compare exactly.
 */
#include "recordtesthelpers.h"

#include "vuvidovur/records/assignment.h"
#include "vuvidovur/records/audit.h"
#include "vuvidovur/records/calendarline.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/plannedactivity.h"

using namespace vuvidovur::records;

using core::OleDateTime;
using erp_records::BuildRecord;
using odbc::FieldStatus;

namespace {

TEST(ErpRecordParsing, EveryPlannedActivityAndAssignmentFieldLandsInItsMember)
{
    using P = PlannedActivityRec;
    // Pairs each layout field name with the member it must reach, so two fields swapped in Parse
    // would show up. A field added to the layout needs an entry here too. The member trtm has no
    // entry: Parse leaves it alone, as the next test shows.
    const FieldMap<P> planned{{"ccfg", &P::ccfg}, {"crac", &P::crac}, {"aseq", &P::aseq}, {"dsca", &P::dsca},
                              {"cagr", &P::cagr}, {"cstp", &P::cstp}, {"cwoc", &P::cwoc}, {"crob", &P::crob},
                              {"oseq", &P::oseq}, {"esct", &P::esct}, {"psct", &P::psct}, {"pfct", &P::pfct},
                              {"lfct", &P::lfct}, {"adur", &P::adur}, {"skla", &P::skla}, {"sklb", &P::sklb},
                              {"sklc", &P::sklc}, {"appo", &P::appo}, {"stat", &P::stat}, {"orno", &P::orno},
                              {"acln", &P::acln}, {"asta", &P::asta}};
    ExpectEveryFieldArrives<P>(erp_records::PlannedActivityLayout(), planned,
                               [](P &r, const QString &t) { r.Parse(t); });

    using A = AssignmentRec;
    const FieldMap<A> assignment{{"orno", &A::orno}, {"asln", &A::asln}, {"emno", &A::emno}, {"acln", &A::acln}};
    ExpectEveryFieldArrives<A>(erp_records::AssignmentLayout(), assignment, [](A &r, const QString &t) { r.Parse(t); });
}

// Covers values that are not copied as they stand: a date of "0" gives an invalid esct, and an
// appo of "2" gives 0, while a stat of "10" simply becomes 10. The unnamed crac comes out empty.
TEST(ErpRecordParsing, PlannedActivityFlagTwoAndTravelTime)
{
    PlannedActivityRec planned;
    // Set before Parse because the text carries no travel time; the 1.5 must still be there
    // afterwards.
    planned.trtm = 1.5;
    planned.Parse(BuildRecord(erp_records::PlannedActivityLayout(),
                              {{"ccfg", "CFG"}, {"aseq", "3"}, {"esct", "0"}, {"appo", "2"}, {"stat", "10"}}));
    EXPECT_EQ(planned.ccfg, QStringLiteral("CFG"));
    EXPECT_EQ(planned.crac, QString());
    EXPECT_EQ(planned.aseq, 3);
    EXPECT_FALSE(planned.esct.isValid());
    EXPECT_EQ(planned.appo, 0);
    EXPECT_EQ(planned.stat, 10);
    EXPECT_DOUBLE_EQ(planned.trtm, 1.5);
}

TEST(ErpRecordParsing, AssignmentWithTwoFields)
{
    AssignmentRec assignment;
    assignment.emno = QStringLiteral("old");
    assignment.acln = 4;
    // The literal is split because a hex escape takes as many hex digits as follow it: "\x022"
    // would be the single character 0x22 instead of the separator 0x02 followed by the digit 2.
    assignment.Parse(QStringLiteral("SO1\x02"
                                    "2"));
    EXPECT_EQ(assignment.orno, QStringLiteral("SO1"));
    EXPECT_EQ(assignment.asln, 2);
    // The text ended after two fields, so the other two are reset, "old" to empty and 4 to 0,
    // rather than kept from the previous contents.
    EXPECT_EQ(assignment.emno, QString());
    EXPECT_EQ(assignment.acln, 0);

    // A blank text is different from a short one: it changes nothing, so orno keeps the value from
    // the first Parse.
    assignment.Parse(QStringLiteral("  "));
    EXPECT_EQ(assignment.orno, QStringLiteral("SO1"));
}

PlannedActivityRec planned(const char *ccfg, const char *crac, int aseq, const char *dsca = "")
{
    PlannedActivityRec p;
    p.ccfg = QString::fromLatin1(ccfg);
    p.crac = QString::fromLatin1(crac);
    p.aseq = aseq;
    p.dsca = QString::fromLatin1(dsca);
    return p;
}

// Find and Replace follow different matching rules on the same list. A caller that located a row
// with Find cannot assume that the same key will work for Replace.
TEST(PlannedActivityListTest, FindTrimsReplaceComparesExactly)
{
    CPlannedActivityList list;
    list.Add(planned("A1    ", "ACT  ", 1, "padded"));
    list.Add(planned("A1", "ACT", 2, "second"));

    // The unpadded key reaches the row stored as "A1    " and "ACT  ". Find fills in dsca, yet the
    // key's codes read without padding afterwards.
    PlannedActivityRec key = planned("A1", "ACT", 1);
    ASSERT_TRUE(list.Find(key));
    EXPECT_EQ(key.dsca, QStringLiteral("padded"));
    EXPECT_EQ(key.ccfg, QStringLiteral("A1"));
    EXPECT_EQ(key.crac, QStringLiteral("ACT"));

    // Here the padding is on the key and the stored row has none, so blanks are ignored on both
    // sides. The sequence number still has to be equal, which is why 3 finds nothing below.
    key = planned("A1  ", "ACT", 2);
    ASSERT_TRUE(list.Find(key));
    EXPECT_EQ(key.dsca, QStringLiteral("second"));

    key = planned("A1", "ACT", 3);
    EXPECT_FALSE(list.Find(key));

    // Row 1 is stored padded, so the unpadded old record matches no row and nothing is replaced.
    // Repeating the exact padding succeeds, and the new record takes the old one's place at the
    // front of the list.
    EXPECT_FALSE(list.Replace(planned("A1", "ACT", 1), planned("A1", "ACT", 1, "new")));
    EXPECT_TRUE(list.Replace(planned("A1    ", "ACT  ", 1), planned("A1", "ACT", 1, "new")));
    PlannedActivityRec out;
    ASSERT_TRUE(list.GetFirst(out));
    EXPECT_EQ(out.dsca, QStringLiteral("new"));
}

// Only four columns of the row are given values. Unlike Parse, this way of filling does deliver
// trtm.
TEST(PlannedActivityFill, NullColumnsAndGeneratedActivityStatus)
{
    const auto binding = std::make_shared<const odbc::Binding>(std::initializer_list<odbc::BoundColumn>{
        {"ccfg"}, {"crac"}, {"aseq"}, {"dsca"}, {"cagr"}, {"cstp"}, {"cwoc"}, {"crob"},
        {"oseq"}, {"esct"}, {"lfct"}, {"psct"}, {"pfct"}, {"adur"}, {"trtm"}, {"skla"},
        {"sklb"}, {"sklc"}, {"orno"}, {"acln"}, {"stat"}, {"appo"}, {"asta"}});
    odbc::BoundRow row(binding);
    row.setText("ccfg", QStringLiteral("CFG"));
    row.setNumber("trtm", 0.75);
    row.setInteger("asta", 15);
    row.setDate("psct", OleDateTime::fromParts(2024, 2, 3, 4, 5, 6));
    // Starts with codes and a sequence number so that the unset columns have something to
    // overwrite: crac goes from "y" to empty and aseq from 9 to 0.
    PlannedActivityRec p = planned("x", "y", 9);
    p.FillFromBinding(row);
    EXPECT_EQ(p.ccfg, QStringLiteral("CFG"));
    EXPECT_EQ(p.crac, QString());
    EXPECT_EQ(p.aseq, 0);
    EXPECT_DOUBLE_EQ(p.trtm, 0.75);
    EXPECT_EQ(p.asta, 15);
    EXPECT_EQ(p.psct, OleDateTime::fromParts(2024, 2, 3, 4, 5, 6));
    EXPECT_TRUE(p.esct.isNull());
}

// The column scen_ccal is present in only one of the two bindings, and FillFromBinding has to cope
// with both. Without it, serviceCenterCalendar is cleared, so "old" cannot survive when a record
// is reused.
TEST(EmployeeTest, ServiceCentreCalendarOnlyWhenJoined)
{
    const auto alone = std::make_shared<const odbc::Binding>(std::initializer_list<odbc::BoundColumn>{
        {"emno"}, {"dsca"}, {"cwoc"}, {"ccal"}, {"cadr"}, {"frmn"}, {"csar"}, {"ccar"}, {"ouser"}, {"mpod"}});
    const auto joined = std::make_shared<const odbc::Binding>(std::initializer_list<odbc::BoundColumn>{
        {"emno"}, {"dsca"}, {"cwoc"}, {"ccal"}, {"frmn"}, {"csar"}, {"mpod"}, {"scen_ccal"}});

    EmployeeRec engineer;
    engineer.serviceCenterCalendar = QStringLiteral("old");
    odbc::BoundRow row(alone);
    row.setText("emno", QStringLiteral("E1"));
    row.setNumber("mpod", 2.0);
    engineer.FillFromBinding(row);
    EXPECT_EQ(engineer.emno, QStringLiteral("E1"));
    EXPECT_DOUBLE_EQ(engineer.mpod, 2.0);
    EXPECT_EQ(engineer.ccal, QString());
    EXPECT_EQ(engineer.serviceCenterCalendar, QString());

    odbc::BoundRow joinedRow(joined);
    joinedRow.setText("scen_ccal", QStringLiteral("CAL-SC"));
    engineer.FillFromBinding(joinedRow);
    EXPECT_EQ(engineer.serviceCenterCalendar, QStringLiteral("CAL-SC"));
}

// The out list starts with one blank record. Two of the four engineers fit "CAL1 " once padding is
// ignored, "CAL1   " and "CAL1", which makes 1 + 2 = 3. The call returns 0 although it added two,
// so the result is not a count. A calendar nobody has leaves the list at 3 instead of emptying it.
TEST(EmployeeTest, CollectByCalendarAppends)
{
    CEmployeeList engineers;
    for (const char *calendar : {"CAL1   ", "CAL2", "CAL1", ""}) {
        EmployeeRec e;
        e.emno = QString::fromLatin1(calendar).trimmed() + QStringLiteral("-E");
        e.ccal = QString::fromLatin1(calendar);
        engineers.Add(e);
    }
    CEmployeeList out;
    out.Add(EmployeeRec());
    EXPECT_EQ(engineers.CollectByCalendar(QStringLiteral("CAL1 "), out), 0);
    EXPECT_EQ(out.GetCount(), 3);
    engineers.CollectByCalendar(QStringLiteral("NONE"), out);
    EXPECT_EQ(out.GetCount(), 3);
}

AuditRec audit(const char *action, const char *orno, int acln, int asln)
{
    AuditRec a;
    a.action = QString::fromLatin1(action);
    a.orno = QString::fromLatin1(orno);
    a.acln = acln;
    a.asln = asln;
    return a;
}

// A stored row decides how closely the key must fit. Order and activity number must always be
// equal, but the assignment line counts only if the row has one; a row with asln 0 accepts any
// line of its activity.
TEST(AuditListTest, FindMatchesByTheRowsOwnDepth)
{
    struct Case
    {
        const char *name;
        AuditRec key;
        bool found;
        const char *action;
    };
    CAuditList log;
    log.Add(audit("U", "1", 0, 0)); // an order row
    log.Add(audit("I", "1", 2, 3)); // an assignment line of activity 2
    log.Add(audit("D", "1", 2, 0)); // activity 2 itself
    log.Add(audit("U", "2", 5, 0));

    const Case cases[] = {
        {"order row", audit("", "1", 0, 0), true, "U"},
        {"assignment line with its number", audit("", "1", 2, 3), true, "I"},
        {"other assignment line finds the activity row", audit("", "1", 2, 7), true, "D"},
        {"activity row whatever the key's line", audit("", "2", 5, 9), true, "U"},
        {"no row of that activity", audit("", "1", 4, 0), false, ""},
        {"order numbers compare exactly", audit("", "1 ", 0, 0), false, ""},
    };
    for (const Case &c : cases) {
        // Find writes the matching row into its argument, so each case works on a copy of its
        // constant key.
        AuditRec key = c.key;
        EXPECT_EQ(log.Find(key), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(key.action, QString::fromLatin1(c.action)) << c.name;
        }
    }

    CAuditList onlyLine;
    onlyLine.Add(audit("I", "1", 2, 3));
    AuditRec key = audit("", "1", 2, 0);
    EXPECT_FALSE(onlyLine.Find(key));
}

// An unset ahrs becomes the text "0 hrs" rather than an empty string, while an unset ustm stays a
// null date. A value that is present passes through unchanged, in whatever wording it has.
TEST(CalendarLineTest, NullHoursRead0Hrs)
{
    const auto binding = std::make_shared<const odbc::Binding>(
        std::initializer_list<odbc::BoundColumn>{{"ccal"}, {"ract"}, {"ustm"}, {"uftm"}, {"ahrs"}});
    odbc::BoundRow row(binding);
    row.setText("ccal", QStringLiteral("CAL"));
    CalendarLineRec line;
    line.FillFromBinding(row);
    EXPECT_EQ(line.ccal, QStringLiteral("CAL"));
    EXPECT_EQ(line.ahrs, QStringLiteral("0 hrs"));
    EXPECT_TRUE(line.ustm.isNull());
    row.setText("ahrs", QStringLiteral("8 Hours 0 Minutes"));
    line.FillFromBinding(row);
    EXPECT_EQ(line.ahrs, QStringLiteral("8 Hours 0 Minutes"));
}

} // namespace
