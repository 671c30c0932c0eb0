#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/serviceorder.h"

#include <QString>

#include <functional>
#include <optional>

namespace vuvidovur::board {

// Chart times cross the control as texts written and read by gantt::DateText. A text that is no
// date reads back as an invalid date.
QString ChartTimeText(const core::OleDateTime &time);
core::OleDateTime ChartTimeFromText(const QString &text);

// The span a bar is drawn over.
struct BarTimes
{
    core::OleDateTime start;
    core::OleDateTime finish;
};

// A planned start whose date value is zero (a missing date reads as zero) gives no bar; a zero
// planned finish gives a bar of no length at the planned start.
std::optional<BarTimes> ChooseBarTimes(const core::OleDateTime &plannedStart, const core::OleDateTime &plannedFinish);
// The actual times when both are non-zero, else as ChooseBarTimes.
std::optional<BarTimes> ChooseBarTimesPreferActual(const core::OleDateTime &plannedStart,
                                                   const core::OleDateTime &plannedFinish,
                                                   const core::OleDateTime &actualStart,
                                                   const core::OleDateTime &actualFinish);

// Whether two bars' spans overlap: touching spans do not, and a bar of no length overlaps only
// a bar it lies strictly inside.
bool IntervalsOverlap(const core::OleDateTime &start1, const core::OleDateTime &finish1,
                      const core::OleDateTime &start2, const core::OleDateTime &finish2);

// Where the bar of an order shows its actual times: view type 0 with both actual times valid,
// unless View Planned Progress is on. Readers write a bar's times back to the same fields.
bool OrderShowsActualTimes(const records::ServiceOrderRec &order, int viewType, bool showPlannedProgress);
// The same for an activity's assignment line in view types 2 and 6.
bool ActivityShowsActualTimes(const records::ActivityRec &activity, int viewType, bool showPlannedProgress);

std::optional<BarTimes> OrderBarTimes(const records::ServiceOrderRec &order, int viewType, bool showPlannedProgress);
std::optional<BarTimes> ActivityBarTimes(const records::ActivityRec &activity, int viewType, bool showPlannedProgress);
std::optional<BarTimes> PlannedActivityBarTimes(const records::PlannedActivityRec &plannedActivity);

// Descriptions that live in the planning database rather than in the record.
struct DescriptionLookup
{
    std::function<QString(const QString &ccfg)> configuration;
    std::function<QString(const records::ActivityRec &)> object;
    std::function<QString(const records::ActivityRec &)> activityEngineer; // the engineer assigned to the activity
    std::function<QString(const QString &orno)> orderEngineer;
};

// The description a bar carries (its caption and key 3), chosen by the settings `obdc` / `abdc`.
QString OrderDescription(const records::ServiceOrderRec &order, int obdc, const DescriptionLookup &lookup);
QString ActivityDescription(const records::ActivityRec &activity, int abdc, const DescriptionLookup &lookup);

// The four texts by which a bar's record is found again.
struct BarKeys
{
    QString key1;
    QString key2;
    QString key3;
    QString key4;

    friend bool operator==(const BarKeys &, const BarKeys &) = default;
};

BarKeys OrderKeys(const records::ServiceOrderRec &order, const QString &description);
BarKeys ActivityKeys(const records::ActivityRec &activity, const QString &description);
BarKeys PlannedActivityKeys(const records::PlannedActivityRec &plannedActivity);

} // namespace vuvidovur::board
