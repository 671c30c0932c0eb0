// New View: child boards as real processes of the board program, started by a frame in this
// process, over a seeded planning database and the ERP client program.

#include "tests/fixtures/app/processwaits.h"
#include "tests/fixtures/app/testapplication.h"
#include "tests/vuvidovur/database/seededdatabase.h"
#include "tests/vuvidovur/links/clientprocesses.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/childboards.h"
#include "vuvidovur/mainwindow/mainframe.h"

#include "erp/clientconfig.h"
#include "platform/remote/classregistry.h"
#include "platform/remote/keyfile.h"
#include "platform/secrets/handover.h"
#include "vuvidovur/records/commandline.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using vtxtest::PlanningDatabaseTest;

namespace {

const QString kBoard = QStringLiteral(VUVIDOVUR_PATH);
const QString kClient = QStringLiteral(VELMCLIENT_PATH);
// Set in main before the tests run; each configuration file written here points to it.
QString g_store; // the ERP client's demo store

// Returns nothing if the process is gone or its file can't be read, so callers can't tell that
// from an empty file.
QByteArray ProcFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsRunning(qint64 pid)
{
    // Signal 0 delivers nothing and only tests whether the process exists. An ended child that
    // hasn't been collected still passes that test, so state Z, which follows the bracketed
    // program name in stat, counts as not running.
    return ::kill(pid_t(pid), 0) == 0 && !ProcFile(pid, "stat").contains(") Z ");
}

// A missing file reads as empty, which suits polling for a file that is still to be written.
QString ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A parent board in this process: the real frame over a document on the seeded database,
// with the real board program as its children's program.
class ChildBoardsTest : public PlanningDatabaseTest
{
protected:
    void SetUp() override
    {
        vtxtest::EnsureApplication<QApplication>("test_childboards");
        PlanningDatabaseTest::SetUp();
        // No database, nothing to build; TearDown copes with the members left null.
        if (!db)
            return;
        loadSeed();
        // The settings named DISP need a row in each of these tables; the child is started with
        // that name.
        for (const char *table : {"tsvtx001", "tsvtx002", "tsvtx003"})
            connection().execute(QString("INSERT INTO %1 (seco) VALUES ('DISP')").arg(table));
        ASSERT_TRUE(work.isValid());
        previousDir = QDir::currentPath();
        // The ini file is found through the working directory, which child boards take over from
        // this process. WaitForChildStart watches the same file.
        QDir::setCurrent(work.path());
        QFile ini(work.filePath("vtx.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("platform = 1\n");
        // Closing writes the buffered text out, so a child can't read a half-written file.
        ini.close();

        erp::ClientConfig config;
        config.store = g_store;
        configPath = work.filePath("board.rzc");
        ASSERT_TRUE(config.save(configPath));
        clientprocesses::registerClient(kClient, {"--store", config.store, "--exit-when-unused"});

        document = std::make_unique<CVuvidovurDoc>();
        // The login details are set directly instead of through a logon, since this process needs
        // them only to pass on to its children.
        document->m_connection.login = db->login();
        document->m_connection.dsn = db->registerDataSource();
        document->m_connection.platform = "1";
        document->m_strPassword = db->password();
        document->m_settings.seco = "DISP";
        document->m_settings.rzpa = configPath;
        children = std::make_unique<ChildBoards>(kBoard);
        frame = std::make_unique<CMainFrame>(*document, children.get());
        // Answers the question on closing at once, so that close() doesn't wait for a user.
        frame->m_confirmClose = [] { return true; };
    }
    void TearDown() override
    {
        // The frame holds a plain pointer to the child boards and a reference to the document, so
        // it has to go first.
        frame.reset();
        children.reset();
        document.reset();
        clientprocesses::killAll(kClient);
        // Empty if SetUp ended early. Otherwise the process leaves the temporary folder before
        // that folder is removed.
        if (!previousDir.isEmpty())
            QDir::setCurrent(previousDir);
        PlanningDatabaseTest::TearDown();
    }

    // Waits until the child has written its ini file back: it logged on, chose its settings
    // and reached its ERP client.
    bool WaitForChildStart(qint64 pid)
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            // The file is looked at before the process, so a child that wrote it and then ended
            // still counts as started.
            if (ReadAll(work.filePath("vtx.ini")).contains("setting = DISP"))
                return true;
            if (!IsRunning(pid))
                return false;
            // Waits with the event loop running, so that events of the child processes are handled
            // meanwhile.
            QTest::qWait(100);
        }
        return false;
    }

