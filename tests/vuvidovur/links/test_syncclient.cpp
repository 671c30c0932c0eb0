// The board's synchronisation client against the server as a process of its own, whose copy
// runs are a stand-in program that ends as the test tells it.

#include "tests/fixtures/app/processwaits.h"
#include "tests/fixtures/app/programrun.h"
#include "tests/fixtures/app/testapplication.h"
#include "tests/fixtures/db/testdatabase.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/links/synchronization.h"
#include "vuvidovur/mainwindow/chartmenus.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/resources/stringtable.h"

#include "erp/row.h"
#include "erp/store.h"
#include "erp/tables.h"
#include "platform/remote/classregistry.h"
#include "platform/remote/client.h"
#include "platform/remote/keyfile.h"
#include "platform/secrets/passwordstore.h"
#include "platform/settings/registrykey.h"
#include "syncserver/logonsettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

using namespace vuvidovur::links;

namespace {

// This name is written both into the component directory and into the server's logon settings; the
// two must agree for the server to find its store.
const QString kBusComponent = QStringLiteral("cn=erp, o=velm");

// The dispatcher's side, as the worker thread sees it: it records, and answers No.
class RecordingUi : public SyncUi
{
public:
    // Numbers are turned into their texts here, so messages given by number and by text can be
    // compared in one list.
    void ShowMessage(int stringId, int) override { Record(vuvidovur::resources::LoadResourceString(stringId)); }
    void ShowText(const QString &text, int) override { Record(text); }
    bool AskWaitLonger(int stringId) override
    {
        // The question goes into the message list too, so a test that expects no messages also
        // shows that nothing was asked.
        Record(vuvidovur::resources::LoadResourceString(stringId));
        return false;
    }
    void SetStatusText(const QString &text) override
    {
        QMutexLocker lock(&m_mutex);
        m_statuses << text;
    }
    QStringList Messages()
    {
        // The copy is made while the lock is held, so a test may call this while the worker is
        // still recording.
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    QStringList Statuses()
    {
        QMutexLocker lock(&m_mutex);
        return m_statuses;
    }

private:
    void Record(const QString &text)
    {
        // The mutex is not recursive and is taken here, so the methods that call Record must not
        // hold it already.
        QMutexLocker lock(&m_mutex);
        m_messages << text;
    }
    QMutex m_mutex;
    QStringList m_messages;
    QStringList m_statuses;
};

// One server for the suite, logged on by itself, with the stand-in copy program.
class SyncClient : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = new QTemporaryDir;
        const QString config = root->filePath("config");
        logs = root->filePath("logs");
        const QString start = root->filePath("start");
        for (const QString &dir : {config, logs, start})
            QDir().mkpath(dir);
        // This must come before the first setting is written, so that the settings land in the
        // temporary folder. The server inherits the variable through systemEnvironment below and
        // so reads the same ones.
        qputenv("XDG_CONFIG_HOME", config.toUtf8());

        planning = vtxtest::TestDatabase::create(odbc::Engine::SQLite).release();
        planning->loadPlanningScript();
        const QString odbcIni = root->filePath("odbc.ini");
        QFile ini(odbcIni);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[vtxserver]\nDriver=SQLite3\nDatabase=%1\n").arg(planning->name()).toUtf8());
        // Closing writes the buffered text to disk, where the server process needs it.
        ini.close();

        const QString store = root->filePath("erpstore.db");
        {
            // The block ends the store object before the server process starts to use the same
            // file.
            erp::Store erp(store);
            erp::Row parameters(erp::table::serviceParameters());
            parameters.set("comp", 100);
            erp.insert(parameters);
        }
        QSettings directory(config + "/Velm/directory.ini", QSettings::IniFormat);
        directory.beginWriteArray("Components");
        directory.setArrayIndex(0);
        directory.setValue("Name", kBusComponent);
        directory.setValue("Store", store);
        directory.endArray();
        // The settings object lives until the end of this function, after the server has started,
        // so its content has to be written out now.
        directory.sync();

