/*
 * Turns a function literal and its arguments into one ERP call, sends it and reads the outputs
 * from the returned text. Call starts the text, Send runs it, ReadText fetches outputs and Result
 * gives the return value; the last two read what the latest call left in the session, so they must
 * follow their own Send before another one goes out.
 */
#include "vuvidovur/links/erpcommand.h"

#include "vuvidovur/links/erpcalltext.h"
#include "vuvidovur/links/remoteerpclient.h"
#include "vuvidovur/links/returntokenizer.h"

#include <QScopeGuard>

namespace vuvidovur::links {

using namespace records;

CErpCommand::CErpCommand() : CErpCommand(std::make_unique<RemoteErpConnector>())
{
}

CErpCommand::CErpCommand(std::unique_ptr<ErpConnector> connector) : CErpSession(std::move(connector))
{
}

CErpCommand::~CErpCommand() = default;

qint32 CErpCommand::Execute(ErpRequestRec &request)
{
    if (!m_busyHook)
        return CErpSession::Execute(request);
    m_busyHook(true);
    // The guard reports idle once the execution has ended, also when it throws; the hook must stay
    // set until then, as it is not tested again.
    const auto idleAgain = qScopeGuard([this] { m_busyHook(false); });
    return CErpSession::Execute(request);
}

void CErpCommand::OnConnectionLost()
{
    if (m_messageHook)
        m_messageHook(kLostConnectionText);
    else
        qWarning("%s", qPrintable(kLostConnectionText));
}

qint32 CErpCommand::CallFunction(const QString &callText, const QString &library, qint32 timeout)
{
    ErpRequestRec request;
    request.library = library;
    request.callText = callText;
    request.timeout = timeout;
    request.retryLimit = 1;
    return Execute(request);
}

int CErpCommand::GetReturnToken(int index, QString &out)
{
    // The text is split anew for each output read, so the tokens belong to the latest call.
    m_tokens = std::make_unique<CReturnTokenizer>(GetReturnText());
    if (m_tokens->GetResult() != CReturnTextParser::Split)
        return 1;
    // The last token is not offered as an argument: with 4 tokens the indexes 0 to 2 are valid. On
    // either error `out` is left as it was.
    if (index < 0 || index >= m_tokens->GetTokenCount() - 1)
        return 2;
    out = *m_tokens->GetArgument(index);
    return 0;
}

ErpCallText CErpCommand::Call(const char *functionLiteral) const
{
    ErpCallText call(functionLiteral);
    // The company number comes before the caller's own arguments: with company 100, key K and the
    // literal ".name(", SendWithKey sends tsintdll400021.name(100,"K").
    call.Int(m_company);
    return call;
}

void CErpCommand::Send(const ErpCallText &call)
{
    if (call.IsRefused()) {
        // The earlier call's outcome is cleared, so that its values are not taken for those of a
        // call that was not sent.
        ClearLastCall();
        return;
    }
    CallFunction(call.Finished(), kErpCallLibrary, m_callTimeout);
}

QString CErpCommand::Result() const
{
    return LastCallSucceeded() ? GetReturnValue() : kNotRunReturnValue;
}

QString CErpCommand::SendWithKey(const char *functionLiteral, const QString &key)
{
    Send(Call(functionLiteral).Text(key));
    return Result();
}

QString CErpCommand::SendCompanyOnly(const char *functionLiteral)
{
    Send(Call(functionLiteral));
    return Result();
}

QString CErpCommand::SendReading(const ErpCallText &call, int index, QString &out)
{
    Send(call);
    ReadText(index, out);
    return Result();
}

QString CErpCommand::SendReading(const ErpCallText &call, int firstIndex, QString &first, int secondIndex,
                                 QString &second)
{
    Send(call);
    ReadText(firstIndex, first);
    ReadText(secondIndex, second);
    return Result();
}

void CErpCommand::ReadText(int index, QString &out)
{
    // A failed call's text is no answer of the function (its output buffers still blank, or
    // half written): its outputs are missing.
    if (LastCallSucceeded())
        GetReturnToken(index, out);
}

QString CErpCommand::TokenText(int index)
{
    QString text;
    ReadText(index, text);
    return text;
}

} // namespace vuvidovur::links
