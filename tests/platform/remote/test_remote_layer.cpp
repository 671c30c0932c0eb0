// The remote-object layer within one process: automation values, frames, the class
// registry, and a host serving a client of its own thread (whose wait runs the event
// loop that serves the call).

#include "remotetestsupport.h"

#include "platform/remote/protocol.h"
#include "platform/remote/remote.h"
#include "platform/settings/registrykey.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>

using namespace remote;

namespace {

// Namespace-scope initialisers run before main, so the environment is registered before any test
// starts. GoogleTest takes ownership of the object and deletes it, so nothing here may do so. The
// pointer exists just to make the registration happen, hence the maybe_unused mark.
[[maybe_unused]] testing::Environment *const qtEnvironment =
    testing::AddGlobalTestEnvironment(new remotetest::QtEnvironment("test_remote_layer"));

// Returns 0 when the action ends without throwing, so a check against an error number also fails
// if nothing was refused. Exceptions of types other than Error pass through and reach GoogleTest,
// which reports them as a failure of the running test.
qint32 errorNumberOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &error) {
        return error.number();
    }
    return 0;
}

TEST(VariantTest, ConversionsFollowAutomationRules)
{
    // True counts as -1 in automation, all bits set, and not as the 1 that C++ would give.
    EXPECT_EQ(Variant(true).toLong(), -1);
    EXPECT_EQ(Variant(false).toLong(), 0);
    EXPECT_EQ(Variant(true).toString(), QStringLiteral("True"));
    // An empty value converts quietly to zero, empty text or false. Null is a different state: the
    // table below expects its conversion to text to throw.
    EXPECT_EQ(Variant().toLong(), 0);
    EXPECT_EQ(Variant().toString(), QString());
    EXPECT_FALSE(Variant().toBool());
    EXPECT_EQ(Variant(QStringLiteral(" 42 ")).toLong(), 42);
    EXPECT_EQ(Variant(QStringLiteral("2.5")).toLong(), 2); // halves round to even
    // This and the line above are needed together to pin the rounding: truncation would give 3 for
    // 3.5, and rounding halves up would give 3 for 2.5.
    EXPECT_EQ(Variant(3.5).toLong(), 4);
    EXPECT_EQ(Variant(qint16(-3)).toString(), QStringLiteral("-3"));
    EXPECT_TRUE(Variant(QStringLiteral("true")).toBool());
    EXPECT_TRUE(Variant(QStringLiteral("-1")).toBool());
    EXPECT_FALSE(Variant(0.0).toBool());
    // 30 December 1899 is day zero of OLE dates, so a value on that day prints as a time alone. A
    // value at midnight prints as a date alone, and other values print both parts, with seconds
    // even when they are zero.
    EXPECT_EQ(Variant(core::OleDateTime::fromParts(1899, 12, 30, 10, 15, 30)).toString(), QStringLiteral("10:15:30"));
    EXPECT_EQ(Variant(core::OleDateTime::fromParts(2026, 12, 17)).toString(), QStringLiteral("2026-12-17"));
    EXPECT_EQ(Variant(core::OleDateTime::fromParts(2026, 12, 17, 8, 5)).toString(),
              QStringLiteral("2026-12-17 08:05:00"));
    // A number becomes a date by being taken as the count of days since 30 December 1899, so 2.0
    // is 1 January 1900.
    EXPECT_EQ(Variant(2.0).toDateTime(), core::OleDateTime(2.0));

    // One conversion that must throw: the label printed if the check fails, the call itself and
    // the error number expected from it.
    struct Refused
    {
        const char *what;
        std::function<void()> convert;
        qint32 number;
    };
    // Overflow means the value is numeric but does not fit: 3e10 is above 2147483647 and 40000 is
    // above 32767. NaN also counts as overflow, while a value of the wrong sort gives a type
    // mismatch.
    const QList<Refused> refused{
        {"text to number", [] { Variant(QStringLiteral("abc")).toLong(); }, errors::TypeMismatch},
        {"too large for Long", [] { Variant(3e10).toLong(); }, errors::Overflow},
        {"too large for Integer", [] { Variant(40000).toShort(); }, errors::Overflow},
        {"not a number", [] { Variant(std::nan("")).toLong(); }, errors::Overflow},
        {"Null to text", [] { Variant::null().toString(); }, errors::TypeMismatch},
        {"array to number", [] { Variant(QList<qint32>{1}).toLong(); }, errors::TypeMismatch},
        {"number to array", [] { Variant(1).toLongArray(); }, errors::TypeMismatch},
        {"text to object", [] { Variant(QStringLiteral("x")).toObjectRef(); }, errors::TypeMismatch},
    };
    for (const Refused &r : refused)
        EXPECT_EQ(errorNumberOf(r.convert), r.number) << r.what;
}

