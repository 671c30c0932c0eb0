#pragma once

// A client's authenticated connection to one host endpoint (internal).

#include "platform/remote/classregistry.h"
#include "platform/remote/client.h"
#include "platform/remote/protocol.h"

#include <QCborMap>
#include <QDeadlineTimer>
#include <QHash>
#include <QIODevice>
#include <QSet>

#include <functional>
#include <memory>

namespace remote::detail {

struct Credentials
{
    QString tokenId; // empty for the shared key
    QByteArray secret;
    QString keyFile; // where the shared key came from (for messages)
};

// The credentials a client presents: its token, else the process token, else the key.
Credentials credentialsFor(const ClientOptions &options);

class Connection : public std::enable_shared_from_this<Connection>
{
public:
    // Connects and authenticates. Nothing when nothing answers at the endpoint (so the
    // caller may start the host); throws remote::Error for every other failure.
    static std::shared_ptr<Connection> open(const Endpoint &endpoint, const Credentials &credentials,
                                            const ClientOptions &options);
    ~Connection();

    // Sends a request and waits for its reply; an error reply or a failed wait throws.
    QCborMap request(QCborMap message, const ClientOptions &options);
    void send(const QCborMap &message);
    bool isOpen() const { return !m_closed; }
    QString endpointText() const { return m_endpointText; }

private:
    Connection() = default;
    enum class Handshake { Done, Dropped };
    bool connectTo(const Endpoint &endpoint, const ClientOptions &options);
    // Dropped: the host closed the connection before it decided (and time is left).
    Handshake authenticate(const Credentials &credentials, const ClientOptions &options, QDeadlineTimer deadline);
    void readMessages();
    void close(const QString &reason);
    bool waitFor(const std::function<bool()> &done, QDeadlineTimer deadline, ClientOptions::Wait wait);
    [[noreturn]] void fail(qint32 number, const QString &description);

    std::unique_ptr<QIODevice> m_socket;
    bool m_connected = false;
    bool m_refused = false; // nothing listened at the endpoint
    bool m_closed = false;
    QString m_closeReason;
    QString m_endpointText;
    protocol::FrameReader m_reader;
    QList<QCborMap> m_handshake;
    QSet<quint32> m_waiting; // requests whose caller still waits; other replies are dropped
    QHash<quint32, QCborMap> m_replies;
    quint32 m_nextRequest = 1;
};

class ObjectProxy : public ObjectRef
{
public:
    ObjectProxy(std::shared_ptr<Connection> connection, quint32 id, QString progId, ClientOptions options);
    ~ObjectProxy() override;

    Variant invoke(const QString &name, bool put, Args &args);
    QString progId() const { return m_progId; }
    quint32 id() const { return m_id; }
    const Connection *connection() const { return m_connection.get(); }

private:
    std::shared_ptr<Connection> m_connection;
    quint32 m_id;
    QString m_progId;
    ClientOptions m_options;
};

} // namespace remote::detail
