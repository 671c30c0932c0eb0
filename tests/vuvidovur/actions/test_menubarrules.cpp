// The Start, Options and Actions menus of the main window's menu bar, and the accelerators of the
// actions, offer each ERP session and planning action on the selection by the view type and by
// what the active view (the chart or the queue) has selected.

#include "boardflow.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <set>

using namespace actionflow;

namespace {

// Drives a real main frame through the BoardFlow fixture and compares the set of action codes it
// makes available with an expected set per case. A test first puts orders on the chart or in the
// queue, then selects through the chart's signal, the queue's row and the keyboard focus, and lets
// pending events run before it reads a menu, a button or a key's effect. Menu entries are read by
// emitting aboutToShow by hand, buttons by their widget's enabled state, and effects by the
// recorded ERP calls and the stored order. Buttons are read before a menu is opened, since both
// show the same actions. Cases in a table share one frame, so each starts by resetting the
// selection and the queue.
const QString SO1 = QStringLiteral("SO9000001"), SO2 = QStringLiteral("SO9000002"), SO3 = QStringLiteral("SO9000003"),
              SO7 = QStringLiteral("SO9000007");

// The states Select() can build. They differ in which view counts as active as well as in what is
// selected, because a selection in the view that is not active must not count.
enum class Selected {
    Nothing,
    Bar,
    QueueRow,
    // A bar is selected on the chart, but the queue is the active view and has no row selected;
    // the menu bar then takes the focus, as it does when the menu is opened from the keyboard.
    QueueWithoutRowThenMenuBar,
};

// One line of the session table: the view type to switch to, the selection to build there and the
// exact set expected. Because whole sets are compared, a session offered too many fails a case
// just as a missing one does.
struct RuleCase
{
    const char *name;
    int viewType;
    Selected selected;
    // Codes from the Start and Options menus together. OrderProgress therefore stands in the same
    // set as the Start sessions, although it comes from the other menu.
    std::set<int> offered;
};

using D = ActionDispatch;
using F = CMainFrame;

// Every Start command on a selection that the view type allows.
const std::set<int> kOrdersByEngineerSelected = {
    D::ServiceOrders,         D::ServiceOrderActivities, D::OrderDetails, D::Engineers, D::MaterialRequirementLines,
    D::LaborRequirementLines, D::OtherRequirementLines,  D::OrderProgress};
// Differs from the set for orders in one code only: ActivityDetails takes the place of
// OrderDetails.
const std::set<int> kActivitiesByEngineerSelected = {
    D::ServiceOrders,         D::ServiceOrderActivities, D::ActivityDetails, D::Engineers, D::MaterialRequirementLines,
    D::LaborRequirementLines, D::OtherRequirementLines,  D::OrderProgress};

// With nothing selected only ServiceOrders remains, joined by Engineers in the views by engineer
// and by order. The configuration and objects views never expect Engineers, and the planned
// activity views also lack ServiceOrderActivities and OrderProgress even with a bar selected. A
// new view type needs a case with a selection and one without to pin down both halves of its rule.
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

class MenuBarRules : public BoardFlow
{
protected:
    void SetUp() override
    {
        BoardFlow::SetUp();
        // A fatal failure or a skip inside the base SetUp returns only from that function, so this
        // override still runs on. The check keeps it from showing a day on a document that was
        // never created.
        if (doc)
            ShowTheDay(0);
    }

    QMenu &Menu(const QString &title)
    {
        // Looks only at the top level of the menu bar and compares the text as stored, so the
        // title must include its ampersand, as in "&Start".
        for (QAction *action : frame->menuBar()->actions())
            if (action->menu() && action->text() == title)
                return *action->menu();
        ADD_FAILURE() << "no menu " << title.toStdString();
        // ADD_FAILURE does not end the test, and the function must return a reference. A new empty
        // menu lets the caller go on and report its own mismatch instead of crashing.
        return *frame->menuBar()->addMenu(QString());
    }
    QMenu &StartMenu() { return Menu(QStringLiteral("&Start")); }

