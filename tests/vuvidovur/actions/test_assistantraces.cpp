// Two planning boards as processes of their own on the same orders: one applies the planning
// assistant's results, the other sets and removes appointments (the board program of each is
// boardrounds.cpp). Neither may write over what the other changed, and at the end the planning
// database holds what the ERP store holds.

#include "actionflow.h"

#include "erp/tables.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace actionflow {
namespace {

using namespace tables;

constexpr int kRounds = 1000;
constexpr int kBoardBudgetMs = 600000;

class AssistantRaces : public ActionFlow
{
protected:
    // A board process with a home, config and runtime folder and a data source list of its own.
    void StartBoard(QProcess &board, const QString &role, const QTemporaryDir &home)
    {
        QDir(home.path()).mkpath(QStringLiteral("config"));
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        // A data source list of its own; the drivers stay the machine's.
        environment.insert(QStringLiteral("ODBCINI"), home.filePath(QStringLiteral("odbc.ini")));
        board.setProcessEnvironment(environment);
        board.setWorkingDirectory(home.path());
        board.start(QStringLiteral(BOARD_ROUNDS_PATH),
                    {role, QString::number(kRounds), erp->storePath, QStringLiteral(VELMCLIENT_PATH), home.path(),
                     QStringList{SO2, SO3}.join(u','), QStringList{A, B, C}.join(u','),
                     QString::number(SecondsAt(8, 0))});
        ASSERT_TRUE(board.waitForStarted());
        board.write(Database().connectionString().toUtf8() + '\n');
        ASSERT_TRUE(board.waitForBytesWritten());
    }
};

TEST_P(AssistantRaces, AssistantResultsAndPlanningActionsOnTheSameOrdersLoseNothing)
{
    QTemporaryDir homes[2];
    QProcess boards[2];
    const QString roles[2] = {QStringLiteral("assistant"), QStringLiteral("appointments")};
    for (int i = 0; i < 2; ++i)
        StartBoard(boards[i], roles[i], homes[i]);
    // Both connected: they start together. (The ERP client programs they start write to the
    // same output; only the boards' own lines count.)
    for (QProcess &board : boards) {
        QByteArray line;
        while (line != "ready\n" && (board.canReadLine() || board.waitForReadyRead(kBoardBudgetMs)))
            line = board.readLine();
        ASSERT_EQ(line, "ready\n") << board.readAllStandardError().toStdString();
    }
    for (QProcess &board : boards) {
        board.write("go\n");
        ASSERT_TRUE(board.waitForBytesWritten());
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(roles[i].toStdString());
        QProcess &board = boards[i];
        ASSERT_TRUE(board.waitForFinished(kBoardBudgetMs));
        EXPECT_EQ(board.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(board.exitCode(), 0) << board.readAllStandardError().toStdString();
        const QStringList lines =
            QString::fromUtf8(board.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        const QStringList lost = lines.filter(QRegularExpression(QStringLiteral("^lost ")));
        EXPECT_EQ(lost.size(), 0) << lost.mid(0, 20).join(u'\n').toStdString();
        // The race is run: most rounds change the orders.
        EXPECT_GE(lines.count(QStringLiteral("applied")), kRounds / 2);
        QFile log(homes[i].filePath(QStringLiteral("errlog.txt")));
        if (log.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "errlog.txt: " << log.readAll().toStdString();
    }

    for (const erp::TableDef *table : {&erp::table::orders(), &erp::table::activities(), &erp::table::assignments()}) {
        const QStringList differences = copytest::MirrorDifferences(*erp->store, Database().connection(), *table);
        EXPECT_TRUE(differences.isEmpty()) << table->code().toStdString() << ": "
                                           << differences.mid(0, 10).join(u'\n').toStdString();
    }
}

const FlowCase kRace[] = {{"OneThousandRoundsEach", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};
VTX_FLOW_TABLE(AssistantRaces, Race, kRace);

} // namespace
} // namespace actionflow
