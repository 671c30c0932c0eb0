// The server as a process of its own: it logs on automatically, a board-side client
// asks it for copies over TCP, and the runs it starts (a stand-in program) report
// back into the tasks.

#include "syncserver/logonsettings.h"

#include "tests/fixtures/app/processwaits.h"
#include "tests/fixtures/app/testapplication.h"
#include "tests/syncserver/serversandbox.h"

#include "platform/remote/classregistry.h"
#include "platform/remote/client.h"
#include "platform/remote/error.h"
#include "platform/settings/registrykey.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kPassword = vtxtest::ServerSandbox::kPassword;
const QString kBusComponent = vtxtest::ServerSandbox::kBusComponent;
const QString kExternRequests = QStringLiteral("VTXServer21.clsExternRequests");
const QString kMessHandler = QStringLiteral("VTXServer21.clsMessHandler");

// A file that cannot be opened reads as empty, so comparing it with expected content fails at the
// assertion and not here.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns whether the condition came true in time. A condition that is never true turns the call
// into a plain pause, which some tests use to show that nothing happens.
bool WaitFor(const std::function<bool()> &condition, int milliseconds = 30000)
{
    return vtxtest::WaitFor(condition, milliseconds);
}

// One server for the whole suite, in a sandbox of its own.
class ServerProcess : public ::testing::Test
{
protected:
    // The suites below hide this function with their own to start the server with other settings,
    // and inherit the teardown.
    static void SetUpTestSuite() { StartServer(false); }

    // scheduled: Auto Sync on, and service orders on a schedule that copies them
    // all day long, first in full and then every minute.
    static void StartServer(bool serialSync, bool scheduled = false,
                            const std::function<void(QProcessEnvironment &)> &adjust = {})
    {
        vtxtest::EnsureApplication<QCoreApplication>("test_server_process");

        sandbox = new vtxtest::ServerSandbox;
        // Leaves at once if the sandbox could not be set up, before its database and directories
        // are used.
        ASSERT_NO_FATAL_FAILURE(sandbox->Create());
        planning = &sandbox->Planning();
        logDirectory = sandbox->LogDirectory();
        startDirectory = sandbox->StartDirectory();
        if (scheduled) {
            // The schedule row and the table row belong together through csch, which is 'MINUTE'
            // in both. They are written before the server starts, so they are in place at the
            // first tick of its schedule monitor.
            planning->connection().execute(QStringLiteral(
                "INSERT INTO tssyncschedule (csch, dsca, rtyp, sttm, smet, rint, rinu, rmet, entm, emet) "
                "VALUES ('MINUTE', 'Every minute', 1, '00:00:00', 0, 1, 1, 1, '23:59:59', 0)"));
            planning->connection().execute(
                QStringLiteral("INSERT INTO tstables (tablename, reqd, filterflag, csch, in_use) "
                               "VALUES ('tssoc200', 1, 127, 'MINUTE', 0)"));
        }
        sandbox->SaveAutomaticLogon(logDirectory);
        // Both switches are written in either state, so the outcome does not depend on a default.
        // "Table Queue Timer" turns Serial Sync on and "Timer" turns Auto Sync on. They must be
        // stored before the process starts.
        settings::RegistryKey ui(QString::fromLatin1(syncserver::kUiKey));
        ui.writeInt(QStringLiteral("Table Queue Timer"), serialSync ? 1 : 0);
        ui.writeInt(QStringLiteral("Timer"), scheduled ? 1 : 0);

        QProcessEnvironment environment = sandbox->Environment();
        // The last step before the start, so a suite can replace environment values or store
        // further settings on top of the ones above.
        if (adjust)
            adjust(environment);
        server = new QProcess;
        server->setProcessEnvironment(environment);
        server->setWorkingDirectory(startDirectory);
        // Puts standard error into the same stream, so readAll() shows both in failure messages
        // and in the checks on the output.
        server->setProcessChannelMode(QProcess::MergedChannels);
        server->start(vtxtest::ServerSandbox::Server(), {});
        // This says only that the process exists. It may not answer or be logged on yet, which is
        // why Create and RequestCopy keep trying.
        ASSERT_TRUE(server->waitForStarted());
    }

