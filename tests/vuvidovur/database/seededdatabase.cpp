/*
 * Builds the planning database for a test and gives the board object its own connection to it.
 * SetUp loads the tables, then creates the board and attaches it; the seed rows follow only when a
 * test asks for them with loadSeed. The free functions supply a fixed planning window and settings
 * that select by that window alone.
 */
#include "tests/vuvidovur/database/seededdatabase.h"

#include <QDir>
#include <QFile>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

namespace vtxtest {

void PlanningDatabaseTest::SetUp()
{
    DatabaseTest::SetUp();
    // Without a database the board stays null, so a derived fixture has to check before it uses
    // it.
    if (!db)
        return;
    db->loadPlanningScript();
    board = std::make_unique<CVuvidovurDb>(ErrorLog(logFolder.path()));
    attachPlanningDatabase(*board);
}

void PlanningDatabaseTest::attachPlanningDatabase(CVuvidovurDb &target)
{
    target.AttachConnection(db->openConnection());
    target.SetDbType(SqlDialect::SqlServer);
    // A failed ASSERT leaves just this function; the caller carries on with the failure recorded.
    ASSERT_TRUE(target.ChangeSettingsForDatabase(QString()));
}

void PlanningDatabaseTest::loadSeed()
{
    db->loadScript(QDir(qEnvironmentVariable("VTX_SOURCE_DIR")).filePath("tests/vuvidovur/database/seed.sql"));
}

QStringList PlanningDatabaseTest::errorLogLines() const
{
    QFile file(board->ErrorLogFile().filePath());
    // A log that was never written reads as no lines, not as an error.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

core::OleDateTime WindowStart()
{
    return core::OleDateTime::fromParts(2024, 3, 11, 8, 30, 0);
}

core::OleDateTime WindowEnd()
{
    return core::OleDateTime::fromParts(2024, 3, 15, 12, 0, 0);
}

void SelectEverythingBetween(UserSettingsRec &settings, const core::OleDateTime &start, const core::OleDateTime &end)
{
    settings.scse.clear();
    settings.sase.clear();
    settings.skse.clear();
    settings.avse.clear();
    settings.pbst = start;
    settings.pbet = end;
}

} // namespace vtxtest
