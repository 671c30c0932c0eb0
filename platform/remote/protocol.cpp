/*
 * Turns messages and automation values into CBOR and back, and computes the proofs of the
 * handshake. Outgoing values pass through encodeValue or encodeArgs into a map that frame prefixes
 * with its length. Incoming bytes collect in FrameReader, which queues whole maps for takeMessage;
 * the read and decode functions then check the content. Malformed content is reported by an empty
 * optional or false, not by an exception. The kind numbers, the proof labels and the order of the
 * MAC input are part of the wire format, so both ends must change together.
 */
#include "platform/remote/protocol.h"

#include <QCborStreamReader>
#include <QIODevice>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QtEndian>

#include <limits>

namespace remote::protocol {

namespace {

constexpr qsizetype kHeaderBytes = 4;

// Each label and id goes in with its terminating zero byte, hence the + 1. The zero marks where
// one field ends: without it, label "ab" with id "c" would give the same input as "a" with "bc".
QByteArray mac(const QByteArray &secret, const char *label, const QString &tokenId, const QByteArray &first,
               const QByteArray &second)
{
    QMessageAuthenticationCode code(QCryptographicHash::Sha256, secret);
    code.addData(label, qsizetype(qstrlen(label)) + 1);
    const QByteArray id = tokenId.toUtf8();
    code.addData(id.constData(), id.size() + 1);
    code.addData(first);
    code.addData(second);
    return code.result();
}

} // namespace

QByteArray frame(const QCborMap &message)
{
    const QByteArray body = message.toCborValue().toCbor();
    QByteArray framed(kHeaderBytes, Qt::Uninitialized);
    // A body of 5 bytes is sent as 00 00 00 05 followed by those 5 bytes; the length does not
    // count the header itself.
    qToBigEndian(quint32(body.size()), framed.data());
    return framed + body;
}

FrameReader::FrameReader(qint64 maxFrameBytes) : m_maxFrameBytes(maxFrameBytes)
{
}

// Keeps its place between calls, since a frame may arrive in pieces. m_bodySize below 0 means the
// header is still being collected; otherwise it is the length of the body being collected. Running
// out of bytes in either state returns true, and the next call goes on from there. One call can
// also complete several frames.
bool FrameReader::readFrom(QIODevice &device)
{
    while (device.bytesAvailable() > 0) {
        if (m_bodySize < 0) {
            m_header += device.read(kHeaderBytes - m_header.size());
            if (m_header.size() < kHeaderBytes)
                return true;
            m_bodySize = qFromBigEndian<quint32>(m_header.constData());
            m_header.clear();
            // The length is checked before reserve, so an oversized announcement costs no memory.
            // A zero length cannot hold a map and breaks the stream too.
            if (m_bodySize == 0 || m_bodySize > m_maxFrameBytes)
                return false;
            m_body.reserve(m_bodySize);
        }
        m_body += device.read(m_bodySize - m_body.size());
        if (m_body.size() < m_bodySize)
            return true;
        if (!completeFrame())
            return false;
    }
    return true;
}

// Parses the collected body and queues it if it is exactly one map. The offset check rejects a
// body with bytes left over after its first CBOR value.
bool FrameReader::completeFrame()
{
    QCborStreamReader reader(m_body);
    const QCborValue value = QCborValue::fromCbor(reader);
    const bool whole = reader.lastError() == QCborError::NoError && reader.currentOffset() == m_body.size();
    // Resetting both fields before the verdict puts the reader back in its header state whether or
    // not the frame was good.
    m_body.clear();
    m_bodySize = -1;
    if (!whole || !value.isMap())
        return false;
    m_messages.push_back(value.toMap());
    return true;
}

// Call only while hasMessage() is true; front() on an empty queue is undefined. Messages come out
// in the order they arrived.
QCborMap FrameReader::takeMessage()
{
    QCborMap message = std::move(m_messages.front());
    m_messages.pop_front();
    return message;
}

// Builds the pair [kind, payload], where kind is the number of the enumerator: a Short 7 becomes
// [2, 7] and a Long 7 becomes [3, 7], so the receiver restores the same type. Reordering
// Variant::Kind would change the wire format.
std::optional<QCborValue> encodeValue(const Variant &value, const ObjectToId &objectToId)
{
    const qint64 kind = qint64(value.kind());
    QCborValue payload;
    switch (value.kind()) {
    // The payload stays undefined for these two; decodeValue looks at the kind alone.
    case Variant::Kind::Empty:
    case Variant::Kind::Null: break;
    case Variant::Kind::Short:
    case Variant::Kind::Long: payload = qint64(value.toLong()); break;
    case Variant::Kind::Bool: payload = value.toBool(); break;
    case Variant::Kind::Double: payload = value.toDouble(); break;
    case Variant::Kind::Text: payload = value.toString(); break;
    case Variant::Kind::Date: {
        const core::OleDateTime date = value.toDateTime();
        payload = QCborArray{date.days(), qint64(date.status())};
        break;
    }
    case Variant::Kind::LongArray: {
        QCborArray items;
        for (qint32 item : value.toLongArray())
            items.append(qint64(item));
        payload = items;
        break;
    }
    case Variant::Kind::Object: {
        const auto object = value.toObjectRef();
        // A null reference, a missing hook and a hook that gives no id all end as an encoding
        // failure.
        const std::optional<quint32> id = objectToId && object ? objectToId(object) : std::nullopt;
        if (!id)
            return std::nullopt;
        payload = qint64(*id);
        break;
    }
    }
    return QCborArray{kind, payload};
}

namespace {

// Accepts an integer within [low, high]. The result is a qint32 even if high is larger, so a
// caller that allows more must convert the result back to its own type.
std::optional<qint32> longOf(const QCborValue &value, qint64 low, qint64 high)
{
    if (!value.isInteger() || value.toInteger() < low || value.toInteger() > high)
        return std::nullopt;
    return qint32(value.toInteger());
}

} // namespace

// The reverse of encodeValue, and strict about types: a Double whose payload is a CBOR integer is
// refused rather than converted. A Short is held to 16 bits, so [2, 40000] fails while [3, 40000]
// gives a Long.
std::optional<Variant> decodeValue(const QCborValue &value, const IdToObject &idToObject)
{
    if (!value.isArray() || value.toArray().size() != 2)
        return std::nullopt;
    const QCborArray pair = value.toArray();
    if (!pair.at(0).isInteger())
        return std::nullopt;
    const QCborValue payload = pair.at(1);
    constexpr qint64 longMin = std::numeric_limits<qint32>::min();
    constexpr qint64 longMax = std::numeric_limits<qint32>::max();
    switch (Variant::Kind(pair.at(0).toInteger())) {
    case Variant::Kind::Empty: return Variant();
    case Variant::Kind::Null: return Variant::null();
    case Variant::Kind::Short:
        if (const auto number = longOf(payload, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()))
            return Variant(qint16(*number));
        return std::nullopt;
    case Variant::Kind::Long:
        if (const auto number = longOf(payload, longMin, longMax))
            return Variant(*number);
        return std::nullopt;
    case Variant::Kind::Bool:
        if (payload.isBool())
            return Variant(payload.toBool());
        return std::nullopt;
    case Variant::Kind::Double:
        if (payload.isDouble())
            return Variant(payload.toDouble());
        return std::nullopt;
    case Variant::Kind::Text:
        if (payload.isString())
            return Variant(payload.toString());
        return std::nullopt;
    case Variant::Kind::Date: {
        const QCborArray date = payload.toArray();
        if (!payload.isArray() || date.size() != 2 || !date.at(0).isDouble() || !date.at(1).isInteger())
            return std::nullopt;
        const qint64 status = date.at(1).toInteger();
        // The range is checked before the cast, so that no number outside the checked range
        // becomes a Status.
        if (status < 0 || status > qint64(core::OleDateTime::Status::Null))
            return std::nullopt;
        return Variant(core::OleDateTime(date.at(0).toDouble(), core::OleDateTime::Status(status)));
    }
    case Variant::Kind::LongArray: {
        if (!payload.isArray())
            return std::nullopt;
        QList<qint32> items;
        for (const QCborValue &item : payload.toArray()) {
            // One bad item rejects the whole array; no shortened list is returned.
            const auto number = longOf(item, longMin, longMax);
            if (!number)
                return std::nullopt;
            items.append(*number);
        }
        return Variant(items);
    }
    case Variant::Kind::Object: {
        // Ids start at 1 here. An id above the qint32 range comes out of longOf negative, and the
        // cast to quint32 restores it: 3000000000 becomes -1294967296 and then 3000000000 again.
        const auto id = longOf(payload, 1, std::numeric_limits<quint32>::max());
        std::shared_ptr<ObjectRef> object = id && idToObject ? idToObject(quint32(*id)) : nullptr;
        if (!object)
            return std::nullopt;
        return Variant(std::move(object));
    }
    }
    // Reached by a kind that matches no case, such as 10.
    return std::nullopt;
}

// Keeps the arguments in position and gives up at the first one that cannot be encoded, so a
// partial list never comes back.
std::optional<QCborArray> encodeArgs(const Args &args, const ObjectToId &objectToId)
{
    QCborArray encoded;
    for (const Variant &arg : args) {
        const auto value = encodeValue(arg, objectToId);
        if (!value)
            return std::nullopt;
        encoded.append(*value);
    }
    return encoded;
}

std::optional<Args> decodeArgs(const QCborValue &value, const IdToObject &idToObject)
{
    if (!value.isArray())
        return std::nullopt;
    Args args;
    for (const QCborValue &item : value.toArray()) {
        const auto arg = decodeValue(item, idToObject);
        if (!arg)
            return std::nullopt;
        args.append(*arg);
    }
    return args;
}

// Stops at the first bad text and sets *index to its position, counted from 0. *index is left
// untouched when all texts are valid.
bool argsHoldValidText(const Args &args, qsizetype *index)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i].kind() == Variant::Kind::Text && !args[i].toString().isValidUtf16()) {
            if (index)
                *index = i;
            return false;
        }
    }
    return true;
}

