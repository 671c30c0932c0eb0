// Paste against the ERP client program and a planning database filled from the ERP's store,
// one table per paste road: the record Cut or Copy made of the selection, where it is pasted,
// what the ERP is called with, which bars the chart moves, and what the board's lists, the
// planning database and its change logs hold afterwards; a refused paste changes nothing.

#include "actionflow.h"

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/actions/pasteactions.h"
#include "vuvidovur/board/viewtypes.h"

using namespace actionflow;
using namespace actionflow::tables;
using namespace vuvidovur::board;
using vuvidovur::actions::ChoosePasteRoad;
using vuvidovur::actions::CollectTransferData;
using vuvidovur::actions::PasteActions;
using vuvidovur::actions::PasteResult;
using vuvidovur::actions::PasteRoad;
using vuvidovur::actions::PasteTarget;
namespace text = vuvidovur::actions::text;

namespace {

// Record turns this into the cut flag of the record. Cut is what lets a paste take the bar off its
// old engineer's row, or send an item to the time of the selection where a copy keeps its own
// times.
enum Taken { Copied, Cut };
// Which view is active at the paste. It becomes the second argument of PasteActions::Paste and,
// with the record's own fields, decides the road, so OntoChart or IntoQueue here does not settle
// the road alone.
enum Pasted { OntoChart, IntoQueue };

// Adds nothing to ActionFlow. It gives the paste tables a suite of their own, on which the four
// VTX_FLOW_TABLE lines below hang their cases.
class PasteFlow : public ActionFlow
{
};

// The one body behind every row of the four tables. What differs from case to case sits in the
// table row: the lambda that sets up and pastes, and the results expected of it.
TEST_P(PasteFlow, Runs)
{
    // The parameter is a tuple, and its second element is the case to run.
    RunCase(std::get<1>(GetParam()));
}

// The record Cut or Copy makes of a selection.
CTransferData Record(ActionFlow &f, const Selection &selection, Taken taken)
{
    // The record is collected with the planning database at hand, so a case that needs special
    // values there must write them before this call, as PasteWorkedOrder does with the actual
    // times.
    return CollectTransferData(selection, taken == Cut, f.doc->m_db);
}

// The keys identify the target row: one engineer, one configuration, or for an object row its
// configuration, object and sequence number. An empty list stands for no row selected. showsItem
// tells the paste that the row already shows the item, which the case must state itself.
PasteTarget Row(QStringList keys, const core::OleDateTime &time = {}, bool showsItem = false)
{
    // Positional, so it relies on the order of PasteTarget's members. showPlannedProgress is not
    // set here; a case that needs it assigns it on the returned target.
    return {std::move(keys), time, showsItem};
}

// Pastes the record and checks the bars the chart is to move: "off E" (the bar leaves the
// first row of engineer E), "onto row" (the target row shows the item, once), "out of queue".
ActionResult Paste(ActionFlow &f, const CTransferData &record, Pasted pasted, const PasteTarget &target,
                   const char *bars)
{
    // Built anew for each paste from the flow's document, dispatcher and actions, so nothing is
    // carried over inside the object from an earlier paste.
    PasteActions paste(*f.doc, f.dispatcher, f.busy, *f.actions);
    const PasteResult result = paste.Paste(record, pasted == IntoQueue, target);
    // The parts are added in a fixed order: off, onto row, out of queue. The expected text must
    // keep that order, separated by a comma and a blank, and is empty when no bar is to move.
    QStringList moved;
    if (!result.removedFromEngineer.isEmpty())
        moved << QStringLiteral("off ") + result.removedFromEngineer;
    if (result.onTargetRow)
        moved << QStringLiteral("onto row");
    if (result.leavesQueue)
        moved << QStringLiteral("out of queue");
    // Filled puts the engineer's real key where the expected text has a mark such as {A}. A
    // mismatch is recorded without stopping, so the action result still goes back and the rest of
    // the case is checked too.
    EXPECT_EQ(moved.join(QStringLiteral(", ")), f.Filled(QLatin1String(bars)));
    return result.action;
}

// ---------------------------------------------------------------------------------------
// The dispatch

TEST(PasteRoadTest, TheRecordsViewTypeSourceAndCutFlagWithTheActiveViewChooseTheRoad)
{
    // view type, from the queue, cut, pasted into the queue -> road
    const struct
    {
        // Held as numbers, not bools, because the source flag can have values besides 0 and 1: the
        // last row gives it 2 and expects no road at all.
        int viewType, fromList, cut;
        bool toQueue;
        // Read by view type, the rows show that 0 moves on the chart whether cut or copied, while
        // 2 and 6 move only when cut and otherwise copy. For 1, 3, 4 and 5 the listed rows copy
        // whatever the flags say. A copied record of type 2 stays on the copy road even when the
        // queue is active, but a cut one of type 6 goes into the queue.
        PasteRoad road;
    } cases[] = {
        {0, 1, 0, false, PasteRoad::OntoChartFromQueue},
        {0, 1, 1, true, PasteRoad::None},
        {0, 0, 1, true, PasteRoad::IntoQueue},
        {0, 0, 0, true, PasteRoad::IntoQueue},
        {0, 0, 0, false, PasteRoad::MoveOnChart},
        {0, 0, 1, false, PasteRoad::MoveOnChart},
        {2, 1, 1, false, PasteRoad::OntoChartFromQueue},
        {6, 1, 0, true, PasteRoad::None},
        {2, 0, 0, true, PasteRoad::CopyOnChart},
        {6, 0, 0, false, PasteRoad::CopyOnChart},
        {6, 0, 1, true, PasteRoad::IntoQueue},
        {2, 0, 1, false, PasteRoad::MoveOnChart},
        {1, 0, 1, true, PasteRoad::CopyOnChart},
        {3, 0, 0, false, PasteRoad::CopyOnChart},
        {4, 1, 1, false, PasteRoad::CopyOnChart},
        {5, 0, 0, true, PasteRoad::CopyOnChart},
        {7, 0, 0, false, PasteRoad::None},
        {0, 2, 0, false, PasteRoad::None},
    };
    // The trace names the inputs of the row, since all rows share one EXPECT and its line alone
    // would not tell which of them failed.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewType << " from " << c.fromList << " cut " << c.cut << " to "
                                        << (c.toQueue ? "queue" : "chart"));
        // A fresh record for each row, so that no field set for one row can influence the next.
        // Just the three fields the choice is tested on are filled.
        CTransferData record;
        record.m_nViewType = c.viewType;
        record.m_bFromList = c.fromList;
        record.m_bCut = c.cut;
        // Both roads are compared as numbers, so a mismatch is reported as two readable values.
        EXPECT_EQ(int(ChoosePasteRoad(record, c.toQueue)), int(c.road));
    }
}

