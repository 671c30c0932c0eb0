// The server and the real data-copy program as processes: the server starts the VTXDbSync
// beside it for every table, each task polls running then completed, and the planning database then
// equals the ERP store row for row; a changed copy brings the ERP's edits; a run killed
// mid-copy fails its task and frees its table for the next copy.

#include "copytestsupport.h"

#include "datacopy/copymarks.h"
#include "erp/row.h"
#include "syncserver/logonsettings.h"
#include "tests/fixtures/app/processwaits.h"
#include "tests/fixtures/app/programrun.h"
#include "tests/fixtures/app/testapplication.h"
#include "tests/fixtures/db/testdatabase.h"

#include "platform/odbc/recordset.h"
#include "platform/remote/classregistry.h"
#include "platform/remote/client.h"
#include "platform/remote/error.h"
#include "platform/remote/keyfile.h"
#include "platform/secrets/passwordstore.h"
#include "platform/settings/registrykey.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

// Both classes are registered under one endpoint in CopyProcessTest::SetUp, so requests for copies
// and reads of the message boxes reach the same server process.
const QString kExternRequests = QStringLiteral("VTXServer21.clsExternRequests");
const QString kMessHandler = QStringLiteral("VTXServer21.clsMessHandler");

// Adds a default limit of 60 seconds to the shared helper. The result has to be checked where a
// later step depends on the condition, which is why many callers wrap it in ASSERT_TRUE.
bool WaitFor(const std::function<bool()> &condition, int milliseconds = 60000)
{
    return vtxtest::WaitFor(condition, milliseconds);
}

using vtxtest::FreePort;

// A planning database of the engine with its tables and data source, an ERP store with demo
// data, and a log folder.
class PlanningAndErpTest : public vtxtest::DatabaseTest
{
protected:
    // Builds what the derived fixtures share. The planning tables are loaded before a data source
    // is registered for them, and the log folder lies inside the fixture's folder.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Returning here leaves just this function, so derived SetUp methods check db again before
        // they touch fixture, which is still null in that case.
        if (!db)
            return;
        vtxtest::EnsureApplication<QCoreApplication>("test_datacopy_process");
        // SetUp runs on the fully constructed object, so Orders() reaches the override of the
        // derived class; called from a constructor it would not.
        fixture = std::make_unique<copytest::ErpFixture>(Orders());
        db->loadPlanningScript();
        dsn = db->registerDataSource();
        logDirectory = fixture->dir.filePath(QStringLiteral("logs"));
        QDir().mkpath(logDirectory);
    }

    // The size of the ERP's demo data.
    virtual int Orders() const { return 60; }

    // Owns the temporary folder and the ERP store. The configuration, start, log and home folders
    // of the derived fixtures lie in that folder.
    std::unique_ptr<copytest::ErpFixture> fixture;
    QString dsn;
    QString logDirectory;
};

