/*
 * Runs ProcessCopyLauncher against real system programs to see how it starts, watches and ends
 * data-copy processes. Each launch obtains a run token and starts the program named by
 * VTX_DATACOPY_PROGRAM; when the process ends, the token is revoked and entries without a result
 * are marked failed. Process ends are noticed while Qt events are handled, so the tests pump the
 * event loop before checking.
 */
#include "syncserver/processcopylauncher.h"

#include "tests/fixtures/app/testapplication.h"
#include "tests/syncserver/fakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace syncserver;

namespace {

class CountingTokens : public RunTokenIssuer
{
public:
    QString IssueRunToken(const CopyRequest &) override
    {
        ++issued;
        return QStringLiteral("token-%1").arg(issued);
    }
    void RevokeRunToken(const QString &) override { ++revoked; }

    int issued = 0;
    int revoked = 0;
};

class Launcher : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { vtxtest::EnsureApplication<QCoreApplication>("test_processlauncher"); }

    // The launcher already exists when a test calls this, so the variable has to be read at launch
    // time.
    void UseProgram(const QString &program) { qputenv("VTX_DATACOPY_PROGRAM", program.toUtf8()); }
    void TearDown() override { qunsetenv("VTX_DATACOPY_PROGRAM"); }

    // Gives up after ten seconds without failing, so callers must check the outcome themselves.
    void WaitUntilNoRuns()
    {
        QDeadlineTimer deadline(10000);
        while (launcher.RunningRuns() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    LogonState logon = syncserver::testing::LoggedOnState();
    TaskRegistry tasks;
    CountingTokens tokens;
    // Declared last and therefore destroyed first, while the logon state, tokens and registry it
    // was given still exist.
    ProcessCopyLauncher launcher{logon, tokens, tasks};
};

TEST_F(Launcher, AMissingProgramFailsTheLaunch)
{
    UseProgram(QStringLiteral("/nonexistent/VTXDbSync"));
    // The fields are table, method, task id, calendar or employee, and argument text.
    CopyRequest request{12, 2, 1, {}, QStringLiteral("a{}b")};
    EXPECT_THROW(launcher.Launch(request), LaunchFailed);
    EXPECT_EQ(launcher.RunningRuns(), 0);
    // The program is checked before a token is issued, so there is none to revoke.
    EXPECT_EQ(tokens.issued, 0);
}

TEST_F(Launcher, ARunThatEndsWithoutReportingFailsOnlyItsUnreportedEntries)
{
    QTemporaryDir dir;
    logon.startDirectory = dir.path();
    UseProgram(QStringLiteral("/bin/true"));
    const std::int32_t reported = tasks.RegisterNewTask({12});
    const std::int32_t silent = tasks.RegisterNewTask({15});
    // Settled before its run ends: the end of that run must leave this 4 in place, while the
    // silent task turns to 20.
    tasks.UpdateStatusByTable(reported, 12, Completed);
    launcher.Launch({12, 2, reported, {}, QStringLiteral("x")});
    launcher.Launch({15, 2, silent, {}, QStringLiteral("y")});
    EXPECT_EQ(tokens.issued, 2);
    WaitUntilNoRuns();
    EXPECT_EQ(tasks.GetTaskStatus(reported), 4);
    EXPECT_EQ(tasks.GetTaskStatus(silent), 20);
    EXPECT_EQ(tokens.revoked, 2);
}

TEST_F(Launcher, TheArgumentTextIsOneArgumentAndNoShellSeesIt)
{
    QTemporaryDir dir;
    logon.startDirectory = dir.path();
    // A shell would run the command after the semicolon; the program gets it as text.
    UseProgram(QStringLiteral("/bin/echo"));
    const QString marker = dir.filePath(QStringLiteral("marker"));
    launcher.Launch({12, 2, -1, {}, QStringLiteral("x; touch ") + marker});
    // Checking for the marker before the program has ended would prove nothing.
    WaitUntilNoRuns();
    EXPECT_FALSE(QFile::exists(marker));
}

} // namespace

TEST(LauncherLifetime, RunsStillGoingEndWithTheLauncher)
{
    vtxtest::EnsureApplication<QCoreApplication>("test_processlauncher");
    qputenv("VTX_DATACOPY_PROGRAM", "/bin/sleep");
    LogonState logon = syncserver::testing::LoggedOnState();
    logon.startDirectory = QDir::tempPath();
    TaskRegistry tasks;
    CountingTokens tokens;
    const std::int32_t id = tasks.RegisterNewTask({12});
    {
        // The inner scope destroys the launcher while the 30 second sleep is still going; the
        // registry outlives it so the status can be read.
        ProcessCopyLauncher launcher{logon, tokens, tasks};
        launcher.Launch({12, 2, id, {}, QStringLiteral("30")});
        EXPECT_EQ(launcher.RunningRuns(), 1);
    }
    qunsetenv("VTX_DATACOPY_PROGRAM");
    // Ending a run by destroying the launcher does not mark its task failed.
    EXPECT_EQ(tasks.GetTaskStatus(id), 2);
}
