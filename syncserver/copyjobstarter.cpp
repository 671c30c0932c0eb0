#include "syncserver/copyjobstarter.h"

#include "platform/dbschema/copytables.h"

namespace syncserver {

CopyJobStarter::CopyJobStarter(const LogonState &logon, TaskRegistry &tasks, SerialCopyQueue &queue,
                               DataCopyLauncher &launcher)
    : m_logon(logon)
    , m_tasks(tasks)
    , m_queue(queue)
    , m_launcher(launcher)
{
}

void CopyJobStarter::SetSerialCopying(bool on)
{
    if (m_serialCopying && !on) {
        for (const CopyRequest &request : m_queue.Clear())
            m_tasks.SettleUnreported(request.taskId, request.tableId, failed);
    }
    m_serialCopying = on;
}

void CopyJobStarter::StartCopyJob(std::int32_t tableId, std::int16_t method, std::int32_t taskId,
                                  const QString &calendarOrEmployee)
{
    CopyRequest request;
    try {
        request = MakeCopyRequest(m_logon, tableId, method, taskId, calendarOrEmployee);
    } catch (const FieldSeparatorInValue &) {
        m_tasks.SettleUnreported(taskId, tableId, failed);
        throw;
    }
    // Calendar requests have no queue slot: they run at once, and the in-use mark of
    // the calendar table keeps them apart from a running calendar copy.
    if (!m_serialCopying || dbschema::IsCalendarRequestId(tableId)) {
        Launch(request);
        return;
    }
    if (const std::optional<CopyRequest> waiting = m_queue.Queue(request)) {
        // The waiting request copies the table; a different task would otherwise
        // wait for a report that never comes.
        if (waiting->taskId != taskId)
            m_tasks.SettleUnreported(taskId, tableId, Redundant);
    }
}

bool CopyJobStarter::QueueMonitorTick(TableUseProbe &probe)
{
    bool busy = true;
    try {
        busy = probe.AnyTableInUse();
    } catch (const std::exception &error) {
        if (m_reportFailure)
            m_reportFailure(QString::fromUtf8(error.what()));
    }
    if (busy)
        return false;
    const std::optional<CopyRequest> request = m_queue.PopDue();
    if (!request)
        return false;
    try {
        Launch(*request);
    } catch (const LaunchFailed &) {
        return false; // said by Launch
    }
    return true;
}

void CopyJobStarter::Launch(const CopyRequest &request)
{
    try {
        m_launcher.Launch(request);
    } catch (const LaunchFailed &error) {
        m_tasks.SettleUnreported(request.taskId, request.tableId, failed);
        if (m_reportFailure)
            m_reportFailure(QString::fromUtf8(error.what()));
        throw;
    }
}

} // namespace syncserver
