// The assistant commands of the main window with the real engine and wizard: the planning
// database and ERP store of the action flows, the engine over that store, and the wizard in its
// test mode. Only engineer B holds the skill the scenario's work needs, so the engine's answer
// is known: B, at his first free time.

#include "actionflow.h"
#include "assistantengine.h"

#include "platform/odbc/statement.h"
#include "platform/remote/classregistry.h"
#include "platform/secrets/passwordstore.h"
#include "tests/fixtures/app/processwaits.h"
#include "tests/fixtures/board/queuetable.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/mainwindow/assistantcommands.h"
#include "vuvidovur/mainwindow/chartmenus.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/planningcommands.h"
#include "vuvidovur/mainwindow/progressdialog.h"
#include "vuvidovur/mainwindow/queuecontextmenu.h"
#include "vuvidovur/mainwindow/queuelayouts.h"
#include "vuvidovur/resources/stringtable.h"

#include <QApplication>
#include <QLocalSocket>
#include <QMenu>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>

using namespace actionflow;

namespace {

// SO1 waits in the queue in these tests, SO2 starts on A's row and is the one the engine moves to
// B, and SO3 is a bystander on A's row that must stay there.
const QString SO1 = QStringLiteral("SO9000001"), SO2 = QStringLiteral("SO9000002"), SO3 = QStringLiteral("SO9000003");

// Another computer as the board sees it: the remote layer's connections to 127.0.0.2 (a name
// that is not this computer's) are carried to the engine's local socket, and every byte the
// board and the wizard send is kept.
class EngineRelay : public QObject
{
public:
    explicit EngineRelay(QString engineSocket) : m_engineSocket(std::move(engineSocket))
    {
        // One newConnection signal can stand for several waiting clients, so the loop takes them
        // until none is pending.
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *in = m_server.nextPendingConnection())
                Carry(in);
        });
    }
    // Port 0 lets the system pick a free port, so Port() has a usable value only after Listen()
    // returned true.
    bool Listen() { return m_server.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0); }
    quint16 Port() const { return m_server.serverPort(); }

    // Holds the bytes of every carried connection in order of arrival, but only the direction
    // towards the engine; the engine's answers are passed on without being kept.
    QByteArray sent;

private:
    // Pairs one incoming connection with its own connection to the engine's local socket and
    // copies bytes both ways until either side closes.
    void Carry(QTcpSocket *in)
    {
        // The incoming socket is the parent, so the engine's side is deleted together with it and
        // needs no cleanup of its own.
        auto *out = new QLocalSocket(in);
        out->connectToServer(m_engineSocket);
        // Blocks for at most five seconds. On failure the incoming side is aborted, so the caller
        // sees a broken connection instead of waiting for an answer that can't come.
        if (!out->waitForConnected(5000)) {
            in->abort();
            return;
        }
        // The bytes are recorded before they are written on, so whatever reached the engine is
        // already in sent when a test looks at it.
        const auto forward = [this, in, out] {
            const QByteArray bytes = in->readAll();
            sent += bytes;
            out->write(bytes);
        };
        // The opposite socket is the context object in both directions: once either socket is
        // deleted, Qt drops the connection and the lambda can't run on a dead pointer.
        QObject::connect(in, &QTcpSocket::readyRead, out, forward);
        QObject::connect(out, &QLocalSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
        // A close on one side is handed to the other, so neither the board nor the engine is left
        // holding a half-open connection.
        QObject::connect(in, &QTcpSocket::disconnected, out, &QLocalSocket::disconnectFromServer);
        QObject::connect(out, &QLocalSocket::disconnected, in, &QTcpSocket::disconnectFromHost);
        // Data may have come in while the code above waited for the engine, before readyRead was
        // connected. That signal would not be repeated for it, so the first bytes are fetched by
        // hand; with nothing waiting this writes an empty array.
        forward();
    }

    QString m_engineSocket;
    QTcpServer m_server;
};

