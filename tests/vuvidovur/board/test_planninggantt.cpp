/*
 * Drives the planning chart and the view around it from records held in memory. The tests put
 * engineer or object rows into a cleared chart, add bars for orders, and read keys, times and
 * styles back through the chart's getters. Source answers the chart's questions and counts or
 * keeps what the tests want to see, such as description lookups and logged problems. The view
 * tests emit the chart's signals directly and then check selection, command flags and marks; the
 * last one paints offscreen and searches the picture for the status colours.
 */
#include "vuvidovur/board/planninggantt.h"
#include "vuvidovur/board/vuvidovurview.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

namespace {

using core::OleDateTime;
using vuvidovur::board::CPlanningGantt;

// The tests share March 2026, so At(2, 8) is 2 March 2026 at 08:00.
OleDateTime At(int day, int hour)
{
    return OleDateTime::fromParts(2026, 3, day, hour);
}

// Widgets need a QApplication and a process can hold only one, so the second fixture to call this
// finds the first one's instance and returns. The arguments are static because QApplication keeps
// referring to them after the constructor ends. The object is left alive until the process exits.
void EnsureApplication()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_board_chart";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The document and frame side of the chart, with counters for the database lookups.
class Source : public vuvidovur::board::ChartSource
{
public:
    // Handed out by reference, so a test that changes state between two loads changes what the
    // chart sees.
    vuvidovur::board::BoardState &State() override { return state; }
    const UserSettingsRec &Settings() const override { return settings; }
    const CPriorityTimeScaleList &PriorityScales() const override { return scales; }
    QString FontFace() const override { return QStringLiteral("Sans"); }
    // A fixed clock, which lets the selection time be compared exactly.
    OleDateTime Now() const override { return At(1, 8); }
    int PlanningMethod() const override { return planningMethod; }
    CEmployeeList &Engineers() override { return engineers; }
    CConfigurationList &Configurations() override { return configurations; }
    CObjectList &Objects() override { return objects; }
    CServiceOrderList &ChartOrders() override { return orders; }
    CActivityList &ChartActivities() override { return activities; }
    CPlannedActivityList &ChartPlannedActivities() override { return plannedActivities; }
    // The output is emptied, so a caller that reuses a container does not keep entries from an
    // earlier call.
    void AssignedOrdersOfEngineers(const CEmployeeList &, OrdersByEngineer &out) override { out.clear(); }
    void AssignedActivitiesOfEngineers(const CEmployeeList &, ActivitiesByEngineer &out) override { out.clear(); }
    void KeepAssignedOrders(CServiceOrderList &&) override { }
    void KeepAssignedActivities(CActivityList &&) override { }
    QHash<QString, QString> ConfigurationDescriptions() override { return {}; }
    QHash<QString, QString> ObjectDescriptions() override { return {}; }
    void CalendarLines(const QString &, const OleDateTime &, const OleDateTime &, CCalendarLineList &out) override
    {
        out.RemoveAll();
    }
    QHash<QString, QString> ServiceCenterCalendars() override { return {}; }
    CAuditList &ChangedOrderRows() override { return changedOrders; }
    CAuditList &ChangedActivityRows() override { return changedActivities; }
    QString ConfigurationDescription(const QString &ccfg) override
    {
        // Counting the calls shows whether the chart asked again or used a description it already
        // had.
        ++configurationLookups;
        return "Configuration " + ccfg;
    }
    QString ObjectDescription(const QString &, const QString &crob, qint32) override { return "Object " + crob; }
    QString ActivityEngineerName(const ActivityRec &) override { return {}; }
    QString OrderEngineerName(const QString &) override { return {}; }
    // Answers that nothing was found and leaves the record as it came.
    bool LoadAssignedOrder(ServiceOrderRec &) override { return false; }
    QString PreferredEngineerForActivity(const ActivityRec &) override { return {}; }
    // Only the text is kept; the full-chart test counts these entries and reads the first one.
    void LogProblem(const QString &, const QString &text) override { problems << text; }

