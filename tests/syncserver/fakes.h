#pragma once

#include "syncserver/copyjobstarter.h"

#include <QDateTime>

#include <vector>

namespace syncserver::testing {

// Records every run it is asked to start; fails on demand.
class RecordingLauncher : public DataCopyLauncher
{
public:
    void Launch(const CopyRequest &request) override
    {
        if (failNext)
            throw LaunchFailed("The data-copy program could not be started");
        launched.push_back(request);
    }

    std::vector<CopyRequest> launched;
    bool failNext = false;
};

class FixedTableUse : public TableUseProbe
{
public:
    bool AnyTableInUse() override { return inUse; }
    bool inUse = false;
};

// A clock that moves only when the test moves it.
class ManualClock
{
public:
    QDateTime operator()() const { return now; }
    void Advance(int seconds) { now = now.addSecs(seconds); }
    QDateTime now{QDate(2026, 3, 2), QTime(9, 0, 0, 250)};
};

inline LogonState LoggedOnState()
{
    LogonState logon;
    logon.platform = DatabasePlatform::SqlServer;
    logon.dsn = QStringLiteral("vtxplan");
    logon.userName = QStringLiteral("planner");
    logon.password = QStringLiteral("s3cret;pw");
    logon.database = QStringLiteral("vtx");
    logon.busComponent = QStringLiteral("cn=erp, o=velm");
    logon.logDirectory = QStringLiteral("/var/log/vtx");
    logon.startDirectory = QStringLiteral("/opt/vtx");
    return logon;
}

// The server's copy-starting parts, wired as the server wires them, around a recording
// launcher and a clock that the test moves.
struct CopyStartingParts
{
    LogonState logon = LoggedOnState();
    ManualClock clock;
    TaskRegistry tasks;
    SerialCopyQueue queue{[this] { return clock(); }};
    RecordingLauncher launcher;
    CopyJobStarter starter{logon, tasks, queue, launcher};
};

} // namespace syncserver::testing
