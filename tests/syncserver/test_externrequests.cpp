/*
 * Exercises ExternRequests, the calls through which boards ask for copies, against fakes for logon
 * state and launching. A request is checked first, then registered as a task, then launched;
 * refusals return 0 with a text in errMess, while accepted requests return the task id and leave
 * errMess alone. The task's status then follows what the runs report: 2 while work is open, 4 when
 * completed, 20 when failed and 999 when the id is unknown. The tests share one fixture whose
 * registry starts empty, so the first accepted request gets id 1.
 */
#include "syncserver/externrequests.h"

#include "tests/syncserver/fakes.h"

#include <gtest/gtest.h>

using namespace syncserver;
using syncserver::testing::CopyStartingParts;

namespace {

class RequestsFixture : public ::testing::Test, protected CopyStartingParts
{
protected:
    ExternRequests requests{logon, tasks, starter};
    // A marker value: tests compare against it to see that an accepted call does not write the
    // text.
    QString errMess = QStringLiteral("untouched");
};

enum class Call { Table, Set, EmployeeCalendar, Calendar };

struct RefusalCase
{
    const char *name;
    Call call;
    bool loggedOn;
    std::int32_t tableId;
    std::int32_t method;
    QString employee;
    QString calendar;
    QString expected;
};

class Refusals : public RequestsFixture, public ::testing::WithParamInterface<RefusalCase>
{
protected:
    // Maps one table row to one of the four request calls; fields that the chosen call does not
    // take are ignored.
    std::int32_t Run(const RefusalCase &c)
    {
        switch (c.call) {
        case Call::Table: return requests.CopyTable(c.tableId, c.method, errMess);
        // A valid pair (12, 2) goes first, so the refusal must come from checking the second pair
        // as well.
        case Call::Set: return requests.CopySetOfTables({12, c.tableId}, {2, c.method}, errMess);
        case Call::EmployeeCalendar: return requests.CopyCalendarOfEmployee(c.employee, c.calendar, c.method, errMess);
        case Call::Calendar: return requests.CopyCalendar(c.calendar, c.method, errMess);
        }
        // Reached only by a value outside the enum; -1 differs from the 0 that the test expects,
        // so such a case fails.
        return -1;
    }
};

const QString kE = QStringLiteral("E100");
const QString kC = QStringLiteral("CAL1");

TEST_P(Refusals, RefusedWithTheFirstFailingCheck)
{
    const RefusalCase &c = GetParam();
    // An empty start directory is what makes the requests see the server as not logged on.
    if (!c.loggedOn)
        logon.startDirectory.clear();
    EXPECT_EQ(Run(c), 0);
    EXPECT_EQ(errMess, c.expected);
    EXPECT_EQ(tasks.size(), 0u);
    EXPECT_TRUE(launcher.launched.empty());
    // Ids are handed out from 1, so 1 is still the next one if the refused request took none.
    EXPECT_EQ(tasks.NextTaskId(), 1) << "a refusal must not advance the counter";
}

// Several cases break more than one rule to pin the order: table or calendar data first, then
// method, then logon. "TableBeforeMethod" has table 20, method 3 and no logon, and must still
// answer with the table text. In "EmployeeEmptyWithCalendar" a valid calendar does not make up for
// the missing employee. Id 98 is refused by CopyTable, although calendar copies use it internally.
INSTANTIATE_TEST_SUITE_P(
    Order, Refusals,
    ::testing::Values(
        RefusalCase{"TableBeforeMethod", Call::Table, false, 20, 3, {}, {}, RequestTexts::kInvalidTable},
        RefusalCase{"TableZero", Call::Table, true, 0, 1, {}, {}, RequestTexts::kInvalidTable},
        RefusalCase{"MethodAlone", Call::Table, true, 5, 3, {}, {}, RequestTexts::kInvalidMethod},
        RefusalCase{"MethodBeforeLogon", Call::Table, false, 5, 0, {}, {}, RequestTexts::kInvalidMethod},
        RefusalCase{"TableNotLoggedOn", Call::Table, false, 12, 2, {}, {}, RequestTexts::kNotLoggedOn},
        RefusalCase{"CalendarIdIsNoTable", Call::Table, true, 98, 1, {}, {}, RequestTexts::kInvalidTable},
        RefusalCase{"SetSecondPairTable", Call::Set, false, 20, 3, {}, {}, RequestTexts::kInvalidTable},
        RefusalCase{"SetSecondPairMethod", Call::Set, false, 15, 3, {}, {}, RequestTexts::kInvalidMethod},
        RefusalCase{"SetNotLoggedOn", Call::Set, false, 15, 1, {}, {}, RequestTexts::kNotLoggedOn},
        RefusalCase{
            "EmployeeEmptyWithCalendar", Call::EmployeeCalendar, false, 0, 3, {}, kC, RequestTexts::kInvalidEmployee},
        RefusalCase{"EmployeeBlank",
                    Call::EmployeeCalendar,
                    true,
                    0,
                    1,
                    QStringLiteral("   "),
                    {},
                    RequestTexts::kInvalidEmployee},
        RefusalCase{"EmployeeWithSeparator",
                    Call::EmployeeCalendar,
                    true,
                    0,
                    1,
                    QStringLiteral("E1{}7"),
                    {},
                    RequestTexts::kInvalidEmployee},
        RefusalCase{"CalendarWithSeparator", Call::EmployeeCalendar, true, 0, 1, kE, QStringLiteral("{}"),
                    RequestTexts::kInvalidCalendar},
        RefusalCase{"EmployeeMethod", Call::EmployeeCalendar, false, 0, 3, kE, {}, RequestTexts::kInvalidMethod},
        RefusalCase{"EmployeeNotLoggedOn", Call::EmployeeCalendar, false, 0, 1, kE, kC, RequestTexts::kNotLoggedOn},
        RefusalCase{
            "CalendarBlank", Call::Calendar, false, 0, 3, {}, QStringLiteral(" "), RequestTexts::kInvalidCalendar},
        RefusalCase{"CalendarSeparator",
                    Call::Calendar,
                    true,
                    0,
                    1,
                    {},
                    QStringLiteral("A{}B"),
                    RequestTexts::kInvalidCalendar},
        RefusalCase{"CalendarMethod", Call::Calendar, false, 0, 3, {}, kC, RequestTexts::kInvalidMethod},
        RefusalCase{"CalendarNotLoggedOn", Call::Calendar, false, 0, 2, {}, kC, RequestTexts::kNotLoggedOn}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RequestsFixture, RefusalTextsReadAsTheBoardsExpect)
{
    // Compared character by character, including the CR LF break and the trailing space of the
    // first text.
    EXPECT_EQ(RequestTexts::kInvalidTable,
              "The request couldnot be carried out.\r\n Operation requested for invalid table ");
    EXPECT_EQ(RequestTexts::kNotLoggedOn,
              "The request couldnot be carried out.\r\n iVTX Server Application is found to be not running");
}

TEST_F(RequestsFixture, NoStartDirectoryMeansNotLoggedOn)
{
    // Blanks alone count as no directory, just like the empty string used in the refusal cases.
    logon.startDirectory = QStringLiteral("  ");
    EXPECT_EQ(requests.CopyTable(12, 2, errMess), 0);
    EXPECT_EQ(errMess, RequestTexts::kNotLoggedOn);
}

TEST_F(RequestsFixture, EmptySetIsRefusedAndShortMethodListFailsBeforeRegistering)
{
    EXPECT_EQ(requests.CopySetOfTables({}, {}, errMess), 0);
    EXPECT_EQ(errMess, RequestTexts::kNoTables);
    // Two tables but one method: the missing second method raises the exception before a task
    // exists, so the registry remains empty.
    EXPECT_THROW(requests.CopySetOfTables({12, 15}, {2}, errMess), SubscriptOutOfRange);
    EXPECT_EQ(tasks.size(), 0u);
}

TEST_F(RequestsFixture, AcceptedRequestsRegisterTasksAndStartEveryTableInOrder)
{
    EXPECT_EQ(requests.CopyTable(12, 2, errMess), 1);
    // Table 14 is named twice, with methods 2 and 1. It keeps the place of its first mention and
    // takes method 1, so the runs are 15/2, 14/1, 13/2; with the single copy before them that
    // makes four launches.
    EXPECT_EQ(requests.CopySetOfTables({15, 14, 13, 14}, {2, 2, 2, 1}, errMess), 2);
    EXPECT_EQ(errMess, "untouched");
    ASSERT_EQ(launcher.launched.size(), 4u) << "a table named twice is copied once";
    EXPECT_EQ(launcher.launched[0].taskId, 1);
    const std::pair<std::int32_t, std::int16_t> started[] = {{15, 2}, {14, 1}, {13, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(launcher.launched[i + 1].tableId, started[i].first) << i;
        EXPECT_EQ(launcher.launched[i + 1].method, started[i].second) << i << ": a whole copy covers the changes";
        EXPECT_EQ(launcher.launched[i + 1].taskId, 2);
    }
    // Three entries for four named tables, because the repeated table is merged before the task is
    // registered.
    EXPECT_EQ(tasks.Find(2)->size(), 3u);
    EXPECT_EQ(requests.IsCopyTaskComplete(2), 2);
}

TEST_F(RequestsFixture, EmployeeCalendarUsesTheTrimmedEngineerWhenTheCalendarIsBlank)
{
    const std::int32_t id =
        requests.CopyCalendarOfEmployee(QStringLiteral("  E100 "), QStringLiteral("   "), 1, errMess);
    ASSERT_EQ(id, 1);
    // Without a calendar the request is filed under id 99 and carries the employee; the entry
    // stays Requested because the fake launcher reports nothing back.
    const std::vector<StatusByTable> expected{{99, Requested}};
    EXPECT_EQ(*tasks.Find(id), expected);
    EXPECT_EQ(launcher.launched.at(0).calendarOrEmployee, "E100");

    // With a calendar given, id 98 is used and the trimmed calendar takes the employee's place in
    // the request.
    requests.CopyCalendarOfEmployee(kE, QStringLiteral(" CAL1 "), 2, errMess);
    EXPECT_EQ(launcher.launched.at(1).tableId, 98);
    EXPECT_EQ(launcher.launched.at(1).calendarOrEmployee, "CAL1");
}

TEST_F(RequestsFixture, StatusReportsFromRunsReachTheTask)
{
    const std::int32_t id = requests.CopyTable(12, 2, errMess);
    EXPECT_TRUE(requests.UpdateStatusByTable(id, 12, Started, errMess));
    EXPECT_EQ(requests.IsCopyTaskComplete(id), 2);
    EXPECT_TRUE(requests.UpdateStatusByTable(id, 12, Completed, errMess));
    EXPECT_EQ(requests.IsCopyTaskComplete(id), 4);
    // Table 3 was not registered with this task. The report is accepted, yet the overall status
    // stays at 4.
    EXPECT_TRUE(requests.UpdateStatusByTable(id, 3, failed, errMess));
    EXPECT_EQ(requests.IsCopyTaskComplete(id), 4);
    EXPECT_EQ(errMess, "untouched");
    // An unknown task id is the one case here that returns false and writes errMess.
    EXPECT_FALSE(requests.UpdateStatusByTable(77, 12, Completed, errMess));
    EXPECT_EQ(errMess, "Failed to update the status of table for task 77");
}

TEST_F(RequestsFixture, ALaunchFailureReachesTheCallerAndFailsTheTask)
{
    launcher.failNext = true;
    EXPECT_THROW(requests.CopyTable(12, 2, errMess), LaunchFailed);
    // The exception keeps the id from the caller, but the task was registered before the launch.
    // As the first task it has id 1, and it must read as failed and not stay open.
    EXPECT_EQ(requests.IsCopyTaskComplete(1), 20);
}

TEST_F(RequestsFixture, CleanKeepsRunningTasks)
{
    const std::int32_t running = requests.CopyTable(12, 2, errMess);
    const std::int32_t done = requests.CopyTable(15, 2, errMess);
    // Redundant settles the task just as a completed copy would, which makes it eligible for
    // cleaning.
    requests.UpdateStatusByTable(done, 15, Redundant, errMess);
    EXPECT_TRUE(requests.CleanRRCollection(errMess));
    EXPECT_EQ(requests.IsCopyTaskComplete(running), 2);
    EXPECT_EQ(requests.IsCopyTaskComplete(done), 999);
    // Closing removes a task even while its copy is still open, unlike the cleaning above.
    requests.CloseRemoteRequest(running);
    EXPECT_EQ(requests.IsCopyTaskComplete(running), 999);
}

} // namespace