    vuvidovur::board::BoardState state;
    // Built from a fixed moment instead of the current time, so the settings are the same on each
    // run.
    UserSettingsRec settings{QDateTime(QDate(2026, 3, 1), QTime(8, 0))};
    CPriorityTimeScaleList scales;
    int planningMethod = 0;
    CEmployeeList engineers;
    CConfigurationList configurations;
    CObjectList objects;
    CServiceOrderList orders;
    CActivityList activities;
    CPlannedActivityList plannedActivities;
    CAuditList changedOrders;
    CAuditList changedActivities;
    int configurationLookups = 0;
    QStringList problems;
};

// Gives an order for engineer E1 with status 10 and configuration CFG1; tests override single
// fields afterwards. The finders are also called with such a record with empty dates, where it
// serves as a search key.
ServiceOrderRec Order(const QString &orno, const OleDateTime &start, const OleDateTime &finish)
{
    ServiceOrderRec order;
    order.orno = orno;
    order.emno = "E1";
    order.osta = 10;
    order.pstm = start;
    order.pftm = finish;
    // Without actual times the bar stands at the planned times; a test that wants the other case
    // sets both.
    order.astm = order.aftm = OleDateTime::null();
    order.ccfg = "CFG1";
    return order;
}

EmployeeRec Engineer(const QString &emno, const QString &name)
{
    EmployeeRec engineer;
    engineer.emno = emno;
    engineer.dsca = name;
    engineer.cwoc = "SC";
    engineer.csar = "SA";
    engineer.ccal = "CAL";
    return engineer;
}

class PlanningGantt : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
    // Brings the chart to an empty state with its heading before a test adds the first row.
    PlanningGantt() { chart.ClearChart("Service\nEngineer"); }

    // Must stay declared before the chart: members are built in this order and destroyed in
    // reverse, so the source exists for as long as the chart refers to it.
    Source source;
    CPlanningGantt chart{source};
};

TEST_F(PlanningGantt, RowsAreFoundByTheirKeys)
{
    EXPECT_EQ(chart.FindRowByKey("E1"), -1) << "empty chart";
    EXPECT_EQ(chart.GetRowCount(), 0);
    chart.AddEngineerRow(Engineer("E1", "Anne"));
    chart.AddEngineerRow(Engineer("E2", ""));
    // A duplicate key still gets a row of its own, but a search for E1 keeps answering the first
    // one, row 0.
    chart.AddEngineerRow(Engineer("E1", "Second E1"));
    ObjectRec object;
    object.ccfg = "CFG1", object.crob = "OB", object.oseq = 7, object.dsca = "Pump";
    chart.AddObjectRow(object);

    // Trailing blanks are ignored in a key, while leading blanks and upper or lower case count.
    const std::pair<QString, qint16> keys[] = {{"E1", 0}, {"E1   ", 0}, {" E1", -1}, {"e1", -1}, {"E2", 1}, {"E9", -1}};
    for (const auto &[key, row] : keys)
        EXPECT_EQ(chart.FindRowByKey(key), row) << key.toStdString();
    EXPECT_EQ(chart.GetRowCount(), 4);
    EXPECT_EQ(chart.CurrentRow(), 3);

    EXPECT_EQ(chart.FindObjectRow(object), 3);
    object.crob = "OB  ";
    EXPECT_EQ(chart.FindObjectRow(object), 3);
    // The object number is part of the key, so the same configuration and object code with number
    // 8 is another object.
    object.oseq = 8;
    EXPECT_EQ(chart.FindObjectRow(object), -1);
    // Puts a text with leading zeros in the cell: comparing texts would miss "7", comparing
    // numbers finds the row.
    chart.SetRowCell4(3, "007");
    object.oseq = 7;
    EXPECT_EQ(chart.FindObjectRow(object), 3) << "object numbers compare as numbers";

    EmployeeRec read;
    // Filled beforehand to show that the reader writes only the columns the row holds and leaves
    // the calendar alone.
    read.ccal = "kept";
    chart.GetRowColumns(1, read);
    EXPECT_EQ(read.dsca, "   ") << "a nameless engineer shows three blanks";
    EXPECT_EQ(read.emno, "E2");
    EXPECT_EQ(read.ccal, "kept");
}

