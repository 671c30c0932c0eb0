#pragma once

// What a dispatcher does on a board program with the keyboard, through the test's X server.

#include "tests/fixtures/app/displaydispatcher.h"

#include <gtest/gtest.h>

namespace actionflow {

// Find (Ctrl+F) on the board's chart: the order's bar becomes the chart's selection.
inline ::testing::AssertionResult FindOnChart(const vtxtest::DisplayDispatcher &dispatcher, qint64 pid,
                                              const QString &window, const QString &orno)
{
    if (!dispatcher.Activate(window))
        return ::testing::AssertionFailure() << "the board's window cannot be activated";
    // A click into the chart makes it the active view.
    if (!dispatcher.Click(window, 640, 300) || !dispatcher.Keys({QStringLiteral("ctrl+f")}))
        return ::testing::AssertionFailure() << "no click or key reached the board";
    const QString find = dispatcher.AwaitWindow(pid, {window}, QStringLiteral("^Find$"));
    if (find.isEmpty())
        return ::testing::AssertionFailure() << "no Find dialog: " << dispatcher.Shown(pid).toStdString();
    if (!dispatcher.Activate(find) || !dispatcher.Type(orno) || !dispatcher.Keys({QStringLiteral("Return")}))
        return ::testing::AssertionFailure() << "the Find dialog took no keys";
    if (!vtxtest::WaitFor([&] { return dispatcher.WindowsOf(pid, QStringLiteral("^Find$")).isEmpty(); }, 20000))
        return ::testing::AssertionFailure() << orno.toStdString() << " was not found";
    if (!dispatcher.Activate(window))
        return ::testing::AssertionFailure() << "the board's window cannot be activated again";
    return ::testing::AssertionSuccess();
}

} // namespace actionflow
