#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <stdexcept>

namespace vuvidovur::links {

// The ERP client's application object as the session drives it.
//
// A failure of the call itself (the client went away, the connection dropped) throws
// ErpAutomationFailure; the session answers it with one reconnecting retry. An error
// that the client raises on purpose passes through as the transport reports it.
class ErpApplication
{
public:
    virtual ~ErpApplication() = default;

    // Milliseconds one RunFunction may take.
    virtual qint32 CallTimeout() = 0;
    virtual void SetCallTimeout(qint32 milliseconds) = 0;
    virtual qint32 CallStatus() = 0;
    // The 4GL function's return value.
    virtual QString ReturnValue() = 0;
    // The call text as the function left it, output arguments filled in.
    virtual QString ArgumentText() = 0;
    virtual void EndSession() = 0;
    // 0 done, -10 the call time-out passed, anything else failed.
    virtual qint32 RunFunction(const QString &library, const QString &callText) = 0;
};

class ErpAutomationFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reaches the application object of a ProgID: a running one, or one it starts.
class ErpConnector
{
public:
    enum Result { Connected = 0, UnknownClass = 1, NoMemory = 2, NotAvailable = 3 };

    virtual ~ErpConnector() = default;
    // On Connected the object is in application.
    virtual int Connect(const QString &progId, std::unique_ptr<ErpApplication> &application) = 0;
};

} // namespace vuvidovur::links
