// Readers: functions that answer from the store without changing it.

#include "erp/calendar.h"
#include "erp/condition.h"
#include "erp/functioncontext.h"
#include "erp/recordtext.h"
#include "erp/replies.h"

#include <QDateTime>
#include <QSet>

#include <cmath>

namespace erp {
namespace {

void notFound(FunctionContext &ctx)
{
    ctx.returnValue = QStringLiteral("1");
}

// Get.Full.Order.Details(company, orno, out): out = the order record. 0, or 1 not found.
void fullOrderDetails(FunctionContext &ctx)
{
    const auto order = ctx.store.find(table::orders(), {ctx.args.text(1)});
    if (!order)
        return notFound(ctx);
    ctx.args.setText(2, reply::order(*order));
}

// Get.Full.Activity.Details(company, orno, acln, asln, out): out = the activity record
// with assignment line asln (none when 0 or not found). 0, or 1 activity not found.
void fullActivityDetails(FunctionContext &ctx)
{
    const auto act = ctx.store.find(table::activities(), {ctx.args.text(1), ctx.args.integer(2)});
    if (!act)
        return notFound(ctx);
    std::optional<Row> line;
    if (ctx.args.integer(3) > 0) {
        line = ctx.store.find(table::assignments(), {ctx.args.text(1), ctx.args.integer(3)});
        if (line && line->integer("acln") != act->integer("acln"))
            line.reset();
    }
    ctx.args.setText(4, reply::activity(ctx.store, *act, line));
}

// Get.All.Activities.Details / Get.All.Assignments.Details / get.all.engineer.details
// (company, orno, out): out = one record per activity (times), assignment line or order
// engineer, separated by the character 1; empty when there are none. 0, or 1 when the
// order is not found.
template<QString (*Format)(const Row &)>
void allOf(FunctionContext &ctx, const TableDef &table, const QString &orderBy)
{
    if (!ctx.store.find(table::orders(), {ctx.args.text(1)}))
        return notFound(ctx);
    QStringList records;
    for (const Row &row : ctx.store.select(table, QStringLiteral("orno = ?"), {ctx.args.text(1)}, orderBy))
        records << Format(row);
    ctx.args.setText(2, joinRecords(records));
}

void allActivities(FunctionContext &ctx)
{
    allOf<reply::activityTimes>(ctx, table::activities(), QStringLiteral("acln"));
}
void allAssignments(FunctionContext &ctx)
{
    allOf<reply::assignment>(ctx, table::assignments(), QStringLiteral("asln"));
}
// get.all.engineer.details answers one record per order engineer with the assignment line
// the engineer works on (his first line of the engineer's activity, or of the order for an
// engineer of the whole order) and that line's activity: the planning board writes these
// records as assignment lines. An engineer without a line is left out.
void allEngineers(FunctionContext &ctx)
{
    const QString orno = ctx.args.text(1);
    if (!ctx.store.find(table::orders(), {orno}))
        return notFound(ctx);
    QStringList records;
    for (Row engineer :
         ctx.store.select(table::orderEngineers(), QStringLiteral("orno = ?"), {orno}, QStringLiteral("line"))) {
        const qint64 acln = engineer.integer("acln");
        const std::vector<Row> lines =
            acln ? ctx.store.select(table::assignments(), QStringLiteral("orno = ? AND emno = ? AND acln = ?"),
                                    {orno, engineer.text("emno"), acln}, QStringLiteral("asln"))
                 : ctx.store.select(table::assignments(), QStringLiteral("orno = ? AND emno = ?"),
                                    {orno, engineer.text("emno")}, QStringLiteral("asln"));
        if (lines.empty())
            continue;
        engineer.set("line", lines.front().integer("asln")).set("acln", lines.front().integer("acln"));
        records << reply::orderEngineer(engineer);
    }
    ctx.args.setText(2, joinRecords(records));
}

// get.firstday.week(company, first, second): first = the first day of the week
// (1 Sunday .. 7 Saturday), second = the rule for the first week of the year. Returns 0.
void firstDayOfWeek(FunctionContext &ctx)
{
    ctx.args.setInteger(1, ctx.parameters.integer("fdow"));
    ctx.args.setInteger(2, ctx.parameters.integer("wset"));
}

// get.planning.method(company): returns the planning method (10 appointments on orders,
// 5 on activities).
void planningMethod(FunctionContext &ctx)
{
    ctx.returnValue = QString::number(ctx.parameters.integer("plnm"));
}

// get.parameter.data(company, out): out = the service parameters, fields separated by the
// character 1: duration unit, labour-rate time unit, planning method, first day of the
// week, maximum interruption in hours. Returns 0.
void parameterData(FunctionContext &ctx)
{
    const Row &p = ctx.parameters;
    RecordText r(kRecordSeparator);
    r.text(p.text("untd"))
        .text(p.text("lrtu"))
        .number(p.integer("plnm"))
        .number(p.integer("fdow"))
        .decimal(p.real("mxit"));
    ctx.args.setText(1, r.str());
}

// get.maximum.interruption(company): returns the maximum interruption in hours.
void maximumInterruption(FunctionContext &ctx)
{
    ctx.returnValue = decimalText(ctx.parameters.real("mxit"));
}

// get.labor.rate.time.unit(company, out): out = the labour-rate time unit. Returns 0.
void laborRateTimeUnit(FunctionContext &ctx)
{
    ctx.args.setText(1, ctx.parameters.text("lrtu"));
}

// Get.Actual.Capacity(company, engineer, from, to, out): out = per availability type of
// the engineer's calendar a record "type, character 2, hours" in [from, to), records
// separated by the character 1. 0, or 1 when the engineer is not found.
void actualCapacity(FunctionContext &ctx)
{
    if (!ctx.store.find(table::engineers(), {ctx.args.text(1)}))
        return notFound(ctx);
    Availability availability(ctx.store);
    const auto hours =
        availability.hoursByType(availability.calendarOf(ctx.args.text(1)), ctx.args.integer(2), ctx.args.integer(3));
    QStringList records;
    for (auto it = hours.cbegin(); it != hours.cend(); ++it)
        records << RecordText().text(it.key()).decimal(it.value()).str();
    ctx.args.setText(4, joinRecords(records));
}

// The ISO weeks that the days of [from, to] fall in, in order.
QList<QPair<int, int>> weeksOf(qint64 from, qint64 to)
{
    QList<QPair<int, int>> weeks;
    const QDate last = toLocalDate(to);
    for (QDate d = toLocalDate(from); d <= last && weeks.size() < 600; d = d.addDays(1)) {
        int year = 0;
        const int week = d.weekNumber(&year);
        if (weeks.isEmpty() || weeks.last() != qMakePair(week, year))
            weeks << qMakePair(week, year);
    }
    return weeks;
}

// Get.Actual.CapacityPerWeek(company, engineer, from, to, type, out): out = the hours of
// the availability type (blanks removed) per week of the period (inside the period),
// separated by the character 1. 0, or 1 when the engineer is not found.
void actualCapacityPerWeek(FunctionContext &ctx)
{
    if (!ctx.store.find(table::engineers(), {ctx.args.text(1)}))
        return notFound(ctx);
    Availability availability(ctx.store);
    const QString calendar = availability.calendarOf(ctx.args.text(1));
    const qint64 from = ctx.args.integer(2), to = ctx.args.integer(3);
    QStringList figures;
    for (const auto &[week, year] : weeksOf(from, to)) {
        const WeekBounds b = isoWeekBounds(week, year);
        const auto hours = availability.hoursByType(calendar, std::max(from, b.first), std::min(to, b.last + 1));
        figures << decimalText(hours.value(ctx.args.text(4).trimmed())); // a blank type comes as one blank
    }
    ctx.args.setText(5, joinRecords(figures));
}

// Get.Actual.Weeks(company, from, to, out): out = the week numbers of the period,
// separated by the character 1. Returns 0.
void actualWeeks(FunctionContext &ctx)
{
    QStringList numbers;
    for (const auto &w : weeksOf(ctx.args.integer(1), ctx.args.integer(2)))
        numbers << QString::number(w.first);
    ctx.args.setText(3, joinRecords(numbers));
}

// Get.Start.Of.First.Week(company, week, year, out1, out2): out1 and out2 = the first
// and the last second of that week, as seconds since 1970. 0, or 1 for a week outside 1..53.
void startOfFirstWeek(FunctionContext &ctx)
{
    const qint64 week = ctx.args.integer(1), year = ctx.args.integer(2);
    if (week < 1 || week > 53 || year < 1970 || year > 9999)
        return notFound(ctx);
    const WeekBounds b = isoWeekBounds(int(week), int(year));
    ctx.args.setText(3, QString::number(b.first));
    ctx.args.setText(4, QString::number(b.last));
}

// Get.Week.Numbers(moment, week, year): week and year = the ISO week of the moment (no
// company argument). Returns 0.
void weekNumbers(FunctionContext &ctx)
{
    int year = 0;
    const int week = toLocalDate(ctx.args.integer(0)).weekNumber(&year);
    ctx.args.setInteger(1, week);
    ctx.args.setInteger(2, year);
}

QString skillValue(const Row &row, const QString &column)
{
    const QString bare = column.section(u'.', -1);
    return row.table().indexOf(bare) >= 0 ? row.text(bare) : QString();
}

const QStringList kSkillColumns = {QStringLiteral("skla"), QStringLiteral("sklb"), QStringLiteral("sklc")};

// Get.Cumulative.Order.Duration.ByWeek(company, selection, skill clause, length of the
// selection, 1, from, to, work out, travel out): the order duration and travel time of the
// orders still to be done (free, planned and released) that start in [from, to) (by planned start, else earliest start)
// and pass the selection (service centres and areas) and the skill clause (at least one
// activity whose skills pass). Returns 0, or 1 when a condition is not understood or the
// length does not match.
void cumulativeOrderDuration(FunctionContext &ctx)
{
    auto &a = ctx.args;
    const auto selection =
        Condition::parse(a.text(1), {QStringLiteral("tssoc200.cwoc"), QStringLiteral("tssoc200.csar")});
    const auto skills = Condition::parse(a.text(2), kSkillColumns);
    if (!selection || !skills || a.integer(3) != a.text(1).size())
        return notFound(ctx);
    const QString from = Store::toStored(ColumnType::Moment, a.integer(5)).toString();
    const QString to = Store::toStored(ColumnType::Moment, a.integer(6)).toString();
    double work = 0, travel = 0;
    for (const Row &o : ctx.store.select(
             table::orders(),
             QStringLiteral("osta IN (5, 10, 15) AND COALESCE(pstm, estm) >= ? AND COALESCE(pstm, estm) < ?"),
             {from, to})) {
        if (!selection->matches([&](const QString &c) { return o.text(c.section(u'.', -1)); }))
            continue;
        if (!a.text(2).trimmed().isEmpty()) {
            bool any = false;
            for (const Row &act : ctx.store.select(table::activities(), QStringLiteral("orno = ?"), {o.text("orno")}))
                any = any || skills->matches([&](const QString &c) { return skillValue(act, c); });
            if (!any)
                continue;
        }
        work += o.real("ordu");
        travel += o.real("tvdu");
    }
    a.setText(7, decimalText(work));
    a.setText(8, decimalText(travel));
}

// Get.Cumulative.Plans.Duration.ByWeek(company, selection, length, 1, from, to, work out,
// travel out): duration and travel time of the planned activities without an order that
// start in [from, to) (planned start, else earliest start) and pass the selection (the
// configuration's service centre and area, the order number, the skills). Returns 0, or 1
// when the selection is not understood or the length does not match.
void cumulativePlansDuration(FunctionContext &ctx)
{
    auto &a = ctx.args;
    const auto selection = Condition::parse(
        a.text(1), {QStringLiteral("tscfg220.cwoc"), QStringLiteral("tscfg220.csar"), QStringLiteral("tsspc200.orno"),
                    QStringLiteral("skla"), QStringLiteral("sklb"), QStringLiteral("sklc")});
    if (!selection || a.integer(2) != a.text(1).size())
        return notFound(ctx);
    const QString from = Store::toStored(ColumnType::Moment, a.integer(4)).toString();
    const QString to = Store::toStored(ColumnType::Moment, a.integer(5)).toString();
    double work = 0, travel = 0;
    for (const Row &p :
         ctx.store.select(table::plannedActivities(),
                          QStringLiteral("COALESCE(psct, esct) >= ? AND COALESCE(psct, esct) < ?"), {from, to})) {
        const auto cfg = ctx.store.find(table::configurations(), {p.text("ccfg")});
        const bool pass = selection->matches([&](const QString &c) {
            if (c.startsWith(QLatin1String("tscfg220.")))
                return cfg ? cfg->text(c.mid(9)) : QString();
            return p.text(c.section(u'.', -1));
        });
        if (pass) {
            work += p.real("adur");
            travel += p.real("trtm");
        }
    }
    a.setText(6, decimalText(work));
    a.setText(7, decimalText(travel));
}

double hoursInside(qint64 start, qint64 finish, qint64 from, qint64 to)
{
    const qint64 s = std::max(start, from), f = std::min(finish, to);
    return f > s ? double(f - s) / 3600.0 : 0.0;
}

// get.overtime.actual.time(company, engineer, year, week, normal, overtime, per day):
// of the hours the engineer worked in that ISO week (the execution times of his assignment
// lines), normal = those inside the working time of his calendar (lines of available types),
// overtime = those outside it; per day = his maximum overtime per day. 0, or 1 when the
// engineer is not found or the week does not exist.
void overtimeActualTime(FunctionContext &ctx)
{
    const auto engineer = ctx.store.find(table::engineers(), {ctx.args.text(1)});
    const qint64 year = ctx.args.integer(2), weekNumber = ctx.args.integer(3);
    if (!engineer || weekNumber < 1 || weekNumber > 53 || year < 1970 || year > 9999)
        return notFound(ctx);
    const WeekBounds week = isoWeekBounds(int(weekNumber), int(year));
    Availability availability(ctx.store);
    const auto working =
        availability.workingPeriods(availability.calendarOf(ctx.args.text(1)), week.first, week.last + 1);
    double worked = 0, normal = 0;
    for (const Row &line :
         ctx.store.select(table::assignments(), QStringLiteral("emno = ? AND astm IS NOT NULL AND aftm IS NOT NULL"),
                          {ctx.args.text(1)})) {
        const qint64 start = line.moment("astm"), finish = line.moment("aftm");
        worked += hoursInside(start, finish, week.first, week.last + 1);
        for (const auto &[from, to] : working)
            normal += hoursInside(start, finish, from, to);
    }
    ctx.args.setNumber(4, normal);
    ctx.args.setNumber(5, std::max(0.0, worked - normal));
    ctx.args.setNumber(6, engineer->real("mpod"));
}

// get.activity.progress(company, orno, acln, planned, actual): planned = the activity's
// duration in hours, actual = the hours of its execution (assignment lines, else the
// activity's own execution times). 0, or 1 when the activity is not found.
void activityProgress(FunctionContext &ctx)
{
    const auto act = ctx.store.find(table::activities(), {ctx.args.text(1), ctx.args.integer(2)});
    if (!act)
        return notFound(ctx);
    double actual = 0;
    const auto lines = ctx.store.select(table::assignments(), QStringLiteral("orno = ? AND acln = ?"),
                                        {ctx.args.text(1), ctx.args.integer(2)});
    for (const Row &l : lines)
        if (l.moment("astm") && l.moment("aftm") > l.moment("astm"))
            actual += double(l.moment("aftm") - l.moment("astm")) / 3600.0;
    if (lines.empty() && act->moment("astm") && act->moment("aftm") > act->moment("astm"))
        actual = double(act->moment("aftm") - act->moment("astm")) / 3600.0;
    ctx.args.setNumber(3, act->real("acdu"));
    ctx.args.setNumber(4, actual);
}

// The people the work needs: its hours over the hours of its planned window, rounded up;
// for work planned at one moment (or not planned), one engineer per started working day
// of eight hours.
int recommendedPeople(const Row &work, const char *hoursColumn)
{
    constexpr double kWorkingDayHours = 8.0;
    const double hours = work.real(QLatin1String(hoursColumn));
    const qint64 start = work.moment("pstm"), window = work.moment("pftm") - start;
    const double perPerson = start > 0 && window > 0 ? double(window) / 3600.0 : kWorkingDayHours;
    return std::max(1, int(std::ceil(hours / perPerson - 1e-9)));
}

// get.efficiency.factor.for.service.order(company, orno, recommended, assigned):
// recommended = the people the order's duration needs (recommendedPeople), assigned =
// the number of different engineers of the order. 0, or 1 when not found.
void efficiencyForOrder(FunctionContext &ctx)
{
    const auto order = ctx.store.find(table::orders(), {ctx.args.text(1)});
    if (!order)
        return notFound(ctx);
    ctx.args.setInteger(2, recommendedPeople(*order, "ordu"));
    ctx.args.setInteger(3,
                        qint64(ctx.store.scalar(
                            QStringLiteral("SELECT COUNT(DISTINCT emno) FROM tssoc205 WHERE orno = ? AND emno <> ''"),
                            {ctx.args.text(1)})));
}

// get.efficiency.factor.for.service.activity(company, orno, acln, recommended, assigned):
// as for the order, from the activity's duration and planned times and its assignment lines.
void efficiencyForActivity(FunctionContext &ctx)
{
    const auto act = ctx.store.find(table::activities(), {ctx.args.text(1), ctx.args.integer(2)});
    if (!act)
        return notFound(ctx);
    ctx.args.setInteger(3, recommendedPeople(*act, "acdu"));
    ctx.args.setInteger(
        4, qint64(ctx.store.scalar(
               QStringLiteral("SELECT COUNT(DISTINCT emno) FROM tssoc206 WHERE orno = ? AND acln = ? AND emno <> ''"),
               {ctx.args.text(1), ctx.args.integer(2)})));
}

} // namespace

std::vector<FunctionSpec> readerFunctions()
{
    return {
        {"Get.Full.Order.Details", "CTO", fullOrderDetails},
        {"Get.Full.Activity.Details", "CTIIO", fullActivityDetails},
        {"Get.All.Activities.Details", "CTO", allActivities},
        {"Get.All.Assignments.Details", "CTO", allAssignments},
        {"get.all.engineer.details", "CTO", allEngineers},
        {"get.firstday.week", "CMM", firstDayOfWeek},
        {"get.planning.method", "C", planningMethod},
        {"get.parameter.data", "CO", parameterData},
        {"get.maximum.interruption", "C", maximumInterruption},
        {"get.labor.rate.time.unit", "CO", laborRateTimeUnit},
        {"Get.Actual.Capacity", "CTSSO", actualCapacity},
        {"Get.Actual.CapacityPerWeek", "CTSSTO", actualCapacityPerWeek},
        {"Get.Actual.Weeks", "CSSO", actualWeeks},
        {"Get.Start.Of.First.Week", "CIIOO", startOfFirstWeek},
        {"Get.Week.Numbers", "SMM", weekNumbers},
        {"Get.Cumulative.Order.Duration.ByWeek", "CTTIISSOO", cumulativeOrderDuration},
        {"Get.Cumulative.Plans.Duration.ByWeek", "CTIISSOO", cumulativePlansDuration},
        {"get.overtime.actual.time", "CTIIMMM", overtimeActualTime},
        {"get.activity.progress", "CTIMM", activityProgress},
        {"get.efficiency.factor.for.service.order", "CTMM", efficiencyForOrder},
        {"get.efficiency.factor.for.service.activity", "CTIMM", efficiencyForActivity},
    };
}

} // namespace erp