TEST(FrameTest, StreamSplitsIntoMessagesAndRefusesWhatBreaksTheRules)
{
    const QCborMap first{{QStringLiteral("t"), QStringLiteral("call")}, {QStringLiteral("id"), 1}};
    const QCborMap second{{QStringLiteral("t"), QStringLiteral("release")}, {QStringLiteral("o"), 2}};
    // Two frames back to back without a separator; the reader has to find the border from the
    // length in front of each message.
    const QByteArray stream = protocol::frame(first) + protocol::frame(second);
    // Byte by byte, as a slow network delivers it.
    protocol::FrameReader reader;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QList<QCborMap> got;
    for (char byte : stream) {
        // The buffer serves as both ends of the connection. Writing moves its position past the
        // new byte, so the position is put back for the reader to find that byte; without the seek
        // the reader would be at the end and see nothing.
        const qint64 at = buffer.pos();
        buffer.write(&byte, 1);
        buffer.seek(at);
        // An incomplete frame is no error: readFrom has to return true while bytes are still
        // outstanding, and false is kept for a stream that breaks the rules.
        ASSERT_TRUE(reader.readFrom(buffer));
        while (reader.hasMessage())
            got.append(reader.takeMessage());
    }
    EXPECT_EQ(got, (QList<QCborMap>{first, second}));

    // A frame starts with the body's length in four bytes, high byte first, so 00000011 announces
    // 17 bytes. The byte a0 is an empty CBOR map, which makes a0a0 two values, and a16174 opens a
    // map of one pair but ends after the key "t". A length of zero is refused because a frame must
    // hold a message.
    const QList<QByteArray> broken{
        QByteArray::fromHex("00000011") + QByteArray(17, 'x'), // over the limit of 16
        QByteArray::fromHex("00000002") + QByteArray::fromHex("a0a0"), // two values in one frame
        QByteArray::fromHex("00000003") + QByteArray::fromHex("a16174"), // a map cut short
        QByteArray::fromHex("00000000"),
        // texts whose UTF-8 is not valid: a surrogate written out, a stray byte, an overlong form
        QByteArray::fromHex("00000006") + QByteArray::fromHex("a1617463eda080"),
        QByteArray::fromHex("00000004") + QByteArray::fromHex("a1617461ff"),
        QByteArray::fromHex("00000005") + QByteArray::fromHex("a1617462c080"),
    };
    for (const QByteArray &bytes : broken) {
        // Each case gets a fresh reader, so bytes kept from one broken stream cannot influence the
        // next result.
        protocol::FrameReader limited(16);
        QBuffer device;
        // The data must be set before the device is opened, since QBuffer ignores setData while it
        // is open.
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        EXPECT_FALSE(limited.readFrom(device)) << bytes.toHex().toStdString();
    }
}

