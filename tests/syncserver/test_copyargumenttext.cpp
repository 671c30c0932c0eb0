/*
 * Checks the text handed to a data-copy run, which is nine fields joined by "{}". Each
 * parameterised case sends one request through ExternRequests or straight to CopyJobStarter, and
 * the fake launcher keeps the resulting CopyRequest, whose text is compared as a whole. A separate
 * test calls BuildCopyArgumentText directly to show that a value containing the separator ends in
 * an exception.
 */
#include "syncserver/externrequests.h"

#include "tests/syncserver/fakes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace syncserver;
using syncserver::testing::CopyStartingParts;
using syncserver::testing::LoggedOnState;

namespace {

struct CallerCase
{
    // gtest appends this to the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    DatabasePlatform platform;
    // Takes both objects because the two Console cases bypass ExternRequests and start the job on
    // the starter with task id -1.
    std::function<void(ExternRequests &, CopyJobStarter &)> call;
    QString expected;
};

class ArgumentTextOfEachCaller : public ::testing::TestWithParam<CallerCase>, protected CopyStartingParts
{
protected:
    // The references stay valid because the CopyStartingParts base is built before this member and
    // destroyed after it.
    ExternRequests requests{logon, tasks, starter};
};

// The expected text is kHead, table, method, kLogAndBus, then task id, employee or calendar, and
// platform. For CopyTable that means table 12, method 2, task 1, an empty field and a final 1; the
// Oracle cases end in 2.
const QString kHead = QStringLiteral("DSN=vtxplan;UID=planner;{}vtx{}");
const QString kLogAndBus = QStringLiteral("{}/var/log/vtx{}cn=erp, o=velm{}");

TEST_P(ArgumentTextOfEachCaller, NineFieldsWithoutThePassword)
{
    const CallerCase &c = GetParam();
    logon.platform = c.platform;

    c.call(requests, starter);

    // Stops the test when nothing was launched, because front() on an empty list is undefined.
    ASSERT_EQ(launcher.launched.size(), 1u);
    const QString text = launcher.launched.front().argumentText;
    EXPECT_EQ(text, c.expected);
    // An empty eighth field still counts, so a request without a calendar also splits into nine.
    EXPECT_EQ(SplitCopyArgumentText(text).size(), 9);
    EXPECT_FALSE(text.contains(logon.password));
}

INSTANTIATE_TEST_SUITE_P(
    Callers, ArgumentTextOfEachCaller,
    ::testing::Values(CallerCase{"CopyTable", DatabasePlatform::SqlServer,
                                 [](ExternRequests &r, CopyJobStarter &) {
                                     QString e;
                                     r.CopyTable(12, 2, e);
                                 },
                                 kHead + "12{}2" + kLogAndBus + "1{}{}1"},
                      CallerCase{"CopySetOfTables", DatabasePlatform::Oracle,
                                 [](ExternRequests &r, CopyJobStarter &) {
                                     QString e;
                                     r.CopySetOfTables({15}, {1}, e);
                                 },
                                 kHead + "15{}1" + kLogAndBus + "1{}{}2"},
                      CallerCase{"CopyCalendarOfEmployeeEngineer", DatabasePlatform::SqlServer,
                                 [](ExternRequests &r, CopyJobStarter &) {
                                     QString e;
                                     r.CopyCalendarOfEmployee(QStringLiteral(" E100 "), QString(), 1, e);
                                 },
                                 kHead + "99{}1" + kLogAndBus + "1{}E100{}1"},
                      CallerCase{"CopyCalendarOfEmployeeCalendar", DatabasePlatform::SqlServer,
                                 [](ExternRequests &r, CopyJobStarter &) {
                                     QString e;
                                     r.CopyCalendarOfEmployee(QStringLiteral("E100"), QStringLiteral(" CAL 1 "), 2, e);
                                 },
                                 kHead + "98{}2" + kLogAndBus + "1{}CAL 1{}1"},
                      CallerCase{"CopyCalendar", DatabasePlatform::Oracle,
                                 [](ExternRequests &r, CopyJobStarter &) {
                                     QString e;
                                     r.CopyCalendar(QStringLiteral("CAL1"), 1, e);
                                 },
                                 kHead + "98{}1" + kLogAndBus + "1{}CAL1{}2"},
                      CallerCase{"ConsoleFullTableSync", DatabasePlatform::SqlServer,
                                 [](ExternRequests &, CopyJobStarter &s) { s.StartCopyJob(9, 1, -1, QString()); },
                                 kHead + "9{}1" + kLogAndBus + "-1{}{}1"},
                      CallerCase{"ConsoleChangedDataSync", DatabasePlatform::SqlServer,
                                 [](ExternRequests &, CopyJobStarter &s) { s.StartCopyJob(19, 2, -1, QString()); },
                                 kHead + "19{}2" + kLogAndBus + "-1{}{}1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CopyArgumentText, AValueHoldingTheSeparatorIsNeverWritten)
{
    LogonState logon = LoggedOnState();
    logon.logDirectory = QStringLiteral("/tmp/a{}b");
    EXPECT_THROW(BuildCopyArgumentText(logon, 12, 2, 1, QString()), FieldSeparatorInValue);
    // Restores the log directory, so the next throw can come only from the employee value.
    logon = LoggedOnState();
    EXPECT_THROW(BuildCopyArgumentText(logon, 99, 1, 1, QStringLiteral("E{}1")), FieldSeparatorInValue);
    // Braces with something between them are not the separator.
    EXPECT_NO_THROW(BuildCopyArgumentText(logon, 99, 1, 1, QStringLiteral("E{1}")));
}

} // namespace
