/*
 * Runs calls on an ERP client object that it gets from a connector and owns while connected.
 * Execute clears the old results, makes sure of a connection, sets the request's time-out if it
 * has one and lets runWithRetry make the call; the answer then goes into both the request and the
 * session before a hook is told. Execute, the time-out methods and the retry loop all go through
 * Connect, which connects on demand, so a caller need not connect first.
 */
#include "vuvidovur/links/erpsession.h"

namespace vuvidovur::links {

namespace {
const QString kDefaultProgId = QStringLiteral("Velm.Application");
}

CErpSession::CErpSession(std::unique_ptr<ErpConnector> connector) : m_connector(std::move(connector))
{
}

CErpSession::~CErpSession()
{
    try {
        CErpSession::Disconnect();
    } catch (...) {
        // The client raised an error while ending its session: nothing is left to do.
    }
}

QString CErpSession::DefaultLibrary() const
{
    return QStringLiteral("otssocdll2705");
}

void CErpSession::OnRetry(int)
{
}
void CErpSession::OnCallDone(const QString &, const QString &)
{
}
void CErpSession::OnCallFailed(const QString &, const QString &, qint32)
{
}
void CErpSession::OnCallTimedOut(const QString &, const QString &, qint32)
{
}
void CErpSession::OnConnectionLost()
{
}

int CErpSession::Connect(const QString &progId)
{
    // Reading CallTimeout is the test of life: if it throws anything at all, the object is dropped
    // without EndSession and a new one is sought below.
    if (m_application) {
        try {
            m_application->CallTimeout();
            return ErpConnector::Connected;
        } catch (...) {
            m_application.reset();
        }
    }
    const QString chosen = !progId.isEmpty() ? progId : !m_progId.isEmpty() ? m_progId : kDefaultProgId;
    std::unique_ptr<ErpApplication> application;
    const int result = m_connector->Connect(chosen, application);
    if (result != ErpConnector::Connected)
        return result;
    m_application = std::move(application);
    // Stored only after success, so a failed attempt leaves the previous ProgID as the choice for
    // the next empty one.
    m_progId = chosen;
    return ErpConnector::Connected;
}

int CErpSession::Disconnect()
{
    if (!m_application)
        return 1;
    // Moving the object out first leaves the session unconnected even when EndSession throws
    // something that the handler below does not catch.
    std::unique_ptr<ErpApplication> application = std::move(m_application);
    try {
        application->EndSession();
    } catch (const ErpAutomationFailure &) {
        // The client is gone already; the connection is forgotten all the same.
    }
    return 0;
}

qint32 CErpSession::GetTimeout()
{
    if (Connect(QString()) != ErpConnector::Connected)
        return -1;
    return m_application->CallTimeout();
}

void CErpSession::SetTimeout(qint32 milliseconds)
{
    if (Connect(QString()) == ErpConnector::Connected)
        m_application->SetCallTimeout(milliseconds);
}

void CErpSession::ClearLastCall()
{
    m_status = kStatusNotRun;
    m_returnValue.clear();
    m_returnText.clear();
    m_callStatus = 0;
    m_callRan = false;
}

qint32 CErpSession::Execute(ErpRequestRec &request)
{
    ClearLastCall();
    if (Connect(QString()) != ErpConnector::Connected)
        return m_status;

    const QString library = request.library.isEmpty() ? DefaultLibrary() : request.library;
    const bool setsTimeout = request.timeout >= 0;
    qint32 previousTimeout = 0;
    if (setsTimeout) {
        // The old value must be read before the new one is written, since it is put back after the
        // call.
        previousTimeout = GetTimeout();
        SetTimeout(request.timeout);
    }

    if (runWithRetry(library, request)) {
        request.status = m_status;
        m_callStatus = request.callStatus = m_application->CallStatus();
        m_returnText = request.returnText = m_application->ArgumentText();
        m_returnValue = request.returnValue = m_application->ReturnValue();
        m_callRan = true;
        if (setsTimeout)
            SetTimeout(previousTimeout);
    } else {
        request.status = m_status;
    }

    if (m_status == 0) {
        OnCallDone(library, request.callText);
    } else {
        // A time-out reaches two hooks: OnCallTimedOut first, then OnCallFailed with -10.
        if (m_status == kStatusTimedOut)
            OnCallTimedOut(library, request.callText, request.timeout);
        OnCallFailed(library, request.callText, m_status);
    }
    return m_status;
}

// Runs the call; when the automation call itself fails, reconnects and runs it once more.
// False when it could not be run: the connection is then gone and the loss reported.
bool CErpSession::runWithRetry(const QString &library, ErpRequestRec &request)
{
    for (int retryCount = 0;;) {
        try {
            // If RunFunction throws, m_status is not assigned and keeps the -20 that ClearLastCall
            // gave it.
            m_status = m_application->RunFunction(library, request.callText);
            return true;
        } catch (const ErpAutomationFailure &) {
            ++retryCount;
            // With retryLimit 1 the first failure tests 1 > 1 and the call runs again; a second
            // tests 2 > 1 and gives up.
            if (retryCount > request.retryLimit) {
                Disconnect();
                OnConnectionLost();
                return false;
            }
            OnRetry(retryCount);
            Disconnect();
            if (Connect(QString()) != ErpConnector::Connected) {
                OnConnectionLost();
                return false;
            }
        }
    }
}

} // namespace vuvidovur::links
