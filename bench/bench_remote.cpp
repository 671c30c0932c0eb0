// A small remote call (one text argument, the same text back) against a bare echo of a
// frame of the same size over the same socket type, in the same run. Host and echo
// server run on a thread of their own; the caller waits as a client does by default.

#include "bench/benchsupport.h"
#include "platform/remote/remote.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const QString kClass = QStringLiteral("Bench.Echo");
const QString kArgument = QStringLiteral("tssoc200 12 2");
constexpr qsizetype kEchoFrameBytes = 96; // about the size of the call's frame

// Stands behind both registered classes. Echo does no work of its own, so the time measured is
// that of the call path, not of the method.
class EchoObject : public remote::DispatchObject
{
public:
    EchoObject()
    {
        addMethod(QStringLiteral("Echo"), [](remote::Args &args) { return args.value(0); });
    }
};

// The serving side: a remote-object host and a bare echo server, for TCP and a local socket.
class Servers
{
public:
    // Brings the serving side up before it returns. The ports that startServing() stores can be
    // read here without a lock, because the blocking invoke has finished by then. The registry is
    // written last, since the TCP entry needs the port the system picked.
    Servers()
    {
        // Set before the host and the registry are created, so that a lookup of the configuration
        // folder through this variable ends in the temporary one.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        m_registry = m_config.filePath(QStringLiteral("classes.ini"));
        // The random part keeps the socket names of two runs at the same time apart.
        m_localHost = QStringLiteral("vtx-bench-host-") + QUuid::createUuid().toString(QUuid::Id128);
        m_localEcho = QStringLiteral("vtx-bench-echo-") + QUuid::createUuid().toString(QUuid::Id128);
        m_thread.start();
        // The lambda runs on the serving thread because m_context lives there. The thread has to
        // be started first: its event loop delivers the call, and this thread waits until it is
        // done.
        QMetaObject::invokeMethod(
            m_context, [this] { startServing(); }, Qt::BlockingQueuedConnection);
        // A QTcpServer that is not listening reports port 0, so zero stands for a failed listen.
        if (m_hostTcpPort == 0 || m_echoTcpPort == 0)
            throw std::runtime_error("cannot listen");
        remote::ClassRegistry registry(m_registry);
        registry.add({kClass + QStringLiteral(".Tcp"),
                      *remote::Endpoint::parse(QStringLiteral("tcp:127.0.0.1:%1").arg(m_hostTcpPort)),
                      {},
                      {},
                      {}});
        registry.add({kClass + QStringLiteral(".Local"),
                      *remote::Endpoint::parse(QStringLiteral("local:") + m_localHost),
                      {},
                      {},
                      {}});
    }
    // The servers are deleted on the thread they live in while its event loop still runs; only
    // then is the loop told to quit. The wait is needed because a QThread must not be destroyed
    // while it is running.
    ~Servers()
    {
        QMetaObject::invokeMethod(
            m_context, [this] { stopServing(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QString registry() const { return m_registry; }
    quint16 echoTcpPort() const { return m_echoTcpPort; }
    QString localEcho() const { return m_localEcho; }

private:
    // Runs on the serving thread, so the host, the echo servers and their sockets belong to it and
    // get their events there. The TCP listeners ask for port 0, which lets the system choose a
    // free one, and the chosen port is read back afterwards.
    void startServing()
    {
        m_host = new remote::Host;
        m_host->registerClass(kClass + QStringLiteral(".Tcp"), [] { return std::make_shared<EchoObject>(); });
        m_host->registerClass(kClass + QStringLiteral(".Local"), [] { return std::make_shared<EchoObject>(); });
        m_host->listen(*remote::Endpoint::parse(QStringLiteral("tcp:127.0.0.1:0")));
        m_host->listen(*remote::Endpoint::parse(QStringLiteral("local:") + m_localHost));
        m_hostTcpPort = m_host->tcpPort();

        m_tcpEcho = new QTcpServer;
        m_tcpEcho->listen(QHostAddress::LocalHost, 0);
        m_echoTcpPort = m_tcpEcho->serverPort();
        QObject::connect(m_tcpEcho, &QTcpServer::newConnection, m_tcpEcho, [this] {
            QTcpSocket *socket = m_tcpEcho->nextPendingConnection();
            // Turns off Nagle's algorithm, which could hold a small write back until earlier data
            // is acknowledged and so add a delay to the baseline.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            // A frame may arrive in pieces. Each piece goes back as it comes, and the benchmark
            // counts bytes until the frame is whole.
            QObject::connect(socket, &QIODevice::readyRead, socket, [socket] { socket->write(socket->readAll()); });
        });
        m_localEchoServer = new QLocalServer;
        m_localEchoServer->listen(m_localEcho);
        QObject::connect(m_localEchoServer, &QLocalServer::newConnection, m_localEchoServer, [this] {
            QLocalSocket *socket = m_localEchoServer->nextPendingConnection();
            QObject::connect(socket, &QIODevice::readyRead, socket, [socket] { socket->write(socket->readAll()); });
        });
    }
    // Runs on the serving thread. The accepted sockets are children of their echo servers and are
    // deleted with them.
    void stopServing()
    {
        delete m_host;
        delete m_tcpEcho;
        delete m_localEchoServer;
        delete m_context;
    }

    QTemporaryDir m_config;
    QString m_registry;
    QString m_localHost;
    QString m_localEcho;
    QThread m_thread;
    // This initializer uses m_thread, so it has to stay declared below it: members are built in
    // the order of declaration. The object gets no parent, because Qt does not move an object that
    // has one to another thread.
    QObject *m_context = [this] {
        auto *context = new QObject;
        context->moveToThread(&m_thread);
        return context;
    }();
    remote::Host *m_host = nullptr;
    QTcpServer *m_tcpEcho = nullptr;
    QLocalServer *m_localEchoServer = nullptr;
    quint16 m_hostTcpPort = 0;
    quint16 m_echoTcpPort = 0;
};

// Started by the first benchmark that asks and shared by the later ones. The callers reach it
// before their timed loop, so the start-up is not measured.
Servers &servers()
{
    static Servers instance;
    return instance;
}

// The benchmark argument picks the transport: 0 is TCP, any other value the local socket.
const char *socketName(int64_t kind)
{
    return kind == 0 ? "tcp" : "local";
}

// The baseline: write a frame, wait for it to come back whole.
void BM_BareEcho(benchmark::State &state)
{
    std::unique_ptr<QIODevice> socket;
    if (state.range(0) == 0) {
        auto *tcp = new QTcpSocket;
        socket.reset(tcp);
        tcp->connectToHost(QHostAddress::LocalHost, servers().echoTcpPort());
        tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        tcp->waitForConnected(5000);
    } else {
        auto *local = new QLocalSocket;
        socket.reset(local);
        local->connectToServer(servers().localEcho());
        local->waitForConnected(5000);
    }
    const QByteArray frame(kEchoFrameBytes, 'x');
    for (auto _ : state) {
        socket->write(frame);
        qsizetype received = 0;
        // A stream socket may hand the 96 bytes over in several reads, say 64 and then 32.
        // Stopping after the first would leave the rest to be counted in the next round trip.
        while (received < frame.size()) {
            if (!socket->waitForReadyRead(5000)) {
                state.SkipWithError("echo timed out");
                return;
            }
            received += socket->readAll().size();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(socketName(state.range(0)));
}

// The body shared by both call benchmarks. The remote object is created outside the timed loop, so
// only calls on an existing object are timed. Each answer is compared with the text sent, so a
// wrong one ends the benchmark instead of counting as a call.
void remoteCall(benchmark::State &state, remote::ClientOptions::Wait wait)
{
    remote::ClientOptions options;
    options.registryFile = servers().registry();
    options.wait = wait;
    const QString progId = kClass + (state.range(0) == 0 ? QStringLiteral(".Tcp") : QStringLiteral(".Local"));
    remote::Object echo = remote::Object::create(progId, {}, options);
    for (auto _ : state) {
        remote::Args args{kArgument};
        if (echo.call(QStringLiteral("Echo"), args).toString() != kArgument) {
            state.SkipWithError("wrong answer");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(socketName(state.range(0)));
}

void BM_RemoteCall(benchmark::State &state)
{
    remoteCall(state, remote::ClientOptions::Wait::EventLoop);
}

// The same call under the other wait mode, so the two results differ only in how the caller waits.
void BM_RemoteCallBlocking(benchmark::State &state)
{
    remoteCall(state, remote::ClientOptions::Wait::Blocking);
}

// Wall-clock time is needed because the serving work is done on another thread, which the caller's
// CPU time leaves out. The five repetitions yield the median that RunTimes keeps for the
// comparison.
BENCHMARK(BM_BareEcho)->Arg(0)->Arg(1)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_RemoteCall)->Arg(0)->Arg(1)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_RemoteCallBlocking)->Arg(0)->Arg(1)->UseRealTime()->Repetitions(5);

} // namespace

// Prints the usual table, then each call's rate against the bare echo's on the same socket.
int main(int argc, char **argv)
{
    // Has to exist before the first benchmark runs, as the sockets and event loops used there rely
    // on it.
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        for (const char *kind : {"0", "1"}) {
            const std::string bare = std::string("BM_BareEcho/") + kind;
            for (const char *call : {"BM_RemoteCall", "BM_RemoteCallBlocking"}) {
                const std::string layer = call + std::string("/") + kind;
                // The ratio is empty when the command line left out either benchmark, and then no
                // line is printed. When it is there, both times exist and can be dereferenced.
                // They are in nanoseconds: a call of 50000 ns gives 1e9 / 50000 = 20000 calls/s,
                // and against an echo of 20000 ns a ratio of 2.50.
                if (const auto ratio = times.ratio(layer, bare))
                    std::printf("%s over %s: %.0f calls/s, bare echo %.0f round trips/s, time ratio call / echo %.2f\n",
                                call, socketName(kind[0] - '0'), 1e9 / *times.of(layer), 1e9 / *times.of(bare), *ratio);
            }
        }
    });
}