TEST(FrameTest, HandshakeMessagesAreReadOnlyWhenWellFormed)
{
    const QByteArray nonce = protocol::freshNonce();
    // The proof is a single arbitrary byte and the request is still accepted: readAuthRequest
    // looks at the form of the message and does not judge whether the proof is right.
    const QCborMap keyed{{QStringLiteral("t"), QStringLiteral("auth")},
                         {QStringLiteral("k"), QStringLiteral("key")},
                         {QStringLiteral("id"), QString()},
                         {QStringLiteral("n"), nonce},
                         {QStringLiteral("m"), QByteArray("p")}};
    const auto request = protocol::readAuthRequest(keyed);
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->withToken);
    EXPECT_EQ(request->clientNonce, nonce);
    EXPECT_EQ(request->proof, QByteArray("p"));

    // Works on a copy and overwrites one key, so a refusal below can be traced to that single
    // field while the rest stays well formed.
    const auto changed = [&keyed](const char *key, const QCborValue &value) {
        QCborMap message = keyed;
        message.insert(QLatin1String(key), value);
        return message;
    };
    // The kind and the id have to agree: a "key" request with the id "abc" is refused, and so is a
    // "token" request with the empty id of the base message. The nonce must be a byte string of
    // full length, so a shortened one and a text both fail.
    for (const QCborMap &bad : {changed("t", QStringLiteral("hello")), changed("k", QStringLiteral("other")),
                                changed("id", QStringLiteral("abc")), changed("k", QStringLiteral("token")),
                                changed("n", nonce.left(31)), changed("n", QStringLiteral("text"))})
        EXPECT_FALSE(protocol::readAuthRequest(bad)) << bad.toCborValue().toDiagnosticNotation().toStdString();
    // Switching to a token takes two changes, kind and id; the first alone is among the refused
    // messages above.
    QCborMap tokened = changed("k", QStringLiteral("token"));
    tokened.insert(QStringLiteral("id"), QStringLiteral("abc"));
    const auto withToken = protocol::readAuthRequest(tokened);
    ASSERT_TRUE(withToken);
    EXPECT_TRUE(withToken->withToken);
    EXPECT_EQ(withToken->tokenId, "abc");

    EXPECT_EQ(protocol::readHelloNonce({{QStringLiteral("t"), QStringLiteral("hello")}, {QStringLiteral("n"), nonce}}),
              nonce);
    // Both the nonce's length and the message type count: a nonce cut to 8 bytes fails under the
    // right type, and a full nonce fails under "welcome".
    EXPECT_FALSE(protocol::readHelloNonce(
        {{QStringLiteral("t"), QStringLiteral("hello")}, {QStringLiteral("n"), nonce.left(8)}}));
    EXPECT_FALSE(
        protocol::readHelloNonce({{QStringLiteral("t"), QStringLiteral("welcome")}, {QStringLiteral("n"), nonce}}));
}

TEST(FrameTest, OnlyArgumentsWithValidTextsMaySend)
{
    qsizetype index = -1;
    // U+1F600 takes two UTF-16 units, which is valid because they form a proper surrogate pair.
    // The refused texts hold half a pair: 0xdc00 has no high half before it and 0xd800 has no low
    // half after it. Such halves have no valid UTF-8 form.
    EXPECT_TRUE(protocol::argsHoldValidText(Args{1, QStringLiteral("a\u00e9"), QString::fromUcs4(U"\U0001F600")}));
    EXPECT_FALSE(protocol::argsHoldValidText(Args{1, QStringLiteral("ok"), QString(QChar(0xdc00)) + u'x'}, &index));
    // The index is the zero-based position of the offending argument: 1 and "ok" pass at 0 and 1,
    // so the broken text is reported at 2.
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(protocol::argsHoldValidText(Args{QString(QChar(0xd800))}));
}

TEST(FrameTest, ValuesThatDoNotMatchTheirKindAreRejected)
{
    // On the wire a value is an array of two elements, the number of its kind and then the
    // payload.
    const auto pair = [](Variant::Kind kind, const QCborValue &payload) {
        return QCborValue(QCborArray{qint64(kind), payload});
    };
    // The payload must fit its kind exactly, with no conversion as Variant would do: 70000 is too
    // large for a Short, 2 to the power of 40 for a Long, and a Bool may not be sent as the number
    // 1. One text among the elements spoils a whole LongArray. An unknown kind and a value without
    // the surrounding pair are refused too.
    const QList<QCborValue> bad{
        pair(Variant::Kind::Short, 70000),
        pair(Variant::Kind::Long, qint64(1) << 40),
        pair(Variant::Kind::Bool, 1),
        pair(Variant::Kind::Text, 5),
        pair(Variant::Kind::LongArray, QCborArray{1, QStringLiteral("2")}),
        pair(Variant::Kind::Date, QCborArray{1.5, 9}),
        pair(Variant::Kind::Object, 1), // no object table
        QCborValue(QCborArray{99, 1}),
        QCborValue(QStringLiteral("bare")),
    };
    for (const QCborValue &value : bad)
        EXPECT_FALSE(protocol::decodeValue(value).has_value()) << value.toDiagnosticNotation().toStdString();
}

