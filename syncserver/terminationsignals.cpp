/*
 * Carries SIGTERM and SIGINT from the signal handler into the Qt event loop. The handler writes
 * one byte to a socket, the notifier sees the other end become readable, and ReadSignal emits the
 * number. The sockets are global because a handler receives no object pointer.
 */
#include "syncserver/terminationsignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace syncserver {

namespace {

// [0] written by the handler, [1] read on the UI thread.
int g_socketPair[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGINT};

void WriteSignalNumber(int signalNumber)
{
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_socketPair[0], &number, 1); // async-signal-safe
}

void Install(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (g_socketPair[0] >= 0)
        throw std::logic_error("one TerminationSignals object per process");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_socketPair) != 0)
        throw std::runtime_error("no socket pair for the termination signals");
    m_notifier = new QSocketNotifier(g_socketPair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::ReadSignal);
    // The handlers go in last, when the sockets they write to exist.
    Install(WriteSignalNumber);
}

TerminationSignals::~TerminationSignals()
{
    // The default action returns before the sockets close, so that no handler writes to a closed
    // descriptor.
    Install(SIG_DFL);
    delete m_notifier;
    for (int &end : g_socketPair) {
        ::close(end);
        // The value -1 lets a later object pass the constructor's check.
        end = -1;
    }
}

void TerminationSignals::ReadSignal()
{
    unsigned char number = 0;
    if (::read(g_socketPair[1], &number, 1) == 1)
        emit received(number);
}

} // namespace syncserver
