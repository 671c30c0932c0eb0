/*
 * Builds the SQL text of the planning writes and runs none of it. Lists of column names and member
 * pointers turn a record into ColumnValues, from which Update and Insert make a statement, with
 * small key builders supplying the WHERE. A change goes further: it compares the record with the
 * one read, sets the columns whose literals differ and requires that they still hold the values
 * read. The dialect passed in decides how texts and dates are written. No state is kept between
 * calls beyond constant names and column lists.
 */
#include "vuvidovur/database/planningwritesql.h"

#include "vuvidovur/database/columnvalues.h"
#include "vuvidovur/database/columnwidths.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/memberfields.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/serviceorder.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace vuvidovur::database {

using namespace records;

namespace writesql {

namespace {

const QString kOrders = QStringLiteral("tssoc200");
const QString kActivities = QStringLiteral("tssoc210");
const QString kPlans = QStringLiteral("tsspc200");
const QString kLines = QStringLiteral("tssoc206");
// Goes in front of column names in conditions on the lines table, including those handed out as
// text and completed later.
const QString kLineQualifier = QStringLiteral("tssoc206.");

// A column name paired with the record member that feeds it. The member is a variant of pointer
// types, so code using it goes through std::visit.
template<typename Rec>
using Columns = std::vector<ColumnMember<Rec>>;

// The SET list of an order write, in its order.
const Columns<ServiceOrderRec> &OrderColumns()
{
    using R = ServiceOrderRec;
    // Built once, on first use. A column added here joins both the full write and the comparison
    // of a change. The key orno is left out, as it selects the row.
    static const Columns<R> columns{{"ccfg", &R::ccfg}, {"osta", &R::osta}, {"cwoc", &R::cwoc}, {"csar", &R::csar},
                                    {"emno", &R::emno}, {"blyn", &R::blyn}, {"ityn", &R::ityn}, {"crit", &R::crit},
                                    {"emer", &R::emer}, {"ordu", &R::ordu}, {"tvdu", &R::tvdu}, {"pstm", &R::pstm},
                                    {"pftm", &R::pftm}, {"estm", &R::estm}, {"lftm", &R::lftm}, {"otim", &R::otim},
                                    {"appo", &R::appo}, {"rsrp", &R::rsrp}, {"ract", &R::ract}, {"tstm", &R::tstm},
                                    {"astm", &R::astm}, {"aftm", &R::aftm}};
    return columns;
}

// The SET list of an activity write, in its order.
const Columns<ActivityRec> &ActivityColumns()
{
    using R = ActivityRec;
    // Here orno and acln are the key and therefore missing from the list.
    static const Columns<R> columns{{"asta", &R::asta}, {"dsca", &R::dsca}, {"crac", &R::crac}, {"cstp", &R::cstp},
                                    {"cagr", &R::cagr}, {"ccfg", &R::ccfg}, {"crob", &R::crob}, {"oseq", &R::oseq},
                                    {"ccll", &R::ccll}, {"crtc", &R::crtc}, {"prpr", &R::prpr}, {"cupr", &R::cupr},
                                    {"obpr", &R::obpr}, {"cprl", &R::cprl}, {"cstn", &R::cstn}, {"skla", &R::skla},
                                    {"sklb", &R::sklb}, {"sklc", &R::sklc}, {"acdu", &R::acdu}, {"appo", &R::appo},
                                    {"estm", &R::estm}, {"pstm", &R::pstm}, {"pftm", &R::pftm}, {"lftm", &R::lftm},
                                    {"astm", &R::astm}, {"aftm", &R::aftm}};
    return columns;
}

// The SET list of a planned-activity write, in its order.
const Columns<PlannedActivityRec> &PlanColumns()
{
    using R = PlannedActivityRec;
    // In this table orno and acln are ordinary values that a write may change; the key is ccfg,
    // crac and aseq.
    static const Columns<R> columns{{"dsca", &R::dsca}, {"cagr", &R::cagr}, {"cstp", &R::cstp}, {"cwoc", &R::cwoc},
                                    {"crob", &R::crob}, {"oseq", &R::oseq}, {"esct", &R::esct}, {"psct", &R::psct},
                                    {"pfct", &R::pfct}, {"lfct", &R::lfct}, {"adur", &R::adur}, {"trtm", &R::trtm},
                                    {"skla", &R::skla}, {"sklb", &R::sklb}, {"sklc", &R::sklc}, {"orno", &R::orno},
                                    {"acln", &R::acln}, {"stat", &R::stat}, {"appo", &R::appo}};
    return columns;
}

// The planned start and finish, which a change sets together.
bool IsPlannedTime(const char *column)
{
    // Compares the characters; == on two const char pointers would compare addresses.
    return qstrcmp(column, "pstm") == 0 || qstrcmp(column, "pftm") == 0;
}

// The literal of a value by the literal rules; a flag is 1 or 0.
QString Literal(const SqlDialect &d, const QString &value)
{
    // The overload is picked by the member's type, so a member of a new type needs an overload
    // here and one of StillAsRead.
    return d.text(value);
}
QString Literal(const SqlDialect &, qint32 value)
{
    return SqlDialect::integer(value);
}
QString Literal(const SqlDialect &, double value)
{
    return SqlDialect::number(value);
}
QString Literal(const SqlDialect &, quint8 flag)
{
    return BoolToSqlText(flag);
}
QString Literal(const SqlDialect &d, const core::OleDateTime &value)
{
    return d.dateTime(value);
}

// Adds one column with the record's value. Text is handed to AddText as it is, together with the
// dialect, while other types arrive as finished literals.
template<typename Rec>
void AddMember(ColumnValues &values, const SqlDialect &d, const Rec &record, const ColumnMember<Rec> &column)
{
    std::visit(
        [&](auto member) {
            const QString name = QString::fromLatin1(column.column);
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(record.*member)>, QString>)
                values.AddText(name, d, record.*member);
            else
                values.Add(name, Literal(d, record.*member));
        },
        column.member);
}

// Keeps the order of the column list, so the same list gives the same SET order each time.
template<typename Rec>
ColumnValues MemberValues(const SqlDialect &d, const Rec &record, const Columns<Rec> &columns)
{
    ColumnValues values;
    for (const ColumnMember<Rec> &column : columns)
        AddMember(values, d, record, column);
    return values;
}

// Whether the record would write another value into the column than the one read.
template<typename Rec>
bool Differs(const SqlDialect &d, const Rec &record, const Rec &asRead, const ColumnMember<Rec> &column)
{
    // Literals are compared rather than raw values: a difference too small to show in the SQL text
    // does not count as a change, since writing it would send the same text again.
    return std::visit([&](auto member) { return Literal(d, record.*member) != Literal(d, asRead.*member); },
                      column.member);
}

// Picks the columns for a change in list order. If either planned time differs, both are taken:
// with a start moved from 08:00 to 09:00 and a finish left at 10:00, both are set and both are
// checked, so a finish altered by another writer also stops the change.
template<typename Rec>
Columns<Rec> ChangedColumns(const SqlDialect &d, const Rec &record, const Rec &asRead, const Columns<Rec> &all)
{
    const bool plannedTimes = std::any_of(all.begin(), all.end(), [&](const ColumnMember<Rec> &column) {
        return IsPlannedTime(column.column) && Differs(d, record, asRead, column);
    });
    Columns<Rec> changed;
    for (const ColumnMember<Rec> &column : all)
        if (Differs(d, record, asRead, column) || (plannedTimes && IsPlannedTime(column.column)))
            changed.push_back(column);
    return changed;
}

// The key condition followed by "each changed column still holds the value read".
template<typename Rec>
QString ChangeCondition(const SqlDialect &d, const QString &table, const ColumnValues &key, const Rec &asRead,
                        const Columns<Rec> &changed)
{
    // Unchanged columns stay out of the condition, so another writer's edit to one of them does
    // not block this change.
    QString condition = key.Conditions(table + QLatin1Char('.'));
    for (const ColumnMember<Rec> &column : changed)
        std::visit(
            [&](auto member) {
                // Tests the old value from asRead, whereas SET carries the new one. For crit going
                // from A to B the statement sets B where crit is still A.
                condition +=
                    QStringLiteral(" AND ")
                    + StillAsRead(d, table + QLatin1Char('.') + QString::fromLatin1(column.column), asRead.*member);
            },
            column.member);
    return condition;
}

// CheckFits sees the values to be written but not the condition, which is already text here. The
// condition must not be empty, as it directly follows WHERE.
QString Update(const QString &table, const ColumnValues &set, const QString &condition)
{
    columnwidths::CheckFits(table, set);
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + set.SetList() + QStringLiteral(" WHERE ")
           + condition;
}

// SET names its columns unqualified, the one form every engine takes.
QString Update(const QString &table, const ColumnValues &set, const ColumnValues &where)
{
    return Update(table, set, where.Conditions(table + QLatin1Char('.')));
}

// The key and the new values come from the caller and record; asRead serves for the comparison and
// the condition.
template<typename Rec>
QString Change(const SqlDialect &d, const QString &table, const ColumnValues &key, const Rec &record, const Rec &asRead,
               const Columns<Rec> &all)
{
    const Columns<Rec> changed = ChangedColumns(d, record, asRead, all);
    // An empty string stands for "nothing to write"; it must not be executed, and WriteChange
    // tests for it first.
    if (changed.empty())
        return {};
    return Update(table, MemberValues(d, record, changed), ChangeCondition(d, table, key, asRead, changed));
}

// Column names and values come from the same ColumnValues, which keeps the two lists in step.
QString Insert(const QString &table, const ColumnValues &values)
{
    columnwidths::CheckFits(table, values);
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + values.ColumnList(QStringLiteral(","))
           + QStringLiteral(") VALUES (") + values.ValueList(QStringLiteral(",")) + QLatin1Char(')');
}

ColumnValues OrderKey(const SqlDialect &d, const QString &orno)
{
    return {{QStringLiteral("orno"), d.text(orno)}};
}

// Used for the lines table as well, where it matches all lines of the activity because asln is not
// part of it.
ColumnValues ActivityKey(const SqlDialect &d, const QString &orno, qint32 acln)
{
    return {{QStringLiteral("orno"), d.text(orno)}, {QStringLiteral("acln"), SqlDialect::integer(acln)}};
}

// Includes the activity, so a line of the same number stored under another acln does not match.
ColumnValues LineKey(const SqlDialect &d, const ActivityRec &line)
{
    ColumnValues key = ActivityKey(d, line.orno, line.acln);
    key.Add(QStringLiteral("asln"), SqlDialect::integer(line.asln));
    return key;
}

// Identifies a plan by ccfg, crac and aseq. These do not occur in PlanColumns, so a plan write
// leaves its key alone.
ColumnValues PlanKey(const SqlDialect &d, const PlannedActivityRec &plan)
{
    return {{QStringLiteral("ccfg"), d.text(plan.ccfg)},
            {QStringLiteral("crac"), d.text(plan.crac)},
            {QStringLiteral("aseq"), SqlDialect::integer(plan.aseq)}};
}

// The line's own times after its engineer, in column order.
ColumnValues LineTimes(const SqlDialect &d, const ActivityRec &line)
{
    // One ActivityRec carries two sets of times. The line's pstm, pftm, astm and aftm columns take
    // the assignment members, not the members of the same name, which belong to the activity.
    return {{QStringLiteral("dltm"), d.dateTime(line.dltm)},
            {QStringLiteral("actm"), d.dateTime(line.actm)},
            {QStringLiteral("rjtm"), d.dateTime(line.rjtm)},
            {QStringLiteral("pstm"), d.dateTime(line.assignmentPstm)},
            {QStringLiteral("pftm"), d.dateTime(line.assignmentPftm)},
            {QStringLiteral("astm"), d.dateTime(line.assignmentAstm)},
            {QStringLiteral("aftm"), d.dateTime(line.assignmentAftm)},
            {QStringLiteral("jctm"), d.dateTime(line.jctm)},
            {QStringLiteral("ltct"), d.dateTime(line.ltct)}};
}

// A NULL reads as the empty value: "(column IS NULL OR column<comparison>)".
QString NullOr(const QString &column, const QString &comparison)
{
    // In SQL a comparison with NULL is not true, so a plain "= 0" would miss a NULL that was read
    // as 0. The parentheses keep the OR from breaking up the AND conditions around it.
    return QStringLiteral("(") + column + QStringLiteral(" IS NULL OR ") + column + comparison + QLatin1Char(')');
}

} // namespace