        settings::RegistryKey logon(QString::fromLatin1(syncserver::kLogonKey));
        logon.writeInt("Local Database Platform", 1);
        logon.writeString("DSN", "vtxserver");
        logon.writeString("Database", QString());
        // Nobody can fill in a logon in this suite, so the user, the password and the automatic
        // start are all stored beforehand.
        logon.writeString("UID", "planner");
        logon.writeInt("Save Pass", 1);
        logon.writeInt("Auto Start", 1);
        logon.writeString("Bus Comp", kBusComponent);
        logon.writeString("Log Directory", logs);
        secrets::PasswordStore(QString::fromLatin1(syncserver::kPasswordStoreName)).write("secret");

        const auto endpoint = remote::Endpoint::parse(QString("tcp:127.0.0.1:%1").arg(vtxtest::FreePort()));
        remote::ClassRegistry registry;
        // Both classes are registered at the one endpoint of this server, on a port that was free
        // a moment ago.
        for (const char *progId : {"VTXServer21.clsExternRequests", "VTXServer21.clsMessHandler"})
            registry.add({QString::fromLatin1(progId), *endpoint, QString(), {}, QString()});
        // The key file must exist before the server starts, so that both processes work with the
        // same key. A later test swaps the file to provoke a refusal.
        remote::loadOrCreateKey(remote::defaultKeyFile());

        const QString binary = qEnvironmentVariable("VTX_BINARY_DIR");
        server = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The data source vtxserver named in the logon settings is defined in the file written
        // above; only the child process gets this variable.
        environment.insert("ODBCINI", odbcIni);
        environment.insert("VTX_DATACOPY_PROGRAM", binary + "/tests/syncserver/standin_vtxdbsync");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        server->setProcessEnvironment(environment);
        server->setWorkingDirectory(start);
        server->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        serverErrors = root->filePath("server-stderr.txt");
        // Kept in a file because a later test reads back what the server said there.
        server->setStandardErrorFile(serverErrors);
        server->start(vtxtest::ProgramPath(QStringLiteral("VTXServer21")), {});
        // This only shows that the process runs. It may not have logged on yet, which is why
        // StartAccepted repeats its request.
        ASSERT_TRUE(server->waitForStarted());
    }

    static void TearDownTestSuite()
    {
        server->kill();
        // The process has to be gone before the database and the folder it uses are deleted.
        server->waitForFinished();
        delete server;
        delete planning;
        delete root;
    }

    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        serverFile = work.filePath("VTXSRV.INI");
        QFile file(serverFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("localhost 1\n"); // polls every tenth of a second
    }

    // The run of the table that the server started for the worker, once it has started; empty
    // when the worker ended first (the server refused the request).
    static QString StartedRun(qint32 table, const SynchronizationWorker &worker)
    {
        // Stays empty if the worker ends first or the wait runs out, which callers take as no run.
        QString found;
        vtxtest::WaitFor(
            [&] {
                const QStringList runs = QDir(logs).entryList({QString("run-*-%1.started").arg(table)}, QDir::Files);
                for (const QString &run : runs) {
                    // Cuts the ending off, so that run-5-12.started would give the stem run-5-12,
                    // to which .word or .args is added.
                    const QString stem = QDir(logs).filePath(run.chopped(QString(".started").size()));
                    // The logs folder serves the whole suite, so it also holds runs of earlier
                    // tests. Those already have a .word file from Tell; a run without one is the
                    // new one.
                    if (!QFile::exists(stem + ".word")) {
                        found = stem;
                        return true;
                    }
                }
                // A refused request ends the worker, and this ends the wait with it instead of
                // using up the full 60 seconds.
                return worker.isFinished();
            },
            60000);
        return found;
    }

    // Starts requests until the server, which refuses them until it has logged on, takes one;
    // the run it started.
    QString StartAccepted(std::unique_ptr<SynchronizationWorker> &worker, SyncTables tables, qint32 table)
    {
        // The pauses alone give the server 30 seconds to log on: 300 times 100 ms.
        for (int attempt = 0; attempt < 300; ++attempt) {
            // A fresh recorder for each attempt keeps the messages of refused requests out of what
            // the test compares later.
            ui = std::make_unique<RecordingUi>();
            worker = std::make_unique<SynchronizationWorker>(*ui, tables, serverFile);
            worker->start();
            const QString run = StartedRun(table, *worker);
            // The worker is still running at this point. The caller has to give the run its word
            // with Tell and then wait for the worker.
            if (!run.isEmpty())
                return run;
            // The worker refers to the current recorder, so it must have ended before the next
            // round replaces that recorder.
            worker->wait();
            QThread::msleep(100);
        }
        return {};
    }

