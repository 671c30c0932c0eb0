// Calls between real processes: a test host program serves "Vtx.Test.Echo", this
// test (and the test client program) call it.

#include "remotetestsupport.h"

#include "platform/remote/remote.h"
#include "platform/secrets/privatefile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

using namespace remote;
using remotetest::HostProcess;
using remotetest::RawClient;

namespace {

const QString kEcho = QStringLiteral("Vtx.Test.Echo");

// Registered during static initialization, so its SetUp() runs before the first test. GoogleTest
// takes ownership and deletes it.
[[maybe_unused]] testing::Environment *const qtEnvironment =
    testing::AddGlobalTestEnvironment(new remotetest::QtEnvironment("test_remote_calls"));

// The default argument is evaluated at each call, so it names a file in the private config folder
// as long as the environment has been set up first.
void registerEcho(const QString &socketName, const QString &registryFile = ClassRegistry::defaultFile())
{
    ClassEntry entry;
    entry.progId = kEcho;
    entry.endpoint = *Endpoint::parse(QStringLiteral("local:") + socketName);
    ClassRegistry(registryFile).add(entry);
}

// Polls the condition about every 20 ms and handles this process's pending events in between. The
// condition is tried before the clock, so one that already holds returns at once. It may run many
// times, so it must bear repetition, and one that blocks can stretch the wait past timeoutMs.
template<typename Condition>
bool eventually(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

// One host for the tests that do not need a special one.
class RemoteCallTest : public testing::Test
{
protected:
    // Runs once before the first test of the class, so the tests share one host and whatever state
    // they leave in it. TCP port 0 lets the system choose a free port, which the host reports in
    // its READY line.
    static void SetUpTestSuite()
    {
        socketName = new QString(remotetest::uniqueSocketName(QStringLiteral("echo")));
        host = new HostProcess({QStringLiteral("--listen"), QStringLiteral("local:") + *socketName,
                                QStringLiteral("--listen"), QStringLiteral("tcp:127.0.0.1:0")});
        registerEcho(*socketName);
    }
    static void TearDownTestSuite()
    {
        delete host;
        delete socketName;
    }
    // A host that did not come up fails each test here, before its body runs.
    void SetUp() override { ASSERT_TRUE(host->isReady()); }

    // Filled in SetUpTestSuite() and not at static initialization, when the application object
    // does not exist yet.
    static inline HostProcess *host = nullptr;
    static inline QString *socketName = nullptr;
};

TEST_F(RemoteCallTest, ValuesOfEveryKindRoundTripWithTheirKind)
{
    Object echo = Object::create(kEcho);
    // Variant() and Variant::null() are separate entries, as are the empty text and the empty
    // array, because each has to come back as itself and not as one of the others.
    const QList<Variant> values{Variant(),
                                Variant::null(),
                                Variant(qint16(-7)),
                                Variant(qint32(2147483647)),
                                Variant(true),
                                Variant(false),
                                Variant(2.5),
                                Variant(QStringLiteral("tëxt \"quoted\"")),
                                Variant(QString()),
                                Variant(core::OleDateTime::fromParts(2026, 12, 17, 10, 30, 0)),
                                Variant(core::OleDateTime::null()),
                                Variant(QList<qint32>{1, -2, 2147483647}),
                                Variant(QList<qint32>{})};
    for (const Variant &value : values) {
        const Variant back = echo.call(QStringLiteral("Echo"), {value});
        EXPECT_EQ(back, value) << value.toString().toStdString();
    }
    // A value that comes back equal does not show what the host saw, so Kinds reports each
    // argument's kind on arrival. The qint16 has to arrive as Short and not widened to Long, and
    // true as Bool and not as a number.
    const Variant kinds = echo.call(QStringLiteral("Kinds"), {qint16(1), 1, true, QStringLiteral("a")});
    EXPECT_EQ(kinds.toLongArray(), (QList<qint32>{qint32(Variant::Kind::Short), qint32(Variant::Kind::Long),
                                                  qint32(Variant::Kind::Bool), qint32(Variant::Kind::Text)}));
}

TEST_F(RemoteCallTest, InOutArgumentsAndResultsComeBack)
{
    Object echo = Object::create(kEcho);

    // A named list is passed because call() writes the changed arguments back into it.
    Args swapped{QStringLiteral("left"), 42};
    EXPECT_EQ(echo.call(QStringLiteral("Swap"), swapped).toLong(), -1); // True is -1
    EXPECT_EQ(swapped, (Args{42, QStringLiteral("left")}));

    Args array{QList<qint32>{1, 2, 3}};
    // The result is the sum of the doubled items: 2 + 4 + 6 = 12.
    EXPECT_EQ(echo.call(QStringLiteral("DoubleAll"), array).toLong(), 12);
    EXPECT_EQ(array[0].toLongArray(), (QList<qint32>{2, 4, 6}));

    // Three days after 30 December is 2 January, so the sum crosses both a month and a year.
    const core::OleDateTime start = core::OleDateTime::fromParts(2026, 12, 30, 8, 0, 0);
    EXPECT_EQ(echo.call(QStringLiteral("AddDays"), {start, 3}).toDateTime(),
              core::OleDateTime::fromParts(2027, 1, 2, 8, 0, 0));

    echo.put(QStringLiteral("Value"), QStringLiteral("kept"));
    EXPECT_EQ(echo.get(QStringLiteral("value")).toString(), QStringLiteral("kept")); // names ignore case
}

TEST_F(RemoteCallTest, ObjectsReturnedByCallsCanBeCalledAndPassedBack)
{
    Object echo = Object::create(kEcho);
    // The result holds a reference to an object that lives in the host. Passing it back through
    // toVariant() lets the host read the name from that same object.
    Object part = Object::fromVariant(echo.call(QStringLiteral("Part"), {QStringLiteral("engine parameters")}));
    ASSERT_FALSE(part.isNull());
    EXPECT_EQ(part.get(QStringLiteral("Name")).toString(), QStringLiteral("engine parameters"));
    EXPECT_EQ(echo.call(QStringLiteral("PartName"), {part.toVariant()}).toString(),
              QStringLiteral("engine parameters"));
}

TEST_F(RemoteCallTest, ErrorsComeBackWithNumberSourceAndDescription)
{
    Object echo = Object::create(kEcho);
    struct Case
    {
        QString method;
        Args args;
        qint32 number;
        QString source;
    };
    // The source tells who raised the error: the class itself for Fail, "Remote" for an unknown
    // name or a wrong argument count, and "Variant" for a failed conversion. raisedByObject() is
    // true for all four, since each error came back from the host.
    const QList<Case> cases{
        {QStringLiteral("Fail"),
         {qint32(0x80040000 + 513), QStringLiteral("Failed to update")},
         qint32(0x80040000 + 513),
         kEcho},
        {QStringLiteral("NoSuchMethod"), {}, errors::UnknownName, QStringLiteral("Remote")},
        {QStringLiteral("Swap"), {1}, errors::BadParamCount, QStringLiteral("Remote")},
        {QStringLiteral("DoubleAll"),
         {QStringLiteral("not an array")},
         errors::TypeMismatch,
         QStringLiteral("Variant")},
    };
    for (const Case &c : cases) {
        // A copy, because call() may write into the list and the case is const.
        Args args = c.args;
        try {
            echo.call(c.method, args);
            // ADD_FAILURE() records the miss and lets the remaining cases run, where FAIL() would
            // end the test.
            ADD_FAILURE() << c.method.toStdString() << " did not fail";
        } catch (const Error &error) {
            EXPECT_EQ(error.number(), c.number) << c.method.toStdString();
            EXPECT_EQ(error.source(), c.source) << c.method.toStdString();
            EXPECT_TRUE(error.raisedByObject()) << c.method.toStdString();
        }
    }
    try {
        echo.call(QStringLiteral("Fail"), {5, QStringLiteral("Failed to update the status of table for task 7")});
    } catch (const Error &error) {
        EXPECT_EQ(error.description(), QStringLiteral("Failed to update the status of table for task 7"));
    }
    // The object still serves after its errors.
    EXPECT_EQ(echo.call(QStringLiteral("Echo"), {7}).toLong(), 7);
}

TEST_F(RemoteCallTest, TextsThatAreNotValidUnicodeAreRefusedBeforeSending)
{
    Object echo = Object::create(kEcho);
    const QString lone = QStringLiteral("order ") + QChar(0xd800);
    // Record is tried as well because it leaves a mark in the host's log, so the Log call below
    // can show that the text did not get through.
    for (const QString &method : {QStringLiteral("Echo"), QStringLiteral("Record")}) {
        try {
            echo.call(method, {1, lone});
            ADD_FAILURE() << "sent";
        } catch (const Error &error) {
            EXPECT_EQ(error.number(), errors::TypeMismatch);
            // False means the refusal was made on this side of the connection. The argument number
            // in the description counts from 1, so the second argument is "Argument 2".
            EXPECT_FALSE(error.raisedByObject());
            EXPECT_TRUE(error.description().contains(QStringLiteral("Argument 2")))
                << error.description().toStdString();
        }
    }
    EXPECT_FALSE(echo.call(QStringLiteral("Log")).toString().contains(QStringLiteral("order")))
        << "nothing reached the host";
    // The opposite direction: here the result is at fault, and the error names the class as its
    // source.
    try {
        echo.call(QStringLiteral("LoneSurrogate"));
        ADD_FAILURE() << "a result with a lone surrogate came back";
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), errors::TypeMismatch);
        EXPECT_EQ(error.source(), kEcho);
        EXPECT_TRUE(error.description().contains(QStringLiteral("not valid Unicode")));
    }
    const QString pair = QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(echo.call(QStringLiteral("Echo"), {pair}).toString(), pair) << "the connection goes on";
}

