/*
 * Runs a planning function from its call text and reports the outcome as a CallResult. The run
 * method checks library, syntax, function name and arguments in that order, then loads the service
 * parameters and calls the handler inside a store transaction. The handlers come from one
 * catalogue joined from three lists, and their argument letters drive the checks.
 */
#include "erp/functions.h"

#include "erp/functioncontext.h"
#include "erp/recordtext.h"

#include <QElapsedTimer>

#include <cmath>
#include <limits>

namespace erp {
namespace {

const std::vector<FunctionSpec> &catalogue()
{
    static const std::vector<FunctionSpec> all = [] {
        std::vector<FunctionSpec> specs = planningFunctions();
        for (auto part : {readerFunctions(), sessionFunctions()})
            specs.insert(specs.end(), part.begin(), part.end());
        return specs;
    }();
    return all;
}

// Names are matched exactly; with a duplicate the first would win, planning functions before
// reader and session ones.
const FunctionSpec *lookup(const QString &name)
{
    for (const FunctionSpec &spec : catalogue())
        if (name == QLatin1String(spec.name))
            return &spec;
    return nullptr;
}

// The moments a call may carry, as seconds since 1970: 1 Jan 0001 to 31 Dec 9999.
constexpr qint64 kFirstMoment = -62135596800;
constexpr qint64 kLastMoment = 253402300799;

bool isIntegerIn(const CallArgument &arg, qint64 low, qint64 high)
{
    // Quoted text is refused even when it holds digits.
    if (arg.kind == CallArgument::Kind::Text)
        return false;
    bool ok = false;
    const qint64 value = arg.value.toLongLong(&ok); // refuses points, exponents and overflow
    return ok && value >= low && value <= high;
}

bool isFiniteNumber(const CallArgument &arg)
{
    if (arg.kind == CallArgument::Kind::Text)
        return false;
    bool ok = false;
    return std::isfinite(arg.value.toDouble(&ok)) && ok;
}

bool argumentFits(char kind, const CallArgument &arg)
{
    switch (kind) {
    case 'C':
    case 'I': return isIntegerIn(arg, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case 'S': return isIntegerIn(arg, kFirstMoment, kLastMoment);
    case 'N':
    case 'M': return isFiniteNumber(arg);
    case 'T':
    case 'O': return arg.kind == CallArgument::Kind::Text;
    default: return false;
    }
}

bool argumentsFit(const FunctionSpec &spec, const ParsedCall &call)
{
    const QLatin1String kinds(spec.arguments);
    if (int(call.arguments.size()) != kinds.size())
        return false;
    for (int i = 0; i < kinds.size(); ++i) {
        if (!argumentFits(kinds[i].toLatin1(), call.arguments[i]))
            return false;
    }
    return true;
}

// The caller gets its own call text back, with no outputs filled in.
CallResult failed(int status, const QString &callText)
{
    return CallResult{status, QStringLiteral("-1"), callText, status};
}

} // namespace

void CallArguments::setNumber(int index, double value)
{
    m_outputs[index] = decimalText(value);
}

FunctionRunner::FunctionRunner(Store &store, SessionHost &sessions) : m_store(store), m_sessions(sessions)
{
}

QStringList FunctionRunner::functionNames()
{
    QStringList names;
    for (const FunctionSpec &spec : catalogue())
        names << QLatin1String(spec.name);
    return names;
}

CallResult FunctionRunner::run(const QString &library, const QString &callText, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    if (library != kPlanningLibrary)
        return failed(CallUnknownFunction, callText);
    const auto call = CallTextParser::parse(callText);
    if (!call)
        return failed(CallMalformed, callText);
    const FunctionSpec *spec = call->prefix == kPlanningCallPrefix ? lookup(call->function) : nullptr;
    if (!spec)
        return failed(CallUnknownFunction, callText);
    if (!argumentsFit(*spec, *call))
        return failed(CallBadArguments, callText);

    try {
        std::optional<Row> parameters;
        // argumentsFit has already proved that a leading C has a matching 32-bit argument, so
        // reading it here needs no further check.
        if (spec->arguments[0] == 'C') {
            parameters = m_store.find(table::serviceParameters(), {call->arguments[0].value.toLongLong()});
            if (!parameters)
                return failed(CallUnknownCompany, callText);
        } else {
            // Without a company argument the first parameter row is used, or a blank row when the
            // table is empty, so the handler still gets a Row.
            const auto all = m_store.select(table::serviceParameters());
            parameters = all.empty() ? Row(table::serviceParameters()) : all.front();
        }

        Store::Transaction transaction(m_store);
        CallArguments args(callText, *call);
        FunctionContext context{m_store, m_sessions, args, *parameters, timeoutMs};
        spec->handler(context);
        // The handler is not interrupted; its time is checked once it returns, before the commit.
        // With a limit of 5000, 5000 ms passes and 5001 fails, while 0 turns this clock check off.
        if (context.timedOut || (timeoutMs > 0 && clock.elapsed() > timeoutMs))
            return failed(CallTimedOut, callText);
        transaction.commit();
        return CallResult{CallDone, context.returnValue, args.filledText(), 0};
    } catch (const StoreError &) {
        // Covers the parameter lookup, the handler and the commit; exceptions of other types pass
        // on to the caller.
        return failed(CallStoreFailure, callText);
    }
}

} // namespace erp
