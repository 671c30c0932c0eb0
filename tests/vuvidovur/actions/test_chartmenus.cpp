// The chart's context menus with their overlap submenu, and the ERP sessions on the selection
// with what the board reads back from them, on the real frame against the ERP client program.

#include "boardflow.h"

#include "erp/row.h"
#include "erp/store.h"
#include "erp/tables.h"
#include "vuvidovur/mainwindow/chartmenus.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

using namespace actionflow;

namespace {

// SO2 is planned 09:00-11:00 and SO3 gets other times where a test needs them. Their statuses
// differ too, which decides between estimated and actual material lines.
const QString SO1 = QStringLiteral("SO9000001"), SO2 = QStringLiteral("SO9000002"), SO3 = QStringLiteral("SO9000003");

// Menus are mostly built without being opened, so their entries can be read and run directly; one
// test opens a real popup. Session tests change the ERP's data first, then open the session and
// check what the board took over.
class ChartMenusAndSessions : public BoardFlow
{
protected:
    // If the base SetUp ended early, there is no document to show a day of, hence the check.
    void SetUp() override
    {
        BoardFlow::SetUp();
        if (doc)
            ShowTheDay(0);
    }

    ChartContextMenus &menus() { return *frame->findChild<ChartContextMenus *>(); }

    // A right press at a point: the menus open for the last press.
    std::unique_ptr<QMenu> MenuAt(QPoint point)
    {
        // The press records what was hit and selects it, and BuildMenu works from that, so the
        // order matters. No popup opens and nothing blocks; the result is null where the point has
        // no menu.
        QTest::mousePress(&gantt(), Qt::RightButton, {}, point);
        QTest::mouseRelease(&gantt(), Qt::RightButton, {}, point);
        return menus().BuildMenu();
    }
    static QAction *Item(const QMenu &menu, int id)
    {
        // Searches the submenus as well, since their actions are descendants of the menu.
        // Separators and submenu titles are passed over because an action without data reads as 0
        // and could be taken for an id of 0.
        for (QAction *action : menu.findChildren<QAction *>())
            if (!action->menu() && !action->isSeparator() && action->data().toInt() == id)
                return action;
        return nullptr;
    }
    static QMenu *Submenu(const QMenu &menu, const QString &title)
    {
        // Looks at the top level alone and compares the whole title, including an ampersand for
        // the shortcut.
        for (QAction *action : menu.actions())
            if (action->menu() && action->text() == title)
                return action->menu();
        return nullptr;
    }
    static QStringList Titles(const QMenu &menu)
    {
        // Separators are left out, so entries that follow one another in the list may still have a
        // line between them in the menu.
        QStringList titles;
        for (const QAction *action : menu.actions())
            if (!action->isSeparator())
                titles << action->text();
        return titles;
    }
    // The first quoted argument of each ERP call whose function name holds `part`, with its quotes.
    QStringList CallsOf(const QString &part) const
    {
        // Takes the text after the leading number: from (500,"SO9000005",1 it captures "SO9000005"
        // with its quotes. A call of another shape adds an empty entry, so it still counts in the
        // list's size.
        static const QRegularExpression firstText(QStringLiteral(R"re(\(\d+,\s*("[^"]*"))re"));
        QStringList calls;
        for (const QString &call : erpCalls)
            if (call.left(call.indexOf(u'(')).contains(part))
                calls << firstText.match(call).captured(1);
        return calls;
    }
    void FocusQueueRow(int row)
    {
        // The actions work on the selection of the part that has the focus, so the queue is
        // focused first, then the row selected, and pending events are processed before the test
        // goes on.
        vtxtest::QueueTable(queue()).setFocus();
        queue().SelectRow(row);
        QApplication::processEvents();
    }
};

TEST_P(ChartMenusAndSessions, BarMenuListsTheBarsItsRecordOverlapsAndGreysWhatTheBarDoesNotAllow)
{
    const qint16 clicked = PutOnChart(Order(SO2), A); // 09:00-11:00
    ServiceOrderRec later = Order(SO3);
    later.pstm = At(10, 0); // starts inside SO2
    later.pftm = At(12, 0);
    const qint16 overlapping = PutOnChart(later, A);
    ServiceOrderRec apart = Order(SO1);
    // SO1 does overlap SO3 between 11:00 and 11:30, but the list is made for the clicked bar,
    // 09:00-11:00, and touching its end is no overlap.
    apart.pstm = At(11, 0); // starts where SO2 ends: not listed
    apart.pftm = At(11, 30);
    PutOnChart(apart, A);

    const std::unique_ptr<QMenu> menu = MenuAt(ChartPoint(A, 9, 30));
    ASSERT_TRUE(menu);
    EXPECT_EQ(view().SelectedBar(), clicked);
    const QStringList titles = Titles(*menu);
    // indexOf gives -1 for a missing title, which the next line catches before the neighbouring
    // entry is read.
    const int overlapAt = int(titles.indexOf(QStringLiteral("Overlapped Orders")));
    ASSERT_GE(overlapAt, 0) << titles.join(u'|').toStdString();
    EXPECT_EQ(titles.value(overlapAt + 1), QStringLiteral("&Engineers"));
    const QMenu *overlap = Submenu(*menu, QStringLiteral("Overlapped Orders"));
    ASSERT_TRUE(overlap);
    // The clicked order itself is in the list, first and checked, so the submenu shows which of
    // the overlapping bars is selected.
    EXPECT_EQ(Titles(*overlap), QStringList({SO2, SO3}));
    EXPECT_TRUE(overlap->actions().at(0)->isChecked());
    EXPECT_FALSE(overlap->actions().at(1)->isChecked());

    // Greyed: copy in this view, refresh always, stop flashing on a bar that does not flash, the
    // interruption of an order not yet released; offered: what a planned order allows, the
    // sessions on it and the assistant's Schedule New Engineer.
    for (const int id : {ChartContextMenus::Copy, ChartContextMenus::Refresh, ChartContextMenus::StopFlashing,
                         ChartContextMenus::Interrupt, ChartContextMenus::RemoveInterruption})
        EXPECT_FALSE(Item(*menu, id)->isEnabled()) << id;
    for (const int id : {ChartContextMenus::Unassign, ChartContextMenus::Release, ChartContextMenus::OrderDetails,
                         ChartContextMenus::OrderActivityDetails, ChartContextMenus::ActivitiesByOrder,
                         ChartContextMenus::ScheduleNewEngineer})
        EXPECT_TRUE(Item(*menu, id)->isEnabled()) << id;
    EXPECT_TRUE(Item(*menu, ChartContextMenus::ShowGantt)->isChecked());
    EXPECT_TRUE(Item(*menu, ChartContextMenus::ShowUnassignedQueue)->isChecked());

    // Choosing the second entry selects the bar hidden under the first.
    menus().RunItem(overlap->actions().at(1)->data().toInt());
    EXPECT_EQ(view().SelectedBar(), overlapping);
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(ChartMenusAndSessions, RowMenuOfTheActivityViewsSchedulesActivitiesAndOpensTheEngineersDetails)
{
    SetViewType(CMainFrame::ActivitiesByEngineer);
    erpCalls.clear();

    // B's row is empty at 15:00, so the press selects the row and no bar, and the menu of the row
    // is built.
    const std::unique_ptr<QMenu> menu = MenuAt(ChartPoint(B, 15, 0));
    ASSERT_TRUE(menu);
    EXPECT_EQ(view().SelectedRow(), RowOf(B));
    EXPECT_EQ(view().SelectedBar(), -1);
    // The entry keeps its id in both kinds of view; just its text changes from order to activity.
    EXPECT_EQ(Item(*menu, ChartContextMenus::ScheduleNewOrder)->text(), QStringLiteral("Schedule New Activity"));
    EXPECT_TRUE(Item(*menu, ChartContextMenus::ScheduleNewOrder)->isEnabled());
    EXPECT_EQ(Titles(*menu).first(), QStringLiteral("&Details"));
    EXPECT_FALSE(Item(*menu, ChartContextMenus::Paste)->isEnabled());

    menus().RunItem(ChartContextMenus::EmployeeDetails);
    EXPECT_EQ(CallsOf(QStringLiteral("show.engineer.details")), QStringList{Filled("\"{B}\"")});
}

// The assistant's entries: Schedule New Engineer on a bar of the engineer views, greyed on the
// bars of the configuration and object views.
TEST_P(ChartMenusAndSessions, TheBarMenuOffersScheduleNewEngineerInTheEngineerViewsOnly)
{
    PutOnChart(Order(SO2), A); // 09:00-11:00
    const std::pair<int, bool> cases[] = {{CMainFrame::OrdersByEngineer, true},
                                          {CMainFrame::OrdersByConfiguration, false}};
    for (const auto &[viewType, offered] : cases) {
        SCOPED_TRACE(viewType);
        // The view type is held by the frame and by the view's state. Both are set directly, and
        // have to agree, so that the bar already on the chart serves for both cases.
        frame->m_nViewType = viewType;
        view().State().viewType = viewType;
        const std::unique_ptr<QMenu> menu = MenuAt(ChartPoint(A, 9, 30));
        ASSERT_TRUE(menu);
        QAction *schedule = Item(*menu, ChartContextMenus::ScheduleNewEngineer);
        ASSERT_TRUE(schedule);
        EXPECT_EQ(schedule->isEnabled(), offered);
    }
}

TEST_P(ChartMenusAndSessions, NoMenuBelowTheLastRow)
{
    // The time is valid and the row is not, so the null menu is due to the row alone.
    const QPoint below(ChartPoint(C, 10, 0).x(), gantt().layout().rowY(RowOf(C)) + 300);
    EXPECT_FALSE(MenuAt(below));
}

TEST_P(ChartMenusAndSessions, ChosenCommandRunsAfterTheMenuClosedWithTheBoardNoLongerBusy)
{
    PutOnChart(Order(SO2), A);
    // -1 marks a callback that never ran, so it cannot be mistaken for a busy count of 0.
    int busyInMenu = -1, busyInCommand = -1;
    menus().SetCommand(ChartContextMenus::ScheduleNewEngineer, [&] { busyInCommand = frame->m_bBusy; });
    // Sending the context menu event below does not return until the popup closes. The timer is
    // therefore set beforehand and fires inside the popup's own event loop, where it picks the
    // entry with Return.
    QTimer::singleShot(50, [&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup);
        busyInMenu = frame->m_bBusy;
        popup->setActiveAction(Item(*popup, ChartContextMenus::ScheduleNewEngineer));
        QTest::keyClick(popup, Qt::Key_Return);
    });
    const QPoint at = ChartPoint(A, 9, 30);
    // The menu is made for the last press, so the press has to come before the context menu event.
    QTest::mousePress(&gantt(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, gantt().mapToGlobal(at));
    QApplication::sendEvent(&gantt(), &event);

    // The open menu counts as one busy level, which is given back before the chosen command
    // starts. A command run with the count still at 1 would find the board occupied.
    EXPECT_EQ(busyInMenu, 1);
    EXPECT_EQ(busyInCommand, 0);
    EXPECT_EQ(frame->m_bBusy, 0);
}

// --- sessions and what they bring back -------------------------------------------------------

TEST_P(ChartMenusAndSessions, DoubleClickReadsTheOrderBackAndItsBarFollowsTheNewEngineer)
{
    PutOnChart(Order(SO2), A);
    // Changes the engineer in the ERP alone, as the session might. The board can learn of it only
    // by reading the order back when the session ends.
    erp->Sql(Filled(QStringLiteral("UPDATE tssoc200 SET emno = '{B}' WHERE orno = 'SO9000002'")));

    QTest::mouseDClick(&gantt(), Qt::LeftButton, {}, ChartPoint(A, 9, 30));

    EXPECT_EQ(CallsOf(QStringLiteral("show.order.details")).value(0), QStringLiteral("\"SO9000002\""));
    // The second word of the description is the engineer, so the status and times are left out of
    // the comparison.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2).section(u' ', 1, 1), Filled("emno={B}"));
    EXPECT_EQ(BarOf(SO2, A), -1);
    EXPECT_GE(BarOf(SO2, B), 0);
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(ChartMenusAndSessions, OrderDetailsFromTheQueueMovesAnOrderPlannedInTheSessionOntoItsEngineer)
{
    PutInQueue(Order(SO1));
    std::optional<erp::Row> planned = erp->store->find(erp::table::orders(), {SO1});
    ASSERT_TRUE(planned);
    // Written to the store while the order is still in the board's queue: this is the state the
    // session would leave behind, planned on C from 14:00 to 15:00.
    planned->set("emno", C).set("osta", 10).set("pstm", SecondsAt(14, 0)).set("pftm", SecondsAt(15, 0));
    erp->store->update(*planned);
    FocusQueueRow(0);

    frame->ExecuteActionCode(ActionDispatch::OrderDetails);

    EXPECT_TRUE(QueueOrders().isEmpty());
    EXPECT_GE(BarOf(SO1, C), 0);
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO1), Filled("osta=10 emno={C} ityn=0 appo=0 14:00-15:00"));
}

TEST_P(ChartMenusAndSessions, SessionThatAnswersNothingChangesNothing)
{
    const qint16 bar = PutOnChart(Order(SO2), A);
    // Emitting the chart's signal selects the bar as a click would, without a mouse event.
    emit gantt().BarSelected(bar);
    const QHash<QString, QString> before = Snapshot();
    erpCalls.clear();

    // Global SRP hands the order back only when the session changed it.
    QAction *globalSrp = nullptr;
    for (QAction *action : frame->menuBar()->findChildren<QAction *>())
        if (action->text() == QStringLiteral("Global SRP"))
            globalSrp = action;
    ASSERT_TRUE(globalSrp);
    globalSrp->trigger();

    EXPECT_EQ(CallsOf(QStringLiteral("show.GSRP")), QStringList{QStringLiteral("\"SO9000002\"")});
    // Opening the session is the one call allowed. A second would mean that the board read the
    // order although nothing was handed back.
    EXPECT_EQ(erpCalls.size(), 1) << erpCalls.join(u'\n').toStdString();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(ChartMenusAndSessions, RequirementLinesOpenEstimatedOrActualLinesByTheBarsStatus)
{
    const struct
    {
        QString orno;
        QString function;
    } cases[] = {{SO2, QStringLiteral("show.estimated.materiallines")},
                 {SO3, QStringLiteral("show.actual.materiallines")}};
    // The calls are cleared after the bar is placed and selected, so the list holds what the
    // action itself calls and has exactly one entry for the expected function.
    for (const auto &row : cases) {
        emit gantt().BarSelected(PutOnChart(Order(row.orno), A));
        erpCalls.clear();
        frame->ExecuteActionCode(ActionDispatch::MaterialRequirementLines);
        EXPECT_EQ(CallsOf(row.function), QStringList{QStringLiteral("\"%1\"").arg(row.orno)}) << row.orno.toStdString();
    }
}

TEST_P(ChartMenusAndSessions, WithoutASelectionTheSessionsOnTheSelectionReadNoBar)
{
    PutOnChart(Order(SO2), A);
    // The bar stays on the chart, so an action that wrongly fell back to some bar would show up as
    // an ERP call.
    view().ResetSelection();
    erpCalls.clear();
    for (const int code : {ActionDispatch::ServiceOrderActivities, ActionDispatch::ActivityDetails,
                           ActionDispatch::OrderDetails, ActionDispatch::MaterialRequirementLines})
        frame->ExecuteActionCode(code);
    EXPECT_TRUE(erpCalls.isEmpty()) << erpCalls.join(u'\n').toStdString();
    // Service Orders opens the session on no order.
    frame->ExecuteActionCode(ActionDispatch::ServiceOrders);
    EXPECT_EQ(CallsOf(QStringLiteral("show.orders")), QStringList{QStringLiteral("\"\"")});
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(ChartMenusAndSessions, OrderEngineersReadBackFromTheErpKeepEachAssignmentLine)
{
    // An engineer of the whole order (activity 0) and one of activity 1, numbered apart from
    // the assignment lines as the ERP numbers them.
    erp->Sql(Filled(QStringLiteral("INSERT INTO tssoc205 (orno, line, emno, acln) VALUES "
                                   "('SO9000005', 7, '{A}', 0), ('SO9000005', 8, '{B}', 1)")));
    const QString lines = Describe(QStringLiteral("lines SO9000005"));
    ASSERT_EQ(lines, Filled("1:1:{A}:09:00-10:00 2:1:{B}:09:00-10:00"));

    // Reading the engineers back must neither renumber the lines to 7 and 8, nor drop one, nor
    // move A's line to activity 0.
    doc->SaveOrderEngineersFromErp(Order(QStringLiteral("SO9000005")));
    EXPECT_EQ(Describe(QStringLiteral("lines SO9000005")), lines);
}

TEST_P(ChartMenusAndSessions, RowHeaderDoubleClickOpensTheRowsEngineer)
{
    erpCalls.clear();
    // The x comes from the header and the y from a chart point on C's row, so the double click
    // hits the header of that row.
    const QRect header = gantt().layout().rowHeaderRect();
    QTest::mouseDClick(&gantt(), Qt::LeftButton, {}, QPoint(header.left() + 10, ChartPoint(C, 10, 0).y()));
    EXPECT_EQ(CallsOf(QStringLiteral("show.engineer.details")), QStringList{Filled("\"{C}\"")});
}

const FlowCase kScenario[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

// The name is a constant, so it is unique only while there is one engine and one case. Adding
// either calls for a name built from the parameters, as GoogleTest refuses equal names.
INSTANTIATE_TEST_SUITE_P(Board, ChartMenusAndSessions,
                         ::testing::Combine(::testing::Values(odbc::Engine::SQLite), ::testing::ValuesIn(kScenario)),
                         [](const auto &) { return std::string("SQLite"); });

} // namespace
