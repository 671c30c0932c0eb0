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

using namespace remote;
using remotetest::HostProcess;
using remotetest::RawClient;

namespace {

const QString kEcho = QStringLiteral("Vtx.Test.Echo");

[[maybe_unused]] testing::Environment *const qtEnvironment =
    testing::AddGlobalTestEnvironment(new remotetest::QtEnvironment("test_remote_calls"));

void registerEcho(const QString &socketName, const QString &registryFile = ClassRegistry::defaultFile())
{
    ClassEntry entry;
    entry.progId = kEcho;
    entry.endpoint = *Endpoint::parse(QStringLiteral("local:") + socketName);
    ClassRegistry(registryFile).add(entry);
}

template <typename Condition>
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
    void SetUp() override { ASSERT_TRUE(host->isReady()); }

    static inline HostProcess *host = nullptr;
    static inline QString *socketName = nullptr;
};

TEST_F(RemoteCallTest, ValuesOfEveryKindRoundTripWithTheirKind)
{
    Object echo = Object::create(kEcho);
    const QList<Variant> values{Variant(),
                                Variant::null(),
                                Variant(qint16(-7)),
                                Variant(qint32(2147483647)),
                                Variant(true),
                                Variant(false),
                                Variant(2.5),
                                Variant(QStringLiteral("tëxt \"quoted\"")),
                                Variant(QString()),
                                Variant(odbc::OleDateTime::fromParts(2026, 12, 17, 10, 30, 0)),
                                Variant(odbc::OleDateTime::null()),
                                Variant(QList<qint32>{1, -2, 2147483647}),
                                Variant(QList<qint32>{})};
    for (const Variant &value : values) {
        const Variant back = echo.call(QStringLiteral("Echo"), {value});
        EXPECT_EQ(back, value) << value.toString().toStdString();
    }
    const Variant kinds = echo.call(QStringLiteral("Kinds"), {qint16(1), 1, true, QStringLiteral("a")});
    EXPECT_EQ(kinds.toLongArray(), (QList<qint32>{qint32(Variant::Kind::Short), qint32(Variant::Kind::Long),
                                                  qint32(Variant::Kind::Bool), qint32(Variant::Kind::Text)}));
}

TEST_F(RemoteCallTest, InOutArgumentsAndResultsComeBack)
{
    Object echo = Object::create(kEcho);

    Args swapped{QStringLiteral("left"), 42};
    EXPECT_EQ(echo.call(QStringLiteral("Swap"), swapped).toLong(), -1); // True is -1
    EXPECT_EQ(swapped, (Args{42, QStringLiteral("left")}));

    Args array{QList<qint32>{1, 2, 3}};
    EXPECT_EQ(echo.call(QStringLiteral("DoubleAll"), array).toLong(), 12);
    EXPECT_EQ(array[0].toLongArray(), (QList<qint32>{2, 4, 6}));

    const odbc::OleDateTime start = odbc::OleDateTime::fromParts(2026, 12, 30, 8, 0, 0);
    EXPECT_EQ(echo.call(QStringLiteral("AddDays"), {start, 3}).toDateTime(), odbc::OleDateTime::fromParts(2027, 1, 2, 8, 0, 0));

    echo.put(QStringLiteral("Value"), QStringLiteral("kept"));
    EXPECT_EQ(echo.get(QStringLiteral("value")).toString(), QStringLiteral("kept")); // names ignore case
}

