#include "vuvidovur/database/planningwritesql.h"

#include "vuvidovur/database/columnvalues.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/serviceorder.h"

namespace writesql {

namespace {

QString Flag(quint8 value)
{
    return BoolToSqlText(value);
}

// SET names its columns unqualified, the one form every engine takes.
QString Update(const QString &table, const ColumnValues &set, const ColumnValues &where)
{
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + set.SetList()
           + QStringLiteral(" WHERE ") + where.Conditions(table + QLatin1Char('.'));
}

ColumnValues OrderKey(const SqlDialect &d, const QString &orno)
{
    return {{QStringLiteral("orno"), d.text(orno)}};
}

ColumnValues ActivityKey(const SqlDialect &d, const QString &orno, qint32 acln)
{
    return {{QStringLiteral("orno"), d.text(orno)}, {QStringLiteral("acln"), SqlDialect::integer(acln)}};
}

ColumnValues LineKey(const SqlDialect &d, const ActivityRec &line)
{
    ColumnValues key = ActivityKey(d, line.orno, line.acln);
    key.Add(QStringLiteral("asln"), SqlDialect::integer(line.asln));
    return key;
}

ColumnValues PlanKey(const SqlDialect &d, const PlannedActivityRec &plan)
{
    return {{QStringLiteral("ccfg"), d.text(plan.ccfg)},
            {QStringLiteral("crac"), d.text(plan.crac)},
            {QStringLiteral("aseq"), SqlDialect::integer(plan.aseq)}};
}

// The line's own times after its engineer, in column order.
ColumnValues LineTimes(const SqlDialect &d, const ActivityRec &line)
{
    return {{QStringLiteral("dltm"), d.dateTime(line.dltm)},           {QStringLiteral("actm"), d.dateTime(line.actm)},
            {QStringLiteral("rjtm"), d.dateTime(line.rjtm)},           {QStringLiteral("pstm"), d.dateTime(line.assignmentPstm)},
            {QStringLiteral("pftm"), d.dateTime(line.assignmentPftm)}, {QStringLiteral("astm"), d.dateTime(line.assignmentAstm)},
            {QStringLiteral("aftm"), d.dateTime(line.assignmentAftm)}, {QStringLiteral("jctm"), d.dateTime(line.jctm)},
            {QStringLiteral("ltct"), d.dateTime(line.ltct)}};
}

QString Insert(const QString &table, const ColumnValues &values)
{
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + values.ColumnList(QStringLiteral(","))
           + QStringLiteral(") VALUES (") + values.ValueList(QStringLiteral(",")) + QLatin1Char(')');
}

const QString kLines = QStringLiteral("tssoc206");
const QString kLineQualifier = QStringLiteral("tssoc206.");

} // namespace

QString OrderUpdate(const SqlDialect &d, const ServiceOrderRec &o)
{
    const ColumnValues set{
        {QStringLiteral("ccfg"), d.text(o.ccfg)},     {QStringLiteral("osta"), SqlDialect::integer(o.osta)},
        {QStringLiteral("cwoc"), d.text(o.cwoc)},     {QStringLiteral("csar"), d.text(o.csar)},
        {QStringLiteral("emno"), d.text(o.emno)},     {QStringLiteral("blyn"), Flag(o.blyn)},
        {QStringLiteral("ityn"), Flag(o.ityn)},       {QStringLiteral("crit"), d.text(o.crit)},
        {QStringLiteral("emer"), Flag(o.emer)},       {QStringLiteral("ordu"), SqlDialect::number(o.ordu)},
        {QStringLiteral("tvdu"), SqlDialect::number(o.tvdu)}, {QStringLiteral("pstm"), d.dateTime(o.pstm)},
        {QStringLiteral("pftm"), d.dateTime(o.pftm)}, {QStringLiteral("estm"), d.dateTime(o.estm)},
        {QStringLiteral("lftm"), d.dateTime(o.lftm)}, {QStringLiteral("otim"), Flag(o.otim)},
        {QStringLiteral("appo"), Flag(o.appo)},       {QStringLiteral("rsrp"), Flag(o.rsrp)},
        {QStringLiteral("ract"), d.dateTime(o.ract)}, {QStringLiteral("tstm"), d.dateTime(o.tstm)},
        {QStringLiteral("astm"), d.dateTime(o.astm)}, {QStringLiteral("aftm"), d.dateTime(o.aftm)}};
    return Update(QStringLiteral("tssoc200"), set, OrderKey(d, o.orno));
}

QString InterruptUpdate(const SqlDialect &d, const QString &orno, int interrupted)
{
    return Update(QStringLiteral("tssoc200"), {{QStringLiteral("ityn"), SqlDialect::integer(interrupted)}},
                  OrderKey(d, orno));
}

QString ActivityUpdate(const SqlDialect &d, const ActivityRec &a)
{
    const ColumnValues set{
        {QStringLiteral("asta"), SqlDialect::integer(a.asta)}, {QStringLiteral("dsca"), d.text(a.dsca)},
        {QStringLiteral("crac"), d.text(a.crac)},              {QStringLiteral("cstp"), d.text(a.cstp)},
        {QStringLiteral("cagr"), d.text(a.cagr)},              {QStringLiteral("ccfg"), d.text(a.ccfg)},
        {QStringLiteral("crob"), d.text(a.crob)},              {QStringLiteral("oseq"), SqlDialect::integer(a.oseq)},
        {QStringLiteral("ccll"), d.text(a.ccll)},              {QStringLiteral("crtc"), d.text(a.crtc)},
        {QStringLiteral("prpr"), SqlDialect::integer(a.prpr)}, {QStringLiteral("cupr"), SqlDialect::integer(a.cupr)},
        {QStringLiteral("obpr"), SqlDialect::integer(a.obpr)}, {QStringLiteral("cprl"), d.text(a.cprl)},
        {QStringLiteral("cstn"), d.text(a.cstn)},              {QStringLiteral("skla"), d.text(a.skla)},
        {QStringLiteral("sklb"), d.text(a.sklb)},              {QStringLiteral("sklc"), d.text(a.sklc)},
        {QStringLiteral("acdu"), SqlDialect::number(a.acdu)},  {QStringLiteral("appo"), Flag(a.appo)},
        {QStringLiteral("estm"), d.dateTime(a.estm)},          {QStringLiteral("pstm"), d.dateTime(a.pstm)},
        {QStringLiteral("pftm"), d.dateTime(a.pftm)},          {QStringLiteral("lftm"), d.dateTime(a.lftm)},
        {QStringLiteral("astm"), d.dateTime(a.astm)},          {QStringLiteral("aftm"), d.dateTime(a.aftm)}};
    return Update(QStringLiteral("tssoc210"), set, ActivityKey(d, a.orno, a.acln));
}

QString ActivityRow(const SqlDialect &d, const QString &orno, qint32 acln)
{
    return QStringLiteral("SELECT tssoc210.* FROM tssoc210 WHERE ")
           + ActivityKey(d, orno, acln).Conditions(QStringLiteral("tssoc210."));
}

QString PlannedActivityRow(const SqlDialect &d, const PlannedActivityRec &plan)
{
    return QStringLiteral("SELECT tsspc200.* FROM tsspc200 WHERE ") + PlanKey(d, plan).Conditions(QStringLiteral("tsspc200."));
}

QString PlannedActivityUpdate(const SqlDialect &d, const PlannedActivityRec &p)
{
    const ColumnValues set{
        {QStringLiteral("dsca"), d.text(p.dsca)},              {QStringLiteral("cagr"), d.text(p.cagr)},
        {QStringLiteral("cstp"), d.text(p.cstp)},              {QStringLiteral("cwoc"), d.text(p.cwoc)},
        {QStringLiteral("crob"), d.text(p.crob)},              {QStringLiteral("oseq"), SqlDialect::integer(p.oseq)},
        {QStringLiteral("esct"), d.dateTime(p.esct)},          {QStringLiteral("psct"), d.dateTime(p.psct)},
        {QStringLiteral("pfct"), d.dateTime(p.pfct)},          {QStringLiteral("lfct"), d.dateTime(p.lfct)},
        {QStringLiteral("adur"), SqlDialect::number(p.adur)},  {QStringLiteral("trtm"), SqlDialect::number(p.trtm)},
        {QStringLiteral("skla"), d.text(p.skla)},              {QStringLiteral("sklb"), d.text(p.sklb)},
        {QStringLiteral("sklc"), d.text(p.sklc)},              {QStringLiteral("orno"), d.text(p.orno)},
        {QStringLiteral("acln"), SqlDialect::integer(p.acln)}, {QStringLiteral("stat"), SqlDialect::integer(p.stat)},
        {QStringLiteral("appo"), Flag(p.appo)}};
    return Update(QStringLiteral("tsspc200"), set, PlanKey(d, p));
}

QString AssignmentLineNumber(const SqlDialect &d, const QString &orno, qint32 acln)
{
    return QStringLiteral("SELECT tssoc206.asln FROM tssoc206 WHERE ") + ActivityKey(d, orno, acln).Conditions(kLineQualifier);
}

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

QString AssignmentLineUpdate(const SqlDialect &d, const ActivityRec &line)
{
    ColumnValues set{{QStringLiteral("emno"), d.text(line.assignmentEmno)}};
    set.Append(LineTimes(d, line));
    return Update(kLines, set, LineKey(d, line));
}

QString AssignmentLineInsert(const SqlDialect &d, const ActivityRec &line)
{
    ColumnValues values{{QStringLiteral("orno"), d.text(line.orno)},
                        {QStringLiteral("asln"), SqlDialect::integer(line.asln)},
                        {QStringLiteral("acln"), SqlDialect::integer(line.acln)},
                        {QStringLiteral("emno"), d.text(line.assignmentEmno)}};
    values.Append(LineTimes(d, line));
    return Insert(kLines, values);
}

QString AssignmentEngineerUpdate(const SqlDialect &d, const QString &orno, qint32 asln, qint32 acln,
                                 const QString &emno)
{
    return Update(kLines, {{QStringLiteral("emno"), d.text(emno)}, {QStringLiteral("acln"), SqlDialect::integer(acln)}},
                  {{QStringLiteral("orno"), d.text(orno)}, {QStringLiteral("asln"), SqlDialect::integer(asln)}});
}

QString AssignmentEngineerInsert(const SqlDialect &d, const QString &orno, qint32 asln, qint32 acln,
                                 const QString &emno, const odbc::OleDateTime &pstm, const odbc::OleDateTime &pftm)
{
    return Insert(kLines, {{QStringLiteral("orno"), d.text(orno)},
                           {QStringLiteral("asln"), SqlDialect::integer(asln)},
                           {QStringLiteral("acln"), SqlDialect::integer(acln)},
                           {QStringLiteral("emno"), d.text(emno)},
                           {QStringLiteral("pstm"), d.dateTime(pstm)},
                           {QStringLiteral("pftm"), d.dateTime(pftm)}});
}

QString AssignmentLineDelete(const SqlDialect &d, const ActivityRec &line)
{
    return QStringLiteral("DELETE FROM tssoc206 WHERE ") + LineKey(d, line).Conditions(kLineQualifier);
}

QString OrderLinesCondition(const SqlDialect &d, const QString &orno, qint32 acln)
{
    ColumnValues condition = OrderKey(d, orno);
    if (acln > 0)
        condition.Add(QStringLiteral("acln"), SqlDialect::integer(acln));
    return condition.Conditions(kLineQualifier);
}

QString EngineerLinesCondition(const SqlDialect &d, const QString &orno, qint32 acln, const QString &emno)
{
    ColumnValues condition = OrderKey(d, orno);
    condition.Add(QStringLiteral("emno"), d.text(emno));
    if (acln > 0)
        condition.Add(QStringLiteral("acln"), SqlDialect::integer(acln));
    return condition.Conditions(kLineQualifier);
}

QString AssignmentLinesKeys(const QString &condition)
{
    return QStringLiteral("SELECT tssoc206.orno, tssoc206.asln, tssoc206.acln FROM tssoc206 WHERE ") + condition;
}

QString AssignmentLinesDelete(const QString &condition)
{
    return QStringLiteral("DELETE FROM tssoc206 WHERE ") + condition;
}

} // namespace writesql