TEST_F(PlanningGantt, RowReadersAnswerEmptyTextsForRowsThatDoNotExist)
{
    chart.AddEngineerRow(Engineer("E1", "Anne"));
    // One row exists, so 1 is the first index past the end; -1 is also what a failed search
    // returns. The records below are filled with X first, because the readers must clear the
    // fields and not just return early.
    for (const qint16 row : {qint16(-1), qint16(1), qint16(500)}) {
        EmployeeRec engineer = Engineer("X", "X");
        chart.GetRowColumns(row, engineer);
        EXPECT_TRUE(engineer.emno.isEmpty() && engineer.dsca.isEmpty() && engineer.cwoc.isEmpty()) << row;
        ConfigurationRec configuration;
        configuration.ccfg = configuration.dsca = "X";
        chart.GetRowConfiguration(row, configuration);
        EXPECT_TRUE(configuration.ccfg.isEmpty() && configuration.dsca.isEmpty()) << row;
        ObjectRec object;
        object.crob = "X", object.oseq = 3;
        chart.GetRowObject(row, object);
        EXPECT_TRUE(object.crob.isEmpty() && object.oseq == 0) << row;
    }
}

TEST_F(PlanningGantt, AnOrderWithoutPlannedStartAddsNoBarAndUsesNoStyle)
{
    chart.AddEngineerRow(Engineer("E1", "Anne"));
    // A start of zero counts as no planned start, even though the finish is valid. The caller gets
    // -1 and must not use it as a bar index.
    EXPECT_EQ(chart.AddOrderBar(Order("SO1", OleDateTime(0.0), At(2, 10))), -1);
    EXPECT_EQ(chart.BarCount(), 0);
    const qint16 bar = chart.AddOrderBar(Order("SO2", At(2, 8), At(2, 10)));
    EXPECT_EQ(bar, 0);
    // Bar styles begin at 2, so the first bar that is really added has style 2; a higher number
    // would mean that the refused order had used one up.
    EXPECT_EQ(chart.LastStyle(), 2) << "the skipped order took no style";
    EXPECT_EQ(chart.BarStyle(bar), 2);
    EXPECT_EQ(chart.BarKey1(bar), "SO2");
    EXPECT_EQ(chart.BarKey4(bar), "0.00");
    EXPECT_EQ(chart.BarStart(bar), vuvidovur::board::ChartTimeText(At(2, 8)));
}

TEST_F(PlanningGantt, DescriptionsAreReadOncePerLoad)
{
    // With this setting the configuration description becomes the bar's third key and its caption.
    source.settings.obdc = "1";
    chart.AddEngineerRow(Engineer("E1", "Anne"));
    for (int i = 0; i < 5; ++i)
        chart.AddOrderBar(Order(QString("SO%1").arg(i), At(2, 8 + i), At(2, 9 + i)));
    // Five bars share CFG1, so the first one causes the lookup and the other four reuse its
    // answer.
    EXPECT_EQ(source.configurationLookups, 1);
    EXPECT_EQ(chart.BarKey3(4), "Configuration CFG1");
    EXPECT_EQ(chart.StyleCaption(chart.BarStyle(4)), "Configuration CFG1");
    source.state.rowsChanged = false;
    chart.ClearChart("Service\nEngineer");
    // The cleared chart has no engineer row now; only the lookup counter matters here, so the
    // returned index is not checked.
    chart.AddOrderBar(Order("SO9", At(2, 8), At(2, 9)));
    EXPECT_EQ(source.configurationLookups, 2) << "a new load reads again";
}

