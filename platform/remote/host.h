#pragma once

#include "platform/remote/classregistry.h"
#include "platform/remote/error.h"
#include "platform/remote/variant.h"

#include <QCborMap>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QLocalServer;
class QTcpServer;

namespace remote {

namespace detail {
class HostConnection;
}

// An object a host serves. invoke() runs on the host's UI thread, one call at a time;
// it reports failures by throwing remote::Error (number, source, description), which
// the caller receives as the same exception.
class ServedObject : public ObjectRef
{
public:
    enum class CallKind { Method, PropertyPut }; // Method also reads properties
    virtual Variant invoke(const QString &name, CallKind kind, Args &args) = 0;
};

// A served object with a table of named methods and properties; names match ignoring
// case, as late-bound automation names do.
class DispatchObject : public ServedObject
{
public:
    Variant invoke(const QString &name, CallKind kind, Args &args) override;

    // Throws the bad-parameter-count error unless args holds exactly count values.
    static void expectArgs(const Args &args, qsizetype count);

protected:
    using Method = std::function<Variant(Args &args)>;
    void addMethod(const QString &name, Method method);
    void addProperty(const QString &name, std::function<Variant()> get, std::function<void(const Variant &)> put = {});

private:
    QHash<QString, Method> m_methods;
    QHash<QString, std::function<void(const Variant &)>> m_puts;
};

// A method a restricted caller may use: its class's ProgID and the method's name.
struct MethodRef
{
    QString progId;
    QString method;
};

// A child process the host starts; it gets the password and a fresh token of the
// given role through its standard input (see secrets::readHandOver).
struct ChildLaunch
{
    QString program;
    QStringList arguments;
    QString workingDirectory; // empty: the host's current directory
    QString password;
    QString role;
};

// Serves registered classes to clients. Every connection must authenticate first,
// with the shared key or with a token the host issued; calls are then queued in
// arrival order and served on the thread that owns the Host (the UI thread), one at
// a time, also while a modal dialog runs its own event loop. An object lives until
// its client releases it or the client's connection drops.
class Host : public QObject
{
    Q_OBJECT
public:
    // The role of callers that authenticate with the shared key.
    static const QString kKeyRole;

    struct Options
    {
        QString keyFile; // empty: defaultKeyFile(); created with a fresh key when missing
        qint64 maxFrameBytes = 1024 * 1024;
        std::chrono::milliseconds handshakeTimeout{3000};
        int maxObjectsPerConnection = 4096;
        int maxQueuedCallsPerConnection = 256;
        // Connections still authenticating, in all and from one peer address. Beyond either
        // limit the oldest of them goes to make room for a newcomer (the newcomer is never
        // refused), but not before it has had `handshakeGrace` to answer its greeting, which
        // goes out the moment a connection is taken in; meanwhile newcomers wait in the listen
        // queue in the order they came. Dropping at once let a flood that reopens every dropped
        // connection push a client out between greeting and answer; now a flood turns over at
        // most maxUnauthenticatedPerPeer connections per grace, and a client with the key
        // waits its turn but always has the grace to prove itself.
        int maxUnauthenticatedConnections = 256;
        int maxUnauthenticatedPerPeer = 64;
        std::chrono::milliseconds handshakeGrace{250};
    };
    // Connections the system may hold for a listening endpoint before the host takes them
    // (capped by net.core.somaxconn): enough for a flood to queue up behind its own limit,
    // so that a client's connection waits in order instead of having its SYN dropped.
    static constexpr int kListenBacklog = 1024;
    using Factory = std::function<std::shared_ptr<ServedObject>()>;

    // Loads (or creates) the key; throws remote::Error when it is unusable.
    explicit Host(QObject *parent = nullptr);
    explicit Host(const Options &options, QObject *parent = nullptr);
    ~Host() override;

    void registerClass(const QString &progId, Factory factory);

    // Listens at an endpoint: TCP on the given address (loopback when empty), or a
    // local socket (a stale socket file of a dead host is replaced; a live host's is
    // not). Throws remote::Error when it cannot.
    void listen(const Endpoint &endpoint, const QString &listenAddress = {});
    // Listens at the registered endpoints of every registered class.
    void listenRegistered(const ClassRegistry &registry = ClassRegistry());
    // The TCP port actually listened on (useful after listening on port 0); 0 if none.
    quint16 tcpPort() const;

    int liveObjects(const QString &progId) const;

    // An object of a registered class for the host program's own use (the console's
    // own message handler), counted in liveObjects() like a client's until the last
    // reference goes. Throws remote::Error for an unregistered class.
    std::shared_ptr<ServedObject> createLocal(const QString &progId);

    // Tokens: "<id>:<secret>" texts that authenticate one child process's connections
    // until revoked. Roles name kinds of callers for restrictTo().
    QString issueToken(const QString &role);
    void revokeToken(const QString &token);

    // From now on callers of this role may use only these methods, and create only
    // classes that have one of them. Roles without a restriction may use everything.
    void restrictTo(const QString &role, const QList<MethodRef> &allowed);

    // Starts a child with the password and a fresh token of its role on its standard
    // input; the token is revoked when the child ends. The host does not wait for it.
    // Throws remote::Error when the program cannot be started.
    void launchChild(const ChildLaunch &launch);

    // The role of the caller whose call is being served (empty outside a call).
    QString currentRole() const { return m_currentRole; }

signals:
    void liveObjectsChanged(const QString &progId, int count);
    // A request arrived and waits its turn; `waiting` counts the requests now queued. Lets an
    // observer (a test ordering several clients' calls) see arrivals while a call is being served.
    void callQueued(int waiting);
    // A client was turned away: its credentials did not prove, or it asked for a class this host
    // does not serve or one its role may not use. The description says who and why, for the
    // host program's log (the client gets the same reason).
    void refused(const QString &description);

private:
    friend class detail::HostConnection;
    QList<detail::HostConnection *> connections() const;
    struct PendingCall
    {
        QPointer<detail::HostConnection> connection;
        QCborMap message;
    };
    struct Token
    {
        QByteArray secret;
        QString role;
    };

    // Takes in the connections the servers hold, as far as the limits on connections still
    // authenticating let them in; comes back when the oldest's grace ends.
    void admitPending();
    // The waiting connection that must go before one more from `peer` fits; none when it fits.
    detail::HostConnection *surplusFor(const QString &peer) const;
    QIODevice *nextPendingSocket();
    void accept(QIODevice *socket);
    void stopWaiting(detail::HostConnection *connection);
    void enqueue(detail::HostConnection *connection, QCborMap message);
    void scheduleServing();
    void serveNext();
    bool mayCall(const QString &role, const QString &progId, const QString &method) const;
    bool mayCreate(const QString &role, const QString &progId) const;
    void countObject(const QString &progId, int delta);

    Options m_options;
    QString m_keyFile;
    QByteArray m_key;
    QHash<QString, std::pair<QString, Factory>> m_classes; // lower-case ProgID -> (ProgID, factory)
    QHash<QString, int> m_live;
    QHash<QString, Token> m_tokens; // by token id
    QHash<QString, QSet<QString>> m_allowed; // role -> "progid\nmethod" in lower case
    QList<QTcpServer *> m_tcpServers;
    QList<QLocalServer *> m_localServers;
    QList<detail::HostConnection *> m_waiting; // still authenticating, oldest first
    QPointer<QIODevice> m_newcomer; // taken from its server, waiting for room
    QTimer m_admitTimer;
    QQueue<PendingCall> m_queue;
    bool m_serving = false;
    bool m_servingScheduled = false;
    QString m_currentRole;
};

} // namespace remote