TEST_F(RemoteCallTest, UnregisteredProgIdAndUnservedClassAreRefused)
{
    // No registry entry has this name, so there is no endpoint to ask and the error does not come
    // from an object.
    try {
        Object::create(QStringLiteral("Vtx.Test.Nobody"));
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), errors::InvalidClassString);
        EXPECT_FALSE(error.raisedByObject());
    }
    // This name is registered and its endpoint is the running host, but the host does not serve
    // the class, hence a different error number from the one above.
    ClassEntry other;
    other.progId = QStringLiteral("Vtx.Test.Other");
    other.endpoint = *Endpoint::parse(QStringLiteral("local:") + *socketName);
    ClassRegistry().add(other);
    try {
        Object::create(other.progId);
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), errors::ClassNotRegistered);
    }
}

TEST_F(RemoteCallTest, BadCredentialsAndBadFramesCloseOnlyTheirConnection)
{
    // Opened before the bad connections and called again after them, to show that closing those
    // leaves this one alone.
    Object survivor = Object::create(kEcho);
    ASSERT_EQ(survivor.call(QStringLiteral("Echo"), {1}).toLong(), 1);

    // A well-formed key file with the wrong key: 32 bytes in hex and a newline. The second file is
    // never written, and both must give the same error.
    const QString wrongKey = remotetest::privateConfigFolder() + QStringLiteral("/wrong.key");
    ASSERT_TRUE(secrets::writePrivateFile(wrongKey, QByteArray(32, 'x').toHex() + '\n'));
    const QString missingKey = remotetest::privateConfigFolder() + QStringLiteral("/missing.key");
    for (const QString &keyFile : {wrongKey, missingKey}) {
        ClientOptions options;
        options.keyFile = keyFile;
        // Without this, create() could reuse the connection that `survivor` already authenticated,
        // and the bad key would not be tried at all. The token case below needs it for the same
        // reason.
        options.shareConnection = false;
        try {
            Object::create(kEcho, {}, options);
            ADD_FAILURE() << keyFile.toStdString();
        } catch (const Error &error) {
            EXPECT_EQ(error.number(), errors::AccessDenied) << keyFile.toStdString();
            EXPECT_FALSE(error.raisedByObject());
        }
    }
    {
        ClientOptions options;
        options.token = QStringLiteral("0011223344556677:") + QString::fromLatin1(QByteArray(32, 'y').toHex());
        options.shareConnection = false;
        EXPECT_THROW(Object::create(kEcho, {}, options), Error);
    }

    const QByteArray key = loadKey(defaultKeyFile());
    {
        RawClient noAuth(*socketName);
        // The greeting is taken first so that what follows tests the host's answer to the create
        // request alone.
        noAuth.read(); // greeting
        noAuth.sendCreate(kEcho);
        EXPECT_TRUE(noAuth.closedWithin(5000)) << "a request before authentication";
    }
    {
        RawClient first(*socketName);
        ASSERT_TRUE(first.authenticate(key));
        // The recorded frame holds a proof over the nonce that greeted `first`. This connection
        // gets its own greeting, so the same bytes must be denied here.
        RawClient replay(*socketName);
        replay.read();
        replay.writeBytes(first.sentAuthFrame());
        EXPECT_EQ(replay.read().value(QStringLiteral("t")).toString(), QStringLiteral("denied"));
        EXPECT_TRUE(replay.closedWithin(5000)) << "a replayed handshake";
    }
    // A frame is a four-byte length, high byte first, and then that many bytes: 00000005 announces
    // the five ff bytes. For 7fffffff only the length is sent, so the host has to close on the
    // number alone and not wait for a body.
    const QList<QByteArray> badStreams{
        QByteArray::fromHex("00000005") + "\xff\xff\xff\xff\xff", // not CBOR
        QByteArray::fromHex("00000001") + QByteArray::fromHex("01"), // CBOR, but not a map
        QByteArray::fromHex("7fffffff"), // far too long
        QByteArray::fromHex("00000000"), // empty frame
    };
    for (const QByteArray &bytes : badStreams) {
        // Each stream is sent once before and once after authentication. Both branches take the
        // greeting first, so the bad bytes are the next thing the host reads.
        for (bool authenticated : {false, true}) {
            RawClient bad(*socketName);
            if (authenticated)
                ASSERT_TRUE(bad.authenticate(key));
            else
                bad.read();
            bad.writeBytes(bytes);
            EXPECT_TRUE(bad.closedWithin(5000)) << bytes.toHex().toStdString() << " authenticated " << authenticated;
        }
    }
    {
        RawClient unknownRequest(*socketName);
        ASSERT_TRUE(unknownRequest.authenticate(key));
        // A valid frame holding a valid map, sent after a good handshake; only the request type is
        // unknown.
        unknownRequest.write(QCborMap{{QStringLiteral("t"), QStringLiteral("shutdown")}});
        EXPECT_TRUE(unknownRequest.closedWithin(5000));
    }
    // The old connection still answers, and a new object can still be created and is given the
    // role that belongs to the key.
    EXPECT_EQ(survivor.call(QStringLiteral("Echo"), {2}).toLong(), 2);
    EXPECT_EQ(Object::create(kEcho).call(QStringLiteral("Role")).toString(), Host::kKeyRole);
}