    // The server has to be gone before the sandbox it works in is deleted. The planning pointer
    // refers to an object of the sandbox, so it is cleared and not deleted. Clearing the pointers
    // matters because the next suite uses the same static members.
    static void TearDownTestSuite()
    {
        if (server) {
            server->kill();
            server->waitForFinished();
            delete server;
            server = nullptr;
        }
        planning = nullptr;
        delete sandbox;
        sandbox = nullptr;
    }

    // An object of the server, once it answers.
    static remote::Object Create(const QString &progId)
    {
        // Retries while the class cannot be created, as happens before the server has registered
        // it. When the time runs out, the empty object is returned without a failure here, and the
        // first call on it has to show the problem.
        remote::Object object;
        WaitFor([&] {
            try {
                object = remote::Object::create(progId);
                return true;
            } catch (const remote::Error &) {
                return false;
            }
        });
        return object;
    }

    // Asks for a copy until the server has logged on (it refuses while it starts).
    static qint32 RequestCopy(remote::Object &requests, qint32 tableId, qint32 method)
    {
        // A refused attempt returns 0 and leaves no task behind, so repeating it is harmless; the
        // loop ends with the first accepted request, which means exactly one copy was asked for.
        // The arguments are built anew each time because the server writes its refusal text into
        // the third one. A result of 0 means the time ran out.
        qint32 taskId = 0;
        WaitFor([&] {
            remote::Args args{tableId, method, QString()};
            taskId = requests.call(QStringLiteral("CopyTable"), args).toLong();
            return taskId != 0;
        });
        return taskId;
    }

    static QString RunFile(qint32 taskId, qint32 tableId, const QString &suffix)
    {
        return QDir(logDirectory).filePath(QStringLiteral("run-%1-%2%3").arg(taskId).arg(tableId).arg(suffix));
    }

    static void Tell(qint32 taskId, qint32 tableId, const QByteArray &word)
    {
        QFile file(RunFile(taskId, tableId, QStringLiteral(".word")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(word);
    }

    // Returns 2 while a copy is open, 4 when completed, 12 when redundant, 20 when failed and 999
    // for an unknown id.
    static qint32 Poll(remote::Object &requests, qint32 taskId)
    {
        remote::Args args{taskId};
        return requests.call(QStringLiteral("IsCopyTaskComplete"), args).toLong();
    }

    // These statics exist once for the base and its derived suites together, so only one server
    // can be up at a time. gtest finishes one suite, teardown included, before it sets up the
    // next.
    static inline vtxtest::ServerSandbox *sandbox = nullptr;
    static inline vtxtest::TestDatabase *planning = nullptr;
    static inline QProcess *server = nullptr;
    static inline QString logDirectory;
    static inline QString startDirectory;
};

TEST_F(ServerProcess, ACopyRequestPollsRunningThenCompleted)
{
    remote::Object requests = Create(kExternRequests);
    const qint32 taskId = RequestCopy(requests, 12, 2);
    ASSERT_GT(taskId, 0) << server->readAll().toStdString();

    ASSERT_TRUE(WaitFor([&] { return QFile::exists(RunFile(taskId, 12, QStringLiteral(".started"))); }))
        << ReadFile(RunFile(taskId, 12, QStringLiteral(".error"))).toStdString();
    EXPECT_EQ(Poll(requests, taskId), 2);

    // The whole text is compared: data source, database, table 12, method 2, log directory, bus
    // component, task id, an empty calendar field and platform 1. Both directory and component are
    // filled in by one arg() call, which leaves %3 for the task id.
    EXPECT_EQ(ReadFile(RunFile(taskId, 12, QStringLiteral(".args"))),
              QStringLiteral("DSN=vtxserver;UID=planner;{}main{}12{}2{}%1{}%2{}%3{}{}1")
                  .arg(logDirectory, kBusComponent)
                  .arg(taskId)
                  .toUtf8());
    EXPECT_EQ(ReadFile(RunFile(taskId, 12, QStringLiteral(".password"))),
              QCryptographicHash::hash(kPassword.toUtf8(), QCryptographicHash::Sha256).toHex());
    // The run must work in the start directory from the logon settings, not in a directory of the
    // test.
    EXPECT_EQ(ReadFile(RunFile(taskId, 12, QStringLiteral(".cwd"))), startDirectory.toUtf8());
    EXPECT_EQ(ReadFile(RunFile(taskId, 12, QStringLiteral(".limits"))), "copy-denied\nforeign-denied\n");

    Tell(taskId, 12, "complete");
    EXPECT_TRUE(WaitFor([&] { return Poll(requests, taskId) == 4; }));

    // There is no wait before reading the box, so the message has to be there by the time the task
    // reads as completed.
    remote::Object handler = Create(kMessHandler);
    const QString box = handler.call(QStringLiteral("readMessageBox")).toString();
    EXPECT_TRUE(box.contains(QStringLiteral("Service Orders (tssoc200) : Completed"))) << box.toStdString();
    EXPECT_FALSE(box.contains(kPassword));
}

TEST_F(ServerProcess, ARunThatDiesBeforeReportingFailsItsTask)
{
    remote::Object requests = Create(kExternRequests);
    const qint32 taskId = RequestCopy(requests, 15, 1);
    ASSERT_GT(taskId, 0);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(RunFile(taskId, 15, QStringLiteral(".started"))); }));
    // The run has started but sends no status, so the server itself has to notice its end and
    // settle the task as failed.
    Tell(taskId, 15, "die");
    EXPECT_TRUE(WaitFor([&] { return Poll(requests, taskId) == 20; }));
}

