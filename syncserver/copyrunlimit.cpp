/*
 * Holds back launches while too many runs are active. The count drops only through RunEnded, so
 * each started run needs one such call.
 */
#include "syncserver/copyrunlimit.h"

#include <algorithm>

namespace syncserver {

// A limit below 1 would leave every request waiting.
CopyRunLimit::CopyRunLimit(DataCopyLauncher &launcher, TaskRegistry &tasks, int maxRunning)
    : m_launcher(launcher)
    , m_tasks(tasks)
    , m_maxRunning(std::max(1, maxRunning))
{
}

void CopyRunLimit::Launch(const CopyRequest &request)
{
    if (m_running < m_maxRunning && m_waiting.empty())
        LaunchNow(request);
    else
        m_waiting.push_back(request);
}

void CopyRunLimit::RunEnded()
{
    if (m_running > 0)
        --m_running;
    // A failed start leaves its place free, so the loop tries the next request.
    while (m_running < m_maxRunning && !m_waiting.empty()) {
        const CopyRequest next = m_waiting.front();
        m_waiting.pop_front();
        try {
            LaunchNow(next);
        } catch (const LaunchFailed &error) {
            m_tasks.SettleUnreported(next.taskId, next.tableId, failed);
            if (m_reportFailure)
                m_reportFailure(QString::fromUtf8(error.what()));
        }
    }
}

void CopyRunLimit::LaunchNow(const CopyRequest &request)
{
    m_launcher.Launch(request);
    // Counted after the launch, so a raised error takes no place.
    ++m_running;
}

} // namespace syncserver