TEST_F(RemoteCallTest, ObjectsReturnedByCallsCanBeCalledAndPassedBack)
{
    Object echo = Object::create(kEcho);
    Object part = Object::fromVariant(echo.call(QStringLiteral("Part"), {QStringLiteral("engine parameters")}));
    ASSERT_FALSE(part.isNull());
    EXPECT_EQ(part.get(QStringLiteral("Name")).toString(), QStringLiteral("engine parameters"));
    EXPECT_EQ(echo.call(QStringLiteral("PartName"), {part.toVariant()}).toString(), QStringLiteral("engine parameters"));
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
    const QList<Case> cases{
        {QStringLiteral("Fail"), {qint32(0x80040000 + 513), QStringLiteral("Failed to update")}, qint32(0x80040000 + 513), kEcho},
        {QStringLiteral("NoSuchMethod"), {}, errors::UnknownName, QStringLiteral("Remote")},
        {QStringLiteral("Swap"), {1}, errors::BadParamCount, QStringLiteral("Remote")},
        {QStringLiteral("DoubleAll"), {QStringLiteral("not an array")}, errors::TypeMismatch, QStringLiteral("Variant")},
    };
    for (const Case &c : cases) {
        Args args = c.args;
        try {
            echo.call(c.method, args);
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

TEST_F(RemoteCallTest, UnregisteredProgIdAndUnservedClassAreRefused)
{
    try {
        Object::create(QStringLiteral("Vtx.Test.Nobody"));
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), errors::InvalidClassString);
        EXPECT_FALSE(error.raisedByObject());
    }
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
    Object survivor = Object::create(kEcho);
    ASSERT_EQ(survivor.call(QStringLiteral("Echo"), {1}).toLong(), 1);

    const QString wrongKey = remotetest::privateConfigFolder() + QStringLiteral("/wrong.key");
    ASSERT_TRUE(secrets::writePrivateFile(wrongKey, QByteArray(32, 'x').toHex() + '\n'));
    const QString missingKey = remotetest::privateConfigFolder() + QStringLiteral("/missing.key");
    for (const QString &keyFile : {wrongKey, missingKey}) {
        ClientOptions options;
        options.keyFile = keyFile;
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
        noAuth.read(); // greeting
        noAuth.sendCreate(kEcho);
        EXPECT_TRUE(noAuth.closedWithin(5000)) << "a request before authentication";
    }
    {
        RawClient first(*socketName);
        ASSERT_TRUE(first.authenticate(key));
        RawClient replay(*socketName);
        replay.read();
        replay.writeBytes(first.sentAuthFrame());
        EXPECT_EQ(replay.read().value(QStringLiteral("t")).toString(), QStringLiteral("denied"));
        EXPECT_TRUE(replay.closedWithin(5000)) << "a replayed handshake";
    }
    const QList<QByteArray> badStreams{
        QByteArray::fromHex("00000005") + "\xff\xff\xff\xff\xff",        // not CBOR
        QByteArray::fromHex("00000001") + QByteArray::fromHex("01"),      // CBOR, but not a map
        QByteArray::fromHex("7fffffff"),                                  // far too long
        QByteArray::fromHex("00000000"),                                  // empty frame
    };
    for (const QByteArray &bytes : badStreams) {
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
        unknownRequest.write(QCborMap{{QStringLiteral("t"), QStringLiteral("shutdown")}});
        EXPECT_TRUE(unknownRequest.closedWithin(5000));
    }
    EXPECT_EQ(survivor.call(QStringLiteral("Echo"), {2}).toLong(), 2);
    EXPECT_EQ(Object::create(kEcho).call(QStringLiteral("Role")).toString(), Host::kKeyRole);
}

TEST_F(RemoteCallTest, TcpEndpointServesOnLoopback)
{
    ASSERT_NE(host->tcpPort(), 0);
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
    // The late answer is not mistaken for the next one.
    QThread::msleep(overrunMs - budgetMs);
    EXPECT_EQ(echo.call(QStringLiteral("Echo"), {4}).toLong(), 4);
}

TEST_F(RemoteCallTest, ObjectsOfADyingClientAreReleased)
{
    Object echo = Object::create(kEcho);
    const qint32 before = echo.call(QStringLiteral("LiveCount"), {kEcho}).toLong();
    QProcess client;
    client.start(QStringLiteral(TESTCLIENT_PATH), {QStringLiteral("--hold"), QStringLiteral("3")});
    ASSERT_TRUE(client.waitForReadyRead(20000));
    EXPECT_EQ(client.readLine().trimmed(), QByteArray("HELD"));
    EXPECT_EQ(echo.call(QStringLiteral("LiveCount"), {kEcho}).toLong(), before + 3);
    client.kill();
    client.waitForFinished(5000);
    EXPECT_TRUE(eventually([&] { return echo.call(QStringLiteral("LiveCount"), {kEcho}).toLong() == before; }));

    Object extra = Object::create(kEcho);
    EXPECT_EQ(echo.call(QStringLiteral("LiveCount"), {kEcho}).toLong(), before + 1);
    extra.release();
    EXPECT_TRUE(eventually([&] { return echo.call(QStringLiteral("LiveCount"), {kEcho}).toLong() == before; }));
}

TEST_F(RemoteCallTest, ChildGetsPasswordAndTokenThroughItsStandardInput)
{
    Object echo = Object::create(kEcho);
    const QString password = QStringLiteral("pw-") + QString::number(QRandomGenerator::global()->generate64(), 16);
    echo.call(QStringLiteral("LaunchChild"), {QStringLiteral(TESTCLIENT_PATH), password, QStringLiteral("datacopy"),
                                              QStringLiteral("--child")});
    QString report;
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
    entry.endpoint = *Endpoint::parse(QStringLiteral("local:") + name);
    entry.program = QStringLiteral(TESTHOST_PATH);
    entry.arguments = QStringList{QStringLiteral("--listen"), QStringLiteral("local:") + name};
    ClassRegistry(registry).add(entry);
    ClientOptions options;
    options.registryFile = registry;
    Object echo = Object::create(kEcho, {}, options);
    EXPECT_EQ(echo.call(QStringLiteral("Echo"), {QStringLiteral("started")}).toString(), QStringLiteral("started"));

    echo.call(QStringLiteral("Quit"));
    EXPECT_TRUE(eventually([&] {
        QLocalSocket probe;
        probe.connectToServer(name);
        return !probe.waitForConnected(1000);
    })) << "the host quits";
    try {
        echo.call(QStringLiteral("Echo"), {1});
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), errors::Disconnected);
        EXPECT_FALSE(error.raisedByObject());
    }
}