// Accepts two shapes: "key" with an empty id, or "token" with a non-empty one. Missing fields read
// as empty, so a missing nonce fails the size check. The proof is only copied here, not verified.
std::optional<AuthRequest> readAuthRequest(const QCborMap &message)
{
    AuthRequest request;
    const QString kind = textOf(message, QLatin1String("k"));
    request.withToken = kind == QLatin1String("token");
    request.tokenId = textOf(message, QLatin1String("id"));
    request.clientNonce = bytesOf(message, QLatin1String("n"));
    request.proof = bytesOf(message, QLatin1String("m"));
    const bool keyed = kind == QLatin1String("key") && request.tokenId.isEmpty();
    const bool tokened = request.withToken && !request.tokenId.isEmpty();
    if (textOf(message, QLatin1String("t")) != QLatin1String("auth") || !(keyed || tokened)
        || request.clientNonce.size() != kNonceBytes)
        return std::nullopt;
    return request;
}

std::optional<QByteArray> readHelloNonce(const QCborMap &message)
{
    const QByteArray nonce = bytesOf(message, QLatin1String("n"));
    if (textOf(message, QLatin1String("t")) != QLatin1String("hello") || nonce.size() != kNonceBytes)
        return std::nullopt;
    return nonce;
}

QByteArray freshNonce()
{
    QByteArray nonce(kNonceBytes, Qt::Uninitialized);
    // generate fills whole quint32 words, 8 of them for 32 bytes, so kNonceBytes must stay a
    // multiple of 4.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(nonce.data()),
                                         reinterpret_cast<quint32 *>(nonce.data() + nonce.size()));
    return nonce;
}

