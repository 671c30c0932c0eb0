// Every planning action against the ERP client program and a planning database filled from
// the ERP's store, one table per action: what the ERP is called with, what the board, the
// planning database and its change logs hold afterwards, and that a refusal changes nothing.

#include "actionflow.h"

#include "tests/vuvidovur/links/clientprocesses.h"
#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/board/viewtypes.h"

#include <QFile>

#include <memory>
#include <utility>

using namespace actionflow;
using namespace actionflow::tables;
using namespace vuvidovur::board;
namespace text = vuvidovur::actions::text;

namespace {

// Runs every row of the tables below that VTX_FLOW_TABLE registers for ActionFlow. A new scenario
// normally needs a table row, not another test body.
TEST_P(ActionFlow, Runs)
{
    // The second element of the parameter tuple is the table row. Its columns are, in order: the
    // name, the action, the outcome, the ERP calls in sequence, the text of a request, the changes
    // handed to the board, the messages told to the dispatcher, and pairs of a state query and its
    // expected text. A row may leave the request text empty although a call is made, as the
    // refused cases do.
    RunCase(std::get<1>(GetParam()));
}

// ---------------------------------------------------------------------------------------
// Queue row dropped on an engineer's row

const FlowCase kAssign[] = {
    {"FreeOrderOntoAnEngineer",
     [](ActionFlow &f) {
         // SO1 is still free: status 5, no engineer and no planned times. The queue is filled
         // before Ready(), and the action runs last; the other rows keep this sequence.
         f.InQueue(f.Order(SO1));
         f.Ready();
         // The drop gives a start but no finish, so the request carries 10:00 twice and the
         // planned finish comes from the ERP's answer. The state texts print clock times without a
         // date, so 10:00-11:00 here ends on the next day.
         return f.actions->AssignFromQueue(f.QueueRow(kViewOrdersByEngineer, f.Order(SO1)), f.B, f.At(10, 0));
     },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details",
      "get.efficiency.factor.for.service.order"},
     R"(rescheduleorder(500,"SO9000001",5, "","{B}",{t10:00},{t10:00},0, )",
     {"OrderPlaced SO9000001"},
     // Planned through B's working time, the order needs him alone.
     {},
     // The ERP worked the finish out: ten hours of B's working time, seven today and three tomorrow.
     {{"order SO9000001", "osta=10 emno={B} ityn=0 appo=0 10:00-11:00"},
      {"activity SO9000001/1", "asta=10 appo=0 10:00-11:00"},
      {"lines SO9000001", "1:1:{B}:10:00-11:00"},
      {"audit tssoc200", "SO9000001=U"},
      {"audit tssoc210", "SO9000001/1=U"},
      {"audit tssoc206", "SO9000001/1/1=I"},
      {"chart orders", "SO9000001"},
      {"queue orders", ""}}},
    {"DeclinedDropChangesNothing",
     [](ActionFlow &f) {
         f.InQueue(f.Order(SO1));
         // The scripted answer turns down the confirmation. Throughout these tables Declined means
         // that the action stopped before any ERP call, while Refused means that the ERP was asked
         // and the change did not go through.
         f.dispatcher.answers = {false};
         f.Ready();
         return f.actions->AssignFromQueue(f.QueueRow(kViewOrdersByEngineer, f.Order(SO1)), f.B, f.At(10, 0));
     },
     Outcome::Declined,
     {},
     {},
     {},
     {},
     {}},
    {"CompletedOrderRefusedByTheErp",
     [](ActionFlow &f) {
         // SO4 is completed (status 20). A drop from the queue does not check that on the board's
         // side: rescheduleorder is sent, and it is the ERP's refusal that keeps the order in
         // place.
         f.InQueue(f.Order(SO4));
         f.Ready();
         return f.actions->AssignFromQueue(f.QueueRow(kViewOrdersByEngineer, f.Order(SO4)), f.B, f.At(10, 0));
     },
     Outcome::Refused,
     {"rescheduleorder"},
     {},
     {},
     {T(text::OrderNotSaved)},
     {}},
    {"InterruptedOrderIsFreedOfItsInterruptionFirst",
     [](ActionFlow &f) {
         // SO6 waits in the queue with an interruption. The last argument of interruptorder is 0
         // to clear it and 1 to set it, and the clearing call has to come before rescheduleorder.
         // Afterwards ityn is 0 and the status has gone from 5 to 10.
         f.InQueue(f.Order(SO6));
         f.Ready();
         return f.actions->AssignFromQueue(f.QueueRow(kViewOrdersByEngineer, f.Order(SO6)), f.C, f.At(14, 0));
     },
     Outcome::Done,
     {"interruptorder", "rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details",
      "get.efficiency.factor.for.service.order"},
     R"(interruptorder(500,"SO9000006",5,0))",
     {"OrderPlaced SO9000006"},
     {},
     {{"order SO9000006", "osta=10 emno={C} ityn=0 appo=0 14:00-15:00"},
      {"lines SO9000006", "1:1:{C}:14:00-15:00"},
      {"audit tssoc200", "SO9000006=U"}}},
    {"FreeActivityOntoAnEngineer",
     [](ActionFlow &f) {
         f.InQueue(f.Line(SO1, 1, 0));
         f.Ready();
         // Placing an activity also changes the order above it, which is why the order is read
         // back after the call: it takes engineer B, status 10 and the span 11:00-15:00 from its
         // activity.
         return f.actions->AssignFromQueue(f.QueueRow(kViewActivitiesByEngineer, f.Line(SO1, 1, 0)), f.B, f.At(11, 0));
     },
     Outcome::Done,
     {"rescheduleactivity", "Get.Full.Order.Details", "get.efficiency.factor.for.service.activity"},
     R"(rescheduleactivity(500,"SO9000001", 1,0,5,"      ","{B}",{t11:00},{t11:00}, )",
     {"ActivityPlaced SO9000001/1/1"},
     {},
     // The activity's four hours of B's working time; the order spans its activities.
     {{"order SO9000001", "osta=10 emno={B} ityn=0 appo=0 11:00-15:00"},
      {"activity SO9000001/1", "asta=10 appo=0 11:00-15:00"},
      {"lines SO9000001", "1:1:{B}:11:00-15:00"},
      {"audit tssoc200", "SO9000001=U"},
      {"audit tssoc210", "SO9000001/1=U"},
      {"audit tssoc206", "SO9000001/1/1=I"},
      {"chart lines", "SO9000001/1/1"},
      {"queue activities", ""}}},
    {"CompletedActivityRefusedByTheErp",
     [](ActionFlow &f) {
         // The refusal of an activity is told with its own message, ActivityNotSaved, and the
         // queue row is taken from the view by order to cover a second activity view.
         f.InQueue(f.Line(SO4, 1, 0));
         f.Ready();
         return f.actions->AssignFromQueue(f.QueueRow(kViewActivitiesByOrder, f.Line(SO4, 1, 0)), f.B, f.At(11, 0));
     },
     Outcome::Refused,
     {"rescheduleactivity"},
     {},
     {},
     {T(text::ActivityNotSaved)},
     {}},
};
VTX_FLOW_TABLE(ActionFlow, Assign, kAssign);

