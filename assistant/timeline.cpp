/*
 * Keeps an engineer's free time as a list of stretches in ascending order without overlap; the
 * binary searches rely on this, so working time must arrive that way. Booking cuts time out and
 * parts the stretch that follows, and the slot search carries long work on only while stretches
 * join.
 */
#include "assistant/timeline.h"

#include <algorithm>

namespace assistant {

EngineerTimeline::EngineerTimeline(const std::vector<Interval> &workingTime, const std::vector<Interval> &absences)
{
    m_free.reserve(workingTime.size());
    for (const Interval &time : workingTime) {
        if (time.finish > time.start)
            m_free.push_back({time, true});
    }
    // Absences only break the join and take out no time, so working time must already leave them
    // out.
    for (const Interval &absence : absences)
        partAt(absence.finish);
}

void EngineerTimeline::partAt(qint64 moment)
{
    const auto next =
        std::partition_point(m_free.begin(), m_free.end(), [&](const Segment &s) { return s.time.start < moment; });
    if (next != m_free.end())
        next->joinsPrevious = false;
}

void EngineerTimeline::book(const Interval &time)
{
    if (time.finish <= time.start)
        return;
    m_planned += time.length();
    auto first = std::partition_point(m_free.begin(), m_free.end(),
                                      [&](const Segment &s) { return s.time.finish <= time.start; });
    auto last = std::partition_point(first, m_free.end(), [&](const Segment &s) { return s.time.start < time.finish; });

    std::vector<Segment> pieces;
    if (first != last) {
        if (first->time.start < time.start)
            pieces.push_back({{first->time.start, time.start}, first->joinsPrevious});
        const Segment &end = *(last - 1);
        if (end.time.finish > time.finish)
            pieces.push_back({{time.finish, end.time.finish}, false});
    }
    const auto at = m_free.erase(first, last);
    m_free.insert(at, pieces.begin(), pieces.end());
    // A booking that ends with its stretch, or lies in a break, leaves no piece behind it, so the
    // next stretch is parted here.
    partAt(time.finish);
}

std::optional<Interval> EngineerTimeline::earliestSlot(qint64 from, qint64 seconds) const
{
    const auto end = m_free.end();
    auto i = std::partition_point(m_free.begin(), end, [&](const Segment &s) { return s.time.finish <= from; });
    // Four hours asked from 14:00 in a stretch of 8:00 to 16:00 move to a later stretch, since the
    // whole stretch could hold them; ten hours start at 14:00 and carry on if the next stretch
    // joins.
    while (i != end) {
        const qint64 start = std::max(i->time.start, from);
        qint64 needed = seconds;
        qint64 at = start;
        auto j = i;
        // Work that one stretch like this can hold is not split over a break.
        const bool mayCarryOver = seconds > i->time.length();
        for (;;) {
            const qint64 available = j->time.finish - at;
            if (available >= needed)
                return Interval{start, at + needed};
            needed -= available;
            ++j;
            if (j == end || !j->joinsPrevious || !mayCarryOver)
                break;
            at = j->time.start;
        }
        // A later start within the stretches just tried would have even less time, so the search
        // goes on behind them.
        i = j;
    }
    return std::nullopt;
}

} // namespace assistant