TEST_F(RemoteCallTest, TcpEndpointServesOnLoopback)
{
    // Port 0 would mean that the READY line carried no port, and the endpoint below would be
    // useless.
    ASSERT_NE(host->tcpPort(), 0);
    // A registry file of its own keeps the default entry for this class on the local socket, which
    // the other tests use.
    const QString registry = remotetest::privateConfigFolder() + QStringLiteral("/tcp-classes.ini");
    ClassEntry entry;
    entry.progId = kEcho;
    entry.endpoint = *Endpoint::parse(QStringLiteral("tcp:127.0.0.1:%1").arg(host->tcpPort()));
    ClassRegistry(registry).add(entry);
    ClientOptions options;
    options.registryFile = registry;
    Object echo = Object::create(kEcho, QStringLiteral("localhost"), options);
    Args args{QStringLiteral("a"), QStringLiteral("b")};
    echo.call(QStringLiteral("Swap"), args);
    EXPECT_EQ(args, (Args{QStringLiteral("b"), QStringLiteral("a")}));
}

TEST_F(RemoteCallTest, BlockingWaitAndTimeOut)
{
    ClientOptions options;
    options.wait = ClientOptions::Wait::Blocking;
    // Ordinary calls get a budget that a busy machine still meets; the long one overruns it.
    const int budgetMs = 2000;
    const int overrunMs = 4000;
    // Wait is asked to take 4000 ms against a budget of 2000 ms, so the client gives up about
    // halfway.
    options.callTimeout = std::chrono::milliseconds(budgetMs);
    Object echo = Object::create(kEcho, {}, options);
    EXPECT_EQ(echo.call(QStringLiteral("Echo"), {3}).toLong(), 3);
    try {
        echo.call(QStringLiteral("Wait"), {overrunMs});
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), errors::Timeout);
        EXPECT_FALSE(error.raisedByObject());
    }
    // The late answer arrives while the next request on the same connection waits for its own
    // (the host serves one call at a time): it is not mistaken for that one.
    ClientOptions patient = options;
    // The host is still busy with Wait for about two more seconds when the next request goes out,
    // so that request needs a budget that covers the rest of the wait as well as its own work.
    patient.callTimeout = std::chrono::milliseconds(60000);
    Object sameConnection = Object::create(kEcho, {}, patient);
    EXPECT_EQ(sameConnection.call(QStringLiteral("Echo"), {4}).toLong(), 4);
    // The object whose call timed out still works within its 2000 ms, because the host is free
    // again by now.
    EXPECT_EQ(echo.call(QStringLiteral("Echo"), {5}).toLong(), 5);
}

