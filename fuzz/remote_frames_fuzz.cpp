// The remote-object layer's frame reader and value decoding, fed any byte stream a peer
// could send after the handshake.

#include "fuzzinput.h"

#include "platform/remote/protocol.h"

#include <QBuffer>

namespace {

// Reads the same stream twice, once whole and once in seven-byte pieces, and requires the same
// messages and the same verdict from both. Each message is then framed again, and its arguments
// are decoded, encoded and decoded once more, with the stub under id 1 as the one object a
// reference can resolve to. The remaining decoders are called without a check on their results.
class Stub : public remote::ObjectRef
{
};

// Reads the stream in pieces of `piece` bytes; the messages read, and whether the stream kept the rules.
std::pair<QList<QCborMap>, bool> readStream(const QByteArray &bytes, qsizetype piece)
{
    remote::protocol::FrameReader reader(64 * 1024);
    QBuffer device;
    device.open(QIODevice::ReadWrite);
    QList<QCborMap> messages;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        // The buffer has one position for reading and writing, and the write leaves it behind the
        // new piece. Seeking back lets the reader see that piece. The next write starts where
        // reading stopped, so this counts on readFrom taking in all it is given.
        const qint64 position = device.pos();
        device.write(bytes.mid(at, piece));
        device.seek(position);
        const bool intact = reader.readFrom(device);
        // Messages are collected before the verdict is looked at, so those completed ahead of a
        // broken frame count in the comparison too.
        while (reader.hasMessage())
            messages.append(reader.takeMessage());
        if (!intact)
            return {messages, false};
    }
    return {messages, true};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto [messages, intact] = readStream(bytes, qMax<qsizetype>(1, bytes.size()));
    const auto [slowMessages, slowIntact] = readStream(bytes, 7);
    fuzz::expect(messages == slowMessages && intact == slowIntact, "a stream reads the same however it is cut");

    const auto stub = std::make_shared<Stub>();
    // Any id but 1 gives null, so decoding also meets references to objects that are not there.
    const remote::protocol::IdToObject idToObject = [&stub](quint32 id) {
        return id == 1 ? std::shared_ptr<remote::ObjectRef>(stub) : nullptr;
    };
    const remote::protocol::ObjectToId objectToId = [&stub](const std::shared_ptr<remote::ObjectRef> &object) {
        return object == stub ? std::optional<quint32>(1) : std::nullopt;
    };
    for (const QCborMap &message : messages) {
        remote::protocol::frame(message); // framing what was read never fails
        const auto args = remote::protocol::decodeArgs(message.value(QStringLiteral("a")), idToObject);
        if (args) {
            fuzz::expect(remote::protocol::argsHoldValidText(*args), "decoded texts are valid Unicode");
            const auto encoded = remote::protocol::encodeArgs(*args, objectToId);
            fuzz::expect(encoded.has_value(), "decoded arguments encode again");
            const auto again = remote::protocol::decodeArgs(*encoded, idToObject);
            fuzz::expect(again.has_value() && again->size() == args->size(), "arguments survive a round trip");
        }
        remote::protocol::decodeValue(message.value(QStringLiteral("r")), idToObject);
        remote::protocol::textOf(message, QLatin1String("t"));
        remote::protocol::idOf(message, QLatin1String("id"));
    }
    return 0;
}
