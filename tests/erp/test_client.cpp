// Drives the ERP client program as a separate process through the remote-object layer,
// as the planning board does.

#include "erptestsupport.h"

#include "erp/tables.h"

#include "platform/remote/remote.h"
#include "tests/fixtures/app/programrun.h"
#include "tests/fixtures/erp/erprecords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace erptest;
namespace table = erp::table;

namespace {

// Builds a quoted text argument of n - 1 spaces, the room into which a called function writes its
// answer: blanks(10) is a quotation mark, nine spaces and a quotation mark. The tests then read
// the answer at that argument's position in the returned call text.
QString blanks(int n)
{
    return QStringLiteral("\"") + QString(n - 1, u' ') + u'"';
}

// One VelmClient process on a private local socket, with the classes registered in a
// private class registry.
class ClientProcess
{
public:
    // Starts the program and waits until it reports READY, so create() can be called once the
    // constructor is done. The random part of the socket name also goes into the registry file's
    // name, which lets two clients live in the same folder, as the time-out test needs; the key
    // file is shared by the clients of a folder. A failed start throws nothing: ready() stays
    // false, and the caller has to check it.
    ClientProcess(const QString &folder, const QString &store, const QStringList &extra = {})
        : m_socket(QStringLiteral("vtx-erp-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12))
        , m_registry(folder + u'/' + m_socket + QStringLiteral(".ini"))
        , m_keyFile(folder + QStringLiteral("/remote.key"))
    {
        // The key is made before the process starts, because the program gets this file by
        // --keyfile and create() hands the same file to the calling side.
        remote::loadOrCreateKey(m_keyFile);
        // Both classes are entered with the same endpoint, so one process answers for the
        // application and the configuration object.
        for (const char *progId : {"Velm.Application", "Velm.Configuration"}) {
            remote::ClassEntry entry;
            entry.progId = QLatin1String(progId);
            entry.endpoint = *remote::Endpoint::parse(QStringLiteral("local:") + m_socket);
            remote::ClassRegistry(m_registry).add(entry);
        }
        m_process.setProgram(vtxtest::ProgramPath(QStringLiteral("VelmClient")));
        m_process.setArguments(QStringList{QStringLiteral("--store"), store, QStringLiteral("--listen"),
                                           QStringLiteral("local:") + m_socket, QStringLiteral("--keyfile"), m_keyFile,
                                           QStringLiteral("--test-mode")}
                               + extra);
        // Standard error goes straight through to the test's own output, which leaves standard
        // output to be searched for READY.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        QElapsedTimer timer;
        timer.start();
        // Three things end the wait: READY was seen, 20 seconds have passed, or the process has
        // stopped. Waiting in slices of 200 ms lets a client that dies at start end the loop early
        // instead of using up the whole time.
        while (!m_ready && timer.elapsed() < 20000 && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(200);
            m_ready = m_process.readAll().contains("READY");
        }
    }
    // Kills the process instead of asking it to close, then waits up to five seconds, so that it
    // is normally gone before the QProcess member and the files it was using are.
    ~ClientProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool ready() const { return m_ready; }
    // The options name this client's own registry and key files. Without them the class would not
    // be looked up in the entries the constructor wrote.
    remote::Object create(const QString &progId)
    {
        remote::ClientOptions options;
        options.registryFile = m_registry;
        options.keyFile = m_keyFile;
        return remote::Object::create(progId, {}, options);
    }

private:
    // Members are initialised in the order of declaration, and m_registry is built from m_socket,
    // so m_socket has to stay in front of it.
    QString m_socket;
    QString m_registry;
    QString m_keyFile;
    QProcess m_process;
    bool m_ready = false;
};

// What one call through run() leaves behind: the status comes from the call itself, the other two
// are properties read from the application object afterwards.
struct Reply
{
    qint32 status;
    QString returnValue;
    QStringList tokens; // the arguments of the returned call text, the company being 0
};

// The tests of this suite share one store and one client process, while the application object is
// created anew for each test. What a test writes to the store stays there for the tests after it,
// so they compare the journal with its size at their own start or use different orders.
class ClientTest : public ::testing::Test
{
protected:
    // The store is filled before the client starts on its path, so the client finds the fixture
    // from its first call on.
    static void SetUpTestSuite()
    {
        data = new TempStore;
        seedFixture(*data->store);
        client = new ClientProcess(data->dir.path(), data->store->path());
    }
    // The client goes first: its process works on the store file in the folder that data owns.
    static void TearDownTestSuite()
    {
        delete client;
        delete data;
    }
    // A fatal failure here makes GoogleTest skip the test body, so no test calls into a client
    // that did not start.
    void SetUp() override
    {
        ASSERT_TRUE(client->ready());
        application = client->create(QStringLiteral("Velm.Application"));
    }

    // Makes the call and then collects its results from the same object, before another call can
    // replace them. Dropping the first token with mid(1) makes the index equal the argument's
    // position: in Get.Full.Order.Details(500,"SO1",...) the company is token 0, the order 1 and
    // the output 2.
    Reply run(const QString &callText, const QString &library = QStringLiteral("otsintdll400021"))
    {
        Reply r;
        r.status = application.call(QStringLiteral("RunFunction"), {library, callText}).toLong();
        r.returnValue = application.get(QStringLiteral("ReturnValue")).toString();
        r.tokens = returnTokens(application.get(QStringLiteral("ArgumentText")).toString()).mid(1);
        return r;
    }

    static TempStore *data;
    static ClientProcess *client;
    remote::Object application;
};

TempStore *ClientTest::data = nullptr;
ClientProcess *ClientTest::client = nullptr;

} // namespace

// Runs the reading functions from a table of cases, each giving the call, the position of its
// output and what should stand there. The position differs by function, so a client that wrote its
// answer into the wrong argument would fail here.
TEST_F(ClientTest, ReadersAnswerAtTheirTokenPositions)
{
    // Monday 7 January 2030 to the following Monday, which is ISO week 2 of 2030. The cases below
    // expect that 2 and the year, and the start of week 2 has to come back as exactly this first
    // moment.
    const qint64 from = localTime(2030, 1, 7, 0), to = localTime(2030, 1, 14, 0);
    struct Case
    {
        QString text;
        int token;
        const erp_records::RecordLayout *layout; // the record layout of the output, if any
        QString expected; // the whole output, or its first field
    };
    // Get.Week.Numbers takes no company, so its time is token 0 and the year token 2.
    // Get.Actual.Weeks is given to - 1, the last second of Sunday, which keeps the next week out
    // of the period. In Get.Start.Of.First.Week the one blanks(15) fills both places marked %1,
    // tokens 3 and 4, and the first of them is compared.
    const Case cases[] = {
        {"tsintdll400021.Get.Full.Order.Details(500,\"SO1\", " + blanks(100) + ")", 2,
         &erp_records::ServiceOrderLayout(), "CFG1"},
        {"tsintdll400021.Get.Full.Activity.Details(500,\"SO1\", 1,1," + blanks(400) + ")", 4,
         &erp_records::ActivityLayout(), "SO1"},
        {"tsintdll400021.Get.All.Activities.Details(500,\"SO1\", " + blanks(1000) + ")", 2,
         &erp_records::ActivityTimesLayout(), "1"},
        {"tsintdll400021.Get.All.Assignments.Details(500,\"SO1\", " + blanks(1000) + ")", 2,
         &erp_records::ActivityAssignmentLayout(), "1"},
        {"tsintdll400021.get.all.engineer.details(500,\"SO1\", " + blanks(600) + ")", 2,
         &erp_records::AssignmentLayout(), "SO1"},
        {"tsintdll400021.get.firstday.week(500,0,0)", 1, nullptr, "2"},
        {"tsintdll400021.get.parameter.data(500," + blanks(100) + ")", 1, nullptr, "h"},
        {"tsintdll400021.get.labor.rate.time.unit(500," + blanks(10) + ")", 1, nullptr, "hour"},
        {QStringLiteral("tsintdll400021.Get.Actual.Capacity(500,\"E001\",%1,%2,%3)").arg(from).arg(to).arg(blanks(600)),
         4, &erp_records::CapacityLineLayout(), "WORK"},
        {QStringLiteral("tsintdll400021.Get.Actual.CapacityPerWeek(500,\"E001\",%1,%2,\"WORK\",%3)")
             .arg(from)
             .arg(to)
             .arg(blanks(1000)),
         5, nullptr, "40"},
        {QStringLiteral("tsintdll400021.Get.Actual.Weeks(500,%1,%2,%3)").arg(from).arg(to - 1).arg(blanks(1000)), 3,
         nullptr, "2"},
        {QStringLiteral("tsintdll400021.Get.Start.Of.First.Week(500,2,2030,%1,%1)").arg(blanks(15)), 3, nullptr,
         QString::number(from)},
        {QStringLiteral("tsintdll400021.Get.Week.Numbers(%1,0,0)").arg(from + 3600), 2, nullptr, "2030"},
        {"tsintdll400021.get.activity.progress(500,\"SO1\",1,0,0)", 3, nullptr, "2"},
        {"tsintdll400021.get.efficiency.factor.for.service.order(500,\"SO1\",0,0)", 3, nullptr, "1"},
        {"tsintdll400021.get.overtime.actual.time(500,\"E001\",2030,2,0.1,0.1,0.1)", 6, nullptr, "2"},
        {"tsintdll400021.show.planned.activity.details(500,\"CFG1\",\"PM1\",1, " + blanks(400) + ")", 4,
         &erp_records::PlannedActivityLayout(), "CFG1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Reply r = run(c.text);
        ASSERT_EQ(r.status, 0);
        // Checked with ASSERT because the token is indexed right after; a shorter list would be
        // read past its end.
        ASSERT_GT(r.tokens.size(), c.token);
        // The first record of the output (the full activity record is one record whose
        // fields are divided by the character 1).
        const QString output = r.tokens[c.token];
        // A layout whose fields are divided by the record separator cannot be cut at character 1:
        // the split would leave its first field alone, and the field count below would fail.
        const bool wholeRecord = c.layout && c.layout->fieldSeparator == erp_records::kRecordSeparator;
        const QString first = wholeRecord ? output : output.split(QChar(1)).first();
        if (!c.layout) {
            EXPECT_EQ(first, c.expected);
            continue;
        }
        const auto fields = erp_records::SplitRecord(*c.layout, first);
        // The count shows that the record has the full set of fields of its layout, which the
        // comparison of the first field alone would not.
        EXPECT_EQ(fields.size(), c.layout->fields.size());
        EXPECT_EQ(fields.value(c.layout->fields.first()), c.expected);
    }
    // These two functions have no output argument and answer in the return value.
    EXPECT_EQ(run("tsintdll400021.get.planning.method(500)").returnValue, "10");
    EXPECT_EQ(run("tsintdll400021.get.maximum.interruption(500)").returnValue, "48.5");
}

// The client writes from its own process, and the test looks at the result through its own store
// object, so the checks cover what reached the store as well as what the call returned. The steps
// build on each other: SO1 is moved to E002 first, and the release then names E002.
TEST_F(ClientTest, PlanningWritesChangeTheStoreAndItsJournal)
{
    erp::Store &store = *data->store;
    const qint64 start = localTime(2030, 1, 10, 9), finish = localTime(2030, 1, 10, 12);
    const qint64 journalBefore = qint64(store.journal().size());

    // Counted from the company as 0, the two engineers are tokens 3 and 4, the times 5 and 6, and
    // the two output texts 8 and 9. The order record is therefore read from r.tokens[8]. The two
    // blanks go in with a single arg call, which fills %3 and %4 together.
    Reply r = run(QStringLiteral("tsintdll400021.rescheduleorder(500,\"SO1\",10, \"E001\",\"E002\",%1,%2,0, %3, %4)")
                      .arg(start)
                      .arg(finish)
                      .arg(blanks(400), blanks(132)));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.returnValue, "0");
    auto order = store.find(table::orders(), {"SO1"});
    EXPECT_EQ(order->text("emno"), "E002");
    EXPECT_EQ(order->moment("pstm"), start);
    EXPECT_EQ(order->moment("pftm"), finish);
    const auto returned = erp_records::SplitRecord(erp_records::ServiceOrderLayout(), r.tokens[8]);
    EXPECT_EQ(returned["emno"], "E002");
    EXPECT_EQ(returned["pstm"], QString::number(start));

    // Here the return value is the interruption state that was set, so "1" means success and not
    // an error; taking the interruption back gives "0".
    r = run("tsintdll400021.interruptorder(500,\"SO1\",10,1)");
    EXPECT_EQ(r.returnValue, "1");
    EXPECT_EQ(store.find(table::orders(), {"SO1"})->integer("ityn"), 1);
    r = run("tsintdll400021.interruptorder(500,\"SO1\",10,0)");
    EXPECT_EQ(r.returnValue, "0");

    // This call has two arguments fewer before its outputs than the rescheduling, so the order
    // record comes back at token 6.
    r = run("tsintdll400021.releaseorder(500,\"SO1\",10, \"E002\",0,0," + blanks(400) + ", " + blanks(132) + ")");
    EXPECT_EQ(r.returnValue, "0");
    EXPECT_EQ(store.find(table::orders(), {"SO1"})->integer("osta"), 15);
    EXPECT_EQ(erp_records::SplitRecord(erp_records::ServiceOrderLayout(), r.tokens[6])["osta"], "15");

    // The count below runs over the order table's whole journal, not from journalBefore on. A test
    // placed earlier that updates SO1 would change the expected four.
    const auto journal = store.journal(QStringLiteral("tssoc200"));
    qint64 orderUpdates = 0;
    for (const auto &e : journal)
        orderUpdates += e.key == QStringList{"SO1"} && e.action == u'U';
    EXPECT_EQ(orderUpdates, 4); // reschedule, interrupt, its removal, release
    EXPECT_GT(qint64(store.journal().size()), journalBefore + 4); // lines and engineers too

    r = run(QStringLiteral("tsintdll400021.rescheduleactivity(500,\"SO2\", 1,0,5,\"\",\"E001\",%1,%2, %3, %4)")
                .arg(start)
                .arg(finish)
                .arg(blanks(400), blanks(132)));
    EXPECT_EQ(r.returnValue, "0");
    const auto activity = erp_records::SplitRecord(erp_records::ActivityLayout(), r.tokens[9]);
    EXPECT_EQ(activity["asg_emno"], "E001");
    EXPECT_EQ(store.count(table::assignments(), "orno = 'SO2' AND emno = 'E001'"), 1);
}

// The texts fail for different reasons: a missing closing bracket, a missing argument, an unknown
// function, a control character inside a text, and no call at all. The journal's size at the end
// shows that none of them wrote anything.
TEST_F(ClientTest, MalformedCallsFailCleanly)
{
    const qint64 journalBefore = qint64(data->store->journal().size());
    const QString texts[] = {
        "tsintdll400021.interruptorder(500,\"SO2\",5,1",
        "tsintdll400021.interruptorder(500,\"SO2\",5)",
        "tsintdll400021.nosuch(500)",
        "tsintdll400021.interruptorder(500,\"S" + QString(QChar(2)) + "O2\",5,1)",
        "garbage",
    };
    for (const QString &text : texts) {
        const Reply r = run(text);
        EXPECT_NE(r.status, 0) << text.toStdString();
        // -10 is the status of a call that ran out of time, so a caller must not get it for a
        // malformed text.
        EXPECT_NE(r.status, -10);
        EXPECT_EQ(r.returnValue, "-1");
        EXPECT_EQ(application.get(QStringLiteral("CallStatus")).toLong(), r.status);
    }
    // The text is well formed this time, so the unknown library is the one reason left for the
    // failure.
    EXPECT_NE(run("tsintdll400021.interruptorder(500,\"SO2\",5,1)", QStringLiteral("otherlibrary")).status, 0);
    EXPECT_EQ(qint64(data->store->journal().size()), journalBefore);
}

// The first read has to come before the put, as it checks the value a new application object
// reports when nobody has set one.
TEST_F(ClientTest, CallTimeoutIsReadAndWritten)
{
    EXPECT_EQ(application.get(QStringLiteral("CallTimeout")).toLong(), 600000);
    application.put(QStringLiteral("CallTimeout"), remote::Variant(qint32(1234)));
    EXPECT_EQ(application.get(QStringLiteral("CallTimeout")).toLong(), 1234);
    application.call(QStringLiteral("EndSession"));
}

TEST_F(ClientTest, ASessionPastTheTimeOutReturnsMinusTen)
{
    // A second client with a delay of 3000 is set against a time-out of 200, so the call is sure
    // to run out of time. Its own process keeps the delay away from the other tests, and it is
    // killed at the end of this scope.
    ClientProcess slow(data->dir.path(), data->store->path(),
                       {QStringLiteral("--session-delay"), QStringLiteral("3000")});
    ASSERT_TRUE(slow.ready());
    remote::Object app = slow.create(QStringLiteral("Velm.Application"));
    app.put(QStringLiteral("CallTimeout"), remote::Variant(qint32(200)));
    // Called directly, because run() works on the fixture's application object, which belongs to
    // the other client.
    const qint32 status =
        app.call(QStringLiteral("RunFunction"), {QStringLiteral("otsintdll400021"),
                                                 "tsintdll400021.show.order.details(500,\"SO2\", " + blanks(200) + ")"})
            .toLong();
    EXPECT_EQ(status, -10);
    EXPECT_EQ(app.get(QStringLiteral("ReturnValue")).toString(), "-1");
}

TEST_F(ClientTest, ConfigurationObjectLoadsValidatesAndSaves)
{
    const QString good = data->dir.filePath(QStringLiteral("client.rzc"));
    const QString copy = data->dir.filePath(QStringLiteral("copy.rzc"));
    const QString bad = data->dir.filePath(QStringLiteral("bad.rzc"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Velm Client Configuration]\nApplicationProgId=Velm.Application\nHost=planserver\nStore=/tmp/erp.db\n");
    file.close();
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    // This file has a Host but no ApplicationProgId and no Store, and loading it has to be
    // refused.
    badFile.write("[Velm Client Configuration]\nHost=planserver\n");
    badFile.close();

    remote::Object config = client->create(QStringLiteral("Velm.Configuration"));
    EXPECT_FALSE(config.call(QStringLiteral("LoadConfigFile"), {bad}).toBool());
    EXPECT_FALSE(
        config.call(QStringLiteral("LoadConfigFile"), {data->dir.filePath(QStringLiteral("missing.rzc"))}).toBool());
    // The refused file did name a host, so an empty Host shows that a failed load leaves no part
    // of the file in the object.
    EXPECT_EQ(config.get(QStringLiteral("Host")).toString(), "");
    ASSERT_TRUE(config.call(QStringLiteral("LoadConfigFile"), {good}).toBool());
    EXPECT_EQ(config.get(QStringLiteral("ApplicationProgId")).toString(), "Velm.Application");
    EXPECT_EQ(config.get(QStringLiteral("Host")).toString(), "planserver");
    EXPECT_FALSE(config.call(QStringLiteral("EditConfig")).toBool()); // test mode: the editor is cancelled
    ASSERT_TRUE(config.call(QStringLiteral("SaveConfigFile"), {copy}).toBool());
    // The copy is read by a second object, so the host it reports comes from the saved file and
    // not from what the first object still holds.
    remote::Object again = client->create(QStringLiteral("Velm.Configuration"));
    ASSERT_TRUE(again.call(QStringLiteral("LoadConfigFile"), {copy}).toBool());
    EXPECT_EQ(again.get(QStringLiteral("Host")).toString(), "planserver");
}

// The test below main still runs, since TEST registers it during static initialisation, before
// main is entered.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the remote calls wait in an event loop
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// A client that cannot start says why on standard error and ends with a non-zero code.
TEST(ClientStart, WhatKeepsTheClientFromStartingIsSaid)
{
    // These clients are meant to end by themselves, so they run outside the fixture, with files of
    // their own.
    QTemporaryDir folder;
    const QString store = folder.filePath(QStringLiteral("store.db"));
    const QString privateKey = folder.filePath(QStringLiteral("private.key"));
    // The exposed key is a copy of the private one, with read access for others added. The content
    // is equal, so the permissions alone make the client refuse it.
    remote::loadOrCreateKey(privateKey);
    const QString exposedKey = folder.filePath(QStringLiteral("exposed.key"));
    QFile::copy(privateKey, exposedKey);
    QFile(exposedKey).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // Port 0 lets the system choose a free port, and this server then holds it. It has to live
    // until the loop is done, or the address would no longer be taken.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    const QString taken = QStringLiteral("tcp:127.0.0.1:%1").arg(other.serverPort());
    const QString freeSocket =
        QStringLiteral("local:vtx-erp-start-") + QUuid::createUuid().toString(QUuid::Id128).left(12);

    struct Case
    {
        QStringList arguments;
        QString why;
    };
    // Each case spoils one thing and keeps the rest usable, so the message can be traced to that
    // one cause. The free socket can serve several cases because the runs follow one another.
    const Case cases[] = {
        {{"--store", store, "--keyfile", exposedKey, "--listen", freeSocket}, "is not private to this user"},
        {{"--store", store, "--keyfile", privateKey, "--listen", taken}, "Cannot listen at " + taken},
        {{"--store", folder.filePath("no/such/folder/store.db"), "--keyfile", privateKey, "--listen", freeSocket},
         "cannot open the ERP store"},
        {{"--keyfile", privateKey, "--listen", freeSocket}, "no store"},
    };
    for (const Case &c : cases) {
        const vtxtest::ProgramRun run =
            vtxtest::RunProgram(QStringLiteral("VelmClient"), c.arguments + QStringList{"--test-mode"},
                                QProcessEnvironment::systemEnvironment());
        // The exit code and the output mean something only for a client that has ended, so a
        // client still running stops the test here.
        ASSERT_TRUE(run.finished) << c.why.toStdString() << ": the client kept running";
        EXPECT_FALSE(run.crashed) << run.standardError.toStdString();
        EXPECT_NE(run.exitCode, 0) << c.why.toStdString();
        EXPECT_TRUE(run.standardError.contains("VelmClient cannot start: ")) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains(c.why)) << run.standardError.toStdString();
        // READY is what ClientProcess waits for, so a client that printed it before failing would
        // be taken for a started one.
        EXPECT_FALSE(run.standardOutput.contains("READY")) << c.why.toStdString();
    }
}
