// The planning actions as the main window runs them: through its action codes, on the chart's
// selected bar or the queue's selected row, shown on the chart and in the queue afterwards.

#include "boardflow.h"

using namespace actionflow;

namespace {

const QString SO3 = QStringLiteral("SO9000003"), SO7 = QStringLiteral("SO9000007");

class PlanningCommandsOnTheBoard : public BoardFlow
{
};

TEST_P(PlanningCommandsOnTheBoard, InterruptOnTheSelectedBarTakesItIntoTheQueue)
{
    const qint16 bar = PutOnChart(Order(SO3));
    emit gantt().BarSelected(bar);
    ASSERT_EQ(frame->PlanningView().SelectedBar(), bar);

    frame->ExecuteActionCode(ActionDispatch::Interrupt);
    EXPECT_EQ(frame->m_bBusy, 0);
    EXPECT_EQ(gantt().FindOrderBarOnRow(gantt().FindRowByKey(A), Order(SO3)), -1);
    EXPECT_EQ(QueueOrders(), QStringList{SO3});
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO3), Filled("osta=15 emno={A} ityn=1 appo=0 09:00-10:00"));
    EXPECT_EQ(frame->PlanningView().SelectedBar(), -1);
}

TEST_P(PlanningCommandsOnTheBoard, WithoutASelectedBarNoCommandReadsABarOrCallsTheErp)
{
    PutOnChart(Order(SO3));
    ASSERT_EQ(frame->PlanningView().SelectedBar(), -1);
    erpCalls.clear(); // the queue's columns read the ERP's parameters when they were built
    for (const int code : {ActionDispatch::Interrupt, ActionDispatch::RemoveInterruption, ActionDispatch::Appointment,
                           ActionDispatch::RemoveAppointment, ActionDispatch::Unassign, ActionDispatch::Release})
        frame->ExecuteActionCode(code);
    EXPECT_TRUE(erpCalls.isEmpty()) << erpCalls.join(u'\n').toStdString();
    EXPECT_EQ(frame->m_bBusy, 0);
    EXPECT_NE(gantt().FindOrderBarOnRow(gantt().FindRowByKey(A), Order(SO3)), -1);
}

TEST_P(PlanningCommandsOnTheBoard, RemovingTheInterruptionOfTheSelectedQueueRowPutsTheBarOnItsEngineersRow)
{
    PutInQueue(Order(SO7));
    frame->show();
    QApplication::setActiveWindow(frame.get());
    queue().List().setFocus();
    queue().List().selectRow(0);
    QApplication::processEvents();
    ASSERT_TRUE(queue().isAncestorOf(QApplication::focusWidget()));

    frame->ExecuteActionCode(ActionDispatch::RemoveInterruption);
    EXPECT_EQ(frame->m_bBusy, 0);
    EXPECT_TRUE(QueueOrders().isEmpty());
    EXPECT_GE(gantt().FindOrderBarOnRow(gantt().FindRowByKey(A), Order(SO7)), 0);
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO7), Filled("osta=15 emno={A} ityn=0 appo=0 09:00-10:00"));
}

const FlowCase kNoCase[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Board, PlanningCommandsOnTheBoard,
                         ::testing::Combine(::testing::Values(odbc::Engine::SQLite), ::testing::ValuesIn(kNoCase)),
                         [](const auto &) { return std::string("SQLite"); });

} // namespace