TEST(ClassRegistryTest, EntriesAreFoundIgnoringCaseAndEndpointsParse)
{
    const QString file = remotetest::privateConfigFolder() + QStringLiteral("/registry-test.ini");
    ClassRegistry registry(file);
    ClassEntry entry;
    entry.progId = QStringLiteral("VTXServer21.clsExternRequests");
    entry.endpoint = *Endpoint::parse(QStringLiteral("tcp:127.0.0.1:47021"));
    entry.program = QStringLiteral("/opt/vtx/bin/VTXServer21");
    // The argument with a space must come back as one element, so the stored form has to keep the
    // borders between arguments.
    entry.arguments = QStringList{QStringLiteral("-Embedding"), QStringLiteral("two words")};
    registry.add(entry);

    // The lookup goes through a second instance on the same file, so add must have made the entry
    // visible beyond its own object while that object is still alive. The name is found in any
    // case, but progId comes back as it was added.
    const auto found = ClassRegistry(file).find(QStringLiteral("vtxserver21.CLSEXTERNREQUESTS"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->progId, entry.progId);
    EXPECT_EQ(found->endpoint, entry.endpoint);
    EXPECT_EQ(found->program, entry.program);
    EXPECT_EQ(found->arguments, entry.arguments);
    EXPECT_FALSE(ClassRegistry(file).find(QStringLiteral("VTXServer21.clsMessHandler")).has_value());
    registry.remove(QStringLiteral("VTXSERVER21.clsExternRequests"));
    EXPECT_FALSE(ClassRegistry(file).find(entry.progId).has_value());

    // The brackets around an IPv6 address separate its colons from the one before the port. They
    // are not part of the host, and toString puts them back so that the text survives a round
    // trip.
    EXPECT_EQ(Endpoint::parse(QStringLiteral("tcp:[::1]:80"))->host, QStringLiteral("::1"));
    EXPECT_EQ(Endpoint::parse(QStringLiteral("tcp:[::1]:80"))->toString(), QStringLiteral("tcp:[::1]:80"));
    EXPECT_EQ(Endpoint::parse(QStringLiteral("local:vtx"))->name, QStringLiteral("vtx"));
    // In order: no port, no host, a port above 65535, an unknown scheme, a local endpoint without
    // a name, and empty text.
    for (const char *bad : {"tcp:host", "tcp::80", "tcp:host:99999", "udp:host:1", "local:", ""})
        EXPECT_FALSE(Endpoint::parse(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(RemoteSettingsTest, KeyFileAndClassRegistryFollowTheirSettings)
{
    const QString config = remotetest::privateConfigFolder();
    // These two checks need both settings to be absent, as they compare the defaults below the
    // configuration folder.
    EXPECT_EQ(defaultKeyFile(), config + QStringLiteral("/Velm/remote.key"));
    EXPECT_EQ(ClassRegistry::defaultFile(), config + QStringLiteral("/Velm/classes.ini"));
    settings::RegistryKey key(QStringLiteral("SOFTWARE\\Velm\\Velm Tarvex\\Remote"));
    key.writeString(QStringLiteral("Key File"), QStringLiteral("/srv/vtx/remote.key"));
    key.writeString(QStringLiteral("Class Registry"), QStringLiteral("/srv/vtx/classes.ini"));
    // The new values apply at once, so the paths are looked up on each call and not fixed at the
    // first one.
    EXPECT_EQ(defaultKeyFile(), QStringLiteral("/srv/vtx/remote.key"));
    EXPECT_EQ(ClassRegistry::defaultFile(), QStringLiteral("/srv/vtx/classes.ini"));
    // Settings outlive this test. Left in place, they would redirect the default paths for tests
    // that run later in the process and break the first checks here when the test is repeated.
    key.remove(QStringLiteral("Key File"));
    key.remove(QStringLiteral("Class Registry"));
}

// The served class of these tests. Add returns the running total of its own instance, so a test
// can tell from the answer which object was reached and whether its state was kept.
class Counter : public DispatchObject
{
public:
    Counter()
    {
        addMethod(QStringLiteral("Add"), [this](Args &args) {
            // The number of arguments is checked before args[0] is read. If toLong throws on a bad
            // argument, the total stays unchanged, because the addition comes after the
            // conversion.
            expectArgs(args, 1);
            m_total += args[0].toLong();
            return Variant(m_total);
        });
        addMethod(QStringLiteral("Reset"), [this](Args &) {
            m_total = 0;
            return Variant();
        });
    }

private:
    qint32 m_total = 0;
};

// GoogleTest builds a new fixture for each test, so host, socket name and registry file are not
// shared between tests. Host and client use the same thread, except where a test starts its own
// worker.
class SameThreadHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_host.registerClass(QStringLiteral("Vtx.Test.Counter"), [] { return std::make_shared<Counter>(); });
        m_host.registerClass(QStringLiteral("Vtx.Test.Other"), [] { return std::make_shared<Counter>(); });
        m_host.listen(*Endpoint::parse(QStringLiteral("local:") + m_socket));
        // The registry leads a client from a class name to this host's socket. The remaining
        // fields stay empty because the host is already listening and no program has to be
        // started.
        ClassRegistry registry(m_registry);
        for (const char *progId : {"Vtx.Test.Counter", "Vtx.Test.Other"})
            registry.add(
                {QString::fromLatin1(progId), *Endpoint::parse(QStringLiteral("local:") + m_socket), {}, {}, {}});
        m_options.registryFile = m_registry;
    }

    // Must stay declared before m_registry: members are initialised in declaration order, and the
    // file name is built from this one.
    QString m_socket = remotetest::uniqueSocketName(QStringLiteral("same-thread"));
    QString m_registry = remotetest::privateConfigFolder() + QStringLiteral("/") + m_socket + QStringLiteral(".ini");
    Host m_host;
    ClientOptions m_options;
};

TEST_F(SameThreadHostTest, ObjectsKeepStateAndAreCountedWhileHeld)
{
    // The slot below refers to this local list, while m_host lives longer than the test body. The
    // counts therefore have to settle at zero before the body ends.
    QList<std::pair<QString, int>> changes;
    QObject::connect(&m_host, &Host::liveObjectsChanged, [&](const QString &progId, int count) {
        changes.append({progId, count});
    });
    Object first = Object::create(QStringLiteral("Vtx.Test.Counter"), {}, m_options);
    Object second = Object::create(QStringLiteral("vtx.test.counter"), {}, m_options);
    EXPECT_EQ(m_host.liveObjects(QStringLiteral("Vtx.Test.Counter")), 2);
    EXPECT_EQ(first.call(QStringLiteral("Add"), {5}).toLong(), 5);
    EXPECT_EQ(first.call(QStringLiteral("Add"), {6}).toLong(), 11);
    EXPECT_EQ(second.call(QStringLiteral("Add"), {1}).toLong(), 1);

    // Copying makes a second holder of the same remote object, not a new counter: the total goes
    // on from 11 to 12 after the first holder is released.
    Object copy = first;
    first.release();
    EXPECT_EQ(copy.call(QStringLiteral("Add"), {1}).toLong(), 12) << "a copy keeps the object";
    copy.release();
    second.release();
    // The release reaches the host through the event loop.
    QCoreApplication::processEvents();
    // The wait is bounded to 50 rounds of at most 20 ms, about a second, so a release that never
    // arrives shows as a failed check and not as a hang.
    for (int i = 0; i < 50 && m_host.liveObjects(QStringLiteral("Vtx.Test.Counter")) > 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(m_host.liveObjects(QStringLiteral("Vtx.Test.Counter")), 0);
    EXPECT_EQ(changes.last(), (std::pair<QString, int>{QStringLiteral("Vtx.Test.Counter"), 0}));
    // The four changes are the counts 1, 2, 1 and 0. Copying the object and releasing the first of
    // its two holders must not be reported.
    EXPECT_EQ(changes.size(), 4);
}

TEST_F(SameThreadHostTest, TheHostsOwnObjectsCountToo)
{
    std::shared_ptr<ServedObject> own = m_host.createLocal(QStringLiteral("VTX.TEST.COUNTER"));
    EXPECT_EQ(m_host.liveObjects(QStringLiteral("Vtx.Test.Counter")), 1);
    // invoke gets a named list because the handlers take their arguments by non-const reference.
    Args args{4};
    EXPECT_EQ(own->invoke(QStringLiteral("Add"), ServedObject::CallKind::Method, args).toLong(), 4);
    Object client = Object::create(QStringLiteral("Vtx.Test.Counter"), {}, m_options);
    EXPECT_EQ(m_host.liveObjects(QStringLiteral("Vtx.Test.Counter")), 2);
    // Dropping the last pointer lowers the count immediately, with no event loop in between. The
    // client's object is separate and keeps the count at 1.
    own.reset();
    EXPECT_EQ(m_host.liveObjects(QStringLiteral("Vtx.Test.Counter")), 1);
    EXPECT_EQ(errorNumberOf([&] { m_host.createLocal(QStringLiteral("Vtx.Test.Nobody")); }),
              errors::ClassNotRegistered);
}

TEST_F(SameThreadHostTest, WorkerThreadsCallWithTheirOwnConnection)
{
    // A worker that waits for the host as the planning board's copy workers do.
    QString answer;
    // The error is caught inside the worker because an exception must not leave a thread's
    // function. Its description lands in answer, so the final check prints the reason for a
    // failure.
    QThread *worker = QThread::create([&] {
        try {
            Object counter = Object::create(QStringLiteral("Vtx.Test.Counter"), {}, m_options);
            answer = counter.call(QStringLiteral("Add"), {7}).toString();
        } catch (const Error &error) {
            answer = error.description();
        }
    });
    worker->start();
    // wait returns false after 10 ms if the worker is still running, and the host then gets a
    // turn. An unlimited wait would deadlock: the worker waits for a reply that just this thread
    // can produce.
    while (!worker->wait(10))
        QCoreApplication::processEvents(); // the host serves on this thread
    // Deleted after wait has reported the end, as a QThread must not be destroyed while running.
    // From then on answer can be read without a lock.
    delete worker;
    EXPECT_EQ(answer, QStringLiteral("7"));
}

TEST_F(SameThreadHostTest, RestrictedCallersReachOnlyTheirMethods)
{
    // Permission is a pair of class and method, both for callers in the key role. The method's
    // case does not matter: "add" here admits the calls "ADD" and "Add" below.
    m_host.restrictTo(Host::kKeyRole, {{QStringLiteral("Vtx.Test.Counter"), QStringLiteral("add")}});
    Object counter = Object::create(QStringLiteral("Vtx.Test.Counter"), {}, m_options);
    EXPECT_EQ(counter.call(QStringLiteral("ADD"), {2}).toLong(), 2);
    EXPECT_EQ(errorNumberOf([&] { counter.call(QStringLiteral("Reset")); }), errors::AccessDenied);
    // A class without any permitted method cannot even be created by a restricted caller.
    EXPECT_EQ(errorNumberOf([&] { Object::create(QStringLiteral("Vtx.Test.Other"), {}, m_options); }),
              errors::AccessDenied);
    EXPECT_EQ(counter.call(QStringLiteral("Add"), {2}).toLong(), 4) << "a refused call leaves the connection open";
}

TEST_F(SameThreadHostTest, TokensAuthenticateUntilRevoked)
{
    // The argument is the role that callers with this token act in; the restriction on the next
    // line is bound to that same name.
    const QString token = m_host.issueToken(QStringLiteral("datacopy"));
    m_host.restrictTo(QStringLiteral("datacopy"), {{QStringLiteral("Vtx.Test.Counter"), QStringLiteral("Add")}});
    ClientOptions options = m_options;
    options.token = token;
    options.keyFile = QStringLiteral("/nonexistent/key"); // not needed with a token
    Object counter = Object::create(QStringLiteral("Vtx.Test.Counter"), {}, options);
    EXPECT_EQ(counter.call(QStringLiteral("Add"), {3}).toLong(), 3);
    EXPECT_EQ(errorNumberOf([&] { counter.call(QStringLiteral("Reset")); }), errors::AccessDenied);

    m_host.revokeToken(token);
    // The counter above still holds an authenticated connection. A new one is demanded so that the
    // token is presented again after its revocation.
    options.shareConnection = false;
    EXPECT_EQ(errorNumberOf([&] { Object::create(QStringLiteral("Vtx.Test.Counter"), {}, options); }),
              errors::AccessDenied);
    // Keeps the part before the first colon, which is the token's id, and replaces what follows.
    // The caller gets the same error number as for the revoked token.
    options.token = token.section(QLatin1Char(':'), 0, 0) + QStringLiteral(":00");
    EXPECT_EQ(errorNumberOf([&] { Object::create(QStringLiteral("Vtx.Test.Counter"), {}, options); }),
              errors::AccessDenied);
}

TEST(HostKeyTest, KeyFileIsCreatedPrivateAndAnExposedOneIsRefused)
{
    const QString path = remotetest::privateConfigFolder() + QStringLiteral("/keys/host.key");
    Host::Options options;
    options.keyFile = path;
    QFile::remove(path); // left exposed by an earlier repetition
    {
        // Constructing the host is enough to make a missing key file; it need not listen. The host
        // is gone before the key is read, so the key has to come from the file.
        Host first(options);
    }
    const QByteArray key = loadKey(path);
    EXPECT_EQ(key.size(), 32);
    {
        Host second(options);
    }
    EXPECT_EQ(loadKey(path), key) << "a second start keeps the key";
    // Read permission for the group is already too much. The refusal comes from the constructor,
    // so such a host never gets as far as listening.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(errorNumberOf([&] { Host exposed(options); }), errors::AccessDenied);
}

TEST(ClientKeyTest, AFirstClientMakesTheKeyItsHostThenUses)
{
    const QString path = remotetest::privateConfigFolder() + QStringLiteral("/keys/first-client.key");
    // A key left by an earlier run would satisfy the size check below without the client having
    // made one.
    QFile::remove(path);
    const QString socket = remotetest::uniqueSocketName(QStringLiteral("first-client"));
    const QString registryFile =
        remotetest::privateConfigFolder() + QStringLiteral("/") + socket + QStringLiteral(".ini");
    ClassRegistry(registryFile)
        .add({QStringLiteral("Vtx.Test.Counter"), *Endpoint::parse(QStringLiteral("local:") + socket), {}, {}, {}});
    ClientOptions options;
    options.registryFile = registryFile;
    options.keyFile = path;
    // Nothing listens on the socket yet and the entry names no program to start, so creation
    // fails. The key file must exist afterwards all the same, which means it is made even when no
    // server is reached.
    EXPECT_EQ(errorNumberOf([&] { Object::create(QStringLiteral("Vtx.Test.Counter"), {}, options); }),
              errors::ServerUnavailable);
    EXPECT_EQ(loadKey(path).size(), 32) << "the client made a private key";

    // The host may be built only after the failed attempt, since it would otherwise make the key
    // itself. Here it finds the client's file and has to adopt it; the call below succeeds because
    // both sides hold the same key.
    Host::Options hostOptions;
    hostOptions.keyFile = path;
    Host host(hostOptions);
    host.registerClass(QStringLiteral("Vtx.Test.Counter"), [] { return std::make_shared<Counter>(); });
    host.listen(*Endpoint::parse(QStringLiteral("local:") + socket));
    Object counter = Object::create(QStringLiteral("Vtx.Test.Counter"), {}, options);
    EXPECT_EQ(counter.call(QStringLiteral("Add"), {2}).toLong(), 2);
}

} // namespace
