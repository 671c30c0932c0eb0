#pragma once

// Wire format of the remote-object layer (internal to the layer and its tests).
//
// Every message is a CBOR map, sent as a frame: a 4-byte big-endian length followed
// by that many bytes of CBOR. Frames above the reader's limit, or whose bytes are
// not exactly one CBOR map, break the connection.
//
// Handshake, before anything else:
//   host   -> {t:"hello", v:1, n:<32-byte host nonce>}
//   client -> {t:"auth", k:"key"|"token", id:<token id or "">, n:<32-byte client nonce>,
//              m:HMAC-SHA256(secret, "vtx-remote-1 client" 0 id 0 hostNonce clientNonce)}
//   host   -> {t:"welcome", m:HMAC-SHA256(secret, "vtx-remote-1 host" 0 id 0 clientNonce hostNonce)}
//          or {t:"denied"} and the connection closes.
// The secret is the shared key, or the secret half of a token. Both sides pick fresh
// nonces, so a recorded handshake is worthless on a new connection. A host under a flood
// of connections that do not authenticate drops the oldest of them without a word; a
// client whose handshake ends that way connects again while its connect time-out lasts.
//
// Then requests, each with a request id the reply repeats:
//   {t:"create", id, c:progId}                         -> {t:"reply", id, r:<object id>}
//   {t:"call", id, o:objectId, m:name, p:false|true (property put), a:[args]}
//                                                      -> {t:"reply", id, r:value, a:[args]}
//   any request                                        -> {t:"error", id, num, src, desc}
//   {t:"release", o:objectId}                          (no reply)
// A value is [kind, payload]; an object in a result travels as [Object, objectId].
//
// Every text is valid Unicode. CBOR carries UTF-8, in which an unpaired UTF-16 surrogate
// has no form: a text holding one is refused with an error before anything is sent, and
// a frame whose UTF-8 is not valid breaks the connection.

#include "platform/remote/variant.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <deque>
#include <functional>
#include <optional>

class QIODevice;

namespace remote::protocol {

inline constexpr int kVersion = 1;
inline constexpr qint64 kDefaultMaxFrameBytes = 1024 * 1024;
inline constexpr qint64 kMaxHandshakeFrameBytes = 4096; // before authentication
inline constexpr qsizetype kNonceBytes = 32;

QByteArray frame(const QCborMap &message);

// Splits a byte stream into messages. Never buffers more than one frame's worth.
class FrameReader
{
public:
    explicit FrameReader(qint64 maxFrameBytes = kDefaultMaxFrameBytes);

    // Reads what the device has. False once the stream broke the rules (the caller
    // then closes the connection); whole messages read so far stay available.
    bool readFrom(QIODevice &device);
    void setMaxFrameBytes(qint64 maxFrameBytes) { m_maxFrameBytes = maxFrameBytes; }
    bool hasMessage() const { return !m_messages.empty(); }
    QCborMap takeMessage();

private:
    bool completeFrame();

    qint64 m_maxFrameBytes;
    QByteArray m_header;
    QByteArray m_body;
    qint64 m_bodySize = -1;
    std::deque<QCborMap> m_messages;
};

// Values. The hooks turn object references into ids and back (host and client
// treat them differently); without a hook an object is an encoding error.
using ObjectToId = std::function<std::optional<quint32>(const std::shared_ptr<ObjectRef> &)>;
using IdToObject = std::function<std::shared_ptr<ObjectRef>(quint32)>;

std::optional<QCborValue> encodeValue(const Variant &value, const ObjectToId &objectToId = {});
std::optional<Variant> decodeValue(const QCborValue &value, const IdToObject &idToObject = {});
std::optional<QCborArray> encodeArgs(const Args &args, const ObjectToId &objectToId = {});
std::optional<Args> decodeArgs(const QCborValue &value, const IdToObject &idToObject = {});

// Texts: true when every text of the arguments is valid Unicode; else *index (when
// given) names the first argument that is not.
bool argsHoldValidText(const Args &args, qsizetype *index = nullptr);

// Handshake messages as the receiving side reads them; nothing unless well formed.
struct AuthRequest
{
    bool withToken = false; // false: the shared key
    QString tokenId;
    QByteArray clientNonce;
    QByteArray proof;
};
std::optional<AuthRequest> readAuthRequest(const QCborMap &message);
std::optional<QByteArray> readHelloNonce(const QCborMap &message); // the host's nonce

// Handshake helpers.
QByteArray freshNonce();
QByteArray clientProof(const QByteArray &secret, const QString &tokenId, const QByteArray &hostNonce,
                       const QByteArray &clientNonce);
QByteArray hostProof(const QByteArray &secret, const QString &tokenId, const QByteArray &hostNonce,
                     const QByteArray &clientNonce);
bool sameBytes(const QByteArray &a, const QByteArray &b); // constant time for equal sizes

// Small accessors that tolerate wrong types (a wrong type reads as missing).
QString textOf(const QCborMap &message, QLatin1StringView key);
std::optional<quint32> idOf(const QCborMap &message, QLatin1StringView key);
QByteArray bytesOf(const QCborMap &message, QLatin1StringView key);

} // namespace remote::protocol
