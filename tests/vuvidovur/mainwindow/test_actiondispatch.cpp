/*
 * Checks the table that maps the board's action codes to handlers, update rules and menu commands.
 * Valid codes run from Cut to OrderProgress in steps of CodeStep, and other values are refused on
 * registration and ignored on execution. Handlers and rules are registered separately: a handler
 * decides whether a code runs, while a rule only affects whether the action is offered.
 */
#include "vuvidovur/mainwindow/actiondispatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ActionDispatch, EveryCodeOfTheTableRunsItsOwnHandlerAndNothingElseRunsAny)
{
    ActionDispatch dispatch;
    std::vector<int> ran;
    // The code is captured by value, so each handler records its own code and not the last value
    // of the loop.
    for (int code = ActionDispatch::Cut; code <= ActionDispatch::OrderProgress; code += ActionDispatch::CodeStep)
        ASSERT_TRUE(dispatch.Register(code, [&ran, code] { ran.push_back(code); })) << code;

    for (int code = ActionDispatch::Cut; code <= ActionDispatch::OrderProgress; code += ActionDispatch::CodeStep) {
        ran.clear();
        dispatch.Execute(code);
        // Comparing the whole list catches a second handler running as well as the wrong one.
        EXPECT_EQ(ran, std::vector<int>{code});
    }
    ran.clear();
    // None of these values is in the table, though some lie between or beyond its codes; each must
    // be ignored quietly.
    for (int code : {0, 5, 15, 195, 200, -10, 1000})
        dispatch.Execute(code);
    EXPECT_TRUE(ran.empty());
}

TEST(ActionDispatch, CodesOutsideTheTableCannotBeRegisteredAndUnregisteredCodesDoNothing)
{
    ActionDispatch dispatch;
    int calls = 0;
    for (int code : {0, 9, 15, 200, -10})
        EXPECT_FALSE(dispatch.Register(code, [&calls] { ++calls; })) << code;
    EXPECT_FALSE(dispatch.IsRegistered(ActionDispatch::Unassign));
    dispatch.Execute(ActionDispatch::Unassign);
    EXPECT_EQ(calls, 0);
    dispatch.Register(ActionDispatch::Unassign, [&calls] { ++calls; });
    EXPECT_TRUE(dispatch.IsRegistered(ActionDispatch::Unassign));
    dispatch.Execute(ActionDispatch::Unassign);
    EXPECT_EQ(calls, 1);
}

TEST(ActionDispatch, AnUpdateRuleDecidesWhetherARegisteredActionIsOffered)
{
    ActionDispatch dispatch;
    bool allowed = false;
    EXPECT_FALSE(dispatch.SetUpdateRule(15, [] { return true; }));
    // A rule can be set before its handler exists. It captures the flag by reference, so each
    // later change of the flag must show in the next IsEnabled, which means the answer can't be
    // cached.
    EXPECT_TRUE(dispatch.SetUpdateRule(ActionDispatch::OrderDetails, [&allowed] { return allowed; }));
    // Without a handler nothing is offered, whatever the rule says.
    allowed = true;
    EXPECT_FALSE(dispatch.IsEnabled(ActionDispatch::OrderDetails));

    int calls = 0;
    dispatch.Register(ActionDispatch::OrderDetails, [&calls] { ++calls; });
    dispatch.Register(ActionDispatch::Transfer, [&calls] { ++calls; });
    EXPECT_TRUE(dispatch.IsEnabled(ActionDispatch::OrderDetails));
    allowed = false;
    EXPECT_FALSE(dispatch.IsEnabled(ActionDispatch::OrderDetails));
    EXPECT_TRUE(dispatch.IsEnabled(ActionDispatch::Transfer)); // no rule: always offered
    // The rule only decides what is offered; the context menus still run the code.
    dispatch.Execute(ActionDispatch::OrderDetails);
    EXPECT_EQ(calls, 1);
}

TEST(ActionDispatch, EachCodeNamesItsMenuCommand)
{
    struct Case
    {
        int code;
        int commandId;
        const char *text;
    };
    // The ampersand marks the menu's shortcut letter and is part of the expected text. The last
    // case is a code outside the table, which gives -1 as its command.
    const Case cases[] = {
        {ActionDispatch::Cut, 32778, "Cu&t"},
        {ActionDispatch::Unassign, 32787, "Unassi&gn"},
        {ActionDispatch::Release, 32785, "Re&lease"},
        {ActionDispatch::OrderProgress, 32837, "Order &Progress"},
        {15, -1, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ActionDispatch::CommandId(c.code), c.commandId) << c.code;
        EXPECT_EQ(ActionDispatch::MenuText(c.code), QString::fromUtf8(c.text)) << c.code;
    }
}

} // namespace
