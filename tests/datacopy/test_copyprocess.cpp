// The server and the real data-copy program as processes: the server starts the VTXDbSync
// beside it for every table, each task polls running then completed, and the planning database then
// equals the ERP store row for row; a changed copy brings the ERP's edits; a run killed
// mid-copy fails its task and frees its table for the next copy.

#include "copytestsupport.h"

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
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

const QString kExternRequests = QStringLiteral("VTXServer21.clsExternRequests");
const QString kMessHandler = QStringLiteral("VTXServer21.clsMessHandler");

bool WaitFor(const std::function<bool()> &condition, int milliseconds = 60000)
{
    return vtxtest::WaitFor(condition, milliseconds);
}

using vtxtest::FreePort;

// A server logged on to a planning database of the engine, with an ERP store, starting
// the real VTXDbSync.
class CopyProcessTest : public vtxtest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (!db)
            return;
        vtxtest::EnsureApplication<QCoreApplication>("test_datacopy_process");
        fixture = std::make_unique<copytest::ErpFixture>(Orders());
        db->loadPlanningScript();
        const QString dsn = db->registerDataSource();
        const QString config = fixture->dir.filePath(QStringLiteral("config"));
        logDirectory = fixture->dir.filePath(QStringLiteral("logs"));
        const QString start = fixture->dir.filePath(QStringLiteral("start"));
        for (const QString &dir : {config, logDirectory, start})
            QDir().mkpath(dir);
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QDir().mkpath(config + QStringLiteral("/Velm"));
        QFile::copy(fixture->directoryFile, config + QStringLiteral("/Velm/directory.ini"));
        QFile horizon(start + QStringLiteral("/VTX_CAL.INI"));
        ASSERT_TRUE(horizon.open(QIODevice::WriteOnly));
        horizon.write("days=30000\n");
        horizon.close();

        Sql("INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc200', 127)");
        Sql("INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc210', 127)");

        settings::RegistryKey logon(QString::fromLatin1(syncserver::kLogonKey));
        logon.writeInt(QStringLiteral("Local Database Platform"), 1);
        logon.writeString(QStringLiteral("DSN"), dsn);
        logon.writeString(QStringLiteral("Database"), QString());
        logon.writeString(QStringLiteral("UID"), db->login().isEmpty() ? QStringLiteral("planner") : db->login());
        logon.writeInt(QStringLiteral("Save Pass"), 1);
        logon.writeInt(QStringLiteral("Auto Start"), 1);
        logon.writeString(QStringLiteral("Bus Comp"), copytest::kBusComponent);
        logon.writeString(QStringLiteral("Log Directory"), logDirectory);
        secrets::PasswordStore(QString::fromLatin1(syncserver::kPasswordStoreName)).write(db->password());

        const remote::Endpoint endpoint = *remote::Endpoint::parse(QStringLiteral("tcp:127.0.0.1:%1").arg(FreePort()));
        remote::ClassRegistry registry;
        for (const QString &progId : {kExternRequests, kMessHandler})
            registry.add({progId, endpoint, QString(), {}, QString()});
        remote::loadOrCreateKey(remote::defaultKeyFile());

        // The server runs the data copy that lies beside it, as an installation or the build has it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("VTX_DATACOPY_PROGRAM"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        server.setProcessEnvironment(environment);
        server.setWorkingDirectory(start);
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(vtxtest::ProgramPath(QStringLiteral("VTXServer21")), {});
        ASSERT_TRUE(server.waitForStarted());
        ASSERT_TRUE(WaitFor([&] {
            try {
                requests = remote::Object::create(kExternRequests);
                return true;
            } catch (const remote::Error &) {
                return false;
            }
        }));
    }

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
        WaitFor([&] {
            const qint32 answer = Poll(task);
            if (seen.isEmpty() || seen.back() != answer)
                seen << answer;
            return answer != 2;
        });
        return seen;
    }

    void ExpectMirrorEqualsErp()
    {
        const QStringList differences = copytest::EveryMirrorDifference(*fixture->store, connection());
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    }

    int InUse(const QString &code) { return copytest::InUseMark(connection(), code); }

    // The size of the ERP's demo data.
    virtual int Orders() const { return 60; }

    std::unique_ptr<copytest::ErpFixture> fixture;
    QString logDirectory;
    QProcess server;
    remote::Object requests;
};

TEST_P(CopyProcessTest, TheServerCopiesEveryTableInFullAndThenTheChanges)
{
    for (qint32 id = 1; id <= 19; ++id)
        EXPECT_EQ(CopyAndPoll(id, 1), (QList<qint32>{2, 4})) << "table " << id << "\n"
                                                             << server.readAll().toStdString();
    ExpectMirrorEqualsErp();

    // Edits in the ERP: a planning write through its functions' store and direct edits.
    erp::Store &store = *fixture->store;
    const std::vector<erp::Row> orders = store.select(erp::table::orders());
    erp::Row moved = orders[0];
    moved.set("pstm", moved.moment("pstm") + 3600).set("pftm", moved.moment("pftm") + 3600);
    store.update(moved);
    erp::Row added = orders[1];
    added.set("orno", QStringLiteral("SO900001"));
    store.insert(added);
    store.remove(erp::table::orders(), {orders[2].text("orno")});
    for (qint32 id : {12, 15, 14})
        EXPECT_EQ(CopyAndPoll(id, 2), (QList<qint32>{2, 4})) << id;
    ExpectMirrorEqualsErp();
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

TEST_P(CopyKillTest, ARunKilledMidCopyFailsItsTaskAndFreesItsTable)
{
    const qint32 task = RequestCopy(12, 1);
    ASSERT_GT(task, 0);
    remote::Object handler = remote::Object::create(kMessHandler);
    ASSERT_TRUE(WaitFor([&] {
        return handler.call(QStringLiteral("readMessageBox"))
            .toString()
            .contains(QStringLiteral("(tssoc200) : Started"));
    }));
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-P"), QString::number(server.processId()),
                                          QStringLiteral("-f"), QStringLiteral("VTXDbSync")});
    pgrep.waitForFinished();
    const pid_t pid = pgrep.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(InUse("tssoc200"), 1) << "still copying";
    ::kill(pid, SIGKILL);
    EXPECT_TRUE(WaitFor([&] { return Poll(task) == 20; }));
    EXPECT_TRUE(WaitFor([&] { return InUse("tssoc200") == 0; })) << "the server released the dead run's mark";
    EXPECT_TRUE(handler.call(QStringLiteral("readAlertBox")).toString().contains(QStringLiteral("tssoc200")));

    EXPECT_EQ(CopyAndPoll(12, 1), (QList<qint32>{2, 4}));
    const QStringList differences = copytest::MirrorDifferences(*fixture->store, connection(), erp::table::orders());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, CopyProcessTest, vtxtest::bothEngines(), vtxtest::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, CopyKillTest, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
