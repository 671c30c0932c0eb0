// The remote-object layer's handshake as the host and the client read it, fed any byte
// stream a peer could send before it has authenticated.

#include "fuzzinput.h"

#include "platform/remote/protocol.h"

#include <QBuffer>

// Reads the stream through a frame reader made with the handshake's own limit and offers each
// message to both sides' readers, the request reader and the greeting reader. The key and the
// host's nonce are fixed, so the same input gives the same expected proof on every run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray key(32, 'k');
    static const QByteArray hostNonce(remote::protocol::kNonceBytes, 'h');

    QBuffer device;
    // The data must be set before the buffer is opened, as QBuffer ignores setData on an open
    // device.
    device.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    device.open(QIODevice::ReadOnly);
    remote::protocol::FrameReader reader(remote::protocol::kMaxHandshakeFrameBytes);
    reader.readFrom(device);
    while (reader.hasMessage()) {
        const QCborMap message = reader.takeMessage();
        if (const auto request = remote::protocol::readAuthRequest(message)) {
            fuzz::expect(request->clientNonce.size() == remote::protocol::kNonceBytes,
                         "an accepted request has a whole nonce");
            // The two sides differ exactly when withToken is true with an id present, or false
            // with an empty id.
            fuzz::expect(request->withToken != request->tokenId.isEmpty(),
                         "a token request names its token, a key request none");
            const QByteArray expected =
                remote::protocol::clientProof(key, request->tokenId, hostNonce, request->clientNonce);
            fuzz::expect(!remote::protocol::sameBytes(request->proof, expected) || request->proof == expected,
                         "proofs compare as their bytes do");
        }
        if (const auto nonce = remote::protocol::readHelloNonce(message))
            fuzz::expect(nonce->size() == remote::protocol::kNonceBytes, "a greeting carries a whole nonce");
    }
    return 0;
}
