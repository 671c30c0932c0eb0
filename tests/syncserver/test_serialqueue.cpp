/*
 * Tests CopyJobStarter with serial copying on, where table copies wait in SerialCopyQueue, and
 * with it off, where they launch at once. A queued request gets a slot from its table and method,
 * and QueueMonitorTick launches at most one due request per call, provided the probe finds no
 * table in use. Time comes from a fake clock that the tests advance by hand, since a request is
 * not due in the second it was queued. The fake launcher records the runs, and the task registry
 * shows how dropped or failed requests are settled.
 */
#include "syncserver/copyjobstarter.h"

#include "tests/syncserver/fakes.h"

#include <gtest/gtest.h>

#include <map>

using namespace syncserver;
using syncserver::testing::CopyStartingParts;
using syncserver::testing::FixedTableUse;

namespace {

class SerialCopying : public ::testing::Test, protected CopyStartingParts
{
protected:
    SerialCopying()
    {
        // Records the latest waiting state reported for each table, so tests can see marks being
        // set and cleared.
        queue.SetWaitingChanged([this](std::int32_t table, bool waiting) { bold[table] = waiting; });
        starter.SetSerialCopying(true);
    }

    std::vector<std::pair<std::int32_t, std::int16_t>> Launched() const
    {
        std::vector<std::pair<std::int32_t, std::int16_t>> result;
        for (const CopyRequest &r : launcher.launched)
            result.emplace_back(r.tableId, r.method);
        return result;
    }

    // Ticks until the queue launches nothing more, one second apart.
    void DrainQueue()
    {
        // The clock moves 3 seconds before each tick, so waiting requests are due. Slots run up to
        // 38 (19 tables, two methods) and each tick starts one run, so 40 ticks empty even a full
        // queue.
        for (int i = 0; i < 40; ++i) {
            clock.Advance(3);
            starter.QueueMonitorTick(probe);
        }
    }