TEST_F(ServerProcess, RefusalsReachTheBoard)
{
    remote::Object requests = Create(kExternRequests);
    // Table 20 and method 3 are both invalid, and the table is checked first. That check also
    // comes before the logon check, so the answer is the same while the server is still starting.
    // The third argument is filled in to show that the refusal text replaces it in the caller's
    // list.
    remote::Args args{qint32(20), qint32(3), QStringLiteral("kept?")};
    EXPECT_EQ(requests.call(QStringLiteral("CopyTable"), args).toLong(), 0);
    EXPECT_EQ(args[2].toString(),
              QStringLiteral("The request couldnot be carried out.\r\n Operation requested for invalid table "));
    remote::Args poll{qint32(123456)};
    EXPECT_EQ(requests.call(QStringLiteral("IsCopyTaskComplete"), poll).toLong(), 999);
    // The values themselves are plausible; it is the caller that lacks the right to make this
    // call.
    remote::Args report{qint32(1), qint32(12), qint32(4), QString()};
    EXPECT_THROW(requests.call(QStringLiteral("UpdateStatusByTable"), report), remote::Error)
        << "a board may not write statuses";
}

TEST_F(ServerProcess, AnUnauthenticatedClientIsRefused)
{
    remote::ClientOptions forged;
    forged.token = QStringLiteral("1:00112233445566778899aabbccddeeff");
    // Asks for a connection of its own, so that the call is not carried by one that was opened
    // with the valid token.
    forged.shareConnection = false;
    // Creation and call are wrapped together because the refusal may come at either step.
    const auto askWithForgedToken = [&] {
        remote::Object requests = remote::Object::create(kExternRequests, {}, forged);
        remote::Args args{qint32(12), qint32(2), QString()};
        requests.call(QStringLiteral("CopyTable"), args);
    };
    EXPECT_THROW(askWithForgedToken(), remote::Error);

    // Waits until the server answers, so that the registry lookup on the next line finds an entry
    // to read the address from.
    Create(kExternRequests);
    const remote::Endpoint endpoint = remote::ClassRegistry().find(kExternRequests)->endpoint;
    QTcpSocket raw;
    raw.connectToHost(endpoint.host, endpoint.port);
    ASSERT_TRUE(raw.waitForConnected(5000));
    // Sends bytes that do not form a valid request, without any greeting. The server must close
    // this connection by itself within the 15 seconds allowed below.
    raw.write(QByteArray(64, '\xff'));
    raw.flush();
    EXPECT_TRUE(WaitFor([&] { return raw.state() == QAbstractSocket::UnconnectedState; }, 15000));

    remote::Object requests = Create(kExternRequests);
    // It does not matter whether task 1 exists, because an unknown id is answered with 999 and not
    // with an error.
    remote::Args poll{qint32(1)};
    EXPECT_NO_THROW(requests.call(QStringLiteral("IsCopyTaskComplete"), poll)) << "the server goes on serving";
}

