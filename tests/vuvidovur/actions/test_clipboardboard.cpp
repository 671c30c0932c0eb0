// Cut, Copy, Paste and Find as the main window runs them: through the action codes on the
// chart's selected bar or the queue's row, over the application's clipboard, shown on the
// chart and in the queue afterwards.

#include "boardflow.h"

#include "erp/row.h"
#include "erp/store.h"
#include "erp/tables.h"
#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/mainwindow/chartmenus.h"
#include "vuvidovur/mainwindow/clipboardcommands.h"
#include "vuvidovur/mainwindow/queuecontextmenu.h"
#include "vuvidovur/records/transfermime.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

#include <functional>

using namespace actionflow;

namespace {

// Runs the clipboard commands against a live main frame and compares what the chart, the queue,
// the ERP store, the message boxes and the clipboard hold afterwards. A typical test places work,
// selects it through the chart's signal or the queue's selection, runs Cut, picks a target and
// runs Paste; that order matters, because Cut acts on the selection of the moment and Paste on the
// one made after it. The tests share the fixture's frame, document and recorded boxes, and the
// application clipboard, which outlives a single test. The suite runs once per database engine.
const QString SO1 = QStringLiteral("SO9000001"), SO2 = QStringLiteral("SO9000002"), SO3 = QStringLiteral("SO9000003"),
              SO4 = QStringLiteral("SO9000004"), SO5 = QStringLiteral("SO9000005"), SO7 = QStringLiteral("SO9000007");
// Format name a cut order is looked up by. The broken-data test offers its bytes under the same
// name, so that Paste tries to read them as a board record.
const QString kOrderFormat = QStringLiteral("VTX 2.1 OBE");

// Adds to the board fixture what the clipboard tests repeat: an empty clipboard at the start, a
// checked Cut, and ways to read the Edit menu and the chart's context menu without opening them on
// the screen.
class ClipboardOnTheBoard : public BoardFlow
{
protected:
    void SetUp() override
    {
        BoardFlow::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so control comes back
        // here even then. Without a document there is no board to prepare.
        if (!doc)
            return;
        // Tests start with orders shown by engineer; those that need another view type switch to
        // it themselves.
        view().State().viewType = CMainFrame::OrdersByEngineer;
        // The clipboard belongs to the application, not to the frame. A record left by an earlier
        // test would make ClipboardOffers true before this test has cut anything.
        QGuiApplication::clipboard()->clear();
    }

    bool OnRow(const QString &orno, const QString &engineer) { return BarOf(orno, engineer) >= 0; }
    static bool ClipboardOffers(const QString &format)
    {
        // The clipboard may give a null pointer for its data; that counts as the format not being
        // offered.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(format);
    }
    // Selects the bar and cuts it, then checks that the record has reached the clipboard. The bar
    // itself stays on the chart until a paste succeeds. The fatal assertion ends only this helper,
    // so a test goes on after a failed Cut, with the failure recorded.
    void CutBar(qint16 bar)
    {
        emit gantt().BarSelected(bar);
        frame->ExecuteActionCode(ActionDispatch::Cut);
        ASSERT_TRUE(ClipboardOffers(kOrderFormat));
    }
    // The Edit menu's entry of an action code, in the state the menu shows it.
    QAction *EditEntry(int code)
    {
        for (QAction *menuAction : frame->menuBar()->actions()) {
            QMenu *menu = menuAction->menu();
            // The title is compared with its mnemonic mark, so "Edit" without the ampersand would
            // not match. Menu bar actions that open no menu are passed over.
            if (!menu || menuAction->text() != QLatin1String("&Edit"))
                continue;
            // The entries are read only after the signal that precedes opening, so that whatever
            // listens to it can bring their enabled state up to date. An entry without data reads
            // as code 0, so the lookup suits nonzero codes only.
            emit menu->aboutToShow();
            for (QAction *entry : menu->actions())
                if (entry->data().toInt() == code)
                    return entry;
        }
        return nullptr;
    }
    // Whether the chart's context menu at an engineer's row (a row without bars) offers Paste.
    bool RowMenuOffersPaste(const QString &engineer)
    {
        // The right click comes before BuildMenu so that the menu is built for this row. The point
        // lies late in the day, at 23:00, and must be on the visible chart: callers show the day
        // first.
        const QPoint point = ChartPoint(engineer, 23, 0);
        QTest::mousePress(&gantt(), Qt::RightButton, {}, point);
        QTest::mouseRelease(&gantt(), Qt::RightButton, {}, point);
        const std::unique_ptr<QMenu> menu = frame->findChild<ChartContextMenus *>()->BuildMenu();
        // A fatal assertion cannot stand in a function that returns a value. A null menu is
        // therefore reported here and then treated as an empty list, which ends in the failure
        // below instead of a crash.
        EXPECT_TRUE(menu);
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->data().toInt() == ChartContextMenus::Paste)
                return item->isEnabled();
        ADD_FAILURE() << "no Paste entry";
        return false;
    }
};

