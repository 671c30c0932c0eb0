/*
 * Creates and calls objects that live in another process, exchanging CBOR messages over a TCP or
 * local socket. Object::create() looks up the class, reuses or opens a connection, starts the
 * registered program if the connection is refused, and wraps the id it gets back in an
 * ObjectProxy. A Connection first goes through a handshake in which both sides prove they hold the
 * same secret, then pairs replies with requests by id; once closed it stays closed. ObjectProxy
 * turns calls into requests and object ids in the replies into further proxies, which keep the
 * connection alive.
 */
#include "platform/remote/client.h"

#include "platform/remote/classregistry.h"
#include "platform/remote/connection.h"
#include "platform/remote/keyfile.h"

#include <QCborArray>
#include <QEventLoop>
#include <QHostInfo>
#include <QLocalSocket>
#include <QMutex>
#include <QProcess>
#include <QSysInfo>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace remote {

namespace {

const QString kSource = QStringLiteral("Remote");

// Guards theProcessToken, which all threads share, unlike the connection pool.
QMutex tokenMutex;
QString theProcessToken;

[[noreturn]] void transportError(qint32 number, const QString &description)
{
    throw Error(number, kSource, description, Error::Origin::Transport);
}

// Connections shared by the objects of one endpoint, per thread (sockets belong to a thread).
using Pool = QHash<QString, std::weak_ptr<detail::Connection>>;
// The pointers are weak so that the proxies alone decide how long a connection lives. An entry
// whose connection is gone fails to lock, and the next shared create() for that key overwrites it.
thread_local Pool connectionPool;

// Compares names without any lookup, so this machine's own network address, if given as a number
// other than the loopback ones, counts as another computer.
bool isThisComputer(const QString &computer)
{
    const QString name = computer.trimmed();
    return name.isEmpty() || name == QLatin1String(".")
           || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || name == QLatin1String("127.0.0.1")
           || name == QLatin1String("::1") || name.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0
           || name.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0;
}

// Blocking sleeps the thread. Otherwise a nested event loop runs, so timers and sockets keep
// working and other code on this thread may be entered before this returns; user input is held
// back.
void pause(std::chrono::milliseconds duration, ClientOptions::Wait wait)
{
    if (wait == ClientOptions::Wait::Blocking) {
        QThread::msleep(duration.count());
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void setProcessToken(const QString &token)
{
    QMutexLocker lock(&tokenMutex);
    theProcessToken = token;
}

QString processToken()
{
    QMutexLocker lock(&tokenMutex);
    return theProcessToken;
}

namespace detail {

// A token in the options wins over the process token, and the key file is used only when both are
// empty. A token reads "<id>:<secret in hex>": "ab:0f10" gives the id "ab" and the two bytes 0f
// 10.
Credentials credentialsFor(const ClientOptions &options)
{
    const QString token = options.token.isEmpty() ? processToken() : options.token;
    if (!token.isEmpty()) {
        const qsizetype colon = token.indexOf(QLatin1Char(':'));
        // Without a colon the index is -1 and mid(0) decodes the whole text; the test below still
        // refuses it because of the index.
        const QByteArray secret = QByteArray::fromHex(token.mid(colon + 1).toLatin1());
        if (colon <= 0 || secret.isEmpty() || !token.isValidUtf16())
            transportError(errors::AccessDenied, QStringLiteral("The token is not well formed"));
        return Credentials{token.left(colon), secret, QString()};
    }
    // The first program of a fresh account to use remote objects may be a client whose host is not
    // running yet: it makes the key, and the host it starts reads the same file.
    const QString keyFile = options.keyFile.isEmpty() ? defaultKeyFile() : options.keyFile;
    // The path goes along so that authenticate() can name the file when the host refuses the key.
    return Credentials{QString(), loadOrCreateKey(keyFile), keyFile};
}

// Returns null only when the connection was refused, which create() takes as a sign that the
// program is not running; every other failure throws. The loop needs no time test of its own,
// because authenticate() throws instead of returning Dropped once the deadline has passed. That
// deadline spans all the handshakes, while connectTo() starts a fresh connectTimeout for each
// attempt.
std::shared_ptr<Connection> Connection::open(const Endpoint &endpoint, const Credentials &credentials,
                                             const ClientOptions &options)
{
    const QDeadlineTimer deadline(options.connectTimeout);
    for (;;) {
        std::shared_ptr<Connection> connection(new Connection);
        connection->m_endpointText = endpoint.toString();
        if (!connection->connectTo(endpoint, options))
            return nullptr;
        // A host under a flood of idle connections may drop this one before it decides;
        // the next attempt gets a fresh place.
        if (connection->authenticate(credentials, options, deadline) == Handshake::Done)
            return connection;
        pause(std::chrono::milliseconds(10), options.wait);
    }
}

Connection::~Connection()
{
    // The handlers capture this. Destroying an open socket can emit disconnected, which would
    // otherwise call close() on a half-destroyed Connection.
    if (m_socket)
        m_socket->disconnect();
}

// Returns true once connected and false when refused; anything else, a time-out included, leaves
// through fail() as an exception.
bool Connection::connectTo(const Endpoint &endpoint, const ClientOptions &options)
{
    const QDeadlineTimer deadline(options.connectTimeout);
    if (endpoint.kind == Endpoint::Kind::Tcp) {
        auto *socket = new QTcpSocket;
        m_socket.reset(socket);
        QObject::connect(socket, &QTcpSocket::connected, socket, [this] { m_connected = true; });
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                         [this, host = endpoint.host](QAbstractSocket::SocketError error) {
                             if (error
                                 == QAbstractSocket::SocketTimeoutError) // a blocking wait ran out; the call decides
                                 return;
                             // A refusal counts only before the connection stands; an error after
                             // that is a broken connection and must not lead to starting the
                             // program.
                             m_refused = !m_connected && error == QAbstractSocket::ConnectionRefusedError;
                             close(error == QAbstractSocket::HostNotFoundError
                                       ? QStringLiteral("the computer \"%1\" is not found").arg(host)
                                       : m_socket->errorString());
                         });
        QObject::connect(socket, &QTcpSocket::disconnected, socket,
                         [this] { close(QStringLiteral("connection closed by the host")); });
        // Sends small messages at once instead of letting TCP hold them back to merge them, which
        // would add delay to each short call.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->connectToHost(endpoint.host, endpoint.port);
    } else {
        auto *socket = new QLocalSocket;
        m_socket.reset(socket);
        // The handlers, and m_socket which they use, are set up before connecting because a local
        // socket can connect or fail inside connectToServer() itself.
        QObject::connect(socket, &QLocalSocket::connected, socket, [this] { m_connected = true; });
        QObject::connect(socket, &QLocalSocket::errorOccurred, socket, [this](QLocalSocket::LocalSocketError error) {
            if (error == QLocalSocket::SocketTimeoutError)
                return;
            // A socket name that nobody serves is reported as not found, so it counts as refused
            // too, like a TCP port without a listener.
            m_refused =
                !m_connected
                && (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError);
            close(m_socket->errorString());
        });
        QObject::connect(socket, &QLocalSocket::disconnected, socket,
                         [this] { close(QStringLiteral("connection closed by the host")); });
        socket->connectToServer(endpoint.name);
    }
    QObject::connect(m_socket.get(), &QIODevice::readyRead, m_socket.get(), [this] { readMessages(); });
    waitFor([this] { return m_connected || m_closed; }, deadline, options.wait);
    // Both flags are set when the host accepts and then drops the socket at once; that is not a
    // usable connection.
    if (m_connected && !m_closed)
        return true;
    if (m_refused)
        return false;
    fail(errors::ServerUnavailable, m_closed ? m_closeReason : QStringLiteral("no answer within the connect time-out"));
}

// The host greets with its nonce, the client answers with its own nonce and a proof, and the host
// replies with a proof of its own. Both proofs are computed from the secret, the token id and both
// nonces, so neither side sends the secret itself.
Connection::Handshake Connection::authenticate(const Credentials &credentials, const ClientOptions &options,
                                               QDeadlineTimer deadline)
{
    const auto nextHandshake = [this](QCborMap &message) {
        if (m_handshake.isEmpty())
            return false;
        message = m_handshake.takeFirst();
        return true;
    };
    // A close with time left returns Dropped, and open() tries again with a new socket. If the
    // connection is still open the wait has simply run out, so that case throws, as does a close
    // after the deadline.
    const auto droppedOrFail = [&](qint32 number, const QString &description) {
        if (!m_closed || deadline.hasExpired())
            fail(number, description);
        return Handshake::Dropped;
    };
    QCborMap hello;
    waitFor([&] { return !m_handshake.isEmpty() || m_closed; }, deadline, options.wait);
    if (!nextHandshake(hello))
        return droppedOrFail(m_closed ? errors::Disconnected : errors::Timeout,
                             QStringLiteral("the host sent no greeting"));
    const std::optional<QByteArray> hostNonce = protocol::readHelloNonce(hello);
    if (!hostNonce)
        fail(errors::Unexpected, QStringLiteral("the host's greeting is not understood"));

    const QByteArray clientNonce = protocol::freshNonce();
    send(
        QCborMap{{QStringLiteral("t"), QStringLiteral("auth")},
                 {QStringLiteral("k"), credentials.tokenId.isEmpty() ? QStringLiteral("key") : QStringLiteral("token")},
                 {QStringLiteral("id"), credentials.tokenId},
                 {QStringLiteral("n"), clientNonce},
                 {QStringLiteral("m"),
                  protocol::clientProof(credentials.secret, credentials.tokenId, *hostNonce, clientNonce)}});

    QCborMap answer;
    waitFor([&] { return !m_handshake.isEmpty() || m_closed; }, deadline, options.wait);
    // The queue is looked at before the closed flag, so a "denied" that arrives just ahead of the
    // host's close is still read and reported instead of being retried.
    if (!nextHandshake(answer)) {
        return droppedOrFail(m_closed ? errors::AccessDenied : errors::Timeout,
                             m_closed ? QStringLiteral("the host closed the connection during authentication")
                                      : QStringLiteral("the host did not answer the authentication"));
    }
    const QString type = protocol::textOf(answer, QLatin1String("t"));
    if (type == QLatin1String("denied")) {
        fail(errors::AccessDenied,
             credentials.tokenId.isEmpty()
                 ? QStringLiteral("the host refused this program's key: the key file %1 is not the host's")
                       .arg(credentials.keyFile)
                 : QStringLiteral("the host refused this program's token"));
    }
    const QByteArray expected = protocol::hostProof(credentials.secret, credentials.tokenId, *hostNonce, clientNonce);
    // A "welcome" alone is not enough: the host must return the proof computed from this client's
    // nonce, or the connection is closed before any request is sent.
    if (type != QLatin1String("welcome")
        || !protocol::sameBytes(protocol::bytesOf(answer, QLatin1String("m")), expected))
        fail(errors::AccessDenied, QStringLiteral("the host could not prove that it holds the credentials"));
    return Handshake::Done;
}

void Connection::readMessages()
{
    if (m_closed)
        return;
    const bool intact = m_reader.readFrom(*m_socket);
    while (m_reader.hasMessage()) {
        QCborMap message = m_reader.takeMessage();
        const auto id = protocol::idOf(message, QLatin1String("id"));
        const QString type = protocol::textOf(message, QLatin1String("t"));
        if ((type == QLatin1String("reply") || type == QLatin1String("error")) && id) {
            // A reply whose request has already timed out is no longer in m_waiting and is dropped
            // here; otherwise m_replies would keep it for the life of the connection.
            if (m_waiting.contains(*id))
                m_replies.insert(*id, std::move(message));
        } else if (m_handshake.size() < 2) {
            // Everything that is not a reply or error with a usable id lands here. Two places are
            // enough for the greeting and the answer to "auth"; one more while both are still
            // queued closes the connection.
            m_handshake.append(std::move(message));
        } else {
            close(QStringLiteral("the host sent an unexpected message"));
            return;
        }
    }
    // Tested after the loop so that complete messages ahead of the broken frame are still
    // delivered.
    if (!intact)
        close(QStringLiteral("the host sent a malformed frame"));
}

// The first reason wins. m_closed is set before abort() because abort() can emit disconnected,
// whose handler calls close() again and must return at once. This never throws itself, so signal
// handlers can use it; an exception must not pass through Qt's event delivery.
void Connection::close(const QString &reason)
{
    if (m_closed)
        return;
    m_closed = true;
    m_closeReason = reason;
    if (auto *tcp = qobject_cast<QTcpSocket *>(m_socket.get()))
        tcp->abort();
    else if (auto *local = qobject_cast<QLocalSocket *>(m_socket.get()))
        local->abort();
}

// For use outside signal handlers: closes the connection and then throws to the caller, so a
// connection that failed its handshake cannot be used later.
void Connection::fail(qint32 number, const QString &description)
{
    close(description);
    transportError(number, QStringLiteral("%1 (%2)").arg(description, m_endpointText));
}

// Returns whether done() holds in the end. Callers put m_closed into their condition, so a true
// result may also mean the connection was lost, and they look at the state afterwards.
bool Connection::waitFor(const std::function<bool()> &done, QDeadlineTimer deadline, ClientOptions::Wait wait)
{
    if (done())
        return true;
    if (wait == ClientOptions::Wait::Blocking) {
        // No event loop runs in this branch: the socket's own wait functions do the reading and
        // emit the signals that set the flags and fill the queues.
        while (!done() && !deadline.hasExpired()) {
            // The wait functions take an int, so a long deadline is waited out in slices of at
            // most 1,000,000 ms.
            const int remaining = int(qMin<qint64>(deadline.remainingTime(), 1000 * 1000));
            if (!m_connected) {
                if (auto *tcp = qobject_cast<QTcpSocket *>(m_socket.get()))
                    tcp->waitForConnected(remaining);
                else if (auto *local = qobject_cast<QLocalSocket *>(m_socket.get()))
                    local->waitForConnected(remaining);
            } else {
                m_socket->waitForReadyRead(remaining);
            }
            // Waiting on a closed socket returns at once, so without this the loop would spin
            // until the deadline if done() did not cover the close.
            if (m_closed)
                break;
        }
        return done();
    }
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    // Queued, so done() is evaluated after the handlers of the same signal have updated the state.
    // With the loop as receiver, these connections vanish when the wait ends.
    QObject::connect(m_socket.get(), &QIODevice::readyRead, &loop, check, Qt::QueuedConnection);
    if (auto *tcp = qobject_cast<QTcpSocket *>(m_socket.get())) {
        QObject::connect(tcp, &QTcpSocket::connected, &loop, check, Qt::QueuedConnection);
        QObject::connect(tcp, &QTcpSocket::errorOccurred, &loop, check, Qt::QueuedConnection);
        QObject::connect(tcp, &QTcpSocket::disconnected, &loop, check, Qt::QueuedConnection);
    } else if (auto *local = qobject_cast<QLocalSocket *>(m_socket.get())) {
        QObject::connect(local, &QLocalSocket::connected, &loop, check, Qt::QueuedConnection);
        QObject::connect(local, &QLocalSocket::errorOccurred, &loop, check, Qt::QueuedConnection);
        QObject::connect(local, &QLocalSocket::disconnected, &loop, check, Qt::QueuedConnection);
    }
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A nested call may complete this one's wait while it runs: look again regularly.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start(50);
    timer.start(std::chrono::milliseconds(qMax<qint64>(0, deadline.remainingTime())));
    if (!done())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends on time-out, so the result is taken from the state and not from how the
    // loop ended.
    return done();
}

// Does nothing on a closed connection and reports no error; request() notices the close in its
// wait. The flush matters because a blocking caller may not run an event loop afterwards, and the
// bytes would stay in the buffer.
void Connection::send(const QCborMap &message)
{
    if (m_closed)
        return;
    m_socket->write(protocol::frame(message));
    if (auto *tcp = qobject_cast<QTcpSocket *>(m_socket.get()))
        tcp->flush();
    else if (auto *local = qobject_cast<QLocalSocket *>(m_socket.get()))
        local->flush();
}

QCborMap Connection::request(QCborMap message, const ClientOptions &options)
{
    const auto keepAlive = shared_from_this(); // a nested event loop may drop the last object meanwhile
    if (m_closed)
        transportError(errors::Disconnected,
                       QStringLiteral("The connection to %1 is closed: %2").arg(m_endpointText, m_closeReason));
    // Requests can overlap on one connection when an event handler makes a call inside another
    // call's nested loop; the ids keep their replies apart.
    const quint32 id = m_nextRequest++;
    message.insert(QStringLiteral("id"), qint64(id));
    // Must come before the wait, since readMessages() drops replies whose id is not listed here.
    m_waiting.insert(id);
    send(message);
    waitFor([&] { return m_replies.contains(id) || m_closed; }, QDeadlineTimer(options.callTimeout), options.wait);
    m_waiting.remove(id);
    // The reply is looked for before m_closed, so an answer that arrived just before the
    // connection dropped is still returned.
    if (!m_replies.contains(id)) {
        if (m_closed)
            transportError(errors::Disconnected,
                           QStringLiteral("The connection to %1 dropped: %2").arg(m_endpointText, m_closeReason));
        // The reply may still come; it is then dropped with the others nobody waits for.
        transportError(
            errors::Timeout,
            QStringLiteral("No answer from %1 within %2 ms").arg(m_endpointText).arg(options.callTimeout.count()));
    }
    QCborMap reply = m_replies.take(id);
    if (protocol::textOf(reply, QLatin1String("t")) == QLatin1String("error")) {
        // An error raised by the host is passed on with its own number, source and text, and
        // without the Transport origin that marks failures of the connection. A missing number
        // becomes Unexpected.
        throw Error(qint32(reply.value(QStringLiteral("num")).toInteger(qint64(errors::Unexpected))),
                    protocol::textOf(reply, QLatin1String("src")), protocol::textOf(reply, QLatin1String("desc")));
    }
    return reply;
}

ObjectProxy::ObjectProxy(std::shared_ptr<Connection> connection, quint32 id, QString progId, ClientOptions options)
    : m_connection(std::move(connection))
    , m_id(id)
    , m_progId(std::move(progId))
    , m_options(std::move(options))
{
}

// Sends the release without waiting for an answer, and sends nothing if the connection is closed.
// It writes to the socket, so the last reference must be dropped on the connection's thread.
ObjectProxy::~ObjectProxy()
{
    m_connection->send(QCborMap{{QStringLiteral("t"), QStringLiteral("release")}, {QStringLiteral("o"), qint64(m_id)}});
}

Variant ObjectProxy::invoke(const QString &name, bool put, Args &args)
{
    qsizetype invalid = 0;
    if (!name.isValidUtf16() || !protocol::argsHoldValidText(args, &invalid)) {
        transportError(errors::TypeMismatch,
                       name.isValidUtf16()
                           ? QStringLiteral("Argument %1 of %2 is a text that is not valid Unicode; nothing was sent")
                                 .arg(invalid + 1)
                                 .arg(name)
                           : QStringLiteral("The method name is not valid Unicode; nothing was sent"));
    }
    // Objects travel as ids, which are matched by connection and not by host: a proxy from a
    // second connection to the same host is refused as well.
    const auto objectToId = [this](const std::shared_ptr<ObjectRef> &object) -> std::optional<quint32> {
        const auto proxy = std::dynamic_pointer_cast<ObjectProxy>(object);
        if (!proxy || proxy->connection() != m_connection.get())
            return std::nullopt;
        return proxy->id();
    };
    const auto encoded = protocol::encodeArgs(args, objectToId);
    if (!encoded) {
        throw Error(errors::TypeMismatch, kSource,
                    QStringLiteral("Only objects of the same host can be passed to %1").arg(name));
    }
    const QCborMap reply = m_connection->request(QCborMap{{QStringLiteral("t"), QStringLiteral("call")},
                                                          {QStringLiteral("o"), qint64(m_id)},
                                                          {QStringLiteral("m"), name},
                                                          {QStringLiteral("p"), put},
                                                          {QStringLiteral("a"), *encoded}},
                                                 m_options);
    // Objects in a reply share this proxy's connection and options. Their ProgID is empty because
    // the reply carries only the id, and each of them sends its own release.
    const auto idToObject = [this](quint32 id) -> std::shared_ptr<ObjectRef> {
        return std::make_shared<ObjectProxy>(m_connection, id, QString(), m_options);
    };
    const auto result = protocol::decodeValue(reply.value(QStringLiteral("r")), idToObject);
    const auto returnedArgs = protocol::decodeArgs(reply.value(QStringLiteral("a")), idToObject);
    if (!result || !returnedArgs || returnedArgs->size() != args.size())
        transportError(errors::Unexpected, QStringLiteral("The reply to %1 is not understood").arg(name));
    // Assigned only after the whole reply has been decoded and the count matches, so a failed call
    // leaves the caller's arguments as they were.
    args = *returnedArgs;
    return *result;
}

} // namespace detail

Object::Object(std::shared_ptr<detail::ObjectProxy> proxy) : m_proxy(std::move(proxy))
{
}

Object Object::create(const QString &progId, const QString &computer, const ClientOptions &options)
{
    const ClassRegistry registry(options.registryFile.isEmpty() ? ClassRegistry::defaultFile() : options.registryFile);
    if (!progId.isValidUtf16())
        transportError(errors::InvalidClassString, QStringLiteral("The ProgID is not valid Unicode"));
    const std::optional<ClassEntry> entry = registry.find(progId);
    if (!entry)
        transportError(errors::InvalidClassString, QStringLiteral("No class is registered as \"%1\"").arg(progId));
    Endpoint endpoint = entry->endpoint;
    const bool local = isThisComputer(computer);
    if (!local) {
        if (endpoint.kind == Endpoint::Kind::Local)
            transportError(errors::ServerUnavailable,
                           QStringLiteral("\"%1\" is served on its own computer only").arg(progId));
        endpoint.host = computer.trimmed();
    }
    const detail::Credentials credentials = detail::credentialsFor(options);
    // The credentials are part of the key, so a caller with another token or key never gets a
    // connection that was authenticated with different ones.
    const QString poolKey = endpoint.toString() + QLatin1Char('|') + credentials.tokenId + QLatin1Char('|')
                            + QString::fromLatin1(credentials.secret.toHex());

    std::shared_ptr<detail::Connection> connection;
    if (options.shareConnection) {
        connection = connectionPool.value(poolKey).lock();
        if (connection && !connection->isOpen())
            connection.reset();
    }
    if (!connection) {
        connection = detail::Connection::open(endpoint, credentials, options);
        // Null means refused, the one failure that justifies starting the program; the others have
        // already thrown. It can be started on this computer only, so a remote refusal ends here.
        if (!connection) {
            if (!local || entry->program.isEmpty())
                transportError(errors::ServerUnavailable,
                               QStringLiteral("Nothing answers at %1: the connection was refused (is the program "
                                              "that serves \"%2\" running?)")
                                   .arg(endpoint.toString(), entry->progId));
            // Started detached, so the program goes on running after this process ends.
            if (!QProcess::startDetached(entry->program, entry->arguments))
                transportError(errors::ServerExecFailure, QStringLiteral("Cannot start %1").arg(entry->program));
            const QDeadlineTimer deadline(options.startTimeout);
            // While the program is still starting, its endpoint refuses and open() returns null,
            // so this tries again every 100 ms. Any other failure throws out of the loop.
            // startTimeout is tested between attempts, so a slow attempt can run past it.
            while (!connection && !deadline.hasExpired()) {
                pause(std::chrono::milliseconds(100), options.wait);
                connection = detail::Connection::open(endpoint, credentials, options);
            }
            if (!connection) {
                transportError(errors::ServerExecFailure, QStringLiteral("%1 was started but does not answer at %2")
                                                              .arg(entry->program, endpoint.toString()));
            }
        }
        // Reached only with an authenticated connection. An unshared one stays out of the pool and
        // serves just this object and those obtained through it.
        if (options.shareConnection)
            connectionPool.insert(poolKey, connection);
    }
    const QCborMap reply = connection->request(
        QCborMap{{QStringLiteral("t"), QStringLiteral("create")}, {QStringLiteral("c"), entry->progId}}, options);
    const auto id = protocol::idOf(reply, QLatin1String("r"));
    if (!id)
        transportError(errors::Unexpected,
                       QStringLiteral("The host's answer to creating \"%1\" is not understood").arg(progId));
    return Object(std::make_shared<detail::ObjectProxy>(connection, *id, entry->progId, options));
}

// No object in the value gives an empty Object, on which call() and put() throw; an object that is
// not one of these proxies is a type mismatch.
Object Object::fromVariant(const Variant &value)
{
    const auto object = value.toObjectRef();
    if (!object)
        return Object();
    auto proxy = std::dynamic_pointer_cast<detail::ObjectProxy>(object);
    if (!proxy)
        throw Error(errors::TypeMismatch, kSource, QStringLiteral("The value is not a remote object"));
    return Object(std::move(proxy));
}

QString Object::progId() const
{
    return m_proxy ? m_proxy->progId() : QString();
}

// The arguments go both ways: after a successful call, args holds the values the host sent back.
Variant Object::call(const QString &name, Args &args)
{
    if (!m_proxy)
        throw Error(errors::Unexpected, kSource, QStringLiteral("Object variable not set"));
    return m_proxy->invoke(name, false, args);
}

// The list is a local copy, so values the host returns in the arguments are lost; use the other
// overload to get them.
Variant Object::call(const QString &name, std::initializer_list<Variant> args)
{
    Args list(args);
    return call(name, list);
}

void Object::put(const QString &property, const Variant &value)
{
    if (!m_proxy)
        throw Error(errors::Unexpected, kSource, QStringLiteral("Object variable not set"));
    Args args{value};
    m_proxy->invoke(property, true, args);
}

// Shares the proxy instead of making a second one, so the release is sent only when the last
// Object or Variant holding it is gone.
Variant Object::toVariant() const
{
    return m_proxy ? Variant(std::shared_ptr<ObjectRef>(m_proxy)) : Variant();
}

} // namespace remote
