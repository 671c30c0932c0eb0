/*
 * Turns rows of the planning database into engineers with working time, bookings on them and work
 * items to place. Calendars and response times are read whole on first use and then kept in the
 * reader. Orders build on activities: readOrders reads the activities under the same condition,
 * folds them into one item per order, then lays the order's own fields over it. The queue methods
 * filter by the selection in memory afterwards, while order() and activity() do not apply it.
 * bookings() takes the result of engineers(), since it keeps only work planned on them.
 */
#include "assistant/planningreader.h"

#include "platform/odbc/recordset.h"
#include "platform/odbc/statement.h"

#include <QDate>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace assistant {
namespace {

constexpr int kFreeStatus = 5;
// Lower bound for a duration, so that work with a missing or tiny duration still takes up time in
// the plan.
constexpr qint64 kShortestWork = 15 * 60;
// Takes the place of a missing priority. Lower is more urgent, so a 0 left as it is would rank
// first.
constexpr int kNoPriority = 99;

QString textOf(odbc::Recordset &rows, std::string_view column)
{
    return rows.text(column).value.trimmed();
}

// Seconds since 1970 of a local date-time field; 0 for NULL or an invalid value.
qint64 momentOf(odbc::Recordset &rows, std::string_view column)
{
    const auto field = rows.dateTime(column);
    if (field.isNull() || !field.value.isValid())
        return 0;
    return field.value.toLocal().toSecsSinceEpoch();
}

// A calendar line's day and hhmm time of day as a moment; 2400 is the next midnight.
qint64 lineMoment(const core::OleDateTime &day, int hhmm)
{
    const QDate date(day.year(), day.month(), day.day());
    // The hhmm number is split by its decimal digits: 1330 gives 13 * 3600 + 30 * 60 = 48600
    // seconds after the start of the day.
    return date.startOfDay(Qt::LocalTime).toSecsSinceEpoch() + qint64(hhmm / 100) * 3600 + qint64(hhmm % 100) * 60;
}

// Returns the intervals sorted and disjoint, the form subtracted() depends on. Empty and reversed
// ones are dropped.
std::vector<Interval> merged(std::vector<Interval> intervals)
{
    std::sort(intervals.begin(), intervals.end(),
              [](const Interval &a, const Interval &b) { return a.start < b.start; });
    std::vector<Interval> out;
    for (const Interval &i : intervals) {
        if (i.finish <= i.start)
            continue;
        // Since finish is excluded, touching intervals join as well: 8-12 and 12-17 become 8-17.
        // The max keeps a long interval from being cut short by one that lies inside it.
        if (!out.empty() && i.start <= out.back().finish)
            out.back().finish = std::max(out.back().finish, i.finish);
        else
            out.push_back(i);
    }
    return out;
}

// `from` with every stretch of `minus` taken out; both sorted and disjoint.
std::vector<Interval> subtracted(const std::vector<Interval> &from, const std::vector<Interval> &minus)
{
    std::vector<Interval> out;
    size_t m = 0;
    for (Interval rest : from) {
        // Stretches ending before this one starts cannot touch later ones either, as both lists
        // are sorted, so `m` never moves back. The inner loop has its own index because one
        // absence may reach over several working intervals.
        while (m < minus.size() && minus[m].finish <= rest.start)
            ++m;
        // Each cut emits the part before it and moves the start of the rest behind it. For 8-17
        // minus 10-11 and 16-18 this gives 8-10 and 11-16; the rest then starts at 18, past its
        // finish, and is dropped.
        for (size_t k = m; k < minus.size() && minus[k].start < rest.finish; ++k) {
            if (minus[k].start > rest.start)
                out.push_back({rest.start, minus[k].start});
            rest.start = std::max(rest.start, minus[k].finish);
        }
        if (rest.finish > rest.start)
            out.push_back(rest);
    }
    return out;
}

// Rounds to whole minutes before applying the minimum: 1.51 hours are 90.6 minutes, so 91 minutes
// or 5460 seconds, while 0.1 hours are 360 seconds and become 900.
qint64 workSeconds(double hours)
{
    return std::max(kShortestWork, qint64(std::llround(hours * 60.0)) * 60);
}

} // namespace

// Centre and area must both pass. A list can contain the blank code, which then matches rows whose
// centre or area is empty; that differs from an empty list, which lets all through.
bool Selection::holds(const QString &centre, const QString &area) const
{
    return (centres.isEmpty() || centres.contains(centre)) && (areas.isEmpty() || areas.contains(area));
}

PlanningReader::PlanningReader(odbc::Connection &connection, Selection selection, qint64 from)
    : m_connection(connection)
    , m_selection(std::move(selection))
    , m_from(from)
{
}

