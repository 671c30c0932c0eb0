#pragma once

#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/serviceorder.h"

#include <vector>

namespace vuvidovur::actions {

// What a planning action leaves for the chart and the unassigned queue to show. The document's
// record lists are already changed when the board gets it; the board applies the changes in
// their order.
struct BoardChange
{
    enum Kind {
        OrderQueued, // every bar of the order goes; the order becomes the last queue row
        OrderPlaced, // the order's queue row goes; its bar goes onto its engineer's row
        OrderRedrawn, // the order's bars take the record's times and looks
        OrderRowRewritten, // the order's queue row shows the record
        ActivityQueued, // the bar of the assignment line goes; the activity gets a queue row
                        // unless one is listed from the action's first new row on
        ActivityBarRemoved, // the bar of the assignment line (orno, acln, asln) goes
        ActivityPlaced, // the activity's queue row goes; its bar goes onto the line's engineer's row
        ActivityRedrawn, // every bar of the activity takes the record's times and looks
        ActivityRowRewritten,
        PlanRedrawn,
    };

    Kind kind;
    records::ServiceOrderRec order;
    records::ActivityRec activity;
    records::PlannedActivityRec plan;
};

// How an action ended.
enum class Outcome {
    Done, // the ERP accepted; the board and the database follow it
    Declined, // the dispatcher answered No, or the rules of the view refused it: nothing changed
    Refused, // the ERP refused (or the call did not run): nothing changed, the dispatcher was told
    NotApplied, // nothing to act on in this view type or with this selection
};

struct ActionResult
{
    Outcome outcome = Outcome::NotApplied;
    std::vector<BoardChange> changes;
};

} // namespace vuvidovur::actions
