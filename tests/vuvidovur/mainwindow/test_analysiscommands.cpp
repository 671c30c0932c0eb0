// The analysis commands of the main window: their menu entries, when they are enabled, the
// busy flag around their dialogs and the order that Order Progress opens on.

#include "tests/fixtures/app/testapplication.h"
#include "tests/vuvidovur/database/scriptederp.h"
#include "tests/vuvidovur/database/seededdatabase.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/dlgcapacitycalculator.h"
#include "vuvidovur/dialogs/dlgorderprogress.h"
#include "vuvidovur/dialogs/dlgovertime.h"
#include "vuvidovur/mainwindow/analysiscommands.h"
#include "vuvidovur/mainwindow/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace vuvidovur::database;
using vuvidovur::actions::Selection;
using vuvidovur::links::ErpConnector;

TEST(AnalysisCommandsOrder, TheOrderNumberOfTheSelectionByViewType)
{
    struct Case
    {
        int viewType;
        const char *expected;
    };
    // Each record gets a different number, so the result tells which of the three was read for the
    // view type.
    Selection selection;
    selection.order.orno = "ORDER";
    selection.activity.orno = "ACTIVITY";
    selection.plan.orno = "PLAN";
    const Case cases[] = {{CMainFrame::OrdersByEngineer, "ORDER"},
                          {CMainFrame::OrdersByConfiguration, "ORDER"},
                          {CMainFrame::ActivitiesByEngineer, "ACTIVITY"},
                          {CMainFrame::ActivitiesByObjects, "ACTIVITY"},
                          {CMainFrame::ActivitiesByOrder, "ACTIVITY"},
                          {CMainFrame::PlansByConfiguration, "PLAN"},
                          {CMainFrame::PlansByObjects, "PLAN"}};
    for (const Case &c : cases) {
        selection.viewType = c.viewType;
        EXPECT_EQ(AnalysisCommands::OrderNumberOf(selection), c.expected) << c.viewType;
    }
}

// Builds a main frame over a document whose database is the seeded one and whose ERP answers come
// from a script. The tests take parameters, so they run once for each database engine.
class AnalysisCommandsTest : public vtxtest::PlanningDatabaseTest
{
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is made.
        vtxtest::EnsureApplication<QApplication>("test_analysiscommands");
        PlanningDatabaseTest::SetUp();
        // Without a database from the base class there is nothing to build on, and the pointers
        // below stay null.
        if (!db)
            return;
        loadSeed();
        erp.answers["tsintdll400021.get.parameter.data"] = {"tsintdll400021.get.parameter.data(0,\"h\")", "0"};
        document = std::make_unique<CVuvidovurDoc>(std::make_unique<vtxtest::ScriptedConnector>(erp),
                                                   ErrorLog(logFolder.path()));
        attachPlanningDatabase(document->m_db);
        // An assertion, because a frame over an unconnected document would make later failures
        // hard to read.
        ASSERT_EQ(document->m_erp.Connect("Velm.Application"), ErpConnector::Connected);
        frame = std::make_unique<CMainFrame>(*document);
    }
    void TearDown() override
    {
        // The frame works on the document and the document on the database, so they go in that
        // order. After a SetUp that ended early, the resets find null and do nothing.
        frame.reset();
        document.reset();
        PlanningDatabaseTest::TearDown();
    }

    // Finds the menu by its text, shortcut mark included; null if the menu bar has no such entry.
    QMenu *OptionsMenu()
    {
        for (QAction *action : frame->menuBar()->actions())
            if (action->menu() && action->text() == "&Options")
                return action->menu();
        return nullptr;
    }

    vtxtest::ScriptedErp erp;
    std::unique_ptr<CVuvidovurDoc> document;
    std::unique_ptr<CMainFrame> frame;
};

TEST_P(AnalysisCommandsTest, TheOptionsMenuOffersTheAnalysesInTheViewsWithEngineersAndAQueue)
{
    QMenu *options = OptionsMenu();
    ASSERT_NE(options, nullptr);
    AnalysisCommands &commands = frame->Analyses();
    EXPECT_TRUE(options->actions().contains(commands.CapacityAction()));
    EXPECT_TRUE(options->actions().contains(commands.OvertimeAction()));
    for (int type = 0; type < CMainFrame::ViewTypeCount; ++type) {
        frame->m_nViewType = type;
        // The entries are brought up to date when the menu is about to open. Sending the signal by
        // hand does this without showing a menu; without it, the checks would see the state of the
        // previous view type.
        emit options->aboutToShow();
        EXPECT_EQ(commands.CapacityAction()->isEnabled(), CMainFrame::HasQueue(type)) << type;
        EXPECT_EQ(commands.OvertimeAction()->isEnabled(), CMainFrame::HasQueue(type)) << type;
    }
}

TEST_P(AnalysisCommandsTest, TheCalculatorRunsWithTheBoardBusyTheOvertimeInfoWithout)
{
    AnalysisCommands &commands = frame->Analyses();
    QStringList opened;
    // Stands in for running the dialog, which would wait for a user. It notes the busy flag at the
    // moment the dialog would be open.
    commands.m_runDialog = [&](QDialog &dialog) {
        opened << QStringLiteral("%1 busy %2").arg(dialog.windowTitle()).arg(frame->m_bBusy);
    };
    commands.CapacityAction()->trigger();
    // The flag has to be cleared once the calculator's dialog has ended, or the board would stay
    // busy.
    EXPECT_EQ(frame->m_bBusy, 0);
    commands.OvertimeAction()->trigger();
    EXPECT_EQ(opened, QStringList({"Capacity Calculator busy 1", "Overtime Info busy 0"}));
}

TEST_P(AnalysisCommandsTest, OrderProgressOpensOnTheSelectedOrderAndNotWithoutOne)
{
    std::optional<Selection> selection;
    // This object asks the lambda for the selection on each command. The lambda holds the variable
    // by reference, so assigning to it below changes what the next command sees.
    AnalysisCommands commands(*frame, *document, [&] { return selection; });
    QStringList opened;
    commands.m_runDialog = [&](QDialog &dialog) {
        // A cast to a reference throws for any other dialog, so opening the wrong one fails the
        // test.
        opened << dynamic_cast<CDlgOrderProgress &>(dialog).OrderBox().text();
    };
    commands.OnOrderProgress();
    Selection chosen;
    // This view type takes the order number from the plan record, which is still empty here.
    chosen.viewType = CMainFrame::PlansByConfiguration;
    selection = chosen; // a planned activity without an order
    commands.OnOrderProgress();
    chosen.viewType = CMainFrame::ActivitiesByEngineer;
    chosen.activity.orno = "O2";
    selection = chosen;
    commands.OnOrderProgress();
    // Three commands, one dialog: neither the missing selection nor the empty order number opened
    // anything.
    EXPECT_EQ(opened, QStringList({"O2"}));
    EXPECT_EQ(frame->m_bBusy, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, AnalysisCommandsTest, vtxtest::bothEngines(), vtxtest::engineName);