TEST_F(PlanningGantt, DeletedBarsGiveTheirStylesBack)
{
    chart.AddEngineerRow(Engineer("E1", "Anne"));
    // A long day of merges: bars come and go far more often than the 16-bit style count allows.
    for (int round = 0; round < 40000; ++round) {
        const qint16 bar = chart.AddOrderBar(Order("SO", At(2, 8), At(2, 9)));
        // Stops at the first wrong round, where EXPECT could print tens of thousands of failures.
        ASSERT_EQ(bar, 0) << round;
        ASSERT_EQ(chart.BarStyle(bar), 2) << round;
        chart.DeleteBar(bar);
    }
    // The count is the same as after a single bar: 40000 rounds reused one style. Had each round
    // taken a new one, the number would have passed 32767, the largest qint16.
    EXPECT_EQ(chart.StyleCount(), 3);
}

TEST_F(PlanningGantt, AFullChartLeavesFurtherBarsOutAndKeepsThoseItHolds)
{
    // Bars and styles are counted in 16 bits and every bar has a style of its own from style 2
    // on, so 32 765 bars fill the chart; a large organisation's engineers over weeks have more.
    constexpr int kRoom = 32765;
    const auto order = [](const QString &orno) { return Order(orno, At(2, 8), At(2, 9)); };
    chart.AddEngineerRow(Engineer("E1", "Anne"));
    for (int i = 0; i < kRoom; ++i)
        ASSERT_EQ(chart.AddOrderBar(order(QString("SO%1").arg(i))), i);
    // Three refusals in one load, which must still lead to a single entry in the log.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chart.AddOrderBar(order("SO-over")), -1);
    EXPECT_EQ(chart.BarCount(), kRoom);
    EXPECT_EQ(chart.BarKey1(0), "SO0") << "the bars already there stay";
    EXPECT_EQ(chart.BarKey1(kRoom - 1), QString("SO%1").arg(kRoom - 1));
    // Bar n has style n + 2, so the last bar, 32764, has style 32766.
    EXPECT_EQ(chart.BarStyle(kRoom - 1), kRoom + 1);
    ASSERT_EQ(source.problems.size(), 1) << "the error log hears of it once per load";
    EXPECT_TRUE(source.problems.first().contains(QString::number(kRoom))) << source.problems.first().toStdString();

    // Removing bar 0 moves the later bars down by one, so the next bar gets the last index, 32764,
    // again. An index kept from before a deletion may therefore point to another bar.
    chart.DeleteBar(0);
    EXPECT_EQ(chart.AddOrderBar(order("SO-after-delete")), kRoom - 1) << "a removed bar makes room";

    source.state.rowsChanged = false;
    chart.ClearChart("Service\nEngineer");
    EXPECT_EQ(chart.AddOrderBar(order("SO-next-load")), 0);
    // With the bar added above this makes 32766 attempts, one more than fits, so exactly the last
    // one is refused.
    for (int i = 1; i <= kRoom; ++i)
        chart.AddOrderBar(order("SO"));
    EXPECT_EQ(source.problems.size(), 2) << "a new load that overflows says so again";
}

