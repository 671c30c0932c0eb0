// Start-up of the board program: the login dialog as the dispatcher meets it, and one board per
// user with real processes.

#include "tests/fixtures/app/testapplication.h"
#include "tests/fixtures/app/workingfolder.h"
#include "tests/fixtures/app/xvfbdisplay.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/logindialog.h"
#include "vuvidovur/mainwindow/startupdialogs.h"
#include "vuvidovur/records/commandline.h"
#include "vuvidovur/resources/stringtable.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vuvidovur::database;
using vuvidovur::records::CSchedCommandLineInfo;
using vuvidovur::resources::LoadResourceString;

namespace {

// Path of the board program, set by the build as a string literal.
const QString kBoard = QStringLiteral(VUVIDOVUR_PATH);

// Answers the modal windows of a start-up the way a dispatcher who mistypes the password does:
// every login dialog gets a wrong password and OK, every message box OK. It keeps what it saw.
class MistypingDispatcher : public QObject
{
public:
    MistypingDispatcher()
    {
        // StartUp does not return while one of its windows is open, so the answers have to come
        // from a timer that the window's own event loop keeps firing.
        connect(&m_poll, &QTimer::timeout, this, &MistypingDispatcher::Answer);
        m_poll.start(20);
    }

    int logins = 0;
    QStringList messages;

private:
    void Answer()
    {
        // Takes one window per tick. Without a modal window, or with one of another kind, both
        // casts give null and the tick does nothing.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *login = qobject_cast<CDlgLogin *>(modal)) {
            ++logins;
            login->PasswordEdit().setText(QStringLiteral("mistyped"));
            login->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            messages << box->text();
            box->accept();
        }
    }

    QTimer m_poll;
};

