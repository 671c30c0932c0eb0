#include "tests/vuvidovur/database/seededdatabase.h"

#include <QDir>
#include <QFile>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

namespace vtxtest {

void PlanningDatabaseTest::SetUp()
{
    DatabaseTest::SetUp();
    if (!db)
        return;
    db->loadPlanningScript();
    board = std::make_unique<CVuvidovurDb>(ErrorLog(logFolder.path()));
    board->AttachConnection(db->openConnection());
    board->SetDbType(SqlDialect::SqlServer);
    ASSERT_TRUE(board->ChangeSettingsForDatabase(QString()));
}

void PlanningDatabaseTest::loadSeed()
{
    db->loadScript(QDir(qEnvironmentVariable("VTX_SOURCE_DIR")).filePath("tests/vuvidovur/database/seed.sql"));
}

QStringList PlanningDatabaseTest::errorLogLines() const
{
    QFile file(board->ErrorLogFile().filePath());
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

} // namespace vtxtest
