/*
 * Works out what a chart bar shows for an order, an activity or a planned activity: the span it
 * covers, its description and the four key texts that lead back to its record. The span functions
 * first ask whether actual times apply, then pass the record's dates to the two ChooseBarTimes
 * functions, whose empty result means that no bar is drawn. Descriptions come from the record or
 * from the lookup callbacks, and the caller hands the chosen text on to the key functions for
 * orders and activities. No state is kept between calls.
 */
#include "vuvidovur/board/barcontent.h"

#include "platform/gantt/gantttime.h"
#include "vuvidovur/board/viewtypes.h"

#include <cmath>

namespace vuvidovur::board {

using namespace records;

namespace {

// Looks at the day count alone and not at validity, so midnight of 30 December 1899, which is day
// 0, counts as a missing date.
bool IsZero(const core::OleDateTime &date)
{
    return date.days() == 0.0;
}

QString Hundredths(double value)
{
    return QString::number(value, 'f', 2);
}

// The chart time of a date-time: its day and its time of day to the second, read as
// OleDateTime::parts() reads them (a fraction that rounds to a whole day carries into the next
// one), without a trip through the calendar: a chart fill writes two of these per bar.
gantt::GanttTime ChartTime(const core::OleDateTime &time)
{
    constexpr qint64 kDayOfUnixEpoch = 25569; // 1 January 1970 counted from 30 December 1899
    const double days = time.days();
    double whole = std::trunc(days);
    // The fraction is taken without its sign because the time of day counts forward even for
    // negative day numbers: -1.25 is day -1 at 06:00.
    qint64 seconds = std::llround(std::fabs(days - whole) * double(gantt::kSecondsPerDay));
    // Rounding can reach a full day: a fraction of 0.999999 gives 86399.9 seconds, which rounds to
    // 86400 and must become second 0 of the next day.
    if (seconds >= gantt::kSecondsPerDay) {
        seconds -= gantt::kSecondsPerDay;
        whole += days < 0 ? -1 : 1;
    }
    // Day 25570.5 gives (25570 - 25569) * 86400 + 43200 = 129600, noon on 2 January 1970.
    return (qint64(whole) - kDayOfUnixEpoch) * gantt::kSecondsPerDay + seconds;
}

} // namespace

QString ChartTimeText(const core::OleDateTime &time)
{
    if (!time.isValid())
        return {};
    return gantt::DateText::format(ChartTime(time));
}

core::OleDateTime ChartTimeFromText(const QString &text)
{
    const gantt::GanttTime time = gantt::DateText::parse(text);
    // The parser reports unreadable text through kNoTime, which has to be caught before it is
    // split into a day and a clock time.
    if (time == gantt::kNoTime)
        return core::OleDateTime::invalid();
    const QDate date = gantt::dateOf(time);
    const QTime clock = gantt::timeOf(time);
    return core::OleDateTime::fromParts(date.year(), date.month(), date.day(), clock.hour(), clock.minute(),
                                        clock.second());
}

std::optional<BarTimes> ChooseBarTimes(const core::OleDateTime &plannedStart, const core::OleDateTime &plannedFinish)
{
    if (IsZero(plannedStart))
        return std::nullopt;
    return BarTimes{plannedStart, IsZero(plannedFinish) ? plannedStart : plannedFinish};
}

std::optional<BarTimes> ChooseBarTimesPreferActual(const core::OleDateTime &plannedStart,
                                                   const core::OleDateTime &plannedFinish,
                                                   const core::OleDateTime &actualStart,
                                                   const core::OleDateTime &actualFinish)
{
    // Both actual times are needed. With just one of them the planned pair is used, so a bar does
    // not mix an actual start with a planned finish.
    if (!IsZero(actualStart) && !IsZero(actualFinish))
        return BarTimes{actualStart, actualFinish};
    return ChooseBarTimes(plannedStart, plannedFinish);
}

bool IntervalsOverlap(const core::OleDateTime &start1, const core::OleDateTime &finish1,
                      const core::OleDateTime &start2, const core::OleDateTime &finish2)
{
    // Spans with equal starts count as the first one starting first. For 8 to 10 and 10 to 12 the
    // test is 10 < 10, so spans that merely touch do not overlap.
    const bool startsFirst = !(start2 < start1);
    return (startsFirst && start2 < finish1) || (!startsFirst && start1 < finish2);
}

bool OrderShowsActualTimes(const ServiceOrderRec &order, int viewType, bool showPlannedProgress)
{
    // Validity is tested here, not the zero value. A valid pair containing a zero still falls back
    // to the planned times in ChooseBarTimesPreferActual.
    return viewType == kViewOrdersByEngineer && order.astm.isValid() && order.aftm.isValid() && !showPlannedProgress;
}

bool ActivityShowsActualTimes(const ActivityRec &activity, int viewType, bool showPlannedProgress)
{
    return ShowsAssignmentLines(viewType) && activity.assignmentAstm.isValid() && activity.assignmentAftm.isValid()
           && !showPlannedProgress;
}

std::optional<BarTimes> OrderBarTimes(const ServiceOrderRec &order, int viewType, bool showPlannedProgress)
{
    if (OrderShowsActualTimes(order, viewType, showPlannedProgress))
        return ChooseBarTimesPreferActual(order.pstm, order.pftm, order.astm, order.aftm);
    return ChooseBarTimes(order.pstm, order.pftm);
}

std::optional<BarTimes> ActivityBarTimes(const ActivityRec &activity, int viewType, bool showPlannedProgress)
{
    if (ActivityShowsActualTimes(activity, viewType, showPlannedProgress))
        return ChooseBarTimesPreferActual(activity.assignmentPstm, activity.assignmentPftm, activity.assignmentAstm,
                                          activity.assignmentAftm);
    // This view type reads the activity's own planned times; the fallback for the others reads
    // those of the assignment line.
    if (viewType == kViewActivitiesByObject)
        return ChooseBarTimes(activity.pstm, activity.pftm);
    return ChooseBarTimes(activity.assignmentPstm, activity.assignmentPftm);
}

std::optional<BarTimes> PlannedActivityBarTimes(const PlannedActivityRec &plannedActivity)
{
    return ChooseBarTimes(plannedActivity.psct, plannedActivity.pfct);
}

QString OrderDescription(const ServiceOrderRec &order, int obdc, const DescriptionLookup &lookup)
{
    // Setting 2 has no case of its own and shares the default with unknown values.
    // OrderDescriptionCaption must map the same numbers, or the column heading will not fit the
    // text.
    switch (obdc) {
    case 0: return order.name;
    case 1: return order.ccfg.isEmpty() ? QString() : lookup.configuration(order.ccfg);
    case 3: return order.nama;
    case 4: return order.emno;
    case 5: return order.pstc;
    default: return order.stna;
    }
}

QString ActivityDescription(const ActivityRec &activity, int abdc, const DescriptionLookup &lookup)
{
    const AddressTexts &address = activity.effectiveAddress;
    // Setting 0 ends in the default. The numbers must stay in step with
    // ActivityDescriptionCaption.
    switch (abdc) {
    case 1: return address.namc;
    case 2: return address.name;
    case 3: return activity.ccfg.isEmpty() ? QString() : lookup.configuration(activity.ccfg);
    case 4: return activity.orderStna;
    case 5: return address.hono;
    // The object lookup is skipped when the configuration code is empty; the object code itself is
    // not tested.
    case 6: return activity.ccfg.isEmpty() ? QString() : lookup.object(activity);
    case 7: return address.nama;
    case 8: {
        const QString engineer = lookup.activityEngineer(activity);
        // The engineer assigned to the activity comes first; the order's engineer is looked up
        // just when that gives an empty text.
        return engineer.isEmpty() ? lookup.orderEngineer(activity.orno) : engineer;
    }
    case 9: return address.pstc;
    default: return activity.dsca;
    }
}

BarKeys OrderKeys(const ServiceOrderRec &order, const QString &description)
{
    // Keys are compared as texts, so the number format is part of the key: a duration of 1.5 is
    // always written "1.50".
    return {order.orno, order.emno, description, Hundredths(order.ordu)};
}

BarKeys ActivityKeys(const ActivityRec &activity, const QString &description)
{
    // The assignment line in key 4 tells apart bars that belong to the same activity of the same
    // order.
    return {activity.orno, QString::number(activity.acln), description, QString::number(activity.asln)};
}

BarKeys PlannedActivityKeys(const PlannedActivityRec &plannedActivity)
{
    // No description is carried here: key 3 holds the sequence number and key 4 the duration with
    // two decimals.
    return {plannedActivity.ccfg, plannedActivity.crac, QString::number(plannedActivity.aseq),
            Hundredths(plannedActivity.adur)};
}

} // namespace vuvidovur::board