// ---------------------------------------------------------------------------------------
// A bar moved in time, to another row, or stretched

BarMove OrderMove(ActionFlow &f, int viewType, const QString &orno, QStringList kept, QStringList current, int hour)
{
    // Builds the move as it stands when the mouse is released: the kept fields hold where the bar
    // was, while the order record, start and finish already hold where it was put.
    BarMove move;
    move.viewType = viewType;
    move.order = f.Order(orno);
    // The old times must be copied here, before the order's own times are overwritten below;
    // afterwards nothing else in the move remembers them.
    move.keptStart = move.order.pstm;
    move.keptFinish = move.order.pftm;
    // Times count in days, so the two hours of SO2 (09:00-11:00) give a length of 2/24, about
    // 0.083.
    const double length = move.order.pftm.days() - move.order.pstm.days();
    // The new start goes into both the order record and the move, so that the two agree. For hour
    // 13 both become 13:00.
    move.order.pstm = move.start = f.At(hour, 0);
    // Adding the old length keeps the duration: 13:00 plus 2/24 of a day gives 15:00 for SO2.
    move.order.pftm = move.finish = core::OleDateTime(move.start.days() + length);
    move.keptRow = std::move(kept);
    move.currentRow = std::move(current);
    return move;
}

// The moves cover both sides of the ERP call: reasons to stop on the board, which leave the call
// list empty, and moves that reach the ERP and are saved or refused.
const FlowCase kMove[] = {
    {"OrderToAnotherEngineerAndTime",
     [](ActionFlow &f) {
         // SO2 has two activities, each with one assignment line for A. Moving the order from
         // 09:00 to 13:00 shifts both by four hours, 09:00-10:00 to 13:00-14:00 and 10:00-11:00 to
         // 14:00-15:00, and rewrites both lines to B.
         f.OnChart(f.Order(SO2));
         f.Ready();
         // In the view by engineer the rows name the engineers: the kept row A becomes the old
         // engineer in the request and the current row B the new one.
         return f.actions->MoveBar(OrderMove(f, kViewOrdersByEngineer, SO2, {f.A}, {f.B}, 13));
     },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(rescheduleorder(500,"SO9000002",10, "{A}","{B}",{t13:00},{t15:00},0, )",
     {"OrderRedrawn SO9000002"},
     {},
     {{"order SO9000002", "osta=10 emno={B} ityn=0 appo=0 13:00-15:00"},
      {"activity SO9000002/1", "asta=10 appo=0 13:00-14:00"},
      {"lines SO9000002", "1:1:{B}:13:00-14:00 2:2:{B}:14:00-15:00"},
      {"audit tssoc200", "SO9000002=U"},
      {"audit tssoc210", "SO9000002/1=U SO9000002/2=U"},
      {"audit tssoc206", "SO9000002/1/1=U SO9000002/2/2=U"},
      {"chart orders", "SO9000002"}}},
    {"DeclinedMoveChangesNothing",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         // One negative answer is enough here, because the confirmation is the first question and
         // nothing has been sent to the ERP at that point.
         f.dispatcher.answers = {false};
         f.Ready();
         return f.actions->MoveBar(OrderMove(f, kViewOrdersByEngineer, SO2, {f.A}, {f.B}, 13));
     },
     Outcome::Declined,
     {},
     {},
     {},
     {},
     {}},
    {"OverlapAnsweredNo",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         // The answers are used in the order of the questions: yes to the move itself, then no to
         // the overlap.
         f.dispatcher.answers = {true, false};
         BarMove move = OrderMove(f, kViewOrdersByEngineer, SO2, {f.A}, {f.B}, 13);
         // The overlap is handed to MoveBar as finished text, so the test needs no second bar that
         // really collides with SO2.
         move.overlapText = QStringLiteral("Overlaps SO9000005");
         f.Ready();
         return f.actions->MoveBar(move);
     },
     Outcome::Declined,
     {},
     {},
     {},
     {},
     {}},
    {"CompletedOrderRefusedByTheErp",
     [](ActionFlow &f) {
         // The row stays the same and only the time changes. A completed order is still sent to
         // the ERP, whose refusal is told to the dispatcher.
         f.OnChart(f.Order(SO4));
         f.Ready();
         return f.actions->MoveBar(OrderMove(f, kViewOrdersByEngineer, SO4, {f.A}, {f.A}, 13));
     },
     Outcome::Refused,
     {"rescheduleorder"},
     {},
     {},
     {T(text::OrderNotSaved)},
     {}},
    {"BarAtActualTimesMovedInTime",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         BarMove move = OrderMove(f, kViewOrdersByEngineer, SO2, {f.A}, {f.A}, 13);
         // A bar drawn at its actual times has no planned position to drag. The move is turned
         // down with a message and without an ERP call, even though the row is unchanged.
         move.showsActualTimes = true;
         f.Ready();
         return f.actions->MoveBar(move);
     },
     Outcome::Declined,
     {},
     {},
     {},
     {T(text::ActualTimesCannotMove)},
     {}},
    {"OrderBetweenConfigurations",
     [](ActionFlow &f) {
         // An order may move in time within its configuration but not to another one. The
         // differing row is enough to decline with a message, so the ERP is not asked.
         f.OnChart(f.Order(SO2));
         f.Ready();
         return f.actions->MoveBar(
             OrderMove(f, kViewOrdersByConfiguration, SO2, {f.configuration}, {QStringLiteral("OTHER")}, 13));
     },
     Outcome::Declined,
     {},
     {},
     {},
     {T(text::OrderBetweenConfigurations)},
     {}},
    {"OrderInTimeByConfiguration",
     [](ActionFlow &f) {
         // The rows hold configurations here, so they cannot supply engineers for the request. It
         // carries A as both old and new engineer, and the order keeps him while its times shift
         // to 12:00-14:00.
         f.OnChart(f.Order(SO2));
         f.Ready();
         return f.actions->MoveBar(
             OrderMove(f, kViewOrdersByConfiguration, SO2, {f.configuration}, {f.configuration}, 12));
     },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(rescheduleorder(500,"SO9000002",10, "{A}","{A}",{t12:00},{t14:00},0, )",
     {"OrderRedrawn SO9000002"},
     {},
     {{"order SO9000002", "osta=10 emno={A} ityn=0 appo=0 12:00-14:00"},
      {"lines SO9000002", "1:1:{A}:12:00-13:00 2:2:{A}:13:00-14:00"}}},
    {"AssignmentLineToAnotherEngineer",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO5, 1, 1));
         f.OnChart(f.Line(SO5, 1, 2));
         // OrderMove fills only the order of a move, so a move of an assignment line is put
         // together by hand.
         BarMove move;
         move.viewType = kViewActivitiesByEngineer;
         move.activity = f.Line(SO5, 1, 2);
         // The bar in this view shows one assignment line, so the kept times come from the line's
         // own fields and not from those of the activity.
         move.keptStart = move.activity.assignmentPstm;
         move.keptFinish = move.activity.assignmentPftm;
         move.activity.assignmentPstm = move.start = f.At(15, 0);
         move.activity.assignmentPftm = move.finish = f.At(16, 0);
         move.keptRow = {f.B};
         move.currentRow = {f.C};
         f.Ready();
         return f.actions->MoveBar(move);
     },
     Outcome::Done,
     {"rescheduleactivity", "Get.Full.Order.Details"},
     R"(rescheduleactivity(500,"SO9000005", 1,2,10,"{B}","{C}",{t15:00},{t16:00}, )",
     {"ActivityRedrawn SO9000005/1/2"},
     {},
     // Every line of an activity takes the planned times of the line written last.
     {{"lines SO9000005", "1:1:{A}:15:00-16:00 2:1:{C}:15:00-16:00"},
      {"activity SO9000005/1", "asta=10 appo=0 09:00-16:00"},
      {"chart lines", "SO9000005/1/1 SO9000005/1/2"}}},
    {"PlannedActivityStretched",
     [](ActionFlow &f) {
         BarMove move;
         move.viewType = kViewPlansByConfiguration;
         move.plan = f.Plan();
         // A planned activity is put into the document's own collection; OnChart serves the orders
         // and assignment lines in these tables.
         f.doc->m_plannedActivities.Add(move.plan);
         move.keptStart = move.start = move.plan.psct;
         move.keptFinish = move.plan.pfct;
         // One hour is 1.0/24 of a day. The start stays equal to the kept start, so the move
         // changes the length alone.
         move.plan.pfct = move.finish = core::OleDateTime(move.plan.pfct.days() + 1.0 / 24);
         move.keptRow = move.currentRow = {move.plan.ccfg};
         // A stretched bar needs the ERP call that carries a duration, since its finish no longer
         // follows from the start and the old length.
         move.stretched = true;
         f.Ready();
         return f.actions->MoveBar(move);
     },
     Outcome::Done,
     {"rescheduleplannedactivitywithduration"},
     {},
     {"PlanRedrawn plan"},
     {},
     {}},
};
VTX_FLOW_TABLE(ActionFlow, Move, kMove);

