/*
 * Chooses the colour, body shape and marks of a bar from its record and the LookContext. Each look
 * starts from the record's status and is then refined in a fixed order: actual or reported times
 * where the view shows them, the colour procedure of the settings, and last the symbols. A later
 * step overwrites an earlier one, so the order of the steps is the order of precedence. Priority
 * colours pass through PriorityColor, which picks the dates to measure, and end in a lookup by
 * hours. Nothing is stored between calls.
 */
#include "vuvidovur/board/barlooks.h"

#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/records/codedlist.h"

#include <cmath>

namespace vuvidovur::board {

using namespace records;

namespace {

// The order of these values matters as well as their identity: the code below tests for "below
// costed" and "completed or later", and canceled (35) falls on the later side of both.
constexpr qint32 kStatusFree = 5;
constexpr qint32 kStatusPlanned = 10;
constexpr qint32 kStatusReleased = 15;
constexpr qint32 kStatusCompleted = 20;
constexpr qint32 kStatusCosted = 23;
constexpr qint32 kStatusClosed = 25;
constexpr qint32 kStatusCanceled = 35;

// Planned activities have a scale of their own: 10 is released here but planned in the list above.
constexpr qint32 kPlannedFree = 5;
constexpr qint32 kPlannedReleased = 10;
constexpr qint32 kPlannedFinal = 15;

bool IsColor(qint32 value)
{
    return value >= 0 && value <= kColorWhite;
}

// A candidate outside 0 to 16777215, such as kNoColor, leaves the colour chosen so far in place.
// That is how "no priority colour" falls back to the status colour.
void TakeColor(BarLook &look, qint32 candidate)
{
    if (IsColor(candidate))
        look.color = candidate;
}

// Status colour and shape shared by orders and activities; `otherShape` for unknown statuses.
BarLook StatusLook(qint32 status, const UserSettingsRec &s, qint32 otherShape)
{
    switch (status) {
    case kStatusFree: return {s.cfro, kShapeFilled};
    case kStatusPlanned: return {s.cplo, kShapeFilled};
    case kStatusReleased: return {s.crlo, kShapeFilled};
    case kStatusCompleted: return {s.ccmo, kShapeOutlined};
    case kStatusCosted: return {s.ccoo, kShapeOutlined};
    case kStatusClosed: return {s.cclo, kShapeOutlined};
    case kStatusCanceled: return {s.ccao, kShapeOutlined};
    default: return {kColorWhite, otherShape};
    }
}

bool IsOpenStatus(qint32 status)
{
    return status == kStatusFree || status == kStatusPlanned || status == kStatusReleased;
}

// The dates one priority colour is measured on.
struct PriorityDates
{
    // These are references into the record, so the struct may be used just while the record lives;
    // the callers build it as a temporary for a single call.
    const core::OleDateTime &plannedStart;
    const core::OleDateTime &plannedFinish;
    const core::OleDateTime &earliestStart;
    const core::OleDateTime &latestFinish;
    bool appointment;
};

qint32 PriorityColor(const PriorityDates &dates, const LookContext &context)
{
    // Any value of `prsh` without a case lands in the default and is measured on the earliest
    // start, like 40.
    switch (static_cast<PriorityBase>(context.settings.prsh)) {
    case PriorityBase::PlannedStart: return OrderPriorityColor(dates.plannedStart, context);
    case PriorityBase::PlannedFinish: return OrderPriorityColor(dates.plannedFinish, context);
    // Measures the slack at the end: a latest finish of 18:00 and a planned finish of 15:30 give
    // 2.5 hours.
    case PriorityBase::LatestFinish: return ActivityPriorityColor(dates.latestFinish, dates.plannedFinish, context);
    default:
        // Measured on the earliest start, an appointment gets no priority colour and keeps the one
        // it already has.
        if (dates.appointment)
            return kNoColor;
        return ActivityPriorityColor(dates.earliestStart, dates.plannedStart, context);
    }
}

ColorProcedure Procedure(const UserSettingsRec &settings)
{
    return static_cast<ColorProcedure>(settings.crla);
}

// Blocked work wins over appointments, appointments over emergencies.
void SetSymbols(BarLook &look, bool blocked, bool appointment, bool emergency, const UserSettingsRec &s)
{
    // An index of -1 stays when no condition holds, and SymbolShape turns it into 0, no mark.
    qint32 index = -1;
    // Blocked work also changes the body: the outlined shape replaces whatever the status or the
    // times have set.
    if (blocked) {
        index = s.sybl;
        look.shape = kShapeOutlined;
    } else if (appointment) {
        // An appointment that is also an emergency has a symbol of its own, so the emergency is
        // not lost behind the appointment.
        index = emergency ? s.syaa : s.syap;
    } else if (emergency) {
        index = s.syem;
    }
    look.firstMark = look.secondMark = SymbolShape(index);
}

// Whole minutes between two dates, as hours; 0 when `later` is not after `earlier`.
double HoursAfter(const core::OleDateTime &later, const core::OleDateTime &earlier)
{
    // The small addition makes up for rounding in the day fractions: 90 minutes computed as
    // 89.9999999 would otherwise be floored to 89 instead of giving 1.5 hours.
    const double minutes = std::floor((later.days() - earlier.days()) * 24.0 * 60.0 + 1e-6);
    return minutes > 0 ? minutes / 60.0 : 0.0;
}

// An assignment-line time counts when its date value is not zero.
bool IsSet(const core::OleDateTime &time)
{
    return time.isValid() && time.days() != 0.0;
}

} // namespace

qint32 SymbolShape(qint32 settingsIndex)
{
    using namespace gantt::MarkShape;
    // The position in this table is the index stored in the settings, so reordering it would
    // change the symbols users have chosen.
    static constexpr qint32 kShapes[] = {Circle, Diamond, Square, Star, Cross, Flag, TriangleDown, TriangleUp};
    if (settingsIndex < 0 || settingsIndex >= static_cast<qint32>(std::size(kShapes)))
        return 0;
    return kShapes[settingsIndex];
}

qint32 PriorityColorForHours(double hours, const LookContext &context)
{
    if (context.priorityScales.IsEmpty())
        return kNoColor;
    const PriorityTimeScaleRec scale = context.priorityScales.FindInRange(hours);
    // The list is searched by text with two decimals, so a scale value of 4 is looked up as
    // "4.00".
    return LookupCodedNumber(context.settings.cpts, QString::asprintf("%.2f", scale.sltt)).value_or(kNoColor);
}

qint32 OrderPriorityColor(const core::OleDateTime &date, const LookContext &context)
{
    if (!date.isValid())
        return kNoColor;
    // A date already past counts as 0 hours and takes the colour of the scale that 0 falls into.
    return PriorityColorForHours(HoursAfter(date, context.now), context);
}

qint32 ActivityPriorityColor(const core::OleDateTime &first, const core::OleDateTime &second,
                             const LookContext &context)
{
    if (!first.isValid() || !second.isValid())
        return kNoColor;
    return PriorityColorForHours(HoursAfter(first, second), context);
}

BarLook OrderLook(const ServiceOrderRec &order, const LookContext &context, LookFor purpose)
{
    const UserSettingsRec &s = context.settings;
    BarLook look = StatusLook(order.osta, s, kShapeOutlined);
    // An actual start alone is enough for the outlined shape; the actual-times colour below also
    // needs the actual finish.
    if (context.viewType == kViewOrdersByEngineer && order.astm.isValid() && !context.showPlannedProgress) {
        look.shape = kShapeOutlined;
        // A costed order (23) gets the colour `catm` when its bar is added, but a refresh leaves
        // it the status colour `ccoo`.
        const bool keepActualColor = purpose == LookFor::NewBar || order.osta < kStatusCosted;
        if (order.aftm.isValid() && keepActualColor)
            look.color = s.catm;
    }
    // Runs after the actual-times colour and therefore replaces it on an open order whenever a
    // priority colour is found.
    if (Procedure(s) == ColorProcedure::Priority && IsOpenStatus(order.osta))
        TakeColor(look, PriorityColor({order.pstm, order.pftm, order.estm, order.lftm, order.appo != 0}, context));
    SetSymbols(look, order.blyn != 0, order.appo != 0, order.emer != 0, s);
    return look;
}

BarLook ActivityLook(const ActivityRec &activity, const LookContext &context)
{
    const UserSettingsRec &s = context.settings;
    BarLook look = StatusLook(activity.asta, s, kShapeHollow);
    if (ShowsAssignmentLines(context.viewType) && activity.asta < kStatusCosted) {
        // `rjtm` is absent from this test: set by itself it changes the colour below but not the
        // shape.
        if (IsSet(activity.assignmentAstm) || IsSet(activity.assignmentAftm) || IsSet(activity.dltm)
            || IsSet(activity.jctm) || IsSet(activity.actm))
            look.shape = kShapeOutlined;
        // The last matching test wins, so their order is a ranking from weakest to strongest. With
        // both `dltm` and `jctm` set the bar gets `cjtm`.
        if (IsSet(activity.dltm))
            look.color = s.cdtm;
        if (IsSet(activity.actm))
            look.color = s.cctm;
        if (IsSet(activity.rjtm))
            look.color = s.crtm;
        if (IsSet(activity.assignmentAstm) && IsSet(activity.assignmentAftm))
            look.color = s.catm;
        if (IsSet(activity.jctm))
            look.color = s.cjtm;
    }
    if (Procedure(s) == ColorProcedure::Priority && IsOpenStatus(activity.asta)) {
        TakeColor(look, PriorityColor({activity.assignmentPstm, activity.assignmentPftm, activity.estm, activity.lftm,
                                       activity.appo != 0},
                                      context));
    } else if (Procedure(s) == ColorProcedure::ServiceType) {
        // Service type colouring applies at every status, unlike priority colouring, which is
        // limited to open ones.
        TakeColor(look, ServiceTypeColor(activity.cstp, s));
    }
    // Blocked and emergency come from the order the activity belongs to, the appointment from the
    // activity itself.
    SetSymbols(look, activity.orderBlyn != 0, activity.appo != 0, activity.orderEmer != 0, s);
    // Stands last so that the grey of other orders beats every colour above; shape and marks are
    // left alone.
    if (context.viewType == kViewActivitiesByOrder && !context.activitiesOrder.isEmpty()
        && activity.orno != context.activitiesOrder)
        look.color = kColorOtherOrder;
    return look;
}

BarLook PlannedActivityLook(const PlannedActivityRec &plannedActivity, const LookContext &context)
{
    const UserSettingsRec &s = context.settings;
    BarLook look;
    switch (plannedActivity.stat) {
    case kPlannedFree: look = {s.cfrp, kShapeHollow}; break;
    case kPlannedReleased: look = {s.crlp, kShapeHollow}; break;
    case kPlannedFinal:
        look.shape = kShapeOutlined;
        // A final planned activity without an order number, or with one made up of blanks, takes
        // `cflp`. With an order number the colour depends on whether `asta` has reached completed
        // (20).
        if (plannedActivity.orno.trimmed().isEmpty())
            look.color = s.cflp;
        else
            look.color = plannedActivity.asta >= kStatusCompleted ? s.ccmp : s.ctrp;
        break;
    default: look = {kColorWhite, kShapeHollow}; break;
    }
    // All three known statuses count as open here, final included; an unknown status gets no
    // priority colour.
    const bool open = plannedActivity.stat == kPlannedFree || plannedActivity.stat == kPlannedReleased
                      || plannedActivity.stat == kPlannedFinal;
    if (Procedure(s) == ColorProcedure::Priority && open) {
        TakeColor(look, PriorityColor({plannedActivity.psct, plannedActivity.pfct, plannedActivity.esct,
                                       plannedActivity.lfct, plannedActivity.appo != 0},
                                      context));
    } else if (Procedure(s) == ColorProcedure::ServiceType) {
        TakeColor(look, ServiceTypeColor(plannedActivity.cstp, s));
    }
    // Only the appointment symbol exists for planned activities, so SetSymbols with its blocked
    // and emergency rules is not used.
    const qint32 mark = plannedActivity.appo != 0 ? SymbolShape(s.syap) : 0;
    look.firstMark = look.secondMark = mark;
    return look;
}

} // namespace vuvidovur::board