// Fixture for tests that run an assistant command and then compare three places: the ERP store the
// engine writes, the planning database, and the bars and queue of the main window. SetUp shapes
// the data so that B is the one possible answer, starts the engine over the ERP store and builds
// the frame; RunAndWait drives a command to its end, and told collects what the user would have
// been told.
class AssistantOnTheBoard : public ActionFlow
{
protected:
    void SetUp() override
    {
        // The base class makes doc, erp and the databases. If it came back without a doc, there is
        // nothing to prepare and frame stays null, which TearDown tolerates.
        ActionFlow::SetUp();
        if (!doc)
            return;
        // Set before the engine is started, because a child process gets the environment as it is
        // at the moment of its start.
        qputenv("TXAWIZARD_TEST_MODE", "1");
        QString whyNot;
        // The engine opens the same store that the tests read through erp->store, so a plan it
        // writes can be checked there directly.
        ASSERT_TRUE(engine.Start(erp->storePath, &whyNot)) << whyNot.toStdString();
        // Only B holds the skill of SO1's and SO2's work; every other free order is interrupted.
        for (const QString &orno : {SO1, SO2})
            PlanningSql(
                QStringLiteral("UPDATE tssoc210 SET skla = 'ZZZ', sklb = '', sklc = '' WHERE orno = '%1'").arg(orno));
        PlanningSql(QStringLiteral("INSERT INTO tsmdm135 (emno, skll, cogr, afct, upd_flag) VALUES ('%1', 'ZZZ', "
                                   "'', 1, 0)")
                        .arg(B));
        // SO1 is spared because the Global Schedule test expects the wizard to plan it without
        // anything being selected.
        PlanningSql(QStringLiteral("UPDATE tssoc200 SET ityn = 1 WHERE osta = 5 AND orno <> '%1'").arg(SO1));
        // B works on a calendar of his own, every day of the coming two weeks.
        PlanningSql(QStringLiteral("UPDATE tsmdm140 SET ccal = 'CALB' WHERE emno = '%1'").arg(B));
        odbc::Connection planning = Database().openConnection();
        odbc::Statement line = planning.prepare(
            QStringLiteral("INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm) VALUES ('CALB', 'WORK', ?, 800, "
                           "?, 1630)"));
        // Fourteen rows from one prepared statement, d = 0 for today up to d = 13: started on the
        // 1st of a month, the calendar covers the 1st to the 14th.
        for (int d = 0; d < 14; ++d) {
            const QDate day = QDate::currentDate().addDays(d);
            // Start and end date get the same day, so each row is one working period within a
            // single day, with its hours fixed in the statement.
            line.bindDateTime(1, core::OleDateTime::fromParts(day.year(), day.month(), day.day()));
            line.bindDateTime(2, core::OleDateTime::fromParts(day.year(), day.month(), day.day()));
            line.execute();
        }

        LetTheBoardReachTheAssistant();

        frame = std::make_unique<CMainFrame>(*doc);
        // The orders view is the starting point of every test; one that needs another view
        // switches after this.
        frame->m_nViewType = CMainFrame::OrdersByEngineer;
        frame->ListView().BuildOrderColumns();
        // Messages are collected instead of shown, which lets a test demand that a successful
        // command said nothing.
        frame->Assistant().m_tell = [this](const QString &text, int) { told << text; };
    }
    void TearDown() override
    {
        // The frame was built on *doc, so it has to go before the base class takes down its own
        // state.
        frame.reset();
        ActionFlow::TearDown();
    }

