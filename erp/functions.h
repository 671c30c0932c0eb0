#pragma once

#include "erp/calltext.h"
#include "erp/sessionhost.h"
#include "erp/store.h"

#include <QString>
#include <QStringList>

#include <map>

namespace erp {

// The 4GL library that holds every function of the planning interface, and the prefix
// of its call texts.
inline const QString kPlanningLibrary = QStringLiteral("otsintdll400021");
inline const QString kPlanningCallPrefix = QStringLiteral("tsintdll400021");

// Status of one call (RunFunction's result).
enum CallStatus : int {
    CallDone = 0,
    CallMalformed = -1, // the call text does not parse
    CallUnknownFunction = -2, // unknown library or function
    CallBadArguments = -3, // wrong number or kind of arguments
    CallUnknownCompany = -4, // the company is not the store's
    CallStoreFailure = -5, // the store refused a read or write
    CallTimedOut = -10, // the call ran longer than its time-out; nothing was changed
};

struct CallResult
{
    int status = CallDone;
    QString returnValue; // the function's return value; "-1" when the call failed
    QString argumentText; // the call text with the output arguments filled in
    int callStatus = 0; // 0 done, else the same number as status
};

// The arguments of one call as the function sees them, and the outputs it writes back.
class CallArguments
{
public:
    CallArguments(const QString &text, const ParsedCall &call) : m_text(text), m_call(call) { }

    QString text(int index) const { return m_call.arguments[index].value; }
    qint64 integer(int index) const { return m_call.arguments[index].value.toLongLong(); }
    double number(int index) const { return m_call.arguments[index].value.toDouble(); }

    void setText(int index, const QString &value) { m_outputs[index] = quoteArgument(value); }
    void setInteger(int index, qint64 value) { m_outputs[index] = QString::number(value); }
    void setNumber(int index, double value);

    QString filledText() const { return fillArguments(m_text, m_call, m_outputs); }

private:
    const QString &m_text;
    const ParsedCall &m_call;
    std::map<int, QString> m_outputs;
};

// Runs 4GL call texts against the store. Writes of one call are one transaction: a call
// that fails or runs past its time-out changes nothing.
class FunctionRunner
{
public:
    FunctionRunner(Store &store, SessionHost &sessions);

    CallResult run(const QString &library, const QString &callText, int timeoutMs);

    // The names of every function (after the library prefix), for listings and tests.
    static QStringList functionNames();

private:
    Store &m_store;
    SessionHost &m_sessions;
};

} // namespace erp
