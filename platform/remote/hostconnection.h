#pragma once

// One authenticated (or authenticating) client connection of a Host (internal).

#include "platform/remote/host.h"
#include "platform/remote/protocol.h"

#include <QCborMap>
#include <QElapsedTimer>
#include <QHash>
#include <QIODevice>
#include <QObject>
#include <QTimer>

namespace remote::detail {

class HostConnection : public QObject
{
public:
    HostConnection(Host *host, QIODevice *socket, const Host::Options &options);
    ~HostConnection() override;

    // Serves one queued request (create, call or release).
    void serve(const QCborMap &message);
    void dequeued() { --m_queued; }
    bool isDropped() const { return m_dropped; }
    bool isAuthenticating() const { return !m_authenticated && !m_dropped; }
    QString role() const { return m_role; }
    // The peer's address ("" on a local socket, whose peers are all this user's).
    QString peer() const { return m_peer; }
    // How long the connection has waited since its greeting went out.
    std::chrono::milliseconds waitingFor() const { return std::chrono::milliseconds(m_waiting.elapsed()); }

    // Closes the connection and releases its objects; the connection deletes itself later.
    void drop();

private:
    struct Slot
    {
        std::shared_ptr<ServedObject> object;
        QString progId;
        bool counted = false; // created by ProgID, so part of the live count
    };

    void readMessages();
    void authenticate(const QCborMap &message);
    void send(const QCborMap &message);
    void sendError(quint32 requestId, const Error &error);
    // Answers a request the host turns away, and tells the host's observers why.
    void refuse(quint32 requestId, const Error &error);
    // The peer as a log line names it.
    QString peerText() const;
    void create(quint32 requestId, const QString &progId);
    void call(quint32 requestId, const QCborMap &message);
    void release(quint32 objectId);
    std::optional<quint32> addSlot(std::shared_ptr<ServedObject> object, const QString &progId, bool counted);

    Host *m_host;
    QIODevice *m_socket;
    Host::Options m_options;
    protocol::FrameReader m_reader;
    QByteArray m_nonce;
    bool m_authenticated = false;
    bool m_dropped = false;
    QString m_role;
    QString m_peer;
    QTimer m_handshakeTimer;
    QElapsedTimer m_waiting;
    QHash<quint32, Slot> m_objects;
    quint32 m_nextObject = 1;
    int m_queued = 0;
};

} // namespace remote::detail