QByteArray clientProof(const QByteArray &secret, const QString &tokenId, const QByteArray &hostNonce,
                       const QByteArray &clientNonce)
{
    return mac(secret, "vtx-remote-1 client", tokenId, hostNonce, clientNonce);
}

// Uses another label and the reverse nonce order from clientProof, so the client's proof cannot be
// sent back as the host's.
QByteArray hostProof(const QByteArray &secret, const QString &tokenId, const QByteArray &hostNonce,
                     const QByteArray &clientNonce)
{
    return mac(secret, "vtx-remote-1 host", tokenId, clientNonce, hostNonce);
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of every byte instead of returning at the first mismatch, so the
    // time taken does not show where the inputs differ.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QString textOf(const QCborMap &message, QLatin1StringView key)
{
    const QCborValue value = message.value(key);
    return value.isString() ? value.toString() : QString();
}

// Returns an optional because 0 is accepted as an id and so could not stand for "missing".
std::optional<quint32> idOf(const QCborMap &message, QLatin1StringView key)
{
    const QCborValue value = message.value(key);
    if (!value.isInteger() || value.toInteger() < 0 || value.toInteger() > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return quint32(value.toInteger());
}

QByteArray bytesOf(const QCborMap &message, QLatin1StringView key)
{
    const QCborValue value = message.value(key);
    return value.isByteArray() ? value.toByteArray() : QByteArray();
}

} // namespace remote::protocol