TEST_P(ClipboardOnTheBoard, ACutBarPastedOnAnotherEngineersRowMovesThere)
{
    CutBar(PutOnChart(Order(SO2), A));
    EXPECT_TRUE(frame->Clipboard().IsPasteAvailable());
    // The row click names the paste's target. It replaces the selection on A's row that the Cut
    // was made from.
    emit gantt().RowClicked(RowOf(B), 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);

    // value(0) gives an empty string when no box was shown, so the comparison fails cleanly
    // instead of reading past the end of the list.
    EXPECT_EQ(boxes.shown.value(0), vuvidovur::actions::Text(vuvidovur::actions::text::SaveOrder));
    EXPECT_FALSE(OnRow(SO2, A));
    EXPECT_TRUE(OnRow(SO2, B));
    // Only the first two fields are compared: "osta=10 emno={B} ityn=0 appo=0 15:00-17:00" is cut
    // down to "osta=10 emno={B}". The target was not clicked at a set minute here, so the times
    // are left to the tests that do so.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2).section(u' ', 0, 1), Filled("osta=10 emno={B}"));
    EXPECT_FALSE(frame->Clipboard().IsPasteAvailable()) << "a cut record is pasted once";
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(ClipboardOnTheBoard, AnEngineerWhoShowsTheOrderKeepsOneBarOfIt)
{
    // B shows the order before A's bar of it is cut. Pasting on B could thus leave two bars of SO5
    // there; the test expects a message, A's bar gone and a single bar on B.
    PutOnChart(Order(SO5), B);
    CutBar(PutOnChart(Order(SO5), A));
    emit gantt().RowClicked(RowOf(B), 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);

    EXPECT_TRUE(boxes.shown.contains(vuvidovur::actions::Text(59430))) << boxes.shown.join(u'|').toStdString();
    EXPECT_FALSE(OnRow(SO5, A));
    // The search gets a record with nothing but the order number filled in, so bars are matched
    // without regard to engineer or times.
    ServiceOrderRec order;
    order.orno = SO5;
    const std::vector<qint16> bars = gantt().FindAllBarsOfOrder(order);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(gantt().BarRow(bars[0]), RowOf(B));
}

TEST_P(ClipboardOnTheBoard, ARefusedPasteLeavesTheCutBarWhereItWas)
{
    CutBar(PutOnChart(Order(SO2), A));
    // Meanwhile the order was completed in the ERP: it refuses to move it.
    std::optional<erp::Row> completed = erp->store->find(erp::table::orders(), {SO2});
    // The store is changed directly and only after the Cut, so the board still holds the order as
    // it was when cut and learns of the new status from the ERP's refusal.
    ASSERT_TRUE(completed);
    completed->set("osta", 20);
    erp->store->update(*completed);
    emit gantt().RowClicked(RowOf(B), 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);

    EXPECT_TRUE(boxes.shown.contains(vuvidovur::actions::Text(vuvidovur::actions::text::OrderNotSaved)))
        << boxes.shown.join(u'|').toStdString();
    EXPECT_TRUE(OnRow(SO2, A));
    EXPECT_FALSE(OnRow(SO2, B));
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(ClipboardOnTheBoard, ACutBarPastedIntoTheQueueLeavesTheChart)
{
    CutBar(PutOnChart(Order(SO2), A));
    // Paste goes to the view that has the focus. A widget gets the focus only in an active window,
    // so the frame is shown and activated first, and the events are processed before the command
    // runs.
    frame->show();
    QApplication::setActiveWindow(frame.get());
    vtxtest::QueueTable(frame->ListView()).setFocus();
    QApplication::processEvents();
    frame->ExecuteActionCode(ActionDispatch::Paste);

    EXPECT_EQ(QueueOrders(), QStringList{SO2});
    EXPECT_FALSE(OnRow(SO2, A));
    // Back in the queue the order has osta=5 and no engineer: the text after "emno=" is empty.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2).section(u' ', 0, 1), QStringLiteral("osta=5 emno="));
}

TEST_P(ClipboardOnTheBoard, BrokenClipboardDataIsRefusedWithAMessageAndChangesNothing)
{
    PutOnChart(Order(SO2), A);
    auto *data = new QMimeData;
    // The length is given because the literal starts with a zero byte; taken as a plain C string
    // it would make an empty array.
    data->setData(QStringLiteral("VTX 2.1 OBE"), QByteArray("\x00\x00\x00\xff\xff\xff\xff", 7));
    // The clipboard takes ownership of the data object, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    emit gantt().RowClicked(RowOf(B), 0);
    // Placing the bar may have called the ERP. Clearing the record here makes the later check
    // speak of the paste alone.
    erpCalls.clear();
    frame->ExecuteActionCode(ActionDispatch::Paste);

    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].startsWith(QLatin1String("The clipboard record cannot be pasted")))
        << boxes.shown[0].toStdString();
    EXPECT_TRUE(erpCalls.isEmpty());
    EXPECT_TRUE(OnRow(SO2, A));
}