    // A new folder for each test, so an ini file written by an earlier child can't be taken for
    // this one's.
    QTemporaryDir work;
    QString previousDir;
    QString configPath;
    std::unique_ptr<CVuvidovurDoc> document;
    std::unique_ptr<ChildBoards> children;
    std::unique_ptr<CMainFrame> frame;
};

TEST_P(ChildBoardsTest, ANewViewLogsOnWithThePasswordFromItsStandardInputAndClosesWithItsParent)
{
    // Shows at the end that closing the board ends its own children and leaves other processes
    // alone.
    QProcess bystander; // a process the board did not start
    bystander.start("sleep", {"60"});
    ASSERT_TRUE(bystander.waitForStarted());

    // The test cluster's password reaches this process through its environment; the board
    // must not hand it on there, so the child starts from an environment without it.
    const QString password = db->password();
    // Keeps each variable removed below with its value, so that this process gets its environment
    // back afterwards.
    QList<QPair<QByteArray, QByteArray>> hidden;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys()) {
        // An empty password is contained in every string, so without the first test the whole
        // environment would be removed.
        if (!password.isEmpty() && environment.value(name).contains(password)) {
            hidden.append({name.toLocal8Bit(), environment.value(name).toLocal8Bit()});
            qunsetenv(name.toLocal8Bit().constData());
        }
    }
    frame->OnNewView(CMainFrame::PlansByConfiguration);
    // Put back after the start: the child has its own copy of the environment by then, and the
    // later tests need these variables.
    for (const auto &[name, value] : hidden)
        qputenv(name.constData(), value);
    const QList<qint64> started = children->RunningProcessIds();
    ASSERT_EQ(started.size(), 1);
    const qint64 child = started.first();
    ASSERT_TRUE(WaitForChildStart(child)) << "the child did not log on";

    // With an empty password both searches would find a match in anything, so they are left out.
    if (!password.isEmpty()) {
        EXPECT_FALSE(ProcFile(child, "cmdline").contains(password.toUtf8()));
        EXPECT_FALSE(ProcFile(child, "environ").contains(password.toUtf8()));
    }
    // The kernel separates the arguments with zero bytes. Splitting there compares whole
    // arguments, so a "4" inside a path doesn't count.
    const QList<QByteArray> arguments = ProcFile(child, "cmdline").split('\0');
    EXPECT_TRUE(arguments.contains("4")) << "the view number";
    EXPECT_TRUE(arguments.contains("DISP"));

    frame->close();
    // Checked straight after close() with no waiting, so closing the frame must itself see its
    // children to their end.
    EXPECT_FALSE(IsRunning(child));
    EXPECT_TRUE(children->RunningProcessIds().isEmpty());
    EXPECT_EQ(bystander.state(), QProcess::Running);
    bystander.kill();
    bystander.waitForFinished();
}

TEST_P(ChildBoardsTest, AChildBoardLeavesTheViewAndTimescaleItsSettingsStore)
{
    // A relative planning window, which the child's first application of the settings moves to
    // the present and stores.
    connection().execute(QStringLiteral("UPDATE tsvtx001 SET vidt = 0, vitt = 1, plmd = 1, rlst = 7, rlen = 14, "
                                        "pbst = '2020-01-01 00:00:00' WHERE seco = 'DISP'"));
    // Asks for a view other than the one in the settings row, which holds 0. The request must not
    // find its way into that row.
    frame->OnNewView(CMainFrame::PlansByObjects);
    const QList<qint64> started = children->RunningProcessIds();
    ASSERT_EQ(started.size(), 1);
    QDeadlineTimer deadline(60000);
    // The year 2020 written above serves as the marker: once it changes, the child has stored its
    // settings.
    int storedYear = 2020, storedView = -1, storedTimescale = -1;
    // Ends on the first stored change, after a minute, or when the child dies, so a crash doesn't
    // use up the whole wait.
    while (storedYear == 2020 && !deadline.hasExpired() && IsRunning(started.first())) {
        QTest::qWait(200);
        odbc::Recordset stored = connection().query(
            QStringLiteral("SELECT pbst, vidt, vitt FROM tsvtx001 WHERE seco = 'DISP'"));
        ASSERT_TRUE(stored.next());
        // Columns count from 1 here, in the order of the select list.
        storedYear = stored.dateTime(1).value.year();
        storedView = stored.integer(2).value;
        storedTimescale = stored.integer(3).value;
    }
    ASSERT_NE(storedYear, 2020) << "the child did not store its planning window";
    EXPECT_EQ(storedView, 0);
    EXPECT_EQ(storedTimescale, 1);
}

