#pragma once

#include "syncserver/copyargumenttext.h"
#include "syncserver/logonstate.h"
#include "syncserver/serialcopyqueue.h"
#include "syncserver/taskregistry.h"

#include <functional>
#include <stdexcept>

namespace syncserver {

class LaunchFailed : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Starts one data-copy run for a request; raises LaunchFailed when the program
// cannot be started. Does not wait for the run.
class DataCopyLauncher
{
public:
    virtual ~DataCopyLauncher() = default;
    virtual void Launch(const CopyRequest &request) = 0;
};

// Answers whether any table is marked in use by a data-copy run. May raise on a
// database error; the queue then treats the tables as busy.
class TableUseProbe
{
public:
    virtual ~TableUseProbe() = default;
    virtual bool AnyTableInUse() = 0;
};

// Every copy the server makes passes here: at once, or through the serial queue
// while serial copying is on. Requests that will never run are settled in their
// tasks so that no poller waits for ever.
class CopyJobStarter
{
public:
    using FailureReporter = std::function<void(const QString &description)>;

    CopyJobStarter(const LogonState &logon, TaskRegistry &tasks, SerialCopyQueue &queue, DataCopyLauncher &launcher);

    void SetFailureReporter(FailureReporter reporter) { m_reportFailure = std::move(reporter); }

    bool SerialCopying() const { return m_serialCopying; }
    // Turning serial copying off discards the waiting requests (their task entries fail).
    void SetSerialCopying(bool on);

    // Queues or launches one copy. A launch failure settles the task entry as failed,
    // is said through the failure reporter and is raised (LaunchFailed) to the caller.
    void StartCopyJob(std::int32_t tableId, std::int16_t method, std::int32_t taskId,
                      const QString &calendarOrEmployee);

    // One tick of the queue monitor: launches the oldest due request when no table is
    // in use. Returns true when a run was launched; a failure is said, not raised.
    bool QueueMonitorTick(TableUseProbe &probe);

private:
    void Launch(const CopyRequest &request);

    const LogonState &m_logon;
    TaskRegistry &m_tasks;
    SerialCopyQueue &m_queue;
    DataCopyLauncher &m_launcher;
    FailureReporter m_reportFailure;
    bool m_serialCopying = false;
};

} // namespace syncserver