// ---------------------------------------------------------------------------------------
// A bar dropped on the unassigned queue

const FlowCase kDropOnQueue[] = {
    {"PlannedOrderLosesItsEngineers",
     [](ActionFlow &f) {
         // A planned order (status 10) gives up its engineers: it drops to status 5, its header
         // engineer is emptied and both assignment lines are deleted, logged as D. The planned
         // times stay at 09:00-11:00.
         f.OnChart(f.Order(SO2));
         f.Ready();
         return f.actions->DropOnQueue(f.Bar(kViewOrdersByEngineer, f.Order(SO2), f.A), 0);
     },
     Outcome::Done,
     {"Remove.allengineers", "Get.Full.Order.Details", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(Remove.allengineers(500,"SO9000002"))",
     {"OrderQueued SO9000002"},
     {},
     {{"order SO9000002", "osta=5 emno= ityn=0 appo=0 09:00-11:00"},
      {"activity SO9000002/1", "asta=5 appo=0 09:00-10:00"},
      {"lines SO9000002", ""},
      {"audit tssoc200", "SO9000002=U"},
      {"audit tssoc206", "SO9000002/1/1=D SO9000002/2/2=D"},
      {"chart orders", ""},
      {"queue orders", "SO9000002"}}},
    {"ReleasedOrderIsInterrupted",
     [](ActionFlow &f) {
         // A released order (status 15) is not stripped of its engineers when dropped on the
         // queue. It is interrupted instead, so ityn becomes 1 while A, the assignment line and
         // the status remain.
         f.OnChart(f.Order(SO3));
         f.Ready();
         return f.actions->DropOnQueue(f.Bar(kViewOrdersByEngineer, f.Order(SO3), f.A), 0);
     },
     Outcome::Done,
     {"interruptorder", "Get.Full.Order.Details"},
     R"(interruptorder(500,"SO9000003",15,1))",
     {"OrderQueued SO9000003"},
     {},
     {{"order SO9000003", "osta=15 emno={A} ityn=1 appo=0 09:00-10:00"},
      {"lines SO9000003", "1:1:{A}:09:00-10:00"},
      {"audit tssoc200", "SO9000003=U"},
      {"queue orders", "SO9000003"}}},
    {"SeveralEngineersAnsweredNo",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO5));
         // SO5 has lines for both A and B, so dropping it would affect more than the engineer of
         // the row. The question about that is answered no, and the ERP is not called.
         f.dispatcher.answers = {false};
         f.Ready();
         return f.actions->DropOnQueue(f.Bar(kViewOrdersByEngineer, f.Order(SO5), f.A), 1);
     },
     Outcome::Declined,
     {},
     {},
     {},
     {},
     {}},
    {"StatusChangedSinceTheMouseWentDown",
     [](ActionFlow &f) {
         // The board and the dragged bar disagree on purpose: the chart holds SO2 with status 20,
         // while the bar passed below is still the planned order with status 10.
         ServiceOrderRec completed = f.Order(SO2);
         // Only this copy of the record is changed. The planning database and the ERP still have
         // status 10, so the decline can come only from the state of the board.
         completed.osta = 20;
         f.OnChart(completed);
         f.Ready();
         return f.actions->DropOnQueue(f.Bar(kViewOrdersByEngineer, f.Order(SO2), f.A), 0);
     },
     Outcome::Declined,
     {},
     {},
     {},
     {T(text::OrderCannotBeMoved)},
     {}},
    {"OneLineOfTwoLeavesTheOtherOnTheChart",
     [](ActionFlow &f) {
         // The other line of the activity must be on the chart as well, because whether the
         // activity goes to the queue depends on the lines that are left.
         f.OnChart(f.Line(SO5, 1, 1));
         f.OnChart(f.Line(SO5, 1, 2));
         f.Ready();
         return f.actions->DropOnQueue(f.Bar(kViewActivitiesByEngineer, f.Line(SO5, 1, 2), f.B), 0);
     },
     Outcome::Done,
     {"Remove.engineerforactivity", "Get.All.Activities.Details", "Get.All.Assignments.Details",
      "Get.Full.Order.Details"},
     R"(Remove.engineerforactivity(500,"SO9000005",1,2,"{B}",)",
     {"ActivityBarRemoved SO9000005/1/2"},
     {},
     {{"lines SO9000005", "1:1:{A}:09:00-10:00"},
      {"audit tssoc206", "SO9000005/1/1=U SO9000005/2/1=D"},
      {"chart lines", "SO9000005/1/1"},
      {"queue activities", ""}}},
    {"LastLineQueuesTheActivity",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO2, 1, 1));
         f.OnChart(f.Line(SO2, 2, 2));
         f.Ready();
         // Activity 1 loses its only line, so it goes to the queue although the order still has a
         // line. The change names the dropped bar, 1/1, while the queue lists the activity as 1/0,
         // without a line.
         return f.actions->DropOnQueue(f.Bar(kViewActivitiesByEngineer, f.Line(SO2, 1, 1), f.A), 0);
     },
     Outcome::Done,
     {"Remove.engineerforactivity", "Get.All.Activities.Details", "Get.All.Assignments.Details",
      "Get.Full.Order.Details"},
     R"(Remove.engineerforactivity(500,"SO9000002",1,1,"{A}",)",
     {"ActivityQueued SO9000002/1/1"},
     {},
     {{"lines SO9000002", "2:2:{A}:10:00-11:00"},
      {"chart lines", "SO9000002/2/2"},
      {"queue activities", "SO9000002/1/0"}}},
    {"LineTheErpNoLongerHasIsRefused",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO5, 1, 2));
         // The key is order and line number. The row goes from the ERP's store alone, so the
         // planning database and the chart still show a line that the ERP cannot find.
         f.erp->store->remove(erp::table::assignments(), {SO5, 2});
         f.Ready();
         // This path tells OrderNotSaved even for an activity bar, whereas Unassign below tells
         // ActivityNotSaved for the same situation.
         return f.actions->DropOnQueue(f.Bar(kViewActivitiesByEngineer, f.Line(SO5, 1, 2), f.B), 0);
     },
     Outcome::Refused,
     {"Remove.engineerforactivity"},
     {},
     {},
     {T(text::OrderNotSaved)},
     {}},
    {"PlannedActivityViewsChangeNothing",
     [](ActionFlow &f) {
         // The views of planned activities have no unassigned engineers to queue. The outcome is
         // NotApplied rather than Declined: no question, no message and no ERP call.
         f.Ready();
         Selection bar;
         bar.viewType = kViewPlansByConfiguration;
         bar.plan = f.Plan();
         return f.actions->DropOnQueue(bar, 0);
     },
     Outcome::NotApplied,
     {},
     {},
     {},
     {},
     {}},
};
VTX_FLOW_TABLE(ActionFlow, DropOnQueue, kDropOnQueue);

