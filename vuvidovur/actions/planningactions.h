#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/actions/actionui.h"
#include "vuvidovur/actions/boardchange.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/links/assistantclient.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <set>

namespace vuvidovur::actions {

// The work an action acts on: the chart's selected bar or the unassigned queue's selected row.
struct Selection
{
    enum Source { Chart, Queue };

    int viewType = 0;
    Source source = Chart;
    // The record of the bar as the chart's readers give it (with the bar's times), or of the
    // queue row: its key (orno; orno and acln for an activity) is enough.
    records::ServiceOrderRec order; // view types 0 and 1
    records::ActivityRec activity; // view types 2, 3 and 6 (with the bar's assignment line)
    records::PlannedActivityRec plan; // view types 4 and 5
    QString rowEngineer; // the chart's bar: the engineer code of its row (0, 2 and 6)
};

// A bar the dispatcher dragged to another time or row, or stretched.
struct BarMove
{
    int viewType = 0;
    // The bar's record as the chart's readers build it, carrying the bar's new times.
    records::ServiceOrderRec order;
    records::ActivityRec activity;
    records::PlannedActivityRec plan;
    // The key texts of the row the bar came from and of the row it lies on now: the engineer
    // code; the configuration; or the object's configuration, object and number.
    QStringList keptRow;
    QStringList currentRow;
    // The bar's times before and after the gesture.
    core::OleDateTime keptStart, keptFinish, start, finish;
    bool showsActualTimes = false; // the bar is drawn at the work's actual times
    // An order's reschedule tells the ERP that the work has actual times, which it keeps
    // (a pasted order with actual start and finish).
    bool sendsActualTimes = false;
    bool stretched = false; // an end of a planned activity's bar was stretched
    // The overlap the chart found on the current row (empty when none).
    QString overlapText;
};

// The planning decisions of the board, done in the ERP first and then in the planning database
// (each order, activity and assignment-line write with its change-log row) and the document's
// record lists. Only an answer the ERP gives as accepted changes anything locally; a refusal,
// or a call that did not run, changes nothing and is told to the dispatcher. The writes of
// changed records compare and set: a record another board wrote meanwhile gets the ERP's
// values on its current row. A local write that fails after the ERP accepted is shown in the
// status text and errlog.txt, and its order is read again at the next refresh.
//
// Each action sets the busy flag while it runs and clears it on every way out.
class PlanningActions
{
public:
    PlanningActions(database::CVuvidovurDoc &document, ActionUi &ui, int &busyFlag);

    // A queue row dropped on an engineer's row at a time (already cut to the grid).
    ActionResult AssignFromQueue(const Selection &row, const QString &engineer, const core::OleDateTime &start);
    // A bar moved in time, to another row, or stretched; anything but Done puts the bar back.
    ActionResult MoveBar(const BarMove &move);
    // A bar dropped on the unassigned queue; `otherBarsOfOrder` is how many other bars the
    // bar's order has on the chart.
    ActionResult DropOnQueue(const Selection &bar, int otherBarsOfOrder);
    // The command Unassign on the chart's selected bar.
    ActionResult Unassign(const Selection &bar);
    ActionResult Appointment(const Selection &selection, bool set);
    ActionResult Interrupt(const Selection &bar);
    ActionResult RemoveInterruption(const Selection &selection);
    ActionResult Release(const Selection &bar);
    ActionResult Transfer();

    // The planning assistant placed an order, or one activity, in the ERP. The planning database
    // takes the order, its activities, assignment lines and engineers as the ERP holds them now,
    // each write changing only what differs from the row as read, so that a change another
    // board made meanwhile stays. The order as stored then; the activity as stored, with the
    // assistant's engineer and times as its line for the bar. Nothing when it is not stored.
    std::optional<records::ServiceOrderRec> TakeAssistantOrder(const QString &orno);
    std::optional<records::ActivityRec> TakeAssistantActivity(const links::AssistantAnswer &answer);

    // The ERP's answer held a number the board cannot keep: the dispatcher is told and nothing
    // of it is written.
    ActionResult UnreadableAnswer(const QString &orno);

    // Orders whose planning database rows may lag behind the ERP.
    QStringList OrdersToReadAgain() const;
    // The refresh's part: reads each marked order, its activities and assignment lines from
    // the ERP again and writes them; an order whose writes all succeed is no
    // longer marked.
    void ReadMarkedOrdersAgain();

private:
    enum class Removal { ByDrag, ByCommand };

    ActionResult AssignOrder(const Selection &row, const QString &engineer, const core::OleDateTime &start);
    ActionResult AssignActivity(const Selection &row, const QString &engineer, const core::OleDateTime &start);
    ActionResult MoveOrder(const BarMove &move);
    ActionResult MoveActivity(const BarMove &move);
    ActionResult MovePlan(const BarMove &move);
    bool RowRuleHolds(const BarMove &move);
    ActionResult RemoveOrderEngineers(const Selection &bar, Removal removal, int otherBarsOfOrder);
    ActionResult RemoveActivityEngineer(const Selection &bar, Removal removal);
    ActionResult ReleaseOrder(const Selection &bar);
    ActionResult ReleaseActivity(const Selection &bar);

    // The ERP's status text as a number is one of the accepted codes.
    static bool Accepted(const QString &status, std::initializer_list<long> codes);
    ActionResult Refused(int textId);
    ActionResult Declined() { return {Outcome::Declined, {}}; }

    // The ERP's record over the row as it was read; a row written meanwhile by another board
    // takes the record the ERP holds now (the answer in hand may be older than that write).
    bool WriteOrder(const records::ServiceOrderRec &fromErp, const records::ServiceOrderRec &asRead);
    bool WriteActivity(const records::ActivityRec &fromErp, const records::ActivityRec &asRead);
    // The order (activity) as the ERP holds it after a change the ERP took, read over the record.
    // The action ends with the result given when there is nothing to take: the read failed (the
    // order is marked to be read again and the status text says so; the change itself is done)
    // or the answer holds a number the board cannot keep (UnreadableAnswer).
    std::optional<ActionResult> ReadBackOrder(records::ServiceOrderRec &order);
    std::optional<ActionResult> ReadBackActivity(records::ActivityRec &activity);
    template<typename Rec>
    std::optional<ActionResult> ReadBack(Rec &record, const std::optional<QString> &answer);
    // Reports a failed local write of the order's data.
    void Written(bool ok, const QString &orno);
    // An order that goes into the queue gets the texts a queue row shows (its configuration's
    // description, its location and preferred engineer), which the chart's records lack.
    void CompleteQueueOrder(records::ServiceOrderRec &order);
    // The order's activities and assignment lines as the ERP holds them. The lines name the
    // order's engineers too: the ERP's list of order engineers numbers them apart from the
    // assignment lines, so it is not written as lines.
    bool SaveOrderFromErp(const records::ServiceOrderRec &order);
    // The order, its activities, assignment lines and engineers as the ERP holds them;
    // a failed write is reported.
    bool TakeOrderFromErp(const QString &orno);

    database::CVuvidovurDoc &m_doc;
    ActionUi &m_ui;
    int &m_busy;
    std::set<QString> m_ordersToReadAgain;
};

} // namespace vuvidovur::actions