TEST_F(PlanningGantt, ReadersFindTheRecordAndTakeTheBarsTimes)
{
    chart.AddEngineerRow(Engineer("E1", "Anne"));
    ServiceOrderRec listed = Order("SO1", At(2, 8), At(2, 10));
    listed.cprj = "Project";
    // The bar itself carries only keys and times. GetOrderFromBar takes the remaining fields, such
    // as cprj, from the source's list, so the record has to be in it.
    source.orders.Add(listed);
    const qint16 bar = chart.AddOrderBar(listed);
    // Only the bar moves; the listed order still says 2 March. Reading it back must give the bar's
    // 3 March times along with the listed project.
    chart.SetBarStart(bar, vuvidovur::board::ChartTimeText(At(3, 8)));
    chart.SetBarFinish(bar, vuvidovur::board::ChartTimeText(At(3, 11)));

    ServiceOrderRec read;
    chart.GetOrderFromBar(bar, read);
    EXPECT_EQ(read.cprj, "Project");
    EXPECT_EQ(read.pstm, At(3, 8));
    EXPECT_EQ(read.pftm, At(3, 11));

    ServiceOrderRec withActuals = Order("SO2", At(2, 8), At(2, 10));
    withActuals.astm = At(2, 9), withActuals.aftm = At(2, 12);
    source.orders.Add(withActuals);
    const qint16 actualBar = chart.AddOrderBar(withActuals);
    // With both actual times set the bar starts at 09:00, the actual start, and not at the planned
    // 08:00.
    EXPECT_EQ(chart.BarStart(actualBar), vuvidovur::board::ChartTimeText(At(2, 9)));
    chart.SetBarStart(actualBar, vuvidovur::board::ChartTimeText(At(4, 9)));
    ServiceOrderRec moved;
    chart.GetOrderFromBar(actualBar, moved);
    EXPECT_EQ(moved.astm, At(4, 9)) << "a moved bar with actual times writes the actual times";
    EXPECT_EQ(moved.pstm, At(2, 8));

    ServiceOrderRec unlisted;
    // This order was never added to the source's list. The number and engineer are still filled in
    // from the chart, while the project stays empty.
    const qint16 unlistedBar = chart.AddOrderBar(Order("SO3", At(5, 8), At(5, 9)));
    chart.GetOrderFromBar(unlistedBar, unlisted);
    EXPECT_EQ(unlisted.orno, "SO3");
    EXPECT_EQ(unlisted.emno, "E1");
    EXPECT_EQ(unlisted.cprj, "");
}

TEST_F(PlanningGantt, FindersAndOverlap)
{
    for (const char *emno : {"E1", "E2", "E3"})
        chart.AddEngineerRow(Engineer(emno, emno));
    // The same order on three rows, and another order next to it on row 0.
    for (qint16 row = 0; row < 3; ++row)
        chart.InsertOrderBar(row, Order("SO1", At(2, 8), At(2, 10)));
    // Starts at 10:00, exactly when SO1 ends on the same row.
    const qint16 touching = chart.InsertOrderBar(0, Order("SO2", At(2, 10), At(2, 12)));
    // Orders are matched by number alone, so the dates can be left empty; trailing blanks are
    // ignored and case counts.
    EXPECT_EQ(chart.FindOrderBarOnRow(1, Order("SO1  ", {}, {})), 1);
    EXPECT_EQ(chart.FindOrderBarOnRow(1, Order("so1", {}, {})), -1);
    // The bar asked about is left out of the answer: for bar 1 the same order is found on bars 0
    // and 2.
    EXPECT_EQ(chart.FindOtherBarsOfOrder(1), (std::vector<qint16>{0, 2}));
    EXPECT_TRUE(chart.FindOtherBarsOfOrder(touching).empty());

    // A recognisable start value shows that the text is written only when an overlap is found.
    QString text = "unchanged";
    EXPECT_FALSE(chart.CheckOverlap(touching, text)) << "touching bars do not overlap";
    EXPECT_EQ(text, "unchanged");
    // An item of no length still overlaps when its moment, 09:00, lies inside another bar, here
    // SO1 from 08:00 to 10:00.
    const qint16 inside = chart.InsertOrderBar(0, Order("SO3", At(2, 9), At(2, 9)));
    EXPECT_TRUE(chart.CheckOverlap(inside, text));
    EXPECT_EQ(text, "Overlapped with  SO1");
}

TEST_F(PlanningGantt, TheFoundBarsListHasNoFixedLimit)
{
    chart.AddEngineerRow(Engineer("E1", "Anne"));
    for (int i = 0; i < 450; ++i)
        chart.AddOrderBar(Order("SO1", At(2, 8), At(2, 9)));
    // All 450 bars belong to SO1, and the one asked about is not counted.
    EXPECT_EQ(chart.FindOtherBarsOfOrder(0).size(), 449u);
}