// ---------------------------------------------------------------------------------------
// Unassign

const FlowCase kUnassign[] = {
    {"PlannedOrder",
     [](ActionFlow &f) {
         // For a planned order Unassign gives the same result as the drop on the queue: the same
         // four calls, status 5 and no assignment lines.
         f.OnChart(f.Order(SO2));
         f.Ready();
         return f.actions->Unassign(f.Bar(kViewOrdersByEngineer, f.Order(SO2), f.A));
     },
     Outcome::Done,
     {"Remove.allengineers", "Get.Full.Order.Details", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(Remove.allengineers(500,"SO9000002"))",
     {"OrderQueued SO9000002"},
     {},
     {{"order SO9000002", "osta=5 emno= ityn=0 appo=0 09:00-11:00"},
      {"lines SO9000002", ""},
      {"queue orders", "SO9000002"}}},
    {"ReleasedOrderLosesOnlyItsOwnEngineer",
     [](ActionFlow &f) {
         // Here Unassign and the drop on the queue part ways. A released order is not interrupted
         // but loses its header engineer, so emno is empty and ityn stays 0, while the assignment
         // line of A survives.
         f.OnChart(f.Order(SO3));
         f.Ready();
         return f.actions->Unassign(f.Bar(kViewOrdersByEngineer, f.Order(SO3), f.A));
     },
     Outcome::Done,
     {"Remove.only.header.engineer"},
     R"(Remove.only.header.engineer(500,"SO9000003"))",
     {"OrderQueued SO9000003"},
     {},
     {{"order SO9000003", "osta=15 emno= ityn=0 appo=0 09:00-10:00"},
      {"lines SO9000003", "1:1:{A}:09:00-10:00"},
      {"audit tssoc200", "SO9000003=U"},
      {"queue orders", "SO9000003"}}},
    {"CompletedOrderIsLeftAlone",
     [](ActionFlow &f) {
         // Unassign leaves a completed order alone without a message and without asking the ERP,
         // unlike Interrupt and Release, which send the call and tell the refusal.
         f.OnChart(f.Order(SO4));
         f.Ready();
         return f.actions->Unassign(f.Bar(kViewOrdersByEngineer, f.Order(SO4), f.A));
     },
     Outcome::Declined,
     {},
     {},
     {},
     {},
     {}},
    {"OneLineOfAnActivity",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO5, 1, 1));
         f.OnChart(f.Line(SO5, 1, 2));
         f.Ready();
         return f.actions->Unassign(f.Bar(kViewActivitiesByOrder, f.Line(SO5, 1, 1), f.A));
     },
     Outcome::Done,
     {"Remove.engineerforactivity", "Get.All.Activities.Details", "Get.All.Assignments.Details",
      "Get.Full.Order.Details"},
     R"(Remove.engineerforactivity(500,"SO9000005",1,1,"{A}",)",
     {"ActivityBarRemoved SO9000005/1/1"},
     {},
     {{"lines SO9000005", "2:1:{B}:09:00-10:00"}, {"chart lines", "SO9000005/1/2"}}},
    {"TheLastLineOfAPlannedActivity",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO2, 1, 1));
         f.OnChart(f.Line(SO2, 2, 2));
         f.Ready();
         return f.actions->Unassign(f.Bar(kViewActivitiesByEngineer, f.Line(SO2, 1, 1), f.A));
     },
     Outcome::Done,
     {"Remove.engineerforactivity", "Get.All.Activities.Details", "Get.All.Assignments.Details",
      "Get.Full.Order.Details"},
     R"(Remove.engineerforactivity(500,"SO9000002",1,1,"{A}",)",
     {"ActivityQueued SO9000002/1/1"},
     {},
     // The ERP freed the activity: the planning database holds its new status.
     {{"activity SO9000002/1", "asta=5 appo=0 09:00-10:00"},
      {"lines SO9000002", "2:2:{A}:10:00-11:00"},
      {"chart lines", "SO9000002/2/2"}}},
    {"LineTheErpNoLongerHasIsRefused",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO5, 1, 1));
         // Removing the row before the action makes the ERP refuse. The bar can still be built
         // afterwards because the line is still in the planning database.
         f.erp->store->remove(erp::table::assignments(), {SO5, 1});
         f.Ready();
         return f.actions->Unassign(f.Bar(kViewActivitiesByOrder, f.Line(SO5, 1, 1), f.A));
     },
     Outcome::Refused,
     {"Remove.engineerforactivity"},
     {},
     {},
     {T(text::ActivityNotSaved)},
     {}},
};
VTX_FLOW_TABLE(ActionFlow, Unassign, kUnassign);

// ---------------------------------------------------------------------------------------
// Appointment and its removal

