#pragma once

#include "platform/core/oledatetime.h"
#include "platform/gantt/ganttcodes.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/reference.h"
#include "vuvidovur/records/serviceorder.h"
#include "vuvidovur/records/usersettings.h"

#include <QString>

namespace vuvidovur::board {

// Body shapes and colours of the chart's bars.
inline constexpr qint32 kShapeHollow = gantt::BarShape::Square;
inline constexpr qint32 kShapeFilled = gantt::BarShape::Rounded;
inline constexpr qint32 kShapeOutlined = gantt::BarShape::Capped;
inline constexpr qint32 kColorWhite = 16777215;
inline constexpr qint32 kColorOtherOrder = 8553090; // RGB 130, 130, 130
inline constexpr qint32 kNoColor = -1;

// Colour procedures (settings `crla`) and what priority colouring measures (`prsh`).
enum class ColorProcedure : qint32 { Status = 0, Priority = 1, ServiceType = 2 };
enum class PriorityBase : qint32 { PlannedStart = 10, PlannedFinish = 20, LatestFinish = 30, EarliestStart = 40 };

// The control's mark shape for a settings symbol index (0 to 7); 0 (no mark) for any other.
qint32 SymbolShape(qint32 settingsIndex);

// What decides the looks besides the record: the settings, the priority time scales, the clock,
// the view type, View Planned Progress and the order chosen for the activities-by-order view.
struct LookContext
{
    const records::UserSettingsRec &settings;
    const records::CPriorityTimeScaleList &priorityScales;
    core::OleDateTime now;
    int viewType = 0;
    bool showPlannedProgress = false;
    QString activitiesOrder;
};

// Colour of the priority time scale that `hours` falls into, read from the settings list `cpts`;
// kNoColor without a scale or entry.
qint32 PriorityColorForHours(double hours, const LookContext &context);
// Hours from now until `date` (0 when not later); kNoColor for a date that is not valid.
qint32 OrderPriorityColor(const core::OleDateTime &date, const LookContext &context);
// Hours by which `first` lies after `second` (0 when not after); kNoColor unless both are valid.
qint32 ActivityPriorityColor(const core::OleDateTime &first, const core::OleDateTime &second,
                             const LookContext &context);

struct BarLook
{
    qint32 color = kColorWhite;
    qint32 shape = kShapeOutlined;
    qint32 firstMark = 0;
    qint32 secondMark = 0;

    friend bool operator==(const BarLook &, const BarLook &) = default;
};

// A new bar's looks are decided for the add; a refresh of an existing bar differs for orders in
// that the actual-times colour is kept only for orders not yet costed.
enum class LookFor { NewBar, ExistingBar };

BarLook OrderLook(const records::ServiceOrderRec &order, const LookContext &context, LookFor purpose = LookFor::NewBar);
BarLook ActivityLook(const records::ActivityRec &activity, const LookContext &context);
BarLook PlannedActivityLook(const records::PlannedActivityRec &plannedActivity, const LookContext &context);

} // namespace vuvidovur::board
