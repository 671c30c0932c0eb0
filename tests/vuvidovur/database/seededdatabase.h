#pragma once

#include "tests/fixtures/db/testdatabase.h"
#include "vuvidovur/database/vuvidovurdb.h"

#include <QString>
#include <QTemporaryDir>

#include <ostream>

#include <memory>

namespace vtxtest {

// A planning database built from the table script on one engine, optionally with the seed of
// these tests loaded, reached through a CVuvidovurDb of database type 1 whose errlog.txt lives
// in a folder of its own.
class PlanningDatabaseTest : public DatabaseTest
{
protected:
    void SetUp() override;

    // Loads seed.sql of this folder.
    void loadSeed();
    // The lines of errlog.txt so far.
    QStringList errorLogLines() const;
    // Gives target a connection of its own to this database, of database type 1 with the
    // settings tables read, as the board's start-up leaves it.
    void attachPlanningDatabase(vuvidovur::database::CVuvidovurDb &target);

    QTemporaryDir logFolder;
    std::unique_ptr<vuvidovur::database::CVuvidovurDb> board;
};

// The test window: Monday 11 March 2024 to Friday 15 March 2024.
core::OleDateTime WindowStart();
core::OleDateTime WindowEnd();

// Settings without engineer, area, skill or availability selections, planning from start to end.
void SelectEverythingBetween(vuvidovur::records::UserSettingsRec &settings, const core::OleDateTime &start,
                             const core::OleDateTime &end);

} // namespace vtxtest

// Readable texts in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
