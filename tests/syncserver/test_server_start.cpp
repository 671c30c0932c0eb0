// The server as a process that starts unattended, or cannot start: then it says why on
// standard error and ends with a non-zero code, without an uncaught exception, and never
// waits for an answer that nobody without a display can give.

#include "tests/fixtures/app/programrun.h"
#include "tests/fixtures/app/testapplication.h"
#include "tests/fixtures/app/xvfbdisplay.h"
#include "tests/syncserver/serversandbox.h"

#include "platform/remote/client.h"
#include "platform/remote/error.h"

#include "platform/remote/classregistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kServer = QStringLiteral("VTXServer21");

// Runs the server as a child process in a private home folder and checks that a start which cannot
// succeed is refused. The tests put one obstacle in place, run the program, and hand its result to
// ExpectRefusal.
class ServerStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vtxtest::EnsureApplication<QCoreApplication>("test_server_start");
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(velmFolder());
        // Both variables point into the temporary folder, so the child finds the key file and
        // class registry written by the test instead of the user's own. They are set for the child
        // alone; the test process keeps its own environment.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.path());
        environment.insert(QStringLiteral("HOME"), root.path());
        // With the offscreen platform Qt needs no display, so the outcome does not depend on where
        // the tests run.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    QString velmFolder() const { return root.filePath(QStringLiteral("Velm")); }

    // The server's classes registered at a TCP port of this test's choice.
    void RegisterAt(quint16 port)
    {
        remote::ClassRegistry registry(velmFolder() + QStringLiteral("/classes.ini"));
        for (const char *progId : {"VTXServer21.clsExternRequests", "VTXServer21.clsMessHandler"})
            registry.add({QLatin1String(progId),
                          *remote::Endpoint::parse(QStringLiteral("tcp:127.0.0.1:%1").arg(port)),
                          QString(),
                          {},
                          QString()});
    }

    // Checks a finished run for an orderly refusal that contains the given reason. The first
    // assertion leaves just this helper, not the calling test, so it should stay the last step of
    // a test.
    void ExpectRefusal(const vtxtest::ProgramRun &run, const QString &why)
    {
        ASSERT_TRUE(run.finished) << "the server kept running";
        EXPECT_FALSE(run.crashed) << run.standardError.toStdString();
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.standardError.contains(QStringLiteral("VTXServer21 cannot start: ")))
            << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains(why)) << run.standardError.toStdString();
        // The C++ runtime prints "terminate called" for an uncaught exception, so this word would
        // show that the error escaped instead of being reported.
        EXPECT_FALSE(run.standardError.contains(QStringLiteral("terminate"))) << run.standardError.toStdString();
    }

    QTemporaryDir root;
    // A copy of the environment of the test process, so that PATH and the like still reach the
    // child; SetUp then overrides single entries.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(ServerStart, AKeyFileOthersCanReadIsRefusedWithAMessage)
{
    QFile key(velmFolder() + QStringLiteral("/remote.key"));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write(QByteArray(64, 'a') + '\n');
    key.close();
    // These are the permissions 0644: the owner may read and write, group and others may read.
    // They are set explicitly after writing, so the umask of the test run has no influence on the
    // case.
    key.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ExpectRefusal(vtxtest::RunProgram(kServer, {}, environment), QStringLiteral("is not private to this user"));
}

TEST_F(ServerStart, APortTakenByAnotherProgramIsRefusedWithAMessage)
{
    // This socket stays open until the test ends, so the port is still taken while the server
    // tries to listen there. Port 0 lets the system choose a free one, which is known only after
    // listen().
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    RegisterAt(other.serverPort());
    ExpectRefusal(vtxtest::RunProgram(kServer, {}, environment),
                  QStringLiteral("Cannot listen at tcp:127.0.0.1:%1").arg(other.serverPort()));
}

TEST_F(ServerStart, WithoutADisplayAFailingAutomaticLogonEndsTheServer)
{
    // Borrows a free port number from the system. The probe must be closed before the server
    // starts, or the run would fail over the taken port and not over the logon.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    RegisterAt(port);
    // Nothing in the temporary home has saved a logon, so the server gets past its port and has to
    // stop at this reason.
    ExpectRefusal(vtxtest::RunProgram(kServer, {}, environment), QStringLiteral("no automatic logon is set up"));
}

// Without a display the automatic logon cannot ask or show anything: a question takes its safe
// answer, a message goes to standard error, and the start fails at once instead of waiting.
class HeadlessAutomaticLogon : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vtxtest::EnsureApplication<QCoreApplication>("test_server_start");
        // A fatal failure inside Create() would by itself leave just that function; the macro
        // makes it end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(sandbox.Create());
    }

    vtxtest::ServerSandbox sandbox;
};