TEST_F(ServerProcess, ThePasswordShowsNowhere)
{
    const QByteArray password = kPassword.toUtf8();
    // On Linux, /proc shows the arguments and the initial environment of a process, so a password
    // passed either way would be readable there.
    const QString pid = QString::number(server->processId());
    EXPECT_FALSE(ReadFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains(password));
    EXPECT_FALSE(ReadFile(QStringLiteral("/proc/%1/environ").arg(pid)).contains(password));
    const QDir logs(logDirectory);
    // Goes through whatever files the server and the runs of earlier tests have left in the log
    // directory.
    for (const QString &name : logs.entryList(QDir::Files)) {
        if (name.endsWith(QStringLiteral(".password")))
            continue; // the stand-in's digest, not the password
        EXPECT_FALSE(ReadFile(logs.filePath(name)).contains(password)) << name.toStdString();
    }
    const QDir config(sandbox->Config() + QStringLiteral("/Velm"));
    EXPECT_FALSE(ReadFile(config.filePath(QStringLiteral("registry.ini"))).contains(password));
    // Covers the output that earlier tests have not read yet, standard error included, because the
    // channels are merged.
    EXPECT_FALSE(server->readAll().contains(password));
}

// The same server with Serial Sync on: copies wait in the queue while any table is
// in use, and a second request for a waiting copy is settled as redundant.
class SerialServerProcess : public ServerProcess
{
protected:
    static void SetUpTestSuite() { StartServer(true); }

    static void MarkInUse(const QString &table, int inUse)
    {
        // Deleting first leaves exactly one row for the table, whether or not it had one before,
        // so the mark can be set and cleared with the same call.
        planning->connection().execute(QStringLiteral("DELETE FROM tstables WHERE tablename = '%1'").arg(table));
        planning->connection().execute(
            QStringLiteral("INSERT INTO tstables (tablename, reqd, in_use) VALUES ('%1', 1, %2)")
                .arg(table)
                .arg(inUse));
    }
};

TEST_F(SerialServerProcess, QueuedCopiesWaitWhileATableIsInUse)
{
    // The console clears every in-use mark when it starts: mark the table after that.
    remote::Object handler = Create(kMessHandler);
    ASSERT_TRUE(WaitFor([&] {
        return handler.call(QStringLiteral("readMessageBox"))
            .toString()
            .contains(QStringLiteral("Serial Sync is turned ON"));
    }));
    // This is not the table being copied (12 is tssoc200), which shows that a mark on another
    // table also holds the queue.
    MarkInUse(QStringLiteral("tsmdm000"), 1);
    remote::Object requests = Create(kExternRequests);
    const qint32 first = RequestCopy(requests, 12, 2);
    ASSERT_GT(first, 0);
    // Called directly and only once: the server has accepted a request already, so there is no
    // start-up refusal to wait out.
    remote::Args again{qint32(12), qint32(2), QString()};
    const qint32 duplicate = requests.call(QStringLiteral("CopyTable"), again).toLong();
    EXPECT_EQ(Poll(requests, duplicate), 12) << "dropped as a duplicate of the waiting copy";

    // Three queue ticks with a table in use: nothing starts.
    WaitFor([] { return false; }, 7000);
    EXPECT_FALSE(QFile::exists(RunFile(first, 12, QStringLiteral(".args"))));
    // Waiting in the queue looks the same to the board as running: the task is simply open.
    EXPECT_EQ(Poll(requests, first), 2);

    MarkInUse(QStringLiteral("tsmdm000"), 0);
    // Once the mark is cleared, a later queue tick has to find the tables free and start the copy
    // without a new request.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(RunFile(first, 12, QStringLiteral(".started"))); }, 15000));
    Tell(first, 12, "complete");
    EXPECT_TRUE(WaitFor([&] { return Poll(requests, first) == 4; }));
}