    // The view type's queue holds one row of its kind.
    void ShowViewType(int viewType)
    {
        SetViewType(viewType);
        // Emptied before the insert so that row 0, the row Select() picks, is the one put in here
        // and not one left by the case before. A view type without a queue ends up with no rows.
        queue().RemoveAllRows();
        if (viewType == F::OrdersByEngineer) {
            queue().BuildOrderColumns();
            queue().InsertOrderItem(0, Order(SO1));
        } else if (F::HasQueue(viewType)) {
            queue().InsertActivityItem(0, Line(QStringLiteral("SO9000005"), 1, 1));
        }
    }

    void Select(Selected selected, qint16 bar)
    {
        // Both views are cleared first, since a bar and a row can be selected at the same time and
        // a leftover from the previous case would change the result. The bar argument matters only
        // to the two states that emit BarSelected.
        view().ResetSelection();
        vtxtest::QueueTable(queue()).clearSelection();
        switch (selected) {
        case Selected::Nothing: gantt().setFocus(); break;
        case Selected::Bar:
            // Emitting the chart's signal takes the place of a mouse click, so the test does not
            // depend on where the bar is drawn.
            emit gantt().BarSelected(bar);
            gantt().setFocus();
            break;
        case Selected::QueueRow:
            vtxtest::QueueTable(queue()).setFocus();
            queue().SelectRow(0);
            break;
        case Selected::QueueWithoutRowThenMenuBar:
            emit gantt().BarSelected(bar);
            vtxtest::QueueTable(queue()).setFocus();
            // Events run between the two focus changes so that the queue has become the active
            // view before the menu bar takes the focus. Without this step the case could not tell
            // the queue's lasting role from a focus that merely passed through.
            QApplication::processEvents();
            frame->menuBar()->setFocus();
            break;
        }
        QApplication::processEvents();
    }

    // The action codes of a menu's entries that it offers once it is about to show.
    std::set<int> Offered(const QString &title)
    {
        // The signal makes the frame bring the entries up to date as if the menu were opening, but
        // no popup appears to take the focus away from the view under test.
        QMenu &menu = Menu(title);
        emit menu.aboutToShow();
        std::set<int> offered;
        // Only codes that ActionDispatch can place are counted. An enabled entry outside its
        // table, such as Find in the Edit menu, does not show up in the set and has to be checked
        // separately.
        for (const QAction *action : menu.actions())
            if (action->isEnabled() && ActionDispatch::IndexOf(action->data().toInt()) >= 0)
                offered.insert(action->data().toInt());
        return offered;
    }
    QToolBar &Toolbar() { return *frame->findChild<QToolBar *>(QStringLiteral("standardToolbar")); }
    QToolButton &Button(int code)
    {
        // Separators are passed over before the data is compared, because an action without data
        // reads as code 0. The widget returned is the tool button the toolbar made for the action,
        // so a test sees and clicks what the user would.
        for (QAction *action : Toolbar().actions())
            if (!action->isSeparator() && action->data().toInt() == code)
                return *qobject_cast<QToolButton *>(Toolbar().widgetForAction(action));
        ADD_FAILURE() << "no button for action " << code;
        // Any tool button will do here: the failure is already recorded and the caller only needs
        // a valid reference to carry on with.
        return *Toolbar().findChild<QToolButton *>();
    }
    // The action codes of the planning buttons that can be clicked now, read before any menu opens.
    std::set<int> EnabledButtons()
    {
        // Opening a menu first would refresh the shared actions and hide a button that had failed
        // to follow the selection by itself.
        std::set<int> enabled;
        for (int code : kToolbarActions)
            if (Button(code).isEnabled())
                enabled.insert(code);
        return enabled;
    }
    // The planning codes that have a toolbar button. Unassign and Transfer are not among them, so
    // tests that compare the buttons with the Actions menu take those two out of the menu's set
    // first.
    static constexpr int kToolbarActions[] = {D::Appointment, D::RemoveAppointment, D::Interrupt, D::RemoveInterruption,
                                              D::Release};

