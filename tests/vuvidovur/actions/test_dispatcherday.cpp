// A dispatcher's day on the board, step by step, on the demo data with the scenario's orders,
// on both engines: the main window loaded as the program loads it, shown on an X server of the
// test's own and driven only by keys, clicks and drags. After each step the ERP and the
// planning database hold the times the dispatcher chose, to the minute, with the work's
// length, engineer and status; the bar stands there; and the Actions menu and the toolbar offer
// exactly what the work now allows. Each step leaves a picture of the board in the build folder.

#include "boardflow.h"

#include "erp/row.h"
#include "erp/store.h"
#include "erp/tables.h"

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

    // The dispatcher's hands.
    // A message box the board showed may have left the main window without the keyboard.
    void Keys(Qt::Key key)
    {
        if (!frame->isActiveWindow()) {
            frame->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        }
        QTest::keyClick(&gantt(), key, Qt::ControlModifier);
    }
    void Click(QPoint at) { QTest::mouseClick(&gantt(), Qt::LeftButton, {}, at); }
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&gantt(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&gantt(), to);
        QTest::mouseRelease(&gantt(), Qt::LeftButton, {}, to);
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

    // What the ERP holds of an order: "osta emno HH:mm-HH:mm".
    QString ErpOrder(const QString &orno)
    {
        const std::optional<erp::Row> order = erp->store->find(erp::table::orders(), {orno});
        if (!order)
            return QStringLiteral("none");
        const auto clock = [](qint64 moment) {
            return moment ? QDateTime::fromSecsSinceEpoch(moment).toString(QStringLiteral("HH:mm")) : QString();
        };
        return QStringLiteral("%1 %2 %3-%4")
            .arg(order->integer("osta"))
            .arg(order->text("emno"), clock(order->moment("pstm")), clock(order->moment("pftm")));
    }
    // The action codes the Actions menu offers, and those of the toolbar's planning buttons.
    std::set<int> Offered()
    {
        for (QAction *entry : frame->menuBar()->actions()) {
            if (!entry->menu() || entry->text() != QLatin1String("&Actions"))
                continue;
            emit entry->menu()->aboutToShow();
            std::set<int> offered;
            for (const QAction *action : entry->menu()->actions())
                if (action->isEnabled() && ActionDispatch::IndexOf(action->data().toInt()) >= 0)
                    offered.insert(action->data().toInt());
            return offered;
        }
        ADD_FAILURE() << "no Actions menu";
        return {};
    }
    std::set<int> Buttons()
    {
        QApplication::processEvents();
        std::set<int> enabled;
        QToolBar &toolbar = *frame->findChild<QToolBar *>(QStringLiteral("standardToolbar"));
        for (QAction *action : toolbar.actions()) {
            const int code = action->data().toInt();
            if (action->isSeparator() || !kPlanningButtons.contains(code))
                continue;
            if (const QWidget *button = toolbar.widgetForAction(action); button && button->isEnabled())
                enabled.insert(code);
        }
        return enabled;
    }
    static inline const std::set<int> kPlanningButtons = {D::Appointment, D::RemoveAppointment, D::Interrupt,
                                                          D::RemoveInterruption, D::Release};
    // The buttons are the menu's planning entries that have one.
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
        if (!barTimes.isEmpty()) {
            const qint16 bar = BarOf(orno, engineer);
            EXPECT_GE(bar, 0) << "no bar of " << orno.toStdString() << " on " << engineer.toStdString();
            if (bar >= 0) {
                EXPECT_EQ(StartOf(bar) + u'-' + FinishOf(bar), barTimes);
            }
        }
        EXPECT_EQ(Offered(), offered);
        EXPECT_EQ(Buttons(), ButtonsOf(offered));
        EXPECT_EQ(frame->m_bBusy, 0);
    }
};

TEST_P(DispatcherDay, EveryStepLandsWhereTheDispatcherPutIt)
{
    // The scenario's engineers work 08:00 to 17:00; SO1 waits in the queue with ten hours of work.
    Picture(QStringLiteral("0-loaded"));
    const int queued = QueueRowOf(SO1);
    ASSERT_GE(queued, 0) << "SO1 is not in the queue";
    const std::set<int> planned = {D::Appointment, D::Unassign, D::Release, D::Transfer};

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
        Check(SO1, B, "osta=10 emno={B} ityn=0 appo=0 10:00-11:00", "10 {B} 10:00-11:00", "10:00:00-11:00:00", planned);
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
              {D::RemoveAppointment, D::Unassign, D::Release, D::Transfer});
        Picture(QStringLiteral("5-appointment"));
        Keys(Qt::Key_L);
        Check(SO2, C, "osta=15 emno={C} ityn=0 appo=1 14:32-17:32", "15 {C} 14:32-17:32", "14:32:00-17:32:00",
              {D::RemoveAppointment, D::Interrupt, D::Unassign, D::Transfer});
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
        Check(SO1, B, "osta=5 emno= ityn=0 appo=0 10:00-11:00", "5  10:00-11:00", {}, {D::Transfer});
        EXPECT_LT(BarOf(SO1, B), 0);
        EXPECT_GE(QueueRowOf(SO1), 0);
        Picture(QStringLiteral("8-unassigned"));
    }
}

const FlowCase kDay[] = {{"Day", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Board, DispatcherDay, ::testing::Combine(vtxtest::bothEngines(), ::testing::ValuesIn(kDay)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
