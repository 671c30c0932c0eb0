// The dispatcher's drags on the real chart and queue, driven with mouse and key events:
// moving, re-assigning and stretching bars, Escape, the Today grid cut, a bar dragged onto the
// queue and a queue row dragged onto the chart or within the queue.
//
// Qt's own drag loop (QDrag::exec) cannot be driven offscreen: the queue's drag is started with
// real mouse events, and its drop is delivered to the chart (or the queue) as the drag-enter,
// drag-move and drop events that loop would send.

#include "boardflow.h"

#include "erp/row.h"
#include "erp/store.h"
#include "erp/tables.h"

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/mainwindow/chartgestures.h"
#include "vuvidovur/mainwindow/planningcommands.h"
#include "vuvidovur/mainwindow/progressdialog.h"
#include "vuvidovur/mainwindow/queuedrag.h"

#include <QDrag>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>

using namespace actionflow;

namespace {

// As the tests rely on them: SO2 is planned 09:00-11:00 and SO3 09:00-10:00, so the two overlap as
// soon as they share a row at their own times. SO4 is completed, so the ERP refuses to plan it and
// the chart refuses to let it go. SO1 starts in the queue.
const QString SO1 = QStringLiteral("SO9000001"), SO2 = QStringLiteral("SO9000002"), SO3 = QStringLiteral("SO9000003"),
              SO4 = QStringLiteral("SO9000004");

// Expected box texts go through the same lookup by id as the application's own texts, so rewording
// a message does not break the comparisons.
QString T(int id)
{
    return vuvidovur::actions::Text(id);
}

// Each test puts bars or queue rows in place, plays the gesture as widget events and checks what
// came of it from several sides: the boxes shown, the calls in erpCalls, the bars on the chart and
// the order as Describe reports it. erpCalls also collects what the preparation calls, so tests
// that look at the first call or at none clear it just before the gesture.
class BoardDrags : public BoardFlow
{
protected:
    // An ASSERT or a skip inside the base SetUp ends that function alone and control comes back
    // here, so the timescale is set only if a document was opened.
    void SetUp() override
    {
        BoardFlow::SetUp();
        if (doc)
            ShowTheDay(3); // a grid of 15 minutes
    }

    // Found by its type among the frame's children, so the reference holds only as long as the
    // frame does.
    ChartGestures &gestures() { return *frame->findChild<ChartGestures *>(); }