void PlanningReader::loadCalendars()
{
    if (m_calendarsLoaded)
        return;
    m_calendarsLoaded = true;
    QHash<QString, bool> available;
    auto types = m_connection.query(QStringLiteral("SELECT ract, avlb FROM tcccp001"));
    while (types.next())
        available.insert(textOf(types, "ract"), types.integer("avlb").value != 0);

    QHash<QString, std::vector<Interval>> working, absent;
    auto lines = m_connection.query(QStringLiteral("SELECT ccal, ract, stdt, sttm, endt, entm FROM tcccp030"));
    while (lines.next()) {
        const auto startDay = lines.dateTime("stdt");
        if (startDay.isNull() || !startDay.value.isValid())
            continue;
        const auto endDay = lines.dateTime("endt");
        // A line without a valid end day ends on the day it starts.
        const core::OleDateTime lastDay = endDay.isNull() || !endDay.value.isValid() ? startDay.value : endDay.value;
        const Interval time{lineMoment(startDay.value, lines.integer("sttm").value),
                            lineMoment(lastDay, lines.integer("entm").value)};
        // Only lines that are over by m_from are skipped. One that spans it is kept whole, so the
        // intervals handed out can start before m_from.
        if (time.finish <= m_from)
            continue;
        // A type the table does not know counts as working time.
        const QString type = textOf(lines, "ract");
        (available.value(type, true) ? working : absent)[textOf(lines, "ccal")].push_back(time);
    }
    // Absences come first because the loop below subtracts them from the working time. A calendar
    // without absences yields an empty list there and keeps its merged working time.
    for (auto it = absent.begin(); it != absent.end(); ++it)
        m_absences.insert(it.key(), merged(std::move(it.value())));
    for (auto it = working.begin(); it != working.end(); ++it)
        m_workingTime.insert(it.key(), subtracted(merged(std::move(it.value())), m_absences.value(it.key())));
}

// A calendar code without working lines gives an empty list, so an engineer on it has no working
// time.
std::vector<Interval> PlanningReader::workingTimeOf(const QString &calendar)
{
    loadCalendars();
    return m_workingTime.value(calendar);
}

std::vector<Interval> PlanningReader::absencesOf(const QString &calendar)
{
    loadCalendars();
    return m_absences.value(calendar);
}

std::vector<Engineer> PlanningReader::engineers()
{
    QHash<QString, QString> centreCalendars;
    auto centres = m_connection.query(QStringLiteral("SELECT cwoc, ccal FROM tsmdm100"));
    while (centres.next())
        centreCalendars.insert(textOf(centres, "cwoc"), textOf(centres, "ccal"));

    std::vector<Engineer> engineers;
    // Engineer code to position in the vector. Positions stay valid while the vector grows, where
    // pointers to its elements would not.
    QHash<QString, size_t> index;
    auto rows = m_connection.query(QStringLiteral("SELECT emno, cwoc, csar, ccal FROM tsmdm140 ORDER BY emno"));
    while (rows.next()) {
        Engineer engineer{textOf(rows, "emno"), textOf(rows, "cwoc"), textOf(rows, "csar"), {}, {}, {}};
        if (engineer.code.isEmpty() || !m_selection.holds(engineer.centre, engineer.area))
            continue;
        const QString own = textOf(rows, "ccal");
        // The engineer's own calendar goes before that of his service centre.
        const QString calendar = own.isEmpty() ? centreCalendars.value(engineer.centre) : own;
        engineer.workingTime = workingTimeOf(calendar);
        engineer.absences = absencesOf(calendar);
        index.insert(engineer.code, engineers.size());
        engineers.push_back(std::move(engineer));
    }
    auto skills = m_connection.query(QStringLiteral("SELECT emno, skll FROM tsmdm135"));
    while (skills.next()) {
        // Skills of engineers outside the selection find no index entry and are passed over.
        if (const auto at = index.constFind(textOf(skills, "emno")); at != index.cend())
            engineers[*at].skills.insert(textOf(skills, "skll"));
    }
    return engineers;
}

