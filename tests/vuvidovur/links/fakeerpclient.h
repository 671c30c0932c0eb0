#pragma once

#include "vuvidovur/links/erpapplication.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// An application object inside the test process: it records what the session asks of it
// and answers every RunFunction with the status, argument text and return value set here.
struct FakeErpClient
{
    struct Call
    {
        QString library;
        QString callText;
    };

    // What the next calls answer.
    qint32 status = 0;
    QString argumentText;
    QString returnValue = QStringLiteral("0");
    qint32 callStatus = 0;
    qint32 callTimeout = 600000;
    // How many of the next RunFunction calls fail as if the client had gone away.
    int failingRuns = 0;

    QList<Call> calls;
    QStringList log; // "get timeout", "set timeout 5", "end session", "run"

    // Connector behaviour: the result of every connect, and the ProgIDs asked for.
    int connectResult = vuvidovur::links::ErpConnector::Connected;
    QStringList connectedProgIds;
    int objectsMade = 0;
    bool liveObjectDead = false;
};

class FakeErpApplication : public vuvidovur::links::ErpApplication
{
public:
    explicit FakeErpApplication(FakeErpClient &client) : m_client(client) { }

    qint32 CallTimeout() override
    {
        if (m_client.liveObjectDead)
            throw vuvidovur::links::ErpAutomationFailure("gone");
        m_client.log << QStringLiteral("get timeout");
        return m_client.callTimeout;
    }
    void SetCallTimeout(qint32 milliseconds) override
    {
        m_client.log << QStringLiteral("set timeout %1").arg(milliseconds);
        m_client.callTimeout = milliseconds;
    }
    qint32 CallStatus() override { return m_client.callStatus; }
    QString ReturnValue() override { return m_client.returnValue; }
    QString ArgumentText() override { return m_client.argumentText; }
    void EndSession() override { m_client.log << QStringLiteral("end session"); }
    qint32 RunFunction(const QString &library, const QString &callText) override
    {
        m_client.log << QStringLiteral("run");
        m_client.calls.append({library, callText});
        if (m_client.failingRuns > 0) {
            --m_client.failingRuns;
            throw vuvidovur::links::ErpAutomationFailure("connection dropped");
        }
        return m_client.status;
    }

private:
    FakeErpClient &m_client;
};

class FakeErpConnector : public vuvidovur::links::ErpConnector
{
public:
    explicit FakeErpConnector(FakeErpClient &client) : m_client(client) { }

    int Connect(const QString &progId, std::unique_ptr<vuvidovur::links::ErpApplication> &application) override
    {
        m_client.connectedProgIds << progId;
        if (m_client.connectResult != Connected)
            return m_client.connectResult;
        m_client.liveObjectDead = false;
        ++m_client.objectsMade;
        application = std::make_unique<FakeErpApplication>(m_client);
        return Connected;
    }

private:
    FakeErpClient &m_client;
};