TEST_P(ClipboardOnTheBoard, FindLocatesAndSelectsTheOrdersBar)
{
    // A second order on another row makes sure that Find picks SO2's bar and not simply the first
    // one on the chart.
    PutOnChart(Order(SO4), A);
    const qint16 bar = PutOnChart(Order(SO2), B);
    // The clock is read before the search and again after it, and the selection time must lie
    // between the two readings. This needs no fixed tolerance.
    const double before = core::OleDateTime::currentLocal().days();
    EXPECT_TRUE(frame->PlanningView().LocateOrderInGantt(SO2, {}, {}));
    EXPECT_EQ(frame->PlanningView().SelectedBar(), bar);
    EXPECT_EQ(frame->PlanningView().SelectedRow(), RowOf(B));
    // The selection time is that of the selection, as after a click: a paste lands there.
    EXPECT_GE(frame->PlanningView().SelectionTime().days(), before);
    EXPECT_LE(frame->PlanningView().SelectionTime().days(), core::OleDateTime::currentLocal().days());
    // An unknown number and an empty one both give false.
    EXPECT_FALSE(frame->PlanningView().LocateOrderInGantt(QStringLiteral("SO9999999"), {}, {}));
    EXPECT_FALSE(frame->PlanningView().LocateOrderInGantt({}, {}, {}));
}

TEST_P(ClipboardOnTheBoard, TheQueueMenuOffersPasteForTheRecordsItsViewTypeTakes)
{
    CListCtrlView &queue = frame->ListView();
    queue.SetViewContext(CMainFrame::ActivitiesByOrder, SO2);
    queue.BuildActivityColumns();
    const ActivityRec activity = Line(QStringLiteral("SO9000001"), 1, 0);
    // The activity is put both in the document's list and in the visible table, then its row is
    // selected, so the menu is filled for a real row.
    doc->m_queueActivities.Add(activity);
    queue.InsertActivityItem(0, activity);
    queue.SelectRow(0);
    // Puts a record that carries only a view type on the clipboard, fills the queue's menu and
    // returns the paste state. The state must be read after Fill, which is run anew for every
    // record. In an ActivitiesByOrder queue, records of the two view types by order and by
    // engineer give 1, the other two tried give 0.
    const auto offered = [&](int viewType) {
        CTransferData record;
        record.m_nViewType = viewType;
        QString error;
        EXPECT_TRUE(clipboard::PutOnClipboard(record, error)) << error.toStdString();
        QMenu menu;
        frame->QueueMenu().Fill(menu);
        return queue.CommandStates().paste;
    };
    EXPECT_EQ(offered(CMainFrame::ActivitiesByOrder), 1);
    EXPECT_EQ(offered(CMainFrame::ActivitiesByEngineer), 1);
    EXPECT_EQ(offered(CMainFrame::ActivitiesByObjects), 0);
    EXPECT_EQ(offered(CMainFrame::OrdersByEngineer), 0);
}

