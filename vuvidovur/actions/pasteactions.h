#pragma once

#include "vuvidovur/actions/planningactions.h"
#include "vuvidovur/records/transferdata.h"

#include <QStringList>

namespace vuvidovur::actions {

// Where a pasted record goes, by its view type, where it was taken, the cut flag and whether
// the unassigned queue is the active view now.
enum class PasteRoad {
    None,
    IntoQueue, // a chart item leaves its engineer for the queue
    OntoChartFromQueue, // a queue item is assigned to the engineer of the target row
    CopyOnChart, // saved on the target row at its own times, or (cut, view types 1, 3, 4, 5) at the target time
    MoveOnChart, // a cut bar (any bar in view type 0) moves to the target row and time
};
PasteRoad ChoosePasteRoad(const records::CTransferData &record, bool toQueue);

// The record Cut and Copy put on the clipboard for the selection: the chart's bar as the
// chart's readers give it, or the queue row's item as the planning database holds it.
records::CTransferData CollectTransferData(const Selection &selection, bool cut, database::CVuvidovurDb &db);

// The chart row a paste lands on, as the board reads it.
struct PasteTarget
{
    // The row's keys: the engineer code; the configuration; or configuration, object and
    // object number. Empty when no row is selected: the paste is refused.
    QStringList row;
    // The selection time; for items from the queue already cut to the time grid.
    core::OleDateTime time;
    // The row already shows a bar of the record's order (of its activity: same order and line).
    bool rowShowsItem = false;
    // View Planned Progress is on: bars show planned times even where the work has actual ones.
    bool showPlannedProgress = false;
};

// How a paste ended and what the chart and the queue show of it. The action's changes go
// first; then the item's bar leaves the source engineer's first row, the target row shows
// the item (its bar there refreshed, or one added: never two), and its queue row goes.
struct PasteResult
{
    ActionResult action;
    int viewType = 0;
    records::ServiceOrderRec order; // the item as the ERP gave it back
    records::ActivityRec activity;
    records::PlannedActivityRec plan;
    QString removedFromEngineer;
    bool onTargetRow = false;
    bool leavesQueue = false;
};

// Cut, copy and paste of one planning item between the chart, the unassigned queue and other
// boards. The ERP decides first; the planning database, the document's lists and (through the
// result) the chart follow only what it accepted, so a refused paste leaves everything as it
// was, a cut bar included. The roads reuse the planning actions where one does the same job.
class PasteActions
{
public:
    PasteActions(database::CVuvidovurDoc &document, ActionUi &ui, int &busyFlag, PlanningActions &actions);

    // The dispatch: runs the road ChoosePasteRoad gives.
    PasteResult Paste(const records::CTransferData &record, bool toQueue, const PasteTarget &target);

    PasteResult PasteIntoQueue(const records::CTransferData &record);
    PasteResult PasteOntoGantt(const records::CTransferData &record, const PasteTarget &target);
    PasteResult PasteCopyOnGantt(const records::CTransferData &record, const PasteTarget &target);
    PasteResult PasteMoveOnGantt(const records::CTransferData &record, const PasteTarget &target);

private:
    PasteResult OrderIntoQueue(const records::CTransferData &record);
    PasteResult CopyActivityLine(const records::CTransferData &record, const PasteTarget &target);
    // Moves or saves through the planning actions' bar move and keeps the ERP's record.
    PasteResult Moved(const BarMove &move);
    void Report(bool written, const QString &orno);
    // The pasted record's order (activity) as the planning database holds it; a record naming
    // one the database does not hold (another board's, a deleted one) is refused with a message.
    bool PastedOrder(const records::CTransferData &record, records::ServiceOrderRec &order);
    bool PastedActivity(const records::CTransferData &record, records::ActivityRec &activity);

    database::CVuvidovurDoc &m_doc;
    ActionUi &m_ui;
    int &m_busy;
    PlanningActions &m_actions;
};

} // namespace vuvidovur::actions
