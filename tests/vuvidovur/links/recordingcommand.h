#pragma once

// An ERP command for the session tests against client programs: company 500 (the demo
// company), every hook and lost-connection message recorded in order, and whether a
// call is running (busy).

#include "vuvidovur/links/erpcommand.h"

#include <QStringList>

class RecordingCommand : public vuvidovur::links::CErpCommand
{
public:
    RecordingCommand()
    {
        SetCompany(500);
        SetMessageHook([this](const QString &text) { messages << text; });
        SetBusyHook([this](bool on) { busy = on; });
    }
    void OnRetry(int count) override { hooks << QStringLiteral("retry %1").arg(count); }
    void OnCallDone(const QString &, const QString &) override { hooks << QStringLiteral("done"); }
    void OnCallFailed(const QString &, const QString &, qint32 status) override
    {
        hooks << QStringLiteral("failed %1").arg(status);
    }
    void OnCallTimedOut(const QString &, const QString &, qint32 timeout) override
    {
        hooks << QStringLiteral("timed out %1").arg(timeout);
    }

    QStringList hooks;
    QStringList messages;
    bool busy = false; // between the busy hook's true and false
};
