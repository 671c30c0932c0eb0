/*
 * Drives the chart control from outside, through its setters, synthetic mouse, wheel, keyboard and
 * drop events, and image grabs. Most tests add bars to the three rows of the fixture, act on
 * points computed from the layout, and then compare the getters and the recorded signals. The
 * groups cover index handling, the timescale, mouse actions, hit testing, painting and drag and
 * drop. Order is part of what is checked: which signals come before a change, which after it, and
 * what a handler may write back meanwhile.
 */
#include "tests/platform/gantt/ganttchartfixture.h"

#include <QMimeData>
#include <QScrollBar>

using namespace gantt;
using namespace gantt::testing;

namespace {

// Counts paint events as a filter installed on the chart.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the chart still paints while being counted.
        return false;
    }
};

} // namespace

using GanttIndexRules = ChartTest;

TEST_F(GanttIndexRules, NewItemsComeFromRaisingTheCounts)
{
    EXPECT_EQ(chart->RowCount(), 3);
    EXPECT_EQ(chart->LastRow(), 2);
    EXPECT_EQ(chart->RowCell1(1), QStringLiteral("Engineer 1"));
    EXPECT_EQ(chart->RowCell2(1), QStringLiteral("E1"));
    EXPECT_EQ(chart->BarCount(), 0);
    // With no bars the last index is -1, which fits count minus one.
    EXPECT_EQ(chart->LastBar(), -1);
    const qint16 first = addBar(0, at(2, 2), at(2, 4), QStringLiteral("A"));
    const qint16 second = addBar(1, at(2, 3), at(2, 5), QStringLiteral("B"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(chart->BarStart(second), text(at(2, 3)));
    EXPECT_EQ(chart->BarFinish(second), text(at(2, 5)));
    EXPECT_EQ(chart->BarRow(second), 1);
    EXPECT_EQ(chart->BarStyle(second), 2);
    EXPECT_EQ(chart->BarKey1(second), QStringLiteral("B"));
}

TEST_F(GanttIndexRules, DeletingABarLowersLaterIndexesAndBarCountZeroEmptiesTheChart)
{
    for (const char *key : {"A", "B", "C", "D"})
        addBar(1, at(2, 1), at(2, 2), QString::fromLatin1(key));
    // B leaves index 1, so C moves from 2 to 1 and D from 3 to 2. An index kept from before the
    // deletion now names another bar.
    chart->SetBarDeleted(1, true);
    EXPECT_EQ(chart->BarCount(), 3);
    EXPECT_EQ(chart->BarKey1(1), QStringLiteral("C"));
    EXPECT_EQ(chart->BarKey1(2), QStringLiteral("D"));
    // The second argument is the index to search after: -1 starts a walk, each result feeds the
    // next call, and -1 ends it.
    EXPECT_EQ(chart->NextBarInRow(1, -1), 0);
    EXPECT_EQ(chart->NextBarInRow(1, 0), 1);
    EXPECT_EQ(chart->NextBarInRow(1, 2), -1);
    chart->SetBarDeleted(2, false); // only TRUE deletes
    EXPECT_EQ(chart->BarCount(), 3);
    chart->SetBarCount(0);
    EXPECT_EQ(chart->BarCount(), 0);
    EXPECT_EQ(chart->NextBarInRow(1, -1), -1);
    // Index 0 is past the end of an empty chart and reads as an empty text, not as the key of a
    // removed bar.
    EXPECT_EQ(chart->BarKey1(0), QString());
}

// Callers can pass on a "not found" index of -1 without testing it first: setters ignore it and
// getters answer an empty text, -1 or, for a colour, 0.
TEST_F(GanttIndexRules, IndexMinusOneReadsEmptyAndWritesNothing)
{
    const qint16 bar = addBar(0, at(2, 1), at(2, 2));
    chart->SetRow(-1, QStringLiteral("x"), 0, QStringLiteral("y"), {}, {}, {}, 20, 0, 0, {}, 90, false, false);
    chart->SetRowCell2(-1, QStringLiteral("y"));
    chart->SetRowBarPercent(-1, 50);
    // The bar index is valid here and the target row is not; the write must be dropped and the bar
    // stay on row 0.
    chart->SetBarRow(bar, -1);
    // The -1 is the period's row, so no period may be added.
    chart->AddPeriod(0, 4, 0, text(at(2, 1)), text(at(2, 2)), {}, 0, -1, kGreen);
    chart->SetBodyColor(-1, kGreen);
    EXPECT_EQ(chart->BarRow(bar), 0);
    EXPECT_EQ(chart->PeriodCount(), 0);
    EXPECT_EQ(chart->RowCell2(-1), QString());
    EXPECT_EQ(chart->RowBarPercent(-1), -1);
    EXPECT_EQ(chart->BarRow(-1), -1);
    EXPECT_EQ(chart->BarStyle(-1), -1);
    EXPECT_EQ(chart->BarStart(-1), QString());
    EXPECT_EQ(chart->BarKey4(-1), QString());
    EXPECT_EQ(chart->NextBarInRow(-1, -1), -1);
    EXPECT_EQ(chart->BodyColor(-1), 0);
    // Starts at 0, a real bar index, so reading -1 afterwards proves that `HitTest` wrote to it.
    qint16 hit = 0;
    EXPECT_EQ(chart->HitTest(-5, -5, hit), 0);
    EXPECT_EQ(hit, -1);
    // This point is inside the window but on no row.
    EXPECT_EQ(chart->RowAtPoint(5, 5), -1);
}

TEST_F(GanttIndexRules, StylesByIndexWithTheShadingStyleFirst)
{
    chart->SetBarStyle(1, {}, 100, 0, kGrey, 6, 4, 0, 0, {}, false, 0, {}, 100, false, false, 0, 0, kGrey, 100, 0, 0, 0,
                       kGrey, 100, 0);
    EXPECT_EQ(chart->BodyPattern(1), 6);
    EXPECT_EQ(chart->BodyShape(1), 4);
    EXPECT_EQ(chart->BodyHeight(1), 100);
    // Raising the count from 3 to 4 makes index 3 usable; index 4 is still one past the end.
    chart->SetStyleCount(4);
    chart->SetBodyPattern(3, 11);
    chart->SetFirstMarkShape(3, 12);
    chart->SetSecondMarkTop(3, 35);
    EXPECT_EQ(chart->BodyPattern(3), 11);
    EXPECT_EQ(chart->FirstMarkShape(3), 12);
    EXPECT_EQ(chart->SecondMarkTop(3), 35);
    chart->SetBodyPattern(4, 11); // not a style: nothing happens
    EXPECT_EQ(chart->BodyPattern(4), 0);
    // Styles go and rows stay, so the style count has to be raised again before styles are set for
    // the next fill.
    chart->ResetChart();
    EXPECT_EQ(chart->StyleCount(), 0);
    EXPECT_EQ(chart->RowCount(), 3); // rows stay for the next fill
}

TEST_F(GanttIndexRules, RedrawFalseHoldsEveryRepaintBackUntilTrue)
{
    PaintCounter counter;
    // Handles paints still queued from `SetUp` before the filter is installed; otherwise they
    // would be counted.
    QApplication::processEvents();
    chart->installEventFilter(&counter);
    chart->SetRedraw(false);
    for (int i = 0; i < 50; ++i)
        addBar(i % 3, at(2, 1), at(2, 2));
    chart->SetBodyColor(2, kGreen);
    // Gives a wrongly queued repaint the chance to run while drawing is held back.
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    chart->SetRedraw(true);
    QApplication::processEvents();
    // Fifty new bars and a colour change end in a single paint.
    EXPECT_EQ(counter.paints, 1);
    chart->removeEventFilter(&counter);
}

using GanttTimescaleSettings = ChartTest;

TEST_F(GanttTimescaleSettings, BoardTimescalesGiveTheirSpans)
{
    struct Case
    {
        GanttTime first;
        qint16 count, step, major, minor;
        GanttTime last;
    };
    // The last date is the first plus count times step in the minor unit: 12 ticks of 2 hours make
    // 24 hours, 5 weekly ticks make 35 days, and 4 quarterly ticks reach the next 1 January.
    const Case cases[] = {
        {at(17, 0), 12, 2, 4, 5, at(18, 0)}, // today
        {at(17, 8, 30), 10, 1, 4, 5, at(17, 18, 30)}, // today, working hours
        {at(15, 0), 7, 1, 3, 4, at(22, 0)}, // week from Sunday
        {at(1, 0), 5, 1, 2, 3, at(1, 0) + 35 * kSecondsPerDay}, // month
        {toGanttTime(QDate(2026, 1, 1)), 3, 1, 1, 2, toGanttTime(QDate(2026, 4, 1))}, // quarter
        {toGanttTime(QDate(2026, 1, 1)), 4, 1, 0, 1, toGanttTime(QDate(2027, 1, 1))}, // year
        {at(2, 6), 8, 3, 4, 5, at(3, 6)}, // custom
    };
    for (const Case &c : cases) {
        chart->SetRedraw(false);
        // The quarter and year cases start on 1 January, before the range start of 1 March, so
        // this setter is not held to the range as scrolling is.
        chart->SetFirstVisibleDate(0, text(c.first));
        chart->SetTickCount(0, c.count);
        chart->SetTickStep(0, c.step);
        chart->SetMajorUnit(0, c.major);
        chart->SetMinorUnit(0, c.minor);
        chart->SetRedraw(true);
        EXPECT_EQ(chart->FirstVisibleDate(0), text(c.first));
        EXPECT_EQ(chart->LastVisibleDate(0), text(c.last)) << chart->FirstVisibleDate(0).toStdString();
    }
}

TEST_F(GanttTimescaleSettings, ScrollingReportsTheNewFirstDate)
{
    QString reported;
    QObject::connect(chart.get(), &GanttControl::RangeMoved,
                     [&](const QString &first, qint16, qint16) { reported = first; });
    // One wheel notch is 120 units, negative towards the user. Shift turns it from scrolling rows
    // into scrolling time.
    QWheelEvent later(QPointF(600, 100), QPointF(600, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.get(), &later);
    EXPECT_EQ(events, QStringList{QStringLiteral("RangeMoved 1")});
    EXPECT_EQ(reported, text(at(2, 1)));
    EXPECT_EQ(chart->FirstVisibleDate(0), text(at(2, 1)));
    // Both ends move by the one hour, so the visible span stays ten hours.
    EXPECT_EQ(chart->LastVisibleDate(0), text(at(2, 11)));
}

TEST_F(GanttTimescaleSettings, ScrollBarStepsByTicksAndPagesAndReportsTheKind)
{
    QScrollBar *timeBar = nullptr;
    // The control has scroll bars of its own as child widgets; the horizontal one moves the time.
    for (QScrollBar *bar : chart->findChildren<QScrollBar *>())
        if (bar->orientation() == Qt::Horizontal)
            timeBar = bar;
    ASSERT_NE(timeBar, nullptr);
    struct Case
    {
        QAbstractSlider::SliderAction action;
        int kind;
        GanttTime first;
    };
    // Each case goes on from where the one before stopped: 00:00, one tick to 01:00, a page of ten
    // to 11:00, back to 10:00, a page back to 00:00, then to the range start on 1 March.
    // Reordering them changes the expected dates.
    for (const Case c :
         {Case{QAbstractSlider::SliderSingleStepAdd, 1, at(2, 1)},
          Case{QAbstractSlider::SliderPageStepAdd, 3, at(2, 11)},
          Case{QAbstractSlider::SliderSingleStepSub, 0, at(2, 10)},
          Case{QAbstractSlider::SliderPageStepSub, 2, at(2, 0)}, Case{QAbstractSlider::SliderToMinimum, 4, at(1, 0)}}) {
        events.clear();
        timeBar->triggerAction(c.action);
        EXPECT_EQ(events, QStringList{QStringLiteral("RangeMoved %1").arg(c.kind)});
        EXPECT_EQ(chart->FirstVisibleDate(0), text(c.first));
    }
    events.clear();
    timeBar->triggerAction(QAbstractSlider::SliderSingleStepSub); // already at the range start
    // A step that leaves the first date as it was must not fire a signal.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(GanttTimescaleSettings, RowsScrollWithTheWheelAndTheKeyboard)
{
    appendExtraRows(40);
    QWheelEvent down(QPointF(600, 100), QPointF(600, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.get(), &down);
    // One notch moves three rows down.
    EXPECT_EQ(chart->TopRow(), 3);
    chart->SetTopRow(0);
    // Clicking the header of row 0 selects it, so twenty presses of Down end on row 20.
    QTest::mouseClick(chart.get(), Qt::LeftButton, {}, QPoint(50, pointOf(at(2, 0), 0).y()));
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(chart.get(), Qt::Key_Down);
    EXPECT_TRUE(events.contains(QStringLiteral("RowSelected 20")));
    // The selected row stays in view.
    const ChartLayout &layout = chart->layout();
    EXPECT_GE(20, layout.firstVisibleRow());
    // `QRect::bottom()` is the last pixel inside the rectangle, hence the 1 added to compare it
    // with the row's lower edge.
    EXPECT_LE(layout.rowY(20) + layout.rowHeightPixels(20), layout.scheduleRect().bottom() + 1);
}

using GanttMouse = ChartTest;

TEST_F(GanttMouse, HoldingAMovedBarAtTheBottomEdgeScrollsToLaterRows)
{
    appendExtraRows(40);
    const qint16 bar = addBar(0, at(2, 2), at(2, 4));
    // Read before the drag, since scrolling changes it; a row beyond it can be reached only by
    // scrolling.
    const int lastShown = chart->layout().lastVisibleRow();
    const QPoint from = pointOf(at(2, 3), 0);
    const QPoint edge(from.x(), chart->layout().scheduleRect().bottom() - 4);
    QTest::mousePress(chart.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(chart.get(), from + QPoint(0, 30));
    QTest::mouseMove(chart.get(), edge);
    // Waiting runs the event loop, so the chart can keep scrolling with no further mouse move. Ten
    // seconds is a limit, not a fixed delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chart->RowAtPoint(edge.x(), edge.y()) > lastShown; }, 10000))
        << "the rows scroll while the bar is held at the edge";
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, edge);
    EXPECT_GT(chart->TopRow(), 0);
    EXPECT_GT(chart->BarRow(bar), lastShown);
    // The bar lands on the row now under the pointer, not on the one that was there when the
    // pointer arrived.
    EXPECT_EQ(chart->BarRow(bar), chart->RowAtPoint(edge.x(), edge.y()));
    EXPECT_EQ(chart->BarStart(bar), text(at(2, 2)));
}

TEST_F(GanttMouse, DisabledBarsDoNotMove)
{
    const qint16 bar = addBar(0, at(2, 2), at(2, 4));
    chart->SetBarEnabled(bar, false);
    const QPoint from = pointOf(at(2, 3), 0);
    drag(from, from + QPoint(150, 0));
    EXPECT_FALSE(events.contains(QStringLiteral("BeforeBarMove 0")));
    // Disabling stops the move but not the click report.
    EXPECT_TRUE(events.contains(QStringLiteral("BarClicked 0")));
    EXPECT_EQ(chart->BarStart(bar), text(at(2, 2)));
}

TEST_F(GanttMouse, ABarOfNoLengthCanBeHitAndMoved)
{
    const qint16 bar = addBar(1, at(2, 5), at(2, 5));
    const QPoint point = pointOf(at(2, 5), 1);
    qint16 hit = -1;
    // Area 1 is the body. Were it an edge, the drag below would stretch the bar instead of moving
    // it.
    EXPECT_EQ(chart->HitTest(point.x(), point.y(), hit), 1);
    EXPECT_EQ(hit, bar);
    drag(point, point + QPoint(pixelsFor(3600), 0));
    EXPECT_EQ(chart->BarStart(bar), text(at(2, 6)));
    // Both ends move by the hour, so the bar keeps its zero length.
    EXPECT_EQ(chart->BarFinish(bar), text(at(2, 6)));
}

TEST_F(GanttMouse, RowBarPercentScalesTheBarsOfTheRow)
{
    const qint16 bar = addBar(1, at(2, 2), at(2, 4));
    const double before = chart->layout().barRect(chart->model().bar(bar), chart->model().styleOf(2)).height();
    chart->SetRowHeight(1, 36);
    // 1800 / 36 is 50 percent. A row of 20 at 90 percent also gives 1800, so the bar keeps its
    // height while the row grows.
    chart->SetRowBarPercent(1, qint16(1800 / 36));
    const double after = chart->layout().barRect(chart->model().bar(bar), chart->model().styleOf(2)).height();
    // The factor works out as 1800 / 1800 = 1; the tolerance of one pixel allows for rounding.
    EXPECT_NEAR(after, before * (36 * 50.0) / (20 * 90.0), 1.0);
    EXPECT_EQ(chart->RowBarPercent(1), 50);
}

TEST_F(GanttMouse, MoveFiresBeforeMoveThenMovesSnappedThenReports)
{
    const qint16 bar = addBar(0, at(2, 2), at(2, 4));
    QString startSeenBefore;
    // Starts at -2, which is neither a row nor the -1 for "none", so a handler that never ran is
    // noticed.
    qint16 rowSeenBefore = -2;
    QObject::connect(chart.get(), &GanttControl::BeforeBarMove, [&](qint16 b, qint16, qint16) {
        startSeenBefore = chart->BarStart(b);
        rowSeenBefore = chart->BarRow(b);
    });
    QString startSeenAfter;
    QObject::connect(chart.get(), &GanttControl::BarMoved, [&](qint16 b) { startSeenAfter = chart->BarStart(b); });

    const QPoint from = pointOf(at(2, 3), 0);
    // 02:00 plus 80 minutes is 03:20, which is 5 minutes from 03:15 and 10 from 03:30, so the
    // nearest grid line wins.
    drag(from, from + QPoint(pixelsFor(80 * 60), 0)); // 80 minutes later: the grid makes it 75
    EXPECT_EQ(
        eventsWithout(QStringLiteral("Row")),
        (QStringList{QStringLiteral("MouseDown 1 0"), QStringLiteral("BarClicked 0"), QStringLiteral("BeforeBarMove 0"),
                     QStringLiteral("BarMoved 0"), QStringLiteral("ActionEnded"), QStringLiteral("MouseUp")}));
    // `BeforeBarMove` must fire while the bar still has its old time and row, as handlers save
    // them there for a later restore.
    EXPECT_EQ(startSeenBefore, text(at(2, 2)));
    EXPECT_EQ(rowSeenBefore, 0);
    EXPECT_EQ(startSeenAfter, text(at(2, 3, 15)));
    EXPECT_EQ(chart->BarStart(bar), text(at(2, 3, 15)));
    EXPECT_EQ(chart->BarFinish(bar), text(at(2, 5, 15)));
}

TEST_F(GanttMouse, MoveOntoAnotherRow)
{
    const qint16 bar = addBar(0, at(2, 2), at(2, 4));
    addBar(2, at(2, 6), at(2, 7));
    const QPoint from = pointOf(at(2, 3), 0);
    // The pointer keeps its x, so only the row changes and the times stay.
    drag(from, QPoint(from.x(), pointOf(at(2, 3), 2).y()));
    EXPECT_EQ(chart->BarRow(bar), 2);
    EXPECT_EQ(chart->BarStart(bar), text(at(2, 2)));
    EXPECT_EQ(chart->NextBarInRow(2, -1), bar);
    // The bar must have left the list of its old row as well as joined the new one.
    EXPECT_EQ(chart->NextBarInRow(0, -1), -1);
    EXPECT_TRUE(events.contains(QStringLiteral("BarMoved 0")));
}

TEST_F(GanttMouse, RestoreWrittenInsideBarMovedPutsTheBarBack)
{
    const qint16 bar = addBar(1, at(2, 2), at(2, 4));
    QString keptStart, keptFinish;
    qint16 keptRow = -1;
    QObject::connect(chart.get(), &GanttControl::BeforeBarMove, [&](qint16 b, qint16, qint16) {
        keptStart = chart->BarStart(b);
        keptFinish = chart->BarFinish(b);
        keptRow = chart->BarRow(b);
    });
    QObject::connect(chart.get(), &GanttControl::BarMoved, [&](qint16 b) {
        // By the time `BarMoved` fires the bar already has its new row, so a handler can compare
        // it with the one it kept.
        EXPECT_EQ(chart->BarRow(b), 2);
        // The control must not write the dropped position again after the signal, or this restore
        // would be lost.
        chart->SetBarRow(b, keptRow);
        chart->SetBarStart(b, keptStart);
        chart->SetBarFinish(b, keptFinish);
    });
    const QPoint from = pointOf(at(2, 3), 1);
    drag(from, pointOf(at(2, 6), 2));
    EXPECT_EQ(chart->BarRow(bar), 1);
    EXPECT_EQ(chart->BarStart(bar), text(at(2, 2)));
    EXPECT_EQ(chart->BarFinish(bar), text(at(2, 4)));
    // The chart shows it there too: the bar's colour is back on row 1.
    const QImage image = chart->grab().toImage();
    // 03:20 lies in the restored bar from 02:00 to 04:00; 06:20 lies where the drop had put it,
    // from 05:00 to 07:00. Twenty past keeps the sample off the hour lines.
    EXPECT_EQ(image.pixelColor(pointOf(at(2, 3, 20), 1)), toQColor(kRed));
    EXPECT_NE(image.pixelColor(pointOf(at(2, 6, 20), 2)), toQColor(kRed));
}

TEST_F(GanttMouse, StretchingEitherEnd)
{
    const qint16 bar = addBar(0, at(2, 2), at(2, 4));
    // Two pixels inside the bar still counts as its edge, so the drag stretches instead of moving.
    const QPoint finishEdge = pointOf(at(2, 4), 0) - QPoint(2, 0);
    drag(finishEdge, finishEdge + QPoint(pixelsFor(50 * 60), 0));
    // A stretch reports the end that changed and then `BarMoved` too, so a handler of `BarMoved`
    // also runs for stretches.
    EXPECT_EQ(eventsWithout(QStringLiteral("Row")),
              (QStringList{QStringLiteral("MouseDown 1 0"), QStringLiteral("BarClicked 0"),
                           QStringLiteral("BeforeBarMove 0"), QStringLiteral("BarEndStretched 0"),
                           QStringLiteral("BarMoved 0"), QStringLiteral("ActionEnded"), QStringLiteral("MouseUp")}));
    EXPECT_EQ(chart->BarStart(bar), text(at(2, 2)));
    // 50 minutes past 04:00 is nearer to 04:45 than to 05:00.
    EXPECT_EQ(chart->BarFinish(bar), text(at(2, 4, 45)));

    // Clears the first drag's entries, so the checks below see the second one alone.
    events.clear();
    QString reported;
    QObject::connect(chart.get(), &GanttControl::BarStartStretched,
                     [&](qint16, const QString &start) { reported = start; });
    const QPoint startEdge = pointOf(at(2, 2), 0) + QPoint(2, 0);
    drag(startEdge, startEdge - QPoint(pixelsFor(30 * 60), 0));
    EXPECT_TRUE(events.contains(QStringLiteral("BarStartStretched 0")));
    EXPECT_EQ(chart->BarStart(bar), text(at(2, 1, 30)));
    EXPECT_EQ(reported, text(at(2, 1, 30)));
    // Stretching the start leaves the finish at the value from the first drag.
    EXPECT_EQ(chart->BarFinish(bar), text(at(2, 4, 45)));
}

TEST_F(GanttMouse, EscapeAbortsWithoutBarMoved)
{
    const qint16 bar = addBar(0, at(2, 2), at(2, 4));
    const QPoint from = pointOf(at(2, 3), 0);
    QTest::mousePress(chart.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(chart.get(), from + QPoint(60, 0));
    QTest::mouseMove(chart.get(), from + QPoint(120, 0));
    // Escape comes while the button is still down. `ActionAborted` takes the place of `BarMoved`
    // and `ActionEnded`, and the later release adds only `MouseUp`.
    QTest::keyClick(chart.get(), Qt::Key_Escape);
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, from + QPoint(120, 0));
    EXPECT_EQ(
        eventsWithout(QStringLiteral("Row")),
        (QStringList{QStringLiteral("MouseDown 1 0"), QStringLiteral("BarClicked 0"), QStringLiteral("BeforeBarMove 0"),
                     QStringLiteral("ActionAborted"), QStringLiteral("MouseUp")}));
    EXPECT_EQ(chart->BarStart(bar), text(at(2, 2)));
    EXPECT_EQ(chart->BarRow(bar), 0);
}

TEST_F(GanttMouse, PressWithAModifierStartsNoMove)
{
    const qint16 bar = addBar(0, at(2, 2), at(2, 4));
    const QPoint from = pointOf(at(2, 3), 0);
    struct Case
    {
        Qt::KeyboardModifier modifier;
        int code;
    };
    // The number is the code expected in the `MouseDown` entry for that modifier.
    for (const Case c : {Case{Qt::ShiftModifier, 1}, Case{Qt::ControlModifier, 2}, Case{Qt::AltModifier, 4}}) {
        events.clear();
        // The drag goes sideways and down, far enough that a real move would change the bar.
        drag(from, from + QPoint(150, 40), c.modifier);
        EXPECT_EQ(eventsWithout(QStringLiteral("Row")),
                  (QStringList{QStringLiteral("MouseDown 1 %1").arg(c.code), QStringLiteral("BarClicked 0"),
                               QStringLiteral("MouseUp")}));
        EXPECT_EQ(chart->BarStart(bar), text(at(2, 2)));
    }
}

TEST_F(GanttMouse, ClicksOnRowsAndDoubleClicks)
{
    const qint16 bar = addBar(1, at(2, 2), at(2, 4));
    // x 50 is inside the 200 wide header column; y is the middle of row 1.
    const QPoint header(50, pointOf(at(2, 0), 1).y());
    QTest::mouseClick(chart.get(), Qt::LeftButton, {}, header);
    QTest::keyClick(chart.get(), Qt::Key_Down);
    // Down has moved the selection to row 2, which has no bars, so Right finds nothing to select.
    QTest::keyClick(chart.get(), Qt::Key_Right);
    QTest::mouseDClick(chart.get(), Qt::LeftButton, {}, header);
    QTest::mouseDClick(chart.get(), Qt::LeftButton, {}, pointOf(at(2, 3), 1));
    const QStringList wanted{QStringLiteral("RowClicked 1 1"), QStringLiteral("RowSelected 2"),
                             QStringLiteral("RowHeaderDblClick 1 1"), QStringLiteral("BarDblClick 0")};
    QStringList seen;
    for (const QString &e : events)
        if (e.startsWith(QStringLiteral("Row")) || e.startsWith(QStringLiteral("BarDbl")))
            seen << e;
    // Only the first entry is tied to its place. A simulated double click brings presses of its
    // own, which may add further row entries between the others.
    EXPECT_EQ(seen.first(), wanted.first());
    EXPECT_TRUE(seen.contains(wanted[1]));
    EXPECT_TRUE(seen.contains(wanted[2])) << events.join(u',').toStdString();
    EXPECT_TRUE(seen.contains(wanted[3]));
    EXPECT_FALSE(events.contains(QStringLiteral("BarSelected %1").arg(bar)))
        << events.join(u',').toStdString(); // row 2 has no bars
}

TEST_F(GanttMouse, ArrowKeysSelectTheBarsOfTheSelectedRow)
{
    addBar(1, at(2, 1), at(2, 2));
    addBar(0, at(2, 1), at(2, 2));
    addBar(1, at(2, 5), at(2, 6));
    QTest::mouseClick(chart.get(), Qt::LeftButton, {}, QPoint(50, pointOf(at(2, 0), 1).y()));
    QTest::keyClick(chart.get(), Qt::Key_Right);
    QTest::keyClick(chart.get(), Qt::Key_Right);
    QTest::keyClick(chart.get(), Qt::Key_Left);
    // Row 1 holds bars 0 and 2, so Right, Right, Left gives 0, 2, 0 and passes over bar 1, which
    // is on row 0.
    EXPECT_EQ(eventsWithout(QStringLiteral("Mouse")),
              (QStringList{QStringLiteral("RowClicked 1 1"), QStringLiteral("BarSelected 0"),
                           QStringLiteral("BarSelected 2"), QStringLiteral("BarSelected 0")}));
}

TEST_F(GanttMouse, DraggingARowBorderResizesTheRow)
{
    // The last pixel line of row 0, where a press takes hold of the border.
    const int bottom = chart->layout().rowY(0) + chart->layout().rowHeightPixels(0) - 1;
    drag(QPoint(60, bottom), QPoint(60, bottom + 16));
    // The new height is not fixed by the test; the signal has to carry the same number that the
    // getter returns.
    ASSERT_TRUE(events.contains(QStringLiteral("RowHeightChanged 0 %1").arg(chart->RowHeight(0))));
    EXPECT_GT(chart->RowHeight(0), 20);
    EXPECT_EQ(events.last(), QStringLiteral("MouseUp"));
}

using GanttHitTest = ChartTest;

TEST_F(GanttHitTest, EdgesBodyAndOutside)
{
    const qint16 bar = addBar(1, at(2, 2), at(2, 4));
    const ChartLayout &layout = chart->layout();
    const int left = int(std::lround(layout.xOf(at(2, 2))));
    const int right = int(std::lround(layout.xOf(at(2, 4))));
    const int y = pointOf(at(2, 3), 1).y();
    struct Case
    {
        int x, y;
        qint16 area, bar;
    };
    // Areas are 2 for the start edge, 1 for the body, 3 for the finish edge and 0 for no bar. Four
    // pixels beyond either end is already outside, and so are points above the body or on another
    // row.
    for (const Case c :
         {Case{left + 1, y, 2, bar}, Case{(left + right) / 2, y, 1, bar}, Case{right - 1, y, 3, bar},
          Case{right + 4, y, 0, -1}, Case{left - 4, y, 0, -1},
          Case{(left + right) / 2, pointOf(at(2, 3), 0).y(), 0, -1}, Case{(left + right) / 2, y - 12, 0, -1}}) {
        // Starts at 99 so that a miss has to write -1 itself.
        qint16 hit = 99;
        EXPECT_EQ(chart->HitTest(c.x, c.y, hit), c.area) << c.x << "," << c.y;
        EXPECT_EQ(hit, c.bar) << c.x << "," << c.y;
    }
    EXPECT_EQ(chart->RowAtPoint(left, y), 1);
    EXPECT_EQ(chart->DateAtPoint(int(std::lround(layout.xOf(at(2, 7, 30)))), y), text(at(2, 7, 30)));
    // x 10 is in the row header, left of the schedule area, so there is no date to give.
    EXPECT_EQ(chart->DateAtPoint(10, y), QString());
}

using GanttPixels = ChartTest;

TEST_F(GanttPixels, BarsOverPeriodsOverTheScheduleArea)
{
    chart->SetRedraw(false);
    chart->AddPeriod(0, 4, 0, text(at(2, 5)), text(at(2, 9)), QStringLiteral("8.00"), 0, 1, kGreen);
    addBar(1, at(2, 6), at(2, 7));
    chart->SetRedraw(true);
    const QImage image = chart->grab().toImage();
    const QRectF band = chart->layout().bandRect(1);
    // 08:20 is inside the period, which runs from 05:00 to 09:00, and past the bar, which ends at
    // 07:00.
    const int periodOnly = int(std::lround(chart->layout().xOf(at(2, 8, 20))));
    EXPECT_EQ(image.pixelColor(periodOnly, int(band.center().y())), toQColor(kGreen));
    EXPECT_EQ(image.pixelColor(pointOf(at(2, 6, 30), 1)), toQColor(kRed));
    // Above the bar body, still inside the period.
    EXPECT_EQ(image.pixelColor(pointOf(at(2, 6, 30), 1).x(), int(band.top()) + 2), toQColor(kGreen));
    // Outside the period: the schedule area colour; another row: no period.
    EXPECT_EQ(image.pixelColor(pointOf(at(2, 3, 20), 1)), toQColor(kGrey));
    EXPECT_EQ(image.pixelColor(periodOnly, pointOf(at(2, 0), 2).y()), toQColor(kGrey));

    chart->ClearPeriods();
    // The chart is grabbed again because the earlier image is a copy and does not follow later
    // changes.
    EXPECT_EQ(chart->grab().toImage().pixelColor(periodOnly, int(band.center().y())), toQColor(kGrey));
}

// How many pixels of a rectangle of the image differ from a colour.
int PixelsOtherThan(const QImage &image, const QRect &rect, const QColor &colour)
{
    // A comparison adds 1 or 0. Both loops include the end value, because `right()` and `bottom()`
    // of a `QRect` are its last pixels.
    int other = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            other += image.pixelColor(x, y) != colour;
    return other;
}

// A period's text (the hours of a calendar line) stays readable: it stands in the last stretch
// of its period that no bar covers, and where no stretch holds it, it is left out; a bar never
// hides it nor carries it.
TEST_F(GanttPixels, PeriodTextsStandBesideTheBarsNeverUnderOrOverThem)
{
    // A strip nine pixels high around the middle of row 1, where both the text and the bar body
    // would show.
    const auto band = [&](GanttTime from, GanttTime to) {
        const QPoint left = pointOf(from, 1), right = pointOf(to, 1);
        return QRect(QPoint(left.x(), left.y() - 4), QPoint(right.x(), right.y() + 4));
    };
    chart->SetRedraw(false);
    // The period fills all ten hours and the bar covers the last two, so the last free stretch
    // ends at 08:00.
    chart->AddPeriod(0, 4, 0, text(at(2, 0)), text(at(2, 10)), QStringLiteral("8 Hours 30 Minutes"), 0, 1, kGreen);
    addBar(1, at(2, 8), at(2, 10));
    chart->SetRedraw(true);
    QImage image = chart->grab().toImage();
    // Between two tick lines, left of the bar.
    EXPECT_GT(PixelsOtherThan(image, band(at(2, 7, 3), at(2, 7, 57)), toQColor(kGreen)), 20)
        << "the text stands left of the bar that covers the period's end";
    EXPECT_EQ(PixelsOtherThan(image, band(at(2, 8, 15), at(2, 9, 45)), toQColor(kRed)), 0) << "nothing on the bar";

    // The bar now leaves 20 minutes free at each end, too little for this text. The two strips
    // checked below must therefore show the plain period colour.
    chart->SetBarStart(0, text(at(2, 0, 20)));
    chart->SetBarFinish(0, text(at(2, 9, 40)));
    image = chart->grab().toImage();
    EXPECT_EQ(PixelsOtherThan(image, band(at(2, 0, 2), at(2, 0, 12)), toQColor(kGreen)), 0);
    EXPECT_EQ(PixelsOtherThan(image, band(at(2, 9, 48), at(2, 9, 58)), toQColor(kGreen)), 0);
    EXPECT_EQ(PixelsOtherThan(image, band(at(2, 0, 30), at(2, 9, 30)), toQColor(kRed)), 0)
        << "no room beside the bar: no text";
}

// The label of a tick span that is partly scrolled out is centred in the part that shows, or left
// out: never cut at the edge of the timescale.
TEST_F(GanttPixels, MinorLabelsAreNeverCutAtTheTimescalesEdges)
{
    // On a white timescale each pixel of another colour is drawn content, so counting those finds
    // a label.
    chart->SetTimescaleColor(0, 0xFFFFFF);
    // These starts leave 30 and 10 minutes of the first hour in view, one cut in half and one with
    // hardly any room.
    for (const GanttTime first : {at(2, 0, 30), at(2, 0, 50)}) {
        chart->SetFirstVisibleDate(0, text(first));
        const QImage image = chart->grab().toImage();
        const QRect area = chart->layout().timescaleRect();
        const int middle = area.top() + area.height() / 2;
        // The lower half of the timescale holds the minor labels. A cut label would leave marks in
        // these four leftmost pixel columns.
        const QRect leftEdge(QPoint(area.left(), middle + 1), QPoint(area.left() + 3, area.bottom() - 1));
        EXPECT_EQ(PixelsOtherThan(image, leftEdge, Qt::white), 0) << text(first).toStdString();
        // 01:00 is the first tick whose whole hour is in view in both cases.
        const int nextTick = int(std::lround(chart->layout().xOf(at(2, 1))));
        const QRect nextSpan(QPoint(nextTick + 2, middle + 1), QPoint(nextTick + 60, area.bottom() - 1));
        EXPECT_GT(PixelsOtherThan(image, nextSpan, Qt::white), 0) << "a whole span keeps its label";
    }
}

TEST_F(GanttPixels, ColoursAreWindowsColourValues)
{
    addBar(0, at(2, 2), at(2, 4));
    chart->SetBodyColor(2, 0x663311); // blue 0x66, green 0x33, red 0x11
    // `QColor` takes red first while the colour value keeps red in its lowest byte, so the bytes
    // appear here in reverse.
    EXPECT_EQ(chart->grab().toImage().pixelColor(pointOf(at(2, 3, 20), 0)), QColor(0x11, 0x33, 0x66));
}

using GanttDragDrop = ChartTest;

TEST_F(GanttDragDrop, WorkDraggedInReportsWhereItIsAimedAndDropped)
{
    QMimeData data;
    data.setData(QStringLiteral("VTX 2.1 OBE"), QByteArray("SO1"));
    QPoint over, dropped;
    const QMimeData *seen = nullptr;
    // Keeps the point from reports with state 2 alone, so `over` is not set by calls with another
    // state.
    QObject::connect(chart.get(), &GanttControl::DragOver, [&](const QMimeData *, int x, int y, qint16 state) {
        if (state == 2)
            over = QPoint(x, y);
    });
    QObject::connect(chart.get(), &GanttControl::DragDrop, [&](const QMimeData *d, int x, int y) {
        seen = d;
        dropped = QPoint(x, y);
    });
    const QPoint target = pointOf(at(2, 6, 40), 2);
    QDragEnterEvent enter(target, Qt::CopyAction, &data, Qt::LeftButton, {});
    // `sendEvent` delivers at once, so the local event and data objects outlive their use. The
    // enter goes first, as in a real drag, then the move and the drop.
    QApplication::sendEvent(chart.get(), &enter);
    QDragMoveEvent move(target, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(chart.get(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(target), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(chart.get(), &drop);
    EXPECT_EQ(over, target);
    EXPECT_EQ(dropped, target);
    // The handler gets the very object that was dragged, not a copy.
    EXPECT_EQ(seen, &data);
    EXPECT_EQ(chart->RowAtPoint(dropped.x(), dropped.y()), 2);
    // Compares only the first five characters, since a pixel covers a span of time and the rest of
    // the text may differ slightly.
    EXPECT_EQ(chart->DateAtPoint(dropped.x(), dropped.y()).left(5), text(at(2, 6, 40)).left(5));
}
