/*
 * Reads newline-ended requests from a descriptor as they arrive, gathers partial ones in m_pending
 * and emits a signal for each one it knows.
 */
#include "vuvidovur/mainwindow/parentchannel.h"

#include "vuvidovur/mainwindow/boardpicture.h"
#include "vuvidovur/mainwindow/childboards.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

namespace {
constexpr qsizetype kLongestLine = 64;
} // namespace

ParentChannel::ParentChannel(int fd, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
    , m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &ParentChannel::ReadAvailable);
}

void ParentChannel::ReadAvailable()
{
    char buffer[256];
    const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
    // An interrupted read is no end; the notifier fires again while data waits.
    if (got < 0 && errno == EINTR)
        return;
    if (got <= 0) {
        // A descriptor at its end stays readable, so the notifier would otherwise fire without
        // pause.
        m_notifier->setEnabled(false); // the parent is gone
        return;
    }
    m_pending.append(buffer, got);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        // The newline stays in the line, because the requests are compared with it included.
        const QByteArray line = m_pending.left(end + 1);
        m_pending.remove(0, end + 1);
        if (line == ChildBoards::CloseRequest)
            emit closeRequested();
        else if (line == BoardPicture::Request)
            emit pictureRequested();
    }
    if (m_pending.size() > kLongestLine)
        m_pending.clear(); // not a request of ours
}
