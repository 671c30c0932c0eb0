// A dispatcher's day on the board, step by step, on the demo data with the scenario's orders,
// on both engines: the main window loaded as the program loads it, shown on an X server of the
// test's own and driven only by keys, clicks and drags. After each step the ERP and the
// planning database hold the times the dispatcher chose, to the minute, with the work's
// length, engineer and status; the bar stands there; and the Edit and Actions menus and the
// toolbar (read before any menu opens) offer exactly what the work now allows. The ERP client and the planning
// assistant's engine run as their own processes, found through the class registry as the demo finds them; the
// assistant's wizard runs in its test mode, without a window. Each step leaves a picture of the board in the build
// folder.

#include "assistantengine.h"
#include "boardflow.h"

#include "erp/functioncontext.h"
#include "erp/row.h"
#include "erp/store.h"
#include "erp/tables.h"
#include "platform/dbschema/copytables.h"
#include "tests/fixtures/app/processwaits.h"
#include "vuvidovur/mainwindow/assistantcommands.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>

#include <set>

using namespace actionflow;

namespace {

const QString SO1 = QStringLiteral("SO9000001"), SO2 = QStringLiteral("SO9000002"), SO5 = QStringLiteral("SO9000005");

using D = ActionDispatch;

class DispatcherDay : public BoardFlow
{
protected:
    void SetUp() override
    {
        ActionFlow::SetUp();
        if (!doc)
            return;
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "the day runs on an X server";
        GetTheAssistantReady();
        doc->m_settings.pbst = core::OleDateTime(At(0, 0).days() - 3);
        doc->m_settings.pbet = core::OleDateTime(At(0, 0).days() + 5);
        doc->m_nPlanningMethod = vuvidovur::board::kPlanningMethodByOrder;
        frame = std::make_unique<CMainFrame>(*doc);
        frame->LoadView(CMainFrame::OrdersByEngineer);
        for (const QString &engineer : {A, B, C})
            ASSERT_GE(RowOf(engineer), 0) << "no row of " << engineer.toStdString();
        ShowTheWorkingDay(3); // a grid of 15 minutes
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    // The assistant's engine over the ERP store, and the board's settings that reach it. The
    // engine reads the engineers' working time from the planning database: the data copy brings
    // the availability types and calendars. Only C holds the skill SO1's work needs, so the
    // engine's answer for SO1 is known: C, at his first free working time.
    void GetTheAssistantReady()
    {
        CopyTables({dbschema::TableIdFromCode(QStringLiteral("tcccp001")),
                    dbschema::TableIdFromCode(QStringLiteral("tcccp030"))});
        qputenv("TXAWIZARD_TEST_MODE", "1");
        QString whyNot;
        ASSERT_TRUE(engine.Start(erp->storePath, &whyNot)) << whyNot.toStdString();
        PlanningSql(
            QStringLiteral("UPDATE tssoc210 SET skla = 'ZZZ', sklb = '', sklc = '' WHERE orno = '%1'").arg(SO1));
        PlanningSql(
            QStringLiteral("INSERT INTO tsmdm135 (emno, skll, cogr, afct, upd_flag) VALUES ('%1', 'ZZZ', '', 1, 0)")
                .arg(C));
        LetTheBoardReachTheAssistant();
    }

    // The dispatcher's hands. Between two of his moves the board has its turn: what a move left
    // to the event loop is done before the next one.
    // A message box the board showed may have left the main window without the keyboard.
    void Keys(Qt::Key key) { Keys(key, gantt()); }
    void Keys(Qt::Key key, QWidget &on)
    {
        if (!frame->isActiveWindow()) {
            frame->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        }
        QTest::keyClick(&on, key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    void Click(QPoint at)
    {
        QTest::mouseClick(&gantt(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    void ClickQueueRow(int row)
    {
        QTableView &list = vtxtest::QueueTable(queue());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 2)).center());
        QApplication::processEvents();
    }
    // A menu of the menu bar opened with a click, and its entry clicked.
    void ChooseFromMenu(const QString &title, const QString &entry)
    {
        QMenuBar &bar = *frame->menuBar();
        for (QAction *menuAction : bar.actions()) {
            if (menuAction->text() != title || !menuAction->menu())
                continue;
            QMenu &menu = *menuAction->menu();
            QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menuAction).center());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu)) << title.toStdString() << " did not open";
            for (QAction *action : menu.actions()) {
                if (action->text() == entry) {
                    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
                    return;
                }
            }
            menu.close();
            FAIL() << "no entry " << entry.toStdString() << " in " << title.toStdString();
        }
        FAIL() << "no menu " << title.toStdString();
    }
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&gantt(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&gantt(), to);
        QTest::mouseRelease(&gantt(), Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }
    int QueueRowOf(const QString &orno)
    {
        for (int row = 0; row < queue().GetItemCount(); ++row)
            if (queue().CellText(row, queuelayouts::OrderNumberColumn) == orno)
                return row;
        return -1;
    }
    // Where a bar's body is drawn, and its middle.
    QRectF BodyOf(qint16 bar)
    {
        const gantt::ChartModel &model = gantt().model();
        return gantt().layout().barRect(model.bar(bar), model.styleOf(model.bar(bar).style));
    }
    QPoint MiddleOf(qint16 bar) { return BodyOf(bar).center().toPoint(); }

