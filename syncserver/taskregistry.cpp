/*
 * Keeps copy tasks by id and folds the status of their tables into the one number a client polls.
 * Requested and Started count as pending: while one entry is pending the task runs, and
 * CleanFinished leaves it alone. CloseRemoteRequest removes a task in whatever state it is. The
 * class takes no lock, so callers on several threads must take turns.
 */
#include "syncserver/taskregistry.h"

#include <limits>

namespace syncserver {

namespace {

bool IsPending(std::int32_t status)
{
    return status == Requested || status == Started;
}

} // namespace

std::int32_t TaskRegistry::NextTaskId()
{
    m_counter = m_counter < std::numeric_limits<std::int32_t>::max() ? m_counter + 1 : 1;
    return m_counter;
}

std::int32_t TaskRegistry::RegisterNewTask(const std::vector<std::int32_t> &tableIds)
{
    std::int32_t id = NextTaskId();
    // Without this check, an id met again after the wrap would append the new tables to the old
    // task's list.
    while (m_tasks.contains(id))
        id = NextTaskId();
    Task &task = m_tasks[id];
    task.reserve(tableIds.size());
    for (std::int32_t tableId : tableIds)
        task.push_back({tableId, Requested});
    return id;
}

bool TaskRegistry::Contains(std::int32_t taskId) const
{
    return m_tasks.contains(taskId);
}

const TaskRegistry::Task *TaskRegistry::Find(std::int32_t taskId) const
{
    // The pointer handed out holds until this task is erased; adding other tasks to the map does
    // not move it.
    auto it = m_tasks.find(taskId);
    return it == m_tasks.end() ? nullptr : &it->second;
}

int TaskRegistry::GetTaskStatus(std::int32_t taskId) const
{
    const Task *task = Find(taskId);
    if (!task)
        return TaskPoll::kUnknownTask;
    // One pending entry settles the answer at once. Otherwise failure outranks completion, and
    // completion outranks redundancy: Completed with Redundant gives 4, Failed with Redundant 28.
    // A task without tables gives 0.
    bool anyFailed = false, anyRedundant = false, anyCompleted = false;
    for (const StatusByTable &entry : *task) {
        if (IsPending(entry.Status))
            return TaskPoll::kRunning;
        if (entry.Status == failed)
            anyFailed = true;
        else if (entry.Status == Redundant)
            anyRedundant = true;
        else if (entry.Status == Completed)
            anyCompleted = true;
    }
    if (anyFailed)
        return anyRedundant ? TaskPoll::kFailedAndRedundant : TaskPoll::kFailed;
    if (anyCompleted)
        return TaskPoll::kCompleted;
    if (anyRedundant)
        return TaskPoll::kRedundant;
    return TaskPoll::kNone;
}

bool TaskRegistry::UpdateStatusByTable(std::int32_t taskId, std::int32_t tableId, std::int32_t status)
{
    auto it = m_tasks.find(taskId);
    if (it == m_tasks.end())
        return false;
    // No early exit: a table listed twice in the request has two entries, and both must leave the
    // pending state.
    for (StatusByTable &entry : it->second) {
        if (entry.TableID == tableId)
            entry.Status = status;
    }
    return true;
}

std::int32_t TaskRegistry::StatusOf(std::int32_t taskId, std::int32_t tableId) const
{
    const auto it = m_tasks.find(taskId);
    if (it == m_tasks.end())
        return 0;
    for (const StatusByTable &entry : it->second)
        if (entry.TableID == tableId)
            return entry.Status;
    return 0;
}

void TaskRegistry::SettleUnreported(std::int32_t taskId, std::int32_t tableId, TableStatus status)
{
    auto it = m_tasks.find(taskId);
    if (it == m_tasks.end())
        return;
    for (StatusByTable &entry : it->second) {
        if (entry.TableID == tableId && IsPending(entry.Status))
            entry.Status = status;
    }
}

void TaskRegistry::CloseRemoteRequest(std::int32_t taskId)
{
    m_tasks.erase(taskId);
}

void TaskRegistry::CleanFinished()
{
    std::erase_if(m_tasks, [](const auto &item) { return IsTaskFinished(item.second); });
}

bool TaskRegistry::IsTaskFinished(const Task &task)
{
    // An empty list counts as finished, so the next CleanFinished removes it.
    for (const StatusByTable &entry : task) {
        if (IsPending(entry.Status))
            return false;
    }
    return true;
}

} // namespace syncserver