TEST_F(RemoteCallTest, ObjectsOfADyingClientAreReleased)
{
    Object echo = Object::create(kEcho);
    // Counts are compared with this start value, which includes `echo` itself, so objects left
    // from earlier tests do not matter as long as their number stays the same.
    const qint32 before = echo.call(QStringLiteral("LiveCount"), {kEcho}).toLong();
    QProcess client;
    client.start(QStringLiteral(TESTCLIENT_PATH), {QStringLiteral("--hold"), QStringLiteral("3")});
    // The client prints HELD once it has its three objects, so the count below can be checked at
    // once without polling.
    ASSERT_TRUE(client.waitForReadyRead(20000));
    EXPECT_EQ(client.readLine().trimmed(), QByteArray("HELD"));
    EXPECT_EQ(echo.call(QStringLiteral("LiveCount"), {kEcho}).toLong(), before + 3);
    // A killed process cannot release anything, so the host has to notice the lost connection and
    // drop the three objects itself. That takes a moment, hence the polling.
    client.kill();
    client.waitForFinished(5000);
    EXPECT_TRUE(eventually([&] { return echo.call(QStringLiteral("LiveCount"), {kEcho}).toLong() == before; }));

    Object extra = Object::create(kEcho);
    EXPECT_EQ(echo.call(QStringLiteral("LiveCount"), {kEcho}).toLong(), before + 1);
    // Here one object is released while its client lives on. The count is polled again, as it need
    // not have dropped when release() returns.
    extra.release();
    EXPECT_TRUE(eventually([&] { return echo.call(QStringLiteral("LiveCount"), {kEcho}).toLong() == before; }));
}