// A server logged on to a planning database of the engine, with an ERP store, starting
// the real VTXDbSync.
class CopyProcessTest : public PlanningAndErpTest
{
protected:
    // Lays out the folders, the table rows, the logon values, the password, the class
    // registrations and the key first, and starts the server last, so that it finds them in place
    // from its first moment.
    void SetUp() override
    {
        PlanningAndErpTest::SetUp();
        if (!db)
            return;
        const QString config = fixture->dir.filePath(QStringLiteral("config"));
        const QString start = fixture->dir.filePath(QStringLiteral("start"));
        for (const QString &dir : {config, start})
            QDir().mkpath(dir);
        // Set in the test's own process, before the settings below are written and before
        // systemEnvironment() is read, so that the test and the server it starts share one
        // configuration folder.
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QDir().mkpath(config + QStringLiteral("/Velm"));
        QFile::copy(fixture->directoryFile, config + QStringLiteral("/Velm/directory.ini"));
        // The file lies in the folder that becomes the server's working directory.
        QFile horizon(start + QStringLiteral("/VTX_CAL.INI"));
        ASSERT_TRUE(horizon.open(QIODevice::WriteOnly));
        horizon.write("days=30000\n");
        // Closing writes the buffered text out. Left to the destructor, that would happen at the
        // end of SetUp, after the server has started.
        horizon.close();

        // The in-use mark of a table is kept in its tstables row, so the tables whose mark or
        // change log is examined need one.
        Sql("INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc200', 127)");
        Sql("INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc210', 127)");

        settings::RegistryKey logon(QString::fromLatin1(syncserver::kLogonKey));
        logon.writeInt(QStringLiteral("Local Database Platform"), 1);
        logon.writeString(QStringLiteral("DSN"), dsn);
        logon.writeString(QStringLiteral("Database"), QString());
        // An engine that reports no login name still gets a non-empty user here.
        logon.writeString(QStringLiteral("UID"), db->login().isEmpty() ? QStringLiteral("planner") : db->login());
        logon.writeInt(QStringLiteral("Save Pass"), 1);
        logon.writeInt(QStringLiteral("Auto Start"), 1);
        logon.writeString(QStringLiteral("Bus Comp"), copytest::kBusComponent);
        logon.writeString(QStringLiteral("Log Directory"), logDirectory);
        // The password goes to the password store, apart from the other logon values, which lie
        // under the logon key.
        secrets::PasswordStore(QString::fromLatin1(syncserver::kPasswordStoreName)).write(db->password());

        const remote::Endpoint endpoint = *remote::Endpoint::parse(QStringLiteral("tcp:127.0.0.1:%1").arg(FreePort()));
        remote::ClassRegistry registry;
        for (const QString &progId : {kExternRequests, kMessHandler})
            registry.add({progId, endpoint, QString(), {}, QString()});
        // Called before the server starts, so that the key file exists by the time either side
        // needs it.
        remote::loadOrCreateKey(remote::defaultKeyFile());

        // The server runs the data copy that lies beside it, as an installation or the build has it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("VTX_DATACOPY_PROGRAM"));
        // Lets the server run on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        server.setProcessEnvironment(environment);
        server.setWorkingDirectory(start);
        // With the channels merged, server.readAll() in the failure messages also shows what the
        // server wrote to its error stream.
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(vtxtest::ProgramPath(QStringLiteral("VTXServer21")), {});
        ASSERT_TRUE(server.waitForStarted());
        // A started process need not be accepting calls yet, so the object is created again and
        // again until no remote error comes back. A failure here is fatal, and GoogleTest then
        // skips the test body but still runs TearDown.
        ASSERT_TRUE(WaitFor([&] {
            try {
                requests = remote::Object::create(kExternRequests);
                return true;
            } catch (const remote::Error &) {
                return false;
            }
        }));
    }

    // Also runs when SetUp returned early; the server is then not running and the kill is passed
    // over. The remote object is released while its server is still alive, and the server is gone
    // before the database fixture is torn down.
    void TearDown() override
    {
        requests.release();
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished();
        }
        DatabaseTest::TearDown();
    }

    void Sql(const QString &sql) { connection().execute(sql, odbc::Dialect::Native); }

    // A task id of 0 means no task was given, so the call is repeated until another value comes.
    // If the time runs out the result is 0, which callers can test for with ASSERT_GT.
    qint32 RequestCopy(qint32 tableId, qint32 method)
    {
        qint32 taskId = 0;
        WaitFor([&] {
            remote::Args args{tableId, method, QString()};
            taskId = requests.call(QStringLiteral("CopyTable"), args).toLong();
            return taskId != 0;
        });
        return taskId;
    }

    // The answers these tests rely on are 2 while the copy runs, 4 once it has completed and 20
    // when it has failed.
    qint32 Poll(qint32 taskId)
    {
        remote::Args args{taskId};
        return requests.call(QStringLiteral("IsCopyTaskComplete"), args).toLong();
    }

    // Asks for a copy and polls the task to its end; the distinct answers in order.
    QList<qint32> CopyAndPoll(qint32 tableId, qint32 method)
    {
        const qint32 task = RequestCopy(tableId, method);
        QList<qint32> seen;
        // Repeated answers are folded into one: polls of 2, 2, 2, 4 give {2, 4}. Polling stops at
        // the first answer other than 2, so a failed copy gives {2, 20}, and one that outlasts the
        // wait gives {2}.
        WaitFor([&] {
            const qint32 answer = Poll(task);
            if (seen.isEmpty() || seen.back() != answer)
                seen << answer;
            return answer != 2;
        });
        return seen;
    }

    // The check is not fatal, and it prints the differences one to a line, so a failure names the
    // rows at fault.
    void ExpectMirrorEqualsErp()
    {
        const QStringList differences = copytest::EveryMirrorDifference(*fixture->store, connection());
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    }

    // Gives 1 while a copy holds the table and 0 when it is free.
    int InUse(const QString &code) { return copytest::InUseMark(connection(), code); }

    QProcess server;
    // Created by the retry loop at the end of SetUp and released first in TearDown.
    remote::Object requests;
};

