/*
 * Stands in for the ERP client so that tests decide what each call answers and can read afterwards
 * what was called. The connector hands out applications that share one ScriptedErp by reference,
 * so that object must outlive both, and a test may change its answers between calls. Running a
 * function stores the matching answer, which the getters then return until the next call.
 */
#pragma once

#include "vuvidovur/links/erpapplication.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace vtxtest {

// An ERP client in the test process: each function (named by the part of the call text
// before its argument list) answers with the argument text and return value set for it.
struct ScriptedErp
{
    struct Answer
    {
        QString arguments;
        QString returnValue = QStringLiteral("0");
    };
    QHash<QString, Answer> answers;
    QStringList calls;
    int connectResult = vuvidovur::links::ErpConnector::Connected;
    QStringList connectedProgIds;
};

class ScriptedErpApplication : public vuvidovur::links::ErpApplication
{
public:
    explicit ScriptedErpApplication(ScriptedErp &erp) : m_erp(erp) { }
    qint32 CallTimeout() override { return m_timeout; }
    void SetCallTimeout(qint32 milliseconds) override { m_timeout = milliseconds; }
    qint32 CallStatus() override { return 0; }
    QString ReturnValue() override { return m_answer.returnValue; }
    QString ArgumentText() override { return m_answer.arguments; }
    void EndSession() override { }
    qint32 RunFunction(const QString &, const QString &callText) override
    {
        m_erp.calls << callText;
        // Text without a bracket is looked up whole, because left(-1) returns the full string.
        const QString function = callText.left(callText.indexOf(u'('));
        // A function without a scripted answer gets its own call text back as its arguments and
        // "0" as its return value, so tests script just the calls they care about.
        m_answer = m_erp.answers.value(function, {callText, QStringLiteral("0")});
        return 0;
    }

private:
    ScriptedErp &m_erp;
    ScriptedErp::Answer m_answer;
    qint32 m_timeout = 0;
};

class ScriptedConnector : public vuvidovur::links::ErpConnector
{
public:
    explicit ScriptedConnector(ScriptedErp &erp) : m_erp(erp) { }
    int Connect(const QString &progId, std::unique_ptr<vuvidovur::links::ErpApplication> &application) override
    {
        // Noted before the result is decided, so refused attempts are listed too; an empty list
        // proves that no connection was tried.
        m_erp.connectedProgIds << progId;
        if (m_erp.connectResult == Connected)
            application = std::make_unique<ScriptedErpApplication>(m_erp);
        return m_erp.connectResult;
    }

private:
    ScriptedErp &m_erp;
};

} // namespace vtxtest
