#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace syncserver {

// Status of one table within a copy task; the values are the ones clients poll.
enum TableStatus : std::int32_t {
    Requested = 1,
    Started = 2,
    Completed = 4,
    Redundant = 8,
    failed = 16,
};

struct StatusByTable
{
    std::int32_t TableID = 0;
    std::int32_t Status = Requested;

    friend bool operator==(const StatusByTable &, const StatusByTable &) = default;
};

// Combined status of a task as IsCopyTaskComplete answers it.
namespace TaskPoll {
constexpr int kNone = 0;
constexpr int kRunning = 2;
constexpr int kCompleted = 4;
constexpr int kRedundant = 12;
constexpr int kFailed = 20;
constexpr int kFailedAndRedundant = 28;
constexpr int kUnknownTask = 999;
} // namespace TaskPoll

// The copy tasks of one server process: each accepted request is a list of tables
// with a status each, kept under a task id that the requester polls.
class TaskRegistry
{
public:
    using Task = std::vector<StatusByTable>;

    // Advances the task-id counter: 1, 2, ... 2147483647, then 1 again.
    std::int32_t NextTaskId();

    // Registers a task for the tables, all Requested, under the next id that holds no
    // task (after a wrap the counter may meet a task that is still registered).
    std::int32_t RegisterNewTask(const std::vector<std::int32_t> &tableIds);

    bool Contains(std::int32_t taskId) const;
    const Task *Find(std::int32_t taskId) const;

    // Combined status: 999 no task, 2 running, else 20/28 failed, 4 completed,
    // 12 redundant, 0 none of these.
    int GetTaskStatus(std::int32_t taskId) const;

    // Sets every entry of the table to the status; false when the task does not exist.
    bool UpdateStatusByTable(std::int32_t taskId, std::int32_t tableId, std::int32_t status);
    // The status of a table of a task; 0 when the task or the table is not registered.
    std::int32_t StatusOf(std::int32_t taskId, std::int32_t tableId) const;

    // Settles the entries of a table that no run will report on any more (a request
    // dropped or discarded, a run that ended without reporting): entries still
    // Requested or Started take the status, the others keep theirs.
    void SettleUnreported(std::int32_t taskId, std::int32_t tableId, TableStatus status);

    void CloseRemoteRequest(std::int32_t taskId);
    // Removes every task whose entries are all past Requested and Started.
    void CleanFinished();

    static bool IsTaskFinished(const Task &task);

    std::size_t size() const { return m_tasks.size(); }

    // For tests of the wrap: the counter's current value.
    void SetCounter(std::int32_t value) { m_counter = value; }

private:
    std::map<std::int32_t, Task> m_tasks;
    std::int32_t m_counter = 0;
};

} // namespace syncserver
