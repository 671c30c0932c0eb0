/*
 * Pins down how the task registry numbers tasks, merges the per-table statuses of a task into one
 * poll number, and drops tasks again. A task is registered with a list of table ids, receives
 * status reports by table, and is then polled by its id. Tests that need ids near the upper limit
 * move the counter there instead of registering that many tasks.
 */
#include "syncserver/taskregistry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace syncserver;

TEST(TaskRegistry, TaskIdsStartAtOneAndWrapAfterTheLargestId)
{
    TaskRegistry tasks;
    EXPECT_EQ(tasks.NextTaskId(), 1);
    EXPECT_EQ(tasks.NextTaskId(), 2);
    // The counter holds the last id given out, so one below the maximum yields the maximum next,
    // and the call after that starts again at 1.
    tasks.SetCounter(std::numeric_limits<std::int32_t>::max() - 1);
    EXPECT_EQ(tasks.NextTaskId(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(tasks.NextTaskId(), 1);
}

TEST(TaskRegistry, AfterAWrapAStillRegisteredIdIsSkipped)
{
    TaskRegistry tasks;
    EXPECT_EQ(tasks.RegisterNewTask({12}), 1);
    EXPECT_EQ(tasks.RegisterNewTask({15}), 2);
    // The next id would wrap to 1, but 1 and 2 are still registered, so the third task gets 3 and
    // task 1 keeps its table 12.
    tasks.SetCounter(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(tasks.RegisterNewTask({14}), 3);
    ASSERT_NE(tasks.Find(1), nullptr);
    EXPECT_EQ(tasks.Find(1)->front().TableID, 12);
}

struct PollCase
{
    const char *name;
    std::vector<std::int32_t> statuses;
    int poll;
};

class TaskPolls : public ::testing::TestWithParam<PollCase>
{
};

TEST_P(TaskPolls, CombinedStatus)
{
    const PollCase &c = GetParam();
    TaskRegistry tasks;
    std::vector<std::int32_t> tables;
    // Tables are numbered from 1 in the order of the statuses, so each status is reported for a
    // table of its own.
    for (std::size_t i = 0; i < c.statuses.size(); ++i)
        tables.push_back(static_cast<std::int32_t>(i + 1));
    const std::int32_t id = tasks.RegisterNewTask(tables);
    for (std::size_t i = 0; i < c.statuses.size(); ++i)
        ASSERT_TRUE(tasks.UpdateStatusByTable(id, tables[i], c.statuses[i]));
    EXPECT_EQ(tasks.GetTaskStatus(id), c.poll);
}

// One entry still Requested or Started makes the poll 2, whatever stands beside it. Otherwise the
// finished entries combine: 4 as the base, 8 more if one is Redundant, 16 more if one failed. So
// Completed, failed and Redundant give 4 + 8 + 16 = 28. Values outside the known statuses add
// nothing, and alone they poll as 0.
INSTANTIATE_TEST_SUITE_P(Combinations, TaskPolls,
                         ::testing::Values(PollCase{"AllRequested", {Requested, Requested}, 2},
                                           PollCase{"StartedAfterFailed", {failed, Started}, 2},
                                           PollCase{"RequestedAfterCompleted", {Completed, Requested}, 2},
                                           PollCase{"Completed", {Completed}, 4},
                                           PollCase{"CompletedAndRedundant", {Completed, Redundant}, 4},
                                           PollCase{"AllRedundant", {Redundant, Redundant}, 12},
                                           PollCase{"FailedAndRedundant", {Redundant, failed}, 28},
                                           PollCase{"FailedAndCompleted", {failed, Completed}, 20},
                                           PollCase{"FailedCompletedRedundant", {Completed, failed, Redundant}, 28},
                                           PollCase{"AllZero", {0, 0}, 0}, PollCase{"UnknownValuesOnly", {3, 5}, 0},
                                           PollCase{"UnknownBesideCompleted", {7, Completed}, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TaskRegistry, UnknownTaskPolls999)
{
    TaskRegistry tasks;
    EXPECT_EQ(tasks.GetTaskStatus(1), 999);
    tasks.RegisterNewTask({1});
    EXPECT_EQ(tasks.GetTaskStatus(0), 999);
    EXPECT_EQ(tasks.GetTaskStatus(2), 999);
}

TEST(TaskRegistry, UpdateSetsEveryEntryOfTheTableAndIgnoresOtherTables)
{
    TaskRegistry tasks;
    const std::int32_t id = tasks.RegisterNewTask({12, 15, 12});
    EXPECT_TRUE(tasks.UpdateStatusByTable(id, 12, Started));
    // Table 5 is not part of the task, yet the result is true: it tells whether the task exists,
    // not whether an entry changed.
    EXPECT_TRUE(tasks.UpdateStatusByTable(id, 5, Completed));
    const std::vector<StatusByTable> expected{{12, Started}, {15, Requested}, {12, Started}};
    EXPECT_EQ(*tasks.Find(id), expected);
    EXPECT_FALSE(tasks.UpdateStatusByTable(id + 1, 12, Completed));
}

TEST(TaskRegistry, SettlingTouchesOnlyEntriesStillWaitingForAReport)
{
    TaskRegistry tasks;
    const std::int32_t id = tasks.RegisterNewTask({12, 15});
    tasks.UpdateStatusByTable(id, 15, Completed);
    // Table 12 is still Requested and becomes failed, while 15 has already reported and keeps
    // Completed; the pair then polls as 20.
    tasks.SettleUnreported(id, 12, failed);
    tasks.SettleUnreported(id, 15, failed);
    EXPECT_EQ(tasks.GetTaskStatus(id), 20);
    tasks.SettleUnreported(id + 7, 12, failed); // no such task: nothing happens
}

TEST(TaskRegistry, CleanRemovesFinishedTasksOnlyAndCloseRemovesOne)
{
    TaskRegistry tasks;
    const std::int32_t running = tasks.RegisterNewTask({12});
    const std::int32_t done = tasks.RegisterNewTask({15});
    const std::int32_t closed = tasks.RegisterNewTask({14});
    tasks.UpdateStatusByTable(done, 15, Completed);
    // This task has had no report, so CleanFinished would leave it; only the explicit close
    // removes it. Closing the unknown id 4711 has no effect.
    tasks.CloseRemoteRequest(closed);
    tasks.CloseRemoteRequest(4711);
    tasks.CleanFinished();
    EXPECT_TRUE(tasks.Contains(running));
    EXPECT_FALSE(tasks.Contains(done));
    EXPECT_FALSE(tasks.Contains(closed));
}
