// The board's ERP session against the ERP client program, over a demo ERP store,
// started through the class registry as the board starts it.

#include "clientprocesses.h"
#include "platform/remote/remote.h"
#include "recordingcommand.h"
#include "vuvidovur/links/erpcommand.h"
#include "vuvidovur/links/erpconfigfile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

using namespace vuvidovur::records;
using namespace vuvidovur::links;

namespace {

// Path of the client program under test, set at build time. The same value is registered as the
// program to start and used to find or kill its processes, so the two uses can't drift apart.
const QString kClient = QStringLiteral(VELMCLIENT_PATH);
// Null until main hands it to RunClientTests; storePath dereferences it unchecked, so nothing may
// ask for the store before then.
QTemporaryDir *g_folder = nullptr;
ServiceOrderRec g_order; // an order of the demo store as the store holds it

QString storePath()
{
    return g_folder->filePath(QStringLiteral("erp.db"));
}

// Builds the store by running the demo program to its end with a fixed order count and seed. A
// program that can't be started, or needs more than 60 seconds, counts as a failure.
bool makeDemoStore()
{
    QProcess demo;
    demo.start(QStringLiteral(ERPDEMO_PATH), {QStringLiteral("--store"), storePath(), QStringLiteral("--orders"),
                                              QStringLiteral("5"), QStringLiteral("--seed"), QStringLiteral("3")});
    // The exit code means something only after a normal exit, so the exit status is tested first.
    return demo.waitForFinished(60000) && demo.exitStatus() == QProcess::NormalExit && demo.exitCode() == 0;
}

// The store keeps date-times as local "yyyy-MM-dd HH:mm:ss" texts.
core::OleDateTime storedMoment(sqlite3_stmt *statement, int column)
{
    // SQLite owns the returned text and frees it with the statement; fromUtf8 takes a copy, so the
    // result outlives it.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
    return TimeToOleDate(QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toSecsSinceEpoch());
}

// Takes the lowest-numbered order that has an engineer, because the rescheduling test moves the
// order to its own engineer. Returns false if the store can't be opened, the query fails or no
// such order exists.
bool readFirstOrder()
{
    sqlite3 *db = nullptr;
    // Read-only, so a missing store is an error here rather than a new empty database.
    if (sqlite3_open_v2(storePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *statement = nullptr;
    bool found = false;
    // The step runs only if the statement was prepared. An order whose emno is NULL is left out
    // too, as NULL <> '' isn't true in SQL.
    if (sqlite3_prepare_v2(
            db, "select orno, osta, ccfg, emno, pstm, pftm from tssoc200 where emno <> '' order by orno limit 1", -1,
            &statement, nullptr)
            == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW) {
        g_order.orno = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        g_order.osta = sqlite3_column_int(statement, 1);
        g_order.ccfg = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 2)));
        g_order.emno = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)));
        g_order.pstm = storedMoment(statement, 4);
        g_order.pftm = storedMoment(statement, 5);
        found = true;
    }
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is open. Finalizing the null left by a failed prepare does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

// Sessions stay open for two seconds: long enough to outlast a short time-out or to be
// killed in.
void registerClient(bool startable)
{
    // With startable false the class stays registered but names no program, so a new connection
    // finds nothing to start.
    clientprocesses::registerClient(startable ? kClient : QString(),
                                    {QStringLiteral("--store"), storePath(), QStringLiteral("--test-mode"),
                                     QStringLiteral("--session-delay"), QStringLiteral("2000"),
                                     QStringLiteral("--exit-when-unused")});
}

QString orderDetailsCall()
{
    // Written out by hand so that a test can pass it to CallFunction with a time-out of its own.
    // The two-argument arg fills both places in one pass, so a "%2" inside the order number would
    // stay as it is.
    return QStringLiteral("tsintdll400021.show.order.details(500,\"%1\", \"%2\")")
        .arg(g_order.orno, QString(199, u' '));
}

class VelmClientTest : public ::testing::Test
{
protected:
    // Registered anew for each test, since some tests leave the client registered as not
    // startable.
    void SetUp() override { registerClient(true); }
    // A client left over from one test would upset the process counts of the next.
    void TearDown() override { clientprocesses::killAll(kClient); }
};

} // namespace