// ---------------------------------------------------------------------------------------
// Chart into the queue

const FlowCase kIntoQueue[] = {
    {"CutPlannedOrderLeavesEveryEngineer",
     [](ActionFlow &f) {
         // The steps have the same order throughout: put the items on the board, make the record,
         // adjust the record or the ERP if needed, call Ready, then paste. Ready comes last before
         // the paste so that it follows all of the setup.
         f.OnChart(f.Order(SO2));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO2), f.A), Cut);
         f.Ready();
         // No bars are expected although the order leaves the chart. On this road the paste result
         // stays empty and the board learns of the change through the OrderQueued event.
         // Afterwards the order has status 5, no engineer and no lines.
         return Paste(f, record, IntoQueue, {}, "");
     },
     Outcome::Done,
     {"Remove.allengineers", "Get.Full.Order.Details", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(Remove.allengineers(500,"SO9000002"))",
     {"OrderQueued SO9000002"},
     {},
     {{"order SO9000002", "osta=5 emno= ityn=0 appo=0 09:00-11:00"},
      {"lines SO9000002", ""},
      {"chart orders", ""},
      {"queue orders", "SO9000002"}}},
    {"ReleasedOrderKeepsItsHeaderEngineer",
     [](ActionFlow &f) {
         // The bar is cut from A, the header engineer of the released order. The paste ends with
         // message 59566 before any ERP call.
         f.OnChart(f.Order(SO3));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO3), f.A), Cut);
         f.Ready();
         return Paste(f, record, IntoQueue, {}, "");
     },
     Outcome::Declined,
     {},
     {},
     {},
     {T(59566)},
     {}},
    {"ReleasedOrderFromAnotherEngineersRowIsRefused",
     [](ActionFlow &f) {
         // The same order as above, but the bar is on B's row, and that alone leads to another
         // message, 59710 instead of 59566. The record is a copy here, which does not spare it the
         // check.
         f.OnChart(f.Order(SO3));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO3), f.B), Copied);
         f.Ready();
         return Paste(f, record, IntoQueue, {}, "");
     },
     Outcome::Declined,
     {},
     {},
     {},
     {T(59710)},
     {}},
    {"CompletedOrderIsLeftAlone",
     [](ActionFlow &f) {
         // For a completed order the paste stops silently: NotApplied with no message and no ERP
         // call, unlike the released order, which is declined with a message.
         f.OnChart(f.Order(SO4));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO4), f.A), Cut);
         f.Ready();
         return Paste(f, record, IntoQueue, {}, "");
     },
     Outcome::NotApplied,
     {},
     {},
     {},
     {},
     {}},
    {"CutLineLeavesItsEngineerOnly",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO5, 1, 1));
         f.OnChart(f.Line(SO5, 1, 2));
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByOrder, f.Line(SO5, 1, 2), f.B), Cut);
         f.Ready();
         return Paste(f, record, IntoQueue, {}, "");
     },
     Outcome::Done,
     {"Remove.engineerforactivity", "Get.All.Activities.Details", "Get.All.Assignments.Details",
      "Get.Full.Order.Details"},
     R"(Remove.engineerforactivity(500,"SO9000005",1,2,"{B}",)",
     {"ActivityBarRemoved SO9000005/1/2"},
     {},
     {{"lines SO9000005", "1:1:{A}:09:00-10:00"}, {"chart lines", "SO9000005/1/1"}, {"queue activities", ""}}},
    {"LineOfAnotherEngineerIsRefusedByTheErp",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO2, 1, 1));
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByEngineer, f.Line(SO2, 1, 1), f.C), Cut);
         // The assignment is taken out of the ERP's store after the record is made. The paste
         // therefore gets as far as calling the ERP, which refuses, and it ends with the
         // ActivityNotSaved message and without reading any details back.
         f.erp->store->remove(erp::table::assignments(), {SO2, 1});
         f.Ready();
         return Paste(f, record, IntoQueue, {}, "");
     },
     Outcome::Refused,
     {"Remove.engineerforactivity"},
     {},
     {},
     {T(text::ActivityNotSaved)},
     {}},
    {"QueueRowPastedIntoTheQueueDoesNothing",
     [](ActionFlow &f) {
         // Queue to queue has no road, so the record ends as NotApplied without a message, even
         // though it is cut and names a valid order.
         f.InQueue(f.Order(SO1));
         const CTransferData record = Record(f, f.QueueRow(kViewOrdersByEngineer, f.Order(SO1)), Cut);
         f.Ready();
         return Paste(f, record, IntoQueue, {}, "");
     },
     Outcome::NotApplied,
     {},
     {},
     {},
     {},
     {}},
    // Another board's record may name an order or activity this planning database does not hold.
    {"OrderTheDatabaseDoesNotHoldIsNamed",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO2), f.A), Cut);
         // The record is first made from an order the board does hold and then renamed, so the
         // order number is the one thing wrong with it. The paste must find this out before it
         // calls the ERP, and put the missing number into the message.
         record.m_strOrder = QStringLiteral("SO9999999");
         f.Ready();
         return Paste(f, record, IntoQueue, {}, "");
     },
     Outcome::NotApplied,
     {},
     {},
     {},
     {QStringLiteral("Service order SO9999999 is not in the planning database. Nothing was pasted.")},
     {}},
    {"ActivityTheDatabaseDoesNotHoldIsNamed",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO5, 1, 2));
         CTransferData record = Record(f, f.Bar(kViewActivitiesByOrder, f.Line(SO5, 1, 2), f.B), Cut);
         // Order SO5 itself is known and only activity 7 is missing, so the message has to name
         // the activity together with its order.
         record.m_nActivity = 7;
         f.Ready();
         return Paste(f, record, IntoQueue, {}, "");
     },
     Outcome::NotApplied,
     {},
     {},
     {},
     {QStringLiteral("Activity 7 of service order SO9000005 is not in the planning database. Nothing was pasted.")},
     {}},
};
// Runs every row of the table above through PasteFlow. A case added to kIntoQueue needs no further
// registration in this file.
VTX_FLOW_TABLE(PasteFlow, IntoQueue, kIntoQueue);

