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

using namespace actionflow;

namespace {

const QString SO1 = QStringLiteral("SO9000001"), SO2 = QStringLiteral("SO9000002"), SO4 = QStringLiteral("SO9000004"),
              SO5 = QStringLiteral("SO9000005");
const QString kOrderFormat = QStringLiteral("VTX 2.1 OBE");

class ClipboardOnTheBoard : public BoardFlow
{
protected:
    void SetUp() override
    {
        BoardFlow::SetUp();
        if (!doc)
            return;
        view().State().viewType = CMainFrame::OrdersByEngineer;
        QGuiApplication::clipboard()->clear();
    }

    bool OnRow(const QString &orno, const QString &engineer) { return BarOf(orno, engineer) >= 0; }
    static bool ClipboardOffers(const QString &format)
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(format);
    }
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
            if (!menu || menuAction->text() != QLatin1String("&Edit"))
                continue;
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
        const QPoint point = ChartPoint(engineer, 23, 0);
        QTest::mousePress(&gantt(), Qt::RightButton, {}, point);
        QTest::mouseRelease(&gantt(), Qt::RightButton, {}, point);
        const std::unique_ptr<QMenu> menu = frame->findChild<ChartContextMenus *>()->BuildMenu();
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
    emit gantt().RowClicked(RowOf(B), 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);

    EXPECT_EQ(boxes.shown.value(0), vuvidovur::actions::Text(vuvidovur::actions::text::SaveOrder));
    EXPECT_FALSE(OnRow(SO2, A));
    EXPECT_TRUE(OnRow(SO2, B));
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2).section(u' ', 0, 1), Filled("osta=10 emno={B}"));
    EXPECT_FALSE(frame->Clipboard().IsPasteAvailable()) << "a cut record is pasted once";
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(ClipboardOnTheBoard, AnEngineerWhoShowsTheOrderKeepsOneBarOfIt)
{
    PutOnChart(Order(SO5), B);
    CutBar(PutOnChart(Order(SO5), A));
    emit gantt().RowClicked(RowOf(B), 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);

    EXPECT_TRUE(boxes.shown.contains(vuvidovur::actions::Text(59430))) << boxes.shown.join(u'|').toStdString();
    EXPECT_FALSE(OnRow(SO5, A));
    ServiceOrderRec order;
    order.orno = SO5;
    const std::vector<qint16> bars = gantt().FindAllBarsOfOrder(order);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(gantt().BarRow(bars[0]), RowOf(B));
}

TEST_P(ClipboardOnTheBoard, ARefusedPasteLeavesTheCutBarWhereItWas)
{
    CutBar(PutOnChart(Order(SO2), A));
    // Meanwhile the order was completed in the ERP: it refuses to move it.
    std::optional<erp::Row> completed = erp->store->find(erp::table::orders(), {SO2});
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
    frame->show();
    QApplication::setActiveWindow(frame.get());
    frame->ListView().List().setFocus();
    QApplication::processEvents();
    frame->ExecuteActionCode(ActionDispatch::Paste);

    EXPECT_EQ(QueueOrders(), QStringList{SO2});
    EXPECT_FALSE(OnRow(SO2, A));
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO2).section(u' ', 0, 1), QStringLiteral("osta=5 emno="));
}