// An empty text may have been read from a NULL or from an empty column, so both are accepted;
// other texts must be equal.
QString StillAsRead(const SqlDialect &d, const QString &column, const QString &value)
{
    if (value.isEmpty())
        return NullOr(column, QStringLiteral(" = ") + d.text(value));
    return column + QStringLiteral(" = ") + d.text(value);
}

// Zero also accepts NULL: 0 gives "(column IS NULL OR column = 0)", 5 gives "column = 5".
QString StillAsRead(const SqlDialect &, const QString &column, qint32 value)
{
    if (value == 0)
        return NullOr(column, QStringLiteral(" = 0"));
    return column + QStringLiteral(" = ") + SqlDialect::integer(value);
}

QString StillAsRead(const SqlDialect &, const QString &column, double value)
{
    // Engines need not turn a 17-digit literal into exactly the double they handed out.
    const double tolerance = std::max(std::fabs(value), 1.0) * 1e-12;
    // Seventeen significant digits keep the two bounds apart. With the six digits QString::number
    // uses by default, 2.5 plus and minus its tolerance would both print as 2.5.
    const auto text = [](double bound) { return QString::number(bound, 'g', 17); };
    const QString between =
        QStringLiteral(" BETWEEN ") + text(value - tolerance) + QStringLiteral(" AND ") + text(value + tolerance);
    // The tolerance grows with the value but not below 1e-12: 1000 allows 1e-9 either way, while
    // 0.25 and 0 allow 1e-12. Zero accepts NULL as well.
    return value == 0.0 ? NullOr(column, between) : column + between;
}

