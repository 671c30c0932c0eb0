/*
 * Starts a host program as a child process and talks to it over a local socket with frames built
 * by hand. HostProcess holds its constructor until the host prints READY; RawClient then connects,
 * takes the greeting with read() or authenticate(), and sends requests whose replies the test
 * reads itself. The waits block with a time limit and need no running event loop. The config
 * folder has to be set before a host starts, because the child inherits the environment.
 */
#include "remotetestsupport.h"

#include "tests/fixtures/app/testapplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QUuid>

namespace remotetest {

QString privateConfigFolder()
{
    // Made on the first call and removed when the program exits; later calls return the same path.
    static QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    return folder.path();
}

void QtEnvironment::SetUp()
{
    // Comes before the application object, so that nothing created with it can look into the
    // user's own config folder.
    privateConfigFolder();
    m_app = vtxtest::MakeApplication(m_program);
}

QString uniqueSocketName(const QString &stem)
{
    return QStringLiteral("vtx-test-%1-%2").arg(stem, QUuid::createUuid().toString(QUuid::Id128).left(12));
}

HostProcess::HostProcess(const QStringList &arguments)
{
    m_process.setProgram(QStringLiteral(TESTHOST_PATH));
    m_process.setArguments(arguments);
    // The host's error output goes straight to the test's own, which leaves standard output for
    // the lines parsed here.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    QElapsedTimer timer;
    timer.start();
    // Ends on READY, after 20 seconds or when the host exits. Nothing is thrown, so callers must
    // check isReady().
    while (!m_ready && timer.elapsed() < 20000 && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(200);
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("READY")) {
                m_ready = true;
                // Skips "READY " and reads the port: "READY 40123" gives 40123, and a bare "READY"
                // gives 0.
                m_tcpPort = quint16(line.mid(6).toUInt());
            }
        }
    }
}

bool HostProcess::waitForLine(const QByteArray &line, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // Lines that do not match are dropped, so calls must follow the order in which the host
        // prints. Buffered lines are read before the state is checked, so a last line printed just
        // before exit is still found.
        while (m_process.canReadLine()) {
            if (m_process.readLine().trimmed() == line)
                return true;
        }
        if (m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(50);
    }
    return false;
}

HostProcess::~HostProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        qWarning("test host ended early: exit status %d, code %d", int(m_process.exitStatus()), m_process.exitCode());
    if (m_process.state() != QProcess::NotRunning) {
        // QProcess must not be destroyed while its program runs, so the kill is followed by a wait
        // for the exit.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

RawClient::RawClient(const QString &socketName)
{
    m_socket.connectToServer(socketName);
    m_socket.waitForConnected(5000);
}

QCborMap RawClient::read(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // A message already complete from an earlier read skips the loop, and one call hands out one
    // message.
    while (!m_reader.hasMessage() && timer.elapsed() < timeoutMs) {
        if (!m_reader.readFrom(m_socket) || m_socket.state() != QLocalSocket::ConnectedState)
            break;
        if (!m_reader.hasMessage())
            m_socket.waitForReadyRead(50);
    }
    // Picks up bytes that came during the last wait, when the time ran out before the loop could
    // read them.
    m_reader.readFrom(m_socket);
    return m_reader.hasMessage() ? m_reader.takeMessage() : QCborMap();
}

void RawClient::writeBytes(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.waitForBytesWritten(5000);
}

bool RawClient::authenticate(const QByteArray &key)
{
    // This must be the first read on the connection: the proof is computed over the nonce in the
    // greeting, so the frame belongs to this one handshake.
    const QCborMap hello = read();
    const QByteArray hostNonce = hello.value(QStringLiteral("n")).toByteArray();
    const QByteArray clientNonce = remote::protocol::freshNonce();
    m_authFrame = remote::protocol::frame(
        QCborMap{{QStringLiteral("t"), QStringLiteral("auth")},
                 {QStringLiteral("k"), QStringLiteral("key")},
                 {QStringLiteral("id"), QString()},
                 {QStringLiteral("n"), clientNonce},
                 {QStringLiteral("m"), remote::protocol::clientProof(key, QString(), hostNonce, clientNonce)}});
    writeBytes(m_authFrame);
    return read().value(QStringLiteral("t")).toString() == QLatin1String("welcome");
}

bool RawClient::closedWithin(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (m_socket.state() == QLocalSocket::ConnectedState && timer.elapsed() < timeoutMs) {
        // Without an event loop the socket notices the close only while waiting. What arrives
        // meanwhile is thrown away, so replies still wanted must be read first.
        m_socket.waitForReadyRead(50);
        m_socket.readAll();
    }
    return m_socket.state() != QLocalSocket::ConnectedState;
}

quint32 RawClient::sendCall(quint32 objectId, const QString &method, const remote::Args &args)
{
    // Calls and creates draw on one counter, so a request id is not reused on a connection. The
    // reply is not awaited here.
    const quint32 id = m_nextRequest++;
    write(QCborMap{{QStringLiteral("t"), QStringLiteral("call")},
                   {QStringLiteral("id"), qint64(id)},
                   {QStringLiteral("o"), qint64(objectId)},
                   {QStringLiteral("m"), method},
                   {QStringLiteral("p"), false},
                   {QStringLiteral("a"), *remote::protocol::encodeArgs(args)}});
    return id;
}

quint32 RawClient::sendCreate(const QString &progId)
{
    // The reply to this request carries the new object's id under "r", which sendCall() takes as
    // objectId.
    const quint32 id = m_nextRequest++;
    write(QCborMap{{QStringLiteral("t"), QStringLiteral("create")},
                   {QStringLiteral("id"), qint64(id)},
                   {QStringLiteral("c"), progId}});
    return id;
}

} // namespace remotetest
