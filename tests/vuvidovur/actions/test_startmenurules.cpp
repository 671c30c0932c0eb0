// The Start menu of the main window's menu bar offers each ERP session on the selection by the
// view type and by what the active view (the chart or the queue) has selected.

#include "boardflow.h"

#include <QMenu>
#include <QMenuBar>

#include <set>

using namespace actionflow;

namespace {

// SO1 goes into the queue and SO2 onto the chart. Because they differ, the ERP call shows which
// view supplied the order.
const QString SO1 = QStringLiteral("SO9000001"), SO2 = QStringLiteral("SO9000002");

// What Select sets up before the menu is read: which view has the focus, and whether it has a
// selection.
enum class Selected {
    Nothing,
    Bar,
    QueueRow,
    // A bar is selected on the chart, but the queue is the active view and has no row selected;
    // the menu bar then takes the focus, as it does when the menu is opened from the keyboard.
    QueueWithoutRowThenMenuBar,
};

// One row of the rule table: a view type and a selection, with the exact set of action codes that
// the menu must then offer. A missing code fails the case just as an extra one does.
struct RuleCase
{
    const char *name;
    int viewType;
    Selected selected;
    std::set<int> offered;
};

using D = ActionDispatch;
using F = CMainFrame;

// Every Start command on a selection that the view type allows.
const std::set<int> kOrdersByEngineerSelected = {
    D::ServiceOrders,         D::ServiceOrderActivities, D::OrderDetails, D::Engineers, D::MaterialRequirementLines,
    D::LaborRequirementLines, D::OtherRequirementLines,  D::OrderProgress};
// The same as the set for orders, with ActivityDetails in place of OrderDetails.
const std::set<int> kActivitiesByEngineerSelected = {
    D::ServiceOrders,         D::ServiceOrderActivities, D::ActivityDetails, D::Engineers, D::MaterialRequirementLines,
    D::LaborRequirementLines, D::OtherRequirementLines,  D::OrderProgress};

// ServiceOrders is offered in every row, even with nothing selected. Engineers depends on the view
// type alone: the views by engineer and by order have it, those by configuration or objects do
// not, even with a bar selected. The planned activity views also lack ServiceOrderActivities and
// OrderProgress. A queue that is active without a row gives the same set as no selection, although
// a bar is selected on the chart.
const RuleCase kRuleCases[] = {
    {"orders by engineer, nothing selected", F::OrdersByEngineer, Selected::Nothing, {D::ServiceOrders, D::Engineers}},
    {"orders by engineer, bar 0", F::OrdersByEngineer, Selected::Bar, kOrdersByEngineerSelected},
    {"orders by engineer, queue row", F::OrdersByEngineer, Selected::QueueRow, kOrdersByEngineerSelected},
    {"orders by engineer, queue active without a row",
     F::OrdersByEngineer,
     Selected::QueueWithoutRowThenMenuBar,
     {D::ServiceOrders, D::Engineers}},
    {"orders by configuration, nothing selected", F::OrdersByConfiguration, Selected::Nothing, {D::ServiceOrders}},
    {"orders by configuration, bar",
     F::OrdersByConfiguration,
     Selected::Bar,
     {D::ServiceOrders, D::ServiceOrderActivities, D::OrderDetails, D::MaterialRequirementLines,
      D::LaborRequirementLines, D::OtherRequirementLines, D::OrderProgress}},
    {"activities by engineer, nothing selected",
     F::ActivitiesByEngineer,
     Selected::Nothing,
     {D::ServiceOrders, D::Engineers}},
    {"activities by engineer, bar", F::ActivitiesByEngineer, Selected::Bar, kActivitiesByEngineerSelected},
    {"activities by engineer, queue row", F::ActivitiesByEngineer, Selected::QueueRow, kActivitiesByEngineerSelected},
    {"activities by objects, bar",
     F::ActivitiesByObjects,
     Selected::Bar,
     {D::ServiceOrders, D::ServiceOrderActivities, D::ActivityDetails, D::MaterialRequirementLines,
      D::LaborRequirementLines, D::OtherRequirementLines, D::OrderProgress}},
    {"planned activities by configuration, nothing selected",
     F::PlansByConfiguration,
     Selected::Nothing,
     {D::ServiceOrders}},
    {"planned activities by configuration, bar",
     F::PlansByConfiguration,
     Selected::Bar,
     {D::ServiceOrders, D::ActivityDetails, D::MaterialRequirementLines, D::LaborRequirementLines,
      D::OtherRequirementLines}},
    {"planned activities by objects, bar",
     F::PlansByObjects,
     Selected::Bar,
     {D::ServiceOrders, D::ActivityDetails, D::MaterialRequirementLines, D::LaborRequirementLines,
      D::OtherRequirementLines}},
    {"activities by order, nothing selected",
     F::ActivitiesByOrder,
     Selected::Nothing,
     {D::ServiceOrders, D::Engineers}},
    {"activities by order, queue row", F::ActivitiesByOrder, Selected::QueueRow, kActivitiesByEngineerSelected},
};

class StartMenuRules : public BoardFlow
{
protected:
    // A fatal failure or a skip inside the base SetUp returns only from that function, so this one
    // still runs on and has to test doc before it shows the day.
    void SetUp() override
    {
        BoardFlow::SetUp();
        if (doc)
            ShowTheDay(0);
    }