TEST_F(VelmClientTest, AReaderCallReturnsTheOrderAsTheStoreHoldsIt)
{
    RecordingCommand erp;
    QString orderData;
    // No Connect comes before this call, so the call has to open the connection and start the
    // client itself.
    EXPECT_EQ(erp.GetFullOrderDetails(g_order, orderData), QStringLiteral("0"));
    ServiceOrderRec parsed;
    parsed.Parse(orderData);
    EXPECT_EQ(parsed.osta, g_order.osta);
    // Trimmed on both sides, so that padding of the fields doesn't count as a difference.
    EXPECT_EQ(parsed.ccfg.trimmed(), g_order.ccfg.trimmed());
    EXPECT_EQ(erp.hooks, QStringList({"done"}));
    EXPECT_EQ(clientprocesses::running(kClient).size(), 1);
}

TEST_F(VelmClientTest, TheClientRunsTheReaderCallsAsTheBoardWritesThem)
{
    RecordingCommand erp;
    // Checked after each call, because the status and the ran flag describe the latest call only.
    // The name passed in shows which call failed.
    const auto ranClean = [&erp](const char *builder) {
        EXPECT_EQ(erp.GetStatus(), 0) << builder;
        EXPECT_TRUE(erp.LastCallRan()) << builder;
    };
    // Preset to -1 so that a first day that was never filled in fails the check for zero or more.
    qint32 firstDay = -1, secondSetting = -1, method = -1;
    erp.GetFirstDayOfWeek(firstDay, secondSetting);
    ranClean("GetFirstDayOfWeek");
    EXPECT_GE(firstDay, 0);
    erp.GetPlanningMethod(method);
    ranClean("GetPlanningMethod");
    QString text;
    erp.GetParameterData(text);
    ranClean("GetParameterData");
    EXPECT_FALSE(text.trimmed().isEmpty());
    using Reader = QString (CErpCommand::*)(ServiceOrderRec, QString &);
    // These readers share one signature, so one loop can call them through member pointers.
    const Reader readers[] = {&CErpCommand::GetAllActivitiesDetails, &CErpCommand::GetAllAssignmentsDetails,
                              &CErpCommand::GetAllEngineerDetails};
    for (const Reader reader : readers) {
        QString records;
        (erp.*reader)(g_order, records);
        ranClean("order reader");
    }
    qint32 recommended = -1, assigned = -1;
    erp.GetEfficiencyFactorForServiceOrder(g_order, recommended, assigned);
    ranClean("GetEfficiencyFactorForServiceOrder");

    // A planning write: the order moved to the same engineer and times.
    EmployeeRec engineer;
    engineer.emno = g_order.emno;
    QString orderData, message;
    // OleDateToTime undoes the conversion made in storedMoment, so the order is sent back with the
    // times the store holds.
    const QString result = erp.RescheduleOrder(g_order, engineer, engineer, OleDateToTime(g_order.pstm),
                                               OleDateToTime(g_order.pftm), 0, orderData, message);
    ranClean("RescheduleOrder");
    EXPECT_EQ(result, QStringLiteral("0"));
    // The moved order is parsed only after a successful write; a refusal has already been reported
    // by the line above.
    if (TextToLong(result) == 0) {
        ServiceOrderRec moved;
        moved.Parse(orderData);
        EXPECT_EQ(moved.emno.trimmed(), g_order.emno.trimmed());
    }
}

TEST_F(VelmClientTest, ASessionThatOutlastsTheTimeOutEndsWithMinusTenAndBothHooks)
{
    RecordingCommand erp;
    // The session lasts 2000 and the limit is 300, so the time-out strikes while the session is
    // still open.
    EXPECT_EQ(erp.CallFunction(orderDetailsCall(), QStringLiteral("otsintdll400021"), 300), -10);
    EXPECT_EQ(erp.hooks, QStringList({"timed out 300", "failed -10"}));
    // The 300 held for that one call; the session's own time-out is unchanged.
    EXPECT_EQ(erp.GetTimeout(), 600000);
}

TEST_F(VelmClientTest, AClientKilledDuringACallIsReplacedAndTheCallRunsAgain)
{
    RecordingCommand erp;
    // Connecting first gives the test a known process to kill and to compare with later.
    ASSERT_EQ(erp.Connect(QString()), 0);
    const QList<pid_t> first = clientprocesses::running(kClient);
    ASSERT_EQ(first.size(), 1);
    // Falls inside the two-second session. The timer belongs to this thread, so it fires in time
    // only because the call keeps handling events while it waits.
    QTimer::singleShot(500, [] { clientprocesses::killAll(kClient); });

    QString orderData;
    EXPECT_EQ(erp.ShowOrderDetails(g_order, orderData), QStringLiteral("0"));
    EXPECT_EQ(erp.hooks, QStringList({"retry 1", "done"}));
    // A connection regained by the retry isn't reported to the user.
    EXPECT_TRUE(erp.messages.isEmpty());
    const QList<pid_t> now = clientprocesses::running(kClient);
    ASSERT_EQ(now.size(), 1);
    // The different process id shows that a new client answered, not the old one.
    EXPECT_NE(now.first(), first.first());
}