// A set flag matches whatever nonzero number the column holds, so a stored 2 still agrees with a
// flag read as 1. An unset flag matches 0 or NULL.
QString StillAsRead(const SqlDialect &, const QString &column, quint8 flag)
{
    if (flag != 0)
        return column + QStringLiteral(" <> 0");
    return NullOr(column, QStringLiteral(" = 0"));
}

QString StillAsRead(const SqlDialect &d, const QString &column, const core::OleDateTime &value)
{
    // An invalid time was a NULL in the row, and "= NULL" would not match it.
    if (!value.isValid())
        return column + QStringLiteral(" IS NULL");
    // Times are counted in days, so 1/86400 is one second. A value read as 08:00:00 matches from
    // 08:00:00 up to but not including 08:00:01, which lets a column with fractions of a second,
    // such as 08:00:00.4, still match.
    const core::OleDateTime nextSecond(value.days() + 1.0 / 86400.0);
    return QStringLiteral("(") + column + QStringLiteral(" >= ") + d.dateTime(value) + QStringLiteral(" AND ") + column
           + QStringLiteral(" < ") + d.dateTime(nextSecond) + QLatin1Char(')');
}

// Sets the full column list under the key alone, so it also replaces what others wrote since the
// order was read. OrderChange is the form that checks for that.
QString OrderUpdate(const SqlDialect &d, const ServiceOrderRec &o)
{
    return Update(kOrders, MemberValues(d, o, OrderColumns()), OrderKey(d, o.orno));
}