    // The sessions of the Start menu, and Order Progress of the Options menu.
    std::set<int> OfferedSessions()
    {
        std::set<int> offered = Offered(QStringLiteral("&Start"));
        // A code found in both menus would count once, since merge leaves duplicates behind in the
        // temporary set.
        offered.merge(Offered(QStringLiteral("&Options")));
        return offered;
    }
};

TEST_P(MenuBarRules, EachSessionIsOfferedByTheViewTypeAndTheActiveViewsSelection)
{
    const qint16 bar = PutOnChart(Order(SO2), A);
    // A check that treated bar number 0 as "no bar" would pass with any other number, so the test
    // insists on getting exactly this one.
    ASSERT_EQ(bar, 0); // bar 0 counts as a selection
    for (const RuleCase &rule : kRuleCases) {
        SCOPED_TRACE(rule.name);
        // The view type has to come before the selection: it replaces the queue's rows, and
        // Select() then picks row 0 of the new ones.
        ShowViewType(rule.viewType);
        Select(rule.selected, bar);
        EXPECT_EQ(OfferedSessions(), rule.offered);
        // Switching views and opening menus must leave the busy mark where it began; checking
        // inside the loop names the case that left it set.
        EXPECT_EQ(frame->m_bBusy, 0);
    }
    // The entries without an action code stay offered whatever is selected.
    for (const QAction *action : StartMenu().findChildren<QAction *>()) {
        // An entry without a code is recognised by its data never having been set. Comparing the
        // number would not do, as unset data also converts to 0.
        if (!action->isSeparator() && !action->data().isValid()) {
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        }
    }
}

// Both views have a selection here, SO2 on the chart and SO1 in the queue, so the order named in
// the ERP call shows which of them the command used.
TEST_P(MenuBarRules, TheQueueStaysTheActiveViewWhileTheMenuBarHasTheFocus)
{
    ShowViewType(F::OrdersByEngineer);
    emit gantt().BarSelected(PutOnChart(Order(SO2), A));
    vtxtest::QueueTable(queue()).setFocus();
    queue().SelectRow(0);
    QApplication::processEvents();
    frame->menuBar()->setFocus();
    QApplication::processEvents();
    // Cleared after the setup so that the count of one below covers only the command's own call.
    // That count is asserted, because first() needs an entry to read.
    erpCalls.clear();

    frame->ExecuteActionCode(D::MaterialRequirementLines);

    // The queue's order, not the chart's.
    ASSERT_EQ(erpCalls.size(), 1) << erpCalls.join(u'\n').toStdString();
    EXPECT_TRUE(erpCalls.first().contains(SO1)) << erpCalls.first().toStdString();
}

// Follows the menu from no selection to bars and queue rows. Transfer is in every expected set,
// including the one with nothing selected, so it does not depend on the selection; the other codes
// come and go with it.
TEST_P(MenuBarRules, TheActionsMenuOffersWhatTheActiveViewsSelectionAllows)
{
    // The scenario's ERP keeps no appointments by order at first (planning method 10).
    const struct
    {
        const char *name;
        // Runs only when the loop reaches the case, not when the table is built. A case can
        // therefore change the document for itself and for those after it.
        std::function<void()> select;
        std::set<int> offered;
    } cases[] = {
        {"nothing selected", [] {}, {D::Transfer}},
        {"planned order bar",
         [this] { emit gantt().BarSelected(PutOnChart(Order(SO2), A)); },
         {D::Unassign, D::Release, D::Transfer}},
        {"released order bar",
         [this] { emit gantt().BarSelected(PutOnChart(Order(SO3), B)); },
         {D::Interrupt, D::Unassign, D::Transfer}},
        // The queue never interrupts, unassigns or releases.
        {"free queue row",
         [this] {
             PutInQueue(Order(SO1));
             vtxtest::QueueTable(queue()).setFocus();
             queue().SelectRow(0);
         },
         {D::Transfer}},
        {"interrupted queue row",
         [this] {
             PutInQueue(Order(SO7));
             vtxtest::QueueTable(queue()).setFocus();
             queue().SelectRow(0);
         },
         {D::RemoveInterruption, D::Transfer}},
        // From here on the ERP keeps appointments by order.
        {"planned order bar, appointments by order",
         [this] {
             // The setting stays in force for the next case, which relies on it, so the order of
             // the table matters. For the same planned bar the expected set grows from Unassign,
             // Release and Transfer by Appointment.
             doc->m_nPlanningMethod = vuvidovur::board::kPlanningMethodByOrder;
             emit gantt().BarSelected(PutOnChart(Order(SO2), A));
         },
         {D::Appointment, D::Unassign, D::Release, D::Transfer}},
        {"free queue row, appointments by order",
         [this] {
             PutInQueue(Order(SO1));
             vtxtest::QueueTable(queue()).setFocus();
             queue().SelectRow(0);
         },
         {D::Appointment, D::Transfer}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // The reset comes before the case's own selection, and emptying the queue makes row 0 the
        // order that the case puts in. With no select step, as in the first case, this reset is
        // the whole setup.
        view().ResetSelection();
        queue().RemoveAllRows();
        gantt().setFocus();
        row.select();
        QApplication::processEvents();
        EXPECT_EQ(Offered(QStringLiteral("&Actions")), row.offered);
    }
}

// Presses keys on the chart without opening the menu first, so the action has to judge the
// selection for itself. The same key, Ctrl+I, is tried without and with a selected bar to show
// that the selection alone decides.
TEST_P(MenuBarRules, AnAcceleratorRunsItsActionOnlyWhileTheMenuWouldOfferIt)
{
    const qint16 bar = PutOnChart(Order(SO3));
    gantt().setFocus();
    QApplication::processEvents();
    // Putting the order on the chart may have been recorded too; from here on, an empty list
    // proves that a refused key reached no ERP call.
    erpCalls.clear();

    // Nothing selected: Ctrl+I interrupts nothing.
    QTest::keyClick(&gantt(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(erpCalls.isEmpty()) << erpCalls.join(u'\n').toStdString();
    // A released order cannot be released again.
    emit gantt().BarSelected(bar);
    QTest::keyClick(&gantt(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(erpCalls.isEmpty()) << erpCalls.join(u'\n').toStdString();

    QTest::keyClick(&gantt(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(QueueOrders(), QStringList{SO3});
    // Only ityn has changed to 1. The state 15, the engineer and the hours stay stored with the
    // order although its bar has left the chart for the queue.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO3), Filled("osta=15 emno={A} ityn=1 appo=0 09:00-10:00"));
    EXPECT_EQ(frame->m_bBusy, 0);

    // The menu shows each accelerator beside its entry.
    QStringList texts;
    for (const QAction *action : Menu(QStringLiteral("&Actions")).actions())
        texts << action->text();
    // The key is part of the entry's text, after a tab, which is where Qt menus expect the text of
    // the shortcut column.
    EXPECT_TRUE(texts.contains(QStringLiteral("&Interrupt\tCtrl+I"))) << texts.join(u'|').toStdString();
}

// Each action changes what the selected bar's work allows next: the menu, the toolbar and the
// keys follow at once, without the bar being clicked again.
TEST_P(MenuBarRules, AfterEachActionTheMenuToolbarAndKeysOfferWhatTheWorkNowAllows)
{
    // Set before the bar is selected, so that making and removing an appointment are possible and
    // can be part of the chain of steps.
    doc->m_nPlanningMethod = vuvidovur::board::kPlanningMethodByOrder;
    emit gantt().BarSelected(PutOnChart(Order(SO2), A));
    gantt().setFocus();
    QApplication::processEvents();
    const struct
    {
        const char *name;
        Qt::Key key;
        // What the order must look like after the key. Followed down the table, appo goes from 0
        // to 1, osta from 10 to 15, appo back to 0 and ityn from 0 to 1, one change a step.
        const char *stored;
        std::set<int> offered;
    } steps[] = {
        {"appointment",
         Qt::Key_A,
         "osta=10 emno={A} ityn=0 appo=1 09:00-11:00",
         {D::RemoveAppointment, D::Unassign, D::Release, D::Transfer}},
        {"release",
         Qt::Key_L,
         "osta=15 emno={A} ityn=0 appo=1 09:00-11:00",
         {D::RemoveAppointment, D::Interrupt, D::Unassign, D::Transfer}},
        {"appointment removed",
         Qt::Key_E,
         "osta=15 emno={A} ityn=0 appo=0 09:00-11:00",
         {D::Appointment, D::Interrupt, D::Unassign, D::Transfer}},
        // The interrupted order leaves the chart for the queue: nothing is selected any more.
        {"interruption", Qt::Key_I, "osta=15 emno={A} ityn=1 appo=0 09:00-11:00", {D::Transfer}},
    };
    // Nothing is selected again between steps. Each key acts on the state the previous one left,
    // so the steps cannot be reordered or run alone.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        QTest::keyClick(&gantt(), step.key, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), Filled(QLatin1String(step.stored)));
        // The buttons' expectation is derived from the menu's. After the first step,
        // RemoveAppointment, Unassign, Release and Transfer become RemoveAppointment and Release;
        // after the interruption nothing is left.
        std::set<int> buttons = step.offered;
        buttons.erase(D::Unassign);
        buttons.erase(D::Transfer);
        EXPECT_EQ(EnabledButtons(), buttons);
        EXPECT_EQ(Offered(QStringLiteral("&Actions")), step.offered);
    }
    EXPECT_EQ(frame->m_bBusy, 0);
}

// Cut, Copy and Paste follow the selection and the clipboard as the planning actions do: their
// buttons without a menu opened, and their keys. An Edit menu once opened with nothing to paste
// leaves neither Paste nor Find greyed for good.
TEST_P(MenuBarRules, TheEditEntriesTheirButtonsAndKeysFollowTheSelectionAndTheClipboard)
{
    ShowTheWorkingDay(0);
    // The clipboard outlives a single test, so an order cut earlier would make Paste available at
    // once and spoil the first expectation.
    QGuiApplication::clipboard()->clear();
    const qint16 bar = PutOnChart(Order(SO2), A);
    gantt().setFocus();
    QApplication::processEvents();
    // Reads the three edit buttons in the way EnabledButtons() reads the planning ones, whose list
    // does not include them.
    const auto editButtons = [this] {
        std::set<int> enabled;
        for (int code : {D::Cut, D::Copy, D::Paste})
            if (Button(code).isEnabled())
                enabled.insert(code);
        return enabled;
    };
    QAction *find = frame->findChild<QAction *>(QStringLiteral("findAction"));
    ASSERT_TRUE(find);

    EXPECT_EQ(editButtons(), std::set<int>{}) << "nothing selected, nothing to paste";
    EXPECT_EQ(Offered(QStringLiteral("&Edit")), std::set<int>{});
    // Checked after the Edit menu has been opened with nothing to cut or paste, because that
    // opening is what could have greyed the entry.
    EXPECT_TRUE(find->isEnabled()) << "Find looks for any order";

    emit gantt().BarSelected(bar);
    QApplication::processEvents();
    // An order bar can be cut, not copied.
    EXPECT_EQ(editButtons(), std::set<int>{D::Cut});
    EXPECT_EQ(Offered(QStringLiteral("&Edit")), std::set<int>{D::Cut});

    QTest::keyClick(&gantt(), Qt::Key_X, Qt::ControlModifier);
    QApplication::processEvents();
    // Cut stays available next to Paste, so cutting alone does not drop the selection; the order
    // moves only when it is pasted.
    EXPECT_EQ(editButtons(), (std::set<int>{D::Cut, D::Paste})) << "the clipboard holds the cut order";
    // The click names the target of the paste: the row gives engineer B and the time 13:00 the new
    // start. The order keeps its length of two hours and so ends at 15:00.
    ClickRowAt(RowOf(B), 13, 0);
    QTest::keyClick(&gantt(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2), Filled("osta=10 emno={B} ityn=0 appo=0 13:00-15:00"));
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(MenuBarRules, TheToolbarCarriesTheMenusOwnEntriesInItsGroupsAsIconsOnly)
{
    // 0 stands for a separator.
    const int expected[] = {32775, 32772, 32935, 0,     32778, 32779, 32780, 32898, 0,     32783, 32784, 32781,
                            32782, 32785, 0,     32788, 32790, 32789, 32791, 32792, 32819, 0,     32794, 32795,
                            32796, 32797, 32798, 32799, 0,     32912, 32913, 0,     32932, 0,     57670};
    const QList<QAction *> buttons = Toolbar().actions();
    // The loop below indexes both lists by the same place, so a different length has to end the
    // test here.
    ASSERT_EQ(buttons.size(), std::ssize(expected));
    QList<QAction *> menuEntries;
    // A named std::function, because the lambda calls itself to go down into submenus. An entry
    // that opens a submenu is not collected, only the entries inside it.
    const std::function<void(const QList<QAction *> &)> collect = [&](const QList<QAction *> &entries) {
        for (QAction *entry : entries)
            entry->menu() ? collect(entry->menu()->actions()) : menuEntries.append(entry);
    };
    collect(frame->menuBar()->actions());
    for (qsizetype place = 0; place < buttons.size(); ++place) {
        SCOPED_TRACE(place);
        QAction *button = buttons[place];
        if (expected[place] == 0) {
            EXPECT_TRUE(button->isSeparator());
            continue;
        }
        const int data = button->data().toInt();
        // An action's data is either a code that ActionDispatch translates into a command number
        // or that number itself. A result that is not positive means there is nothing to
        // translate, and the data is compared as it stands.
        EXPECT_EQ(ActionDispatch::CommandId(data) > 0 ? ActionDispatch::CommandId(data) : data, expected[place]);
        // The menu's entry itself, so that both are one command with one state; three commands
        // have no menu entry.
        if (expected[place] != 32912 && expected[place] != 32913 && expected[place] != 32932) {
            // Compares pointers, so a second action with the same text and code would not pass.
            EXPECT_TRUE(menuEntries.contains(button));
        }
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_FALSE(button->toolTip().isEmpty());
        EXPECT_FALSE(button->toolTip().contains(u'&'));
        const auto *tool = qobject_cast<QToolButton *>(Toolbar().widgetForAction(button));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    // Places count the separators: with those at 3 and 8, place 9 is command 32783 and place 12 is
    // 32782.
    EXPECT_EQ(buttons[9]->toolTip(), QStringLiteral("Make Appointment"));
    EXPECT_EQ(buttons[12]->statusTip(), QStringLiteral("Remove Interrupt"));
    EXPECT_EQ(Toolbar().iconSize(), QSize(16, 15));
}

TEST_P(MenuBarRules, EachToolbarButtonTellsItsCommandsTipAndStatusTextNotItsMenuText)
{
    const struct
    {
        int command;
        const char *tip;
        const char *status;
    } buttons[] = {
        {32775, "Save Settings", "Save the view, the timescale and the queue's column order in the settings"},
        {32772, "Reload All Data", "Reload all data of the view from the planning database"},
        {32935, "Get Latest Data", "Get the data changed since the last load"},
        {32778, "Cut", "Cut the selected order or activity"},
        {32779, "Copy", "Copy the selected order or activity"},
        {32780, "Paste", "Paste the order or activity cut or copied"},
        {32898, "Find", "Find a service order, activity or planned activity"},
        {32783, "Make Appointment", "Make Appointment"},
        {32784, "Remove Appointment", "Remove Appointment"},
        {32781, "Interrupt", "Interrupt"},
        {32782, "Remove Interrupt", "Remove Interrupt"},
        {32785, "Release", "Release"},
        {32788, "Service Orders by Engineer", "Show the service orders by engineer"},
        {32790, "Service Orders by Configuration", "Show the service orders by configuration"},
        {32789, "Activities by Engineer", "Show the activities by engineer"},
        {32791, "Activities by Objects", "Show the activities by object of the chosen configuration"},
        {32792, "Planned Activities by Configuration", "Show the planned activities by configuration"},
        {32819, "Planned Activities by Objects", "Show the planned activities by object of the chosen configuration"},
        {32794, "Today", "Show today"},
        {32795, "Current Week", "Show the current week"},
        {32796, "Current Month", "Show the current month"},
        {32797, "Current Quarter", "Show the current quarter"},
        {32798, "Current Year", "Show the current year"},
        {32799, "Custom Timescale", "Choose the scales and the start of the timescale"},
        {32912, "Show Gantt", "Show or hide the Gantt chart"},
        {32913, "Show Unassigned Queue", "Show or hide the unassigned queue"},
        {32932, "View Planned Progress", "View Planned Progress"},
        {57670, "Help", "Open the planning board's help"},
    };
    QList<QAction *> shown = Toolbar().actions();
    // Removes the separators from this copy of the list only; the toolbar keeps them. The
    // remaining buttons then line up with the table place by place.
    shown.removeIf([](const QAction *action) { return action->isSeparator(); });
    ASSERT_EQ(shown.size(), std::ssize(buttons));
    for (qsizetype place = 0; place < shown.size(); ++place) {
        const auto &expected = buttons[place];
        SCOPED_TRACE(expected.command);
        const QAction &button = *shown[place];
        const int data = button.data().toInt();
        EXPECT_EQ(ActionDispatch::CommandId(data) > 0 ? ActionDispatch::CommandId(data) : data, expected.command);
        EXPECT_EQ(button.toolTip(), expected.tip);
        EXPECT_EQ(button.statusTip(), expected.status);
        // The tool button is asked as well as the action, since the widget's tip is the one that
        // appears under the mouse.
        EXPECT_EQ(qobject_cast<QToolButton *>(Toolbar().widgetForAction(shown[place]))->toolTip(), expected.tip);
    }
    // The menu entry that is also a button keeps its own text, accelerator and all.
    for (const QAction *entry : Menu(QStringLiteral("&View")).actions())
        if (entry->data().toInt() == 32772) {
            EXPECT_EQ(entry->text(), QStringLiteral("&Reload All Data"));
        }
}

TEST_P(MenuBarRules, TheWholeToolbarFitsAFrame1400PixelsWide)
{
    frame->resize(1400, 800);
    // The frame must be on screen before the extension button is judged: in a hidden window
    // isVisible() is false for every child, and the check would pass whatever the width.
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_LE(Toolbar().sizeHint().width(), 1400);
    // The extension button ("»") appears only when buttons do not fit.
    for (QToolButton *tool : Toolbar().findChildren<QToolButton *>())
        if (tool->objectName() == QLatin1String("qt_toolbar_ext_button")) {
            EXPECT_FALSE(tool->isVisible());
        }
    // A picture is saved only when the variable names a file, so an ordinary run writes nothing.
    const QString shot = qEnvironmentVariable("VTX_TOOLBAR_SHOT");
    if (!shot.isEmpty())
        frame->grab().save(shot);
}

// Checks the buttons twice in each case, against a fixed set and against the menu. The fixed set
// catches both being wrong together, the menu comparison catches the two drifting apart.
TEST_P(MenuBarRules, AToolbarButtonCanBeClickedExactlyWhileTheMenuOffersItsEntry)
{
    doc->m_nPlanningMethod = vuvidovur::board::kPlanningMethodByOrder;
    const struct
    {
        const char *name;
        std::function<void()> select;
        std::set<int> enabled;
    } cases[] = {
        {"nothing selected", [] {}, {}},
        {"planned order bar",
         [this] { emit gantt().BarSelected(PutOnChart(Order(SO2), A)); },
         {D::Appointment, D::Release}},
        {"released order bar",
         [this] { emit gantt().BarSelected(PutOnChart(Order(SO3), B)); },
         {D::Interrupt, D::Appointment}},
        {"interrupted queue row",
         [this] {
             PutInQueue(Order(SO7));
             vtxtest::QueueTable(queue()).setFocus();
             queue().SelectRow(0);
         },
         {D::RemoveInterruption, D::Appointment}},
        // The chart's bar stays selected, but the queue is the active view now.
        {"queue active without a row",
         [this] {
             emit gantt().BarSelected(PutOnChart(Order(SO2), A));
             // Lets the bar's selection take effect first, so that the buttons have to be switched
             // off again when the queue becomes active.
             QApplication::processEvents();
             vtxtest::QueueTable(queue()).setFocus();
         },
         {}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        view().ResetSelection();
        queue().RemoveAllRows();
        gantt().setFocus();
        // Settles the reset before the new selection is made, so that the buttons have to change
        // because of the case and not because of an update still pending.
        QApplication::processEvents();
        row.select();
        QApplication::processEvents();
        const std::set<int> enabled = EnabledButtons();
        EXPECT_EQ(enabled, row.enabled);
        std::set<int> offered = Offered(QStringLiteral("&Actions"));
        // For the planned order bar the menu offers Appointment, Unassign, Release and Transfer;
        // without the two that have no button, Appointment and Release remain.
        offered.erase(D::Transfer);
        offered.erase(D::Unassign);
        EXPECT_EQ(enabled, offered);
    }
}

// Takes one order through an interruption and back by mouse clicks alone, first from the chart and
// then from the queue, after two clicks that must do nothing.
TEST_P(MenuBarRules, ClickingAToolbarButtonRunsItsActionOnTheActiveViewsSelection)
{
    const qint16 bar = PutOnChart(Order(SO3));
    gantt().setFocus();
    QApplication::processEvents();
    erpCalls.clear();

    // A button that cannot be clicked runs nothing.
    QTest::mouseClick(&Button(D::Interrupt), Qt::LeftButton);
    EXPECT_TRUE(erpCalls.isEmpty()) << erpCalls.join(u'\n').toStdString();

    // Nor does a button whose state still shows a selection that was dropped without a signal.
    emit gantt().BarSelected(bar);
    QApplication::processEvents();
    ASSERT_TRUE(Button(D::Interrupt).isEnabled());
    // No events run between this reset and the click, so the button is still enabled when it is
    // pressed. The action has to look at the selection again when it runs instead of relying on
    // the button's state.
    view().ResetSelection();
    QTest::mouseClick(&Button(D::Interrupt), Qt::LeftButton);
    EXPECT_TRUE(erpCalls.isEmpty()) << erpCalls.join(u'\n').toStdString();

    emit gantt().BarSelected(bar);
    QApplication::processEvents();
    QTest::mouseClick(&Button(D::Interrupt), Qt::LeftButton);
    EXPECT_EQ(QueueOrders(), QStringList{SO3});
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO3), Filled("osta=15 emno={A} ityn=1 appo=0 09:00-10:00"));
    QApplication::processEvents();
    // The order has left the chart: nothing is left to interrupt.
    EXPECT_FALSE(Button(D::Interrupt).isEnabled());

    // The interrupted order is now a queue row, so the queue must be active with that row selected
    // before the button for removing the interruption can act on it.
    vtxtest::QueueTable(queue()).setFocus();
    queue().SelectRow(0);
    QApplication::processEvents();
    QTest::mouseClick(&Button(D::RemoveInterruption), Qt::LeftButton);
    EXPECT_EQ(QueueOrders(), QStringList{});
    // The order is back to how it began: ityn is 0 again, with the same engineer and hours as
    // before the interruption.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO3), Filled("osta=15 emno={A} ityn=0 appo=0 09:00-10:00"));
    EXPECT_EQ(frame->m_bBusy, 0);
}

// The fixture takes an engine and a flow case as its parameters. These tests bring their own
// steps, so a single named case with empty fields is enough to run each of them once per engine.
const FlowCase kScenario[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Board, MenuBarRules,
                         ::testing::Combine(::testing::Values(odbc::Engine::SQLite, odbc::Engine::PostgreSQL),
                                            ::testing::ValuesIn(kScenario)),
                         [](const auto &info) {
                             // The name is made from the engine alone, which is unique only while
                             // there is one scenario. A second entry in kScenario would give two
                             // instances the same name, which GoogleTest does not accept.
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