// Runs the server once for each obstacle, in one sandbox. Every case saves the logon anew, so the
// second is not stopped by the missing folder of the first.
TEST_F(HeadlessAutomaticLogon, ALogonThatWouldAskOrWarnEndsWithinFiveSecondsWithTheReason)
{
    struct Case
    {
        const char *name;
        // Puts the obstacle in place just before the run. The lambdas capture by reference, which
        // holds because the sandbox and the folder name outlive the loop.
        std::function<void()> arrange;
        QString reason;
    };
    const QString missingFolder = sandbox.Path(QStringLiteral("no-such-log-folder"));
    const Case cases[] = {
        {"log folder missing", [&] { sandbox.SaveAutomaticLogon(missingFolder); },
         QStringLiteral("Directory %1 doesn't exist").arg(missingFolder)},
        {"database of another company",
         [&] {
             // An existing log folder removes the first obstacle, so the logon gets as far as
             // comparing companies and meets the row for company 200.
             sandbox.SaveAutomaticLogon(sandbox.LogDirectory());
             sandbox.Planning().connection().execute(
                 QStringLiteral("INSERT INTO tsparameters (comp, ldbp) VALUES (200, 1)"));
         },
         QStringLiteral("Data Synch Conflict")},
    };
    for (const Case &c : cases) {
        c.arrange();
        QElapsedTimer took;
        took.start();
        // The limit of 5000 ms turns a server that waits for an answer into a failed test instead
        // of a hanging one.
        const vtxtest::ProgramRun run = vtxtest::RunProgram(kServer, {}, sandbox.Environment(), 5000);
        ASSERT_TRUE(run.finished) << c.name << ": still waiting after 5 s";
        EXPECT_LT(took.elapsed(), 5000) << c.name;
        EXPECT_FALSE(run.crashed) << c.name;
        EXPECT_EQ(run.exitCode, 1) << c.name;
        // The reason must follow the prefix directly, as in "VTXServer21 cannot start: Data Synch
        // Conflict"; finding it elsewhere in the output is not enough.
        EXPECT_TRUE(run.standardError.contains(QStringLiteral("VTXServer21 cannot start: ") + c.reason))
            << c.name << ": " << run.standardError.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missingFolder)) << "the question was answered No";
}

// The logon window on a real display, driven by keys as a user would (xdotool).
class DisplayUser
{
public:
    explicit DisplayUser(const vtxtest::XvfbDisplay &display) : m_display(display) { }

    // The command's output; nothing when it failed.
    std::optional<QString> Run(const QStringList &arguments) const
    {
        QProcess xdotool;
        xdotool.setProcessEnvironment(m_display.Environment());
        xdotool.start(QStringLiteral("xdotool"), arguments);
        // A command that did not start, took longer than 30 seconds or returned a non-zero code
        // gives nullopt. A successful command that prints nothing gives an empty string, so
        // callers that need just success test has_value().
        if (!xdotool.waitForFinished(30000) || xdotool.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
    }

    // Waits for a visible window of the process by its title and gives it the keyboard; the
    // window, or nothing.
    QString Activate(qint64 pid, const QString &title) const
    {
        QString window;
        // The search is repeated because the window may appear long after the process started; a
        // failed search counts as an empty result. With --all, process and title must both match,
        // and the title is a pattern, so the beginning of it is enough. Of several hits the first
        // line is taken: "12\n15" gives 12.
        vtxtest::WaitFor(
            [&] {
                window = Run({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), title})
                             .value_or(QString())
                             .section(u'\n', 0, 0);
                return !window.isEmpty();
            },
            30000);
        // With --sync the command returns after the focus has arrived, so keys sent next reach
        // this window and not the one before it.
        if (window.isEmpty()
            || !Run({QStringLiteral("windowraise"), window, QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                     window}))
            return QString();
        return window;
    }

    // A click at a point of the window, in pixels from its top left corner.
    bool Click(const QString &window, int x, int y) const
    {
        // Moving and clicking go into one command, so the click follows at the point just reached.
        // Button 1 is the left one.
        return Run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
                    QString::number(y), QStringLiteral("click"), QStringLiteral("1")})
            .has_value();
    }

    // Sends the keys in the given order to whichever window has the focus, with a delay of 50 ms,
    // so Activate or Click has to come first.
    bool Keys(const QStringList &keys) const
    {
        return Run(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + keys)
            .has_value();
    }
    bool Type(const QString &text) const { return Run({QStringLiteral("type"), text}).has_value(); }

private:
    // Held by reference: the display must outlive this object.
    const vtxtest::XvfbDisplay &m_display;
};

