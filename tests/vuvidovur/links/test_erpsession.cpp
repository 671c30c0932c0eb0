// The session's own rules: connecting, the time-out around a call, the one reconnecting
// retry and the hooks, against an application object inside the test process.

#include "fakeerpclient.h"
#include "vuvidovur/links/erpsession.h"

#include <gtest/gtest.h>

using namespace vuvidovur::links;

namespace {

// Turns hook calls into one line of text each, so a test can compare in a single list which hooks
// ran, in what order and with what values. The connector keeps working on the client it was given,
// since the tests change the client after building the session and expect an effect; the client
// must therefore outlive the session and is declared first.
class RecordingSession : public CErpSession
{
public:
    explicit RecordingSession(FakeErpClient &client) : CErpSession(std::make_unique<FakeErpConnector>(client)) { }

    void OnRetry(int count) override { hooks << QStringLiteral("retry %1").arg(count); }
    void OnCallDone(const QString &library, const QString &) override { hooks << QStringLiteral("done ") + library; }
    void OnCallFailed(const QString &, const QString &, qint32 status) override
    {
        hooks << QStringLiteral("failed %1").arg(status);
    }
    void OnCallTimedOut(const QString &, const QString &, qint32 timeout) override
    {
        hooks << QStringLiteral("timed out %1").arg(timeout);
    }
    void OnConnectionLost() override { hooks << QStringLiteral("lost"); }

    QStringList hooks;
};

ErpRequestRec request(qint32 timeout, const QString &library = QStringLiteral("lib"))
{
    ErpRequestRec r;
    r.library = library;
    r.callText = QStringLiteral("x.f(1)");
    r.timeout = timeout;
    return r;
}

} // namespace

TEST(ErpSession, ANegativeTimeOutLeavesCallTimeoutAlone)
{
    FakeErpClient client;
    RecordingSession session(client);
    ASSERT_EQ(session.Connect(QString()), 0);
    // Drops what Connect logged, so that the comparison below covers Execute alone.
    client.log.clear();
    ErpRequestRec r = request(-1);
    session.Execute(r);
    // Only the liveness check before the call reads it.
    EXPECT_EQ(client.log, QStringList({"get timeout", "run"}));
}

TEST(ErpSession, ATimeOutIsSetForTheCallAndRestoredAfterIt)
{
    FakeErpClient client;
    // 1234 differs from the requested 5000, so the second "set timeout" entry proves that the old
    // value was read before the call and written back after it.
    client.callTimeout = 1234;
    RecordingSession session(client);
    ErpRequestRec r = request(5000);
    // There is no Connect before this: Execute makes the connection itself when there is none.
    session.Execute(r);
    EXPECT_EQ(client.log.filter(QStringLiteral("set timeout")), QStringList({"set timeout 5000", "set timeout 1234"}));
    EXPECT_EQ(client.callTimeout, 1234);
}

TEST(ErpSession, ResultsAndHooksOfACall)
{
    FakeErpClient client;
    client.argumentText = QStringLiteral("x.f(1)");
    client.returnValue = QStringLiteral("7");
    client.callStatus = 3;
    RecordingSession session(client);

    // With an empty library name the call goes out under otssocdll2705, and the done hook is given
    // that name too, not the empty one.
    ErpRequestRec r = request(-1, QString());
    EXPECT_EQ(session.Execute(r), 0);
    EXPECT_EQ(client.calls.last().library, QStringLiteral("otssocdll2705"));
    EXPECT_EQ(r.returnValue, QStringLiteral("7"));
    EXPECT_EQ(r.returnText, QStringLiteral("x.f(1)"));
    EXPECT_EQ(r.callStatus, 3);
    EXPECT_EQ(session.GetReturnValue(), QStringLiteral("7"));
    EXPECT_EQ(session.hooks, QStringList({"done otssocdll2705"}));

    session.hooks.clear();
    // A call that timed out runs two hooks in a fixed order: first the time-out hook with the 200
    // from the request, then the failure hook with the status.
    client.status = CErpSession::kStatusTimedOut;
    r = request(200);
    EXPECT_EQ(session.Execute(r), -10);
    EXPECT_EQ(session.hooks, QStringList({"timed out 200", "failed -10"}));

    session.hooks.clear();
    // Another non-zero status comes back unchanged and reaches the failure hook alone.
    client.status = 4;
    r = request(-1);
    EXPECT_EQ(session.Execute(r), 4);
    EXPECT_EQ(session.hooks, QStringList({"failed 4"}));
}