TEST_F(PlanningGantt, RestackingARow)
{
    chart.AddEngineerRow(Engineer("E1", "Anne"));
    chart.AddEngineerRow(Engineer("E2", "Bert"));
    // The three bars are all running between 10:00 and 11:00, so none can share a band with
    // another.
    const qint16 a = chart.InsertOrderBar(0, Order("SO1", At(2, 8), At(2, 16)));
    const qint16 b = chart.InsertOrderBar(0, Order("SO2", At(2, 9), At(2, 12)));
    const qint16 c = chart.InsertOrderBar(0, Order("SO3", At(2, 10), At(2, 11)));
    chart.RestackRows(0, 0);
    // Returns height and top in that order. These belong to the bar's style, which is why the
    // style is looked up first.
    const auto band = [&](qint16 bar) {
        const qint16 style = chart.BarStyle(bar);
        return std::make_pair(chart.BodyHeight(style), chart.BodyTop(style));
    };
    // The full band is 60 high and starts at 20. Three overlapping bars get 60 / 3 = 20 each, with
    // tops at 20, 40 and 60.
    EXPECT_EQ(band(a), std::make_pair(qint16(20), qint16(20)));
    EXPECT_EQ(band(b), std::make_pair(qint16(20), qint16(40)));
    EXPECT_EQ(band(c), std::make_pair(qint16(20), qint16(60)));
    // The second mark has to move with the body, or it would be drawn at another bar's height.
    EXPECT_EQ(chart.SecondMarkTop(chart.BarStyle(c)), 60);

    // Two of them leave for row 1; the one left returns to the full band.
    chart.SetBarRow(b, 1);
    chart.SetBarRow(c, 1);
    // Moving a bar to another row does not change its band by itself, so both the row left and the
    // row entered are stacked again. Row 1 now holds two overlapping bars of 60 / 2 = 30, with
    // tops at 20 and 50.
    chart.RestackRows(0, 1);
    EXPECT_EQ(band(a), std::make_pair(qint16(60), qint16(20)));
    EXPECT_EQ(band(b), std::make_pair(qint16(30), qint16(20)));
    EXPECT_EQ(band(c), std::make_pair(qint16(30), qint16(50)));
}

TEST_F(PlanningGantt, UpdatingABarKeepsItsCaptionAndFollowsTheDurationRule)
{
    chart.AddEngineerRow(Engineer("E1", "Anne"));
    ServiceOrderRec order = Order("SO1", At(2, 8), At(2, 10));
    order.stna = "Sold-to";
    // This setting takes the caption from stna; it has to be in place before the bar is added.
    source.settings.obdc = "2";
    const qint16 bar = chart.AddOrderBar(order);
    // Read once and used to the end, since an update changes the bar's existing style and does not
    // give it a new one.
    const qint16 style = chart.BarStyle(bar);
    EXPECT_EQ(chart.BodyColor(style), source.settings.cplo);

    // Status 15 calls for the released colour, but without a duration only the first mark takes
    // it, and the emergency changes that mark's shape. Once ordu is 2.0 the body follows too.
    order.osta = 15;
    order.emer = 1;
    chart.UpdateOrderBar(bar, order);
    EXPECT_EQ(chart.BodyColor(style), source.settings.cplo) << "no duration: body colour stays";
    EXPECT_EQ(chart.FirstMarkColor(style), source.settings.crlo);
    EXPECT_EQ(chart.FirstMarkShape(style), vuvidovur::board::SymbolShape(source.settings.syem));
    order.ordu = 2.0;
    chart.UpdateOrderBar(bar, order);
    EXPECT_EQ(chart.BodyColor(style), source.settings.crlo);
    EXPECT_EQ(chart.StyleCaption(style), "Sold-to");
}