    // The chart's mouse: a press, one move and a release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        // QTest::mouseMove takes no modifiers, so Shift or Control reaches the chart with the
        // press and the release, not as an argument of the move.
        QTest::mousePress(&gantt(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(&gantt(), to);
        QTest::mouseRelease(&gantt(), Qt::LeftButton, modifiers, to);
    }

    // The ERP functions called, in order.
    QStringList ErpFunctions() const
    {
        // A call is cut at its opening bracket, then the text up to the first dot is dropped.
        // Later dots stay, which is why a name such as Remove.allengineers comes out whole.
        QStringList names;
        for (const QString &call : erpCalls)
            names << call.left(call.indexOf(u'(')).section(u'.', 1);
        return names;
    }
};

// --- bars moved on the chart ---------------------------------------------------------------

TEST_P(BoardDrags, BarDraggedToAnotherEngineersRowIsSavedAndBothRowsAreRestacked)
{
    PutOnChart(Order(SO2), A); // 09:00-11:00
    const qint16 stays = PutOnChart(Order(SO3), B); // 09:00-10:00, overlaps once SO2 arrives
    // Measured while SO3 is alone in its row, as the height the shared band is compared with after
    // the drop.
    const qint16 fullHeight = gantt().BodyHeight(gantt().BarStyle(stays));
    erpCalls.clear();

    // Both points lie at 10:00, so the drag changes the row and leaves the start at 09:00.
    Drag(ChartPoint(A, 10, 0), ChartPoint(B, 10, 0));

    // The overlap on B is asked about and accepted.
    EXPECT_EQ(boxes.shown,
              QStringList({T(vuvidovur::actions::text::SaveOrder), QStringLiteral("Overlapped with  ") + SO3}));
    // value(0) gives an empty string when nothing was called, so a missing call shows as a failed
    // comparison and does not index past the end of the list.
    EXPECT_EQ(ErpFunctions().value(0), QStringLiteral("rescheduleorder"));
    // Looked up again by order and row, so the checks do not depend on the bar keeping its index
    // when it changes rows.
    const qint16 moved = BarOf(SO2, B);
    ASSERT_GE(moved, 0);
    EXPECT_EQ(BarOf(SO2, A), -1);
    EXPECT_EQ(StartOf(moved), QStringLiteral("09:00:00"));
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), Filled("osta=10 emno={B} ityn=0 appo=0 09:00-11:00"));
    // The two overlapping bars of B now share its band.
    EXPECT_LT(gantt().BodyHeight(gantt().BarStyle(moved)), fullHeight);
    EXPECT_LT(gantt().BodyHeight(gantt().BarStyle(BarOf(SO3, B))), fullHeight);
    // Two reduced heights alone would also fit bars drawn on top of each other; the different tops
    // show that they are stacked.
    EXPECT_NE(gantt().BodyTop(gantt().BarStyle(moved)), gantt().BodyTop(gantt().BarStyle(BarOf(SO3, B))));
    // The busy count has to be back at 0 after a gesture, whether it was saved, refused or
    // cancelled; a count left over would mean that the board still takes itself to be at work.
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(BoardDrags, ByConfigurationTheOverlapIsAskedOverTheProgressWindowThatClosesWithTheSave)
{
    // The drag stays on one row here, so the overlap comes from the time alone: SO3 is moved to
    // 13:00-14:00, out of the way of SO2 until SO2 is dragged over it.
    SetViewType(CMainFrame::OrdersByConfiguration);
    PutOnChart(Order(SO2), A); // 09:00-11:00
    ServiceOrderRec later = Order(SO3);
    later.pstm = At(13, 0);
    later.pftm = At(14, 0);
    PutOnChart(later, A);
    QStringList progressShown;
    // Runs while a box is open, the one moment at which the progress window behind it can be
    // observed. One entry is added per box, so the list lines up with boxes.shown.
    boxes.onBox = [&progressShown](QMessageBox &) {
        QString seen; // empty: no progress window
        for (const QWidget *window : QApplication::topLevelWidgets())
            if (const auto *progress = qobject_cast<const CDlgProgress *>(window); progress && progress->isVisible())
                seen = progress->StatusText() + u' ' + progress->PercentText();
        progressShown << seen;
    };
    erpCalls.clear();

    // Grabbed at 10:00 and released at 13:00, the bar shifts by three hours and keeps its two
    // hours of length, which makes it cover SO3 from 13:00 to 14:00.
    Drag(ChartPoint(A, 10, 0), ChartPoint(A, 13, 0)); // SO2 to 12:00-14:00, along its own row

    EXPECT_EQ(boxes.shown,
              QStringList({T(vuvidovur::actions::text::SaveOrder), QStringLiteral("Overlapped with  ") + SO3}));
    // None while the move is confirmed; half-way while the overlap is asked about.
    EXPECT_EQ(progressShown, QStringList({QString(), QStringLiteral("Checking Overlap 50%")}));
    EXPECT_EQ(ErpFunctions().value(0), QStringLiteral("rescheduleorder"));
    EXPECT_EQ(StartOf(BarOf(SO2, A)), QStringLiteral("12:00:00"));
    // The dialog object may still exist after the save; what counts is that none is visible.
    for (const QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<const CDlgProgress *>(window) && window->isVisible());
    // A frame left disabled would take no further input from the dispatcher, even with the
    // progress window gone.
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(BoardDrags, MoveTheErpRefusesPutsTheBarBackAndSaysSo)
{
    // The index is kept because a refused move has to return this same bar to its row and times.
    const qint16 bar = PutOnChart(Order(SO4), A); // completed: the ERP will not plan it
    Ready();

    // Grabbed half an hour after its start, the bar would begin at 13:00 on B if the ERP took the
    // move. Row and start both differ from the old ones, so the checks below notice if either is
    // not restored.
    Drag(ChartPoint(A, 9, 30), ChartPoint(B, 13, 30));

    // The question comes first and is accepted; the second box reports that the order was not
    // saved.
    EXPECT_EQ(boxes.shown,
              QStringList({T(vuvidovur::actions::text::SaveOrder), T(vuvidovur::actions::text::OrderNotSaved)}));
    EXPECT_EQ(gantt().BarRow(bar), RowOf(A));
    EXPECT_EQ(StartOf(bar), QStringLiteral("09:00:00"));
    EXPECT_EQ(FinishOf(bar), QStringLiteral("10:00:00"));
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO4), Snapshot().value(QStringLiteral("order ") + SO4));
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(BoardDrags, DeclinedMovePutsTheBarBackWithoutAnErpCall)
{
    const qint16 bar = PutOnChart(Order(SO2), A);
    // One prepared answer for one question: the box that asks whether to save the move gets a no.
    boxes.answers = {false};
    erpCalls.clear();

    Drag(ChartPoint(A, 10, 0), ChartPoint(A, 14, 0));

    EXPECT_TRUE(erpCalls.isEmpty()) << erpCalls.join(u'\n').toStdString();
    EXPECT_EQ(gantt().BarRow(bar), RowOf(A));
    EXPECT_EQ(StartOf(bar), QStringLiteral("09:00:00"));
    EXPECT_EQ(FinishOf(bar), QStringLiteral("11:00:00"));
}

TEST_P(BoardDrags, StretchedFinishIsSavedWithTheNewLength)
{
    const qint16 bar = PutOnChart(Order(SO2), A); // 09:00-11:00
    // One pixel left of the 11:00 mark, so that the press still lands on the bar, at its finish
    // edge. Pressed well inside, as at 10:00 in the other tests, the bar would be moved and not
    // stretched.
    const QPoint finishEdge = ChartPoint(A, 11, 0) - QPoint(1, 0);

    Drag(finishEdge, ChartPoint(A, 12, 0));

    EXPECT_EQ(boxes.shown, QStringList{T(vuvidovur::actions::text::SaveOrder)});
    EXPECT_EQ(gantt().BarRow(bar), RowOf(A));
    EXPECT_EQ(FinishOf(bar), QStringLiteral("12:00:00"));
    // The start stays at 09:00 while the finish goes from 11:00 to 12:00; a move by one hour would
    // have given 10:00-12:00.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), Filled("osta=10 emno={A} ityn=0 appo=0 09:00-12:00"));
}

TEST_P(BoardDrags, EscapeDuringAMoveLeavesTheBarAndCallsNothing)
{
    const qint16 bar = PutOnChart(Order(SO2), A);
    erpCalls.clear();

    QTest::mousePress(&gantt(), Qt::LeftButton, {}, ChartPoint(A, 10, 0));
    QTest::mouseMove(&gantt(), ChartPoint(B, 13, 0));
    // Escape comes while the button is still down over B. The release that follows must no longer
    // count as a drop, so neither the question nor an ERP call may appear.
    QTest::keyClick(&gantt(), Qt::Key_Escape);
    QTest::mouseRelease(&gantt(), Qt::LeftButton, {}, ChartPoint(B, 13, 0));

    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(u'\n').toStdString();
    EXPECT_TRUE(erpCalls.isEmpty());
    EXPECT_EQ(gantt().BarRow(bar), RowOf(A));
    EXPECT_EQ(StartOf(bar), QStringLiteral("09:00:00"));
    EXPECT_EQ(frame->m_bBusy, 0);
}

// --- the Today timescale's grid cut ----------------------------------------------------------

TEST_P(BoardDrags, GridCutAtThePressStaysOnlyWhenTheMoveIsSaved)
{
    ServiceOrderRec order = Order(SO2);
    // OleDateTime counts in days, so 40 seconds are added as 40/86400 of a day to 10:22, giving
    // 10:22:40.
    order.pstm = core::OleDateTime(At(10, 22).days() + 40.0 / 86400);
    order.pftm = At(11, 22);
    const qint16 bar = PutOnChart(order, A);
    ASSERT_EQ(StartOf(bar), QStringLiteral("10:22:40"));

    // A click: cut while the button is down, back when it comes up.
    QTest::mousePress(&gantt(), Qt::LeftButton, {}, ChartPoint(A, 10, 50));
    // The cut goes down to the quarter hour and not to the nearest one: 10:30 is 7 minutes 20
    // seconds away from 10:22:40 and 10:15 is 7 minutes 40 seconds away, yet 10:15 is expected.
    EXPECT_EQ(StartOf(bar), QStringLiteral("10:15:00"));
    QTest::mouseRelease(&gantt(), Qt::LeftButton, {}, ChartPoint(A, 10, 50));
    EXPECT_EQ(StartOf(bar), QStringLiteral("10:22:40"));

    // A declined move: back to the start before the cut.
    boxes.answers = {false};
    // This question uses up the single prepared no, so the same drag further down is accepted.
    Drag(ChartPoint(A, 10, 50), ChartPoint(B, 10, 50));
    EXPECT_EQ(gantt().BarRow(bar), RowOf(A));
    EXPECT_EQ(StartOf(bar), QStringLiteral("10:22:40"));

    // A saved move starts from the cut start.
    erpCalls.clear();
    Drag(ChartPoint(A, 10, 50), ChartPoint(B, 10, 50));
    ASSERT_FALSE(erpCalls.isEmpty());
    // The ERP has to be sent the cut start, not the 10:22:40 the order had before the press.
    EXPECT_TRUE(erpCalls.first().contains(QString::number(SecondsAt(10, 15)))) << erpCalls.first().toStdString();
    EXPECT_EQ(StartOf(BarOf(SO2, B)), QStringLiteral("10:15:00"));
}

TEST_P(BoardDrags, OtherTimescalesDoNotCutThePressedBar)
{
    const qint16 bar = PutOnChart(Order(SO2), A);
    // Set on the bar alone, as a start that lies off the quarter hours: a cut would turn 09:07
    // into 09:00, so an unchanged text shows that none took place.
    gantt().SetBarStart(bar, vuvidovur::board::ChartTimeText(core::OleDateTime(At(9, 7).days())));
    view().State().timescale = 1; // Current Week

    QTest::mousePress(&gantt(), Qt::LeftButton, {}, ChartPoint(A, 10, 0));
    EXPECT_EQ(StartOf(bar), QStringLiteral("09:07:00"));
    QTest::mouseRelease(&gantt(), Qt::LeftButton, {}, ChartPoint(A, 10, 0));
}

// --- a bar dragged onto the queue ------------------------------------------------------------

TEST_P(BoardDrags, BarDraggedOntoAQueueRowTakesTheOrderOffItsEngineerAndQueuesItThere)
{
    // Gives the queue a row 0 to drop on; the dragged order has to end up in front of it.
    PutInQueue(Order(SO1));
    const qint16 bar = PutOnChart(Order(SO2), A);
    erpCalls.clear();

    // With Shift held, the press starts a drag towards the queue instead of a move on the chart.
    // As with a real mouse held down, the move and release still go to the widget that was
    // pressed, so the queue's points are given in the chart's coordinates.
    QTest::mousePress(&gantt(), Qt::LeftButton, Qt::ShiftModifier, ChartPoint(A, 10, 0));
    ASSERT_TRUE(gestures().IsDragging());
    QTest::mouseMove(&gantt(), QueuePointInChart(0));
    EXPECT_EQ(gestures().DropItem(), 0);
    EXPECT_EQ(gantt().BarRow(bar), RowOf(A)); // the chart moves no bar with a modifier held
    QTest::mouseRelease(&gantt(), Qt::LeftButton, Qt::ShiftModifier, QueuePointInChart(0));

    EXPECT_FALSE(gestures().IsDragging());
    EXPECT_EQ(ErpFunctions().value(0), QStringLiteral("Remove.allengineers"));
    EXPECT_EQ(QueueOrders(), QStringList({SO2, SO1}));
    EXPECT_EQ(BarOf(SO2, A), -1);
    // The order loses its engineer and goes back to status 5, but keeps its planned times
    // 09:00-11:00.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), QStringLiteral("osta=5 emno= ityn=0 appo=0 09:00-11:00"));
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(BoardDrags, ActivityLineDraggedOntoTheQueueLeavesTheActivitysOtherEngineerOnTheChart)
{
    SetViewType(CMainFrame::ActivitiesByEngineer);
    const QString SO5 = QStringLiteral("SO9000005");
    PutOnChart(Line(SO5, 1, 1)); // on A
    PutOnChart(Line(SO5, 1, 2)); // on B
    erpCalls.clear();

    QTest::mousePress(&gantt(), Qt::LeftButton, Qt::ShiftModifier, ChartPoint(B, 9, 30));
    QTest::mouseMove(&gantt(), QueuePointInChart(-1));
    QTest::mouseRelease(&gantt(), Qt::LeftButton, Qt::ShiftModifier, QueuePointInChart(-1));

    ASSERT_FALSE(erpCalls.isEmpty());
    EXPECT_TRUE(
        erpCalls.first().contains(Filled(QStringLiteral(R"(Remove.engineerforactivity(500,"SO9000005",1,2,"{B}")"))))
        << erpCalls.first().toStdString();
    EXPECT_EQ(gantt().FindActivityBarOnRow(RowOf(B), Line(SO5, 1, 2)), -1);
    EXPECT_GE(gantt().FindActivityBarOnRow(RowOf(A), Line(SO5, 1, 1)), 0);
    EXPECT_EQ(queue().GetItemCount(), 0); // the activity keeps an engineer
    EXPECT_EQ(Describe(QStringLiteral("lines ") + SO5), Filled("1:1:{A}:09:00-10:00"));
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(BoardDrags, BarReleasedBelowTheLastQueueRowIsAppended)
{
    PutInQueue(Order(SO1));
    PutOnChart(Order(SO2), A);

    QTest::mousePress(&gantt(), Qt::LeftButton, Qt::ControlModifier, ChartPoint(A, 10, 0));
    QTest::mouseMove(&gantt(), QueuePointInChart(-1));
    // -1 stands for no row under the cursor and makes the drop append, where row 0 in the earlier
    // test inserts in front.
    EXPECT_EQ(gestures().DropItem(), -1);
    QTest::mouseRelease(&gantt(), Qt::LeftButton, Qt::ControlModifier, QueuePointInChart(-1));

    EXPECT_EQ(QueueOrders(), QStringList({SO1, SO2}));
}

TEST_P(BoardDrags, EscapeEndsTheDragOntoTheQueueWithoutADrop)
{
    const qint16 bar = PutOnChart(Order(SO2), A);
    erpCalls.clear();

    QTest::mousePress(&gantt(), Qt::LeftButton, Qt::ShiftModifier, ChartPoint(A, 10, 0));
    QTest::mouseMove(&gantt(), QueuePointInChart(-1));
    QTest::keyClick(&gantt(), Qt::Key_Escape);
    // Checked before the button comes up: the drag is already over, so the release over the queue
    // finds nothing to drop.
    EXPECT_FALSE(gestures().IsDragging());
    QTest::mouseRelease(&gantt(), Qt::LeftButton, Qt::ShiftModifier, QueuePointInChart(-1));

    EXPECT_TRUE(erpCalls.isEmpty());
    EXPECT_TRUE(QueueOrders().isEmpty());
    EXPECT_EQ(BarOf(SO2, A), bar);
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(BoardDrags, BarReleasedOverTheChartChangesNothing)
{
    const qint16 bar = PutOnChart(Order(SO2), A);
    erpCalls.clear();

    // Without Shift this drag would ask to move the order to B at 13:00; with it, a release
    // outside the queue is no drop at all.
    Drag(ChartPoint(A, 10, 0), ChartPoint(B, 14, 0), Qt::ShiftModifier);

    EXPECT_TRUE(erpCalls.isEmpty());
    EXPECT_EQ(gantt().BarRow(bar), RowOf(A));
    EXPECT_TRUE(QueueOrders().isEmpty());
}

TEST_P(BoardDrags, OrderThatMayNotLeaveTheChartStartsNoDrag)
{
    PutOnChart(Order(SO4), A); // completed

    QTest::mousePress(&gantt(), Qt::LeftButton, Qt::ShiftModifier, ChartPoint(A, 9, 30));

    EXPECT_FALSE(gestures().IsDragging());
    // The refusal comes at the press, before the mouse has moved.
    EXPECT_EQ(boxes.shown, QStringList{T(vuvidovur::actions::text::OrderCannotBeMoved)});
    EXPECT_EQ(frame->m_bBusy, 0);
    QTest::mouseRelease(&gantt(), Qt::LeftButton, Qt::ShiftModifier, ChartPoint(A, 9, 30));
}

// --- a queue row dragged onto the chart or within the queue ----------------------------------

TEST_P(BoardDrags, QueueRowDroppedOnAnEngineerIsPlannedAtTheGridCutTime)
{
    PutInQueue(Order(SO1));
    erpCalls.clear();

    const std::unique_ptr<QMimeData> dragged = StartQueueDrag(0);
    ASSERT_TRUE(dragged);
    QString statusWhileOver;
    // The status bar is read while the row hovers over the chart, so the time shown before the
    // drop can be compared with the time that is then saved. 10:07 falls in the quarter hour that
    // begins at 10:00.
    DeliverDrop(gantt(), ChartPoint(B, 10, 7), *dragged, &statusWhileOver, frame->statusBar());

    const QString tenOClock = vuvidovur::board::ChartTimeText(At(10, 0));
    EXPECT_EQ(statusWhileOver, tenOClock);
    EXPECT_EQ(boxes.shown.value(0), T(vuvidovur::actions::text::SaveOrder));
    ASSERT_FALSE(erpCalls.isEmpty());
    EXPECT_EQ(ErpFunctions().first(), QStringLiteral("rescheduleorder"));
    // B and the cut start have to stand next to each other in the call, so the engineer and the
    // time are checked as the arguments of one request.
    EXPECT_TRUE(erpCalls.first().contains(Filled(QStringLiteral(R"("","{B}",)")) + QString::number(SecondsAt(10, 0))))
        << erpCalls.first().toStdString();
    EXPECT_TRUE(QueueOrders().isEmpty());
    const qint16 bar = BarOf(SO1, B);
    ASSERT_GE(bar, 0);
    EXPECT_EQ(StartOf(bar), QStringLiteral("10:00:00"));
    EXPECT_EQ(frame->m_bBusy, 0);
}

// The board leaves the finish of dropped work to the ERP, which spends the work's hours in the
// engineer's working time: the morning, then the afternoon after his lunch break.
TEST_P(BoardDrags, QueueWorkDroppedOnAnEngineerLastsItsHoursInHisWorkingTime)
{
    erp::Store &store = *erp->store;
    // Times are written as hours times 100 plus minutes, so 800 is 08:00 and 1300 is 13:00. The
    // gap between the two lines is the lunch break from 12:00 to 13:00.
    for (const auto &[from, to] : {std::pair(800, 1200), std::pair(1300, 1700)}) {
        erp::Row line(erp::table::calendarLines());
        const QString day = At(0, 0).toLocal().date().toString(Qt::ISODate);
        line.set("ccal", QStringLiteral("CALB")).set("ract", QStringLiteral("WORK"));
        line.set("stdt", day).set("sttm", from).set("endt", day).set("entm", to);
        store.insert(line);
    }
    std::optional<erp::Row> engineer = store.find(erp::table::engineers(), {B});
    ASSERT_TRUE(engineer);
    // Ties B to the calendar whose lines were just inserted; the code has to match theirs.
    engineer->set("ccal", QStringLiteral("CALB"));
    store.update(*engineer);
    std::optional<erp::Row> order = store.find(erp::table::orders(), {SO1});
    ASSERT_TRUE(order);
    // Three hours dropped at 10:00 would end at 13:00 if counted straight through. The hour of
    // lunch is what moves the finish to 14:00, so the value has to be long enough to reach past
    // noon.
    order->set("ordu", 3.0);
    store.update(*order);
    PutInQueue(Order(SO1));

    const std::unique_ptr<QMimeData> dragged = StartQueueDrag(0);
    ASSERT_TRUE(dragged);
    DeliverDrop(gantt(), ChartPoint(B, 10, 7), *dragged);

    // 10:00 to 12:00, and one hour after lunch.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO1), Filled("osta=10 emno={B} ityn=0 appo=0 10:00-14:00"));
    // Read from the ERP store itself, so that the board and the ERP are shown to agree on the
    // finish.
    const std::optional<erp::Row> planned = store.find(erp::table::orders(), {SO1});
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->moment("pstm"), SecondsAt(10, 0));
    EXPECT_EQ(planned->moment("pftm"), SecondsAt(14, 0));
    const qint16 bar = BarOf(SO1, B);
    ASSERT_GE(bar, 0);
    EXPECT_EQ(StartOf(bar), QStringLiteral("10:00:00"));
    EXPECT_EQ(FinishOf(bar), QStringLiteral("14:00:00"));
}

TEST_P(BoardDrags, QueueRowDroppedOutsideEveryRowChangesNothing)
{
    PutInQueue(Order(SO1));
    erpCalls.clear();

    const std::unique_ptr<QMimeData> dragged = StartQueueDrag(0);
    ASSERT_TRUE(dragged);
    // The x is that of a valid time, 10:00, so that the missing row is the one reason for the drop
    // to be ignored.
    const QPoint belowTheRows(ChartPoint(C, 10, 0).x(), gantt().layout().rowY(RowOf(C)) + 200);
    DeliverDrop(gantt(), belowTheRows, *dragged);

    EXPECT_TRUE(erpCalls.isEmpty());
    EXPECT_EQ(QueueOrders(), QStringList{SO1});
}

TEST_P(BoardDrags, QueueRowDroppedOnTheQueueMovesInFrontOfTheRowUnderTheCursor)
{
    for (const QString &orno : {SO1, SO2, SO3})
        PutInQueue(Order(orno));
    QTableView &list = vtxtest::QueueTable(queue());
    // visualRect answers in the coordinates of the viewport, so the drops below are delivered to
    // the viewport and not to the table.
    const auto rowCentre = [&](int row) { return list.visualRect(list.model()->index(row, 0)).center(); };

    // SO3 from row 2 lands on row 0 and pushes the other two down.
    std::unique_ptr<QMimeData> dragged = StartQueueDrag(2);
    ASSERT_TRUE(dragged);
    DeliverDrop(*list.viewport(), rowCentre(0), *dragged);
    EXPECT_EQ(QueueOrders(), QStringList({SO3, SO1, SO2}));

    // SO3, now row 0, is dropped five pixels above the lower edge of the viewport, below the three
    // rows, and so goes to the end.
    dragged = StartQueueDrag(0);
    DeliverDrop(*list.viewport(), QPoint(20, list.viewport()->height() - 5), *dragged);
    EXPECT_EQ(QueueOrders(), QStringList({SO1, SO2, SO3}));

    // A row dropped on itself must neither vanish nor appear twice.
    dragged = StartQueueDrag(1);
    DeliverDrop(*list.viewport(), rowCentre(1), *dragged);
    EXPECT_EQ(QueueOrders(), QStringList({SO1, SO2, SO3}));
}

// TEST_P needs a parameter, but these tests carry out their steps themselves, so one case with
// empty fields is enough.
const FlowCase kScenario[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

// Runs each test once per database engine. The generated name holds the engine alone, so a second
// entry in kScenario would produce equal names, which GoogleTest refuses; the name would then have
// to include the case.
INSTANTIATE_TEST_SUITE_P(Board, BoardDrags,
                         ::testing::Combine(::testing::Values(odbc::Engine::SQLite, odbc::Engine::PostgreSQL),
                                            ::testing::ValuesIn(kScenario)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
