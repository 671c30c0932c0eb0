#pragma once

#include "vuvidovur/links/erpapplication.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace vuvidovur::links {

// One ERP call: what to run, and what came back.
struct ErpRequestRec
{
    QString library; // empty: the session's default library
    QString callText;
    qint32 timeout = -1; // milliseconds; negative leaves CallTimeout untouched
    qint32 retryLimit = 1;
    qint32 status = 0; // RunFunction's result
    QString returnValue;
    QString returnText;
    qint32 callStatus = 0;
};

// A session with the ERP client's application object: connects by ProgID, runs one
// request at a time, checks before every request that the connection still lives and
// reconnects once when a call breaks down. The hooks report the outcome of each call.
class CErpSession
{
public:
    static constexpr qint32 kStatusTimedOut = -10;
    // The status of a call that did not run: no connection could be made, the connection
    // was lost and could not be restored, or the call was refused before it was sent.
    static constexpr qint32 kStatusNotRun = -20;

    explicit CErpSession(std::unique_ptr<ErpConnector> connector);
    virtual ~CErpSession();
    CErpSession(const CErpSession &) = delete;
    CErpSession &operator=(const CErpSession &) = delete;

    virtual QString DefaultLibrary() const;
    virtual void OnRetry(int retryCount);
    virtual void OnCallDone(const QString &library, const QString &callText);
    virtual void OnCallFailed(const QString &library, const QString &callText, qint32 status);
    virtual void OnCallTimedOut(const QString &library, const QString &callText, qint32 timeout);
    virtual void OnConnectionLost();

    // 0 connected (already, or now); 1 no class under the ProgID; 2 no memory; 3 the
    // object could neither be found running nor started. While a live connection exists
    // the ProgID is ignored. An empty ProgID means the last connected one, else the
    // client's default "Velm.Application".
    virtual int Connect(const QString &progId);
    // 1 when there was no connection; otherwise ends the client's session and forgets it.
    virtual int Disconnect();
    virtual qint32 Execute(ErpRequestRec &request);

    // CallTimeout of the client; -1 without a connection.
    qint32 GetTimeout();
    void SetTimeout(qint32 milliseconds);

    bool IsConnected() const { return bool(m_application); }
    QString GetProgId() const { return m_progId; }

    // Results of the last call; a call that did not run leaves them empty and
    // LastCallRan false.
    QString GetReturnText() const { return m_returnText; }
    QString GetReturnValue() const { return m_returnValue; }
    qint32 GetStatus() const { return m_status; }
    qint32 GetCallStatus() const { return m_callStatus; }
    bool LastCallRan() const { return m_callRan; }
    // The last call ran and the client carried it out (status 0).
    bool LastCallSucceeded() const { return m_callRan && m_status == 0; }

protected:
    // Forgets the results of the previous call, so that nothing of it can be taken for
    // the results of the next one.
    void ClearLastCall();

private:
    bool runWithRetry(const QString &library, ErpRequestRec &request);

    std::unique_ptr<ErpConnector> m_connector;
    std::unique_ptr<ErpApplication> m_application;
    qint32 m_status = 0;
    QString m_returnValue;
    QString m_returnText;
    QString m_progId;
    qint32 m_callStatus = 0;
    bool m_callRan = false;
};

} // namespace vuvidovur::links
