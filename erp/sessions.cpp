// Session starts: functions that open a window of the ERP client on a record. They
// return 0 when the session was opened and 1 when its record is not found (no window).
// The detail sessions hand the record back as the user left it; the global-planning
// session hands the order back only when the user changed it.

#include "erp/functioncontext.h"
#include "erp/replies.h"

namespace erp {
namespace {

// Opens a read-only window on the records; an empty key opens the session without one.
void showRecords(FunctionContext &ctx, const QString &title, std::vector<Row> records)
{
    SessionRequest request;
    request.function = title;
    request.title = title;
    request.records = std::move(records);
    request.timeoutMs = ctx.timeoutMs;
    ctx.timedOut = ctx.sessions.open(request).timedOut;
}

std::vector<Row> rowsOf(FunctionContext &ctx, const TableDef &table, const QString &column, const QString &key)
{
    if (key.isEmpty())
        return {};
    return ctx.store.select(table, column + QStringLiteral(" = ?"), {key});
}

const TableDef &noRelated()
{
    return table::serviceParameters();
}

// A session on one owner record (order, engineer, configuration) and the rows of a
// related table that carry its key. An empty key opens the session without a record.
template<const char *Title, const TableDef &(*Owner)(), const char *Column, const TableDef &(*Related)() = noRelated>
void showKeyedSession(FunctionContext &ctx)
{
    const QString key = ctx.args.text(1);
    auto rows = rowsOf(ctx, Owner(), QLatin1String(Column), key);
    if (!key.isEmpty() && rows.empty())
        return void(ctx.returnValue = QStringLiteral("1"));
    if (&Related() != &noRelated())
        for (Row &related : rowsOf(ctx, Related(), QLatin1String(Column), key))
            rows.push_back(std::move(related));
    showRecords(ctx, QLatin1String(Title) + u' ' + key, std::move(rows));
}

template<const char *Title>
void showSession(FunctionContext &ctx)
{
    showRecords(ctx, QLatin1String(Title), {});
}

template<const char *Title>
void showPlannedLines(FunctionContext &ctx)
{
    auto plan = ctx.store.find(table::plannedActivities(), {ctx.args.text(1), ctx.args.text(2), ctx.args.integer(3)});
    if (!plan)
        return void(ctx.returnValue = QStringLiteral("1"));
    showRecords(ctx, QLatin1String(Title), {*plan});
}

// show.tscfg2100(company, ccfg, crob, oseq): the object session.
void showObjectSession(FunctionContext &ctx)
{
    auto object = ctx.store.find(table::objects(), {ctx.args.text(1), ctx.args.text(2), ctx.args.integer(3)});
    if (!object)
        return void(ctx.returnValue = QStringLiteral("1"));
    showRecords(ctx, QStringLiteral("Service Object"), {*object});
}

// Opens an editable window on one record; writes the user's change to the store.
std::optional<Row> editRecord(FunctionContext &ctx, const QString &title, const Row &record)
{
    SessionRequest request;
    request.function = title;
    request.title = title;
    request.records = {record};
    request.editable = true;
    request.timeoutMs = ctx.timeoutMs;
    SessionOutcome outcome = ctx.sessions.open(request);
    ctx.timedOut = outcome.timedOut;
    if (outcome.timedOut || !outcome.changed)
        return std::nullopt;
    ctx.store.update(*outcome.changed);
    return outcome.changed;
}

// show.order.details(company, orno, out): out = the order as the session leaves it.
// show.GSRP(company, orno, out): out = the order when the user changed it, else blank.
void orderDetails(FunctionContext &ctx, bool onlyWhenChanged)
{
    const auto order = ctx.store.find(table::orders(), {ctx.args.text(1)});
    if (!order) {
        if (onlyWhenChanged && ctx.args.text(1).isEmpty())
            showRecords(ctx, QStringLiteral("Global Service Resource Planning"), {});
        else
            ctx.returnValue = QStringLiteral("1");
        return;
    }
    const auto changed = editRecord(ctx, QStringLiteral("Service Order ") + order->text("orno"), *order);
    if (changed || !onlyWhenChanged)
        ctx.args.setText(2, reply::order(changed ? *changed : *order));
}

void showOrderDetails(FunctionContext &ctx)
{
    orderDetails(ctx, false);
}
void showGlobalSrp(FunctionContext &ctx)
{
    orderDetails(ctx, true);
}

// show.activity.details(company, orno, acln, asln, out): out = the activity record (with
// assignment line asln) as the session leaves it.
void showActivityDetails(FunctionContext &ctx)
{
    const auto act = ctx.store.find(table::activities(), {ctx.args.text(1), ctx.args.integer(2)});
    if (!act)
        return void(ctx.returnValue = QStringLiteral("1"));
    const auto changed = editRecord(
        ctx, QStringLiteral("Service Activity %1 - %2").arg(act->text("orno")).arg(act->integer("acln")), *act);
    std::optional<Row> line;
    if (ctx.args.integer(3) > 0)
        line = ctx.store.find(table::assignments(), {ctx.args.text(1), ctx.args.integer(3)});
    ctx.args.setText(4, reply::activity(ctx.store, changed ? *changed : *act, line));
}

// show.planned.activity.details(company, ccfg, crac, aseq, out): out = the planned
// activity as the session leaves it.
void showPlannedActivityDetails(FunctionContext &ctx)
{
    const auto plan =
        ctx.store.find(table::plannedActivities(), {ctx.args.text(1), ctx.args.text(2), ctx.args.integer(3)});
    if (!plan)
        return void(ctx.returnValue = QStringLiteral("1"));
    const auto changed = editRecord(ctx, QStringLiteral("Planned Activity ") + plan->text("crac"), *plan);
    ctx.args.setText(4, reply::plannedActivity(ctx.store, changed ? *changed : *plan));
}

constexpr char kOrders[] = "Service Orders";
constexpr char kActivities[] = "Service Activities";
constexpr char kOrderEngineers[] = "Service Order Engineers";
constexpr char kHours[] = "Hours Accounting";
constexpr char kEstMaterial[] = "Estimated Material Lines";
constexpr char kActMaterial[] = "Actual Material Lines";
constexpr char kEstLabor[] = "Estimated Labor Lines";
constexpr char kActLabor[] = "Actual Labor Lines";
constexpr char kEstOther[] = "Estimated Other Lines";
constexpr char kActOther[] = "Actual Other Lines";
constexpr char kPlanMaterial[] = "Planned Material Lines";
constexpr char kPlanLabor[] = "Planned Labor Lines";
constexpr char kPlanOther[] = "Planned Other Lines";
constexpr char kHoursByEngineer[] = "Hours Accounting by Engineer";
constexpr char kEngineer[] = "Service Engineer";
constexpr char kSkills[] = "Skills by Engineer";
constexpr char kConfiguration[] = "Service Configuration";
constexpr char kObjects[] = "Service Objects";
constexpr char kCalls[] = "Calls";
constexpr char kPlannedActivities[] = "Planned Activities";
constexpr char kDetailSrp[] = "Detail Service Resource Planning";
constexpr char kCalendars[] = "Calendars";
constexpr char kBrowser[] = "Enterprise Modeler Browser";
constexpr char kEmno[] = "emno";
constexpr char kOrno[] = "orno";
constexpr char kCcfg[] = "ccfg";

} // namespace

std::vector<FunctionSpec> sessionFunctions()
{
    return {
        {"show.order.details", "CTO", showOrderDetails},
        {"show.activity.details", "CTIIO", showActivityDetails},
        {"show.planned.activity.details", "CTTIO", showPlannedActivityDetails},
        {"show.GSRP", "CTO", showGlobalSrp},
        {"show.orders", "CT", showKeyedSession<kOrders, table::orders, kOrno>},
        {"show.activities", "CT", showKeyedSession<kActivities, table::orders, kOrno, table::activities>},
        {"show.orderengineers", "CT", showKeyedSession<kOrderEngineers, table::orders, kOrno, table::orderEngineers>},
        {"show.hoursaccounting", "CT", showKeyedSession<kHours, table::orders, kOrno, table::assignments>},
        {"show.estimated.materiallines", "CT", showKeyedSession<kEstMaterial, table::orders, kOrno>},
        {"show.actual.materiallines", "CT", showKeyedSession<kActMaterial, table::orders, kOrno>},
        {"show.estimated.laborlines", "CT", showKeyedSession<kEstLabor, table::orders, kOrno>},
        {"show.actual.laborlines", "CT", showKeyedSession<kActLabor, table::orders, kOrno>},
        {"show.estimated.otherlines", "CT", showKeyedSession<kEstOther, table::orders, kOrno>},
        {"show.actual.otherlines", "CT", showKeyedSession<kActOther, table::orders, kOrno>},
        {"show.tsspc2510", "CTTI", showPlannedLines<kPlanMaterial>},
        {"show.tsspc2511", "CTTI", showPlannedLines<kPlanLabor>},
        {"show.tsspc2512", "CTTI", showPlannedLines<kPlanOther>},
        {"show.hoursaccounting.by.emno", "CT",
         showKeyedSession<kHoursByEngineer, table::engineers, kEmno, table::assignments>},
        {"show.engineer.details", "CT", showKeyedSession<kEngineer, table::engineers, kEmno>},
        {"show.skills.by.engineer", "CT", showKeyedSession<kSkills, table::engineers, kEmno, table::skillsByEngineer>},
        {"show.configuration.details", "CT", showKeyedSession<kConfiguration, table::configurations, kCcfg>},
        {"show.objects", "CT", showKeyedSession<kObjects, table::configurations, kCcfg, table::objects>},
        {"show.tscfg2100", "CTTI", showObjectSession},
        {"show.tsclm1100", "C", showSession<kCalls>},
        {"show.tsspc2500", "C", showSession<kPlannedActivities>},
        {"show.DSRP", "C", showSession<kDetailSrp>},
        {"start.calenders", "C", showSession<kCalendars>},
        {"start.zrm.browser", "C", showSession<kBrowser>},
    };
}

} // namespace erp
