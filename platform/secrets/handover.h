#pragma once

#include <QString>

#include <chrono>
#include <optional>

class QProcess;

namespace secrets {

// What a parent hands to a child it starts: the database password and the child's
// token for calling back. Both travel through a pipe to the child's standard input,
// never on its command line, in its environment or in a log.
//
// Parent:
//     QProcess child;
//     child.start(program, arguments);            // stdin is a pipe by default
//     secrets::writeHandOver(child, {password, token});
// Child, once at start-up, before anything else reads stdin:
//     const auto handOver = secrets::readHandOver();
//     if (!handOver) ... // started by hand, or the parent gave nothing
struct HandOver
{
    QString password;
    QString token;
};

// Writes the hand-over and closes the child's standard input. False when the child
// is not running or the pipe cannot be written.
bool writeHandOver(QProcess &child, const HandOver &handOver);
// The same, leaving the child's standard input open: the pipe then stays a private channel
// from the parent to the child (the child reads only the hand-over from it at start-up).
bool writeHandOverKeepingChannel(QProcess &child, const HandOver &handOver);

// Reads the hand-over from standard input (file descriptor 0). Nothing when stdin is
// a terminal, when no complete hand-over arrives within the time-out, or when what
// arrives is not one.
std::optional<HandOver> readHandOver(std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The same from another descriptor (tests).
std::optional<HandOver> readHandOverFrom(int fd, std::chrono::milliseconds timeout);

} // namespace secrets
