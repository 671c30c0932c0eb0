// The ERP session and the configuration file against a client program in its own
// process, started through the class registry as the board starts the real client.

#include "clientprocesses.h"
#include "platform/remote/remote.h"
#include "recordingcommand.h"
#include "vuvidovur/links/erpcommand.h"
#include "vuvidovur/links/erpconfigfile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace vuvidovur::records;
using namespace vuvidovur::links;

namespace {

// Points to the folder that main() owns. It is null until main() sets it, so the helpers below
// must not run during static initialization.
QTemporaryDir *g_folder = nullptr;

// main() hands this same path to the client process through the environment, so the tests read the
// file the client writes.
QString logPath()
{
    return g_folder->filePath(QStringLiteral("client.log"));
}

// Reads the file anew on each call, since the client process adds to it while a test runs. A file
// that is not there yet gives no lines, and so a count of 0.
QStringList clientLog()
{
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Compares only the start of a line, so a test can leave out the long run of blanks that ends a
// logged call.
int countLines(const QString &start)
{
    int count = 0;
    for (const QString &line : clientLog())
        count += line.startsWith(start) ? 1 : 0;
    return count;
}

// The build defines the path; it has to be a quoted string, as QStringLiteral accepts nothing
// else.
const QString kClient = QStringLiteral(ERP_TESTHOST_PATH);

void killClients()
{
    clientprocesses::killAll(kClient);
}

// With false an empty program path is registered, so that a command which lost its client cannot
// start another.
void registerClient(bool startable)
{
    clientprocesses::registerClient(startable ? kClient : QString());
}

// Each test starts with a client that can be started, and ends with the clients killed and the log
// removed. The counts of log lines rely on that.
class ErpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered for each test, because one test leaves the empty path behind.
        registerClient(true);
        order.orno = QStringLiteral("SO 7");
        order.osta = 10;
    }
    void TearDown() override
    {
        // The clients go first: one still running could write to the log after it was removed, and
        // the next test would count its lines.
        killClients();
        QFile::remove(logPath());
    }

    ServiceOrderRec order;
};

} // namespace

TEST_F(ErpClientTest, ACallRunsInTheClientAndReadsItsOutputsBack)
{
    RecordingCommand erp;
    // An empty name is enough to connect; the next check shows which class was used.
    ASSERT_EQ(erp.Connect(QString()), 0);
    EXPECT_EQ(erp.GetProgId(), QStringLiteral("Velm.Application"));

    QString orderData;
    EXPECT_EQ(erp.GetFullOrderDetails(order, orderData), QStringLiteral("0"));
    EXPECT_EQ(orderData, QStringLiteral("reply1"));
    // The return text is the whole call as the client left it, with the blanks of the output
    // argument replaced by its reply.
    EXPECT_EQ(erp.GetReturnText(), QStringLiteral("tsintdll400021.Get.Full.Order.Details(500,\"SO 7\", \"reply1\")"));
    EXPECT_EQ(erp.GetCallStatus(), 1);
    EXPECT_EQ(erp.hooks, QStringList({"done"}));
    EXPECT_EQ(countLines(QStringLiteral("start")), 1);
    // The text looked for stops at the quote that opens the output argument, because blanks follow
    // it in the log.
    EXPECT_EQ(countLines(QStringLiteral("run otsintdll400021 tsintdll400021.Get.Full.Order.Details(500,\"SO 7\", \"")),
              1);
    // The call time-out was set for the call and put back after it.
    EXPECT_EQ(erp.GetTimeout(), 600000);

    EXPECT_EQ(erp.Disconnect(), 0);
    EXPECT_EQ(countLines(QStringLiteral("end session")), 1);
}

TEST_F(ErpClientTest, ACallThatOutlastsItsTimeOutEndsWithMinusTenAndBothHooks)
{
    RecordingCommand erp;
    ASSERT_EQ(erp.Connect(QString()), 0);
    // The window keeps painting during the call, which is marked busy (the board's wait cursor).
    bool busyDuringCall = false;
    // Fires 100 ms into a call that is given 300, and can only run if events are handled while the
    // call waits.
    QTimer::singleShot(100, [&] { busyDuringCall = erp.busy; });
    // The function is asked for 5000 and the call allows 300, a wide margin, so that a slow
    // machine does not change the outcome.
    const qint32 status =
        erp.CallFunction(QStringLiteral("tsintdll400021.sleep(500,5000)"), QStringLiteral("otsintdll400021"), 300);
    EXPECT_EQ(status, -10);
    EXPECT_TRUE(busyDuringCall);
    EXPECT_FALSE(erp.busy);
    EXPECT_EQ(erp.hooks, QStringList({"timed out 300", "failed -10"}));
    // Only the hooks tell of a time-out; the lost-connection message is not shown for it.
    EXPECT_TRUE(erp.messages.isEmpty());
    EXPECT_EQ(erp.GetTimeout(), 600000);
}

TEST_F(ErpClientTest, AKilledClientIsRetriedOnceOnANewClientThenReportedOnce)
{
    RecordingCommand erp;
    ASSERT_EQ(erp.Connect(QString()), 0);
    // The function ends its own client on each run. The first run ends the client that Connect
    // started, the retry ends the second, which gives the two starts and two runs counted below.
    const qint32 status =
        erp.CallFunction(QStringLiteral("tsintdll400021.exit(500)"), QStringLiteral("otsintdll400021"), -1);
    EXPECT_EQ(status, CErpSession::kStatusNotRun);
    EXPECT_EQ(erp.hooks, QStringList({"retry 1", "failed -20"}));
    EXPECT_EQ(erp.messages, QStringList({CErpCommand::kLostConnectionText}));
    EXPECT_EQ(countLines(QStringLiteral("start")), 2) << "one reconnect";
    EXPECT_EQ(countLines(QStringLiteral("run otsintdll400021 tsintdll400021.exit(500)")), 2) << "no third attempt";
    EXPECT_FALSE(erp.IsConnected());

    // The next call starts a client again and runs.
    QString orderData;
    // No Connect is needed after the loss; the call makes its own connection.
    EXPECT_EQ(erp.GetFullOrderDetails(order, orderData), QStringLiteral("0"));
    EXPECT_EQ(orderData, QStringLiteral("reply1"));
}

