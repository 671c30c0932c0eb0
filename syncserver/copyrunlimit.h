#pragma once

#include "syncserver/copyjobstarter.h"
#include "syncserver/taskregistry.h"

#include <deque>
#include <functional>

namespace syncserver {

// At most a set number of data-copy runs at once: a launch beyond the limit waits,
// oldest first, until a run ends. A launch below the limit happens at once and raises
// what the program's start raises; a waiting one that cannot be started later settles
// its task entry as failed and is said through the failure reporter.
class CopyRunLimit : public DataCopyLauncher
{
public:
    using FailureReporter = std::function<void(const QString &description)>;

    CopyRunLimit(DataCopyLauncher &launcher, TaskRegistry &tasks, int maxRunning);

    void SetFailureReporter(FailureReporter reporter) { m_reportFailure = std::move(reporter); }

    void Launch(const CopyRequest &request) override;
    // A run started here has ended: the oldest waiting launch takes its place.
    void RunEnded();
    // The server ends: the waiting launches are dropped.
    void DropWaiting() { m_waiting.clear(); }

    int MaxRunning() const { return m_maxRunning; }
    int Running() const { return m_running; }
    std::size_t Waiting() const { return m_waiting.size(); }

private:
    void LaunchNow(const CopyRequest &request);

    DataCopyLauncher &m_launcher;
    TaskRegistry &m_tasks;
    int m_maxRunning;
    int m_running = 0;
    std::deque<CopyRequest> m_waiting;
    FailureReporter m_reportFailure;
};

} // namespace syncserver