// ---------------------------------------------------------------------------------------
// Queue onto the chart

const FlowCase kFromQueue[] = {
    {"QueueOrderOntoAnEngineer",
     [](ActionFlow &f) {
         f.InQueue(f.Order(SO1));
         const CTransferData record = Record(f, f.QueueRow(kViewOrdersByEngineer, f.Order(SO1)), Cut);
         f.Ready();
         // An order from the queue is sent with the same start and finish, 10:00 and 10:00, and an
         // empty previous engineer; the finish stored comes from the ERP side. The order text
         // shows clock times without dates: from 10:00 seven hours fill today and three more end
         // at 11:00 tomorrow, hence 10:00-11:00 for ten hours of work.
         return Paste(f, record, OntoChart, Row({f.B}, f.At(10, 0)), "onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details",
      "get.efficiency.factor.for.service.order"},
     R"(rescheduleorder(500,"SO9000001",5, "","{B}",{t10:00},{t10:00},0, )",
     {},
     {},
     // Ten hours of B's working time: seven today, three tomorrow.
     {{"order SO9000001", "osta=10 emno={B} ityn=0 appo=0 10:00-11:00"},
      {"lines SO9000001", "1:1:{B}:10:00-11:00"},
      {"audit tssoc200", "SO9000001=U"},
      {"chart orders", "SO9000001"},
      {"queue orders", ""}}},
    {"OrderFromAnotherBoardsQueue",
     [](ActionFlow &f) {
         // There is no InQueue call, so this board's queue does not hold the order, as when the
         // record comes from another board. The result still says that the item leaves the queue,
         // and the paste has to cope with there being no entry to take out.
         const CTransferData record = Record(f, f.QueueRow(kViewOrdersByEngineer, f.Order(SO1)), Copied);
         // Answers for the questions the paste puts to the user, set before it starts.
         f.dispatcher.answers = {true, true};
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.C}, f.At(12, 0)), "onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details",
      "get.efficiency.factor.for.service.order"},
     R"(rescheduleorder(500,"SO9000001",5, "","{C}",{t12:00},{t12:00},0, )",
     {},
     {},
     {{"order SO9000001", "osta=10 emno={C} ityn=0 appo=0 12:00-13:00"},
      {"chart orders", "SO9000001"},
      {"queue orders", ""}}},
    {"RefusedOrderStaysInTheQueue",
     [](ActionFlow &f) {
         // SO4 is completed. Unlike the road into the queue, this one leaves the judgement to the
         // ERP: rescheduleorder is called and refused. As no bars are reported then, the queue
         // entry stays where it is.
         f.InQueue(f.Order(SO4));
         const CTransferData record = Record(f, f.QueueRow(kViewOrdersByEngineer, f.Order(SO4)), Cut);
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.B}, f.At(10, 0)), "");
     },
     Outcome::Refused,
     {"rescheduleorder"},
     {},
     {},
     {T(text::OrderNotSaved)},
     {}},
    {"RefusedOrderOfAnotherBoardLeavesNoQueueEntry",
     [](ActionFlow &f) {
         // The same refusal without an entry in this board's queue. The order of the other board
         // must not be left behind in the queue by the failed attempt.
         const CTransferData record = Record(f, f.QueueRow(kViewOrdersByEngineer, f.Order(SO4)), Cut);
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.B}, f.At(10, 0)), "");
     },
     Outcome::Refused,
     {"rescheduleorder"},
     {},
     {},
     {T(text::OrderNotSaved)},
     {}},
    {"FailedInterruptionRemovalStopsThePaste",
     [](ActionFlow &f) {
         f.InQueue(f.Order(SO6));
         const CTransferData record = Record(f, f.QueueRow(kViewOrdersByEngineer, f.Order(SO6)), Cut);
         // SO6 is interrupted, so the paste first calls interruptorder with 0 to lift the
         // interruption. With the order gone from the ERP's store that first call fails, and
         // rescheduleorder must not follow it.
         f.erp->store->remove(erp::table::orders(), {SO6});
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.B}, f.At(10, 0)), "");
     },
     Outcome::Refused,
     {"interruptorder"},
     R"(interruptorder(500,"SO9000006",5,0))",
     {},
     {T(text::OrderNotSaved)},
     {}},
    {"NoRowSelectedIsRefused",
     [](ActionFlow &f) {
         f.InQueue(f.Order(SO1));
         const CTransferData record = Record(f, f.QueueRow(kViewOrdersByEngineer, f.Order(SO1)), Cut);
         f.Ready();
         // An empty key list, with everything else valid. The paste ends without a message or an
         // ERP call, and the order remains in the queue.
         return Paste(f, record, OntoChart, Row({}, f.At(10, 0)), "");
     },
     Outcome::NotApplied,
     {},
     {},
     {},
     {},
     {}},
    {"QueueOrderTheDatabaseDoesNotHoldIsNamed",
     [](ActionFlow &f) {
         f.InQueue(f.Order(SO1));
         CTransferData record = Record(f, f.QueueRow(kViewOrdersByEngineer, f.Order(SO1)), Cut);
         // The same wrong number as in the queue table, but on the road from the queue. The target
         // row is valid, so the missing order is the sole reason to stop.
         record.m_strOrder = QStringLiteral("SO9999999");
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.A}, f.At(10, 0)), "");
     },
     Outcome::NotApplied,
     {},
     {},
     {},
     {QStringLiteral("Service order SO9999999 is not in the planning database. Nothing was pasted.")},
     {}},
    {"QueueActivityInViewType6",
     [](ActionFlow &f) {
         f.InQueue(f.Line(SO1, 1, 0));
         const CTransferData record = Record(f, f.QueueRow(kViewActivitiesByOrder, f.Line(SO1, 1, 0)), Copied);
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.B}, f.At(11, 0)), "onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleactivity", "Get.Full.Order.Details", "get.efficiency.factor.for.service.activity"},
     R"(rescheduleactivity(500,"SO9000001", 1,0,5,"      ","{B}",{t11:00},{t11:00}, )",
     {},
     {},
     {{"activity SO9000001/1", "asta=10 appo=0 11:00-15:00"},
      {"lines SO9000001", "1:1:{B}:11:00-15:00"},
      {"audit tssoc206", "SO9000001/1/1=I"},
      {"chart lines", "SO9000001/1/1"},
      {"queue activities", ""}}},
    // The ERP's 10 counts as done for an activity, as its 0 does.
    {"QueueActivityTheErpAnswers10",
     [](ActionFlow &f) {
         f.InQueue(f.Line(SO1, 1, 0));
         const CTransferData record = Record(f, f.QueueRow(kViewActivitiesByOrder, f.Line(SO1, 1, 0)), Copied);
         // Replaces the ERP's answer to this one method. The rest of the paste must run as after a
         // plain success: details read back, line on the chart, queue entry gone.
         f.erpAnswers.insert(QStringLiteral("rescheduleactivity"), QStringLiteral("10"));
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.B}, f.At(11, 0)), "onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleactivity", "Get.Full.Order.Details", "get.efficiency.factor.for.service.activity"},
     R"(rescheduleactivity(500,"SO9000001", 1,0,5,"      ","{B}",{t11:00},{t11:00}, )",
     {},
     {},
     {{"activity SO9000001/1", "asta=10 appo=0 11:00-15:00"},
      {"lines SO9000001", "1:1:{B}:11:00-15:00"},
      {"chart lines", "SO9000001/1/1"},
      {"queue activities", ""}}},
};
VTX_FLOW_TABLE(PasteFlow, FromQueue, kFromQueue);