// The same server with Auto Sync on and a schedule due: the schedule monitor starts
// a copy by itself at its first tick, a minute after the console opened, and the
// console's message box shows what the run reports.
class ScheduledServerProcess : public ServerProcess
{
protected:
    static void SetUpTestSuite() { StartServer(false, true); }
};

TEST_F(ScheduledServerProcess, TheMonitorStartsADueCopyByItself)
{
    remote::Object handler = Create(kMessHandler);
    // Confirms that the setting has taken effect before the long wait for the copy begins.
    ASSERT_TRUE(WaitFor([&] {
        return handler.call(QStringLiteral("readMessageBox"))
            .toString()
            .contains(QStringLiteral("Auto Sync is turned ON"));
    }));
    const qint32 noTask = -1; // copies of the monitor belong to no task
    // The limit is above the usual 30 seconds because the first tick alone takes a minute to come.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(RunFile(noTask, 12, QStringLiteral(".started"))); }, 100000))
        << server->readAll().toStdString();
    const QStringList fields = QString::fromUtf8(ReadFile(RunFile(noTask, 12, QStringLiteral(".args")))).split("{}");
    // Guards the index below; field 3 is the method, after data source, database and table.
    ASSERT_EQ(fields.size(), 9);
    EXPECT_EQ(fields[3], "1") << "the first sync of the day copies the whole table";
    Tell(noTask, 12, "complete");
    // Without a task there is no status to poll, so the message box is the place where the result
    // can be seen.
    EXPECT_TRUE(WaitFor([&] {
        return handler.call(QStringLiteral("readMessageBox"))
            .toString()
            .contains(QStringLiteral("Service Orders (tssoc200) : Completed"));
    }));
}

// The same server allowed two data-copy runs at once: one request naming tables twice
// starts one run per table, two at a time, and a waiting run starts when one ends.
class LimitedServerProcess : public ServerProcess
{
protected:
    static void SetUpTestSuite()
    {
        // Uses the hook only for its timing and ignores the environment: the limit is stored after
        // the sandbox exists and before the server starts.
        StartServer(false, false, [](QProcessEnvironment &) {
            settings::RegistryKey(QString::fromLatin1(syncserver::kUiKey))
                .writeInt(QStringLiteral("Parallel Copies"), 2);
        });
    }

    // Counts runs by their argument files, sorted by name, so the result does not depend on the
    // order in which they started.
    static QStringList RunsStarted()
    {
        return QDir(logDirectory).entryList({QStringLiteral("run-*.args")}, QDir::Files, QDir::Name);
    }
};