// Method 1 asks for a full copy and method 2 for the changes since. The full copies give the
// mirror a known state, against which the log entries and counts of the second round can be exact.
TEST_P(CopyProcessTest, TheServerCopiesEveryTableInFullAndThenTheChanges)
{
    for (qint32 id = 1; id <= 19; ++id)
        EXPECT_EQ(CopyAndPoll(id, 1), (QList<qint32>{2, 4})) << "table " << id << "\n"
                                                             << server.readAll().toStdString();
    ExpectMirrorEqualsErp();

    // Edits in the ERP: a planning write through its functions' store and direct edits.
    erp::Store &store = *fixture->store;
    // This snapshot is taken before the edits, so orders[0], orders[1] and orders[2] keep the
    // original keys that the expected log entries are built from.
    const std::vector<erp::Row> orders = store.select(erp::table::orders());
    erp::Row moved = orders[0];
    // Both times move by the same 3600, so the span between them stays as it was.
    moved.set("pstm", moved.moment("pstm") + 3600).set("pftm", moved.moment("pftm") + 3600);
    store.update(moved);
    erp::Row added = orders[1];
    // A copy of orders[1] under a new order number: the insert meets no duplicate key, and
    // orders[1] itself stays unchanged and so has no entry in the change log.
    added.set("orno", QStringLiteral("SO900001"));
    store.insert(added);
    store.remove(erp::table::orders(), {orders[2].text("orno")});
    for (qint32 id : {12, 15, 14})
        EXPECT_EQ(CopyAndPoll(id, 2), (QList<qint32>{2, 4})) << id;
    ExpectMirrorEqualsErp();
    // The lists are compared in order, so exactly these three entries must be there: one update,
    // one deletion and one insertion. An entry left by the earlier full copy would fail the check.
    EXPECT_EQ(copytest::ChangeLog(connection(), "tssoc200"),
              (QStringList{orders[0].text("orno") + "=U", orders[2].text("orno") + "=D", "SO900001=I"}));

    remote::Object handler = remote::Object::create(kMessHandler);
    const QString box = handler.call(QStringLiteral("readMessageBox")).toString();
    EXPECT_TRUE(
        box.contains(QStringLiteral("Service Orders (tssoc200) : Completed - 1 inserted, 1 updated, 1 deleted")))
        << box.toStdString();
}

// Enough orders that a full copy of them takes a while.
class CopyKillTest : public CopyProcessTest
{
protected:
    int Orders() const override { return 3000; }
};

// SIGKILL leaves the copy program no chance to report its failure or to clear its mark, so both
// have to come from the server that started it.
TEST_P(CopyKillTest, ARunKilledMidCopyFailsItsTaskAndFreesItsTable)
{
    const qint32 task = RequestCopy(12, 1);
    ASSERT_GT(task, 0);
    remote::Object handler = remote::Object::create(kMessHandler);
    // The started message shows that the copy is under way, so there is a child process to look
    // for.
    ASSERT_TRUE(WaitFor([&] {
        return handler.call(QStringLiteral("readMessageBox"))
            .toString()
            .contains(QStringLiteral("(tssoc200) : Started"));
    }));
    // -P limits the search to children of this test's server, and -f matches the whole command
    // line. Data copies started by other servers on the machine are therefore not found.
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-P"), QString::number(server.processId()),
                                          QStringLiteral("-f"), QStringLiteral("VTXDbSync")});
    pgrep.waitForFinished();
    // No match gives empty text, and several matches give several lines; toInt() turns both into
    // 0, which the next check rejects. That check matters, since kill() with pid 0 would signal
    // the test's own process group.
    const pid_t pid = pgrep.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    // Had the copy already finished, the kill would prove nothing, so a mark that is still set is
    // required first.
    ASSERT_EQ(InUse("tssoc200"), 1) << "still copying";
    ::kill(pid, SIGKILL);
    EXPECT_TRUE(WaitFor([&] { return Poll(task) == 20; }));
    EXPECT_TRUE(WaitFor([&] { return InUse("tssoc200") == 0; })) << "the server released the dead run's mark";
    EXPECT_TRUE(handler.call(QStringLiteral("readAlertBox")).toString().contains(QStringLiteral("tssoc200")));

    // The task can be run again only if the mark was really freed, and this full copy must also
    // make good whatever the killed one left half done.
    EXPECT_EQ(CopyAndPoll(12, 1), (QList<qint32>{2, 4}));
    // Table 12 is the only one copied here, so the comparison is limited to the orders.
    const QStringList differences = copytest::MirrorDifferences(*fixture->store, connection(), erp::table::orders());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