TEST_F(ErpClientTest, ACallAfterAFailedConnectRunsNothingAndHandsBackNothingStale)
{
    RecordingCommand erp;
    QString orderData, message;
    EmployeeRec from, to;
    // This first call connects by itself and leaves real outputs in the command, so that stale
    // ones would show later.
    ASSERT_EQ(erp.RescheduleOrder(order, from, to, 1, 2, 0, orderData, message), QStringLiteral("0"));
    ASSERT_EQ(orderData, QStringLiteral("reply1"));

    // The client dies and can no longer be started.
    killClients();
    registerClient(false);
    // New variables, so that a text found in them could only come from the second call.
    QString newData, newMessage;
    const QString result = erp.RescheduleOrder(order, from, to, 1, 2, 0, newData, newMessage);
    EXPECT_EQ(result, CErpCommand::kNotRunReturnValue);
    // The return value must not read as 0 when it is taken as a number, because 0 is what the
    // first call returned when it ran.
    EXPECT_NE(TextToLong(result), 0);
    EXPECT_EQ(erp.GetStatus(), CErpSession::kStatusNotRun);
    EXPECT_TRUE(newData.isEmpty());
    EXPECT_TRUE(newMessage.isEmpty());
    EXPECT_TRUE(erp.GetReturnText().isEmpty());
    EXPECT_TRUE(erp.messages.isEmpty());
    // The one entry comes from the first call.
    EXPECT_EQ(erp.hooks, QStringList({"done"})) << "no hook for a call that found no client";
}

TEST_F(ErpClientTest, AnErrorTheClientRaisesPassesToTheCallerAndKeepsTheConnection)
{
    RecordingCommand erp;
    ASSERT_EQ(erp.Connect(QString()), 0);
    EXPECT_THROW(erp.CallFunction(QStringLiteral("tsintdll400021.fail(500)"), QStringLiteral("otsintdll400021"), -1),
                 remote::Error);
    EXPECT_TRUE(erp.IsConnected());
    EXPECT_TRUE(erp.messages.isEmpty());
    // One start means that an error raised by the function leads to no reconnect, unlike a client
    // that went away.
    EXPECT_EQ(countLines(QStringLiteral("start")), 1);
}

TEST_F(ErpClientTest, AnUnknownProgIdIsReported)
{
    RecordingCommand erp;
    EXPECT_EQ(erp.Connect(QStringLiteral("Velm.Unknown")), 1);
    EXPECT_TRUE(erp.GetProgId().isEmpty());
}

TEST_F(ErpClientTest, TheConfigurationFileIsAcceptedEditedAndSaved)
{
    const QString path = g_folder->filePath(QStringLiteral("client.rzc"));
    {
        // QSettings writes its changes at the latest when it is destroyed, so the inner block has
        // to end before the file is loaded.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("Velm/ApplicationProgId"), QStringLiteral("Velm.Application"));
        file.setValue(QStringLiteral("Velm/Host"), QStringLiteral("erp-one"));
    }
    {
        CErpConfigFile config;
        ASSERT_TRUE(config.LoadConfigFile(path));
        EXPECT_EQ(config.GetApplicationProgId(), QStringLiteral("Velm.Application"));
        EXPECT_EQ(config.GetHost(), QStringLiteral("erp-one"));
        // The edited host checked below, "erp-two", is the value main() puts in the environment of
        // the client.
        ASSERT_TRUE(config.EditConfig());
        EXPECT_TRUE(config.SaveConfigFile(path));
    }
    // A second object, so the new host can only come from the saved file.
    CErpConfigFile reread;
    ASSERT_TRUE(reread.LoadConfigFile(path));
    EXPECT_EQ(reread.GetHost(), QStringLiteral("erp-two"));
    EXPECT_FALSE(reread.LoadConfigFile(g_folder->filePath(QStringLiteral("missing.rzc"))));
}

TEST_F(ErpClientTest, WithoutAConfigurationObjectNoFileIsValid)
{
    // Removed before the object is built, so that none of its steps finds the class.
    remote::ClassRegistry().remove(QStringLiteral("Velm.Configuration"));
    CErpConfigFile config;
    EXPECT_FALSE(config.LoadConfigFile(g_folder->filePath(QStringLiteral("client.rzc"))));
    EXPECT_TRUE(config.GetApplicationProgId().isEmpty());
    EXPECT_FALSE(config.EditConfig());
}

// The environment is set before the application object is made and before a client starts, because
// a child process gets a copy of it at its start.
int main(int argc, char **argv)
{
    // Declared first and so destroyed last, which removes the folder with the log and
    // configuration files after the clients are gone.
    QTemporaryDir folder;
    g_folder = &folder;
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    qputenv("VTX_ERP_TESTHOST_LOG", logPath().toUtf8());
    qputenv("VTX_ERP_TESTHOST_EDITED_HOST", "erp-two");
    QCoreApplication app(argc, argv);
    // The shared key of this user's programs, as installing them leaves it.
    remote::loadOrCreateKey(remote::defaultKeyFile());
    ::testing::InitGoogleTest(&argc, argv);
    // Kept in a variable so that clients can still be killed before the program ends.
    const int result = RUN_ALL_TESTS();
    killClients();
    return result;
}