class PlanningView : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
    PlanningView()
    {
        view.Gantt().ClearChart("Service\nEngineer");
        view.Gantt().AddEngineerRow(Engineer("E1", "Anne"));
        view.Gantt().AddEngineerRow(Engineer("E2", "Bert"));
    }
    // Pattern 11 on the body is the selection mark; a bar without the mark has 0.
    qint16 Pattern(qint16 bar) { return view.Gantt().BodyPattern(view.Gantt().BarStyle(bar)); }

    // Comes before the view for the same reason as in the chart fixture: the view keeps using it
    // through the pointer.
    Source source;
    vuvidovur::board::CVuvidovurView view{nullptr, &source};
};

TEST_F(PlanningView, SelectingABarSetsTheSelectionFlagsAndMark)
{
    ServiceOrderRec released = Order("SO1", At(2, 8), At(2, 10));
    released.osta = 15;
    released.ityn = 1;
    source.orders.Add(released);
    // Placed on row 1 so that the selected row is seen to come from the bar, as the bar's own
    // index is 0.
    const qint16 first = view.Gantt().InsertOrderBar(1, released);
    const qint16 second = view.Gantt().InsertOrderBar(0, Order("SO2", At(2, 8), At(2, 9)));
    const qint16 noLength = view.Gantt().InsertOrderBar(0, Order("SO3", At(2, 11), At(2, 11)));

    emit view.Gantt().BarClicked(first);
    EXPECT_EQ(view.SelectedBar(), first);
    EXPECT_EQ(view.SelectedRow(), 1);
    EXPECT_EQ(view.SelectionTime(), At(1, 8));
    // The order is already interrupted, so removing the interruption is offered in place of
    // interrupting.
    EXPECT_TRUE(view.Flags().canRemoveInterruption);
    EXPECT_FALSE(view.Flags().canInterrupt);
    EXPECT_FALSE(view.Flags().canCopy) << "never in view type 0";
    EXPECT_EQ(Pattern(first), 11);

    // The other selection signal must have the same effect, including taking the mark off the bar
    // that had it.
    emit view.Gantt().BarSelected(second);
    EXPECT_EQ(Pattern(first), 0) << "the mark moves";
    EXPECT_EQ(Pattern(second), 11);
    EXPECT_TRUE(view.Flags().canRelease);

    emit view.Gantt().BarClicked(noLength);
    EXPECT_EQ(view.SelectedBar(), noLength);
    EXPECT_EQ(Pattern(second), 11) << "an item of no length leaves the mark where it was";
    // The remembered style still moves on to the new bar, although the visible pattern stays on
    // the previous one.
    EXPECT_EQ(view.MarkedStyle(), view.Gantt().BarStyle(noLength));

    emit view.Gantt().RowClicked(0, 1);
    EXPECT_EQ(view.SelectedRow(), 0);
    EXPECT_EQ(view.SelectedBar(), noLength) << "a row click keeps the bar";

    view.ResetSelection();
    EXPECT_EQ(view.SelectedBar(), -1);
    EXPECT_EQ(view.SelectedRow(), -1);
    // Compared with default flags, so a reset must leave no command switched on.
    EXPECT_EQ(view.Flags(), vuvidovur::board::CommandFlags{});
}

TEST_F(PlanningView, AModifiedPressSwitchesOffTheChangingCommands)
{
    const qint16 bar = view.Gantt().InsertOrderBar(0, Order("SO1", At(2, 8), At(2, 10)));
    emit view.Gantt().BarClicked(bar);
    ASSERT_TRUE(view.Flags().canCut);
    // No modifier: the flags set by the click have to survive a plain press.
    emit view.Gantt().MouseDown(1, 0, 5, 5);
    EXPECT_TRUE(view.Flags().canCut);
    // Any command that changes the plan goes off with the modifier, while showing activities by
    // order remains.
    emit view.Gantt().MouseDown(1, 2, 5, 5);
    EXPECT_FALSE(view.Flags().canCut);
    EXPECT_TRUE(view.Flags().canActivitiesByOrder);
}

