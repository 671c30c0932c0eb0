// Planning writes: the functions with which the board plans orders, activities and
// planned activities. Each changes the store (every change journalled) and hands the
// changed record back in its first output argument.

#include "erp/calendar.h"
#include "erp/functioncontext.h"
#include "erp/replies.h"

#include <QDateTime>

#include <algorithm>

namespace erp {
namespace {

std::optional<Row> findOrder(Store &store, const QString &orno)
{
    return store.find(table::orders(), {orno});
}

bool engineerKnown(Store &store, const QString &emno)
{
    return emno.isEmpty() || store.find(table::engineers(), {emno}).has_value();
}

std::vector<Row> orderAssignments(Store &store, const QString &orno)
{
    return store.select(table::assignments(), QStringLiteral("orno = ?"), {orno});
}

std::vector<Row> orderActivities(Store &store, const QString &orno)
{
    return store.select(table::activities(), QStringLiteral("orno = ?"), {orno});
}

int nextAssignmentLine(Store &store, const QString &orno)
{
    return int(store.scalar(QStringLiteral("SELECT MAX(asln) FROM tssoc206 WHERE orno = ?"), {orno})) + 1;
}

// Makes sure the engineer is one of the order's engineers (tssoc205).
void addOrderEngineer(Store &store, const QString &orno, const QString &emno, int acln)
{
    if (emno.isEmpty()
        || store.count(table::orderEngineers(), QStringLiteral("orno = ? AND emno = ? AND acln = ?"),
                       {orno, emno, acln})
               > 0)
        return;
    Row e(table::orderEngineers());
    const int line = int(store.scalar(QStringLiteral("SELECT MAX(line) FROM tssoc205 WHERE orno = ?"), {orno})) + 1;
    e.set("orno", orno).set("line", line).set("emno", emno).set("acln", acln);
    store.insert(e);
}

// Drops the engineer from the order's engineers when no assignment line of his is left.
void dropIdleOrderEngineer(Store &store, const QString &orno, const QString &emno)
{
    if (emno.isEmpty() || store.count(table::assignments(), QStringLiteral("orno = ? AND emno = ?"), {orno, emno}) > 0)
        return;
    store.removeWhere(table::orderEngineers(), QStringLiteral("orno = ? AND emno = ?"), {orno, emno});
}

Row newAssignment(Store &store, const QString &orno, int acln, const QString &emno, qint64 start, qint64 finish)
{
    Row line(table::assignments());
    line.set("orno", orno).set("asln", nextAssignmentLine(store, orno)).set("acln", acln).set("emno", emno);
    line.set("pstm", start).set("pftm", finish).set("ltct", QDateTime::currentSecsSinceEpoch());
    return line;
}

qint64 shifted(qint64 moment, qint64 delta, qint64 fallback)
{
    return moment ? moment + delta : fallback;
}

// How far ahead an engineer's calendar is searched for the working time a job needs.
constexpr qint64 kWorkSearchSeconds = 62 * 86400;

// The moment work of `hours` hours started at `start` ends for the engineer: the hours are
// spent in his calendar's working time from the start on, as planning does. Without an
// engineer, or without working time in his calendar, they run on the clock from the start.
qint64 finishOfWork(Store &store, const QString &engineer, qint64 start, double hours)
{
    qint64 remaining = qRound64(hours * 3600.0);
    if (remaining <= 0 || engineer.isEmpty())
        return start + std::max<qint64>(remaining, 0);
    Availability availability(store);
    const auto periods =
        availability.workingPeriods(availability.calendarOf(engineer), start, start + kWorkSearchSeconds);
    if (periods.empty())
        return start + remaining;
    for (const auto &[from, to] : periods) {
        if (to - from >= remaining)
            return from + remaining;
        remaining -= to - from;
    }
    return periods.back().second + remaining;
}

void failWith(FunctionContext &ctx, int code, int messageIndex, const QString &message)
{
    ctx.returnValue = QString::number(code);
    ctx.args.setText(messageIndex, message);
}

// Planned start and finish of an order follow its activities once one of them is planned.
void spanOrderOverActivities(Store &store, Row &order)
{
    qint64 first = 0, last = 0;
    for (const Row &a : orderActivities(store, order.text("orno"))) {
        if (a.moment("pstm") && (!first || a.moment("pstm") < first))
            first = a.moment("pstm");
        last = std::max(last, a.moment("pftm"));
    }
    if (first)
        order.set("pstm", first).set("pftm", last);
}

// ---------------------------------------------------------------------------------------
// rescheduleorder(company, orno, osta, engineer A, engineer B, start, finish, flag, out1, out2)
// rescheduleorderforcopy(company, orno, order engineer or "", osta, A, B, start, finish, out1, out2)
// Moves the order to engineer B and the new times: B becomes the order's engineer, the
// assignment lines of A (all lines when A is empty) go to B, activities and lines shift
// with the order, a free order becomes planned. For copy (order engineer not empty) B is
// added beside A instead: A keeps his lines, B gets copies at the new times and the
// order's engineer stays. A finish equal to the start asks the ERP to work the finish out: the
// order's duration in the working time of engineer B. out1: the order record; out2: a message
// when refused. Returns 0 done, 1 order not found, 2 status not free, planned or released, 3 engineer B
// unknown, 4 finish before start.
void moveOrder(FunctionContext &ctx, const QString &orno, const QString &fromEngineer, const QString &toEngineer,
               qint64 start, qint64 finish, bool copy, int out1)
{
    Store &store = ctx.store;
    auto order = findOrder(store, orno);
    if (!order)
        return failWith(ctx, 1, out1 + 1, QStringLiteral("Service order not found"));
    ctx.args.setText(out1, reply::order(*order));
    if (!status::movable(order->integer("osta")))
        return failWith(ctx, 2, out1 + 1, QStringLiteral("Service order status does not allow planning"));
    if (!engineerKnown(store, toEngineer))
        return failWith(ctx, 3, out1 + 1, QStringLiteral("Service engineer not found"));
    if (finish < start)
        return failWith(ctx, 4, out1 + 1, QStringLiteral("Planned finish before planned start"));
    if (finish == start)
        finish = finishOfWork(store, toEngineer, start, order->real("ordu"));

    const qint64 delta = order->moment("pstm") ? start - order->moment("pstm") : 0;
    if (!copy)
        order->set("emno", toEngineer);
    order->set("pstm", start).set("pftm", finish);
    if (!toEngineer.isEmpty() && order->integer("osta") == status::Free)
        order->set("osta", status::Planned);
    store.update(*order);

    bool engineerHasLine = false;
    for (Row line : orderAssignments(store, orno)) {
        const bool ofA = fromEngineer.isEmpty() ? !copy : line.text("emno") == fromEngineer;
        if (!ofA) {
            engineerHasLine |= line.text("emno") == toEngineer;
            continue;
        }
        const qint64 s = shifted(line.moment("pstm"), delta, start), f = shifted(line.moment("pftm"), delta, finish);
        if (copy) {
            store.insert(newAssignment(store, orno, line.integer("acln"), toEngineer, s, f));
        } else {
            line.set("emno", toEngineer).set("pstm", s).set("pftm", f).set("ltct", QDateTime::currentSecsSinceEpoch());
            store.update(line);
        }
        engineerHasLine = true;
    }

    for (Row act : orderActivities(store, orno)) {
        if (!copy) {
            act.set("pstm", shifted(act.moment("pstm"), delta, start))
                .set("pftm", shifted(act.moment("pftm"), delta, finish));
            if (!toEngineer.isEmpty() && act.integer("asta") == status::Free)
                act.set("asta", status::Planned);
            store.update(act);
        }
        if (!engineerHasLine && !toEngineer.isEmpty())
            store.insert(
                newAssignment(store, orno, act.integer("acln"), toEngineer, act.moment("pstm"), act.moment("pftm")));
    }

    if (!copy && !fromEngineer.isEmpty() && fromEngineer != toEngineer)
        store.removeWhere(table::orderEngineers(), QStringLiteral("orno = ? AND emno = ?"), {orno, fromEngineer});
    addOrderEngineer(store, orno, toEngineer, 0);

    ctx.args.setText(out1, reply::order(*findOrder(store, orno)));
    ctx.returnValue = QStringLiteral("0");
}

void rescheduleOrder(FunctionContext &ctx)
{
    auto &a = ctx.args;
    moveOrder(ctx, a.text(1), a.text(3), a.text(4), a.integer(5), a.integer(6), false, 8);
}

void rescheduleOrderForCopy(FunctionContext &ctx)
{
    auto &a = ctx.args;
    moveOrder(ctx, a.text(1), a.text(4), a.text(5), a.integer(6), a.integer(7), !a.text(2).isEmpty(), 8);
}

// releaseorder(company, orno, osta, engineer, start, finish, out1, out2)
// Releases a planned order to its engineer: status 15, the given engineer (when not
// empty) and times; its planned activities are released with it. out1: the order record.
// Returns 0 released, 1 order not found, 2 the order is not planned, 3 no engineer.
void releaseOrder(FunctionContext &ctx)
{
    Store &store = ctx.store;
    auto order = findOrder(store, ctx.args.text(1));
    if (!order)
        return failWith(ctx, 1, 7, QStringLiteral("Service order not found"));
    ctx.args.setText(6, reply::order(*order));
    if (order->integer("osta") != status::Planned)
        return failWith(ctx, 2, 7, QStringLiteral("Service order is not planned"));
    const QString engineer = ctx.args.text(3).isEmpty() ? order->text("emno") : ctx.args.text(3);
    if (engineer.isEmpty() || !engineerKnown(store, engineer))
        return failWith(ctx, 3, 7, QStringLiteral("No service engineer to release to"));

    order->set("osta", status::Released).set("emno", engineer);
    if (ctx.args.integer(4) && ctx.args.integer(5) >= ctx.args.integer(4))
        order->set("pstm", ctx.args.integer(4)).set("pftm", ctx.args.integer(5));
    order->set("ract", QDateTime::currentSecsSinceEpoch());
    store.update(*order);
    for (Row act : orderActivities(store, order->text("orno"))) {
        if (act.integer("asta") == status::Planned) {
            act.set("asta", status::Released);
            store.update(act);
        }
    }
    addOrderEngineer(store, order->text("orno"), engineer, 0);
    ctx.args.setText(6, reply::order(*order));
}

// interruptorder(company, orno, status, flag)
// Flag 1 interrupts the order (ityn 1): returns 1 done, 0 when its status is not free,
// planned or released. Flag 0 removes the interruption: returns the order's interrupted
// flag afterwards (0). -1: order not found or a flag other than 0 and 1.
void interruptOrder(FunctionContext &ctx)
{
    const qint64 flag = ctx.args.integer(3);
    auto order = findOrder(ctx.store, ctx.args.text(1));
    if (!order || (flag != 0 && flag != 1)) {
        ctx.returnValue = QStringLiteral("-1");
        return;
    }
    if (flag == 1 && !status::movable(order->integer("osta"))) {
        ctx.returnValue = QStringLiteral("0");
        return;
    }
    order->set("ityn", int(flag));
    if (flag == 0)
        order->set("crit", QString());
    ctx.store.update(*order);
    ctx.returnValue = QString::number(flag);
}

// setappointment(company, orno, line, status, flag)
// Sets (flag 1) or clears (flag 0) the appointment of the order (line 0) or of its
// activity line. Returns 0 done, 1 order or activity not found, -1 a flag other than 0 or 1.
void setAppointment(FunctionContext &ctx)
{
    const QString orno = ctx.args.text(1);
    const qint64 line = ctx.args.integer(2), flag = ctx.args.integer(4);
    if (flag != 0 && flag != 1) {
        ctx.returnValue = QStringLiteral("-1");
        return;
    }
    auto row = line == 0 ? findOrder(ctx.store, orno) : ctx.store.find(table::activities(), {orno, line});
    if (!row) {
        ctx.returnValue = QStringLiteral("1");
        return;
    }
    row->set("appo", int(flag));
    ctx.store.update(*row);
}

// Remove.allengineers(company, orno)
// Takes every engineer off the order: no order engineer, no assignment lines, planned
// order and activities become free again. Returns 0 done, 1 order not found, 2 the order
// is released or further on.
void removeAllEngineers(FunctionContext &ctx)
{
    Store &store = ctx.store;
    const QString orno = ctx.args.text(1);
    auto order = findOrder(store, orno);
    if (!order) {
        ctx.returnValue = QStringLiteral("1");
        return;
    }
    if (order->integer("osta") != status::Free && order->integer("osta") != status::Planned) {
        ctx.returnValue = QStringLiteral("2");
        return;
    }
    order->set("emno", QString()).set("osta", status::Free);
    store.update(*order);
    store.removeWhere(table::assignments(), QStringLiteral("orno = ?"), {orno});
    store.removeWhere(table::orderEngineers(), QStringLiteral("orno = ?"), {orno});
    for (Row act : orderActivities(store, orno)) {
        if (act.integer("asta") == status::Planned) {
            act.set("asta", status::Free);
            store.update(act);
        }
    }
}

// Remove.only.header.engineer(company, orno)
// Clears the order's own engineer; lines and order engineers stay. Returns 0, or 1 when
// the order is not found.
void removeOnlyHeaderEngineer(FunctionContext &ctx)
{
    auto order = findOrder(ctx.store, ctx.args.text(1));
    if (!order) {
        ctx.returnValue = QStringLiteral("1");
        return;
    }
    order->set("emno", QString());
    ctx.store.update(*order);
}

// transfer.plans.to.service.order(company)
// Turns every released planned activity that has no service order yet into a new order
// with one activity; the planned activity becomes final and names the order. Returns 0.
void transferPlans(FunctionContext &ctx)
{
    Store &store = ctx.store;
    const auto plans =
        store.select(table::plannedActivities(), QStringLiteral("stat = ? AND orno = ''"), {status::PlanReleased});
    qint64 last = qint64(store.scalar(QStringLiteral("SELECT MAX(CAST(SUBSTR(orno, 3) AS INTEGER)) FROM tssoc200 WHERE "
                                                     "orno LIKE 'SO%'")));
    for (Row plan : plans) {
        const QString orno = QStringLiteral("SO%1").arg(++last, 7, 10, QLatin1Char('0'));
        const auto cfg = store.find(table::configurations(), {plan.text("ccfg")});
        Row order(table::orders());
        order.set("orno", orno).set("ccfg", plan.text("ccfg")).set("osta", status::Free).set("cwoc", plan.text("cwoc"));
        if (cfg)
            order.set("ofbp", cfg->text("ofbp")).set("csar", cfg->text("csar")).set("lcad", cfg->text("cadr"));
        order.set("ordt", QDateTime::currentSecsSinceEpoch())
            .set("ordu", plan.real("adur"))
            .set("tvdu", plan.real("trtm"));
        order.set("estm", plan.moment("esct")).set("lftm", plan.moment("lfct"));
        order.set("pstm", plan.moment("psct")).set("pftm", plan.moment("pfct"));
        store.insert(order);

        Row act(table::activities());
        act.set("orno", orno).set("acln", 1).set("crac", plan.text("crac")).set("dsca", plan.text("dsca"));
        for (const char *c : {"cstp", "cagr", "ccfg", "crob", "skla", "sklb", "sklc"})
            act.set(QLatin1String(c), plan.text(QLatin1String(c)));
        act.set("oseq", plan.integer("oseq")).set("asta", status::Free).set("acdu", plan.real("adur"));
        act.set("pstm", plan.moment("psct")).set("pftm", plan.moment("pfct"));
        act.set("estm", plan.moment("esct")).set("lftm", plan.moment("lfct"));
        store.insert(act);

        plan.set("orno", orno).set("acln", 1).set("stat", status::PlanFinal);
        store.update(plan);
    }
}

// rescheduleactivity(company, orno, acln, asln, asta, engineer A, engineer B, start, finish, out1, out2)
// rescheduleactivitywithcopy(the same)
// With both engineers empty the activity's own planned times move. Otherwise the
// assignment line asln (or A's line of the activity when asln is 0) goes to B at the new
// times; with copy A keeps his line and B gets a new one; without any line B gets a new
// one. A finish equal to the start is worked out: the activity's duration in the working time
// of engineer B. A free activity becomes planned, and so does its order; the order's planned
// times span its activities. out1: the activity record with B's line; out2: a message when
// refused. Returns 0 done, 1 activity not found, 2 status not free, planned or released,
// 3 engineer B unknown, 4 finish before start, 5 assignment line not found.
void moveActivity(FunctionContext &ctx, bool copy)
{
    Store &store = ctx.store;
    auto &args = ctx.args;
    const QString orno = args.text(1), from = args.text(5), to = args.text(6);
    const int acln = int(args.integer(2)), asln = int(args.integer(3));
    const qint64 start = args.integer(7);
    qint64 finish = args.integer(8);
    auto act = store.find(table::activities(), {orno, acln});
    if (!act)
        return failWith(ctx, 1, 10, QStringLiteral("Service activity not found"));
    if (!status::movable(act->integer("asta")))
        return failWith(ctx, 2, 10, QStringLiteral("Service activity status does not allow planning"));
    if (!engineerKnown(store, to))
        return failWith(ctx, 3, 10, QStringLiteral("Service engineer not found"));
    if (finish < start)
        return failWith(ctx, 4, 10, QStringLiteral("Planned finish before planned start"));
    if (finish == start)
        finish = finishOfWork(store, to, start, act->real("acdu"));

    std::optional<Row> line;
    if (from.isEmpty() && to.isEmpty()) {
        act->set("pstm", start).set("pftm", finish);
    } else {
        if (asln > 0) {
            line = store.find(table::assignments(), {orno, asln});
            if (!line || line->integer("acln") != acln)
                return failWith(ctx, 5, 10, QStringLiteral("Assignment line not found"));
        } else if (!from.isEmpty()) {
            const auto lines = store.select(table::assignments(), QStringLiteral("orno = ? AND acln = ? AND emno = ?"),
                                            {orno, acln, from});
            if (!lines.empty())
                line = lines.front();
        }
        const QString previous = line ? line->text("emno") : QString();
        if (line && !copy) {
            line->set("emno", to)
                .set("pstm", start)
                .set("pftm", finish)
                .set("ltct", QDateTime::currentSecsSinceEpoch());
            store.update(*line);
        } else {
            line = newAssignment(store, orno, acln, to, start, finish);
            store.insert(*line);
        }
        if (!copy && previous != to)
            dropIdleOrderEngineer(store, orno, previous);
        addOrderEngineer(store, orno, to, acln);
        qint64 s = start, f = finish;
        for (const Row &l : store.select(table::assignments(), QStringLiteral("orno = ? AND acln = ?"), {orno, acln})) {
            if (l.moment("pstm"))
                s = std::min(s, l.moment("pstm"));
            f = std::max(f, l.moment("pftm"));
        }
        act->set("pstm", s).set("pftm", f);
        if (act->integer("asta") == status::Free)
            act->set("asta", status::Planned);
    }
    store.update(*act);

    auto order = findOrder(store, orno);
    if (order) {
        if (act->integer("asta") == status::Planned && order->integer("osta") == status::Free)
            order->set("osta", status::Planned);
        if (order->text("emno").isEmpty() && !to.isEmpty())
            order->set("emno", to);
        spanOrderOverActivities(store, *order);
        store.update(*order);
    }
    args.setText(9, reply::activity(store, *act, line));
}

void rescheduleActivity(FunctionContext &ctx)
{
    moveActivity(ctx, false);
}
void rescheduleActivityWithCopy(FunctionContext &ctx)
{
    moveActivity(ctx, true);
}

// releaseactivity(company, orno, acln, asln, asta, engineer, start, finish, out1, out2)
// Releases a planned activity (status 15). When it was the order's last activity still
// to be released, the order is released too. out1: the activity record. Returns 0
// released, 10 released together with its order, 1 activity not found, 2 the activity is
// not planned, 3 it has no engineer.
void releaseActivity(FunctionContext &ctx)
{
    Store &store = ctx.store;
    auto &args = ctx.args;
    const QString orno = args.text(1);
    const int acln = int(args.integer(2)), asln = int(args.integer(3));
    auto act = store.find(table::activities(), {orno, acln});
    if (!act)
        return failWith(ctx, 1, 9, QStringLiteral("Service activity not found"));
    std::optional<Row> line = asln > 0 ? store.find(table::assignments(), {orno, asln}) : std::nullopt;
    args.setText(8, reply::activity(store, *act, line));
    if (act->integer("asta") != status::Planned)
        return failWith(ctx, 2, 9, QStringLiteral("Service activity is not planned"));
    if (store.count(table::assignments(), QStringLiteral("orno = ? AND acln = ?"), {orno, acln}) == 0)
        return failWith(ctx, 3, 9, QStringLiteral("Service activity has no engineer"));

    act->set("asta", status::Released);
    store.update(*act);
    args.setText(8, reply::activity(store, *act, line));
    const bool othersOpen =
        store.count(table::activities(), QStringLiteral("orno = ? AND asta IN (5, 10)"), {orno}) > 0;
    auto order = findOrder(store, orno);
    if (!othersOpen && order && order->integer("osta") == status::Planned) {
        order->set("osta", status::Released).set("ract", QDateTime::currentSecsSinceEpoch());
        store.update(*order);
        ctx.returnValue = QStringLiteral("10");
    }
}

// Remove.engineerforactivity(company, orno, acln, asln, engineer, out)
// Takes the engineer's assignment line (asln, or his line of the activity when asln is
// 0) off the activity. out: the activity record afterwards. Returns 20 when other
// engineers stay on the activity, 0 when it has none left (a planned activity becomes
// free), -1 when the activity or line is not found or the activity's status is not free,
// planned or released.
void removeEngineerForActivity(FunctionContext &ctx)
{
    Store &store = ctx.store;
    auto &args = ctx.args;
    const QString orno = args.text(1), engineer = args.text(4);
    const int acln = int(args.integer(2)), asln = int(args.integer(3));
    auto act = store.find(table::activities(), {orno, acln});
    std::optional<Row> line;
    if (asln > 0) {
        line = store.find(table::assignments(), {orno, asln});
    } else {
        const auto lines = store.select(table::assignments(), QStringLiteral("orno = ? AND acln = ? AND emno = ?"),
                                        {orno, acln, engineer});
        if (!lines.empty())
            line = lines.front();
    }
    if (!act || !line || line->integer("acln") != acln || !status::movable(act->integer("asta"))) {
        ctx.returnValue = QStringLiteral("-1");
        return;
    }
    store.remove(table::assignments(), {orno, line->integer("asln")});
    dropIdleOrderEngineer(store, orno, line->text("emno"));
    if (store.count(table::assignments(), QStringLiteral("orno = ? AND acln = ?"), {orno, acln}) > 0) {
        ctx.returnValue = QStringLiteral("20");
    } else {
        if (act->integer("asta") == status::Planned) {
            act->set("asta", status::Free);
            store.update(*act);
        }
        ctx.returnValue = QStringLiteral("0");
    }
    args.setText(5, reply::activity(store, *act, std::nullopt));
}

// rescheduleplannedactivity(company, ccfg, crac, aseq, stat, start, finish, out)
// rescheduleplannedactivitywithduration(the same)
// Moves a planned activity to the new planned start and finish; with duration its
// duration becomes the new length in hours. out: the planned-activity record. Returns 0
// done, 1 not found, 2 the planned activity is final, 4 finish before start.
void movePlannedActivity(FunctionContext &ctx, bool withDuration)
{
    auto &args = ctx.args;
    auto plan = ctx.store.find(table::plannedActivities(), {args.text(1), args.text(2), args.integer(3)});
    const qint64 start = args.integer(5), finish = args.integer(6);
    if (!plan) {
        ctx.returnValue = QStringLiteral("1");
        return;
    }
    if (plan->integer("stat") == status::PlanFinal || finish < start) {
        ctx.returnValue = plan->integer("stat") == status::PlanFinal ? QStringLiteral("2") : QStringLiteral("4");
        args.setText(7, reply::plannedActivity(ctx.store, *plan));
        return;
    }
    plan->set("psct", start).set("pfct", finish);
    if (withDuration)
        plan->set("adur", double(finish - start) / 3600.0);
    ctx.store.update(*plan);
    args.setText(7, reply::plannedActivity(ctx.store, *plan));
}

void reschedulePlannedActivity(FunctionContext &ctx)
{
    movePlannedActivity(ctx, false);
}
void reschedulePlannedActivityWithDuration(FunctionContext &ctx)
{
    movePlannedActivity(ctx, true);
}

} // namespace

std::vector<FunctionSpec> planningFunctions()
{
    return {
        {"rescheduleorder", "CTITTSSIOO", rescheduleOrder},
        {"rescheduleorderforcopy", "CTTITTSSOO", rescheduleOrderForCopy},
        {"releaseorder", "CTITSSOO", releaseOrder},
        {"interruptorder", "CTII", interruptOrder},
        {"setappointment", "CTIII", setAppointment},
        {"Remove.allengineers", "CT", removeAllEngineers},
        {"Remove.only.header.engineer", "CT", removeOnlyHeaderEngineer},
        {"transfer.plans.to.service.order", "C", transferPlans},
        {"rescheduleactivity", "CTIIITTSSOO", rescheduleActivity},
        {"rescheduleactivitywithcopy", "CTIIITTSSOO", rescheduleActivityWithCopy},
        {"releaseactivity", "CTIIITSSOO", releaseActivity},
        {"Remove.engineerforactivity", "CTIITO", removeEngineerForActivity},
        {"rescheduleplannedactivity", "CTTIISSO", reschedulePlannedActivity},
        {"rescheduleplannedactivitywithduration", "CTTIISSO", reschedulePlannedActivityWithDuration},
    };
}

} // namespace erp
