#pragma once

#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/serviceorder.h"

#include <optional>

namespace vuvidovur::board {

// Which planning commands the selected bar allows.
struct CommandFlags
{
    bool canRelease = false;
    bool canCut = false;
    bool canCopy = false;
    bool canInterrupt = false;
    bool canRemoveInterruption = false;
    bool canAppoint = false;
    bool canRemoveAppointment = false;
    bool canUnassign = false;
    bool canActivitiesByOrder = false;

    friend bool operator==(const CommandFlags &, const CommandFlags &) = default;
};

// The ERP planning method under which appointments are kept per order or per activity.
inline constexpr int kPlanningMethodByActivity = 5;
inline constexpr int kPlanningMethodByOrder = 10;

// What the flags are decided from: the view type, the selected bar's order and activity (the one
// the view type does not show is ignored), the planning method and View Planned Progress.
struct SelectedWork
{
    int viewType = 0;
    records::ServiceOrderRec order;
    records::ActivityRec activity;
    int planningMethod = 0;
    bool showPlannedProgress = false;
};

CommandFlags CommandFlagsFor(const SelectedWork &selected);

// A left press with a modifier key (shift state not 0) starts a drag: the commands that change
// the selected work are switched off meanwhile. Any other press leaves the flags as they are.
CommandFlags FlagsAfterMouseDown(CommandFlags flags, int button, int shift);

// The share of the row a bar takes after the row's height changed; nothing for heights of 20
// and less.
std::optional<int> RowBarPercent(int rowHeight);

} // namespace vuvidovur::board