// ---------------------------------------------------------------------------------------
// Cut bars onto the chart

enum class Worked { Started, Done };

// SO2, on which work started at 08:30 (and, when done, ended at 10:30), cut from A and pasted
// onto B at 13:00.
ActionResult PasteWorkedOrder(ActionFlow &f, Worked worked, bool showPlannedProgress)
{
    // Three cases share this and differ in one argument of rescheduleorder, the flag after the two
    // times. Start 08:30 and end 10:30 with planned progress off gives 1; the same times with
    // planned progress on give 0; a start without an end gives 0 as well.
    ServiceOrderRec order = f.Order(SO2);
    order.astm = f.At(8, 30);
    if (worked == Worked::Done)
        order.aftm = f.At(10, 30);
    // The actual times must be in the planning database before the record is made, because Record
    // collects from there. A failed update would make the flag cases meaningless, so it is
    // checked.
    EXPECT_TRUE(f.doc->m_db.Update(order));
    f.OnChart(f.Order(SO2));
    const CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO2), f.A), Cut);
    f.Ready();
    PasteTarget target = Row({f.B}, f.At(13, 0));
    // Row has no parameter for this setting, so it is set on the finished target.
    target.showPlannedProgress = showPlannedProgress;
    // The bars are the same in all three cases: the actual times change what the ERP is told, not
    // what moves on the chart.
    return Paste(f, record, OntoChart, target, "off {A}, onto row, out of queue");
}