const FlowCase kAppointment[] = {
    {"OnAnOrderBar",
     [](ActionFlow &f) {
         // In the request, activity 0 addresses the order as a whole: order, 0, the current status
         // 10, then 1 to set the appointment. An activity bar sends its activity number in the
         // same place.
         f.OnChart(f.Order(SO2));
         f.Ready();
         return f.actions->Appointment(f.Bar(kViewOrdersByEngineer, f.Order(SO2)), true);
     },
     Outcome::Done,
     {"setappointment", "Get.Full.Order.Details"},
     R"(setappointment(500,"SO9000002",0,10,1))",
     {"OrderRedrawn SO9000002"},
     {},
     {{"order SO9000002", "osta=10 emno={A} ityn=0 appo=1 09:00-11:00"}, {"audit tssoc200", "SO9000002=U"}}},
    {"OnAQueuedOrder",
     [](ActionFlow &f) {
         // A queued order has no bar, so the change rewrites its queue row instead of redrawing
         // it. SO1 has no planned times either, which the state text shows as ---.
         f.InQueue(f.Order(SO1));
         f.Ready();
         return f.actions->Appointment(f.QueueRow(kViewOrdersByEngineer, f.Order(SO1)), true);
     },
     Outcome::Done,
     {"setappointment", "Get.Full.Order.Details"},
     {},
     {"OrderRowRewritten SO9000001"},
     {},
     {{"order SO9000001", "osta=5 emno= ityn=0 appo=1 ---"}}},
    {"OnAnActivityBar",
     [](ActionFlow &f) {
         // The same ERP call serves activities, but the activity is read back instead of the
         // order, and the change is logged for tssoc210 rather than tssoc200.
         f.OnChart(f.Line(SO2, 1, 1));
         f.Ready();
         return f.actions->Appointment(f.Bar(kViewActivitiesByEngineer, f.Line(SO2, 1, 1)), true);
     },
     Outcome::Done,
     {"setappointment", "Get.Full.Activity.Details"},
     R"(setappointment(500,"SO9000002",1,10,1))",
     {"ActivityRedrawn SO9000002/1/1"},
     {},
     {{"activity SO9000002/1", "asta=10 appo=1 09:00-10:00"}, {"audit tssoc210", "SO9000002/1=U"}}},
    {"RemovedFromAQueuedActivity",
     [](ActionFlow &f) {
         f.InQueue(f.Line(SO1, 1, 0));
         f.Ready();
         // Passing false takes the appointment away: the request ends in 0, after activity 1 and
         // its status 5.
         return f.actions->Appointment(f.QueueRow(kViewActivitiesByEngineer, f.Line(SO1, 1, 0)), false);
     },
     Outcome::Done,
     {"setappointment", "Get.Full.Activity.Details"},
     R"(setappointment(500,"SO9000001",1,5,0))",
     {"ActivityRowRewritten SO9000001/1/0"},
     {},
     {{"activity SO9000001/1", "asta=5 appo=0 ---"}}},
    {"OrderTheErpNoLongerHasIsRefused",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         // The ERP loses the order while the board still shows it. The failed call is not followed
         // by a read, so the planning database is not touched.
         f.erp->store->remove(erp::table::orders(), {SO2});
         f.Ready();
         return f.actions->Appointment(f.Bar(kViewOrdersByEngineer, f.Order(SO2)), true);
     },
     Outcome::Refused,
     {"setappointment"},
     {},
     {},
     {T(text::OrderNotSaved)},
     {}},
    // Another board changed the interruption reason before this board showed the order, and
    // again while this board's answer was on its way: the planning database ends with what the
    // ERP holds last, not with this board's older answer.
    {"AnotherBoardsLaterChangeWinsOverAnOlderAnswer",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         // Plays the other board completely: it writes the reason to the ERP's store and to the
         // planning database, as a change saved from elsewhere would leave both.
         const auto otherBoardSets = [&f](const char *reason) {
             f.erp->Sql(QStringLiteral("UPDATE tssoc200 SET crit = '%1' WHERE orno = '%2'").arg(reason, SO2));
             f.PlanningSql(QStringLiteral("UPDATE tssoc200 SET crit = '%1' WHERE orno = '%2'").arg(reason, SO2));
         };
         // R1 is the reason that the ERP's first answer will carry, which makes that answer
         // recognisable as the older one.
         otherBoardSets("R1");
         // Once, while this board's answer is on its way: the ERP read that follows is this board's
         // refresh, which holds the row until it has written.
         f.erpAfterCall[QStringLiteral("Get.Full.Order.Details")] = [otherBoardSets, first = std::make_shared<bool>(true)] {
             // exchange returns the old value and stores false, so R9 is set after the first read
             // only. If it were set after each read, the second one could not show a settled
             // state. The flag sits behind a shared pointer because the closure is not mutable and
             // its copies must share it.
             if (std::exchange(*first, false))
                 otherBoardSets("R9");
         };
         f.Ready();
         const ActionResult result = f.actions->Appointment(f.Bar(kViewOrdersByEngineer, f.Order(SO2)), true);
         // The reason is not part of the order's state text, so it is checked here. R1 would mean
         // that the older answer had overwritten the later change. The second
         // Get.Full.Order.Details in the expected calls is the read that fetches R9.
         EXPECT_EQ(f.Order(SO2).crit, QStringLiteral("R9"));
         return result;
     },
     Outcome::Done,
     {"setappointment", "Get.Full.Order.Details", "Get.Full.Order.Details"},
     {},
     {"OrderRedrawn SO9000002"},
     {},
     {{"order SO9000002", "osta=10 emno={A} ityn=0 appo=1 09:00-11:00"}, {"audit tssoc200", "SO9000002=U"}}},
    // The ERP took the appointment, but answers with a number the board cannot keep: the
    // dispatcher is told and the planning database keeps what it had.
    {"AnAnswerWithADurationThatIsNoNumberIsNotWritten",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         // 9e999 is beyond the range of a double, which ends near 1.8e308. The value sits in the
         // ERP's store before the action, so setappointment succeeds and only the read after it
         // brings back the unusable duration.
         f.erp->Sql(QStringLiteral("UPDATE tssoc200 SET ordu = 9e999 WHERE orno = '%1'").arg(SO2));
         f.Ready();
         // The outcome is Refused although the ERP took the appointment, because the answer cannot
         // be stored. The message names the order so that the dispatcher knows which one is
         // affected.
         return f.actions->Appointment(f.Bar(kViewOrdersByEngineer, f.Order(SO2)), true);
     },
     Outcome::Refused,
     {"setappointment", "Get.Full.Order.Details"},
     {},
     {},
     {vuvidovur::actions::FillDesignText(T(text::UnreadableErpAnswer), {SO2})},
     {}},
    {"PlannedActivityViewsDoNothing",
     [](ActionFlow &f) {
         // Planned activities carry no appointment, so the action ends as NotApplied before it
         // reaches the ERP.
         f.Ready();
         Selection bar;
         bar.viewType = kViewPlansByObject;
         bar.plan = f.Plan();
         return f.actions->Appointment(bar, true);
     },
     Outcome::NotApplied,
     {},
     {},
     {},
     {},
     {}},
};
VTX_FLOW_TABLE(ActionFlow, Appointment, kAppointment);

// ---------------------------------------------------------------------------------------
// Interruption and its removal