// A PostgreSQL server of the test's own, which it stops in the middle of a copy and starts
// again.
class CopyOutageTest : public CopyProcessTest
{
protected:
    // Starts the private database server, takes over the variables its script prints, and only
    // then runs the inherited set-up, which is to connect to that server.
    void SetUp() override
    {
        // The cluster's folder lies right in the temporary folder: its server runs as another user
        // when the test runs as root, and must reach it.
        clusterDir = folder.path();
        QProcess start;
        start.start(ClusterScript(), {QStringLiteral("start"), clusterDir});
        start.waitForFinished(180000);
        if (start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0) {
            const std::string why = "no PostgreSQL server of the test's own: " + start.readAllStandardError().toStdString();
            // Where PostgreSQL is required its absence is a failure; elsewhere the test is
            // skipped. Both leave SetUp before the inherited part, so db is not set up.
            if (vtxtest::postgresRequired())
                FAIL() << why;
            GTEST_SKIP() << why;
        }
        // Takes lines of the form export NAME=value and passes over the rest. For "export
        // PGPORT=5433" the equals sign is at 13, so the name is the 6 characters from position 7,
        // PGPORT, and the value starts at 14. The value is used as printed, without removing
        // quotes.
        for (const QByteArray &line : start.readAllStandardOutput().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (!line.startsWith("export ") || equals < 0)
                continue;
            const QByteArray name = line.mid(7, equals - 7);
            // The earlier value is saved before it is overwritten, for TearDown to put back.
            savedEnvironment.emplace_back(name, qgetenv(name.constData()));
            qputenv(name.constData(), line.mid(equals + 1));
        }
        CopyProcessTest::SetUp();
    }

    // The order matters: the inherited TearDown still needs the database server running, so the
    // cluster is stopped after it, and the environment is put back last.
    void TearDown() override
    {
        CopyProcessTest::TearDown();
        Cluster(QStringLiteral("stop"));
        for (const auto &[name, value] : savedEnvironment)
            qputenv(name.constData(), value);
    }

    static QString ClusterScript()
    {
        return qEnvironmentVariable("VTX_SOURCE_DIR") + QStringLiteral("/scripts/pg-cluster.sh");
    }

    // True only if the script ended within three minutes, normally and with exit code 0. The start
    // command does not go through here, because SetUp needs its output.
    bool Cluster(const QString &command)
    {
        QProcess script;
        script.start(ClusterScript(), {command, clusterDir});
        return script.waitForFinished(180000) && script.exitStatus() == QProcess::NormalExit
               && script.exitCode() == 0;
    }

    int Orders() const override { return 3000; }

    // The X's are replaced by random characters to give a unique name. As a member, the folder is
    // removed when the fixture is destroyed, after TearDown has stopped the cluster that lives in
    // it.
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/vtx-outage-XXXXXX")};
    QString clusterDir;
    std::vector<std::pair<QByteArray, QByteArray>> savedEnvironment;
};

