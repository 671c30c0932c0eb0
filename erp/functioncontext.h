#pragma once

#include "erp/functions.h"
#include "erp/sessionhost.h"
#include "erp/store.h"

#include <vector>

namespace erp {

// Planning statuses of orders and activities, and of planned activities.
namespace status {
inline constexpr int Free = 5, Planned = 10, Released = 15, Completed = 20, Costed = 23, Closed = 25, Canceled = 35;
inline constexpr int PlanFree = 5, PlanReleased = 10, PlanFinal = 15;
inline bool movable(int s)
{
    return s == Free || s == Planned || s == Released;
}
} // namespace status

// What one running function works with.
struct FunctionContext
{
    Store &store;
    SessionHost &sessions;
    CallArguments &args;
    const Row &parameters; // the service parameters of the call's company
    int timeoutMs;
    QString returnValue = QStringLiteral("0");
    bool timedOut = false;
};

using FunctionHandler = void (*)(FunctionContext &);

// One 4GL function: its name after the library prefix, its arguments and its handler.
// Argument letters: C company and I integer (both 32-bit), S a moment in seconds since
// 1970 (years 1 to 9999), N number (finite), T text, O text output (sent as blanks,
// filled by the function), M number that the function reads and writes back. An
// argument outside its letter's range fails the call with CallBadArguments.
struct FunctionSpec
{
    const char *name;
    const char *arguments;
    FunctionHandler handler;
};

std::vector<FunctionSpec> planningFunctions();
std::vector<FunctionSpec> readerFunctions();
std::vector<FunctionSpec> sessionFunctions();

} // namespace erp