std::vector<Booking> PlanningReader::bookings(const std::vector<Engineer> &engineers)
{
    QSet<QString> selected;
    for (const Engineer &e : engineers)
        selected.insert(e.code);

    std::vector<Booking> bookings;
    QSet<QString> ordersWithLines;
    auto lines = m_connection.query(QStringLiteral("SELECT orno, acln, emno, pstm, pftm FROM tssoc206"));
    while (lines.next()) {
        const QString order = textOf(lines, "orno");
        // Noted before any filter, even if the line belongs to another engineer or has no times.
        // The second query then skips the order's own times, so work planned by lines is not
        // booked a second time for the order.
        ordersWithLines.insert(order);
        Booking booking{textOf(lines, "emno"),
                        order,
                        lines.integer("acln").value,
                        {momentOf(lines, "pstm"), momentOf(lines, "pftm")}};
        // A start of 0 means the line has no valid planned start, so it takes up no time.
        if (selected.contains(booking.engineer) && booking.time.start && booking.time.finish > m_from)
            bookings.push_back(std::move(booking));
    }
    auto orders =
        m_connection.query(QStringLiteral("SELECT orno, emno, pstm, pftm FROM tssoc200 WHERE emno IS NOT NULL"));
    while (orders.next()) {
        Booking booking{
            textOf(orders, "emno"), textOf(orders, "orno"), 0, {momentOf(orders, "pstm"), momentOf(orders, "pftm")}};
        if (!ordersWithLines.contains(booking.order) && selected.contains(booking.engineer) && booking.time.start
            && booking.time.finish > m_from)
            bookings.push_back(std::move(booking));
    }
    return bookings;
}

void PlanningReader::loadResponseTimes()
{
    // The optional doubles as the loaded flag, so a table without rows is not queried again on
    // each call.
    if (m_responseHours)
        return;
    m_responseHours.emplace();
    auto rows = m_connection.query(QStringLiteral("SELECT crtc, rctt FROM tsclm020"));
    while (rows.next())
        m_responseHours->insert(textOf(rows, "crtc"), rows.number("rctt").value);
}

// `condition` is pasted into the SQL text, so values from outside belong in its placeholders: the
// order number is the first, the line the second.
std::vector<WorkItem> PlanningReader::readActivities(const QString &condition, const QString &boundOrder, int boundLine)
{
    loadResponseTimes();
    odbc::Statement statement = m_connection.prepare(
        QStringLiteral("SELECT a.orno, a.acln, a.prpr, a.crtc, a.skla, a.sklb, a.sklc, a.acdu, a.asta, a.estm, "
                       "o.cwoc, o.csar, o.ordt, o.emno FROM tssoc210 a JOIN tssoc200 o ON o.orno = a.orno WHERE ")
        + condition + QStringLiteral(" ORDER BY a.orno, a.acln"));
    // Null, not empty, says that the condition has no placeholder; an empty but non-null order
    // number is still bound.
    if (!boundOrder.isNull())
        statement.bindText(1, boundOrder);
    if (boundLine > 0)
        statement.bindInteger(2, boundLine);
    auto rows = statement.query();
    std::vector<WorkItem> items;
    while (rows.next()) {
        WorkItem item;
        item.order = textOf(rows, "orno");
        item.line = rows.integer("acln").value;
        item.seconds = workSeconds(rows.number("acdu").value);
        for (std::string_view skill : {"skla", "sklb", "sklc"}) {
            if (const QString code = textOf(rows, skill); !code.isEmpty() && !item.skills.contains(code))
                item.skills << code;
        }
        const int priority = rows.integer("prpr").value;
        item.priority = priority > 0 ? priority : kNoPriority;
        const double response = m_responseHours->value(textOf(rows, "crtc"));
        // Needs both an order date and a positive response time; an unknown code yields 0 hours
        // and leaves the deadline at 0, meaning unknown. A response time of 1.5 hours puts it 5400
        // seconds after the order date.
        if (const qint64 ordered = momentOf(rows, "ordt"); ordered && response > 0)
            item.responseDeadline = ordered + qint64(response * 3600.0);
        item.earliestStart = momentOf(rows, "estm");
        item.centre = textOf(rows, "cwoc");
        item.area = textOf(rows, "csar");
        item.status = rows.integer("asta").value;
        // This is the order's engineer; activity() replaces it with that of the first assignment
        // line.
        item.engineer = textOf(rows, "emno");
        items.push_back(std::move(item));
    }
    return items;
}