// A move keeps the length of the item and takes its start from the target. SO2 runs from 09:00 to
// 11:00, so pasted at 13:00 it is sent as 13:00 to 15:00, and its two lines of one hour follow as
// 13:00-14:00 and 14:00-15:00.
const FlowCase kMoveOnChart[] = {
    {"CutOrderToAnotherEngineerAndTime",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO2), f.A), Cut);
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.B}, f.At(13, 0)), "off {A}, onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(rescheduleorder(500,"SO9000002",10, "{A}","{B}",{t13:00},{t15:00},0, )",
     {"OrderRedrawn SO9000002"},
     {},
     {{"order SO9000002", "osta=10 emno={B} ityn=0 appo=0 13:00-15:00"},
      {"lines SO9000002", "1:1:{B}:13:00-14:00 2:2:{B}:14:00-15:00"},
      {"audit tssoc200", "SO9000002=U"},
      {"chart orders", "SO9000002"}}},
    // Work done keeps its actual times: the ERP is told so, unless View Planned Progress is on.
    {"CutOrderWithActualTimesSendsTheActualTimesFlag",
     [](ActionFlow &f) { return PasteWorkedOrder(f, Worked::Done, false); },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(rescheduleorder(500,"SO9000002",10, "{A}","{B}",{t13:00},{t15:00},1, )",
     {"OrderRedrawn SO9000002"},
     {},
     {}},
    {"CutOrderWithActualTimesInPlannedProgressSendsNoFlag",
     [](ActionFlow &f) { return PasteWorkedOrder(f, Worked::Done, true); },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(rescheduleorder(500,"SO9000002",10, "{A}","{B}",{t13:00},{t15:00},0, )",
     {"OrderRedrawn SO9000002"},
     {},
     {}},
    {"CutOrderWithOnlyAnActualStartSendsNoFlag",
     [](ActionFlow &f) { return PasteWorkedOrder(f, Worked::Started, false); },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(rescheduleorder(500,"SO9000002",10, "{A}","{B}",{t13:00},{t15:00},0, )",
     {"OrderRedrawn SO9000002"},
     {},
     {}},
    {"OrderOnItsOwnRowMovesInTime",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO2), f.A), Copied);
         f.Ready();
         // The record is a copy, yet the order moves, from A to A. Because the bar stays on its
         // row there is no "off {A}", and the row already showing the order raises no message
         // here, unlike a row of another engineer in the next case.
         return Paste(f, record, OntoChart, Row({f.A}, f.At(15, 0), true), "onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(rescheduleorder(500,"SO9000002",10, "{A}","{A}",{t15:00},{t17:00},0, )",
     {"OrderRedrawn SO9000002"},
     {},
     {{"order SO9000002", "osta=10 emno={A} ityn=0 appo=0 15:00-17:00"}, {"chart orders", "SO9000002"}}},
    {"OrderOntoAnEngineerWhoShowsItIsToldAndKeepsOneBar",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO5));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO5), f.A), Cut);
         f.Ready();
         // B's row already shows SO5. For an order that is no obstacle: message 59430 is given and
         // the move goes on, but the chart must end up with a single bar for the order. Compare
         // the line case below, where the same situation is refused.
         return Paste(f, record, OntoChart, Row({f.B}, f.At(13, 0), true), "off {A}, onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(rescheduleorder(500,"SO9000005",10, "{A}","{B}",{t13:00},{t14:00},0, )",
     {"OrderRedrawn SO9000005"},
     {T(59430)},
     {{"chart orders", "SO9000005"}}},
    {"RefusedMoveLeavesTheCutBar",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO4));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO4), f.A), Cut);
         f.Ready();
         // The cut bar is to leave A only once the ERP has accepted the move. SO4 is completed and
         // refused, so no bars are reported and the bar stays with A.
         return Paste(f, record, OntoChart, Row({f.B}, f.At(13, 0)), "");
     },
     Outcome::Refused,
     {"rescheduleorder"},
     {},
     {},
     {T(text::OrderNotSaved)},
     {}},
    {"DeclinedMoveChangesNothing",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByEngineer, f.Order(SO2), f.A), Cut);
         // The user says no to the question. The paste ends as Declined before the ERP is called,
         // and without a further message.
         f.dispatcher.answers = {false};
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.B}, f.At(13, 0)), "");
     },
     Outcome::Declined,
     {},
     {},
     {},
     {},
     {}},
    {"CutLineToAnotherEngineerAndTime",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO2, 1, 1));
         f.OnChart(f.Line(SO2, 2, 2));
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByEngineer, f.Line(SO2, 1, 1), f.A), Cut);
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.C}, f.At(14, 0)), "off {A}, onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleactivity", "Get.Full.Order.Details"},
     R"(rescheduleactivity(500,"SO9000002", 1,1,10,"{A}","{C}",{t14:00},{t15:00}, )",
     {"ActivityRedrawn SO9000002/1/1"},
     {},
     {{"lines SO9000002", "1:1:{C}:14:00-15:00 2:2:{A}:10:00-11:00"},
      {"audit tssoc206", "SO9000002/1/1=U"},
      {"chart lines", "SO9000002/1/1 SO9000002/2/2"}}},
    {"LineOntoAnEngineerWhoHasTheActivityIsRefused",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO5, 1, 1));
         f.OnChart(f.Line(SO5, 1, 2));
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByOrder, f.Line(SO5, 1, 1), f.A), Cut);
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.B}, f.At(14, 0), true), "");
     },
     Outcome::Declined,
     {},
     {},
     {},
     {T(59429)},
     {}},
    {"CutLineTheErpAnswers10",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO2, 1, 1));
         f.OnChart(f.Line(SO2, 2, 2));
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByEngineer, f.Line(SO2, 1, 1), f.A), Cut);
         // The answer 10 must count as done for a cut line too, so the bars, the ERP calls and the
         // redraw event are the same as in the case with the normal answer.
         f.erpAnswers.insert(QStringLiteral("rescheduleactivity"), QStringLiteral("10"));
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.C}, f.At(14, 0)), "off {A}, onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleactivity", "Get.Full.Order.Details"},
     R"(rescheduleactivity(500,"SO9000002", 1,1,10,"{A}","{C}",{t14:00},{t15:00}, )",
     {"ActivityRedrawn SO9000002/1/1"},
     {},
     {{"lines SO9000002", "1:1:{C}:14:00-15:00 2:2:{A}:10:00-11:00"}, {"chart lines", "SO9000002/1/1 SO9000002/2/2"}}},
};
VTX_FLOW_TABLE(PasteFlow, MoveOnChart, kMoveOnChart);