    // A moment of the day as "HH:mm" (with seconds: "HH:mm:ss"), "+N" after it on the Nth day on.
    QString DayClock(const QDateTime &local, const QString &format = QStringLiteral("HH:mm")) const
    {
        const qint64 days = At(0, 0).toLocal().date().daysTo(local.date());
        return local.toString(format) + (days ? QStringLiteral("%1%2").arg(days > 0 ? "+" : "").arg(days) : QString());
    }
    // What the ERP holds of an order: "osta emno HH:mm-HH:mm", the days after the scenario's
    // day marked "+N".
    QString ErpOrder(const QString &orno)
    {
        const std::optional<erp::Row> order = erp->store->find(erp::table::orders(), {orno});
        if (!order)
            return QStringLiteral("none");
        const auto clock = [this](qint64 moment) {
            return moment ? DayClock(QDateTime::fromSecsSinceEpoch(moment)) : QString();
        };
        return QStringLiteral("%1 %2 %3-%4")
            .arg(order->integer("osta"))
            .arg(order->text("emno"), clock(order->moment("pstm")), clock(order->moment("pftm")));
    }
    // What the ERP holds of an order's assignment lines, as the planning database's are described:
    // "asln:acln:engineer:HH:mm-HH:mm", by line.
    QString ErpLines(const QString &orno)
    {
        QStringList lines;
        for (const erp::Row &line :
             erp->store->select(erp::table::assignments(), QStringLiteral("orno = ?"), {orno}, QStringLiteral("asln")))
            lines << QStringLiteral("%1:%2:%3:%4-%5")
                         .arg(line.integer("asln"))
                         .arg(line.integer("acln"))
                         .arg(line.text("emno"),
                              QDateTime::fromSecsSinceEpoch(line.moment("pstm")).toString(QStringLiteral("HH:mm")),
                              QDateTime::fromSecsSinceEpoch(line.moment("pftm")).toString(QStringLiteral("HH:mm")));
        return lines.join(u' ');
    }
    // The bar of an assignment line on an engineer's row in the activity views; -1 when none.
    qint16 LineBarOf(const QString &orno, int acln, int asln, const QString &engineer)
    {
        ActivityRec line;
        line.orno = orno;
        line.acln = acln;
        line.asln = asln;
        return gantt().FindActivityBarOnRow(RowOf(engineer), line);
    }
    // The planning database's planned times of an order are the ERP's, to the second.
    void SameTimesInBoth(const QString &orno)
    {
        const ServiceOrderRec stored = Order(orno);
        const std::optional<erp::Row> order = erp->store->find(erp::table::orders(), {orno});
        ASSERT_TRUE(order);
        EXPECT_EQ(stored.pstm.toLocal(), QDateTime::fromSecsSinceEpoch(order->moment("pstm")));
        EXPECT_EQ(stored.pftm.toLocal(), QDateTime::fromSecsSinceEpoch(order->moment("pftm")));
    }
    // A bar's start and finish, "HH:mm:ss-HH:mm:ss" with the days after the scenario's day.
    QString BarTimes(qint16 bar)
    {
        const auto clock = [this](const QString &chartText) {
            return DayClock(vuvidovur::board::ChartTimeFromText(chartText).toLocal(), QStringLiteral("HH:mm:ss"));
        };
        return clock(gantt().BarStart(bar)) + u'-' + clock(gantt().BarFinish(bar));
    }
    // The action codes the menus offer, as each menu finds them when it opens.
    std::set<int> Offered()
    {
        std::set<int> offered;
        for (QAction *entry : frame->menuBar()->actions()) {
            if (!entry->menu() || !kMenus.contains(entry->text()))
                continue;
            emit entry->menu()->aboutToShow();
            for (const QAction *action : entry->menu()->actions())
                if (action->isEnabled() && ActionDispatch::IndexOf(action->data().toInt()) >= 0)
                    offered.insert(action->data().toInt());
        }
        return offered;
    }
    // The action codes of the toolbar's enabled buttons, as the toolbar shows them without a
    // menu opened.
    std::set<int> Buttons()
    {
        QApplication::processEvents();
        std::set<int> enabled;
        QToolBar &toolbar = *frame->findChild<QToolBar *>(QStringLiteral("standardToolbar"));
        for (QAction *action : toolbar.actions()) {
            const int code = action->data().toInt();
            if (action->isSeparator() || !kButtons.contains(code))
                continue;
            if (const QWidget *button = toolbar.widgetForAction(action); button && button->isEnabled())
                enabled.insert(code);
        }
        return enabled;
    }
    AssistantEngine engine;
    static inline const QStringList kMenus = {QStringLiteral("&Edit"), QStringLiteral("&Actions")};
    static inline const std::set<int> kButtons = {
        D::Cut,    D::Copy, D::Paste, D::Appointment, D::RemoveAppointment, D::Interrupt, D::RemoveInterruption,
        D::Release};
    // The buttons are the menus' entries that have one.
    static std::set<int> ButtonsOf(std::set<int> offered)
    {
        offered.erase(D::Unassign);
        offered.erase(D::Transfer);
        return offered;
    }