    FixedTableUse probe;
    std::map<std::int32_t, bool> bold;
};

TEST(SerialCopyQueueSlots, WholeTableCopiesFirstThenChangedData)
{
    EXPECT_EQ(SerialCopyQueue::SlotOf(1, 1), 1);
    EXPECT_EQ(SerialCopyQueue::SlotOf(19, 1), 19);
    EXPECT_EQ(SerialCopyQueue::SlotOf(1, 2), 20);
    // Method 1 uses the table id itself and method 2 adds 19, so table 12 gives 12 + 19 = 31. Slot
    // 0 means the request cannot be queued.
    EXPECT_EQ(SerialCopyQueue::SlotOf(12, 2), 31);
    EXPECT_EQ(SerialCopyQueue::SlotOf(98, 1), 0);
    EXPECT_EQ(SerialCopyQueue::SlotOf(0, 1), 0);
}

TEST_F(SerialCopying, DuplicateIsDroppedAndItsTaskSettledRedundant)
{
    const std::int32_t first = tasks.RegisterNewTask({12});
    const std::int32_t second = tasks.RegisterNewTask({12});
    starter.StartCopyJob(12, 2, first, QString());
    starter.StartCopyJob(12, 2, second, QString());
    EXPECT_TRUE(launcher.launched.empty());
    // The dropped request is settled as redundant (12) at once, while the first stays open until
    // its run.
    EXPECT_EQ(tasks.GetTaskStatus(second), 12);
    EXPECT_EQ(tasks.GetTaskStatus(first), 2);
    DrainQueue();
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(launcher.launched.front().taskId, first);
}

TEST_F(SerialCopying, ADuplicateWithinOneTaskLeavesTheTaskToTheWaitingRun)
{
    const std::int32_t id = tasks.RegisterNewTask({12, 12});
    starter.StartCopyJob(12, 2, id, QString());
    // Same task as the waiting request: settling it as redundant here would close a task whose run
    // is still to come.
    starter.StartCopyJob(12, 2, id, QString());
    EXPECT_EQ(tasks.GetTaskStatus(id), 2);
}

TEST_F(SerialCopying, OldestFirstAndNothingDueInTheCurrentSecond)
{
    starter.StartCopyJob(12, 2, -1, QString());
    clock.Advance(1);
    // Table 12 can wait once per method. This request has the lower slot, 12 against 31, yet must
    // run second because it is newer.
    starter.StartCopyJob(12, 1, -1, QString());
    EXPECT_TRUE(bold[12]);
    starter.QueueMonitorTick(probe); // the second request was queued in this second
    clock.Advance(1);
    starter.QueueMonitorTick(probe);
    starter.QueueMonitorTick(probe);
    EXPECT_EQ(Launched(), (std::vector<std::pair<std::int32_t, std::int16_t>>{{12, 2}, {12, 1}}));
    EXPECT_FALSE(bold[12]);
}

TEST_F(SerialCopying, TiesGoToTheLowerSlotAndOneRunPerTick)
{
    // Both are queued in the same second, so age cannot decide and slot 15 wins over slot 20.
    starter.StartCopyJob(1, 2, -1, QString()); // slot 20
    starter.StartCopyJob(15, 1, -1, QString()); // slot 15
    clock.Advance(1);
    EXPECT_TRUE(starter.QueueMonitorTick(probe));
    EXPECT_EQ(Launched(), (std::vector<std::pair<std::int32_t, std::int16_t>>{{15, 1}}));
    EXPECT_TRUE(starter.QueueMonitorTick(probe));
    EXPECT_EQ(Launched().back(), (std::pair<std::int32_t, std::int16_t>{1, 2}));
    // False also tells the caller that the queue had nothing left to start.
    EXPECT_FALSE(starter.QueueMonitorTick(probe));
}

TEST_F(SerialCopying, NothingIsLaunchedWhileATableIsInUse)
{
    starter.StartCopyJob(12, 2, -1, QString());
    probe.inUse = true;
    // Forty busy ticks must neither launch nor drop the request.
    DrainQueue();
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_TRUE(bold[12]);
    probe.inUse = false;
    DrainQueue();
    EXPECT_EQ(launcher.launched.size(), 1u);
}

TEST_F(SerialCopying, AProbeErrorCountsAsBusy)
{
    class FailingProbe : public TableUseProbe
    {
    public:
        bool AnyTableInUse() override { throw std::runtime_error("database gone"); }
    } failing;
    QString reported;
    starter.SetFailureReporter([&](const QString &text) { reported = text; });
    starter.StartCopyJob(12, 2, -1, QString());
    // Makes the request due, so only the probe's exception can hold it back.
    clock.Advance(5);
    EXPECT_FALSE(starter.QueueMonitorTick(failing));
    EXPECT_EQ(reported, "database gone");
    EXPECT_FALSE(queue.IsEmpty());
}

TEST_F(SerialCopying, TurningSerialOffDiscardsAndFailsTheWaitingTasks)
{
    const std::int32_t id = tasks.RegisterNewTask({12, 15});
    starter.StartCopyJob(12, 2, id, QString());
    starter.StartCopyJob(15, 2, id, QString());
    starter.SetSerialCopying(false);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(bold[12]);
    EXPECT_FALSE(bold[15]);
    EXPECT_EQ(tasks.GetTaskStatus(id), 20);
    starter.SetSerialCopying(true);
    // Switching serial copying on again must not bring the discarded requests back.
    DrainQueue();
    EXPECT_TRUE(launcher.launched.empty());
}

TEST_F(SerialCopying, CalendarRequestsRunAtOnce)
{
    const std::int32_t id = tasks.RegisterNewTask({99});
    starter.StartCopyJob(99, 1, id, QStringLiteral("E100"));
    // Ids 98 and 99 have no slot, so calendar copies launch without a tick even in serial mode.
    starter.StartCopyJob(98, 1, id, QStringLiteral("CAL1"));
    EXPECT_EQ(Launched(), (std::vector<std::pair<std::int32_t, std::int16_t>>{{99, 1}, {98, 1}}));
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(SerialCopying, AQueuedRunThatCannotStartFailsItsTask)
{
    QString reported;
    starter.SetFailureReporter([&](const QString &text) { reported = text; });
    const std::int32_t id = tasks.RegisterNewTask({12});
    starter.StartCopyJob(12, 2, id, QString());
    launcher.failNext = true;
    clock.Advance(1);
    // No requester is waiting during a tick, so the launch error goes to the failure reporter and
    // the task instead of being thrown.
    EXPECT_FALSE(starter.QueueMonitorTick(probe));
    EXPECT_EQ(tasks.GetTaskStatus(id), 20);
    EXPECT_FALSE(reported.isEmpty());
}

class DirectCopying : public ::testing::Test, protected CopyStartingParts
{
};

TEST_F(DirectCopying, LaunchesAtOnceWithoutTheQueue)
{
    starter.StartCopyJob(12, 2, -1, QString());
    // Duplicates are dropped only by the queue; without it the same request simply runs twice.
    starter.StartCopyJob(12, 2, -1, QString());
    EXPECT_EQ(launcher.launched.size(), 2u);
    EXPECT_TRUE(queue.IsEmpty());
}

} // namespace
