/*
 * Lets the first process on a display listen on a local socket and turns later ones into a request
 * to it. The constructor fixes the socket's path, and Claim first tries to connect there: an
 * answer means handing over the activate message and returning false. Otherwise Claim listens
 * itself, and a peer's message then arrives through the event loop as activationRequested.
 */
#include "vuvidovur/mainwindow/singleinstance.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 1000;
const QByteArray kActivate = QByteArrayLiteral("activate\n");

// An X display's name without its screen: ":1" and ":1.0" are one display.
QString WithoutScreen(const QString &display)
{
    // The dot is searched from the colon on, so dots in a host name don't count: "my.host:0" stays
    // whole, while ":1.0" has its dot at 2 and gives ":1".
    const qsizetype colon = display.lastIndexOf(u':');
    const qsizetype dot = display.indexOf(u'.', colon < 0 ? 0 : colon);
    return colon >= 0 && dot > colon ? display.left(dot) : display;
}

} // namespace

QString SingleInstance::DisplayName()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return WithoutScreen(qEnvironmentVariable("DISPLAY"));
    if (platform.startsWith(QLatin1String("wayland")))
        return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    return platform;
}

QString SingleInstance::SocketNameOfSession()
{
    // The runtime directory is the user's own, but its stand-in, the temporary one, is shared.
    QString display = DisplayName();
    // A Wayland display may be given as a path; its slashes would make the socket name point into
    // subfolders.
    display.replace(u'/', u'_');
    return QStringLiteral("TSVTX21-%1-%2").arg(::getuid()).arg(display);
}

SingleInstance::SingleInstance(QString name, QObject *parent) : QObject(parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // An absolute name passes through filePath unchanged, so a caller can place the socket outside
    // this folder.
    m_path = QDir(folder).filePath(name);
}

bool SingleInstance::Claim()
{
    QLocalSocket probe;
    probe.connectToServer(m_path);
    if (probe.waitForConnected(kConnectTimeoutMs)) {
        probe.write(kActivate);
        probe.waitForBytesWritten(kConnectTimeoutMs);
        probe.disconnectFromServer();
        return false;
    }
    QLocalServer::removeServer(m_path); // left behind by a board that did not end cleanly
    m_server = new QLocalServer(this);
    // Must precede listen, which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path))
        return true; // cannot guard: run anyway rather than refuse the dispatcher
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().startsWith(kActivate.trimmed()))
                    emit activationRequested();
                peer->deleteLater();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return true;
}