    // The calendar run the server started, once it has; empty when the request ended first.
    static QString StartedCalendarRun(const std::function<bool()> &ended)
    {
        // Works like StartedRun for the runs whose name ends in 99. It takes a function for the
        // end of the request, because in the board test the worker is not at hand.
        QString found;
        vtxtest::WaitFor(
            [&] {
                const QStringList runs = QDir(logs).entryList({QStringLiteral("run-*-99.started")}, QDir::Files);
                for (const QString &run : runs) {
                    const QString stem = QDir(logs).filePath(run.chopped(QString(".started").size()));
                    if (!QFile::exists(stem + ".word")) {
                        found = stem;
                        return true;
                    }
                }
                return ended();
            },
            60000);
        return found;
    }

    static void Tell(const QString &run, const QByteArray &word)
    {
        QFile file(run + ".word");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(word);
    }

    static inline QTemporaryDir *root = nullptr;
    static inline vtxtest::TestDatabase *planning = nullptr;
    static inline QProcess *server = nullptr;
    static inline QString logs;
    static inline QString serverErrors; // the server's standard error, kept in a file
    QTemporaryDir work;
    QString serverFile;
    // Set from the beginning for tests that do not go through StartAccepted, which replaces it.
    std::unique_ptr<RecordingUi> ui = std::make_unique<RecordingUi>();
};

TEST_F(SyncClient, ACompletedCopyEndsInSynchronizationDone)
{
    std::unique_ptr<SynchronizationWorker> worker;
    // These flags make the server start a run for table 12, the number StartedRun looks for in the
    // file names.
    const QString run = StartAccepted(worker, SyncTables{true, false, false, true}, 12);
    ASSERT_FALSE(run.isEmpty()) << "the server took no request";
    Tell(run, "complete");
    worker->wait();
    // Exactly two texts are expected; since each attempt has its own recorder, earlier refusals
    // add none.
    EXPECT_EQ(ui->Statuses(), (QStringList{SynchronizationWorker::BusyText(), SynchronizationWorker::DoneText()}));
    EXPECT_TRUE(ui->Messages().isEmpty()) << ui->Messages().join('\n').toStdString();
}

TEST_F(SyncClient, AFailedCopyEndsInSynchronizationFailedWithItsMessage)
{
    std::unique_ptr<SynchronizationWorker> worker;
    const QString run = StartAccepted(worker, SyncTables{false, true, false, false}, 15);
    ASSERT_FALSE(run.isEmpty()) << "the server took no request";
    // The request was accepted and the run started, so this is a failure of the copy itself, with
    // a message of its own.
    Tell(run, "die");
    worker->wait();
    EXPECT_EQ(ui->Statuses(), (QStringList{SynchronizationWorker::BusyText(), SynchronizationWorker::FailedText()}));
    EXPECT_EQ(ui->Messages(), QStringList{vuvidovur::resources::LoadResourceString(59447)});
}

TEST_F(SyncClient, AnUnknownEngineerCalendarAndAMissingServerFileFail)
{
    SynchronizationWorker calendar(*ui, QString(), serverFile); // an empty engineer code is refused
    calendar.start();
    calendar.wait();
    EXPECT_EQ(ui->Statuses().last(), SynchronizationWorker::FailedText());
    EXPECT_EQ(ui->Messages().last(), vuvidovur::resources::LoadResourceString(59562));

    RecordingUi noFile;
    SynchronizationWorker worker(noFile, SyncTables{}, work.filePath("missing.ini"));
    worker.start();
    worker.wait();
    // The busy text is shown even here: it is set before the missing file is noticed.
    EXPECT_EQ(noFile.Statuses(), (QStringList{SynchronizationWorker::BusyText(), SynchronizationWorker::FailedText()}));
    EXPECT_EQ(noFile.Messages(), QStringList{vuvidovur::resources::LoadResourceString(59442)});
}