    // A picture of the board after a step, named after it.
    void Picture(const QString &step)
    {
        QApplication::processEvents();
        const QString engine =
            std::get<0>(GetParam()) == odbc::Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
        const QString folder = QDir(qEnvironmentVariable("VTX_BINARY_DIR", QDir::tempPath())).filePath("dispatcherday");
        QDir().mkpath(folder);
        EXPECT_TRUE(frame->grab().save(QDir(folder).filePath(engine + u'-' + step + QStringLiteral(".png"))));
    }

    // After each step: the planning database and the ERP hold the order as given, its bar on the
    // engineer's row runs between the times given, and the menu and toolbar offer `offered`.
    void Check(const QString &orno, const QString &engineer, const QString &stored, const QString &erpHolds,
               const QString &barTimes, const std::set<int> &offered)
    {
        EXPECT_EQ(Describe(QStringLiteral("order ") + orno), Filled(stored));
        EXPECT_EQ(ErpOrder(orno), Filled(erpHolds));
        SameTimesInBoth(orno);
        if (!barTimes.isEmpty()) {
            const qint16 bar = BarOf(orno, engineer);
            EXPECT_GE(bar, 0) << "no bar of " << orno.toStdString() << " on " << engineer.toStdString();
            if (bar >= 0) {
                EXPECT_EQ(BarTimes(bar), barTimes);
            }
        }
        OffersExactly(offered);
    }
    // The menus and the toolbar offer `offered`, and no action is running.
    void OffersExactly(const std::set<int> &offered)
    {
        const std::set<int> buttons = Buttons();
        EXPECT_EQ(Offered(), offered);
        EXPECT_EQ(buttons, ButtonsOf(offered));
        EXPECT_EQ(frame->m_bBusy, 0);
    }
};

