#pragma once

#include <QString>

#include <array>
#include <functional>

// The planning actions and ERP session starts on the selection, one handler per action code.
// The menu, the chart's context menus and the queue's context menu all reach an action
// through its code, so one handler serves them all. The planning actions register their
// handlers here; a code without a handler, or one outside the table, does nothing.
//
// A code may also have an update rule: whether the main window's menu bar and accelerators
// offer the action now. The context menus decide their items themselves.
class ActionDispatch
{
public:
    // The action codes: multiples of ten from 10 to 190.
    enum Code {
        Cut = 10,
        Copy = 20,
        Paste = 30,
        Interrupt = 40,
        RemoveInterruption = 50,
        Appointment = 60,
        RemoveAppointment = 70,
        Unassign = 80,
        Release = 90,
        Transfer = 100,
        ServiceOrderActivities = 110,
        ActivityDetails = 120,
        ServiceOrders = 130,
        OrderDetails = 140,
        Engineers = 150,
        MaterialRequirementLines = 160,
        LaborRequirementLines = 170,
        OtherRequirementLines = 180,
        OrderProgress = 190,
    };
    static constexpr int CodeStep = 10;
    static constexpr int CodeCount = 19;

    using Handler = std::function<void()>;
    using UpdateRule = std::function<bool()>;

    // Makes `handler` the action of `code`; false (and nothing registered) for a code that is
    // not in the table.
    bool Register(int code, Handler handler);
    // True when the code is in the table and has a handler.
    bool IsRegistered(int code) const;
    // Makes `rule` decide whether the menu bar offers the code's action; false (and nothing
    // set) for a code that is not in the table.
    bool SetUpdateRule(int code, UpdateRule rule);
    // True when the code has a handler and its update rule, if it has one, allows it now.
    bool IsEnabled(int code) const;
    // Runs the code's handler and returns when it returns; any other code does nothing.
    void Execute(int code) const;

    // The command id and menu text of a code's menu entry; -1 and empty for other codes.
    static int CommandId(int code);
    static QString MenuText(int code);

    // The index of a code in the table, or -1.
    static int IndexOf(int code);

private:
    std::array<Handler, CodeCount> m_handlers;
    std::array<UpdateRule, CodeCount> m_updateRules;
};