// Three full copies run here: one fills the mirror, one is cut off when the database server halts,
// and one must finish the work after it resumes.
TEST_P(CopyOutageTest, AFullCopyCutOffByTheDatabaseServerRunsAgainOnceTheServerIsBack)
{
    ASSERT_EQ(CopyAndPoll(12, 1), (QList<qint32>{2, 4}));
    erp::Store &store = *fixture->store;
    const std::vector<erp::Row> orders = store.select(erp::table::orders());
    // These edits are made after the first copy, so the final comparison can't pass on rows left
    // over from it.
    store.remove(erp::table::orders(), {orders[0].text("orno")});
    erp::Row moved = orders[1];
    moved.set("pstm", moved.moment("pstm") + 3600).set("pftm", moved.moment("pftm") + 3600);
    store.update(moved);
    // Each row the copy writes waits a moment on the server, so that the copy is cut off in its
    // middle however fast it writes.
    connection().execute(QStringLiteral("CREATE FUNCTION slow_row() RETURNS trigger AS $$ BEGIN PERFORM "
                                        "pg_sleep(0.002); RETURN NEW; END $$ LANGUAGE plpgsql"),
                         odbc::Dialect::Native);
    // With 3000 rows to insert, 2 milliseconds each add up to about 6 seconds, which leaves time
    // to halt the server before the copy ends.
    connection().execute(
        QStringLiteral("CREATE TRIGGER slow_row BEFORE INSERT ON tssoc200 FOR EACH ROW EXECUTE FUNCTION slow_row()"),
        odbc::Dialect::Native);

    // The server goes down once the next full copy has marked the rows it is to rewrite.
    const qint32 task = RequestCopy(12, 1);
    ASSERT_GT(task, 0);
    // The count is read over another connection than the copy's, and PostgreSQL shows it committed
    // rows only, so the flags are already stored when the server goes down.
    ASSERT_TRUE(WaitFor([&] {
        return vtxtest::countOf(connection(), QStringLiteral("SELECT COUNT(*) FROM tssoc200 WHERE upd_flag = 1")) > 0;
    }));
    ASSERT_TRUE(Cluster(QStringLiteral("halt")));
    // VTXServer21 outlives the database outage and must still answer the poll, with a failure.
    EXPECT_TRUE(WaitFor([&] { return Poll(task) == 20; })) << "the cut-off copy failed";
    ASSERT_TRUE(Cluster(QStringLiteral("resume")));
    // The halt ended the sessions that were open, so a fresh connection is used from here to the
    // end.
    odbc::Connection mirror = db->openConnection();
    // Dropped before the last copy, which would otherwise be slowed row by row as well.
    mirror.execute(QStringLiteral("DROP TRIGGER slow_row ON tssoc200"), odbc::Dialect::Native);

    EXPECT_EQ(CopyAndPoll(12, 1), (QList<qint32>{2, 4})) << server.readAll().toStdString();
    const QStringList differences = copytest::MirrorDifferences(store, mirror, erp::table::orders());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    // No row may keep a flag from the copy that was cut off, and the table's in-use mark must be
    // free again too.
    EXPECT_EQ(vtxtest::countOf(mirror, QStringLiteral("SELECT COUNT(*) FROM tssoc200 WHERE upd_flag <> 0")), 0);
    EXPECT_EQ(copytest::InUseMark(mirror, QStringLiteral("tssoc200")), 0);
}

// VTXDbSync run by hand: ten fields, the password as the first line of its standard input, in a
// HOME of its own with the ERP's directory file.
class RunByHandTest : public PlanningAndErpTest
{
protected:
    struct Outcome
    {
        int exitCode = -1; // -1: the program crashed or did not end
        QString errors;
    };

    // Prepares the home folder that Start hands to the program, with the ERP's directory file in
    // the place where the configuration is looked up.
    void SetUp() override
    {
        PlanningAndErpTest::SetUp();
        if (!db)
            return;
        home = fixture->dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/.config/Velm"));
        QFile::copy(fixture->directoryFile, home + QStringLiteral("/.config/Velm/directory.ini"));
        connection().execute(QStringLiteral("INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc200', 127)"),
                             odbc::Dialect::Native);
    }

    int Orders() const override { return 24; }

    // The argument text of a run by hand of a table.
    QString ByHand(int tableId, const QString &logFolder) const
    {
        // The fields are joined by {}, so an empty field shows as two separators side by side: for
        // table 4 the text begins DSN=...;UID=...;{}{}4{}1{}. The table id has index 2 after a
        // split. The password is not among the fields, as it goes through standard input.
        return QStringList{QStringLiteral("DSN=%1;UID=%2;").arg(dsn, db->login()), QString(),
                           QString::number(tableId), QStringLiteral("1"), logFolder, copytest::kBusComponent,
                           QStringLiteral("-1"), QString(), QStringLiteral("1"), QStringLiteral("by hand")}
            .join(QStringLiteral("{}"));
    }

