/*
 * Starts the engine as a child process and registers the same endpoint it was told to listen at,
 * which SocketName names for both.
 */
#include "assistantengine.h"

#include "platform/remote/classregistry.h"
#include "tests/fixtures/app/programrun.h"

#include <QCoreApplication>

namespace actionflow {

AssistantEngine::~AssistantEngine()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits so that m_process is not destroyed while its program still runs.
    m_process.waitForFinished();
}

QString AssistantEngine::SocketName()
{
    // Process 4711 gets "txa-board-4711", so test processes running side by side don't share a
    // socket.
    return QStringLiteral("txa-board-%1").arg(QCoreApplication::applicationPid());
}

bool AssistantEngine::Start(const QString &erpStore, QString *whyNot)
{
    const QString endpoint = QStringLiteral("local:") + SocketName();
    m_process.start(vtxtest::ProgramPath(QStringLiteral("TXAEngine")),
                    {QStringLiteral("--erp-store"), erpStore, QStringLiteral("--listen"), endpoint,
                     QStringLiteral("--idle-minutes"), QStringLiteral("0")});
    if (!m_process.waitForReadyRead(30000)) {
        *whyNot = QString::fromLocal8Bit(m_process.readAllStandardError());
        return false;
    }
    // Reached only after the engine wrote output: a failed start registers nothing.
    remote::ClassRegistry().add({QStringLiteral("TXAEngine.Engine"), *remote::Endpoint::parse(endpoint), {}, {}, {}});
    return true;
}

} // namespace actionflow
