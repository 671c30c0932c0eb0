#pragma once

#include "syncserver/copyjobstarter.h"
#include "syncserver/logonstate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <utility>

namespace syncserver {

// Hands out and takes back the one-time token with which a data-copy run
// authenticates when it calls back into the server.
class RunTokenIssuer
{
public:
    virtual ~RunTokenIssuer() = default;
    virtual QString IssueRunToken(const CopyRequest &request) = 0;
    virtual void RevokeRunToken(const QString &token) = 0;
};

// Starts VTXDbSync as a process of its own: the argument text as its one argument
// (no shell), the start directory as its working directory, and the database
// password with the run's token through its standard input. The server does not
// wait for the run; when a run ends, the table entries of its task that it left
// unreported are settled as failed. A run killed after it reported its copy started
// still holds its table's in-use mark: the launcher releases that table's mark (and
// no other) and says so in the alert box, so the next copy is not refused for ever.
class ProcessCopyLauncher : public QObject, public DataCopyLauncher
{
    Q_OBJECT
public:
    using RunEnded = std::function<void(const CopyRequest &request)>;
    using AlertWriter = std::function<void(const QString &text)>;
    // Frees the in-use mark of a table in the planning database.
    using MarkReleaser = std::function<void(const QString &tableCode)>;

    ProcessCopyLauncher(const LogonState &logon, RunTokenIssuer &tokens, TaskRegistry &tasks,
                        QObject *parent = nullptr);
    // Runs still going end with the server; their ends are not settled any more.
    ~ProcessCopyLauncher() override;

    // The data-copy program: $VTX_DATACOPY_PROGRAM when set, else VTXDbSync next to
    // this program, else VTXDbSync found on the PATH.
    static QString DataCopyProgram();

    void Launch(const CopyRequest &request) override;

    void SetAlertWriter(AlertWriter writer) { m_alert = std::move(writer); }
    void SetMarkReleaser(MarkReleaser releaser) { m_releaseMark = std::move(releaser); }

    int RunningRuns() const { return m_running; }

signals:
    // A run ended and its task entries are settled.
    void runEnded();

private:
    void OnRunEnded(const CopyRequest &request, const QString &token, bool crashed);
    void ReleaseMarkOfDeadRun(const CopyRequest &request);

    const LogonState &m_logon;
    RunTokenIssuer &m_tokens;
    TaskRegistry &m_tasks;
    // Runs still going per task and table: a run that ends settles its task's
    // entries only when no other run serves the same table of the task.
    std::map<std::pair<std::int32_t, std::int32_t>, int> m_runsPerTaskTable;
    int m_running = 0;
    AlertWriter m_alert;
    MarkReleaser m_releaseMark;
};

} // namespace syncserver