TEST_P(ClipboardOnTheBoard, CutAndCopyRunOnlyWhereTheSelectedBarAllowsThem)
{
    const qint16 planned = PutOnChart(Order(SO2), A), completed = PutOnChart(Order(SO4), B);
    // In view type 0 an order is cut, never copied; a completed order is not even cut.
    const struct
    {
        qint16 bar;
        int code;
        bool runs;
    } cases[] = {
        {planned, ActionDispatch::Cut, true},
        {planned, ActionDispatch::Copy, false},
        {completed, ActionDispatch::Cut, false},
        {completed, ActionDispatch::Copy, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.bar << " code " << c.code);
        // The first case leaves a record on the clipboard. Without clearing it, the Copy case that
        // follows would find the format although nothing was copied.
        QGuiApplication::clipboard()->clear();
        emit gantt().BarSelected(c.bar);
        EXPECT_EQ(EditEntry(c.code)->isEnabled(), c.runs);
        // The code is run even when the entry is disabled, so the command itself has to refuse,
        // not just the menu.
        frame->ExecuteActionCode(c.code); // the menu entry's and the key's road
        EXPECT_EQ(ClipboardOffers(kOrderFormat), c.runs);
    }
}

TEST_P(ClipboardOnTheBoard, APasteSwitchesCutOffUntilABarIsSelectedAgain)
{
    const qint16 bar = PutOnChart(Order(SO2), A);
    CutBar(bar);
    // The ERP refuses the paste, so the bar and the selection stay.
    std::optional<erp::Row> completed = erp->store->find(erp::table::orders(), {SO2});
    ASSERT_TRUE(completed);
    completed->set("osta", 20);
    erp->store->update(*completed);
    emit gantt().RowClicked(RowOf(B), 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);
    // Both conditions are needed for the rest: with the bar still selected, a disabled Cut cannot
    // come from a lost selection, and with the clipboard empty, a later record can only come from
    // a new Cut.
    ASSERT_EQ(view().SelectedBar(), bar);
    ASSERT_FALSE(ClipboardOffers(kOrderFormat));

    EXPECT_FALSE(EditEntry(ActionDispatch::Cut)->isEnabled());
    frame->ExecuteActionCode(ActionDispatch::Cut);
    EXPECT_FALSE(ClipboardOffers(kOrderFormat)) << "Cut ran while the paste had switched it off";

    // Selecting the same bar again is enough to switch Cut on, though the store now holds the
    // order with osta=20.
    emit gantt().BarSelected(bar);
    EXPECT_TRUE(EditEntry(ActionDispatch::Cut)->isEnabled());
    frame->ExecuteActionCode(ActionDispatch::Cut);
    EXPECT_TRUE(ClipboardOffers(kOrderFormat));
}

TEST_P(ClipboardOnTheBoard, ChoosingAViewTypeForgetsTheLastCutOrCopy)
{
    ShowTheDay(0);
    CutBar(PutOnChart(Order(SO2), A));
    EXPECT_EQ(std::pair(frame->Clipboard().m_bCutMade, frame->Clipboard().m_bCopyMade), std::pair(1, 0));
    // Another program took the clipboard: the chart still offers Paste after this board's Cut.
    QGuiApplication::clipboard()->setText(QStringLiteral("text of another program"));
    EXPECT_TRUE(RowMenuOffersPaste(B));

    // Loading a view resets both marks. The text on the clipboard is no board record, so with the
    // marks gone nothing is left that would offer Paste.
    frame->LoadView(CMainFrame::ActivitiesByEngineer);
    EXPECT_EQ(std::pair(frame->Clipboard().m_bCutMade, frame->Clipboard().m_bCopyMade), std::pair(0, 0));
    // The row of B is clicked next and must exist in the newly loaded view; only engineers without
    // a row get one, to avoid duplicates.
    for (const QString &code : {A, B, C})
        if (RowOf(code) < 0) {
            EmployeeRec engineer;
            engineer.emno = code;
            gantt().AddEngineerRow(engineer);
        }
    ShowTheDay(0);
    EXPECT_FALSE(RowMenuOffersPaste(B));

    // An activity line in the view by engineer can be copied, unlike an order in the view of
    // orders, so this Copy sets the second mark and leaves the first at 0.
    emit gantt().BarSelected(PutOnChart(Line(SO5, 1, 1)));
    frame->ExecuteActionCode(ActionDispatch::Copy);
    EXPECT_EQ(std::pair(frame->Clipboard().m_bCutMade, frame->Clipboard().m_bCopyMade), std::pair(0, 1));
}