TEST_F(LimitedServerProcess, ASetOfTablesRunsEachTableOnceAndAtMostTwoAtATime)
{
    remote::Object requests = Create(kExternRequests);
    // The five pairs shrink to three runs: 12 with method 1, 15 with method 2 and 14 with method
    // 2. With a limit of two, 12 and 15 go first and 14 has to wait.
    const QList<qint32> tables{12, 15, 12, 14, 15};
    const QList<qint32> methods{2, 2, 1, 2, 2};
    qint32 taskId = 0;
    // CopySetOfTables needs a retry loop of its own, since RequestCopy asks for single tables.
    // Refusals during start-up return 0, and the loop stops at the first accepted set.
    ASSERT_TRUE(WaitFor([&] {
        remote::Args args{tables, methods, QString()};
        taskId = requests.call(QStringLiteral("CopySetOfTables"), args).toLong();
        return taskId != 0;
    }));
    ASSERT_TRUE(WaitFor([&] { return RunsStarted().size() == 2; })) << RunsStarted().join(' ').toStdString();
    // Gives a third run time to appear, so that the count checked next is more than a momentary
    // value.
    WaitFor([] { return false; }, 3000);
    EXPECT_EQ(RunsStarted().size(), 2) << "no third run while two are going";
    EXPECT_EQ(Poll(requests, taskId), 2);

    // Table 12 was named twice, once for the whole table: its one run copies it whole.
    const QStringList fields = QString::fromUtf8(ReadFile(RunFile(taskId, 12, QStringLiteral(".args")))).split("{}");
    ASSERT_EQ(fields.size(), 9);
    EXPECT_EQ(fields[3], "1");

    for (const qint32 table : {12, 15})
        Tell(taskId, table, "complete");
    // Table 14 may start only after one of the two runs has ended and made room for it.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(RunFile(taskId, 14, QStringLiteral(".started"))); }))
        << RunsStarted().join(' ').toStdString();
    Tell(taskId, 14, "complete");
    // The task reads 4 only when the last of its three tables has completed.
    EXPECT_TRUE(WaitFor([&] { return Poll(requests, taskId) == 4; }, 60000));
    // Table 14 stands before 15 because of the sorting by name, although it started last.
    EXPECT_EQ(RunsStarted(),
              QStringList({QStringLiteral("run-%1-12.args").arg(taskId), QStringLiteral("run-%1-14.args").arg(taskId),
                           QStringLiteral("run-%1-15.args").arg(taskId)}));
}

// A server without a display whose data-copy program cannot be started: the reason is said
// on standard error and kept in the alert log, and SIGTERM ends the server cleanly.
class ServerWithoutCopyProgram : public ServerProcess
{
protected:
    static void SetUpTestSuite()
    {
        StartServer(false, false, [](QProcessEnvironment &environment) {
            environment.insert(QStringLiteral("VTX_DATACOPY_PROGRAM"), QStringLiteral("/nonexistent/VTXDbSync"));
        });
    }
};

TEST_F(ServerWithoutCopyProgram, TheReasonIsKeptAndSigtermEndsTheServerWithExitZero)
{
    remote::Object requests = Create(kExternRequests);
    // While the server is starting, the call is refused with 0 and tried again. Once it is logged
    // on, the failed launch comes back as a remote::Error, and its description must give the
    // reason; a different error keeps the loop going.
    ASSERT_TRUE(WaitFor([&] {
        try {
            remote::Args args{qint32(12), qint32(2), QString()};
            return requests.call(QStringLiteral("CopyTable"), args).toLong() != 0;
        } catch (const remote::Error &error) {
            return error.description().contains(QStringLiteral("could not be started"));
        }
    })) << "the launch failure reaches the board";

    // Sends SIGTERM on Unix. Unlike the kill() in the suite teardown, the process can handle it
    // and shut down in order.
    server->terminate();
    ASSERT_TRUE(server->waitForFinished(30000)) << "SIGTERM did not end the server";
    // A process ended by the signal itself would show as CrashExit, so this requires that the
    // server handled the signal and returned.
    EXPECT_EQ(server->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server->exitCode(), 0);
    // Output received before the exit can still be read afterwards, and standard error is part of
    // it because the channels are merged.
    const QString output = QString::fromLocal8Bit(server->readAll());
    EXPECT_TRUE(output.contains(QStringLiteral("/nonexistent/VTXDbSync could not be started"))) << output.toStdString();
    // The same reason must also be in a file, where it can be found when nobody watches the
    // output.
    const QByteArray alerts = ReadFile(QDir(logDirectory).filePath(QStringLiteral("AlertBoxLog.txt")));
    EXPECT_TRUE(alerts.contains("/nonexistent/VTXDbSync could not be started")) << alerts.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(logDirectory).filePath(QStringLiteral("MessageBoxLog.txt"))));
}

} // namespace