// Touches the single column ityn and needs no more of the order than its number.
QString InterruptUpdate(const SqlDialect &d, const QString &orno, int interrupted)
{
    return Update(kOrders, {{QStringLiteral("ityn"), SqlDialect::integer(interrupted)}}, OrderKey(d, orno));
}

// Serves to tell a missing order from one that another writer changed, after an UPDATE matched no
// row.
QString OrderRow(const SqlDialect &d, const QString &orno)
{
    return QStringLiteral("SELECT tssoc200.orno FROM tssoc200 WHERE ")
           + OrderKey(d, orno).Conditions(QStringLiteral("tssoc200."));
}

// Like OrderUpdate, writes the whole list without comparing it with earlier values.
QString ActivityUpdate(const SqlDialect &d, const ActivityRec &a)
{
    return Update(kActivities, MemberValues(d, a, ActivityColumns()), ActivityKey(d, a.orno, a.acln));
}

QString ActivityStatusAndTimesUpdate(const SqlDialect &d, const ActivityRec &a)
{
    using R = ActivityRec;
    // A subset of ActivityColumns; a column left out here keeps its stored value.
    const Columns<R> columns{
        {"asta", &R::asta}, {"estm", &R::estm}, {"pstm", &R::pstm}, {"pftm", &R::pftm}, {"lftm", &R::lftm}};
    return Update(kActivities, MemberValues(d, a, columns), ActivityKey(d, a.orno, a.acln));
}