const FlowCase kInterruption[] = {
    {"ReleasedOrderGoesToTheQueue",
     [](ActionFlow &f) {
         // Interrupting needs no read of the order afterwards: the one call is enough for the
         // board to set ityn to 1. Engineer and times are kept, which is what lets a later removal
         // put the order back.
         f.OnChart(f.Order(SO3));
         f.Ready();
         return f.actions->Interrupt(f.Bar(kViewOrdersByEngineer, f.Order(SO3)));
     },
     Outcome::Done,
     {"interruptorder"},
     R"(interruptorder(500,"SO9000003",15,1))",
     {"OrderQueued SO9000003"},
     {},
     {{"order SO9000003", "osta=15 emno={A} ityn=1 appo=0 09:00-10:00"},
      {"audit tssoc200", "SO9000003=U"},
      {"chart orders", ""},
      {"queue orders", "SO9000003"}}},
    {"ByConfigurationTheBarStays",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         f.Ready();
         // The view decides what happens to the bar. By engineer an interrupted order moves to the
         // queue; by configuration the same ERP call leaves it on the chart and redraws it.
         return f.actions->Interrupt(f.Bar(kViewOrdersByConfiguration, f.Order(SO2)));
     },
     Outcome::Done,
     {"interruptorder"},
     {},
     {"OrderRedrawn SO9000002"},
     {},
     {{"order SO9000002", "osta=10 emno={A} ityn=1 appo=0 09:00-11:00"}, {"chart orders", "SO9000002"}}},
    {"CompletedOrderRefusedByTheErp",
     [](ActionFlow &f) {
         // The board does not test for completed orders before interrupting. The ERP is asked, and
         // its refusal leaves the order on the chart.
         f.OnChart(f.Order(SO4));
         f.Ready();
         return f.actions->Interrupt(f.Bar(kViewOrdersByEngineer, f.Order(SO4)));
     },
     Outcome::Refused,
     {"interruptorder"},
     {},
     {},
     {T(text::OrderNotSaved)},
     {}},
    {"RemovalOnAQueueRowPlacesTheOrder",
     [](ActionFlow &f) {
         // SO7 is interrupted but still has engineer A and its times. Clearing the interruption
         // therefore needs no new drop position: the order returns to 09:00-10:00 on A's row and
         // leaves the queue.
         f.InQueue(f.Order(SO7));
         f.Ready();
         return f.actions->RemoveInterruption(f.QueueRow(kViewOrdersByEngineer, f.Order(SO7)));
     },
     Outcome::Done,
     {"interruptorder"},
     R"(interruptorder(500,"SO9000007",15,0))",
     {"OrderPlaced SO9000007"},
     {},
     {{"order SO9000007", "osta=15 emno={A} ityn=0 appo=0 09:00-10:00"},
      {"chart orders", "SO9000007"},
      {"queue orders", ""}}},
    {"RemovalTheErpRefusesKeepsTheQueueRow",
     [](ActionFlow &f) {
         f.InQueue(f.Order(SO7));
         // With the order gone from the ERP the clearing call fails. The queue row may go only
         // after the ERP has accepted, so no change reaches the board.
         f.erp->store->remove(erp::table::orders(), {SO7});
         f.Ready();
         return f.actions->RemoveInterruption(f.QueueRow(kViewOrdersByEngineer, f.Order(SO7)));
     },
     Outcome::Refused,
     {"interruptorder"},
     {},
     {},
     {T(text::OrderNotSaved)},
     {}},
    {"RemovalOnABar",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO7));
         f.Ready();
         // By configuration the bar of an interrupted order is still on the chart, so the removal
         // redraws it rather than placing it anew.
         return f.actions->RemoveInterruption(f.Bar(kViewOrdersByConfiguration, f.Order(SO7)));
     },
     Outcome::Done,
     {"interruptorder"},
     {},
     {"OrderRedrawn SO9000007"},
     {},
     {{"order SO9000007", "osta=15 emno={A} ityn=0 appo=0 09:00-10:00"}, {"chart orders", "SO9000007"}}},
};
VTX_FLOW_TABLE(ActionFlow, Interruption, kInterruption);

// ---------------------------------------------------------------------------------------
// Release

const FlowCase kRelease[] = {
    {"PlannedOrderToTheRowsEngineer",
     [](ActionFlow &f) {
         // The header engineer of SO2 is A, but the bar is released from B's row. The row wins:
         // the request names B, and the order ends with B and status 15, at unchanged times.
         f.OnChart(f.Order(SO2));
         f.Ready();
         return f.actions->Release(f.Bar(kViewOrdersByEngineer, f.Order(SO2), f.B));
     },
     Outcome::Done,
     {"releaseorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(releaseorder(500,"SO9000002",10, "{B}",{t9:00},{t11:00},)",
     {"OrderRedrawn SO9000002"},
     {},
     {{"order SO9000002", "osta=15 emno={B} ityn=0 appo=0 09:00-11:00"},
      {"activity SO9000002/1", "asta=15 appo=0 09:00-10:00"}}},
    {"CompletedOrderIsToldAndReadBack",
     [](ActionFlow &f) {
         // This refusal differs from most others: besides telling the dispatcher, the action reads
         // the activities and assignments back and redraws the bar, so the board shows what the
         // ERP holds.
         f.OnChart(f.Order(SO4));
         f.Ready();
         return f.actions->Release(f.Bar(kViewOrdersByEngineer, f.Order(SO4), f.A));
     },
     Outcome::Refused,
     {"releaseorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     {},
     {"OrderRedrawn SO9000004"},
     {T(text::OrderNotSaved)},
     {{"order SO9000004", "osta=20 emno={A} ityn=0 appo=0 09:00-10:00"},
      {"activity SO9000004/1", "asta=20 appo=0 09:00-10:00"}}},
    {"ActivityOfAnOrderWithOthersStillPlanned",
     [](ActionFlow &f) {
         // Activity 1 goes to status 15 while activity 2 stays at 10. An order counts as released
         // only when no planned activity is left, so SO2 itself stays at 10.
         f.OnChart(f.Line(SO2, 1, 1));
         f.Ready();
         return f.actions->Release(f.Bar(kViewActivitiesByEngineer, f.Line(SO2, 1, 1), f.A));
     },
     Outcome::Done,
     {"releaseactivity", "Get.Full.Order.Details", "Get.All.Assignments.Details"},
     R"(releaseactivity(500,"SO9000002",1,1,10,"{A}",{t9:00},{t10:00},)",
     {"ActivityRedrawn SO9000002/1/1"},
     {},
     {{"activity SO9000002/1", "asta=15 appo=0 09:00-10:00"},
      {"activity SO9000002/2", "asta=10 appo=0 10:00-11:00"},
      {"order SO9000002", "osta=10 emno={A} ityn=0 appo=0 09:00-11:00"}}},
    {"LastActivityReleasesItsOrder",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO5, 1, 1));
         f.OnChart(f.Line(SO5, 1, 2));
         f.Ready();
         // No planned activity remains afterwards, so the order follows to status 15. That is also
         // why this case reads all activities once more, a call that the case before it does not
         // make.
         return f.actions->Release(f.Bar(kViewActivitiesByEngineer, f.Line(SO5, 1, 1), f.A));
     },
     Outcome::Done,
     {"releaseactivity", "Get.Full.Order.Details", "Get.All.Assignments.Details", "Get.All.Activities.Details"},
     {},
     {"ActivityRedrawn SO9000005/1/1", "ActivityRedrawn SO9000005/1/2"},
     {},
     {{"order SO9000005", "osta=15 emno={A} ityn=0 appo=0 09:00-10:00"},
      {"activity SO9000005/1", "asta=15 appo=0 09:00-10:00"}}},
    {"CompletedActivityRefusedByTheErp",
     [](ActionFlow &f) {
         // Unlike the refused release of an order, the refused release of an activity is not
         // followed by a read, and the bar is not redrawn.
         f.OnChart(f.Line(SO4, 1, 1));
         f.Ready();
         return f.actions->Release(f.Bar(kViewActivitiesByEngineer, f.Line(SO4, 1, 1), f.A));
     },
     Outcome::Refused,
     {"releaseactivity"},
     {},
     {},
     {T(text::ActivityNotSaved)},
     {}},
    {"PlannedActivityViewsDoNothing",
     [](ActionFlow &f) {
         // Single planned activities are not released through this action, so the bar leads to
         // NotApplied and no ERP call.
         f.Ready();
         Selection bar;
         bar.viewType = kViewPlansByConfiguration;
         bar.plan = f.Plan();
         return f.actions->Release(bar);
     },
     Outcome::NotApplied,
     {},
     {},
     {},
     {},
     {}},
};
VTX_FLOW_TABLE(ActionFlow, Release, kRelease);

