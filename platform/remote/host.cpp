/*
 * Serves registered classes to other processes over TCP and local sockets. New sockets pass one at
 * a time through admitPending() and become connections, which greet the client with a nonce and
 * check its proof before they accept requests. Requests of every connection then share the host's
 * one queue; serveNext() takes them out singly and hands each back to its connection, so served
 * code that runs an event loop is not entered by a second request. Each connection owns the slots
 * of its client's objects, while the host keeps the counts per class. Classes must be registered
 * before listenRegistered(), which looks up the endpoints of those it finds.
 */
#include "platform/remote/host.h"

#include "platform/remote/hostconnection.h"
#include "platform/remote/keyfile.h"
#include "platform/secrets/handover.h"

#include <QCborArray>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace remote {

namespace {

// The source of errors that this layer raises itself; failures inside served code carry the
// object's class or their own source instead.
const QString kSource = QStringLiteral("Remote");

// One key per class and method, without regard to case: "App.Doc" and "Save" give "app.doc", a
// newline, "save". mayCreate() relies on the class coming first and the newline ending it.
QString methodKey(const QString &progId, const QString &method)
{
    return progId.toLower() + QLatin1Char('\n') + method.toLower();
}

// Sends what the socket buffers now, without waiting for the event loop.
void flushNow(QIODevice *socket)
{
    if (auto *tcp = qobject_cast<QTcpSocket *>(socket))
        tcp->flush();
    else if (auto *local = qobject_cast<QLocalSocket *>(socket))
        local->flush();
}

// The peer's address ("" on a local socket, whose peers are all this user's).
QString peerAddress(const QIODevice *socket)
{
    const auto *tcp = qobject_cast<const QTcpSocket *>(socket);
    return tcp ? tcp->peerAddress().toString() : QString();
}

// A device that is neither kind of socket counts as not connected, so admitPending() would discard
// it.
bool isConnected(const QIODevice *socket)
{
    if (const auto *tcp = qobject_cast<const QTcpSocket *>(socket))
        return tcp->state() == QAbstractSocket::ConnectedState;
    if (const auto *local = qobject_cast<const QLocalSocket *>(socket))
        return local->state() == QLocalSocket::ConnectedState;
    return false;
}

// The Transport origin tells a caller that the host failed, not an object that it serves.
[[noreturn]] void hostError(qint32 number, const QString &description)
{
    throw Error(number, kSource, description, Error::Origin::Transport);
}

// Runs code of a served object; what it throws comes back as the error to answer with,
// `source` naming the object's class where the throw is not an Error of ours.
template<typename Action>
std::optional<Error> runServedCode(const QString &source, Action action)
{
    // The order of the handlers matters: Error is itself a std::exception, and caught as one it
    // would lose its number and source.
    try {
        action();
    } catch (const Error &error) {
        return error;
    } catch (const std::exception &error) {
        return Error(errors::Unexpected, source, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return Error(errors::Unexpected, source, QStringLiteral("Unexpected failure"));
    }
    return std::nullopt;
}

} // namespace

// The role of connections that prove the shared key. Giving this name to restrictTo() limits them
// just as it limits a token's role.
const QString Host::kKeyRole = QStringLiteral("key");

// ---- DispatchObject

Variant DispatchObject::invoke(const QString &name, CallKind kind, Args &args)
{
    // Names were stored in lower case, so the lookup ignores case. Reading a property takes the
    // method path, because its getter is stored among the methods; only a put consults m_puts, and
    // so a property without a setter reports that it cannot be set.
    const QString key = name.toLower();
    if (kind == CallKind::PropertyPut) {
        const auto put = m_puts.constFind(key);
        if (put == m_puts.cend())
            throw Error(errors::UnknownName, kSource, QStringLiteral("Property \"%1\" cannot be set").arg(name));
        // The count must be checked first, as args.first() needs a list that is not empty.
        expectArgs(args, 1);
        (*put)(args.first());
        return Variant();
    }
    const auto method = m_methods.constFind(key);
    if (method == m_methods.cend())
        throw Error(errors::UnknownName, kSource, QStringLiteral("Unknown name \"%1\"").arg(name));
    // The method receives the caller's own list, so what it writes there becomes the in/out
    // arguments that go back to the client.
    return (*method)(args);
}

void DispatchObject::expectArgs(const Args &args, qsizetype count)
{
    if (args.size() != count) {
        throw Error(errors::BadParamCount, kSource,
                    QStringLiteral("Invalid number of parameters: %1 given, %2 expected").arg(args.size()).arg(count));
    }
}

// A second method whose name differs only in case replaces the first.
void DispatchObject::addMethod(const QString &name, Method method)
{
    m_methods.insert(name.toLower(), std::move(method));
}

// The getter becomes a method without parameters, so a property and a method of the same name
// share one entry and the later one wins. An empty put makes the property read-only.
void DispatchObject::addProperty(const QString &name, std::function<Variant()> get,
                                 std::function<void(const Variant &)> put)
{
    m_methods.insert(name.toLower(), [get = std::move(get)](Args &args) {
        expectArgs(args, 0);
        return get();
    });
    if (put)
        m_puts.insert(name.toLower(), std::move(put));
}

// ---- Host

Host::Host(QObject *parent) : Host(Options(), parent)
{
}

// The key is loaded from m_keyFile, so that member has to be initialised before m_key, which the
// order of their declarations decides.
Host::Host(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_keyFile(options.keyFile.isEmpty() ? defaultKeyFile() : options.keyFile)
    , m_key(loadOrCreateKey(m_keyFile))
{
    // The timer runs once for each remaining grace that admitPending() gives it.
    m_admitTimer.setSingleShot(true);
    // A coarse timer may fire a little early; admitPending() would then find the grace not yet
    // over and have to start it again.
    m_admitTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_admitTimer, &QTimer::timeout, this, &Host::admitPending);
}

// Deleting a connection changes children(), so the loop walks the separate list that connections()
// returns.
Host::~Host()
{
    // Connections are children of the host; release their objects while the host is whole.
    for (detail::HostConnection *connection : connections())
        delete connection;
}

// The key is in lower case for lookups, while the spelling given here is kept beside it for
// messages and counts. Registering a class again replaces its factory.
void Host::registerClass(const QString &progId, Factory factory)
{
    m_classes.insert(progId.toLower(), {progId, std::move(factory)});
}

// May be called for several endpoints; each success adds one more server to those that
// admitPending() polls. Failure throws and leaves no server behind for this endpoint.
void Host::listen(const Endpoint &endpoint, const QString &listenAddress)
{
    if (endpoint.kind == Endpoint::Kind::Tcp) {
        // A blank address means loopback, so other computers can reach the host only when an
        // address is given.
        const QHostAddress address = listenAddress.trimmed().isEmpty() ? QHostAddress(QHostAddress::LocalHost)
                                                                       : QHostAddress(listenAddress.trimmed());
        if (address.isNull())
            hostError(errors::Unexpected, QStringLiteral("Cannot listen on \"%1\": not an address").arg(listenAddress));
        auto *server = new QTcpServer(this);
        server->setListenBacklogSize(kListenBacklog);
        if (!server->listen(address, endpoint.port)) {
            // The reason is copied before the server that holds it is deleted.
            const QString reason = server->errorString();
            delete server;
            hostError(errors::Unexpected, QStringLiteral("Cannot listen at %1: %2").arg(endpoint.toString(), reason));
        }
        connect(server, &QTcpServer::newConnection, this, &Host::admitPending);
        m_tcpServers.append(server);
        return;
    }
    {
        // A socket file that accepts connections belongs to a live host: leave it alone.
        QLocalSocket probe;
        // The probe blocks for up to a second; only when it gets no connection does the code go on
        // to remove the name.
        probe.connectToServer(endpoint.name);
        if (probe.waitForConnected(1000))
            hostError(errors::Unexpected, QStringLiteral("Another host already serves %1").arg(endpoint.toString()));
    }
    // On Unix a host that crashed leaves its socket file behind, and listening on that name would
    // fail until the file is removed.
    QLocalServer::removeServer(endpoint.name);
    auto *server = new QLocalServer(this);
    // This takes effect only if set before listen(). It limits the socket to the user who runs the
    // host.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setListenBacklogSize(kListenBacklog);
    if (!server->listen(endpoint.name)) {
        const QString reason = server->errorString();
        delete server;
        hostError(errors::Unexpected, QStringLiteral("Cannot listen at %1: %2").arg(endpoint.toString(), reason));
    }
    connect(server, &QLocalServer::newConnection, this, &Host::admitPending);
    m_localServers.append(server);
}

// Classes may share an endpoint, which is opened once: two classes on the same port give one
// server. Its listen address is then that of the class met first.
void Host::listenRegistered(const ClassRegistry &registry)
{
    QList<Endpoint> endpoints;
    for (const auto &[progId, factory] : std::as_const(m_classes)) {
        const auto entry = registry.find(progId);
        if (!entry)
            hostError(errors::InvalidClassString, QStringLiteral("No class is registered as \"%1\"").arg(progId));
        if (!endpoints.contains(entry->endpoint)) {
            listen(entry->endpoint, entry->listenAddress);
            endpoints.append(entry->endpoint);
        }
    }
}

QList<detail::HostConnection *> Host::connections() const
{
    // Connections carry no meta-object of their own, so findChildren<> would also return the
    // servers and timers among the host's children: pick them out by their C++ type.
    QList<detail::HostConnection *> result;
    for (QObject *child : children())
        if (auto *connection = dynamic_cast<detail::HostConnection *>(child))
            result.append(connection);
    return result;
}

// Gives the port really in use, which matters when port 0 let the system choose one. With several
// TCP servers it is the first one's, and 0 means there is none.
quint16 Host::tcpPort() const
{
    return m_tcpServers.isEmpty() ? 0 : m_tcpServers.first()->serverPort();
}

void Host::admitPending()
{
    // Connections that have not authenticated cost little, but not nothing. Beyond the
    // limits the oldest waiting one goes, never the newcomer, yet not before its grace has
    // passed: a flood of idle connections then cannot push a client with the key out
    // between its greeting and its answer.
    for (;;) {
        // A newcomer held back for want of room stays in m_newcomer between calls, so the next
        // call resumes with it instead of taking another socket from the servers.
        if (!m_newcomer)
            m_newcomer = nextPendingSocket();
        if (!m_newcomer)
            return;
        // Deleting the socket is expected to leave m_newcomer null, so the next round fetches
        // another.
        if (!isConnected(m_newcomer)) { // gave up while it waited
            delete m_newcomer.data();
            continue;
        }
        // A loop, because room for this peer may still leave the total limit reached. Each drop()
        // takes its connection out of m_waiting through stopWaiting(), so the loop comes to an
        // end.
        while (detail::HostConnection *surplus = surplusFor(peerAddress(m_newcomer))) {
            const auto waited = surplus->waitingFor();
            // With a grace of 2000 ms and 500 ms waited, the timer calls back in 1500 ms. Until
            // then the newcomer, and all sockets behind it, stay where they are.
            if (waited < m_options.handshakeGrace) {
                m_admitTimer.start(m_options.handshakeGrace - waited);
                return;
            }
            surplus->drop();
        }
        // m_newcomer is cleared before the connection is built, since its constructor may already
        // call stopWaiting(), which would otherwise take this socket for one still held back.
        accept(std::exchange(m_newcomer, nullptr));
    }
}

// Names the connection that must go before one more from this peer fits, or null if there is room.
// accept() appends, so the first match is the oldest. A limit below 1 counts as 1, which also
// ensures that the list has a match whenever one is dereferenced. Local sockets all have the empty
// address and so count as one peer.
detail::HostConnection *Host::surplusFor(const QString &peer) const
{
    const auto fromPeer = [&peer](const detail::HostConnection *waiting) { return waiting->peer() == peer; };
    if (std::count_if(m_waiting.cbegin(), m_waiting.cend(), fromPeer) >= qMax(1, m_options.maxUnauthenticatedPerPeer))
        return *std::find_if(m_waiting.cbegin(), m_waiting.cend(), fromPeer);
    if (m_waiting.size() >= qMax(1, m_options.maxUnauthenticatedConnections))
        return m_waiting.first();
    return nullptr;
}

// TCP servers are asked before local ones; null means that nothing is pending on either.
QIODevice *Host::nextPendingSocket()
{
    for (QTcpServer *server : std::as_const(m_tcpServers)) {
        if (QTcpSocket *socket = server->nextPendingConnection()) {
            // Requests and replies are often small; without this option the system may hold them
            // back to gather more data.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            return socket;
        }
    }
    for (QLocalServer *server : std::as_const(m_localServers)) {
        if (QLocalSocket *socket = server->nextPendingConnection())
            return socket;
    }
    return nullptr;
}

void Host::accept(QIODevice *socket)
{
    auto *connection = new detail::HostConnection(this, socket, m_options);
    // The constructor has already read what had arrived, so the connection may have been decided
    // and have called stopWaiting() by now. Listing it then would take up room with a connection
    // that no longer waits.
    if (connection->isAuthenticating())
        m_waiting.append(connection);
}

// Reached both after authentication and from drop(), so a connection may come here twice; the
// second time it is not in the list and nothing happens. The timer of 0 ms leaves admission to the
// event loop, because the caller may be admitPending() itself.
void Host::stopWaiting(detail::HostConnection *connection)
{
    // A newcomer held back for want of room may now have it.
    if (m_waiting.removeOne(connection) && m_newcomer)
        m_admitTimer.start(0);
}

// A class that was never counted, or is unknown, gives 0.
int Host::liveObjects(const QString &progId) const
{
    return m_live.value(progId.toLower());
}

// Creates an object for use inside this process. No connection holds it, so its share in the live
// count is tied to the returned pointer: the count rises here and falls when the last copy goes.
std::shared_ptr<ServedObject> Host::createLocal(const QString &progId)
{
    const auto factory = m_classes.constFind(progId.toLower());
    if (factory == m_classes.cend())
        hostError(errors::ClassNotRegistered, QStringLiteral("Class \"%1\" is not served here").arg(progId));
    std::shared_ptr<ServedObject> object = factory->second();
    if (!object)
        hostError(errors::Unexpected, QStringLiteral("Cannot create \"%1\"").arg(progId));
    const QString registeredId = factory->first;
    countObject(registeredId, +1);
    // The returned pointer may outlive the host, in which case there is no count left to correct.
    QPointer<Host> host(this);
    // The returned pointer shares ownership with the object and uncounts it at its end.
    return std::shared_ptr<ServedObject>(object.get(), [object, host, registeredId](ServedObject *) mutable {
        // The object is let go before the count falls, so listeners to liveObjectsChanged do not
        // run while this pointer still holds it.
        object.reset();
        if (host)
            host->countObject(registeredId, -1);
    });
}

// A class seen for the first time starts from 0. Listeners may run inside this call, so callers
// bring their own tables up to date first.
void Host::countObject(const QString &progId, int delta)
{
    int &count = m_live[progId.toLower()];
    count += delta;
    emit liveObjectsChanged(progId, count);
}

// The token is an id and a secret in hex, joined by a colon: 8 bytes of id give 16 digits. A
// client names the id openly and only proves that it has the secret.
QString Host::issueToken(const QString &role)
{
    const QString id = QString::fromLatin1(protocol::freshNonce().left(8).toHex());
    const QByteArray secret = protocol::freshNonce();
    m_tokens.insert(id, Token{secret, role});
    return id + QLatin1Char(':') + QString::fromLatin1(secret.toHex());
}

// Only the part before the colon is used. A connection that has already authenticated keeps its
// role, as tokens are looked up only during the handshake.
void Host::revokeToken(const QString &token)
{
    m_tokens.remove(token.section(QLatin1Char(':'), 0, 0));
}

// Replaces the role's earlier list. An empty list still makes an entry, so that role may call
// nothing, whereas a role without an entry is not restricted.
void Host::restrictTo(const QString &role, const QList<MethodRef> &allowed)
{
    QSet<QString> &methods = m_allowed[role];
    methods.clear();
    for (const MethodRef &method : allowed)
        methods.insert(methodKey(method.progId, method.method));
}

bool Host::mayCall(const QString &role, const QString &progId, const QString &method) const
{
    const auto allowed = m_allowed.constFind(role);
    return allowed == m_allowed.cend() || allowed->contains(methodKey(progId, method));
}

// A restricted role may create a class if at least one of its methods is allowed. The newline in
// the prefix keeps "App.Doc" from matching a key of "App.Document".
bool Host::mayCreate(const QString &role, const QString &progId) const
{
    const auto allowed = m_allowed.constFind(role);
    if (allowed == m_allowed.cend())
        return true;
    const QString prefix = progId.toLower() + QLatin1Char('\n');
    return std::any_of(allowed->cbegin(), allowed->cend(), [&](const QString &key) { return key.startsWith(prefix); });
}

// The token exists before the child starts, so that it is valid as soon as the child connects, and
// it is revoked when the child ends or fails to start.
void Host::launchChild(const ChildLaunch &launch)
{
    const QString token = issueToken(launch.role);
    // The process has no parent and deletes itself when it finishes, so a child can outlive the
    // host; hence the guarded pointer in the handler below.
    auto *process = new QProcess;
    process->setProgram(launch.program);
    process->setArguments(launch.arguments);
    if (!launch.workingDirectory.isEmpty())
        process->setWorkingDirectory(launch.workingDirectory);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QPointer<Host> host(this);
    connect(process, &QProcess::finished, process, [host, process, token] {
        if (host)
            host->revokeToken(token);
        process->deleteLater();
    });
    process->start();
    // Blocks for up to 30 seconds. A program that cannot be started sends no finished signal, so
    // this branch has to revoke the token and delete the process itself.
    if (!process->waitForStarted(30000)) {
        const QString reason = process->errorString();
        revokeToken(token);
        delete process;
        hostError(errors::ServerExecFailure, QStringLiteral("Cannot start %1: %2").arg(launch.program, reason));
    }
    // The password and the token go by the hand-over and not among the arguments, which other
    // processes can often read.
    secrets::writeHandOver(*process, secrets::HandOver{launch.password, token});
}

// The number in the signal includes the request just added.
void Host::enqueue(detail::HostConnection *connection, QCborMap message)
{
    m_queue.enqueue(PendingCall{connection, std::move(message)});
    emit callQueued(int(m_queue.size()));
    scheduleServing();
}

// Posts at most one serveNext() at a time. The queued call lets readMessages() finish before
// anything is served, and while a request runs nothing is posted: serveNext() comes back here when
// it is done.
void Host::scheduleServing()
{
    if (m_serving || m_servingScheduled || m_queue.isEmpty())
        return;
    m_servingScheduled = true;
    QMetaObject::invokeMethod(this, &Host::serveNext, Qt::QueuedConnection);
}

// Serves one request and then returns to the event loop, so sockets and timers get their turn
// between requests.
void Host::serveNext()
{
    m_servingScheduled = false;
    if (m_serving || m_queue.isEmpty())
        return;
    const PendingCall pending = m_queue.dequeue();
    // The client may have gone while its request waited; such a request is skipped without running
    // any served code.
    if (pending.connection && !pending.connection->isDropped()) {
        pending.connection->dequeued();
        // serve() must return normally, since the flag is cleared only afterwards and no other
        // request starts while it is set. That is why the calls into served code go through
        // runServedCode().
        m_serving = true;
        m_currentRole = pending.connection->role();
        pending.connection->serve(pending.message);
        m_currentRole.clear();
        m_serving = false;
    }
    scheduleServing();
}

// ---- HostConnection

namespace detail {

// Until the client has authenticated, the reader accepts only small frames. The nonce is new for
// each connection, so a proof made for one does not fit another.
HostConnection::HostConnection(Host *host, QIODevice *socket, const Host::Options &options)
    : QObject(host)
    , m_host(host)
    , m_socket(socket)
    , m_options(options)
    , m_reader(qMin(options.maxFrameBytes, protocol::kMaxHandshakeFrameBytes))
    , m_nonce(protocol::freshNonce())
    , m_peer(peerAddress(socket))
{
    // The socket belonged to the server that accepted it; from here it lives and dies with the
    // connection.
    socket->setParent(this);
    connect(socket, &QIODevice::readyRead, this, &HostConnection::readMessages);
    if (auto *tcp = qobject_cast<QTcpSocket *>(socket))
        connect(tcp, &QTcpSocket::disconnected, this, &HostConnection::drop);
    else if (auto *local = qobject_cast<QLocalSocket *>(socket))
        connect(local, &QLocalSocket::disconnected, this, &HostConnection::drop);
    m_handshakeTimer.setSingleShot(true);
    connect(&m_handshakeTimer, &QTimer::timeout, this, &HostConnection::drop);
    m_handshakeTimer.start(options.handshakeTimeout);
    // The greeting opens the exchange: the client needs the nonce in it to work out its proof.
    send(QCborMap{{QStringLiteral("t"), QStringLiteral("hello")},
                  {QStringLiteral("v"), protocol::kVersion},
                  {QStringLiteral("n"), m_nonce}});
    flushNow(m_socket);
    m_waiting.start();
    // Bytes that came before readyRead was connected raise no new signal, so they are read here.
    // This can already authenticate or drop the connection.
    readMessages();
}

HostConnection::~HostConnection()
{
    // Without this, abort() in drop() would send the disconnected signal to an object that is
    // being destroyed.
    if (m_socket)
        m_socket->disconnect(this);
    drop();
}

// Ends the connection from any state, and does its work only once.
void HostConnection::drop()
{
    if (m_dropped)
        return;
    // Set before abort(), whose disconnected signal leads straight back into this method.
    m_dropped = true;
    m_handshakeTimer.stop();
    m_host->stopWaiting(this);
    if (auto *tcp = qobject_cast<QTcpSocket *>(m_socket))
        tcp->abort();
    else if (auto *local = qobject_cast<QLocalSocket *>(m_socket))
        local->abort();
    // The table is emptied before the counts change, so code that runs in between finds no
    // half-removed slots. The connection's references go at the end of this method, after the
    // counts.
    const auto objects = std::exchange(m_objects, {});
    for (const Slot &slot : objects) {
        if (slot.counted)
            m_host->countObject(slot.progId, -1);
    }
    // Deletion has to wait, because drop() is often called from this object's own methods or from
    // a signal of its socket.
    deleteLater();
}

// After drop() messages are discarded, so callers need not check first. Otherwise the data goes
// into the socket's buffer and leaves with the event loop or flushNow().
void HostConnection::send(const QCborMap &message)
{
    if (m_dropped)
        return;
    m_socket->write(protocol::frame(message));
}

void HostConnection::readMessages()
{
    if (m_dropped)
        return;
    // Messages that were already complete are still handled when the stream turns out broken; the
    // connection is dropped after them.
    const bool intact = m_reader.readFrom(*m_socket);
    // Handling a message may drop the connection, and what is left in the reader is then ignored.
    while (!m_dropped && m_reader.hasMessage()) {
        QCborMap message = m_reader.takeMessage();
        if (!m_authenticated) {
            authenticate(message);
            continue;
        }
        const QString type = protocol::textOf(message, QLatin1String("t"));
        const bool known =
            type == QLatin1String("create") || type == QLatin1String("call") || type == QLatin1String("release");
        // With a limit of 100, the request that raises the count to 101 costs the client its
        // connection. A type that is not known does so at once.
        if (!known || ++m_queued > m_options.maxQueuedCallsPerConnection) {
            drop();
            return;
        }
        // Releases are queued like calls, so one takes effect only after the calls that its client
        // sent before it.
        m_host->enqueue(this, std::move(message));
    }
    if (!intact)
        drop();
}

// Finds the secret that the client claims to hold, the shared key or that of a token, and compares
// its proof with the one computed here.
void HostConnection::authenticate(const QCborMap &message)
{
    const std::optional<protocol::AuthRequest> request = protocol::readAuthRequest(message);
    QByteArray secret;
    QString role;
    if (request && !request->withToken) {
        secret = m_host->m_key;
        role = Host::kKeyRole;
    } else if (request && m_host->m_tokens.contains(request->tokenId)) {
        const Host::Token &token = m_host->m_tokens[request->tokenId];
        secret = token.secret;
        role = token.role;
    }
    // The secret stays empty when the answer is unreadable or the token unknown. Testing it first
    // therefore also keeps request from being dereferenced when it holds nothing.
    const bool proven = !secret.isEmpty()
                        && protocol::sameBytes(request->proof, protocol::clientProof(secret, request->tokenId, m_nonce,
                                                                                     request->clientNonce));
    if (!proven) {
        const QString why =
            !request ? QStringLiteral("its answer to the greeting is not understood")
            : request->withToken
                ? QStringLiteral("its token is not one this host issued")
                : QStringLiteral("its key is not the one of this host's key file %1").arg(m_host->m_keyFile);
        emit m_host->refused(QStringLiteral("Refused a connection from %1: %2").arg(peerText(), why));
        send(QCborMap{{QStringLiteral("t"), QStringLiteral("denied")}});
        // drop() aborts the socket, which throws away unsent data, so the refusal must leave now.
        flushNow(m_socket);
        drop();
        return;
    }
    m_authenticated = true;
    m_host->stopWaiting(this);
    m_role = role;
    // Only a client that has proved itself may send frames up to the full size.
    m_reader.setMaxFrameBytes(m_options.maxFrameBytes);
    m_handshakeTimer.stop();
    // The host's own proof, made with the same secret and both nonces, lets the client check the
    // host in turn.
    send(QCborMap{{QStringLiteral("t"), QStringLiteral("welcome")},
                  {QStringLiteral("m"), protocol::hostProof(secret, request->tokenId, m_nonce, request->clientNonce)}});
}

void HostConnection::sendError(quint32 requestId, const Error &error)
{
    // An object's error texts are sent as they are; one that cannot travel is named, not changed.
    const bool sendable = error.source().isValidUtf16() && error.description().isValidUtf16();
    // Numbers travel signed: 0x80020005 goes out as -2147352571. If either text is invalid both
    // are replaced, but the number still reaches the client.
    send(QCborMap{{QStringLiteral("t"), QStringLiteral("error")},
                  {QStringLiteral("id"), qint64(requestId)},
                  {QStringLiteral("num"), qint64(error.number())},
                  {QStringLiteral("src"), sendable ? error.source() : kSource},
                  {QStringLiteral("desc"),
                   sendable ? error.description() : QStringLiteral("The error's text is not valid Unicode")}});
}

// For requests that the host turns down itself: the refusal is announced locally as well as
// answered. Unlike a failed handshake, it leaves the connection open.
void HostConnection::refuse(quint32 requestId, const Error &error)
{
    emit m_host->refused(QStringLiteral("Refused a request from %1: %2").arg(peerText(), error.description()));
    sendError(requestId, error);
}

QString HostConnection::peerText() const
{
    return m_peer.isEmpty() ? QStringLiteral("a local socket") : m_peer;
}

// Gives an object an id that this client can use, or nothing when the table is full. Ids count
// upwards, so a released one does not soon come to mean another object. An object returned twice
// gets two slots, each to be released by itself.
std::optional<quint32> HostConnection::addSlot(std::shared_ptr<ServedObject> object, const QString &progId,
                                               bool counted)
{
    if (m_objects.size() >= m_options.maxObjectsPerConnection)
        return std::nullopt;
    const quint32 id = m_nextObject++;
    m_objects.insert(id, Slot{std::move(object), progId, counted});
    if (counted)
        m_host->countObject(progId, +1);
    return id;
}

// A release carries no request id and gets no answer. A create or call without an id could not be
// answered, so the connection ends. readMessages() let only three types through, so what remains
// at the end is a call.
void HostConnection::serve(const QCborMap &message)
{
    const QString type = protocol::textOf(message, QLatin1String("t"));
    if (type == QLatin1String("release")) {
        const auto objectId = protocol::idOf(message, QLatin1String("o"));
        if (!objectId) {
            drop();
            return;
        }
        release(*objectId);
        return;
    }
    const auto requestId = protocol::idOf(message, QLatin1String("id"));
    if (!requestId) {
        drop();
        return;
    }
    if (type == QLatin1String("create"))
        create(*requestId, protocol::textOf(message, QLatin1String("c")));
    else
        call(*requestId, message);
}

void HostConnection::create(quint32 requestId, const QString &progId)
{
    const auto factory = m_host->m_classes.constFind(progId.toLower());
    if (factory == m_host->m_classes.cend()) {
        refuse(requestId, Error(errors::ClassNotRegistered, kSource,
                                QStringLiteral("Class \"%1\" is not served here").arg(progId)));
        return;
    }
    const QString registeredId = factory->first;
    // Checked before the factory runs, so a refused client causes no served code to run.
    if (!m_host->mayCreate(m_role, registeredId)) {
        refuse(requestId,
               Error(errors::AccessDenied, kSource, QStringLiteral("Access denied to \"%1\"").arg(registeredId)));
        return;
    }
    // The factory may run an event loop in which this connection is deleted. The guard must be
    // tested before any member is read, m_dropped included.
    QPointer<HostConnection> self(this);
    std::shared_ptr<ServedObject> object;
    if (const auto failure = runServedCode(registeredId, [&] { object = factory->second(); })) {
        if (self)
            sendError(requestId, *failure);
        return;
    }
    if (!self || m_dropped)
        return;
    // An empty result from the factory and a full table end in the same error to the client.
    const auto objectId = object ? addSlot(std::move(object), registeredId, true) : std::nullopt;
    if (!objectId) {
        sendError(requestId,
                  Error(errors::Unexpected, kSource, QStringLiteral("Cannot create \"%1\"").arg(registeredId)));
        return;
    }
    send(QCborMap{{QStringLiteral("t"), QStringLiteral("reply")},
                  {QStringLiteral("id"), qint64(requestId)},
                  {QStringLiteral("r"), qint64(*objectId)}});
}

// Runs one method or property put on an object of this client, then answers with the result and
// the arguments as the method left them.
void HostConnection::call(quint32 requestId, const QCborMap &message)
{
    const auto objectId = protocol::idOf(message, QLatin1String("o"));
    const QString method = protocol::textOf(message, QLatin1String("m"));
    const auto slot = objectId ? m_objects.constFind(*objectId) : m_objects.cend();
    if (slot == m_objects.cend()) {
        sendError(requestId,
                  Error(errors::Disconnected, kSource, QStringLiteral("The object is not known (released?)")));
        return;
    }
    // A copy, not a reference into the table: it keeps the object and its class name alive even if
    // the connection is dropped and the table emptied while the method runs.
    const Slot target = *slot;
    if (!m_host->mayCall(m_role, target.progId, method)) {
        refuse(requestId, Error(errors::AccessDenied, kSource,
                                QStringLiteral("Access denied to %1.%2").arg(target.progId, method)));
        return;
    }
    // Lets a client pass back objects it already holds; only ids from this connection's own table
    // are found.
    const auto idToObject = [this](quint32 id) -> std::shared_ptr<ObjectRef> {
        const auto found = m_objects.constFind(id);
        return found == m_objects.cend() ? nullptr : found->object;
    };
    // Arguments that cannot be decoded break the protocol, so they cost the connection and not
    // just the call.
    std::optional<Args> args = protocol::decodeArgs(message.value(QStringLiteral("a")), idToObject);
    if (!args) {
        drop();
        return;
    }
    const auto kind = message.value(QStringLiteral("p")).toBool() ? ServedObject::CallKind::PropertyPut
                                                                  : ServedObject::CallKind::Method;
    QPointer<HostConnection> self(this);
    Variant result;
    if (const auto failure =
            runServedCode(target.progId, [&] { result = target.object->invoke(method, kind, *args); })) {
        if (self)
            sendError(requestId, *failure);
        return;
    }
    // The object may have run an event loop; its client may be gone by now.
    if (!self || m_dropped)
        return;
    // An object in the result gets its own slot under the class of the object that returned it, so
    // mayCall() judges later calls on it by that class. It is not counted as live, since the
    // client did not create it.
    const auto objectToId = [this, &target](const std::shared_ptr<ObjectRef> &object) -> std::optional<quint32> {
        auto served = std::dynamic_pointer_cast<ServedObject>(object);
        if (!served)
            return std::nullopt;
        return addSlot(std::move(served), target.progId, false);
    };
    // Tested before encoding, which may already give out slots for objects in the result.
    if (!protocol::argsHoldValidText(Args{result}) || !protocol::argsHoldValidText(*args)) {
        sendError(requestId,
                  Error(errors::TypeMismatch, target.progId,
                        QStringLiteral("The result of %1 holds a text that is not valid Unicode").arg(method)));
        return;
    }
    const auto encodedResult = protocol::encodeValue(result, objectToId);
    const auto encodedArgs = protocol::encodeArgs(*args, objectToId);
    if (!encodedResult || !encodedArgs) {
        sendError(requestId, Error(errors::TypeMismatch, target.progId,
                                   QStringLiteral("The result of %1 cannot be sent").arg(method)));
        return;
    }
    send(QCborMap{{QStringLiteral("t"), QStringLiteral("reply")},
                  {QStringLiteral("id"), qint64(requestId)},
                  {QStringLiteral("r"), *encodedResult},
                  {QStringLiteral("a"), *encodedArgs}});
}

// An unknown id, such as one released twice, is ignored.
void HostConnection::release(quint32 objectId)
{
    const auto slot = m_objects.find(objectId);
    if (slot == m_objects.end())
        return;
    // The copy keeps the object until the method ends, so its destructor cannot run in the middle
    // of the erase, and the table and count are settled before this reference goes.
    const Slot released = *slot;
    m_objects.erase(slot);
    if (released.counted)
        m_host->countObject(released.progId, -1);
}

} // namespace detail

} // namespace remote
