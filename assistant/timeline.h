#pragma once

#include "assistant/planningdata.h"

#include <optional>
#include <vector>

namespace assistant {

// The free time of one engineer: his working time with every booking taken out. Free stretches
// that only non-working time separates (a night, a weekend) join up, so that work longer than a
// working day carries on the next working day; a booking between two stretches parts them.
class EngineerTimeline
{
public:
    // Absences part the free time as bookings do: no work carries on over a holiday.
    explicit EngineerTimeline(const std::vector<Interval> &workingTime, const std::vector<Interval> &absences = {});

    // Takes [start, finish) out of the free time and counts it as planned work.
    void book(const Interval &time);

    // The earliest stretch that starts in free time at or after `from` and holds `seconds` of
    // working time without a booking in between; its finish is where that working time is used up.
    // Work that fits into the free stretch it starts in stays inside it; only longer work carries
    // on over the non-working time after it.
    std::optional<Interval> earliestSlot(qint64 from, qint64 seconds) const;

    // Seconds of work booked so far.
    qint64 plannedSeconds() const { return m_planned; }

private:
    struct Segment
    {
        Interval time;
        bool joinsPrevious = true; // no booking lies between this segment and the one before
    };

    // The first free stretch from `moment` on no longer joins what came before it.
    void partAt(qint64 moment);

    std::vector<Segment> m_free;
    qint64 m_planned = 0;
};

} // namespace assistant