// ---------------------------------------------------------------------------------------
// Transfer of planned activities

const FlowCase kTransfer[] = {
    {"TurnsReleasedPlansIntoOrders",
     [](ActionFlow &f) {
         f.Ready();
         // Transfer works without a selection: the request names no order or row. It hands the
         // board no changes, and neither the chart nor the order log shows anything afterwards.
         return f.actions->Transfer();
     },
     Outcome::Done,
     {"transfer.plans.to.service.order"},
     R"(transfer.plans.to.service.order(500))",
     {},
     {},
     // The new orders reach the planning database with the next data copy.
     {{"chart orders", ""}, {"audit tssoc200", ""}}},
};
VTX_FLOW_TABLE(ActionFlow, Transfer, kTransfer);

// ---------------------------------------------------------------------------------------
// Ways out that are not in the tables

class ActionFlowWaysOut : public ActionFlow
{
};

// The fixture takes an engine and a table row as its parameter, so a single dummy row fills the
// second place. Its action is null and must not be passed to RunCase; the separate fixture class
// keeps Runs from being instantiated with it.
const FlowCase kNoCase[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

// Covers the way out of MoveBar by an exception: the busy flag has to be released on that path
// too, not just on a normal return.
TEST_P(ActionFlowWaysOut, AnExceptionFromTheDispatchersAnswerLeavesTheBusyFlagClear)
{
    OnChart(Order(SO2));
    // The hook throws in place of an answer, so the exception starts in the middle of the action,
    // while it waits for the confirmation.
    dispatcher.onAsk = [] { throw std::runtime_error("the message box went away"); };
    EXPECT_THROW(actions->MoveBar(OrderMove(*this, kViewOrdersByEngineer, SO2, {A}, {B}, 13)), std::runtime_error);
    EXPECT_EQ(busy, 0);
    // The question comes before the ERP call, so an exception there must leave the ERP untouched.
    EXPECT_TRUE(erpCalls.isEmpty());
}

// Once the ERP has accepted, a failed local write cannot undo the change. The action reports the
// failure, marks the order and leaves it to a later refresh to bring the planning database back in
// line.
TEST_P(ActionFlowWaysOut, ALocalWriteThatFailsAfterTheErpAcceptedIsReportedAndReadAgain)
{
    OnChart(Order(SO2));
    // The order's change-log table is away: the order's write cannot be made.
    PlanningSql(QStringLiteral("ALTER TABLE tssoc200_audit RENAME TO tssoc200_audit_away"));
    // The ERP stores B and 13:00-15:00, while the planning database cannot take it. From here
    // until the refresh the two differ.
    const ActionResult moved = actions->MoveBar(OrderMove(*this, kViewOrdersByEngineer, SO2, {A}, {B}, 13));
    EXPECT_EQ(int(moved.outcome), int(Outcome::Done)); // the ERP has it: the bar stays where it was put
    EXPECT_EQ(busy, 0);
    // The same text is expected in the status line and in the error log, so it is built once.
    const QString report = vuvidovur::actions::FillDesignText(T(text::LocalWriteFailed), {SO2});
    EXPECT_EQ(Describe(QStringLiteral("status")), report);
    // The assertion stops the test here if no log was written, as reading it would make no sense.
    ASSERT_TRUE(QFile::exists(doc->m_db.ErrorLogFile().filePath()));
    QFile errlog(doc->m_db.ErrorLogFile().filePath());
    ASSERT_TRUE(errlog.open(QIODevice::ReadOnly));
    // Looks for the report within the log, since the file may hold other lines as well.
    EXPECT_TRUE(QString::fromUtf8(errlog.readAll()).contains(report));
    EXPECT_EQ(actions->OrdersToReadAgain(), QStringList{SO2});
    // The order row must still show its old state completely. Without its change-log entry the
    // write must not go through in part.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), Filled("osta=10 emno={A} ityn=0 appo=0 09:00-11:00"));

    // At the next refresh the order is read again and written as the ERP holds it.
    PlanningSql(QStringLiteral("ALTER TABLE tssoc200_audit_away RENAME TO tssoc200_audit"));
    // The change-log table has to be back before this call, or the write would fail again for the
    // same reason.
    actions->ReadMarkedOrdersAgain();
    EXPECT_TRUE(actions->OrdersToReadAgain().isEmpty());
    // The refresh takes the state from the ERP and not from the failed move, and it arrives at B
    // and 13:00-15:00.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), Filled("osta=10 emno={B} ityn=0 appo=0 13:00-15:00"));
    // One U entry is expected: the successful write is logged, and the failed attempt has left
    // nothing behind.
    EXPECT_EQ(Describe(QStringLiteral("audit tssoc200")), SO2 + QStringLiteral("=U"));
}

// The counterpart to the failed local write: here the read between the ERP's acceptance and the
// local write fails. Both must end in the same report and the same mark.
TEST_P(ActionFlowWaysOut, AnErpReadThatFailsAfterTheErpAcceptedIsReportedAndReadAgain)
{
    OnChart(Order(SO2));
    // The ERP takes the appointment, then its store refuses the read of the order that follows:
    // the empty answer of that failed call is no order, and the appointment is not in the
    // planning database.
    const auto storeRefusesOrders = [this] { erp->Sql(QStringLiteral("ALTER TABLE tssoc200 RENAME TO tssoc200_away")); };
    // Undoes the renaming. The two closures have to alternate, because a table that is already
    // away cannot be renamed a second time.
    const auto storeReadsOrders = [this] { erp->Sql(QStringLiteral("ALTER TABLE tssoc200_away RENAME TO tssoc200")); };
    // The table must vanish after setappointment and not before it, or the appointment itself
    // would be refused and the test would take the ordinary refusal path.
    erpAfterCall[QStringLiteral("setappointment")] = storeRefusesOrders;
    // Brings the table back as soon as the failed read has returned, so that the ERP's store is
    // whole again when the action ends.
    erpAfterCall[QStringLiteral("Get.Full.Order.Details")] = storeReadsOrders;
    const ActionResult result = actions->Appointment(Bar(kViewOrdersByEngineer, Order(SO2)), true);
    // The hooks must go before the refreshes below: a further Get.Full.Order.Details would
    // otherwise rename a table that is not away or undo the outage too early.
    erpAfterCall.clear();
    EXPECT_EQ(int(result.outcome), int(Outcome::Done)); // the ERP has it
    EXPECT_TRUE(result.changes.empty()) << "the board has nothing new to show";
    // A failed read is reported with the same text as a failed write, since for the dispatcher
    // both mean that the planning database lacks the change.
    EXPECT_EQ(Describe(QStringLiteral("status")), vuvidovur::actions::FillDesignText(T(text::LocalWriteFailed), {SO2}));
    EXPECT_EQ(actions->OrdersToReadAgain(), QStringList{SO2});
    // Appointment 0 is the old value; the ERP already has 1. The same text is compared again after
    // the refresh that fails.
    const QString asBefore = Filled("osta=10 emno={A} ityn=0 appo=0 09:00-11:00");
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), asBefore);

    // A refresh that cannot read the order either keeps it marked.
    storeRefusesOrders();
    // Reads while the table is away. The mark may be dropped only after a successful read and
    // write, or the appointment would never reach the planning database.
    actions->ReadMarkedOrdersAgain();
    storeReadsOrders();
    EXPECT_EQ(actions->OrdersToReadAgain(), QStringList{SO2});
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), asBefore);

    // With the table back, the third attempt succeeds: the mark is gone, and appo changes from 0
    // to 1 while everything else in the text stays the same.
    actions->ReadMarkedOrdersAgain();
    EXPECT_TRUE(actions->OrdersToReadAgain().isEmpty());
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), Filled("osta=10 emno={A} ityn=0 appo=1 09:00-11:00"));
}