// What this process writes to its standard error while the capture lives.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        // Text still in the buffer belongs to the time before the capture and must go to the old
        // target.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        if (m_file.open())
            ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { Restore(); }
    QString Text()
    {
        // Restoring first flushes the last output into the file and ends the capture; anything
        // written later goes to the real standard error.
        Restore();
        // Writing through the duplicated descriptor moved the shared file position to the end, so
        // reading has to start over.
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void Restore()
    {
        // -1 means already restored, so the destructor does nothing after Text has been called.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A request whose connection cannot be set up says what failed (nothing answering, a key the
// server does not hold, a computer name that is not found) before "Cannot set up a connection",
// and the board logs it; the server logs the connection it refused in its message box.
TEST_F(SyncClient, AConnectionThatCannotBeSetUpSaysWhatFailedAndBothEndsLogIt)
{
    { // once the server takes a request, it is logged on
        std::unique_ptr<SynchronizationWorker> worker;
        const QString run = StartAccepted(worker, SyncTables{true, false, false, true}, 12);
        ASSERT_FALSE(run.isEmpty()) << "the server took no request";
        Tell(run, "complete");
        worker->wait();
    }
    const QString keyFile = remote::defaultKeyFile();
    const QString registryFile = remote::ClassRegistry::defaultFile();
    QFile key(keyFile);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    // The running server holds this key. It is kept here because one case replaces the file.
    const QByteArray serverKey = key.readAll();
    key.close();
    const auto restore = [&] {
        QFile::remove(keyFile);
        QFile file(keyFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Access is narrowed to the owner while the file is still empty, before the key goes in.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(serverKey);
    };

    // Each case prepares one way for the connection to fail and lists the words that must show up
    // on either side.
    struct Case
    {
        const char *what;
        std::function<void()> arrange;
        QString serverName;
        QStringList boardSays; // words of the first message
        QString serverLogs; // empty: the server is not reached
    };
    // The ending .invalid is reserved, so the name can never be found in the public name system.
    const QString unknownComputer = QStringLiteral("no-such-computer.invalid");
    const Case cases[] = {
        {"a key the server does not hold",
         [&] {
             // The old file has to go first; otherwise loadOrCreateKey would load the existing key
             // instead of making a new one.
             QFile::remove(keyFile);
             remote::loadOrCreateKey(keyFile);
         },
         QStringLiteral("localhost"),
         {QStringLiteral("refused"), QStringLiteral("key"), keyFile},
         QStringLiteral("key")},
        {"a computer name that is not found",
         [] {},
         unknownComputer,
         {unknownComputer, QStringLiteral("not found")},
         {}},
        {"nothing answers at the endpoint",
         [&] {
             // Moves only the request class to a free port where nothing listens; clsMessHandler
             // keeps the server's endpoint.
             remote::ClassRegistry registry(registryFile);
             registry.add({QStringLiteral("VTXServer21.clsExternRequests"),
                           *remote::Endpoint::parse(QString("tcp:127.0.0.1:%1").arg(vtxtest::FreePort())),
                           QString(),
                           {},
                           QString()});
         },
         QStringLiteral("localhost"),
         {QStringLiteral("refused"), QStringLiteral("Nothing answers")},
         {}},
    };
    QFile registry(registryFile);
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    // Kept so that the endpoint changed by the last case can be put back.
    const QByteArray registryText = registry.readAll();
    registry.close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(serverFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((c.serverName + " 1\n").toUtf8());
        file.close();
        c.arrange();

        RecordingUi refused;
        // Has to exist before the worker starts, so that no line of its log is missed.
        StandardErrorCapture boardLog;
        SynchronizationWorker worker(refused, SyncTables{}, serverFile);
        worker.start();
        worker.wait();
        const QString logged = boardLog.Text();
        // Key and registry are put back before the checks, so a failed check does not leave them
        // changed for later tests. The call to clsMessHandler below also needs the key that the
        // server knows.
        restore();
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        registry.write(registryText);
        registry.close();

        EXPECT_EQ(refused.Statuses().last(), SynchronizationWorker::FailedText());
        const QStringList messages = refused.Messages();
        // Two messages in a fixed order: first the cause, then the general text 59444.
        ASSERT_EQ(messages.size(), 2) << messages.join('\n').toStdString();
        for (const QString &word : c.boardSays)
            EXPECT_TRUE(messages.first().contains(word, Qt::CaseInsensitive))
                << messages.first().toStdString() << " does not say " << word.toStdString();
        EXPECT_EQ(messages.last(), vuvidovur::resources::LoadResourceString(59444));
        // The log must hold the same sentence that the user was shown.
        EXPECT_TRUE(logged.contains(messages.first())) << "the board logged: " << logged.toStdString();

        if (!c.serverLogs.isEmpty()) {
            remote::Object handler = remote::Object::create(QStringLiteral("VTXServer21.clsMessHandler"));
            const QString box = handler.call(QStringLiteral("readMessageBox")).toString();
            EXPECT_TRUE(box.contains(QStringLiteral("refused"), Qt::CaseInsensitive) && box.contains(c.serverLogs))
                << "the server's message box: " << box.toStdString();
            // Without a display the server says it on its standard error, once.
            QFile errors(serverErrors);
            ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
            const QStringList said = QString::fromLocal8Bit(errors.readAll())
                                         .split(u'\n')
                                         .filter(QRegularExpression(QStringLiteral("refused.*") + c.serverLogs,
                                                                    QRegularExpression::CaseInsensitiveOption));
            // The file has grown since the server started, so this counts refusals over the whole
            // suite up to here; only the first case causes one.
            EXPECT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
        }
    }
}

// Closes each message box the board shows, and keeps its text.
class MessageBoxCloser
{
public:
    // A modal box runs its own event loop while the calling code waits. The timer fires inside
    // that loop, so the box can be closed without a second thread.
    MessageBoxCloser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The active modal widget may be another kind of window or a box not yet shown; such a
            // tick does nothing and the next one, 10 ms later, looks again.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
                // The text is taken before the click, because the box may be gone after it.
                shown << box->text();
                box->buttons().first()->click();
            }
        });
        m_timer.start();
    }
    QStringList shown;

