// The planning actions as the main window runs them: through its action codes, on the chart's
// selected bar or the queue's selected row, shown on the chart and in the queue afterwards.

#include "boardflow.h"

using namespace actionflow;

namespace {

// SO3 is the order that these tests plan on the chart, SO7 the one that starts out in the queue.
const QString SO3 = QStringLiteral("SO9000003"), SO7 = QStringLiteral("SO9000007");

class PlanningCommandsOnTheBoard : public BoardFlow
{
};

// Interrupting must change three things together: the bar leaves its row, the order appears in the
// queue, and the chart's selection is dropped.
TEST_P(PlanningCommandsOnTheBoard, InterruptOnTheSelectedBarTakesItIntoTheQueue)
{
    const qint16 bar = PutOnChart(Order(SO3));
    // Emitting the chart's own signal takes the place of a mouse click. The assertion after it
    // makes sure that the planning view has taken over the bar number, since the command works on
    // that selection.
    emit gantt().BarSelected(bar);
    ASSERT_EQ(frame->PlanningView().SelectedBar(), bar);

    frame->ExecuteActionCode(ActionDispatch::Interrupt);
    EXPECT_EQ(frame->m_bBusy, 0);
    EXPECT_EQ(gantt().FindOrderBarOnRow(gantt().FindRowByKey(A), Order(SO3)), -1);
    EXPECT_EQ(QueueOrders(), QStringList{SO3});
    // An interrupted order has ityn=1 but still carries an engineer and its times. The text
    // differs from the one RemoveInterruption leaves for SO7 only in the order number and in ityn,
    // which is 0 there.
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO3), Filled("osta=15 emno={A} ityn=1 appo=0 09:00-10:00"));
    // -1 means that no bar is selected. The bar has left the chart, so its old number must not
    // serve the next command.
    EXPECT_EQ(frame->PlanningView().SelectedBar(), -1);
}

// A bar does exist here but is not selected, so a command that fell back on some bar of the chart
// would be noticed.
TEST_P(PlanningCommandsOnTheBoard, WithoutASelectedBarNoCommandReadsABarOrCallsTheErp)
{
    PutOnChart(Order(SO3));
    ASSERT_EQ(frame->PlanningView().SelectedBar(), -1);
    erpCalls.clear(); // the queue's columns read the ERP's parameters when they were built
    for (const int code : {ActionDispatch::Interrupt, ActionDispatch::RemoveInterruption, ActionDispatch::Appointment,
                           ActionDispatch::RemoveAppointment, ActionDispatch::Unassign, ActionDispatch::Release})
        frame->ExecuteActionCode(code);
    // The recorded calls are joined into the failure message, because the check comes after the
    // loop and cannot name the action code that made them.
    EXPECT_TRUE(erpCalls.isEmpty()) << erpCalls.join(u'\n').toStdString();
    EXPECT_EQ(frame->m_bBusy, 0);
    EXPECT_NE(gantt().FindOrderBarOnRow(gantt().FindRowByKey(A), Order(SO3)), -1);
}

// The command has to find its order through the queue's selected row, so the queue must really
// hold the keyboard focus before the code is executed.
TEST_P(PlanningCommandsOnTheBoard, RemovingTheInterruptionOfTheSelectedQueueRowPutsTheBarOnItsEngineersRow)
{
    PutInQueue(Order(SO7));
    // Qt reports a focus widget only while a window of the application is active. The frame is
    // therefore shown and activated first, then the table takes the focus, and the pending events
    // are handled before the focus is checked.
    frame->show();
    QApplication::setActiveWindow(frame.get());
    vtxtest::QueueTable(queue()).setFocus();
    queue().SelectRow(0);
    QApplication::processEvents();
    ASSERT_TRUE(queue().isAncestorOf(QApplication::focusWidget()));

    frame->ExecuteActionCode(ActionDispatch::RemoveInterruption);
    EXPECT_EQ(frame->m_bBusy, 0);
    EXPECT_TRUE(QueueOrders().isEmpty());
    // Bar numbers start at 0, so 0 is a found bar and only -1 means none.
    EXPECT_GE(gantt().FindOrderBarOnRow(gantt().FindRowByKey(A), Order(SO7)), 0);
    EXPECT_EQ(Describe(QStringLiteral("order ") + SO7), Filled("osta=15 emno={A} ityn=0 appo=0 09:00-10:00"));
}

// The queue row of an order interrupted on the chart, on both engines.
class InterruptedOrderRow : public BoardFlow
{
};

// A row that Interrupt adds to the queue must look the same as one read from the database, so the
// test loads the order a second time and compares the cells.
TEST_P(InterruptedOrderRow, ShowsTheDescriptionAddressAndPreferredEngineerALoadOfTheQueueShows)
{
    const qint16 bar = PutOnChart(Order(SO3));
    emit gantt().BarSelected(bar);
    frame->ExecuteActionCode(ActionDispatch::Interrupt);
    ASSERT_EQ(QueueOrders(), QStringList{SO3});

    // The order as the queue's own load reads it (its window ends at the start of its last day).
    UserSettingsRec settings;
    settings.pbst = At(0, 0);
    // The end is one whole day after the start, so the window covers the day the order is planned
    // on.
    settings.pbet = core::OleDateTime(At(0, 0).days() + 1);
    CServiceOrderList loaded;
    doc->m_db.LoadServiceOrders(CVuvidovurDoc::QueueSelection, settings, loaded, settings.pbst, settings.pbet);
    // Find looks the order up by the number set here and fills in the other fields from the loaded
    // list.
    ServiceOrderRec fresh;
    fresh.orno = SO3;
    ASSERT_TRUE(loaded.Find(fresh));
    // These fields must hold text, or the comparison below could succeed on two empty strings.
    ASSERT_FALSE(fresh.configurationDescription.isEmpty());
    ASSERT_FALSE(fresh.preferredEngineerName.isEmpty());
    ASSERT_FALSE(fresh.namc.isEmpty());

    // Each entry pairs a queue column with the record field it shows, through a pointer to member,
    // so one loop can compare them all.
    const struct
    {
        int column;
        QString ServiceOrderRec::*member;
    } shown[] = {{4, &ServiceOrderRec::configurationDescription},
                 {5, &ServiceOrderRec::preferredEngineerName},
                 {6, &ServiceOrderRec::nama},
                 {7, &ServiceOrderRec::namc},
                 {8, &ServiceOrderRec::hono},
                 {9, &ServiceOrderRec::name},
                 {10, &ServiceOrderRec::pstc}};
    for (const auto &cell : shown) {
        EXPECT_EQ(queue().CellText(0, cell.column), fresh.*cell.member) << "column " << cell.column;
    }
}

// The fixture's parameter is an engine and a flow case. A single entry here gives one run per
// engine.
const FlowCase kNoCase[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

// The name generator returns a constant, which works only while there is a single combination:
// GoogleTest needs unique names within a suite.
INSTANTIATE_TEST_SUITE_P(Board, PlanningCommandsOnTheBoard,
                         ::testing::Combine(::testing::Values(odbc::Engine::SQLite), ::testing::ValuesIn(kNoCase)),
                         [](const auto &) { return std::string("SQLite"); });

INSTANTIATE_TEST_SUITE_P(Engines, InterruptedOrderRow,
                         ::testing::Combine(::testing::Values(odbc::Engine::SQLite, odbc::Engine::PostgreSQL),
                                            ::testing::ValuesIn(kNoCase)),
                         [](const auto &info) {
                             // The name comes from the engine alone, so a second entry in kNoCase
                             // would give two runs the same name.
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