TEST_F(RemoteCallTest, ChildGetsPasswordAndTokenThroughItsStandardInput)
{
    Object echo = Object::create(kEcho);
    // A random password per run, so a match in the report can only come from the value passed on
    // here.
    const QString password = QStringLiteral("pw-") + QString::number(QRandomGenerator::global()->generate64(), 16);
    echo.call(QStringLiteral("LaunchChild"),
              {QStringLiteral(TESTCLIENT_PATH), password, QStringLiteral("datacopy"), QStringLiteral("--child")});
    QString report;
    // LaunchChild does not wait for the child's report, so it is polled for. The last value read
    // stays in `report` for the comparison after the loop.
    EXPECT_TRUE(eventually([&] {
        report = echo.call(QStringLiteral("LastReport")).toString();
        return !report.isEmpty();
    }));
    // role | password as received | cmdline clean | environ clean | other methods refused
    EXPECT_EQ(report, QStringLiteral("datacopy|%1|True|True|True").arg(password));
}

TEST_F(RemoteCallTest, HostThatIsNotRunningIsStartedThroughTheRegistry)
{
    const QString registry = remotetest::privateConfigFolder() + QStringLiteral("/autostart-classes.ini");
    const QString name = remotetest::uniqueSocketName(QStringLiteral("auto"));
    ClassEntry entry;
    entry.progId = kEcho;
    // The client connects to this endpoint and the program is told to listen on it, so the name
    // must be the same here and in the arguments.
    entry.endpoint = *Endpoint::parse(QStringLiteral("local:") + name);
    entry.program = QStringLiteral(TESTHOST_PATH);
    entry.arguments = QStringList{QStringLiteral("--listen"), QStringLiteral("local:") + name};
    ClassRegistry(registry).add(entry);
    ClientOptions options;
    options.registryFile = registry;
    // Nothing listens on the name yet; create() has to start the program from the entry and wait
    // until it can connect.
    Object echo = Object::create(kEcho, {}, options);
    EXPECT_EQ(echo.call(QStringLiteral("Echo"), {QStringLiteral("started")}).toString(), QStringLiteral("started"));

    echo.call(QStringLiteral("Quit"));
    // A successful probe means that the host is still there; the condition holds once a connection
    // fails.
    EXPECT_TRUE(eventually([&] {
        QLocalSocket probe;
        probe.connectToServer(name);
        return !probe.waitForConnected(1000);
    })) << "the host quits";
    // The registry could start the host again, but `echo` belonged to the one that quit, so its
    // call must report the loss and not bring up a new host.
    try {
        echo.call(QStringLiteral("Echo"), {1});
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), errors::Disconnected);
        EXPECT_FALSE(error.raisedByObject());
    }
}

