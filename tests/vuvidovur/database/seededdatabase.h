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

    QTemporaryDir logFolder;
    std::unique_ptr<vuvidovur::database::CVuvidovurDb> board;
};

// The test window: Monday 11 March 2024 to Friday 15 March 2024.
core::OleDateTime WindowStart();
core::OleDateTime WindowEnd();

} // namespace vtxtest

// Readable texts in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