TEST_P(DispatcherDay, EveryStepLandsWhereTheDispatcherPutIt)
{
    // The scenario's engineers work 08:00 to 17:00; SO1 waits in the queue with ten hours of work.
    Picture(QStringLiteral("0-loaded"));
    const int queued = QueueRowOf(SO1);
    ASSERT_GE(queued, 0) << "SO1 is not in the queue";
    // A planned order's bar can be cut, not copied; nothing waits on the clipboard.
    const std::set<int> planned = {D::Cut, D::Appointment, D::Unassign, D::Release, D::Transfer};

    {
        SCOPED_TRACE("SO1 dropped from the queue onto B at 10:07, cut to the grid");
        const std::unique_ptr<QMimeData> dragged = StartQueueDrag(queued);
        ASSERT_TRUE(dragged);
        DeliverDrop(gantt(), ChartPoint(B, 10, 7), *dragged);
        EXPECT_LT(QueueRowOf(SO1), 0);
        // Seven hours on the day, three on the next; the bar is selected with a click.
        const qint16 bar = BarOf(SO1, B);
        ASSERT_GE(bar, 0);
        Click(QPoint(ChartPoint(B, 11, 0).x(), MiddleOf(bar).y()));
        Check(SO1, B, "osta=10 emno={B} ityn=0 appo=0 10:00-11:00", "10 {B} 10:00-11:00+1", "10:00:00-11:00:00+1",
              planned);
        EXPECT_EQ(gantt().BarFinish(bar), vuvidovur::board::ChartTimeText(core::OleDateTime(At(11, 0).days() + 1)));
        Picture(QStringLiteral("1-dropped"));
    }
    {
        SCOPED_TRACE("SO2 dragged along A's row from 09:00 to 12:00");
        const qint16 bar = BarOf(SO2, A);
        ASSERT_GE(bar, 0);
        Click(MiddleOf(bar));
        ASSERT_EQ(view().SelectedBar(), bar);
        Check(SO2, A, "osta=10 emno={A} ityn=0 appo=0 09:00-11:00", "10 {A} 09:00-11:00", "09:00:00-11:00:00", planned);
        const QPoint from = MiddleOf(bar);
        Drag(from, from + QPoint(ChartPoint(A, 13, 0).x() - ChartPoint(A, 10, 0).x(), 0));
        Check(SO2, A, "osta=10 emno={A} ityn=0 appo=0 12:00-14:00", "10 {A} 12:00-14:00", "12:00:00-14:00:00", planned);
        Picture(QStringLiteral("2-moved"));
    }
    {
        SCOPED_TRACE("SO2's finish stretched from 14:00 to 15:00");
        const QRectF body = BodyOf(BarOf(SO2, A));
        const QPoint finishEdge(int(body.right()) - 1, int(body.center().y()));
        Drag(finishEdge, finishEdge + QPoint(ChartPoint(A, 15, 0).x() - ChartPoint(A, 14, 0).x(), 0));
        Check(SO2, A, "osta=10 emno={A} ityn=0 appo=0 12:00-15:00", "10 {A} 12:00-15:00", "12:00:00-15:00:00", planned);
        Picture(QStringLiteral("3-stretched"));
    }
    {
        SCOPED_TRACE("SO2 cut and pasted onto C at 14:32");
        Click(MiddleOf(BarOf(SO2, A)));
        Keys(Qt::Key_X);
        Click(PointAtMinute(RowOf(C), 14, 32));
        Keys(Qt::Key_V);
        EXPECT_LT(BarOf(SO2, A), 0);
        Check(SO2, C, "osta=10 emno={C} ityn=0 appo=0 14:32-17:32", "10 {C} 14:32-17:32", "14:32:00-17:32:00",
              {D::Transfer});
        Picture(QStringLiteral("4-pasted"));
    }
    {
        SCOPED_TRACE("appointment, release and interruption of SO2 by their keys");
        Click(MiddleOf(BarOf(SO2, C)));
        Keys(Qt::Key_A);
        Check(SO2, C, "osta=10 emno={C} ityn=0 appo=1 14:32-17:32", "10 {C} 14:32-17:32", "14:32:00-17:32:00",
              {D::Cut, D::RemoveAppointment, D::Unassign, D::Release, D::Transfer});
        Picture(QStringLiteral("5-appointment"));
        Keys(Qt::Key_L);
        Check(SO2, C, "osta=15 emno={C} ityn=0 appo=1 14:32-17:32", "15 {C} 14:32-17:32", "14:32:00-17:32:00",
              {D::Cut, D::RemoveAppointment, D::Interrupt, D::Unassign, D::Transfer});
        Picture(QStringLiteral("6-released"));
        Keys(Qt::Key_I);
        // The interrupted order waits in the queue.
        Check(SO2, C, "osta=15 emno={C} ityn=1 appo=1 14:32-17:32", "15 {C} 14:32-17:32", {}, {D::Transfer});
        EXPECT_LT(BarOf(SO2, C), 0);
        EXPECT_GE(QueueRowOf(SO2), 0);
        Picture(QStringLiteral("7-interrupted"));
    }
    {
        SCOPED_TRACE("SO1 unassigned from B");
        Click(QPoint(ChartPoint(B, 11, 0).x(), MiddleOf(BarOf(SO1, B)).y()));
        Keys(Qt::Key_G);
        Check(SO1, B, "osta=5 emno= ityn=0 appo=0 10:00-11:00", "5  10:00-11:00+1", {}, {D::Transfer});
        EXPECT_LT(BarOf(SO1, B), 0);
        EXPECT_GE(QueueRowOf(SO1), 0);
        Picture(QStringLiteral("8-unassigned"));
    }
    {
        SCOPED_TRACE("SO1 cut from the queue and pasted onto B at 15:10, cut to the grid");
        ClickQueueRow(QueueRowOf(SO1));
        Keys(Qt::Key_X, vtxtest::QueueTable(queue()));
        Click(PointAtMinute(RowOf(B), 15, 10));
        Keys(Qt::Key_V);
        EXPECT_LT(QueueRowOf(SO1), 0);
        ASSERT_GE(BarOf(SO1, B), 0);
        Click(QPoint(ChartPoint(B, 16, 0).x(), MiddleOf(BarOf(SO1, B)).y()));
        // Two hours on the day, eight on the next.
        Check(SO1, B, "osta=10 emno={B} ityn=0 appo=0 15:00-16:00", "10 {B} 15:00-16:00+1", "15:00:00-16:00:00+1",
              planned);
        Picture(QStringLiteral("9-pasted-from-queue"));
    }
    {
        SCOPED_TRACE("Transfer: the ERP turns the released planned activity into a service order");
        // A planned activity of the demo data was released in the ERP.
        erp::Store &store = *erp->store;
        std::vector<erp::Row> plans = store.select(erp::table::plannedActivities(), QStringLiteral("orno = ''"), {},
                                                   QStringLiteral("ccfg, crac, aseq"));
        ASSERT_FALSE(plans.empty());
        erp::Row plan = plans.front();
        plan.set("stat", erp::status::PlanReleased);
        store.update(plan);
        Keys(Qt::Key_T);
        const erp::Row transferred =
            *store.find(erp::table::plannedActivities(), {plan.text("ccfg"), plan.text("crac"), plan.integer("aseq")});
        EXPECT_EQ(transferred.integer("stat"), erp::status::PlanFinal);
        const std::optional<erp::Row> order = store.find(erp::table::orders(), {transferred.text("orno")});
        ASSERT_TRUE(order) << "no service order of the plan";
        EXPECT_EQ(order->integer("osta"), erp::status::Free);
        EXPECT_EQ(order->moment("pstm"), plan.moment("psct"));
        EXPECT_EQ(order->moment("pftm"), plan.moment("pfct"));
        // The new order reaches the board with the data copy; the selected work is as it was.
        Check(SO1, B, "osta=10 emno={B} ityn=0 appo=0 15:00-16:00", "10 {B} 15:00-16:00+1", "15:00:00-16:00:00+1",
              planned);
        Picture(QStringLiteral("10-transferred"));
    }
    {
        SCOPED_TRACE("Schedule New Engineer on SO1 from the Tarvex Assistant menu, asked from 17:45");
        Click(QPoint(ChartPoint(B, 17, 45).x(), MiddleOf(BarOf(SO1, B)).y()));
        const qsizetype boxesBefore = boxes.shown.size();
        int ended = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&frame->Assistant(), &AssistantCommands::stepEnded, frame.get(), [&] { ++ended; });
        ChooseFromMenu(QStringLiteral("Tarvex &Assistant"), QStringLiteral("Schedule New Engineer"));
        const bool answered = vtxtest::WaitFor([&] { return ended == 1; }, 120000);
        QObject::disconnect(counting);
        ASSERT_TRUE(answered) << "the assistant did not answer";
        // C's first free working time after 17:45 is the next morning; ten hours of work end at
        // 09:00 the day after.
        EXPECT_LT(BarOf(SO1, B), 0);
        Check(SO1, C, "osta=10 emno={C} ityn=0 appo=0 08:00-09:00", "10 {C} 08:00+1-09:00+2", "08:00:00+1-09:00:00+2",
              planned);
        EXPECT_EQ(boxes.shown.mid(boxesBefore), QStringList()) << "the assistant said something";
        Picture(QStringLiteral("11-assistant"));
    }
    {
        SCOPED_TRACE("Activities by Engineer: SO5's line on A copied and pasted onto C's row");
        ChooseFromMenu(QStringLiteral("&View"), QStringLiteral("&Activities by Engineer"));
        // The load shows the settings' timescale, today's; the chart goes back to the scenario's day.
        ShowTheWorkingDay(3);
        const qint16 copied = LineBarOf(SO5, 1, 1, A);
        ASSERT_GE(copied, 0);
        Click(MiddleOf(copied));
        Keys(Qt::Key_C);
        Click(PointAtMinute(RowOf(C), 12, 0));
        Keys(Qt::Key_V);
        // C does the same work at the same times, beside A and B.
        const QString lines = "1:1:{A}:09:00-10:00 2:1:{B}:09:00-10:00 3:1:{C}:09:00-10:00";
        EXPECT_EQ(Describe(QStringLiteral("lines ") + SO5), Filled(lines));
        EXPECT_EQ(ErpLines(SO5), Filled(lines));
        EXPECT_GE(LineBarOf(SO5, 1, 1, A), 0) << "the copied bar stays";
        const qint16 pasted = LineBarOf(SO5, 1, 3, C);
        ASSERT_GE(pasted, 0);
        EXPECT_EQ(BarTimes(pasted), QStringLiteral("09:00:00-10:00:00"));
        // The row is selected, no bar; the copied line can be pasted again.
        OffersExactly({D::Paste, D::Transfer});
        Picture(QStringLiteral("12-copied"));
    }
}

const FlowCase kDay[] = {{"Day", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Board, DispatcherDay, ::testing::Combine(vtxtest::bothEngines(), ::testing::ValuesIn(kDay)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