TEST_P(ClipboardOnTheBoard, BrokenClipboardDataIsRefusedWithAMessageAndChangesNothing)
{
    PutOnChart(Order(SO2), A);
    auto *data = new QMimeData;
    data->setData(QStringLiteral("VTX 2.1 OBE"), QByteArray("\x00\x00\x00\xff\xff\xff\xff", 7));
    QGuiApplication::clipboard()->setMimeData(data);
    emit gantt().RowClicked(RowOf(B), 0);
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
    PutOnChart(Order(SO4), A);
    const qint16 bar = PutOnChart(Order(SO2), B);
    const double before = core::OleDateTime::currentLocal().days();
    EXPECT_TRUE(frame->PlanningView().LocateOrderInGantt(SO2, {}, {}));
    EXPECT_EQ(frame->PlanningView().SelectedBar(), bar);
    EXPECT_EQ(frame->PlanningView().SelectedRow(), RowOf(B));
    // The selection time is that of the selection, as after a click: a paste lands there.
    EXPECT_GE(frame->PlanningView().SelectionTime().days(), before);
    EXPECT_LE(frame->PlanningView().SelectionTime().days(), core::OleDateTime::currentLocal().days());
    EXPECT_FALSE(frame->PlanningView().LocateOrderInGantt(QStringLiteral("SO9999999"), {}, {}));
    EXPECT_FALSE(frame->PlanningView().LocateOrderInGantt({}, {}, {}));
}

TEST_P(ClipboardOnTheBoard, TheQueueMenuOffersPasteForTheRecordsItsViewTypeTakes)
{
    CListCtrlView &queue = frame->ListView();
    queue.SetViewContext(CMainFrame::ActivitiesByOrder, SO2);
    queue.BuildActivityColumns();
    const ActivityRec activity = Line(QStringLiteral("SO9000001"), 1, 0);
    doc->m_queueActivities.Add(activity);
    queue.InsertActivityItem(0, activity);
    queue.List().selectRow(0);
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
        QGuiApplication::clipboard()->clear();
        emit gantt().BarSelected(c.bar);
        EXPECT_EQ(EditEntry(c.code)->isEnabled(), c.runs);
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
    ASSERT_EQ(view().SelectedBar(), bar);
    ASSERT_FALSE(ClipboardOffers(kOrderFormat));

    EXPECT_FALSE(EditEntry(ActionDispatch::Cut)->isEnabled());
    frame->ExecuteActionCode(ActionDispatch::Cut);
    EXPECT_FALSE(ClipboardOffers(kOrderFormat)) << "Cut ran while the paste had switched it off";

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

    frame->LoadView(CMainFrame::ActivitiesByEngineer);
    EXPECT_EQ(std::pair(frame->Clipboard().m_bCutMade, frame->Clipboard().m_bCopyMade), std::pair(0, 0));
    for (const QString &code : {A, B, C})
        if (RowOf(code) < 0) {
            EmployeeRec engineer;
            engineer.emno = code;
            gantt().AddEngineerRow(engineer);
        }
    ShowTheDay(0);
    EXPECT_FALSE(RowMenuOffersPaste(B));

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
    const auto flashingOrders = [this] {
        QStringList ornos;
        for (const queueflashing::FlashRow &flash : queue().FlashRows())
            ornos << (flash.row < queue().GetItemCount() ? queue().CellText(flash.row, queuelayouts::OrderNumberColumn)
                                                         : QStringLiteral("no row %1").arg(flash.row));
        return ornos;
    };
    frame->OnTimer(CMainFrame::FlashTimer);
    ASSERT_EQ(frame->m_bListFlashing, 1);
    ASSERT_EQ(flashingOrders(), (QStringList{SO2, SO5}));

    // SO1, which does not flash, is cut from the queue's first row and pasted onto B's row.
    queue().List().setFocus();
    queue().List().selectRow(0);
    QApplication::processEvents();
    frame->ExecuteActionCode(ActionDispatch::Cut);
    ASSERT_TRUE(ClipboardOffers(kOrderFormat));
    gantt().setFocus(); // a click on the chart makes it the active view
    QApplication::processEvents();
    emit gantt().RowClicked(RowOf(B), 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);

    ASSERT_EQ(QueueOrders(), (QStringList{SO2, SO5})) << boxes.shown.join(u'|').toStdString();
    EXPECT_TRUE(OnRow(SO1, B));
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

const FlowCase kNoCase[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Board, ClipboardOnTheBoard,
                         ::testing::Combine(vtxtest::bothEngines(), ::testing::ValuesIn(kNoCase)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
