/*
 * Works out which planning commands a selected bar allows, from the values passed in alone;
 * nothing is kept between calls. CommandFlagsFor starts with cut and copy on, lets the view choose
 * between the order's and the activity's status rules, and then takes flags away for dates already
 * set on the record. Those last checks only switch flags off, so they must run after the status
 * rules. The mouse and row height functions stand alone.
 */
#include "vuvidovur/board/commandflags.h"

#include "vuvidovur/board/viewtypes.h"

namespace vuvidovur::board {

using namespace records;

namespace {

constexpr qint32 kStatusReleased = 15;
constexpr int kLeftButton = 1;

bool IsSet(const core::OleDateTime &date)
{
    return date.isValid();
}

// An order at status 15 with ityn 0, appo 0 and planning method 10 keeps cut and gets unassign,
// interrupt and appoint. At status 16 all four end up off, and the early return skips the
// appointment rules.
void ApplyOrderStatus(CommandFlags &f, const ServiceOrderRec &order, int planningMethod)
{
    f.canCopy = false;
    const qint32 status = order.osta;
    if (status > kStatusReleased) {
        f.canCut = false;
        f.canUnassign = false;
    } else {
        f.canUnassign = true;
    }
    if (status < kStatusReleased)
        f.canRelease = true;
    if (status == kStatusReleased) {
        f.canRemoveInterruption = order.ityn != 0;
        f.canInterrupt = order.ityn == 0;
    } else {
        f.canInterrupt = f.canRemoveInterruption = false;
        if (status > kStatusReleased) {
            f.canAppoint = f.canRemoveAppointment = false;
            return;
        }
    }
    if (planningMethod == kPlanningMethodByOrder) {
        f.canRemoveAppointment = order.appo != 0;
        f.canAppoint = order.appo == 0;
    } else {
        f.canAppoint = f.canRemoveAppointment = false;
    }
}

void ApplyActivityStatus(CommandFlags &f, const ActivityRec &activity, int planningMethod)
{
    const qint32 status = activity.asta;
    if (status > kStatusReleased)
        f.canCut = f.canCopy = f.canUnassign = false;
    if (status < kStatusReleased)
        f.canRelease = true;
    // Under another planning method, or above status 15, both appointment flags keep the false
    // they start with in CommandFlagsFor.
    if (status <= kStatusReleased && planningMethod == kPlanningMethodByActivity) {
        f.canRemoveAppointment = activity.appo != 0;
        f.canAppoint = activity.appo == 0;
    }
}

} // namespace

CommandFlags CommandFlagsFor(const SelectedWork &selected)
{
    CommandFlags f;
    f.canCut = true;
    f.canCopy = true;
    const int view = selected.viewType;
    switch (view) {
    case kViewOrdersByEngineer:
        f.canActivitiesByOrder = true;
        ApplyOrderStatus(f, selected.order, selected.planningMethod);
        break;
    case kViewOrdersByConfiguration: ApplyOrderStatus(f, selected.order, selected.planningMethod); break;
    case kViewActivitiesByEngineer:
    case kViewActivitiesByOrder:
        // Set before the status rules, because ApplyActivityStatus can only clear this flag. The
        // by-object view does not set it, so unassign stays off there.
        f.canUnassign = true;
        ApplyActivityStatus(f, selected.activity, selected.planningMethod);
        break;
    case kViewActivitiesByObject: ApplyActivityStatus(f, selected.activity, selected.planningMethod); break;
    default: break;
    }
    if (!ShowsAssignmentLines(view))
        f.canCopy = false;

    const bool actualTimesShown = !selected.showPlannedProgress;
    if (view == kViewOrdersByEngineer && actualTimesShown && IsSet(selected.order.astm) && IsSet(selected.order.aftm))
        f.canCopy = f.canUnassign = f.canInterrupt = false;
    if (ShowsAssignmentLines(view)) {
        const ActivityRec &a = selected.activity;
        if (actualTimesShown && IsSet(a.assignmentAstm) && IsSet(a.assignmentAftm))
            f.canInterrupt = f.canUnassign = f.canAppoint = f.canCut = false;
        // One of these four dates is enough, whether or not planned progress is shown. Unlike the
        // check above, this one leaves canAppoint alone.
        if (IsSet(a.dltm) || IsSet(a.actm) || IsSet(a.rjtm) || IsSet(a.jctm))
            f.canInterrupt = f.canUnassign = f.canCut = false;
    }
    return f;
}

CommandFlags FlagsAfterMouseDown(CommandFlags flags, int button, int shift)
{
    if (button != kLeftButton || shift == 0)
        return flags;
    // The flags are a copy, so the caller's own set is untouched; canActivitiesByOrder is the one
    // flag that keeps its value.
    flags.canCut = flags.canCopy = flags.canUnassign = flags.canRemoveInterruption = false;
    flags.canRemoveAppointment = flags.canRelease = flags.canInterrupt = flags.canAppoint = false;
    return flags;
}

std::optional<int> RowBarPercent(int rowHeight)
{
    if (rowHeight <= 20)
        return std::nullopt;
    // Keeps the bar close to 18 units high as the row grows: height 40 gives 45 percent, and
    // height 21 gives 85 after integer division.
    return 1800 / rowHeight;
}

} // namespace vuvidovur::board