// The condition goes into two queries, activities joined with orders and orders alone, so it may
// use only columns of the alias `o`.
std::vector<WorkItem> PlanningReader::readOrders(const QString &condition, const QString &boundOrder)
{
    // An order needs every skill of its activities; its urgency is that of its most urgent one.
    const std::vector<WorkItem> activities = readActivities(condition, boundOrder, 0);
    QHash<QString, WorkItem> byOrder;
    for (const WorkItem &activity : activities) {
        auto it = byOrder.find(activity.order);
        if (it == byOrder.end()) {
            // The first activity serves as the starting item. Centre, area and engineer come from
            // the joined order row, so they are the same on all its activities and need no
            // merging.
            it = byOrder.insert(activity.order, activity);
            it->line = 0;
            continue;
        }
        for (const QString &skill : activity.skills) {
            if (!it->skills.contains(skill))
                it->skills << skill;
        }
        // Adds durations that were already raised to the minimum: two activities of 5 minutes
        // count as 30 minutes, not 10.
        it->seconds += activity.seconds;
        it->priority = std::min(it->priority, activity.priority);
        // 0 means unknown here, so a plain minimum would let it win: 0 and 5000 must give 5000.
        // The earliest start below follows the same rule.
        if (activity.responseDeadline && (!it->responseDeadline || activity.responseDeadline < it->responseDeadline))
            it->responseDeadline = activity.responseDeadline;
        if (activity.earliestStart && (!it->earliestStart || activity.earliestStart < it->earliestStart))
            it->earliestStart = activity.earliestStart;
    }

    odbc::Statement statement =
        m_connection.prepare(QStringLiteral("SELECT o.orno, o.ordu, o.osta, o.estm FROM tssoc200 o WHERE ") + condition
                             + QStringLiteral(" ORDER BY o.orno"));
    if (!boundOrder.isNull())
        statement.bindText(1, boundOrder);
    auto rows = statement.query();
    std::vector<WorkItem> orders;
    while (rows.next()) {
        const QString orno = textOf(rows, "orno");
        // An order without activities gets a default item here; the fallbacks below supply its
        // duration and priority.
        WorkItem order = byOrder.value(orno);
        order.order = orno;
        order.line = 0;
        // The order's own duration wins over the sum of its activities: 2 hours give 7200 seconds
        // even if the activities add up to 5400. Without one the sum stays, and without activities
        // the minimum applies.
        if (const double hours = rows.number("ordu").value; hours > 0)
            order.seconds = workSeconds(hours);
        else if (!order.seconds)
            order.seconds = kShortestWork;
        order.status = rows.integer("osta").value;
        // An earliest start on the order itself replaces the one gathered from its activities,
        // even if it is later.
        if (const qint64 earliest = momentOf(rows, "estm"))
            order.earliestStart = earliest;
        // Only an order without activities still has 0 here, since readActivities never returns
        // it.
        if (order.priority == 0)
            order.priority = kNoPriority;
        orders.push_back(std::move(order));
    }
    return orders;
}

namespace {
// The unassigned queue: free orders that are not interrupted.
const QString kQueueCondition = QStringLiteral("o.osta = %1 AND (o.ityn IS NULL OR o.ityn = 0)").arg(kFreeStatus);
} // namespace

std::vector<WorkItem> PlanningReader::queuedOrders()
{
    // The queue condition tests the order alone, so activities in any status add to its duration
    // and skills.
    std::vector<WorkItem> items = readOrders(kQueueCondition, QString());
    std::erase_if(items, [&](const WorkItem &w) { return !m_selection.holds(w.centre, w.area); });
    return items;
}

std::vector<WorkItem> PlanningReader::queuedActivities()
{
    // Both the order and the activity must be free. Testing the alias `a` works because this
    // condition goes to readActivities alone.
    std::vector<WorkItem> items =
        readActivities(kQueueCondition + QStringLiteral(" AND a.asta = %1").arg(kFreeStatus), QString(), 0);
    std::erase_if(items, [&](const WorkItem &w) { return !m_selection.holds(w.centre, w.area); });
    return items;
}

std::optional<WorkItem> PlanningReader::order(const QString &order)
{
    const auto items = readOrders(QStringLiteral("o.orno = ?"), order);
    if (items.empty())
        return std::nullopt;
    return items.front();
}

std::optional<WorkItem> PlanningReader::activity(const QString &order, int line)
{
    auto items = readActivities(QStringLiteral("a.orno = ? AND a.acln = ?"), order, line);
    if (items.empty())
        return std::nullopt;
    WorkItem item = items.front();
    // The engineer it has now is that of its first assignment line.
    odbc::Statement statement = m_connection.prepare(
        QStringLiteral("SELECT asln, emno FROM tssoc206 WHERE orno = ? AND acln = ? ORDER BY asln"));
    statement.bindText(1, order);
    statement.bindInteger(2, line);
    auto rows = statement.query();
    // Drops the order's engineer read by readActivities. Without an assignment line the activity
    // counts as not planned on anyone, and assignmentLine stays 0.
    item.engineer.clear();
    if (rows.next()) {
        item.assignmentLine = rows.integer("asln").value;
        item.engineer = textOf(rows, "emno");
    }
    while (rows.next()) { }
    return item;
}

} // namespace assistant
