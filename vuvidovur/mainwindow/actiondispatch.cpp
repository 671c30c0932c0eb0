/*
 * Maps action codes to slots of three parallel tables: the fixed menu entries, the handlers and
 * the update rules. Each public function first turns the code into an index through IndexOf and
 * backs out with false, -1, an empty text or no action when there is none. Handlers and rules can
 * be set in either order, since a rule counts only once a handler exists.
 */
#include "vuvidovur/mainwindow/actiondispatch.h"

namespace {

struct ActionEntry
{
    int commandId;
    const char *menuText;
};

// By code / 10 - 1: the menu command that runs the action.
constexpr ActionEntry kActions[ActionDispatch::CodeCount] = {
    {32778, "Cu&t"},
    {32779, "&Copy"},
    {32780, "&Paste"},
    {32781, "&Interrupt"},
    {32782, "&Remove Interruption"},
    {32783, "&Appointment"},
    {32784, "R&emove Appointment"},
    {32787, "Unassi&gn"},
    {32785, "Re&lease"},
    {32786, "&Transfer"},
    {32802, "Service Order &Activities"},
    {32804, "Activity D&etails"},
    {32801, "Service &Orders"},
    {32803, "Order &Details"},
    {32828, "&Engineers"},
    {32805, "&Material Requirement Lines"},
    {32806, "&Labor Requirement Lines"},
    {32807, "O&ther Requirement Lines"},
    {32837, "Order &Progress"},
};

} // namespace

int ActionDispatch::IndexOf(int code)
{
    // Code 190 gives index 18, the last one; 200 is beyond the table, 15 is no multiple of ten,
    // and 0 or negative codes stop at the first test.
    if (code < CodeStep || code % CodeStep != 0 || code / CodeStep > CodeCount)
        return -1;
    return code / CodeStep - 1;
}

bool ActionDispatch::Register(int code, Handler handler)
{
    const int index = IndexOf(code);
    if (index < 0)
        return false;
    // A second registration replaces the first, and an empty handler makes the code unregistered
    // again.
    m_handlers[index] = std::move(handler);
    return true;
}

bool ActionDispatch::IsRegistered(int code) const
{
    const int index = IndexOf(code);
    return index >= 0 && bool(m_handlers[index]);
}

bool ActionDispatch::SetUpdateRule(int code, UpdateRule rule)
{
    const int index = IndexOf(code);
    if (index < 0)
        return false;
    m_updateRules[index] = std::move(rule);
    return true;
}

bool ActionDispatch::IsEnabled(int code) const
{
    if (!IsRegistered(code))
        return false;
    // IsRegistered has already proved the code valid, so the index cannot be -1 here.
    const UpdateRule &rule = m_updateRules[IndexOf(code)];
    return !rule || rule();
}

void ActionDispatch::Execute(int code) const
{
    const int index = IndexOf(code);
    if (index >= 0 && m_handlers[index])
        m_handlers[index]();
}

int ActionDispatch::CommandId(int code)
{
    const int index = IndexOf(code);
    return index < 0 ? -1 : kActions[index].commandId;
}

QString ActionDispatch::MenuText(int code)
{
    const int index = IndexOf(code);
    return index < 0 ? QString() : QString::fromUtf8(kActions[index].menuText);
}