TEST(Startup, ThreeFailedLoginsInTheLoginDialogEndTheStart)
{
    vtxtest::EnsureApplication<QApplication>("test_startup");
    const vtxtest::WorkingFolder work;
    ASSERT_TRUE(work.isValid());
    QFile ini(work.filePath("vtx.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("login = nobody\ndsn = NoSuchSource\nplatform = 1\n");
    // Closing writes out the buffered text; StartUp would otherwise find an incomplete ini file.
    ini.close();

    StartupDialogs dialogs;
    DocumentStartup startup;
    startup.ui = &dialogs;
    startup.iniFileName = work.filePath("vtx.ini");
    CVuvidovurDoc document;
    // Must exist before StartUp is called, or nobody would answer the first login dialog and the
    // test would hang there.
    MistypingDispatcher dispatcher;
    EXPECT_FALSE(document.StartUp(startup));
    EXPECT_EQ(dispatcher.logins, 3);
    // The first two failures give the same message and the third gives the one that ends the
    // start, so there is no fourth dialog.
    EXPECT_EQ(dispatcher.messages,
              (QStringList{LoadResourceString(59600), LoadResourceString(59600), LoadResourceString(59601)}));
    QFile log(work.filePath("errlog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the failed logons are logged in the working folder";
    EXPECT_EQ(QString::fromLocal8Bit(log.readAll()).count("OpenCommunication: "), 3);
}

// A board program started as a dispatcher starts it, in a session of its own folders.
class BoardProcess
{
public:
    // On the offscreen platform, or on an X display's environment.
    BoardProcess(const QTemporaryDir &home, const QString &runtime,
                 QProcessEnvironment environment = Offscreen(QProcessEnvironment::systemEnvironment()))
    {
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_RUNTIME_DIR", runtime);
        // The environment and the working folder take effect only for a start that comes after
        // them.
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(home.path());
        m_process.start(kBoard, {});
    }
    // A failed ASSERT leaves the test at once, so the board is ended here and does not outlive it.
    // The tests declare their temporary folders before the boards; the folders are thus removed
    // after the processes that use them.
    ~BoardProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    QProcess &Process() { return m_process; }
    // Whether it ended by itself within the time.
    bool Ended(int ms) { return m_process.waitForFinished(ms); }
    // Reading empties the channel: a second call returns only what has arrived since the first.
    QString ErrorOutput() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    // Static because it supplies the constructor's default argument, before there is an object.
    // DISPLAY is removed so that the board cannot take the name of a display the test itself runs
    // on.
    static QProcessEnvironment Offscreen(QProcessEnvironment environment)
    {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("DISPLAY");
        return environment;
    }

private:
    QProcess m_process;
};

// Looks every 50 ms and keeps the test's own events running meanwhile. With a time of 0 the
// deadline has passed already and the file is not looked for.
bool WaitForFile(const QString &path, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (QFile::exists(path))
            return true;
        QTest::qWait(50);
    }
    return false;
}

TEST(Startup, ASecondStartHandsOverToTheFirstBoardAndEnds)
{
    vtxtest::EnsureApplication<QApplication>("test_startup");
    QTemporaryDir home;
    QTemporaryDir runtime;
    ASSERT_TRUE(home.isValid() && runtime.isValid());
    // A runtime folder has to belong to its user alone, which is mode 0700.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The name holds the user id and the display, or "offscreen" without one: for user 1000 it is
    // TSVTX21-1000-offscreen. It has to match the name the program gives its socket.
    const QString socket = QDir(runtime.path()).filePath(QStringLiteral("TSVTX21-%1-offscreen").arg(::getuid()));

    // The first board waits in its login dialog (no ini file names a data source): it is the
    // user's board from its first moment.
    BoardProcess first(home, runtime.path());
    ASSERT_TRUE(first.Process().waitForStarted());
    // The second board may start only once the socket is there; two boards starting together would
    // race to be the first.
    ASSERT_TRUE(WaitForFile(socket, 30000)) << "the first board does not listen";

    // The second round shows that the first board still listens after it has taken a hand-over.
    for (int attempt = 0; attempt < 2; ++attempt) {
        BoardProcess second(home, runtime.path());
        ASSERT_TRUE(second.Process().waitForFinished(30000)) << "the second board did not end";
        EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.Process().exitCode(), 0);
        EXPECT_TRUE(second.ErrorOutput().contains("runs already and was asked to come forward"))
            << "the hand-over is told";
        EXPECT_EQ(first.Process().state(), QProcess::Running) << attempt;
    }

    // Once the first board is gone (here without cleaning up), the next start is the board.
    first.Process().kill();
    // The next start has to wait for this end, or it might still find the first board alive. A
    // killed process cannot remove its socket, so the file may still lie in the folder.
    ASSERT_TRUE(first.Process().waitForFinished(10000));
    BoardProcess next(home, runtime.path());
    EXPECT_FALSE(next.Process().waitForFinished(3000)) << "a start after the first ended must stay";
    // waitForFinished also returns false for a program that could not be started; this check rules
    // that out.
    EXPECT_EQ(next.Process().state(), QProcess::Running);
}

TEST(Startup, OneBoardPerUserAndDisplay)
{
    vtxtest::EnsureApplication<QApplication>("test_startup");
    QTemporaryDir home;
    QTemporaryDir runtime;
    ASSERT_TRUE(home.isValid() && runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Declared ahead of the boards, so that the displays are destroyed after the programs drawing
    // on them.
    vtxtest::XvfbDisplay one, two;
    QString error;
    ASSERT_TRUE(one.Start(error)) << error.toStdString();
    ASSERT_TRUE(two.Start(error)) << error.toStdString();
    const QDir folder(runtime.path());
    const auto socketOf = [&](const QString &display) {
        return folder.filePath(QStringLiteral("TSVTX21-%1-%2").arg(::getuid()).arg(display));
    };

    BoardProcess onOne(home, runtime.path(), one.Environment());
    ASSERT_TRUE(WaitForFile(socketOf(one.Name()), 30000)) << "the board on " << one.Name().toStdString();
    // The same display named with its screen is the same display.
    QProcessEnvironment screen = one.Environment();
    // For a display :5 this gives :5.0. The program must drop the screen before it names its
    // socket, or the two would count as different displays.
    screen.insert("DISPLAY", one.Name() + QStringLiteral(".0"));
    BoardProcess again(home, runtime.path(), screen);
    ASSERT_TRUE(again.Ended(30000)) << "a second board on the same display";
    EXPECT_EQ(again.Process().exitCode(), 0);
    EXPECT_TRUE(again.ErrorOutput().contains(QStringLiteral("on display %1 runs already").arg(one.Name())));

    // Another display, and no display, each get a board of their own.
    BoardProcess onTwo(home, runtime.path(), two.Environment());
    BoardProcess offscreen(home, runtime.path());
    EXPECT_TRUE(WaitForFile(socketOf(two.Name()), 30000));
    EXPECT_TRUE(WaitForFile(socketOf(QStringLiteral("offscreen")), 30000));
    // The 2 seconds spent waiting here pass for the offscreen board too, so a look without waiting
    // is enough for that one.
    EXPECT_FALSE(onTwo.Ended(2000)) << onTwo.ErrorOutput().toStdString();
    EXPECT_FALSE(offscreen.Ended(0)) << offscreen.ErrorOutput().toStdString();
    EXPECT_EQ(onOne.Process().state(), QProcess::Running);
}

TEST(Startup, AChildWhosePasswordDoesNotArriveSaysWhyAndEndsWithAnError)
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    ASSERT_TRUE(home.isValid() && runtime.isValid());
    // The arguments announce a password without containing it; the child expects it on standard
    // input.
    const QStringList arguments = CSchedCommandLineInfo::BuildArguments("dispatcher", "NoSuchSource", "",
                                                                        /*withPassword=*/true, 0, "DISP", "", "1");
    // The three ways a password can fail to arrive: the input ends, it holds something else, or
    // nothing ever comes.
    enum class Input { ClosedAtOnce, NotAHandOver, OpenAndSilent };
    const struct
    {
        const char *name;
        Input input;
    } cases[] = {
        {"standard input closed", Input::ClosedAtOnce},
        {"something else on standard input", Input::NotAHandOver},
        {"standard input open and silent", Input::OpenAndSilent}, // until the hand-over's time-out
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(home.path());
        child.start(kBoard, arguments);
        ASSERT_TRUE(child.waitForStarted());
        if (c.input == Input::NotAHandOver)
            child.write("password\n\n\n");
        // The channel closes only after pending data has been written, so the child gets the text
        // first and then the end of input. In the silent case it stays open, and only the child's
        // own time-out can end the wait.
        if (c.input != Input::OpenAndSilent)
            child.closeWriteChannel();
        // The silent child needs time for its time-out to pass, while the other two have to give
        // up soon after their input ends.
        const bool ended = child.waitForFinished(c.input == Input::OpenAndSilent ? 30000 : 5000);
        // A child that hangs is ended before the assertion, which leaves the test at once.
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        ASSERT_TRUE(ended) << "the child did not end";
        // An exit code means something only after a normal exit, so a crash is ruled out first.
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), CVuvidovurDoc::StartupExitCode);
        // The code must differ from 0, or whoever started the child would take the failure for
        // success.
        EXPECT_NE(CVuvidovurDoc::StartupExitCode, 0);
        const QString told = QString::fromUtf8(child.readAllStandardError());
        EXPECT_TRUE(told.contains(LoadResourceString(59722))) << told.toStdString();
    }
}

} // namespace
