/*
 * Passes a password and a token from a parent process to its child through the child's stdin. The
 * writer sends a header line and two base64 lines; the reader collects bytes until it has three
 * newlines, then decode checks the whole text. Both sides depend on the same header and line
 * count.
 */
#include "platform/secrets/handover.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QProcess>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace secrets {

namespace {

const QByteArray kHeader = QByteArrayLiteral("vtx-handover 1");
constexpr qsizetype kMaxHandOverBytes = 64 * 1024;
constexpr int kLines = 3; // header, password, token

// Base64 keeps a newline inside a password from ending its line early. An empty line is valid and
// gives an empty string.
std::optional<QString> decodeLine(const QByteArray &line)
{
    const auto decoded = QByteArray::fromBase64Encoding(line, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QString::fromUtf8(*decoded);
}

std::optional<HandOver> decode(const QByteArray &text)
{
    const QByteArrayList lines = text.split('\n');
    // Three lines, each ended by a newline: the split gives a fourth, empty part.
    if (lines.size() != kLines + 1 || lines[0] != kHeader || !lines[3].isEmpty())
        return std::nullopt;
    const auto password = decodeLine(lines[1]);
    const auto token = decodeLine(lines[2]);
    if (!password || !token)
        return std::nullopt;
    return HandOver{*password, *token};
}

} // namespace

bool writeHandOverKeepingChannel(QProcess &child, const HandOver &handOver)
{
    if (child.state() == QProcess::NotRunning)
        return false;
    const QByteArray text =
        kHeader + '\n' + handOver.password.toUtf8().toBase64() + '\n' + handOver.token.toUtf8().toBase64() + '\n';
    // True means that QProcess accepted all the bytes, not that the child has read them.
    return child.write(text) == text.size();
}

bool writeHandOver(QProcess &child, const HandOver &handOver)
{
    const bool written = writeHandOverKeepingChannel(child, handOver);
    // Closed even after a failed write, so a waiting child sees end of input.
    child.closeWriteChannel();
    return written;
}

std::optional<HandOver> readHandOverFrom(int fd, std::chrono::milliseconds timeout)
{
    // A terminal gives up at once instead of waiting for someone to type.
    if (::isatty(fd))
        return std::nullopt;
    QDeadlineTimer deadline(timeout);
    QByteArray text;
    while (text.count('\n') < kLines) {
        pollfd waiting{fd, POLLIN, 0};
        // Each wait gets only the time left, so slow single bytes or interrupted calls cannot
        // stretch the total time-out.
        const int ready = ::poll(&waiting, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        // Read byte-wise up to the end of the hand-over only, so stdin stays usable after it.
        char byte = 0;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // End of input or a read error leaves fewer than three newlines, which decode rejects.
        if (got <= 0)
            break;
        text.append(byte);
        if (text.size() > kMaxHandOverBytes)
            return std::nullopt;
    }
    return decode(text);
}

std::optional<HandOver> readHandOver(std::chrono::milliseconds timeout)
{
    return readHandOverFrom(STDIN_FILENO, timeout);
}

} // namespace secrets
