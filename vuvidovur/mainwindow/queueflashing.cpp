/*
 * Decides from the planned dates and the current time whether a queue row flashes and with which
 * image; a row of status 5 or 10 with a planned start is judged by that start alone.
 */
#include "vuvidovur/mainwindow/queueflashing.h"

#include <cmath>

namespace queueflashing {

namespace {

constexpr double kMinutesPerDay = 24 * 60;

bool IsSet(const core::OleDateTime &date)
{
    // A day count of 0 counts as no date.
    return date.isValid() && date.days() != 0.0;
}

// The maximum interruption as whole days plus the whole hours of the rest, in days.
double MaxInterruptionDays(double hours)
{
    // 50.5 hours give 2 days plus 2 whole hours, about 2.083 days; the half hour is dropped.
    const double days = std::floor(hours / 24);
    return days + std::floor(std::fmod(hours, 24)) / 24;
}

} // namespace

queuerowlooks::RowImage FlashImage(const FlashFacts &facts, const FlashSpans &spans)
{
    const double now = spans.now.days();
    if ((facts.status == 5 || facts.status == 10) && IsSet(facts.plannedStart)) {
        // A start already past is due as well.
        const bool due = facts.plannedStart.days() < now + spans.assignmentMinutes / kMinutesPerDay;
        return due ? queuerowlooks::DueImage : queuerowlooks::NoImage;
    }
    if (facts.interrupted && IsSet(facts.plannedFinish)) {
        const double longest = facts.plannedFinish.days() + MaxInterruptionDays(spans.maxInterruptionHours);
        if (longest < now + spans.interruptionMinutes / kMinutesPerDay)
            return queuerowlooks::InterruptedImage;
    }
    return queuerowlooks::NoImage;
}

} // namespace queueflashing