    // Finds the menu by its text, including the & of its keyboard shortcut. A reference must be
    // returned in any case, so when the menu is not found the failure is recorded and an empty new
    // menu is handed back.
    QMenu &StartMenu()
    {
        for (QAction *action : frame->menuBar()->actions())
            if (action->menu() && action->text() == QStringLiteral("&Start"))
                return *action->menu();
        ADD_FAILURE() << "no Start menu";
        return *frame->menuBar()->addMenu(QString());
    }

    // The view type's queue holds one row of its kind.
    void ShowViewType(int viewType)
    {
        SetViewType(viewType);
        // Rows of the previous rule are removed first, so row 0 is the one inserted below. A view
        // type without a queue leaves the list empty.
        queue().List().setRowCount(0);
        if (viewType == F::OrdersByEngineer) {
            queue().BuildOrderColumns();
            queue().InsertOrderItem(0, Order(SO1));
        } else if (F::HasQueue(viewType)) {
            queue().InsertActivityItem(0, Line(QStringLiteral("SO9000005"), 1, 1));
        }
    }

    // Brings the frame into one of the selection states. The order of the steps matters, as the
    // active view follows from the focus and the menu reads the selection of that view.
    void Select(Selected selected, qint16 bar)
    {
        // Both selections are cleared first, because the rules run one after another on the same
        // frame and the last one must not show through.
        view().ResetSelection();
        queue().List().clearSelection();
        switch (selected) {
        case Selected::Nothing: gantt().setFocus(); break;
        case Selected::Bar:
            emit gantt().BarSelected(bar);
            gantt().setFocus();
            break;
        case Selected::QueueRow:
            queue().List().setFocus();
            queue().List().selectRow(0);
            break;
        case Selected::QueueWithoutRowThenMenuBar:
            // The chart keeps a selected bar while the queue becomes the active view without a
            // row, so an entry enabled by the bar would show up as an extra code.
            emit gantt().BarSelected(bar);
            queue().List().setFocus();
            // The queue's focus has to take effect before the menu bar takes it over, otherwise
            // the queue might not be the last view that was active.
            QApplication::processEvents();
            frame->menuBar()->setFocus();
            break;
        }
        QApplication::processEvents();
    }

    // The action codes of the Start menu's entries that it offers once it is about to show.
    std::set<int> Offered()
    {
        QMenu &start = StartMenu();
        // The entries are enabled or disabled when the menu is about to show. Emitting the signal
        // triggers that without opening a popup, which would wait for input.
        emit start.aboutToShow();
        std::set<int> offered;
        // Separators and entries without a code have no valid data and are left out, and a
        // disabled entry counts as not offered.
        for (const QAction *action : start.actions())
            if (action->data().isValid() && action->isEnabled())
                offered.insert(action->data().toInt());
        return offered;
    }
};

// Runs the whole table on one frame, with the same bar number for each rule that selects a bar.
TEST_P(StartMenuRules, EachSessionIsOfferedByTheViewTypeAndTheActiveViewsSelection)
{
    const qint16 bar = PutOnChart(Order(SO2), A);
    ASSERT_EQ(bar, 0); // bar 0 counts as a selection
    for (const RuleCase &rule : kRuleCases) {
        // Adds the rule's name to any failure in this round, including those raised inside the
        // helpers.
        SCOPED_TRACE(rule.name);
        ShowViewType(rule.viewType);
        Select(rule.selected, bar);
        EXPECT_EQ(Offered(), rule.offered);
        EXPECT_EQ(frame->m_bBusy, 0);
    }
    // The entries without an action code stay offered whatever is selected.
    for (const QAction *action : StartMenu().findChildren<QAction *>()) {
        // findChildren also reaches entries of nested menus. Separators are skipped, and entries
        // with a code were covered by the table.
        if (!action->isSeparator() && !action->data().isValid()) {
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        }
    }
}

// Both views have a selection, SO2 on the chart and SO1 in the queue. When the focus moves to the
// menu bar, the command must still take the queue's order.
TEST_P(StartMenuRules, TheQueueStaysTheActiveViewWhileTheMenuBarHasTheFocus)
{
    ShowViewType(F::OrdersByEngineer);
    emit gantt().BarSelected(PutOnChart(Order(SO2), A));
    queue().List().setFocus();
    queue().List().selectRow(0);
    // Lets the queue become the active view before the focus moves on.
    QApplication::processEvents();
    frame->menuBar()->setFocus();
    QApplication::processEvents();
    // Calls made while the views were set up are dropped, so that the count of one below belongs
    // to the command alone.
    erpCalls.clear();

    frame->ExecuteActionCode(D::MaterialRequirementLines);

    // The queue's order, not the chart's.
    ASSERT_EQ(erpCalls.size(), 1) << erpCalls.join(u'\n').toStdString();
    EXPECT_TRUE(erpCalls.first().contains(SO1)) << erpCalls.first().toStdString();
}

// One flow case to complete the fixture's parameter, so each engine runs the tests once.
const FlowCase kScenario[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Board, StartMenuRules,
                         ::testing::Combine(::testing::Values(odbc::Engine::SQLite, odbc::Engine::PostgreSQL),
                                            ::testing::ValuesIn(kScenario)),
                         [](const auto &info) {
                             // Names the run after its engine, which stays unique as long as
                             // kScenario has one entry.
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