QString ActivityRow(const SqlDialect &d, const QString &orno, qint32 acln)
{
    return QStringLiteral("SELECT tssoc210.* FROM tssoc210 WHERE ")
           + ActivityKey(d, orno, acln).Conditions(QStringLiteral("tssoc210."));
}

// Sets orno to the value it already has. The data stays the same, but the statement counts as a
// write to the row, so an engine that locks written rows holds it until the transaction ends.
QString OrderHold(const SqlDialect &d, const QString &orno)
{
    return Update(kOrders, OrderKey(d, orno), OrderKey(d, orno));
}

// Does the same for an activity, with both key columns set to themselves.
QString ActivityHold(const SqlDialect &d, const QString &orno, qint32 acln)
{
    return Update(kActivities, ActivityKey(d, orno, acln), ActivityKey(d, orno, acln));
}

// The key is taken from order, so asRead must be an earlier state of that same order. Gives an
// empty string if no column differs.
QString OrderChange(const SqlDialect &d, const ServiceOrderRec &order, const ServiceOrderRec &asRead)
{
    return Change(d, kOrders, OrderKey(d, order.orno), order, asRead, OrderColumns());
}

// The planned start and finish appear here either together or not at all.
QString ActivityChange(const SqlDialect &d, const ActivityRec &activity, const ActivityRec &asRead)
{
    return Change(d, kActivities, ActivityKey(d, activity.orno, activity.acln), activity, asRead, ActivityColumns());
}

// Compares date literals just as ChangedColumns does, so this is true exactly when the change
// statement sets the planned times.
bool PlannedTimesChanged(const SqlDialect &d, const ActivityRec &activity, const ActivityRec &asRead)
{
    return d.dateTime(activity.pstm) != d.dateTime(asRead.pstm) || d.dateTime(activity.pftm) != d.dateTime(asRead.pftm);
}

QString PlannedActivityRow(const SqlDialect &d, const PlannedActivityRec &plan)
{
    return QStringLiteral("SELECT tsspc200.* FROM tsspc200 WHERE ")
           + PlanKey(d, plan).Conditions(QStringLiteral("tsspc200."));
}

// Writes the full list without a check against values read earlier.
QString PlannedActivityUpdate(const SqlDialect &d, const PlannedActivityRec &p)
{
    return Update(kPlans, MemberValues(d, p, PlanColumns()), PlanKey(d, p));
}

// Sets no order among the lines, so with several of them the first row may be whichever the engine
// returns first.
QString AssignmentLineNumber(const SqlDialect &d, const QString &orno, qint32 acln)
{
    return QStringLiteral("SELECT tssoc206.asln FROM tssoc206 WHERE ")
           + ActivityKey(d, orno, acln).Conditions(kLineQualifier);
}

// Takes the times from the assignment members, so a caller holding just activity times has to copy
// them there first, as GiveLinesActivityTimes does. Engineer and other times of the lines stay.
QString AssignmentTimesUpdate(const SqlDialect &d, const ActivityRec &a)
{
    return Update(kLines,
                  {{QStringLiteral("pstm"), d.dateTime(a.assignmentPstm)},
                   {QStringLiteral("pftm"), d.dateTime(a.assignmentPftm)}},
                  ActivityKey(d, a.orno, a.acln));
}

QString AssignmentLineKeys(const SqlDialect &d, const QString &orno, qint32 acln)
{
    return QStringLiteral("SELECT tssoc206.orno, tssoc206.acln, tssoc206.asln FROM tssoc206 WHERE ")
           + ActivityKey(d, orno, acln).Conditions(kLineQualifier);
}

// Sets the engineer and all nine line times, so the record must be complete: a time left unset in
// it replaces the stored one.
QString AssignmentLineUpdate(const SqlDialect &d, const ActivityRec &line)
{
    ColumnValues set;
    set.AddText(QStringLiteral("emno"), d, line.assignmentEmno);
    set.Append(LineTimes(d, line));
    return Update(kLines, set, LineKey(d, line));
}