TEST_P(ClipboardOnTheBoard, QueueRowsFlashAgainWhereTheyStandAfterAPasteFromTheQueue)
{
    ShowTheDay(0);
    doc->m_settings.flyn = 1;
    doc->m_settings.ftna = 10000; // every planned start of the scenario is due
    for (const QString &orno : {SO1, SO2, SO5})
        PutInQueue(Order(orno));
    // Turns the flashing row numbers into the order numbers now standing in those rows. A row
    // number beyond the table becomes a readable text instead of an invalid cell access.
    const auto flashingOrders = [this] {
        QStringList ornos;
        for (const queueflashing::FlashRow &flash : queue().FlashRows())
            ornos << (flash.row < queue().GetItemCount() ? queue().CellText(flash.row, queuelayouts::OrderNumberColumn)
                                                         : QStringLiteral("no row %1").arg(flash.row));
        return ornos;
    };
    // The timer's handler is called directly, so the test need not wait for the timer.
    frame->OnTimer(CMainFrame::FlashTimer);
    ASSERT_EQ(frame->m_bListFlashing, 1);
    ASSERT_EQ(flashingOrders(), (QStringList{SO2, SO5}));

    // SO1, which does not flash, is cut from the queue's first row and pasted onto B's row.
    vtxtest::QueueTable(queue()).setFocus();
    queue().SelectRow(0);
    QApplication::processEvents();
    frame->ExecuteActionCode(ActionDispatch::Cut);
    ASSERT_TRUE(ClipboardOffers(kOrderFormat));
    gantt().setFocus(); // a click on the chart makes it the active view
    QApplication::processEvents();
    emit gantt().RowClicked(RowOf(B), 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);

    ASSERT_EQ(QueueOrders(), (QStringList{SO2, SO5})) << boxes.shown.join(u'|').toStdString();
    EXPECT_TRUE(OnRow(SO1, B));
    // SO2 and SO5 flash in rows 1 and 2 while SO1 stands in row 0. Once SO1 has left they stand in
    // rows 0 and 1; row numbers kept from before would read as SO5 and "no row 2".
    EXPECT_EQ(flashingOrders(), (QStringList{SO2, SO5}));
}

TEST_P(ClipboardOnTheBoard, OrderActivitiesLooksForTheOrderWhereFindWasAskedToLook)
{
    // view type, order typed, "Unassigned Queue" ticked -> the activities of the order are shown
    const struct
    {
        int viewType;
        QString orno;
        bool searchQueue;
        bool shown;
    } cases[] = {
        {CMainFrame::OrdersByEngineer, SO1, true, true},
        {CMainFrame::OrdersByEngineer, SO1, false, false},
        {CMainFrame::OrdersByEngineer, SO2, false, true},
        {CMainFrame::OrdersByEngineer, SO2, true, false},
        {CMainFrame::OrdersByEngineer, QString(), true, false},
        // Activities by engineer: the planning database knows every order.
        {CMainFrame::ActivitiesByEngineer, SO4, false, true},
        {CMainFrame::ActivitiesByEngineer, QStringLiteral("SO9999999"), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewType << " " << c.orno.toStdString() << " queue " << c.searchQueue);
        // Set again for each case, because a case that succeeds leaves the frame in
        // ActivitiesByOrder.
        SetViewType(c.viewType);
        // SO1 waits in the queue, SO2 is on the chart.
        doc->m_queueOrders = CServiceOrderList();
        doc->m_queueOrders.Add(Order(SO1));
        doc->m_ganttOrders = CServiceOrderList();
        doc->m_ganttOrders.Add(Order(SO2));
        frame->m_strActivityViewOrder.clear();
        boxes.shown.clear();

        frame->Clipboard().ShowOrderActivities(c.orno, c.searchQueue);
        if (c.shown) {
            EXPECT_EQ(frame->m_nViewType, CMainFrame::ActivitiesByOrder);
            EXPECT_EQ(frame->m_strActivityViewOrder, c.orno);
            EXPECT_EQ(boxes.shown, QStringList());
        } else {
            EXPECT_EQ(frame->m_nViewType, c.viewType);
            EXPECT_EQ(boxes.shown, QStringList{vuvidovur::actions::Text(59448)});
        }
    }
}