private:
    QTimer m_timer;
};

// Update Calendar, chosen from an engineer row's menu on the board, asks the server to copy
// that engineer's calendar; the status pane says how it ended.
TEST_F(SyncClient, UpdateCalendarFromAnEngineerRowEndsInTheStatusText)
{
    { // once the server takes a request, it is logged on and takes the calendar's too
        std::unique_ptr<SynchronizationWorker> worker;
        const QString run = StartAccepted(worker, SyncTables{true, false, false, true}, 12);
        ASSERT_FALSE(run.isEmpty()) << "the server took no request";
        Tell(run, "complete");
        worker->wait();
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path()); // the board reads VTXSRV.INI where it runs

    vuvidovur::database::CVuvidovurDoc doc;
    CMainFrame frame(doc);
    // The view type is set in the frame and in the state of the planning view, so that both agree
    // before the row is added.
    frame.m_nViewType = CMainFrame::OrdersByEngineer;
    frame.PlanningView().State().viewType = frame.m_nViewType;
    frame.PlanningView().SetTimescale(0, QDate::currentDate());
    vuvidovur::board::CPlanningGantt &gantt = frame.PlanningView().Gantt();
    vuvidovur::records::EmployeeRec engineer;
    engineer.emno = QStringLiteral("E100");
    gantt.AddEngineerRow(engineer);
    frame.resize(1000, 700);
    frame.show();
    // Lets the window be shown and laid out, so that the position of the row asked for next is
    // valid.
    QApplication::processEvents();
    const QPoint onTheRow = gantt.layout().bandRect(0).center().toPoint();
    // Must exist before the first request: the case without a server file shows a box that would
    // otherwise wait for an answer for ever.
    MessageBoxCloser boxes;

    struct Case
    {
        bool serverFile;
        QString status;
        QStringList messages;
    };
    // The order matters: the second case deletes the server file that the first one needs.
    const Case cases[] = {
        {true, SynchronizationWorker::DoneText(), {}},
        {false, SynchronizationWorker::FailedText(), {vuvidovur::resources::LoadResourceString(59442)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serverFile ? "server file" : "no server file");
        if (!c.serverFile) {
            ASSERT_TRUE(QFile::remove(serverFile));
        }
        boxes.shown.clear();
        // The final text of the previous case would otherwise make ended true at once.
        doc.m_strStatusText.clear();

        // The click on the row comes first. The menu is then built and its item run by direct
        // calls, so no popup has to be operated.
        QTest::mousePress(&gantt, Qt::RightButton, {}, onTheRow);
        QTest::mouseRelease(&gantt, Qt::RightButton, {}, onTheRow);
        auto &menus = *frame.findChild<ChartContextMenus *>();
        const std::unique_ptr<QMenu> menu = menus.BuildMenu();
        ASSERT_TRUE(menu);
        const QList<QAction *> items = menu->actions();
        const auto update = std::find_if(items.begin(), items.end(), [](const QAction *item) {
            return item->data().toInt() == ChartContextMenus::UpdateCalendar;
        });
        ASSERT_NE(update, items.end());
        ASSERT_TRUE((*update)->isEnabled());
        menus.RunItem(ChartContextMenus::UpdateCalendar);

        const auto ended = [&doc] {
            // An empty text means not started and the busy text means under way; any other text is
            // the outcome, good or bad.
            return !doc.m_strStatusText.isEmpty() && doc.m_strStatusText != SynchronizationWorker::BusyText();
        };
        if (c.serverFile) {
            // Passing ended stops the wait early when the request fails before a copy starts.
            const QString run = StartedCalendarRun(ended);
            ASSERT_FALSE(run.isEmpty()) << "the server started no calendar copy: "
                                        << boxes.shown.join('\n').toStdString();
            // The file next to the run holds the arguments of the copy program; the engineer's
            // code in it shows that the clicked row was used.
            QFile arguments(run + ".args");
            ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
            EXPECT_TRUE(arguments.readAll().contains("E100")) << "the copy is not of the row's engineer";
            Tell(run, "complete");
        }
        ASSERT_TRUE(vtxtest::WaitFor(ended, 60000));
        EXPECT_EQ(doc.m_strStatusText, c.status);
        EXPECT_EQ(boxes.shown, c.messages);
    }
    // The test leaves the temporary folder before that folder is deleted.
    QDir::setCurrent(previous);
}

TEST(ServerNameFile, NameAndPollIntervalWithTheirDefaults)
{
    QTemporaryDir work;
    const QString path = work.filePath("VTXSRV.INI");
    struct Case
    {
        const char *content;
        const char *name;
        int tenths;
    };
    // The first word is the name and the second the poll interval in tenths of a second; a line
    // break separates them as well as blanks do. A missing, zero, negative or non-numeric interval
    // gives 50, which is five seconds. Further words are ignored, so "  srv02   7 more" gives
    // srv02 and 7.
    const Case cases[] = {
        {"srv01", "srv01", 50},           {"srv01 10", "srv01", 10}, {"srv01\n0", "srv01", 50},
        {"srv01 -3", "srv01", 50},        {"srv01 x", "srv01", 50},  {"", "", 50},
        {"  srv02   7 more", "srv02", 7},
    };
    for (const Case &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        const auto read = ReadServerNameFile(path);
        // Even an empty file gives a result, with an empty name and 50; only a missing file gives
        // none.
        ASSERT_TRUE(read) << c.content;
        EXPECT_EQ(read->name, c.name) << c.content;
        EXPECT_EQ(read->pollTenths, c.tenths) << c.content;
    }
    EXPECT_FALSE(ReadServerNameFile(work.filePath("missing.ini")));
}

TEST(TaskStatuses, BusyDecidesFirstThenFailureThenDone)
{
    struct Case
    {
        std::vector<int> statuses;
        TasksState state;
    };
    // The order of the rules shows in the mixed rows. In {2, 20, 4} the 2 makes it Busy although
    // 20 alone means Failed, and in {28, 999, 4} the 28 makes it Failed although 999 alone means
    // NotCompleted. 12 counts as done just as 4 does.
    const Case cases[] = {
        {{4, 12, 4}, TasksState::Done},          {{2, 20, 4}, TasksState::Busy},
        {{20, 4, 4}, TasksState::Failed},        {{28, 999, 4}, TasksState::Failed},
        {{999, 4, 4}, TasksState::NotCompleted}, {{0, 4, 4}, TasksState::NotCompleted},
        {{4, 4, 4}, TasksState::Done},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadTaskStatuses(c.statuses), c.state);
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is created, which picks the platform then; the widgets need
    // no display this way.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