// Writes the same values as AssignmentLineUpdate plus the three key columns.
QString AssignmentLineInsert(const SqlDialect &d, const ActivityRec &line)
{
    ColumnValues values;
    values.AddText(QStringLiteral("orno"), d, line.orno);
    values.Add(QStringLiteral("asln"), SqlDialect::integer(line.asln));
    values.Add(QStringLiteral("acln"), SqlDialect::integer(line.acln));
    values.AddText(QStringLiteral("emno"), d, line.assignmentEmno);
    values.Append(LineTimes(d, line));
    return Insert(kLines, values);
}

// The condition leaves out acln and SET includes it, which is how a line moves to another activity
// while keeping its number. Its times are not touched.
QString AssignmentEngineerUpdate(const SqlDialect &d, const QString &orno, qint32 asln, qint32 acln,
                                 const QString &emno)
{
    ColumnValues set;
    set.AddText(QStringLiteral("emno"), d, emno);
    set.Add(QStringLiteral("acln"), SqlDialect::integer(acln));
    return Update(kLines, set,
                  {{QStringLiteral("orno"), d.text(orno)}, {QStringLiteral("asln"), SqlDialect::integer(asln)}});
}

// Fills the planned times alone among the line's times; the columns not named get the table's
// defaults.
QString AssignmentEngineerInsert(const SqlDialect &d, const QString &orno, qint32 asln, qint32 acln,
                                 const QString &emno, const core::OleDateTime &pstm, const core::OleDateTime &pftm)
{
    ColumnValues values;
    values.AddText(QStringLiteral("orno"), d, orno);
    values.Add(QStringLiteral("asln"), SqlDialect::integer(asln));
    values.Add(QStringLiteral("acln"), SqlDialect::integer(acln));
    values.AddText(QStringLiteral("emno"), d, emno);
    values.Add(QStringLiteral("pstm"), d.dateTime(pstm));
    values.Add(QStringLiteral("pftm"), d.dateTime(pftm));
    return Insert(kLines, values);
}

// A line whose number is now used under another activity is not deleted, because acln is part of
// the key.
QString AssignmentLineDelete(const SqlDialect &d, const ActivityRec &line)
{
    return QStringLiteral("DELETE FROM tssoc206 WHERE ") + LineKey(d, line).Conditions(kLineQualifier);
}

// Text shared by the key query and the DELETE. An acln of 20 limits it to that activity; 0 or less
// leaves the order number as the one condition.
QString OrderLinesCondition(const SqlDialect &d, const QString &orno, qint32 acln)
{
    ColumnValues condition = OrderKey(d, orno);
    if (acln > 0)
        condition.Add(QStringLiteral("acln"), SqlDialect::integer(acln));
    return condition.Conditions(kLineQualifier);
}

// Works like OrderLinesCondition, narrowed to one engineer.
QString EngineerLinesCondition(const SqlDialect &d, const QString &orno, qint32 acln, const QString &emno)
{
    ColumnValues condition = OrderKey(d, orno);
    condition.Add(QStringLiteral("emno"), d.text(emno));
    if (acln > 0)
        condition.Add(QStringLiteral("acln"), SqlDialect::integer(acln));
    return condition.Conditions(kLineQualifier);
}

// Finds the line number on an activity other than acln. With acln 20, rows holding 10 or NULL
// match and a row holding 20 does not; NULL needs its own test because "<> 20" is not true for it.
QString LineOnOtherActivityCondition(const SqlDialect &d, const QString &orno, qint32 asln, qint32 acln)
{
    ColumnValues condition = OrderKey(d, orno);
    condition.Add(QStringLiteral("asln"), SqlDialect::integer(asln));
    return condition.Conditions(kLineQualifier) + QStringLiteral(" AND (tssoc206.acln IS NULL OR tssoc206.acln <> ")
           + SqlDialect::integer(acln) + QLatin1Char(')');
}

// The condition is inserted as it stands, so it must not be empty and its column names must fit
// tssoc206.
QString AssignmentLinesKeys(const QString &condition)
{
    return QStringLiteral("SELECT tssoc206.orno, tssoc206.asln, tssoc206.acln FROM tssoc206 WHERE ") + condition;
}

// Give it the same condition text as AssignmentLinesKeys, so that the lines deleted are those
// whose keys were read for the log.
QString AssignmentLinesDelete(const QString &condition)
{
    return QStringLiteral("DELETE FROM tssoc206 WHERE ") + condition;
}

} // namespace writesql

} // namespace vuvidovur::database