TEST_F(PlanningView, RowHeightAndTimeGrid)
{
    emit view.Gantt().RowHeightChanged(0, 36);
    EXPECT_EQ(view.Gantt().RowBarPercent(0), 50);
    const qint16 before = view.Gantt().RowBarPercent(1);
    // A height of 20 has no percentage, so the row must keep the value it had, read just above.
    emit view.Gantt().RowHeightChanged(1, 20);
    EXPECT_EQ(view.Gantt().RowBarPercent(1), before);
    source.settings.grid = 4;
    EXPECT_EQ(view.TimeGridMinutes(), 20);
}

TEST_F(PlanningView, TimescaleReachesTheChart)
{
    // 11 February 2026 is a Wednesday. In this timescale the chart starts at the Sunday before it,
    // 8 February, and shows seven ticks.
    view.SetTimescale(1, QDate(2026, 2, 11));
    EXPECT_EQ(view.Gantt().TickCount(0), 7);
    EXPECT_EQ(view.Gantt().MajorUnit(0), 3);
    EXPECT_EQ(view.Gantt().MajorFormatText(0), "Week %W - %y");
    EXPECT_EQ(vuvidovur::board::ChartTimeFromText(view.Gantt().FirstVisibleDate(0)),
              OleDateTime::fromParts(2026, 2, 8));
}

// The looks reach the screen: a week of seeded bars painted offscreen shows each status colour,
// and the picture is kept next to the test for a look by eye.
TEST_F(PlanningView, SeededChartPaintsEveryStatusColour)
{
    // Three clearly different colours, so finding one in the picture cannot be due to another
    // status.
    source.settings.cfro = SettingsColor(0, 128, 192);
    source.settings.cplo = SettingsColor(249, 191, 134);
    source.settings.crlo = SettingsColor(60, 166, 63);
    vuvidovur::board::CPlanningGantt &chart = view.Gantt();
    // The range has to cover 2 March, where the bars are placed.
    chart.SetRangeStart(0, vuvidovur::board::ChartTimeText(At(1, 0)));
    chart.SetRangeEnd(0, vuvidovur::board::ChartTimeText(At(31, 0)));
    view.SetTimescale(0, QDate(2026, 3, 2));
    const std::pair<qint32, qint32> statuses[] = {
        {5, source.settings.cfro}, {10, source.settings.cplo}, {15, source.settings.crlo}};
    int hour = 1;
    for (const auto &[status, colour] : statuses) {
        // Hours run 1, 8 and 15, so the five-hour bars on row 0 cover 1 to 6, 8 to 13 and 15 to 20
        // and never overlap. Each keeps the full band.
        ServiceOrderRec order = Order(QString("SO%1").arg(status), At(2, hour), At(2, hour + 5));
        order.osta = status;
        chart.InsertOrderBar(0, order);
        // These bars on row 1 keep status 10 and so add no colour beyond the planned one.
        chart.InsertOrderBar(1, Order(QString("SP%1").arg(status), At(2, hour + 1), At(2, hour + 3)));
        hour += 7;
    }
    chart.RestackRows(0, 1);
    // The view is never shown, so it gets its size here; grab then renders it at that size.
    view.resize(1000, 200);
    const QImage image = view.grab().toImage();
    // Falls back to the current directory when the variable is not set.
    const QString file = QDir(qEnvironmentVariable("VTX_BINARY_DIR", ".")).filePath("board-chart-orders.png");
    image.save(file);
    for (const auto &[status, colour] : statuses) {
        // Settings colours hold red in the lowest byte, then green, then blue, so they are taken
        // apart before comparing with QColor.
        const QColor wanted(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
        bool found = false;
        // Looks for one pixel of exactly this colour and stops both loops at the first hit.
        // Blended edge pixels do not count, so a part of the bar must be painted in the pure
        // colour.
        for (int y = 0; y < image.height() && !found; ++y)
            for (int x = 0; x < image.width() && !found; ++x)
                found = image.pixelColor(x, y) == wanted;
        EXPECT_TRUE(found) << "status " << status << " in " << file.toStdString();
    }
}

} // namespace