// Follows a saved logon through two starts: the first on a virtual display, where the password is
// typed and both boxes are ticked, the second without a display, where the server must log on from
// what the first one stored and then accept a copy.
TEST_F(HeadlessAutomaticLogon, TheLogonSavedInTheWindowLogsOnAgainWithoutADisplay)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing: scripts/install-deps.sh installs it";
    sandbox.SaveAutomaticLogon(sandbox.LogDirectory());
    // Takes the password and both flags out of the logon saved above. The other values remain, so
    // the first start has to show the window, already filled, instead of logging on by itself.
    settings::RegistryKey installed(QString::fromLatin1(syncserver::kLogonKey));
    installed.writeInt(QStringLiteral("Save Pass"), 0);
    installed.writeInt(QStringLiteral("Auto Start"), 0);
    secrets::PasswordStore(QString::fromLatin1(syncserver::kPasswordStoreName)).clear();
    vtxtest::XvfbDisplay display;
    QString error;
    ASSERT_TRUE(display.Start(error, QStringLiteral("1280x1024x24"))) << error.toStdString();
    const DisplayUser user(display);

    QProcess server;
    server.setProcessEnvironment(display.Environment(sandbox.Environment()));
    server.setWorkingDirectory(sandbox.StartDirectory());
    // Merges both output channels, so that readAll() in the failure messages also shows what went
    // to standard error.
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(vtxtest::ServerSandbox::Server(), {});
    ASSERT_TRUE(server.waitForStarted());

    // The first start shows the window with the values the installation entered: type the
    // password, tick both boxes, OK.
    const QString logonWindow = user.Activate(server.processId(), QStringLiteral("Login - Ostrel Tarvex"));
    ASSERT_FALSE(logonWindow.isEmpty());
    ASSERT_TRUE(user.Click(logonWindow, 172, 162)); // into the password box
    ASSERT_TRUE(user.Type(QStringLiteral("secret")));
    // The order matters: the Auto Login box is enabled only while Save Password is ticked, so the
    // first space must reach the password box's neighbour before the second can have an effect.
    ASSERT_TRUE(user.Keys({QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("Tab"),
                           QStringLiteral("space"), QStringLiteral("Return")}));

    // The console; Application > Exit and Yes.
    const QString console = user.Activate(server.processId(), QStringLiteral("Server Application Console"));
    ASSERT_FALSE(console.isEmpty()) << server.readAll().toStdString();
    ASSERT_TRUE(user.Click(console, 100, 200)); // on the table tree
    ASSERT_TRUE(user.Keys({QStringLiteral("ctrl+x")}));
    // Waits for the question to be on screen and focused; a "y" sent earlier would go to the
    // console.
    ASSERT_FALSE(user.Activate(server.processId(), QStringLiteral("Velm Tarvex - Server Appln")).isEmpty());
    ASSERT_TRUE(user.Keys({QStringLiteral("y")}));
    // The state is asked first because waitForFinished() returns false for a process that has
    // already ended.
    ASSERT_TRUE(server.state() == QProcess::NotRunning || server.waitForFinished(30000)) << "the console did not close";
    EXPECT_EQ(server.exitCode(), 0) << server.readAll().toStdString();
    // The display is gone before the second start, so that one cannot fall back on it.
    display.Stop();

    // Read after the server has ended, so these are the values it left behind for the next start.
    const settings::RegistryKey logon(QString::fromLatin1(syncserver::kLogonKey));
    EXPECT_EQ(logon.readInt(QStringLiteral("Save Pass")), 1);
    EXPECT_EQ(logon.readInt(QStringLiteral("Auto Start")), 1) << "the console kept the ticked Auto Login";

    // The next start has no display: it logs on by itself and copies.
    QProcess headless;
    headless.setProcessEnvironment(sandbox.Environment());
    headless.setWorkingDirectory(sandbox.StartDirectory());
    headless.setProcessChannelMode(QProcess::MergedChannels);
    headless.start(vtxtest::ServerSandbox::Server(), {});
    ASSERT_TRUE(headless.waitForStarted());
    qint32 taskId = 0;
    // Until the server has logged on and listens, the call fails with remote::Error and is tried
    // again. The wait ends early when the process has stopped, since no task number can come then.
    vtxtest::WaitFor(
        [&] {
            try {
                remote::Object requests = remote::Object::create(QStringLiteral("VTXServer21.clsExternRequests"));
                remote::Args args{qint32(12), qint32(2), QString()};
                taskId = requests.call(QStringLiteral("CopyTable"), args).toLong();
            } catch (const remote::Error &) {
            }
            return taskId != 0 || headless.state() == QProcess::NotRunning;
        },
        30000);
    // A task number of 0 means that no call got through, and a negative one is no success either.
    ASSERT_GT(taskId, 0) << headless.readAll().toStdString();
    // The file name joins the task number and the table number from the call: task 7 for table 12
    // gives run-7-12.started. It shows that the copy really began, not just that the request was
    // accepted.
    const QString started = QDir(sandbox.LogDirectory()).filePath(QStringLiteral("run-%1-12.started").arg(taskId));
    EXPECT_TRUE(vtxtest::WaitFor([&] { return QFile::exists(started); }, 30000));
    QFile word(QDir(sandbox.LogDirectory()).filePath(QStringLiteral("run-%1-12.word").arg(taskId)));
    ASSERT_TRUE(word.open(QIODevice::WriteOnly));
    word.write("complete");
    word.close();
    // terminate() asks the process to end instead of killing it, and the exit code 0 below
    // requires that the server winds down in order.
    headless.terminate();
    EXPECT_TRUE(headless.state() == QProcess::NotRunning || headless.waitForFinished(30000));
    EXPECT_EQ(headless.exitCode(), 0) << headless.readAll().toStdString();
}

} // namespace
