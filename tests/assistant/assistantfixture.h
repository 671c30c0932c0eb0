#pragma once

// The planning assistant as the board meets it: a planning database and an ERP store that hold
// the same rows, the engine program serving them, and the wizard run against it.

#include "assistant/request.h"

#include "erp/row.h"
#include "erp/store.h"
#include "tests/fixtures/db/testdatabase.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace assistanttest {

// Moments of the week of Monday 7 January 2030 (day 0), local time.
qint64 at(int day, int hour, int minute = 0);
QString moment(int day, int hour, int minute = 0);

struct WizardRun
{
    int exitCode = -1;
    QString output; // the wizard's report in test mode
    QString error;
    QStringList resultLines; // what Results(0) handed out afterwards, line by line
};

class AssistantProcessTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The rows of the hand-made fixture (see the .cpp) into the ERP store.
    void seedHandFixture();
    // Copies every business table of the ERP store into the planning database.
    void mirrorIntoPlanningDatabase();
    // Starts the engine over the ERP store and registers it in the test's class registry.
    void startEngine();

    // Parameters as the board puts them for this planning database.
    assistant::EngineParameters parameters() const;
    // As the board does: commits the parameters to a fresh engine object, runs the wizard (test
    // mode) for the type, and reads the results while still holding the object.
    WizardRun ask(assistant::ScheduleType type, const assistant::EngineParameters &parameters);

    QTemporaryDir home;
    std::unique_ptr<vtxtest::TestDatabase> planning;
    QString dataSource;
    std::unique_ptr<erp::Store> erpStore;
    QProcess engine;
};

} // namespace assistanttest