TEST(RemoteGuardedHostTest, SilentConnectionsTimeOutAndTheOldestMakesRoomForANewcomer)
{
    // The limit in all, then the one per peer (a local socket's peers are all one).
    for (const QString &limit : {QStringLiteral("--max-waiting"), QStringLiteral("--max-waiting-per-peer")}) {
        SCOPED_TRACE(limit.toStdString());
        const QString name = remotetest::uniqueSocketName(QStringLiteral("guarded"));
        // At most two connections may wait for authentication, each for 1500 ms.
        HostProcess host({QStringLiteral("--listen"), QStringLiteral("local:") + name, QStringLiteral("--handshake-ms"),
                          QStringLiteral("1500"), limit, QStringLiteral("2")});
        ASSERT_TRUE(host.isReady());
        QElapsedTimer timer;
        timer.start();
        RawClient oldest(name);
        // The greeting shows that the host has accepted this connection, which fixes the order of
        // arrival before the next one connects.
        EXPECT_FALSE(oldest.read().isEmpty()) << "greeted";
        RawClient silent(name);
        EXPECT_FALSE(silent.read().isEmpty()) << "greeted";
        RawClient newcomer(name);
        // One second is less than the 1500 ms handshake time, so a close this early comes from the
        // limit and not from the time-out.
        EXPECT_TRUE(oldest.closedWithin(1000)) << "the oldest waiting connection goes when a third arrives";
        EXPECT_TRUE(newcomer.authenticate(loadKey(defaultKeyFile()))) << "the newcomer is served";
        EXPECT_TRUE(silent.closedWithin(5000));
        // The clock started before `silent` connected, and its close is due about 1500 ms after
        // that. The bound of 1000 leaves room for timing differences and still rules out an
        // immediate close.
        EXPECT_GE(timer.elapsed(), 1000) << "closed by the handshake time-out, not at once";
    }
}

