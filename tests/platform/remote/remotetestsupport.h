#pragma once

// Shared pieces of the multi-process remote-object tests: a private config folder,
// the test host process, and a bare protocol client that can misbehave.

#include "platform/remote/protocol.h"

#include <QCborMap>
#include <QCoreApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace remotetest {

// Points the user config folder (XDG_CONFIG_HOME) at a fresh folder for this test
// binary and its children; call before anything reads a setting.
QString privateConfigFolder();

// The whole binary's setting: its private config folder and its application object.
class QtEnvironment : public ::testing::Environment
{
public:
    explicit QtEnvironment(const char *program) : m_program(program) { }
    void SetUp() override;
    void TearDown() override { m_app.reset(); }

private:
    const char *m_program;
    std::unique_ptr<QCoreApplication> m_app;
};

// A unique local socket name for this test run.
QString uniqueSocketName(const QString &stem);

// The test host, started with arguments and waited for until it listens.
class HostProcess
{
public:
    explicit HostProcess(const QStringList &arguments);
    ~HostProcess();
    bool isReady() const { return m_ready; }
    quint16 tcpPort() const { return m_tcpPort; }
    qint64 pid() const { return m_process.processId(); }
    // Reads the host's standard output up to the line `line`; false when it did not come.
    bool waitForLine(const QByteArray &line, int timeoutMs = 20000);

private:
    QProcess m_process;
    bool m_ready = false;
    quint16 m_tcpPort = 0;
};

// A protocol client on a local socket that does only what the test tells it.
class RawClient
{
public:
    explicit RawClient(const QString &socketName);

    QCborMap read(int timeoutMs = 5000); // empty map when closed or nothing came
    void write(const QCborMap &message) { writeBytes(remote::protocol::frame(message)); }
    void writeBytes(const QByteArray &bytes);
    // Answers the greeting with the key; true when the host welcomed it.
    bool authenticate(const QByteArray &key);
    // The authentication frame sent last (for replaying).
    QByteArray sentAuthFrame() const { return m_authFrame; }
    bool closedWithin(int timeoutMs);
    quint32 sendCall(quint32 objectId, const QString &method, const remote::Args &args);
    quint32 sendCreate(const QString &progId);

private:
    QLocalSocket m_socket;
    remote::protocol::FrameReader m_reader;
    QByteArray m_authFrame;
    quint32 m_nextRequest = 1;
};

} // namespace remotetest