// A cut bar pasted where the dispatcher clicked: on another engineer or on its own row, in each
// view type. The ERP, the planning database and the bar all take the minute under the click,
// and the bar keeps the work's length. Each case plans other work, or plans it anew.
TEST_P(ClipboardOnTheBoard, ACutBarPastedWhereTheDispatcherClickedStandsThereInEveryViewType)
{
    ShowTheWorkingDay(0);
    // The paste changes the line's engineer, so the search afterwards needs a line with the new
    // one: SO7 is placed with A and looked up with B.
    const auto lineOn = [this](const QString &orno, const QString &engineer) {
        ActivityRec line = Line(orno, 1, 1);
        line.assignmentEmno = engineer;
        return line;
    };
    const auto addConfigurationRow = [this](const QString &code) {
        ConfigurationRec configuration;
        configuration.ccfg = code;
        gantt().AddConfigurationRow(configuration);
        return gantt().CurrentRow();
    };
    const struct
    {
        const char *name;
        // A function and not a ready bar, because the work may be placed only after the loop has
        // switched to the case's view type.
        int viewType;
        // Puts the work on the chart; gives its bar and the row the paste is clicked on.
        std::function<std::pair<qint16, qint16>()> place;
        int hour;
        // The bar of the work on the target row afterwards.
        std::function<qint16(qint16 row)> barOn;
        QString stored;
        const char *expectedStored; // none: the stored text starts with the time clicked
    } cases[] = {
        {"order onto another engineer", CMainFrame::OrdersByEngineer,
         [this] { return std::pair(PutOnChart(Order(SO2), A), RowOf(B)); }, 15,
         [this](qint16 row) { return gantt().FindOrderBarOnRow(row, Order(SO2)); }, QStringLiteral("order ") + SO2,
         "osta=10 emno={B} ityn=0 appo=0 15:00-17:00"},
        {"order on its own row", CMainFrame::OrdersByEngineer,
         [this] { return std::pair(PutOnChart(Order(SO5), A), RowOf(A)); }, 15,
         [this](qint16 row) { return gantt().FindOrderBarOnRow(row, Order(SO5)); }, QStringLiteral("order ") + SO5,
         "osta=10 emno={A} ityn=0 appo=0 15:00-16:00"},
        {"activity line on its own row", CMainFrame::ActivitiesByEngineer,
         [&] { return std::pair(PutOnChart(lineOn(SO3, A)), RowOf(A)); }, 15,
         [&](qint16 row) { return gantt().FindActivityBarOnRow(row, lineOn(SO3, A)); }, QStringLiteral("lines ") + SO3,
         "1:1:{A}:15:00-16:00"},
        {"activity line onto another engineer, by order", CMainFrame::ActivitiesByOrder,
         [&] { return std::pair(PutOnChart(lineOn(SO7, A)), RowOf(B)); }, 15,
         [&](qint16 row) { return gantt().FindActivityBarOnRow(row, lineOn(SO7, B)); }, QStringLiteral("lines ") + SO7,
         "1:1:{B}:15:00-16:00"},
        {"order by configuration", CMainFrame::OrdersByConfiguration,
         [&] {
             // The cases share one ERP and run in order. SO2 went to B in the first case, so this
             // one expects emno={B} although only the time changes here, from 15:00 to 13:00.
             const qint16 row = addConfigurationRow(configuration);
             doc->m_ganttOrders.Add(Order(SO2));
             return std::pair(gantt().InsertOrderBar(row, Order(SO2)), row);
         },
         13, [this](qint16 row) { return gantt().FindOrderBarOnRow(row, Order(SO2)); }, QStringLiteral("order ") + SO2,
         "osta=10 emno={B} ityn=0 appo=0 13:00-15:00"},
        {"activity by objects", CMainFrame::ActivitiesByObjects,
         [this] {
             // The object row takes its three key fields from the activity, so that the bar stands
             // on the row of its own object.
             const ActivityRec activity = Line(SO5, 1, 0);
             ObjectRec object;
             object.ccfg = activity.ccfg;
             object.crob = activity.crob;
             object.oseq = activity.oseq;
             gantt().AddObjectRow(object);
             const qint16 row = gantt().CurrentRow();
             doc->m_ganttActivities.Add(activity);
             return std::pair(gantt().InsertActivityBar(row, activity), row);
         },
         12, [this](qint16 row) { return gantt().FindActivityBarOnRow(row, Line(SO5, 1, 0)); },
         QStringLiteral("activity ") + SO5 + QStringLiteral("/1"), "asta=10 appo=0 12:00-13:00"},
        {"planned activity by configuration", CMainFrame::PlansByConfiguration,
         [&] {
             const PlannedActivityRec plan = Plan();
             // AddPlannedActivityBar is given no row, so the row for the plan's ccfg is added
             // beforehand and also serves as the paste's target.
             const qint16 row = addConfigurationRow(plan.ccfg);
             doc->m_plannedActivities.Add(plan);
             return std::pair(gantt().AddPlannedActivityBar(plan), row);
         },
         14, [this](qint16 row) { return gantt().FindPlannedActivityBarOnRow(row, Plan()); }, QStringLiteral("plan"),
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetViewType(c.viewType);
        const auto [bar, target] = c.place();
        ASSERT_GE(bar, 0);
        // Measured before the Cut, since the paste may replace this bar. For SO2 it is two hours,
        // so a click at 15:00 must end at 17:00.
        const double lengthDays = vuvidovur::board::ChartTimeFromText(gantt().BarFinish(bar)).days()
                                  - vuvidovur::board::ChartTimeFromText(gantt().BarStart(bar)).days();
        emit gantt().BarSelected(bar);
        frame->ExecuteActionCode(ActionDispatch::Cut);
        // The click comes after the Cut and sets both row and minute, even where the target is the
        // row the work already stands on.
        ClickRowAt(target, c.hour, 0);
        frame->ExecuteActionCode(ActionDispatch::Paste);

        const qint16 pasted = c.barOn(target);
        ASSERT_GE(pasted, 0);
        const QString clicked = QStringLiteral("%1:00").arg(c.hour, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(StartOf(pasted), clicked + QStringLiteral(":00"));
        const core::OleDateTime finish = vuvidovur::board::ChartTimeFromText(gantt().BarFinish(pasted));
        // Compared as local date and time rather than as fractions of a day, where adding the
        // length could leave a tiny rounding difference.
        EXPECT_EQ(finish.toLocal(), core::OleDateTime(At(c.hour, 0).days() + lengthDays).toLocal());
        const QString stored = Describe(c.stored);
        if (c.expectedStored)
            EXPECT_EQ(stored, Filled(QLatin1String(c.expectedStored)));
        else
            EXPECT_TRUE(stored.startsWith(clicked + u'-')) << stored.toStdString();
        // The next case starts from chart lists of its own.
        gantt().DeleteBar(pasted);
        doc->m_ganttOrders.RemoveAll();
        doc->m_ganttActivities.RemoveAll();
        doc->m_plannedActivities.RemoveAll();
    }
}

// A queue row cut and pasted onto the chart lands at the minute clicked and lasts its work.
TEST_P(ClipboardOnTheBoard, AQueueRowPastedWhereTheDispatcherClickedLastsItsWork)
{
    ShowTheWorkingDay(0);
    PutInQueue(Order(SO1));
    vtxtest::QueueTable(queue()).setFocus();
    queue().SelectRow(0);
    QApplication::processEvents();
    frame->ExecuteActionCode(ActionDispatch::Cut);
    ASSERT_TRUE(ClipboardOffers(kOrderFormat));
    // The queue had the focus for the Cut; moving it to the chart makes the chart the view that
    // receives the paste.
    gantt().setFocus();
    ClickRowAt(RowOf(B), 15, 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);

    const qint16 bar = BarOf(SO1, B);
    ASSERT_GE(bar, 0);
    EXPECT_EQ(StartOf(bar), QStringLiteral("15:00:00"));
    EXPECT_NE(FinishOf(bar), QStringLiteral("15:00:00")) << "the work has a length";
    EXPECT_TRUE(Describe(QStringLiteral("order ") + SO1).startsWith(Filled("osta=10 emno={B} ityn=0 appo=0 15:00-")))
        << Describe(QStringLiteral("order ") + SO1).toStdString();
}

// The fixture's parameter pairs an engine with a flow case. These tests use no flow case, so a
// single placeholder fills that half and each test runs once per engine.
const FlowCase kNoCase[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Board, ClipboardOnTheBoard,
                         ::testing::Combine(vtxtest::bothEngines(), ::testing::ValuesIn(kNoCase)),
                         [](const auto &info) {
                             // The engine's name alone is unique only while kNoCase has one
                             // element; a second one would produce duplicate test names, which
                             // GoogleTest rejects.
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