TEST_F(VelmClientTest, AClientKilledForGoodIsReportedOnceAndNotTriedAgain)
{
    RecordingCommand erp;
    ASSERT_EQ(erp.Connect(QString()), 0);
    QTimer::singleShot(500, [] {
        // The registration changes before the kill; the other way round, the retry might still
        // find a program to start.
        registerClient(false);
        clientprocesses::killAll(kClient);
    });

    // A known text in the output argument shows that a call that didn't run leaves the caller's
    // value alone.
    QString orderData = QStringLiteral("caller's");
    const QString result = erp.ShowOrderDetails(g_order, orderData);
    EXPECT_EQ(result, CErpCommand::kNotRunReturnValue);
    EXPECT_EQ(orderData, QStringLiteral("caller's"));
    EXPECT_EQ(erp.hooks, QStringList({"retry 1", "failed -20"}));
    EXPECT_EQ(erp.messages, QStringList({CErpCommand::kLostConnectionText}));
    EXPECT_FALSE(erp.IsConnected());
}

TEST_F(VelmClientTest, ACallAfterAFailedConnectHandsBackNoStaleResults)
{
    RecordingCommand erp;
    QString orderData;
    ASSERT_EQ(erp.GetFullOrderDetails(g_order, orderData), QStringLiteral("0"));
    ASSERT_FALSE(orderData.trimmed().isEmpty());

    // Here the client dies between two calls, so the second call fails on connecting and never
    // gets as far as running.
    clientprocesses::killAll(kClient);
    registerClient(false);
    QString again;
    const QString result = erp.GetFullOrderDetails(g_order, again);
    EXPECT_EQ(result, CErpCommand::kNotRunReturnValue);
    EXPECT_TRUE(again.isEmpty());
    EXPECT_EQ(erp.GetStatus(), CErpSession::kStatusNotRun);
    EXPECT_TRUE(erp.GetReturnText().isEmpty());
    // Unlike a connection lost during a call, this failure puts up no message; the caller learns
    // of it from the result and the status.
    EXPECT_TRUE(erp.messages.isEmpty());
}

TEST_F(VelmClientTest, TheClientAcceptsAndSavesItsConfigurationFile)
{
    const QString path = g_folder->filePath(QStringLiteral("client.rzc"));
    {
        // The block matters: QSettings writes its file at the latest when it is destroyed, and the
        // client reads the file next.
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("Velm Client Configuration"));
        file.setValue(QStringLiteral("ApplicationProgId"), QStringLiteral("Velm.Application"));
        file.setValue(QStringLiteral("Host"), QStringLiteral("erp-one"));
        file.setValue(QStringLiteral("Store"), storePath());
    }
    const QString copy = g_folder->filePath(QStringLiteral("copy.rzc"));
    {
        CErpConfigFile config;
        ASSERT_TRUE(config.LoadConfigFile(path));
        EXPECT_EQ(config.GetApplicationProgId(), QStringLiteral("Velm.Application"));
        EXPECT_EQ(config.GetHost(), QStringLiteral("erp-one"));
        // In test mode the client's editor is left without a change.
        EXPECT_FALSE(config.EditConfig());
        EXPECT_TRUE(config.SaveConfigFile(copy));
    }
    // A second object reads the copy, so the host must come from the saved file and not from
    // memory.
    CErpConfigFile reread;
    ASSERT_TRUE(reread.LoadConfigFile(copy));
    EXPECT_EQ(reread.GetHost(), QStringLiteral("erp-one"));
    EXPECT_FALSE(reread.LoadConfigFile(g_folder->filePath(QStringLiteral("missing.rzc"))));
}

int main(int argc, char **argv)
{
    // The store has to be made before an order can be read from it; if the first step fails, the
    // second is skipped.
    return clientprocesses::RunClientTests(
        argc, argv, kClient, g_folder, [] { return makeDemoStore() && readFirstOrder(); }, "no demo ERP store");
}