    // The caller owns the returned process; both callers put it into a unique_ptr. It is returned
    // without waiting, so that a test can kill it in the middle of its work.
    QProcess *Start(const QStringList &arguments, const QString &input)
    {
        auto *run = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        // Set along with HOME, because an XDG_CONFIG_HOME inherited from the test's environment
        // would take precedence over the .config folder under HOME.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        run->setProcessEnvironment(environment);
        run->setWorkingDirectory(fixture->dir.path());
        run->start(vtxtest::ProgramPath(QStringLiteral("VTXDbSync")), arguments);
        run->write(input.toUtf8());
        // The channel closes once the written text has gone out. The program then meets the end of
        // its input, so a run given no password can't hang waiting for one.
        run->closeWriteChannel();
        return run;
    }

    Outcome Run(const QStringList &arguments, const QString &input)
    {
        std::unique_ptr<QProcess> run(Start(arguments, input));
        Outcome outcome;
        if (!run->waitForFinished(300000))
            run->kill();
        outcome.errors = QString::fromLocal8Bit(run->readAllStandardError());
        // After a crash the exit code means nothing, so the outcome keeps its -1 and can't be
        // taken for an ordinary refusal.
        if (run->exitStatus() == QProcess::NormalExit)
            outcome.exitCode = run->exitCode();
        return outcome;
    }