    vuvidovur::board::CPlanningGantt &gantt() { return frame->PlanningView().Gantt(); }
    // Only the engineer's code is filled in; it is also the key by which FindRowByKey finds the
    // row again.
    void AddRow(const QString &code)
    {
        EmployeeRec engineer;
        engineer.emno = code;
        gantt().AddEngineerRow(engineer);
    }
    // Adds the order to the document's list as well as to the chart, because the two are kept
    // separately. The row of the order's engineer must have been added first. The result is the
    // bar's index, ready to be passed to BarSelected.
    qint16 PutOnChart(const ServiceOrderRec &order)
    {
        doc->m_ganttOrders.Add(order);
        return gantt().InsertOrderBar(gantt().FindRowByKey(order.emno), order);
    }
    // Answers false both when the engineer has no row and when his row lacks the bar. The order is
    // read afresh from the planning database on each call.
    bool BarOn(const QString &engineer, const QString &orno)
    {
        const qint16 row = gantt().FindRowByKey(engineer);
        return row >= 0 && gantt().FindOrderBarOnRow(row, Order(orno)) >= 0;
    }
    // Runs the command and waits until its step ended.
    void RunAndWait(void (AssistantCommands::*command)())
    {
        RunAndWait([this, command] { (frame->Assistant().*command)(); });
    }
    // The signal is connected before the command runs, so an early end is counted too. The wait
    // then needs exactly one stepEnded.
    void RunAndWait(const std::function<void()> &command)
    {
        int ended = 0;
        QObject::connect(&frame->Assistant(), &AssistantCommands::stepEnded, frame.get(), [&] { ++ended; });
        command();
        // The command returns while its step is still running. A command that declined to start
        // fails here at once instead of using up the two minutes of the wait below.
        ASSERT_EQ(frame->Assistant().RunningSteps(), 1);
        ASSERT_TRUE(vtxtest::WaitFor([&] { return ended == 1; }, 120000));
    }
    // The chart's context menus run the item as if it was chosen.
    void ChooseInChartMenu(int id) { frame->Planning().Menus().RunItem(id); }
    // The entry of the queue's row menu with this text.
    QAction *QueueMenuEntry(QMenu &menu, const QString &text)
    {
        // The menu is filled from the frame's present state, so the view type and the selected
        // queue row must be set before this call. The search covers the top level only, not
        // entries inside submenus.
        frame->QueueMenu().Fill(menu);
        for (QAction *action : menu.actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    void SetViewType(int viewType)
    {
        // The view type is held twice, by the frame and by the planning view's state, and both
        // must agree before a menu or command reads it.
        frame->m_nViewType = viewType;
        frame->PlanningView().State().viewType = viewType;
        if (viewType == CMainFrame::OrdersByEngineer)
            frame->ListView().BuildOrderColumns();
        else
            frame->ListView().BuildActivityColumns();
    }
    // The activity of the planning database (no assignment line).
    ActivityRec Activity(const QString &orno, int acln)
    {
        // Order number and line are the key; LoadActivity fills in the rest. A missing record
        // fails the test but still returns the record with its key alone.
        ActivityRec activity;
        activity.orno = orno;
        activity.acln = acln;
        EXPECT_TRUE(doc->m_db.LoadActivity(activity));
        return activity;
    }
    void PutInQueue(const ActivityRec &activity)
    {
        // The queue lives in the document's list and in the visible list; a command that takes the
        // activity out has to clear both. Inserting at the item count appends it.
        doc->m_queueActivities.Add(activity);
        frame->ListView().InsertActivityItem(frame->ListView().GetItemCount(), activity);
    }
    // The record of the selected bar, as "order/line" ("order" in the orders view), and its row.
    QString SelectedWork()
    {
        const qint16 bar = frame->PlanningView().SelectedBar();
        if (bar < 0)
            return QStringLiteral("none");
        const QString row = gantt().RowCell2(gantt().BarRow(bar));
        if (frame->m_nViewType == CMainFrame::OrdersByEngineer) {
            ServiceOrderRec order;
            gantt().GetOrderFromBar(bar, order);
            return order.orno + QStringLiteral(" on ") + row;
        }
        ActivityRec activity;
        gantt().GetActivityFromBar(bar, activity);
        return QStringLiteral("%1/%2 on %3").arg(activity.orno).arg(activity.acln).arg(row);
    }
    // Schedule New Activity from the row menu of B in an activity view: the queued activity
    // B alone can do goes onto his row and is selected there.
    void ScheduleNewActivityFromTheRowMenu(int viewType)
    {
        SetViewType(viewType);
        AddRow(A);
        AddRow(B);
        // This is the queue's single entry, so the checks for an empty queue below can only pass
        // if this very activity was taken out.
        PutInQueue(Activity(SO1, 1));
        // The row menu works on the clicked row, so B's row must be chosen before the item is run.
        emit gantt().RowClicked(gantt().FindRowByKey(B), 0);
        RunAndWait([this] { ChooseInChartMenu(ChartContextMenus::ScheduleNewOrder); });

        const auto lines = erp->store->select(erp::table::assignments(), QStringLiteral("orno = ?"), {SO1});
        // Exactly one line also rules out a second assignment for the same order, and it has to
        // hold before front() is used.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front().text("emno"), B) << "the assistant planned the line in the ERP";
        EXPECT_EQ(SelectedWork(), SO1 + QStringLiteral("/1 on ") + B);
        EXPECT_EQ(frame->ListView().GetItemCount(), 0) << "the activity left the queue";
        EXPECT_EQ(doc->m_queueActivities.GetCount(), 0);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    }
    // The progress window open now, if any.
    static const CDlgProgress *ShownProgress()
    {
        // Hidden windows are top-level widgets too, so only a visible one counts as open.
        for (const QWidget *window : QApplication::topLevelWidgets())
            if (const auto *progress = qobject_cast<const CDlgProgress *>(window); progress && progress->isVisible())
                return progress;
        return nullptr;
    }
    // Reads the ERP side; Order(orno).emno gives the planning database's side. Comparing both
    // shows whether the two were kept in step.
    QString ErpEngineer(const QString &orno) { return erp->store->find(erp::table::orders(), {orno})->text("emno"); }

    // Reset in TearDown, so the frame, whose m_tell writes into told, is gone before the members
    // below are destroyed.
    std::unique_ptr<CMainFrame> frame;
    AssistantEngine engine;
    QStringList told;
};

TEST_P(AssistantOnTheBoard, ScheduleNewEngineerMovesTheBarToTheEngineerTheAssistantChose)
{
    AddRow(A);
    AddRow(B);
    // SO2 still belongs to A in the planning database, so its bar lands on A's row and has
    // somewhere to move from.
    emit gantt().BarSelected(PutOnChart(Order(SO2)));
    RunAndWait(&AssistantCommands::OnScheduleNewEngineer);

    EXPECT_EQ(ErpEngineer(SO2), B) << "the assistant planned it in the ERP";
    EXPECT_EQ(Order(SO2).emno, B) << "the planning database follows";
    EXPECT_TRUE(BarOn(B, SO2));
    EXPECT_FALSE(BarOn(A, SO2));
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

// B is the engine's answer but has no row here, so the result can be stored and not drawn.
TEST_P(AssistantOnTheBoard, AnEngineerWithoutARowIsToldAndTheDatabaseHoldsTheChange)
{
    AddRow(A);
    emit gantt().BarSelected(PutOnChart(Order(SO2)));
    QString progressShown;
    // Replaces the fixture's collector to look at the progress window at the very moment of the
    // message; after the step it would be too late, as the window is closed by then.
    frame->Assistant().m_tell = [this, &progressShown](const QString &text, int) {
        told << text;
        if (const CDlgProgress *progress = ShownProgress())
            progressShown = progress->StatusText();
    };
    RunAndWait(&AssistantCommands::OnScheduleNewEngineer);

    EXPECT_EQ(Order(SO2).emno, B);
    // Comparing the whole list demands this one message and no other. Its text comes from the
    // string table, so rewording the resource doesn't break the test.
    EXPECT_EQ(told, QStringList{vuvidovur::resources::LoadResourceString(59580)});
    EXPECT_EQ(progressShown, QStringLiteral("Updating Screen...")) << "told over the update's progress window";
    EXPECT_EQ(ShownProgress(), nullptr) << "the progress window closed";
    EXPECT_TRUE(BarOn(A, SO2)) << "the old bar stays until the next load";
}

TEST_P(AssistantOnTheBoard, AResultAfterTheBarWasMergedAwayIsAppliedByItsKeys)
{
    AddRow(A);
    AddRow(B);
    const qint16 bar = PutOnChart(Order(SO2));
    emit gantt().BarSelected(bar);
    // RunAndWait can't be used here, because the chart has to change between the start of the step
    // and its end.
    int ended = 0;
    QObject::connect(&frame->Assistant(), &AssistantCommands::stepEnded, frame.get(), [&] { ++ended; });
    frame->Assistant().OnScheduleNewEngineer();
    // Get Latest Data takes the bar away, and another order's bar takes its index.
    gantt().DeleteBar(bar);
    doc->m_ganttOrders.Remove(Order(SO2));
    const qint16 other = PutOnChart(Order(SO3));
    // The scenario depends on the index being reused: with a different index, a result wrongly
    // applied by index would go unnoticed.
    ASSERT_EQ(other, bar);
    ASSERT_TRUE(vtxtest::WaitFor([&] { return ended == 1; }, 120000));

    EXPECT_TRUE(BarOn(A, SO3)) << "the bar now at the old index is left alone";
    EXPECT_EQ(Order(SO3).emno, A);
    EXPECT_TRUE(BarOn(B, SO2));
}

TEST_P(AssistantOnTheBoard, ScheduleNewOrderPutsTheQueuedOrderOnTheSelectedEngineer)
{
    AddRow(A);
    AddRow(B);
    doc->m_queueOrders.Add(Order(SO1));
    frame->ListView().InsertOrderItem(0, Order(SO1));
    // For an order from the queue the user picks the engineer by his row, so B's row is clicked
    // and no bar is selected.
    emit gantt().RowClicked(gantt().FindRowByKey(B), 0);
    RunAndWait(&AssistantCommands::OnScheduleNewOrder);

    EXPECT_EQ(ErpEngineer(SO1), B);
    EXPECT_EQ(Order(SO1).emno, B);
    EXPECT_TRUE(BarOn(B, SO1));
    EXPECT_EQ(frame->ListView().GetItemCount(), 0) << "the order left the queue";
}

TEST_P(AssistantOnTheBoard, ScheduleNewEngineerOnAnActivityMovesItsLine)
{
    frame->m_nViewType = CMainFrame::ActivitiesByEngineer;
    frame->ListView().BuildActivityColumns();
    AddRow(A);
    AddRow(B);
    // Read before the command, while the line still belongs to A; the same line is read again
    // afterwards as moved to compare the two.
    const ActivityRec line = Line(SO2, 1, 1);
    doc->m_ganttActivities.Add(line);
    emit gantt().BarSelected(gantt().InsertActivityBar(gantt().FindRowByKey(A), line));
    RunAndWait(&AssistantCommands::OnScheduleNewEngineer);

    // SO2 has a second activity with its own assignment, so the filter on acln keeps that one out
    // of the count.
    const auto lines = erp->store->select(erp::table::assignments(), QStringLiteral("orno = ? AND acln = 1"), {SO2});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().text("emno"), B) << "the ERP moved the line";
    const ActivityRec moved = Line(SO2, 1, 1);
    EXPECT_EQ(moved.assignmentEmno, B);
    EXPECT_EQ(gantt().FindActivityBarOnRow(gantt().FindRowByKey(A), line), -1);
    EXPECT_GE(gantt().FindActivityBarOnRow(gantt().FindRowByKey(B), moved), 0);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

// Every entry of the assistant: with nothing selected, or in a view type the assistant does not
// serve (with a row and a bar selected), nothing starts.
TEST_P(AssistantOnTheBoard, WithNothingSelectedOrInAnotherViewNothingStarts)
{
    // The same five entries run in two rounds: first with a row, a bar and a queue item present
    // but none selected, then with all three selected in four view types, twenty runs in all.
    const std::pair<const char *, std::function<void()>> entries[] = {
        {"menu bar Schedule New Order", [this] { frame->Assistant().OnScheduleNewOrder(); }},
        {"menu bar Schedule New Engineer", [this] { frame->Assistant().OnScheduleNewEngineer(); }},
        {"row menu", [this] { ChooseInChartMenu(ChartContextMenus::ScheduleNewOrder); }},
        {"bar menu", [this] { ChooseInChartMenu(ChartContextMenus::ScheduleNewEngineer); }},
        {"queue menu", [this] { frame->QueueMenu().m_scheduleNewEngineer(); }},
    };
    AddRow(A);
    PutOnChart(Order(SO2));
    frame->ListView().InsertOrderItem(0, Order(SO1));
    for (const auto &[name, run] : entries) {
        SCOPED_TRACE(name);
        run();
        // No wait is needed: a command that starts counts as running as soon as it returns, which
        // RunAndWait relies on as well.
        EXPECT_EQ(frame->Assistant().RunningSteps(), 0);
    }
    // Index 0 is the only row, bar and queue item there is. With each of them selected, the view
    // type is the one reason left for nothing to start.
    emit gantt().BarSelected(0);
    emit gantt().RowClicked(0, 0);
    frame->ListView().SelectRow(0);
    for (const int viewType : {CMainFrame::OrdersByConfiguration, CMainFrame::ActivitiesByObjects,
                               CMainFrame::PlansByConfiguration, CMainFrame::PlansByObjects}) {
        // Sets the frame's value directly instead of calling SetViewType, so the list's columns
        // aren't rebuilt between the runs.
        frame->m_nViewType = viewType;
        for (const auto &[name, run] : entries) {
            SCOPED_TRACE(std::string(name) + " in view type " + std::to_string(viewType));
            run();
            EXPECT_EQ(frame->Assistant().RunningSteps(), 0);
        }
    }
}

TEST_P(AssistantOnTheBoard, GlobalScheduleRunsTheWizardAndTheErpHoldsThePlan)
{
    // Needs no row, bar or queue item. Only the ERP is checked afterwards, since that is where the
    // wizard's plan has to be.
    RunAndWait(&AssistantCommands::OnGlobalScheduleOrders);
    EXPECT_EQ(ErpEngineer(SO1), B);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

TEST_P(AssistantOnTheBoard, ScheduleNewActivityFromTheRowMenuOfActivitiesByEngineer)
{
    ScheduleNewActivityFromTheRowMenu(CMainFrame::ActivitiesByEngineer);
}

TEST_P(AssistantOnTheBoard, ScheduleNewActivityFromTheRowMenuOfActivitiesByOrder)
{
    ScheduleNewActivityFromTheRowMenu(CMainFrame::ActivitiesByOrder);
}

TEST_P(AssistantOnTheBoard, ScheduleNewEngineerFromTheBarMenuOfActivitiesByOrderMovesAndSelectsTheLine)
{
    SetViewType(CMainFrame::ActivitiesByOrder);
    AddRow(A);
    AddRow(B);
    const ActivityRec first = Line(SO2, 1, 1), second = Line(SO2, 2, 2);
    // Both lines of SO2 sit on A's row and differ only in their activity and line numbers, so a
    // move that went by the order number alone would be caught below.
    for (const ActivityRec &line : {first, second}) {
        doc->m_ganttActivities.Add(line);
        gantt().InsertActivityBar(gantt().FindRowByKey(A), line);
    }
    emit gantt().BarSelected(gantt().FindActivityBarOnRow(gantt().FindRowByKey(A), second));
    RunAndWait([this] { ChooseInChartMenu(ChartContextMenus::ScheduleNewEngineer); });

    EXPECT_EQ(Line(SO2, 2, 2).assignmentEmno, B);
    EXPECT_EQ(Line(SO2, 1, 1).assignmentEmno, A) << "the other line of the order stays";
    EXPECT_EQ(gantt().FindActivityBarOnRow(gantt().FindRowByKey(A), second), -1);
    EXPECT_GE(gantt().FindActivityBarOnRow(gantt().FindRowByKey(A), first), 0);
    EXPECT_EQ(SelectedWork(), SO2 + QStringLiteral("/2 on ") + B);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

// The queue offers Schedule New Engineer in the views that have a queue, and Hours Accounting.
TEST_P(AssistantOnTheBoard, TheQueueMenuOffersTheAssistantWhereTheViewHasAQueue)
{
    // offered is the expected state of Schedule New Engineer; Hours Accounting must be enabled in
    // every case, so it needs no field.
    struct Case
    {
        int viewType;
        bool offered;
    };
    const Case cases[] = {
        {CMainFrame::OrdersByEngineer, true},     {CMainFrame::ActivitiesByEngineer, true},
        {CMainFrame::ActivitiesByOrder, true},    {CMainFrame::OrdersByConfiguration, false},
        {CMainFrame::ActivitiesByObjects, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.viewType);
        SetViewType(c.viewType);
        // Takes out the row left by the previous case, so that row 0 is the one inserted next.
        frame->ListView().RemoveAllRows();
        // The queue row must hold the kind of record the view works with: an order in the two
        // order views, an activity in the others.
        if (c.viewType == CMainFrame::OrdersByEngineer || c.viewType == CMainFrame::OrdersByConfiguration)
            frame->ListView().InsertOrderItem(0, Order(SO1));
        else
            frame->ListView().InsertActivityItem(0, Activity(SO1, 1));
        frame->ListView().SelectRow(0);
        QMenu menu;
        QAction *schedule = QueueMenuEntry(menu, QStringLiteral("Schedule New Engineer"));
        // The entry must be present in every view; where the assistant isn't offered, it is
        // disabled, not left out.
        ASSERT_TRUE(schedule);
        EXPECT_EQ(schedule->isEnabled(), c.offered);
        QAction *hours = nullptr;
        // Searches all levels below the menu, so the entry is found inside a submenu too, which
        // QueueMenuEntry would not do.
        for (QAction *action : menu.findChildren<QAction *>())
            if (action->text() == QStringLiteral("Hours &Accounting"))
                hours = action;
        ASSERT_TRUE(hours);
        EXPECT_TRUE(hours->isEnabled());
    }
    EXPECT_EQ(frame->Assistant().RunningSteps(), 0);
}

TEST_P(AssistantOnTheBoard, ScheduleNewEngineerFromTheQueueMenuPlacesTheOrderAndSelectsItsBar)
{
    AddRow(A);
    AddRow(B);
    doc->m_queueOrders.Add(Order(SO1));
    frame->ListView().InsertOrderItem(0, Order(SO1));
    // Only the queue row is selected, no engineer's row: here the engine picks the engineer, where
    // Schedule New Order takes the one chosen on the chart.
    frame->ListView().SelectRow(0);
    QMenu menu;
    QAction *schedule = QueueMenuEntry(menu, QStringLiteral("Schedule New Engineer"));
    ASSERT_TRUE(schedule && schedule->isEnabled());
    RunAndWait([schedule] { schedule->trigger(); });

    EXPECT_EQ(ErpEngineer(SO1), B);
    EXPECT_EQ(Order(SO1).emno, B);
    EXPECT_EQ(frame->ListView().GetItemCount(), 0) << "the order left the queue";
    EXPECT_EQ(SelectedWork(), SO1 + QStringLiteral(" on ") + B);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

// An engine on another computer logs on with the password of its own protected store: the
// board sends it none (the connection's other values do go).
TEST_P(AssistantOnTheBoard, AnEngineOnAnotherComputerIsSentNoPassword)
{
    // A search for an empty byte array always succeeds, so the check at the end can only pass with
    // a password that has some text.
    if (doc->m_strPassword.isEmpty())
        doc->m_strPassword = QStringLiteral("board-only-secret-7Q");
    // The engine gets the password from this store entry, written before the command runs because
    // the board won't supply it.
    ASSERT_TRUE(secrets::PasswordStore(QStringLiteral("TXAEngine")).write(doc->m_strPassword));
    EngineRelay relay(AssistantEngine::SocketName());
    ASSERT_TRUE(relay.Listen());
    remote::ClassRegistry().add({QStringLiteral("TXAEngine.Engine"),
                                 *remote::Endpoint::parse(QStringLiteral("tcp:127.0.0.1:%1").arg(relay.Port())),
                                 {},
                                 {},
                                 {}});
    doc->m_settings.txaEngineMachine = QStringLiteral("127.0.0.2");
    AddRow(A);
    AddRow(B);
    emit gantt().BarSelected(PutOnChart(Order(SO2)));
    RunAndWait(&AssistantCommands::OnScheduleNewEngineer);

    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_TRUE(BarOn(B, SO2)) << "the engine on the other computer answered";
    // Gives the next check its meaning: if the traffic had bypassed the relay, the password would
    // be missing from sent for the wrong reason.
    ASSERT_TRUE(relay.sent.contains(DataSource().toUtf8())) << "the connection values went through the relay";
    EXPECT_FALSE(relay.sent.contains(doc->m_strPassword.toUtf8()));
    // Removes the entry written above, so a later test doesn't find it.
    secrets::PasswordStore(QStringLiteral("TXAEngine")).clear();
}

// The base fixture is parameterised by database engine and flow case. These tests don't use the
// case, so a single placeholder makes each of them run once per engine.
const FlowCase kNoCase[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Board, AssistantOnTheBoard,
                         ::testing::Combine(vtxtest::bothEngines(), ::testing::ValuesIn(kNoCase)),
                         [](const auto &info) {
                             // Names the runs by database engine alone. That is unique only while
                             // kNoCase has one entry; with a second one the names would repeat,
                             // which GoogleTest rejects.
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