// A client process that is not there must lead to the same result as a refusal by the ERP: a
// message, a clear busy flag and no local change.
TEST_P(ActionFlowWaysOut, AnErpClientThatIsGoneRefusesAndChangesNothing)
{
    OnChart(Order(SO2));
    Ready();
    // Done before the kill, so that no client can be started between the two steps.
    clientprocesses::registerClient(QString()); // nothing starts it again
    clientprocesses::killAll(QStringLiteral(VELMCLIENT_PATH));
    const ActionResult moved = actions->MoveBar(OrderMove(*this, kViewOrdersByEngineer, SO2, {A}, {B}, 13));
    EXPECT_EQ(int(moved.outcome), int(Outcome::Refused));
    EXPECT_EQ(busy, 0);
    // The dispatcher gets the ordinary OrderNotSaved message exactly once, with no separate text
    // for a missing client.
    EXPECT_EQ(dispatcher.told, QStringList({T(text::OrderNotSaved)}));
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), Filled("osta=10 emno={A} ityn=0 appo=0 09:00-11:00"));
    EXPECT_EQ(Describe(QStringLiteral("audit tssoc200")), QString());
}

// Checks when the progress window opens, steps and closes. By engineer there is none; in the other
// views it opens after the confirmation and has to close again whether the move is saved or
// stopped at the overlap question.
TEST_P(ActionFlowWaysOut, AMoveInTheViewsWithoutEngineersShowsItsOverlapCheckAndSaveInAProgressWindow)
{
    // Kept and current row are the same configuration, since an order moved to another one is
    // declined before the overlap check is reached.
    const auto orderMove = [this](int viewType) {
        return OrderMove(*this, viewType, SO2, {configuration}, {configuration}, 12);
    };
    const auto activityMove = [this](int viewType) {
        BarMove move;
        move.viewType = viewType;
        move.activity = Line(SO5, 1, 1);
        // Start and finish stay at their kept values. The case needs no real shift, because the
        // overlap text that is set in the loop brings up the question.
        move.start = move.keptStart = move.activity.pstm;
        move.finish = move.keptFinish = move.activity.pftm;
        move.keptRow = move.currentRow = {configuration};
        return move;
    };
    const auto planMove = [this](int viewType) {
        BarMove move;
        move.viewType = viewType;
        move.plan = Plan();
        move.start = move.keptStart = move.plan.psct;
        move.finish = move.keptFinish = move.plan.pfct;
        // The row comes from the plan's own configuration, so that the move stays within it.
        move.keptRow = move.currentRow = {move.plan.ccfg};
        return move;
    };
    // The number counts the questions asked before the window opened. One means that the
    // confirmation was already answered and the overlap question was still to come.
    const QString opened = QStringLiteral("open Checking Overlap after 1 questions");
    const struct
    {
        // Given to SCOPED_TRACE, so that a failed check in the loop names its row.
        const char *name;
        BarMove move;
        // A single false stops at the confirmation, before a window exists. With true and false
        // the window opens and closes without the saving step; with two times true the saving step
        // appears between them.
        QList<bool> answers; // the confirmation, the overlap question
        QStringList progress;
    } cases[] = {
        {"orders by engineer", OrderMove(*this, kViewOrdersByEngineer, SO2, {A}, {B}, 13), {true, false}, {}},
        {"orders by configuration, declined", orderMove(kViewOrdersByConfiguration), {false}, {}},
        {"orders by configuration, overlap refused",
         orderMove(kViewOrdersByConfiguration),
         {true, false},
         {opened, QStringLiteral("close")}},
        {"orders by configuration, saved",
         orderMove(kViewOrdersByConfiguration),
         {true, true},
         {opened, QStringLiteral("step Saving Order"), QStringLiteral("close")}},
        {"activities by engineer", activityMove(kViewActivitiesByEngineer), {true, false}, {}},
        {"activities by objects",
         activityMove(kViewActivitiesByObject),
         {true, false},
         {opened, QStringLiteral("close")}},
        {"planned activities by configuration",
         planMove(kViewPlansByConfiguration),
         {true, false},
         {opened, QStringLiteral("close")}},
        {"planned activities by objects",
         planMove(kViewPlansByObject),
         {true, false},
         {opened, QStringLiteral("close")}},
    };
    // The board is filled once for the whole loop. The one row that saves moves SO2, and the rows
    // after it use the activity and the plan, so they do not depend on where SO2 ended up.
    OnChart(Order(SO2));
    OnChart(Line(SO5, 1, 1));
    doc->m_plannedActivities.Add(Plan());
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // The table is const, so the move is copied before the overlap text is added.
        BarMove move = row.move;
        move.overlapText = QStringLiteral("Overlaps another bar");
        dispatcher.answers = row.answers;
        // Questions and progress of the previous row must be cleared: the opening text contains
        // the count of questions, and a leftover would turn its 1 into a higher number.
        dispatcher.asked.clear();
        dispatcher.progress.clear();
        const ActionResult moved = actions->MoveBar(move);
        // The expected outcome follows from the answers: one false anywhere gives Declined, as in
        // true and false, while true and true gives Done.
        EXPECT_EQ(int(moved.outcome), int(row.answers.contains(false) ? Outcome::Declined : Outcome::Done));
        // Compares the complete sequence, so an extra step or a window left open fails as well.
        EXPECT_EQ(dispatcher.progress, row.progress);
        EXPECT_EQ(busy, 0);
    }
}

// Combines the engines with the single dummy row, so each test of this fixture runs once per
// engine.
INSTANTIATE_TEST_SUITE_P(Scenario, ActionFlowWaysOut,
                         ::testing::Combine(vtxtest::bothEngines(), ::testing::ValuesIn(kNoCase)), CaseName);

} // namespace
