#pragma once

#include "syncserver/copyjobstarter.h"
#include "syncserver/copyrunlimit.h"
#include "syncserver/erpdirectory.h"
#include "syncserver/externrequests.h"
#include "syncserver/logonstate.h"
#include "syncserver/processcopylauncher.h"
#include "syncserver/serialcopyqueue.h"
#include "syncserver/serverclasses.h"
#include "syncserver/serverconsole.h"
#include "syncserver/serverjournal.h"
#include "syncserver/serverlogon.h"
#include "syncserver/taskregistry.h"
#include "syncserver/terminationsignals.h"

#include "platform/odbc/connection.h"
#include "platform/remote/host.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace syncserver {

class frmAlert;
class frmLogin;
class frmConsole;

// Message boxes of the server, titled as its windows are.
class MessageBoxPrompter : public LogonPrompter
{
public:
    void Show(const QString &text, Icon icon) override;
    bool AskYesNo(const QString &text) override;
};

// The server without a display: nobody could click a message box away, so each message
// goes to standard error and the system log, and a question takes its safe answer, No.
class HeadlessPrompter : public LogonPrompter
{
public:
    void Show(const QString &text, Icon icon) override;
    bool AskYesNo(const QString &text) override;

    // The last message or question said; the reason of a start that cannot go on.
    const QString &LastText() const { return m_lastText; }

private:
    QString m_lastText;
};

// The busy probe on the server's own connection to the planning database, opened
// when first needed and opened again after an error.
class PlanningTableUse : public TableUseProbe
{
public:
    explicit PlanningTableUse(const LogonState &logon);
    bool AnyTableInUse() override;

private:
    const LogonState &m_logon;
    odbc::Connection m_connection;
};

// VTXServer21 as a whole: the remote classes, the copy machinery, the logon and the
// windows, all on the one UI thread.
class ServerApplication : public QObject
{
    Q_OBJECT
public:
    ServerApplication();
    ~ServerApplication() override;

    // Start-up: serves the remote classes, shows the splash, then logs on
    // automatically or shows the logon window. Throws what keeps the server from
    // starting (remote::Error for its key file or endpoints; std::runtime_error when
    // without a display the automatic logon fails or is not set up).
    void Main();

    // The most data-copy runs at once: "Parallel Copies" of the UI key, else the
    // number of processor cores.
    static int ParallelCopies();

private:
    void ServeRemoteClasses();
    void EchoJournalWithoutDisplay();
    void ShowLogonWindow();
    void LogonFromWindow(const LogonSettings &values);
    // SIGTERM or SIGINT: no copy starts any more; the server ends once the runs still
    // going have ended and released their tables. A second signal ends it at once.
    void EndOnSignal(int signalNumber);
    void EndWhenRunsHaveEnded();
    // Opens the console and its window; raises what keeps the console from starting.
    void OpenConsole();
    void ShowAlerts();
    void CloseAlerts();

    static QDateTime Now() { return QDateTime::currentDateTime(); }

    LogonState m_logon;
    TaskRegistry m_tasks;
    ServerJournal m_journal;
    SerialCopyQueue m_queue;
    remote::Host m_host;
    RunTokens m_runs;
    ProcessCopyLauncher m_launcher;
    CopyRunLimit m_runLimit;
    CopyJobStarter m_starter;
    ExternRequests m_requests;
    PlanningTableUse m_tableUse;
    ErpCompanyDirectory m_directory;
    MessageBoxPrompter m_messageBoxes;
    HeadlessPrompter m_headless;
    LogonPrompter &m_prompter; // one of the two above
    ServerLogon m_serverLogon;
    ServerConsole m_console;
    TerminationSignals m_terminationSignals;
    bool m_logonSucceeded = false; // the logon window may close without ending the server
    bool m_ending = false;

    QPointer<frmLogin> m_loginWindow;
    QPointer<frmConsole> m_consoleWindow;
    QPointer<frmAlert> m_alerts;
};

} // namespace syncserver