TEST(ErpSession, ALiveConnectionKeepsItsObjectAndProgId)
{
    FakeErpClient client;
    RecordingSession session(client);
    ASSERT_EQ(session.Connect(QStringLiteral("Velm.Other")), 0);
    // Connect on a live connection answers 0, makes no second object and ignores the ProgID it is
    // given.
    EXPECT_EQ(session.Connect(QStringLiteral("Velm.Third")), 0);
    EXPECT_EQ(client.objectsMade, 1);
    EXPECT_EQ(session.GetProgId(), QStringLiteral("Velm.Other"));

    // A dead connection is forgotten; the stored ProgID is used again.
    client.liveObjectDead = true;
    EXPECT_EQ(session.Connect(QString()), 0);
    EXPECT_EQ(client.connectedProgIds, QStringList({"Velm.Other", "Velm.Other"}));
}

TEST(ErpSession, AFailedFirstConnectLeavesTheDefaultProgId)
{
    FakeErpClient client;
    client.connectResult = ErpConnector::UnknownClass;
    RecordingSession session(client);
    // A Connect that fails gives 1 and does not store the name it tried.
    EXPECT_EQ(session.Connect(QStringLiteral("Velm.Missing")), 1);
    EXPECT_TRUE(session.GetProgId().isEmpty());

    ErpRequestRec r = request(-1);
    // Execute tries to connect once more, now with the default name because none was stored. As
    // that fails too, no call was attempted and no hook runs, not even the failure hook.
    EXPECT_EQ(session.Execute(r), CErpSession::kStatusNotRun);
    EXPECT_TRUE(session.hooks.isEmpty());
    EXPECT_EQ(client.connectedProgIds.last(), QStringLiteral("Velm.Application"));
    EXPECT_EQ(session.GetTimeout(), -1);
}

TEST(ErpSession, OneReconnectingRetryThenTheLossIsReported)
{
    FakeErpClient client;
    RecordingSession session(client);
    ASSERT_EQ(session.Connect(QString()), 0);

    // Fails once: the retry on a new connection runs it.
    client.failingRuns = 1;
    ErpRequestRec r = request(-1);
    EXPECT_EQ(session.Execute(r), 0);
    EXPECT_EQ(session.hooks, QStringList({"retry 1", "done lib"}));
    // One object comes from Connect and one from the retry.
    EXPECT_EQ(client.objectsMade, 2);
    EXPECT_TRUE(session.LastCallRan());

    // Fails twice: one reconnect, the loss once, no third attempt.
    session.hooks.clear();
    client.calls.clear();
    // Five failures are more than the session may use up, so a third attempt would show as a third
    // entry in calls.
    client.failingRuns = 5;
    r = request(-1);
    EXPECT_EQ(session.Execute(r), CErpSession::kStatusNotRun);
    EXPECT_EQ(client.calls.size(), 2);
    // Two objects are left from the first half; the single reconnect makes the third.
    EXPECT_EQ(client.objectsMade, 3);
    // Here kStatusNotRun does reach the failure hook, because a connection existed and was lost;
    // the loss is reported before the failure.
    EXPECT_EQ(session.hooks, QStringList({"retry 1", "lost", "failed -20"}));
    EXPECT_FALSE(session.IsConnected());
    EXPECT_FALSE(session.LastCallRan());
    EXPECT_TRUE(session.GetReturnValue().isEmpty());
}

TEST(ErpSession, DisconnectEndsTheSessionOnce)
{
    FakeErpClient client;
    RecordingSession session(client);
    // Disconnect gives 1 when there is nothing to end and 0 when it ended a session.
    EXPECT_EQ(session.Disconnect(), 1);
    ASSERT_EQ(session.Connect(QString()), 0);
    EXPECT_EQ(session.Disconnect(), 0);
    EXPECT_EQ(session.Disconnect(), 1);
    EXPECT_EQ(client.log.count(QStringLiteral("end session")), 1);
}
