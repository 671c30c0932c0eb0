#pragma once

#include "tests/vuvidovur/database/seededdatabase.h"

#include <QString>
#include <QStringList>

namespace vtxtest {

// A planning database with a few orders, activities and assignment lines for the write and
// change-detection tests, and small helpers to look at the rows.
class WritesTest : public PlanningDatabaseTest
{
protected:
    // Runs SQL in the engine's own dialect on the test's own connection.
    void exec(const QString &sql);
    // The first column of every row, as text ("NULL" for a NULL).
    QStringList column(const QString &sql);
    // The first column of the first row, or "<no row>".
    QString scalar(const QString &sql);
    int count(const QString &sql);

    // Orders O1 (E01) and O2 (E02); activity O1/10 with lines 1 (E01) and 2 (E04), activity
    // O1/20 without lines; a planned activity CFG1/PA1/1.
    void seedPlanning();
    bool hasErrorLine(const QString &tag) const;
};

// A WritesTest with the rows of seedPlanning(), which it reads as the board does.
class SeededWritesTest : public WritesTest
{
protected:
    void SetUp() override;

    vuvidovur::records::ServiceOrderRec order(const QString &orno = QStringLiteral("O1"));
    vuvidovur::records::ActivityRec activity(qint32 acln = 10);
};

// The UTC wall-clock time now, as "YYYY-MM-DD HH:MM:SS".
QString UtcNowText();
// Seconds between two "YYYY-MM-DD HH:MM:SS" texts (b - a).
qint64 SecondsBetween(const QString &a, const QString &b);

} // namespace vtxtest