TEST(RemoteGuardedHostTest, SilentAndSurplusConnectionsAreClosed)
{
    const QString name = remotetest::uniqueSocketName(QStringLiteral("guarded"));
    HostProcess host({QStringLiteral("--listen"), QStringLiteral("local:") + name, QStringLiteral("--handshake-ms"),
                      QStringLiteral("1500"), QStringLiteral("--max-waiting"), QStringLiteral("2")});
    ASSERT_TRUE(host.isReady());
    QElapsedTimer timer;
    timer.start();
    auto silent1 = std::make_unique<RawClient>(name);
    auto silent2 = std::make_unique<RawClient>(name);
    EXPECT_FALSE(silent1->read().isEmpty()) << "greeted";
    EXPECT_FALSE(silent2->read().isEmpty()) << "greeted";
    RawClient surplus(name);
    EXPECT_TRUE(surplus.closedWithin(1000)) << "a third connection waiting to authenticate";
    EXPECT_TRUE(silent1->closedWithin(5000));
    EXPECT_GE(timer.elapsed(), 1000) << "closed by the handshake time-out, not at once";
    EXPECT_TRUE(silent2->closedWithin(5000));
    RawClient welcome(name);
    EXPECT_TRUE(welcome.authenticate(loadKey(defaultKeyFile()))) << "room again once they are gone";
}

TEST(RemoteModalHostTest, CallsDuringAModalDialogAreServedOnTheUiThreadInArrivalOrder)
{
    const QString name = remotetest::uniqueSocketName(QStringLiteral("modal"));
    HostProcess host({QStringLiteral("--listen"), QStringLiteral("local:") + name, QStringLiteral("--modal")});
    ASSERT_TRUE(host.isReady());
    const QByteArray key = loadKey(defaultKeyFile());
    RawClient a(name);
    RawClient b(name);
    ASSERT_TRUE(a.authenticate(key));
    ASSERT_TRUE(b.authenticate(key));
    a.sendCreate(kEcho);
    b.sendCreate(kEcho);
    const quint32 objectA = quint32(a.read().value(QStringLiteral("r")).toInteger());
    const quint32 objectB = quint32(b.read().value(QStringLiteral("r")).toInteger());

    // A long call that runs an event loop of its own, then calls from both clients
    // that arrive while it runs: they wait their turn and keep their order.
    a.sendCall(objectA, QStringLiteral("Wait"), {800});
    QThread::msleep(150);
    a.sendCall(objectA, QStringLiteral("Record"), {QStringLiteral("a1")});
    a.sendCall(objectA, QStringLiteral("Record"), {QStringLiteral("a2")});
    QThread::msleep(150);
    b.sendCall(objectB, QStringLiteral("Record"), {QStringLiteral("b1")});
    QThread::msleep(150);
    a.sendCall(objectA, QStringLiteral("Record"), {QStringLiteral("a3")});
    for (int i = 0; i < 4; ++i)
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
    echo.call(QStringLiteral("CloseDialog"));
    echo.call(QStringLiteral("Record"), {QStringLiteral("after")});
    EXPECT_EQ(echo.call(QStringLiteral("Log")).toString(),
              QStringLiteral("a1:110,a2:110,b1:110,a3:110,dialog closed,after:100"));
}

} // namespace