// Opens idle TCP connections to a port and opens each again when the host drops it, in a
// thread of its own, until stopped or out of its reopening budget.
class IdleConnectionFlood
{
public:
    // The parameters are captured by value because the thread goes on using them after the
    // constructor has returned.
    IdleConnectionFlood(quint16 port, int connections, int maxReopenings)
        : m_thread([=, this] { run(port, connections, maxReopenings); })
    {
    }
    ~IdleConnectionFlood()
    {
        // The flag must be set before the join; run() looks at it at least about every 50 ms,
        // since its poll() waits no longer than that.
        m_stop = true;
        m_thread.join();
    }
    int opened() const { return m_opened; }
    int reopened() const { return m_reopened; }

private:
    static int openSocket(quint16 port)
    {
        // Non-blocking, so connect() returns at once and a later poll() reports how it went. One
        // slow connection does not hold up the others.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address); // EINPROGRESS
        return fd;
    }
    void run(quint16 port, int connections, int maxReopenings)
    {
        std::vector<pollfd> fds;
        for (int i = 0; i < connections; ++i)
            fds.push_back(pollfd{openSocket(port), POLLIN, 0});
        m_opened = connections;
        char buffer[4096];
        // The budget is checked between rounds, so the count can pass maxReopenings by up to one
        // round of the list.
        while (!m_stop && m_reopened < maxReopenings) {
            if (::poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            for (pollfd &entry : fds) {
                // poll() also reports errors and hang-ups that were not asked for, so any set bit
                // leads to the recv() below.
                if (!entry.revents)
                    continue;
                const ssize_t got = ::recv(entry.fd, buffer, sizeof buffer, 0); // the greeting is never answered
                // Received bytes or EAGAIN mean that the connection still stands. A result of 0 or
                // another error means it is gone, so it is closed and opened again in the same
                // slot.
                if (got > 0 || (got < 0 && errno == EAGAIN))
                    continue;
                ::close(entry.fd);
                entry.fd = openSocket(port);
                ++m_reopened;
            }
        }
        for (const pollfd &entry : fds)
            ::close(entry.fd);
    }

    // The flag is written by the owner and read by the thread, and the counters go the other way,
    // so all three are atomic.
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_opened = 0;
    std::atomic<int> m_reopened = 0;
    // Declared last, because members are initialized in this order and run() uses the atomics as
    // soon as the thread starts.
    std::thread m_thread;
};

// The flood reopens every dropped connection at once, from the client's own peer address, so
// that arrival order alone cannot tell it from the client; each new object of the client makes a
// handshake of its own through it.
TEST(RemoteGuardedHostTest, ClientsWithTheKeyAreServedThroughAFloodOfIdleConnections)
{
    HostProcess host({QStringLiteral("--listen"), QStringLiteral("tcp:127.0.0.1:0")});
    ASSERT_TRUE(host.isReady());
    const QString registry = remotetest::privateConfigFolder() + QStringLiteral("/flood-classes.ini");
    ClassEntry entry;
    entry.progId = kEcho;
    entry.endpoint = *Endpoint::parse(QStringLiteral("tcp:127.0.0.1:%1").arg(host.tcpPort()));
    ClassRegistry(registry).add(entry);
    ClientOptions options;
    options.registryFile = registry;
    options.shareConnection = false; // every object makes its own handshake through the flood
    options.callTimeout = std::chrono::milliseconds(5000);
    options.connectTimeout = std::chrono::milliseconds(10000);

    // Connected before the flood begins; it is called in each round to show that an authenticated
    // connection is not dropped to make room.
    Object before = Object::create(kEcho, {}, options);
    IdleConnectionFlood flood(host.tcpPort(), 200, 200000);
    // Waiting for 200 reopenings makes sure the host is already turning connections away before
    // the measured calls begin.
    ASSERT_TRUE(eventually([&] { return flood.reopened() >= 200; }, 30000)) << "the host drops the surplus";
    // The values are distinct, from 0 to 94 (round 9, call 4: 9 * 10 + 4), so a reply that
    // belonged to another call would show.
    for (int round = 0; round < 10; ++round) {
        Object echo = Object::create(kEcho, {}, options);
        for (int call = 0; call < 5; ++call)
            ASSERT_EQ(echo.call(QStringLiteral("Echo"), {round * 10 + call}).toLong(), round * 10 + call);
        ASSERT_EQ(before.call(QStringLiteral("Echo"), {round}).toLong(), round) << "an earlier connection is kept";
    }
    EXPECT_EQ(flood.opened(), 200);
    EXPECT_GT(flood.reopened(), 200) << "the flood went on during the calls";
}

TEST(RemoteModalHostTest, CallsDuringAModalDialogAreServedOnTheUiThreadInArrivalOrder)
{
    const QString name = remotetest::uniqueSocketName(QStringLiteral("modal"));
    HostProcess host({QStringLiteral("--listen"), QStringLiteral("local:") + name, QStringLiteral("--modal")});
    ASSERT_TRUE(host.isReady());
    const QByteArray key = loadKey(defaultKeyFile());
    // Raw clients, because their calls return without waiting for the reply; several requests have
    // to be under way at once here.
    RawClient a(name);
    RawClient b(name);
    ASSERT_TRUE(a.authenticate(key));
    ASSERT_TRUE(b.authenticate(key));
    a.sendCreate(kEcho);
    b.sendCreate(kEcho);
    const quint32 objectA = quint32(a.read().value(QStringLiteral("r")).toInteger());
    const quint32 objectB = quint32(b.read().value(QStringLiteral("r")).toInteger());

    // A long call that runs an event loop of its own until four calls wait, and calls from
    // both clients that arrive while it runs, each sent once the host has queued the one
    // before: they wait their turn and keep their order of arrival.
    a.sendCall(objectA, QStringLiteral("HoldUntilQueued"), {4});
    // Once HOLDING is printed the long call is running, so the calls sent next must queue behind
    // it.
    ASSERT_TRUE(host.waitForLine("HOLDING"));
    a.sendCall(objectA, QStringLiteral("Record"), {QStringLiteral("a1")});
    a.sendCall(objectA, QStringLiteral("Record"), {QStringLiteral("a2")});
    // Calls on one socket keep their order, so a1 and a2 can follow each other directly. Between
    // two sockets nothing orders them, so b1 goes out only after the host has counted both, and a3
    // only after b1 was counted.
    ASSERT_TRUE(host.waitForLine("QUEUED 2"));
    b.sendCall(objectB, QStringLiteral("Record"), {QStringLiteral("b1")});
    ASSERT_TRUE(host.waitForLine("QUEUED 3"));
    a.sendCall(objectA, QStringLiteral("Record"), {QStringLiteral("a3")});
    // a3 is the fourth waiting call and ends the long one, whose reply comes first on this
    // connection.
    const QCborMap held = a.read(30000);
    EXPECT_EQ(held.value(QStringLiteral("t")).toString(), QStringLiteral("reply"));
    const std::optional<Variant> allCame = protocol::decodeValue(held.value(QStringLiteral("r")));
    EXPECT_TRUE(allCame && allCame->toBool()) << "the four calls came while it ran";
    // Reading the three replies here and the one on `b` makes sure that the four Record calls have
    // finished before the log is fetched.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.read().value(QStringLiteral("t")).toString(), QStringLiteral("reply"));
    EXPECT_EQ(b.read().value(QStringLiteral("t")).toString(), QStringLiteral("reply"));

    ClassRegistry registry(remotetest::privateConfigFolder() + QStringLiteral("/modal-classes.ini"));
    ClassEntry entry;
    entry.progId = kEcho;
    entry.endpoint = *Endpoint::parse(QStringLiteral("local:") + name);
    registry.add(entry);
    ClientOptions options;
    options.registryFile = registry.file();
    Object echo = Object::create(kEcho, {}, options);
    // tag : on the UI thread, a modal dialog open, calls already in progress
    EXPECT_EQ(echo.call(QStringLiteral("Log")).toString(), QStringLiteral("a1:110,a2:110,b1:110,a3:110"));
    // The log gains "dialog closed", and the next entry is after:100: still on the UI thread but
    // with no dialog open. The last digit is 0 in each entry, so no Record call ran inside another
    // call.
    echo.call(QStringLiteral("CloseDialog"));
    echo.call(QStringLiteral("Record"), {QStringLiteral("after")});
    EXPECT_EQ(echo.call(QStringLiteral("Log")).toString(),
              QStringLiteral("a1:110,a2:110,b1:110,a3:110,dialog closed,after:100"));
}

} // namespace