    // A log that can't be opened reads as empty text, so a check for a record fails with a message
    // instead of stopping the test.
    QString LogText(const QString &path) const
    {
        QFile log(path);
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QString home;
};

TEST_P(RunByHandTest, AWrongArgumentTextIsReportedAsSuchBeforeAnyPasswordIsRead)
{
    // Holds one wrong command line together with the log file it should be reported in and the
    // text expected there.
    struct Case
    {
        const char *what;
        QStringList arguments;
        QString logFile;
        QString record;
    };
    // Starts from a valid text for table 4 and changes just the table id and the number of fields,
    // so the refusal can only concern the id.
    QStringList badTable = ByHand(4, logDirectory).split(QStringLiteral("{}"));
    badTable[2] = QStringLiteral("20");
    badTable.removeLast(); // nine fields, as the server sends them
    // Without arguments the program is told no log folder, and its log is expected in its working
    // directory, which Start sets to the fixture's folder.
    const Case cases[] = {
        {"an empty command line", {}, fixture->dir.filePath(QStringLiteral("VTXDBSynclog.txt")),
         QStringLiteral("Error is - 9999: Invalid Number of Arguments")},
        {"table id 20", {badTable.join(QStringLiteral("{}"))}, logDirectory + QStringLiteral("/VTXDBSynclog.txt"),
         QStringLiteral("Error is - 2021002: Invalid value 20for argument three")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the log of an earlier run, so that the record found is from this one.
        QFile::remove(c.logFile);
        // No password is supplied. A program that asked for it before checking its arguments would
        // complain about the password, and the log must not contain that word.
        const Outcome run = Run(c.arguments, QString());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(LogText(c.logFile).contains(c.record)) << LogText(c.logFile).toStdString();
        EXPECT_FALSE(LogText(c.logFile).contains(QStringLiteral("password"))) << LogText(c.logFile).toStdString();
        // Standard error is checked without the leading "Error is - ", which is 11 characters
        // long; for the first case the text sought is "9999: Invalid Number of Arguments".
        EXPECT_TRUE(run.errors.contains(c.record.mid(11))) << run.errors.toStdString();
    }
}

// The arguments and the password are valid apart from the folder, so the exit code of 1 comes from
// the folder alone. The program must not create it either.
TEST_P(RunByHandTest, AMissingLogFolderEndsTheRunBeforeItCopiesAndSaysWhy)
{
    const QString missing = fixture->dir.filePath(QStringLiteral("no such folder"));
    const Outcome run = Run({ByHand(4, missing)}, db->password() + QStringLiteral("\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("The log folder '%1' does not exist").arg(missing)))
        << run.errors.toStdString();
    EXPECT_EQ(vtxtest::countOf(connection(), QStringLiteral("SELECT COUNT(*) FROM tsmdm030")), 0) << "nothing copied";
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_P(RunByHandTest, APasswordNoConnectionCanCarryIsRefusedWithoutACrash)
{
    // Both lengths are far above the limit of 1024. 40000 is also more than a signed 16-bit length
    // can hold (32767), and 70000 more than an unsigned one can (65535).
    for (const int length : {40000, 70000}) {
        SCOPED_TRACE(length);
        const QString failureLog = logDirectory + QStringLiteral("/VTXDBSynclog.txt");
        QFile::remove(failureLog);
        const Outcome run = Run({ByHand(4, logDirectory)}, QString(length, u'p') + QStringLiteral("\n"));
        // A crash would show as -1 here, so 1 means the program refused the password and ended in
        // an orderly way.
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        const QString expected = QStringLiteral("The password has %1 characters; a connection takes at most 1024")
                                     .arg(length);
        EXPECT_TRUE(LogText(failureLog).contains(expected)) << LogText(failureLog).toStdString();
        EXPECT_TRUE(run.errors.contains(expected)) << run.errors.toStdString();
        EXPECT_EQ(vtxtest::countOf(connection(), QStringLiteral("SELECT COUNT(*) FROM tsmdm030")), 0);
    }
}

// Enough orders that a full copy of them takes a while.
class KilledByHandTest : public RunByHandTest
{
protected:
    int Orders() const override { return 3000; }
};

// Without a server nobody clears the mark of a killed run, so the next run has to judge the holder
// itself: a dead one is replaced, a living one is respected.
TEST_P(KilledByHandTest, TheMarkOfAKilledRunIsTakenOverAndARefusedRunSaysWhy)
{
    const QString password = db->password() + QStringLiteral("\n");
    std::unique_ptr<QProcess> killed(Start({ByHand(12, logDirectory)}, password));
    ASSERT_TRUE(killed->waitForStarted());
    // Read while the process runs, because QProcess gives 0 once it has ended.
    const qint64 killedPid = killed->processId();
    // The kill has to wait for the mark; an earlier one would leave nothing to take over.
    ASSERT_TRUE(WaitFor([&] { return copytest::InUseMark(connection(), QStringLiteral("tssoc200")) == 1; }));
    killed->kill();
    killed->waitForFinished();
    ASSERT_EQ(copytest::InUseMark(connection(), QStringLiteral("tssoc200")), 1) << "the killed run left its mark";

    Outcome run = Run({ByHand(12, logDirectory)}, password);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The message must name the dead process, which ties the takeover to the run killed above.
    const QString takenOver = QStringLiteral("The in-use mark of tssoc200 was held by process %1 on ").arg(killedPid);
    EXPECT_TRUE(run.errors.contains(takenOver)) << run.errors.toStdString();
    EXPECT_TRUE(LogText(logDirectory + QStringLiteral("/tssoc200.log")).contains(takenOver));
    EXPECT_EQ(copytest::InUseMark(connection(), QStringLiteral("tssoc200")), 0);
    const QStringList differences =
        copytest::MirrorDifferences(*fixture->store, connection(), erp::table::orders());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();

    // A mark held by a run that is still going: the run says so and copies nothing.
    const QString me = QStringLiteral("%1 %2 %3")
                           .arg(QCoreApplication::applicationPid())
                           .arg(core::ProcessStartMs(QCoreApplication::applicationPid()).value_or(0))
                           .arg(QSysInfo::machineHostName());
    connection().execute(
        QStringLiteral("UPDATE tstables SET in_use = 1, in_use_by = '%1' WHERE tablename = 'tssoc200'").arg(me),
        odbc::Dialect::Native);
    run = Run({ByHand(12, logDirectory)}, password);
    // Exit code 2 marks a table that is busy, apart from the 1 of the refusals above.
    EXPECT_EQ(run.exitCode, 2);
    const QString refused =
        QStringLiteral("tssoc200 is being copied by process %1 on ").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(run.errors.contains(refused)) << run.errors.toStdString();
    EXPECT_TRUE(LogText(logDirectory + QStringLiteral("/tssoc200.log")).contains(refused));
    EXPECT_EQ(copytest::InUseMark(connection(), QStringLiteral("tssoc200")), 1) << "the holder's mark stays";
}

// The outage fixture starts a PostgreSQL cluster of its own, so it runs on that engine alone; the
// other suites run on both.
INSTANTIATE_TEST_SUITE_P(Engines, CopyOutageTest, ::testing::Values(odbc::Engine::PostgreSQL), vtxtest::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, RunByHandTest, vtxtest::bothEngines(), vtxtest::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, KilledByHandTest, vtxtest::bothEngines(), vtxtest::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, CopyProcessTest, vtxtest::bothEngines(), vtxtest::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, CopyKillTest, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