TEST_P(ChildBoardsTest, AChildFrameOffersNoNewView)
{
    // A frame without a ChildBoards object is a child's frame, which can't open further views.
    CMainFrame child(*document, nullptr);
    EXPECT_FALSE(child.NewViewAction(0).isEnabled());
    EXPECT_TRUE(frame->NewViewAction(0).isEnabled());
}

// How a board program started with a wrong ERP client configuration ends: with the start's
// message, or (the ERP cannot be reached) with the start's exit code alone.
enum class WrongErpStart { EndsWithMessage, EndsQuietly };

struct WrongErpConfiguration
{
    // Names the case in failure messages and also its configuration file, so the names must differ
    // and suit a file name.
    const char *name;
    QString applicationProgId;
    WrongErpStart outcome;
};

const WrongErpConfiguration kWrongErpConfigurations[] = {
    // The ERP client serves its configuration object too: the first call of the start gets an
    // error of that object.
    {"AnotherClassOfTheErpClient", "Velm.Configuration", WrongErpStart::EndsWithMessage},
    // The synchronisation server's class, registered where nothing answers and nothing is
    // started: the ERP cannot be reached.
    {"AClassOfAServerThatIsNotRunning", "VTXServer21.clsMessHandler", WrongErpStart::EndsQuietly},
};

TEST_P(ChildBoardsTest, AWrongErpConfigurationEndsTheStartCleanly)
{
    // The port was free a moment ago, so nothing should answer there, and no program is registered
    // that could be started instead.
    remote::ClassRegistry().add({QStringLiteral("VTXServer21.clsMessHandler"),
                                 *remote::Endpoint::parse(QStringLiteral("tcp:127.0.0.1:%1").arg(vtxtest::FreePort())),
                                 QString(), {}, QString()});
    for (const WrongErpConfiguration &wrong : kWrongErpConfigurations) {
        SCOPED_TRACE(wrong.name);
        erp::ClientConfig config;
        config.store = g_store;
        config.applicationProgId = wrong.applicationProgId;
        const QString path = work.filePath(QStringLiteral("%1.rzc").arg(QLatin1String(wrong.name)));
        ASSERT_TRUE(config.save(path));

        QProcess board;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the board run without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        board.setProcessEnvironment(environment);
        board.setWorkingDirectory(work.path());
        // The arguments announce a password without holding it; the password position stays empty,
        // and the real one is handed over once the program runs.
        board.start(kBoard, CSchedCommandLineInfo::BuildArguments(document->m_connection.login,
                                                                  document->m_connection.dsn, QString(),
                                                                  /*withPassword=*/true, 0, "DISP", path, "1"));
        ASSERT_TRUE(board.waitForStarted());
        // Possible only after the start, since it writes to the running process.
        ASSERT_TRUE(secrets::writeHandOver(board, {document->m_strPassword, QString()}));
        const bool ended = board.waitForFinished(60000);
        // A board that hangs is ended before the assertion below leaves the test, so it doesn't
        // live on.
        if (!ended) {
            board.kill();
            board.waitForFinished();
        }
        ASSERT_TRUE(ended) << "the board did not end";
        const QString told = QString::fromUtf8(board.readAllStandardError());
        EXPECT_EQ(board.exitStatus(), QProcess::NormalExit) << told.toStdString();
        EXPECT_EQ(board.exitCode(), CVuvidovurDoc::StartupExitCode) << told.toStdString();
        // Compares both ways: the message must appear in the one case and must be absent in the
        // other. The exit code is the same for both.
        EXPECT_EQ(told.contains("Vuvidovur: The VTX Client cannot start: "),
                  wrong.outcome == WrongErpStart::EndsWithMessage)
            << told.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ChildBoardsTest, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir config;
    // Set before the key file's path is asked for, so the tests work in a temporary folder instead
    // of the user's configuration. The programs started later inherit it and look in the same
    // place.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    // The key is made here once, before any other program starts, so that they find it rather than
    // each needing to create one.
    remote::loadOrCreateKey(remote::defaultKeyFile());
    g_store = QDir(config.path()).filePath("erp.db");
    QProcess demo;
    demo.start(QStringLiteral(ERPDEMO_PATH), {"--store", g_store, "--orders", "5", "--seed", "3"});
    // A demo store that wasn't finished properly stops the run here, because each test
    // configuration refers to it.
    if (!demo.waitForFinished(60000) || demo.exitStatus() != QProcess::NormalExit || demo.exitCode() != 0) {
        fprintf(stderr, "no demo ERP store\n");
        return 1;
    }
    // The temporary folder is removed only when main returns, so the store lasts through the
    // tests.
    return RUN_ALL_TESTS();
}