// ---------------------------------------------------------------------------------------
// Copies, and items of the configuration and object views, onto the chart

const FlowCase kCopyOnChart[] = {
    {"CopiedLineGivesTheEngineerALineOfHisOwn",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO2, 1, 1));
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByEngineer, f.Line(SO2, 1, 1), f.A), Copied);
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.C}, f.At(16, 0)), "onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleactivitywithcopy", "Get.Full.Order.Details"},
     R"(rescheduleactivitywithcopy(500,"SO9000002", 1,1,10,"{A}","{C}",{t9:00},{t10:00}, )",
     {},
     {},
     {{"lines SO9000002", "1:1:{A}:09:00-10:00 2:2:{A}:10:00-11:00 3:1:{C}:09:00-10:00"},
      {"audit tssoc206", "SO9000002/1/1=U SO9000002/3/1=I"},
      {"chart lines", "SO9000002/1/1 SO9000002/1/3"}}},
    {"CopiedLineOntoARowThatShowsTheActivity",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO2, 1, 1));
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByEngineer, f.Line(SO2, 1, 1), f.A), Copied);
         f.Ready();
         // The queue is the active view, but a copied line still takes the copy road, as the road
         // table shows. That is why the target row matters here and the paste is declined, since
         // A's row already shows the activity.
         return Paste(f, record, IntoQueue, Row({f.A}, f.At(16, 0), true), "");
     },
     Outcome::Declined,
     {},
     {},
     {},
     {T(59429)},
     {}},
    {"CopiedLineRefusedByTheErp",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO4, 1, 1));
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByEngineer, f.Line(SO4, 1, 1), f.A), Copied);
         f.Ready();
         // SO4 is completed, and here too it is the ERP that refuses. The new bar must not appear
         // on B's row before the ERP has agreed.
         return Paste(f, record, OntoChart, Row({f.B}, f.At(16, 0)), "");
     },
     Outcome::Refused,
     {"rescheduleactivitywithcopy"},
     {},
     {},
     {T(text::ActivityNotSaved)},
     {}},
    {"CutOrderByConfigurationGoesToTheSelectionTime",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByConfiguration, f.Order(SO2)), Cut);
         f.Ready();
         // The row is a configuration, so the engineer does not change: the ERP gets A both as the
         // old and the new one. A cut order takes the selection time, and its two hours from 13:30
         // end at 15:30. The bar is put onto the row without "off" or "out of queue", unlike on an
         // engineer's row.
         return Paste(f, record, OntoChart, Row({f.configuration}, f.At(13, 30)), "onto row");
     },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(rescheduleorder(500,"SO9000002",10, "{A}","{A}",{t13:30},{t15:30},0, )",
     {"OrderRedrawn SO9000002"},
     {},
     {{"order SO9000002", "osta=10 emno={A} ityn=0 appo=0 13:30-15:30"}, {"chart orders", "SO9000002"}}},
    {"CopiedOrderByConfigurationKeepsItsTimes",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByConfiguration, f.Order(SO2)), Copied);
         f.Ready();
         // The same paste with a copy. The time of the selection, 13:30, is ignored and 09:00 to
         // 11:00 is sent again, but the ERP is still called and the bar redrawn.
         return Paste(f, record, OntoChart, Row({f.configuration}, f.At(13, 30)), "onto row");
     },
     Outcome::Done,
     {"rescheduleorder", "Get.All.Activities.Details", "Get.All.Assignments.Details"},
     R"(rescheduleorder(500,"SO9000002",10, "{A}","{A}",{t9:00},{t11:00},0, )",
     {"OrderRedrawn SO9000002"},
     {},
     {{"order SO9000002", "osta=10 emno={A} ityn=0 appo=0 09:00-11:00"}}},
    {"OrderOntoAnotherConfigurationIsRefused",
     [](ActionFlow &f) {
         f.OnChart(f.Order(SO2));
         const CTransferData record = Record(f, f.Bar(kViewOrdersByConfiguration, f.Order(SO2)), Cut);
         f.Ready();
         // An order cannot change its configuration by being pasted. The row's key is compared
         // before the ERP is called, and a difference ends the paste with its own message.
         return Paste(f, record, OntoChart, Row({QStringLiteral("OTHER")}, f.At(13, 30)), "");
     },
     Outcome::Declined,
     {},
     {},
     {},
     {T(text::OrderBetweenConfigurations)},
     {}},
    {"CutPlanGoesToTheSelectionTimeOnItsConfiguration",
     [](ActionFlow &f) {
         // The selection is filled by hand with its view type and plan, and the plan is added to
         // the board's planned activities so that the paste has an item to move there.
         Selection bar;
         bar.viewType = kViewPlansByConfiguration;
         bar.plan = f.Plan();
         f.doc->m_plannedActivities.Add(bar.plan);
         const CTransferData record = Record(f, bar, Cut);
         f.Ready();
         // Trailing blanks of the row's configuration do not count.
         return Paste(f, record, OntoChart, Row({bar.plan.ccfg + QStringLiteral("  ")}, f.At(7, 0)), "onto row");
     },
     Outcome::Done,
     {"rescheduleplannedactivity"},
     {},
     {},
     {},
     {}},
    {"CutActivityByObjectsGoesToTheSelectionTime",
     [](ActionFlow &f) {
         const ActivityRec activity = f.Line(SO2, 1, 0);
         f.OnChart(activity);
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByObject, activity), Cut);
         f.Ready();
         return Paste(f, record, OntoChart,
                      Row({activity.ccfg, activity.crob, QString::number(activity.oseq)}, f.At(12, 0)), "onto row");
     },
     Outcome::Done,
     {"rescheduleactivity", "Get.Full.Order.Details", "Get.All.Assignments.Details"},
     R"(rescheduleactivity(500,"SO9000002", 1,0,10,"","",{t12:00},{t13:00}, )",
     {"ActivityRedrawn SO9000002/1/0"},
     {},
     {{"activity SO9000002/1", "asta=10 appo=0 12:00-13:00"}}},
    {"ActivityOntoAnotherObjectIsRefused",
     [](ActionFlow &f) {
         const ActivityRec activity = f.Line(SO2, 1, 0);
         f.OnChart(activity);
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByObject, activity), Copied);
         f.Ready();
         // Configuration and object match, and only the sequence number differs. That is enough to
         // make it another object, so the paste is declined before the ERP is called.
         return Paste(f, record, OntoChart, Row({activity.ccfg, activity.crob, QStringLiteral("999")}, f.At(12, 0)),
                      "");
     },
     Outcome::Declined,
     {},
     {},
     {},
     {T(text::ActivityBetweenObjects)},
     {}},
    {"CopiedLineTheErpAnswers10",
     [](ActionFlow &f) {
         f.OnChart(f.Line(SO2, 1, 1));
         const CTransferData record = Record(f, f.Bar(kViewActivitiesByEngineer, f.Line(SO2, 1, 1), f.A), Copied);
         f.erpAnswers.insert(QStringLiteral("rescheduleactivitywithcopy"), QStringLiteral("10"));
         f.Ready();
         return Paste(f, record, OntoChart, Row({f.C}, f.At(16, 0)), "onto row, out of queue");
     },
     Outcome::Done,
     {"rescheduleactivitywithcopy", "Get.Full.Order.Details"},
     R"(rescheduleactivitywithcopy(500,"SO9000002", 1,1,10,"{A}","{C}",{t9:00},{t10:00}, )",
     {},
     {},
     {{"lines SO9000002", "1:1:{A}:09:00-10:00 2:2:{A}:10:00-11:00 3:1:{C}:09:00-10:00"},
      {"chart lines", "SO9000002/1/1 SO9000002/1/3"}}},
};
VTX_FLOW_TABLE(PasteFlow, CopyOnChart, kCopyOnChart);

} // namespace
