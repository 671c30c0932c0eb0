/*
 * Chooses which engineer takes which work item and when. The constructor builds one timeline per
 * engineer and books the existing plan into it. The searches only read those timelines, so an
 * offer holds no time until book is called with it; placeAll does so after each placement, which
 * is why the order of the items decides who gets which slot. Times and durations are in seconds.
 */
#include "assistant/scheduler.h"

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <tuple>

namespace assistant {

Scheduler::Scheduler(const PlanningData &data) : m_engineers(data.engineers)
{
    m_timelines.reserve(m_engineers.size());
    // One position serves m_engineers, m_timelines and m_index alike, so the three are filled in
    // step and the engineers must not be reordered afterwards.
    for (int i = 0; i < int(m_engineers.size()); ++i) {
        m_timelines.emplace_back(m_engineers[size_t(i)].workingTime, m_engineers[size_t(i)].absences);
        m_index.insert(m_engineers[size_t(i)].code, i);
    }
    for (const Booking &booking : data.bookings) {
        // Bookings of an engineer who is not in the selection have no timeline to go into and are
        // passed over.
        if (const auto at = m_index.constFind(booking.engineer); at != m_index.cend())
            m_timelines[size_t(*at)].book(booking.time);
    }
}

bool Scheduler::holdsSkills(const Engineer &engineer, const WorkItem &item) const
{
    return std::all_of(item.skills.cbegin(), item.skills.cend(),
                       [&](const QString &skill) { return engineer.skills.contains(skill); });
}

std::optional<Placement> Scheduler::bestEngineer(const WorkItem &item, qint64 from) const
{
    const qint64 start = std::max(from, item.earliestStart);
    std::optional<Placement> best;
    qint64 bestPlanned = 0;
    for (size_t i = 0; i < m_engineers.size(); ++i) {
        const Engineer &engineer = m_engineers[i];
        if (!holdsSkills(engineer, item))
            continue;
        const auto slot = m_timelines[i].earliestSlot(start, item.seconds);
        if (!slot)
            continue;
        const qint64 planned = m_timelines[i].plannedSeconds();
        // Compares start, then planned seconds, then code: with equal starts, an engineer with
        // 3600 planned seconds beats one with 7200 even when his code is higher.
        if (!best
            || std::tie(slot->start, planned, engineer.code)
                   < std::tie(best->time.start, bestPlanned, best->engineer)) {
            best = Placement{engineer.code, *slot};
            bestPlanned = planned;
        }
    }
    return best;
}

std::optional<Outcome> Scheduler::bestItemFor(const QString &engineer, const std::vector<WorkItem> &items,
                                              qint64 from) const
{
    const auto at = m_index.constFind(engineer);
    if (at == m_index.cend())
        return std::nullopt;
    const Engineer &candidate = m_engineers[size_t(*at)];
    std::vector<WorkItem> ordered = items;
    sortByUrgency(ordered);
    // The first item that fits is returned, even when a less urgent one could start sooner.
    for (const WorkItem &item : ordered) {
        if (!holdsSkills(candidate, item))
            continue;
        if (const auto slot = m_timelines[size_t(*at)].earliestSlot(std::max(from, item.earliestStart), item.seconds))
            return Outcome{item, Placement{engineer, *slot}, {}};
    }
    return std::nullopt;
}

std::vector<Outcome> Scheduler::placeAll(std::vector<WorkItem> items, qint64 from)
{
    sortByUrgency(items);
    std::vector<Outcome> outcomes;
    outcomes.reserve(items.size());
    for (WorkItem &item : items) {
        // The item is moved out of the vector here, so the steps below must read outcome.item.
        Outcome outcome{std::move(item), std::nullopt, {}};
        outcome.placement = bestEngineer(outcome.item, from);
        if (outcome.placement)
            book(*outcome.placement);
        else
            outcome.reason = whyNotPlaced(outcome.item);
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

void Scheduler::book(const Placement &placement)
{
    if (const auto at = m_index.constFind(placement.engineer); at != m_index.cend())
        m_timelines[size_t(*at)].book(placement.time);
}

void Scheduler::sortByUrgency(std::vector<WorkItem> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const WorkItem &a, const WorkItem &b) {
        // A deadline of 0 stands for unknown; compared as it is it would sort first, so the
        // largest value replaces it.
        const auto deadline = [](const WorkItem &w) {
            return w.responseDeadline ? w.responseDeadline : std::numeric_limits<qint64>::max();
        };
        return std::make_tuple(a.priority, deadline(a), a.order, a.line)
               < std::make_tuple(b.priority, deadline(b), b.order, b.line);
    });
}

QString Scheduler::whyNotPlaced(const WorkItem &item) const
{
    const bool anySkilled =
        std::any_of(m_engineers.cbegin(), m_engineers.cend(), [&](const Engineer &e) { return holdsSkills(e, item); });
    if (!anySkilled) {
        // An item without skills suits every engineer, so an empty list gets here only when there
        // are no engineers at all.
        return item.skills.isEmpty() ? QStringLiteral("No engineer in the selection")
                                     : QStringLiteral("No engineer in the selection holds the skills %1")
                                           .arg(item.skills.join(QStringLiteral(", ")));
    }
    // Two decimals: 5400 seconds read as 1.50 hours.
    return QStringLiteral("No engineer with the skills has %1 hours of free calendar time")
        .arg(double(item.seconds) / 3600.0, 0, 'f', 2);
}

} // namespace assistant
