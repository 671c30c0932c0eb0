// Two planning-board processes, each with its own connection, change one order or activity at
// the same time (the writer program is boardwriter.cpp).

#include "tests/vuvidovur/database/writes/writesfixture.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

using vtxtest::SeededWritesTest;

namespace {

constexpr int kAttempts = 1000;
constexpr int kWriterBudgetMs = 300000;

class ConcurrentBoards : public SeededWritesTest
{
protected:
    // Runs two writers at once, the first on `firstField`, the second on `secondField`, with the
    // tags A and B; their output lines.
    std::vector<QStringList> runTwoBoards(const char *record, const char *firstField, const char *secondField)
    {
        QProcess boards[2];
        const char *fields[2] = {firstField, secondField};
        const char *tags[2] = {"A", "B"};
        for (int i = 0; i < 2; ++i) {
            boards[i].start(QStringLiteral(BOARD_WRITER_PATH),
                            {QString::fromLatin1(record), QString::fromLatin1(fields[i]), QString::number(kAttempts),
                             QString::fromLatin1(tags[i]), logFolder.path()});
            EXPECT_TRUE(boards[i].waitForStarted());
            boards[i].write(db->connectionString().toUtf8() + '\n');
            EXPECT_TRUE(boards[i].waitForBytesWritten());
        }
        // Both connected: start them together.
        for (QProcess &board : boards) {
            while (!board.canReadLine() && board.waitForReadyRead(kWriterBudgetMs)) { }
            EXPECT_EQ(board.readLine(), "ready\n");
        }
        // Written at once: a QProcess sends what it buffered only while it is waited on.
        for (QProcess &board : boards) {
            board.write("go\n");
            EXPECT_TRUE(board.waitForBytesWritten());
        }
        std::vector<QStringList> outputs;
        for (QProcess &board : boards) {
            EXPECT_TRUE(board.waitForFinished(kWriterBudgetMs));
            EXPECT_EQ(board.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(board.exitCode(), 0) << board.readAllStandardError().toStdString();
            outputs.push_back(
                QString::fromUtf8(board.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        }
        return outputs;
    }

    // Different fields: every increment of both boards is applied at the first try and none is
    // lost at the end.
    void expectEveryIncrementKept(const char *record, const char *table, const char *where, const char *firstField,
                                  const char *secondField)
    {
        const double firstBefore =
            scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(firstField, table, where)).toDouble();
        const double secondBefore =
            scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(secondField, table, where)).toDouble();

        for (const QStringList &lines : runTwoBoards(record, firstField, secondField)) {
            EXPECT_EQ(lines.size(), kAttempts);
            EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^applied\t"))).size(), kAttempts);
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(firstField, table, where)).toDouble(),
                  firstBefore + kAttempts);
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(secondField, table, where)).toDouble(),
                  secondBefore + kAttempts);
        EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
    }

    // One field: every attempt is applied or reported; the applied ones form one chain from the
    // value before to the value stored at the end, so none overwrote another unseen.
    void expectEveryConflictReported(const char *record, const char *table, const char *where, const char *field)
    {
        const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(field, table, where);
        const QString before = scalar(select);

        std::map<QString, QString> writtenOver; // value read -> value written
        int applied = 0;
        int conflicts = 0;
        for (const QStringList &lines : runTwoBoards(record, field, field)) {
            EXPECT_EQ(lines.size(), kAttempts);
            for (const QString &line : lines) {
                const QStringList parts = line.split(QLatin1Char('\t'));
                if (parts.size() == 3 && parts[0] == QLatin1String("applied")) {
                    ++applied;
                    EXPECT_TRUE(writtenOver.emplace(parts[1], parts[2]).second)
                        << "two changes applied on the value " << parts[1].toStdString();
                } else if (line == QLatin1String("conflict")) {
                    ++conflicts;
                } else {
                    ADD_FAILURE() << "unexpected output: " << line.toStdString();
                }
            }
        }
        EXPECT_EQ(applied + conflicts, 2 * kAttempts);

        QString value = before;
        int chained = 0;
        for (auto next = writtenOver.find(value); next != writtenOver.end() && chained <= applied;
             next = writtenOver.find(value)) {
            value = next->second;
            ++chained;
        }
        EXPECT_EQ(chained, applied);
        EXPECT_EQ(scalar(select), value);
        EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
    }
};

TEST_P(ConcurrentBoards, TwoBoardsChangingDifferentFieldsOfOneOrderLoseNothing)
{
    expectEveryIncrementKept("order", "tssoc200", "orno = 'O1'", "ordu", "tvdu");
}

TEST_P(ConcurrentBoards, TwoBoardsChangingOneFieldOfOneOrderReportEveryConflict)
{
    expectEveryConflictReported("order", "tssoc200", "orno = 'O1'", "crit");
}

TEST_P(ConcurrentBoards, TwoBoardsChangingDifferentFieldsOfOneActivityLoseNothing)
{
    expectEveryIncrementKept("activity", "tssoc210", "orno = 'O1' AND acln = 10", "acdu", "prpr");
}

TEST_P(ConcurrentBoards, TwoBoardsChangingOneFieldOfOneActivityReportEveryConflict)
{
    expectEveryConflictReported("activity", "tssoc210", "orno = 'O1' AND acln = 10", "dsca");
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentBoards, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
