// Cut, Copy, Paste and Find as the main window runs them: through the action codes on the
// chart's selected bar or the queue's row, over the application's clipboard, shown on the
// chart and in the queue afterwards.

#include "actionflow.h"

#include "vuvidovur/actions/actiontexts.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/mainwindow/clipboardcommands.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/queuecontextmenu.h"
#include "vuvidovur/mainwindow/queuelayouts.h"
#include "vuvidovur/records/transfermime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTableWidget>
#include <QTimer>

using namespace actionflow;

namespace {

const QString SO2 = QStringLiteral("SO9000002"), SO4 = QStringLiteral("SO9000004"), SO5 = QStringLiteral("SO9000005");

class ClipboardOnTheBoard : public ActionFlow
{
protected:
    void SetUp() override
    {
        ActionFlow::SetUp();
        if (!doc)
            return;
        frame = std::make_unique<CMainFrame>(*doc);
        frame->m_nViewType = CMainFrame::OrdersByEngineer;
        frame->PlanningView().State().viewType = CMainFrame::OrdersByEngineer;
        for (const QString &code : {A, B}) {
            EmployeeRec engineer;
            engineer.emno = code;
            gantt().AddEngineerRow(engineer);
        }
        frame->ListView().BuildOrderColumns();
        QGuiApplication::clipboard()->clear();
        // The board's message boxes are answered Yes (or OK) and kept.
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->text();
                QAbstractButton *yes = box->button(QMessageBox::Yes);
                (yes ? yes : box->button(QMessageBox::Ok))->click();
            }
        });
        answerer.start(20);
    }
    void TearDown() override
    {
        answerer.stop();
        frame.reset();
        ActionFlow::TearDown();
    }

    vuvidovur::board::CPlanningGantt &gantt() { return frame->PlanningView().Gantt(); }
    qint16 RowOf(const QString &engineer) { return gantt().FindRowByKey(engineer); }
    qint16 PutOnChart(const ServiceOrderRec &order, const QString &engineer)
    {
        doc->m_ganttOrders.Add(order);
        return gantt().InsertOrderBar(RowOf(engineer), order);
    }
    bool OnRow(const QString &orno, const QString &engineer)
    {
        ServiceOrderRec order;
        order.orno = orno;
        return gantt().FindOrderBarOnRow(RowOf(engineer), order) >= 0;
    }
    QStringList QueueOrders()
    {
        QStringList ornos;
        for (int row = 0; row < frame->ListView().GetItemCount(); ++row)
            ornos << frame->ListView().CellText(row, queuelayouts::OrderNumberColumn);
        return ornos;
    }
    void CutBar(qint16 bar)
    {
        emit gantt().BarSelected(bar);
        frame->ExecuteActionCode(ActionDispatch::Cut);
        ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("VTX 2.1 OBE")));
    }

    std::unique_ptr<CMainFrame> frame;
    QTimer answerer;
    QStringList boxes;
};

TEST_P(ClipboardOnTheBoard, ACutBarPastedOnAnotherEngineersRowMovesThere)
{
    CutBar(PutOnChart(Order(SO2), A));
    EXPECT_TRUE(frame->Clipboard().IsPasteAvailable());
    emit gantt().RowClicked(RowOf(B), 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);

    EXPECT_EQ(boxes.value(0), vuvidovur::actions::Text(vuvidovur::actions::text::SaveOrder));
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

    EXPECT_TRUE(boxes.contains(vuvidovur::actions::Text(59430))) << boxes.join(u'|').toStdString();
    EXPECT_FALSE(OnRow(SO5, A));
    ServiceOrderRec order;
    order.orno = SO5;
    const std::vector<qint16> bars = gantt().FindAllBarsOfOrder(order);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(gantt().BarRow(bars[0]), RowOf(B));
}

TEST_P(ClipboardOnTheBoard, ARefusedPasteLeavesTheCutBarWhereItWas)
{
    CutBar(PutOnChart(Order(SO4), A));
    emit gantt().RowClicked(RowOf(B), 0);
    frame->ExecuteActionCode(ActionDispatch::Paste);

    EXPECT_TRUE(boxes.contains(vuvidovur::actions::Text(vuvidovur::actions::text::OrderNotSaved)))
        << boxes.join(u'|').toStdString();
    EXPECT_TRUE(OnRow(SO4, A));
    EXPECT_FALSE(OnRow(SO4, B));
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

    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QLatin1String("The clipboard record cannot be pasted"))) << boxes[0].toStdString();
    EXPECT_TRUE(erpCalls.isEmpty());
    EXPECT_TRUE(OnRow(SO2, A));
}

TEST_P(ClipboardOnTheBoard, FindLocatesAndSelectsTheOrdersBar)
{
    PutOnChart(Order(SO4), A);
    const qint16 bar = PutOnChart(Order(SO2), B);
    EXPECT_TRUE(frame->PlanningView().LocateOrderInGantt(SO2, {}, {}));
    EXPECT_EQ(frame->PlanningView().SelectedBar(), bar);
    EXPECT_EQ(frame->PlanningView().SelectedRow(), RowOf(B));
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

const FlowCase kNoCase[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Board, ClipboardOnTheBoard,
                         ::testing::Combine(::testing::Values(odbc::Engine::SQLite), ::testing::ValuesIn(kNoCase)),
                         [](const auto &) { return std::string("SQLite"); });

} // namespace
