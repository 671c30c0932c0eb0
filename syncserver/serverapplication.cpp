/*
 * Builds the server's parts, ties them together and takes them from start to end. Main opens the
 * remote classes, tries the automatic logon and goes on to the console or, with a display, to the
 * logon window; without a display a failed logon ends the start with an exception. The parts share
 * one logon state, whose start directory is set when the console opens and cleared when a signal
 * ends the server. After such a signal the console window stays until the last data-copy run has
 * ended, and its destruction quits the event loop.
 */
#include "syncserver/serverapplication.h"

#include "platform/odbc/connection.h"
#include "platform/odbc/statement.h"
#include "syncserver/frmalert.h"
#include "syncserver/frmconsole.h"
#include "syncserver/frmlogin.h"
#include "syncserver/frmsplash.h"
#include "syncserver/planningdatabase.h"

#include "platform/eventlog/eventlog.h"
#include "platform/remote/classregistry.h"
#include "platform/secrets/passwordstore.h"
#include "platform/settings/registrykey.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QThread>

#include <stdexcept>

namespace syncserver {

namespace {

const QString kTitle = QStringLiteral("Velm Tarvex - Server Appln");
const QString kDefaultEndpoint = QStringLiteral("tcp:127.0.0.1:47021");

settings::RegistryKey LogonKey()
{
    return settings::RegistryKey(QString::fromLatin1(kLogonKey));
}

secrets::PasswordStore LogonPasswordStore()
{
    return secrets::PasswordStore(QString::fromLatin1(kPasswordStoreName));
}

// False on Qt's offscreen and minimal platforms, where no user sees a window.
bool HasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Critical leaves the switch and shares the final return, so an icon value outside the enumeration
// is reported as an error too.
eventlog::Severity SeverityOf(LogonPrompter::Icon icon)
{
    switch (icon) {
    case LogonPrompter::Icon::Information: return eventlog::Severity::Information;
    case LogonPrompter::Icon::Exclamation: return eventlog::Severity::Warning;
    case LogonPrompter::Icon::Critical: break;
    }
    return eventlog::Severity::Error;
}

} // namespace

void MessageBoxPrompter::Show(const QString &text, Icon icon)
{
    const QMessageBox::Icon boxIcon = icon == Icon::Critical      ? QMessageBox::Critical
                                      : icon == Icon::Exclamation ? QMessageBox::Warning
                                                                  : QMessageBox::Information;
    QMessageBox box(boxIcon, kTitle, text, QMessageBox::Ok);
    box.exec();
}

bool MessageBoxPrompter::AskYesNo(const QString &text)
{
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No);
    // Pressing Enter without choosing answers No, the same answer HeadlessPrompter gives.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void HeadlessPrompter::Show(const QString &text, Icon icon)
{
    // Kept beside the log entry because Main quotes the last text as its reason when an automatic
    // logon fails without a display.
    m_lastText = text;
    eventlog::report(SeverityOf(icon), text);
}

bool HeadlessPrompter::AskYesNo(const QString &text)
{
    m_lastText = text + QStringLiteral("\r\nNo display to answer the question: taken as No.");
    eventlog::report(eventlog::Severity::Warning, m_lastText);
    return false;
}

PlanningTableUse::PlanningTableUse(const LogonState &logon) : m_logon(logon)
{
}

// The connection stays open from one probe to the next. After an exception it is closed, so the
// next probe opens a new one instead of using a broken connection again; the caller still gets the
// exception.
bool PlanningTableUse::AnyTableInUse()
{
    try {
        if (!m_connection.isOpen())
            m_connection = OpenPlanningDatabase(m_logon);
        return syncserver::AnyTableInUse(m_connection);
    } catch (...) {
        m_connection.close();
        throw;
    }
}

// The launcher keeps a reference to m_logon, not a copy, so what a logon settles after
// construction is what its runs are given. The prompter is chosen once, here, by whether there is
// a display. The handlers are set in the body; those that write to the journal or open the
// database do so only when called.
ServerApplication::ServerApplication()
    : m_journal(m_logon, &ServerApplication::Now)
    , m_queue(&ServerApplication::Now)
    , m_runs(m_host)
    , m_launcher(m_logon, m_runs, m_tasks)
    , m_runLimit(m_launcher, m_tasks, ParallelCopies())
    , m_starter(m_logon, m_tasks, m_queue, m_runLimit)
    , m_requests(m_logon, m_tasks, m_starter)
    , m_tableUse(m_logon)
    , m_prompter(HasDisplay() ? static_cast<LogonPrompter &>(m_messageBoxes) : m_headless)
    , m_serverLogon(m_logon, m_directory, m_prompter)
    , m_console(m_logon, m_journal, m_starter, m_tableUse, &ServerApplication::Now)
{
    // Requests can start or stop waiting while there is no console window, hence the check.
    m_queue.SetWaitingChanged([this](std::int32_t tableId, bool waiting) {
        if (m_consoleWindow)
            m_consoleWindow->HandleBoldingOfVtxTree(tableId, waiting);
    });
    m_runLimit.SetFailureReporter([this](const QString &text) { m_journal.WriteAlert(Now().time(), text); });
    m_launcher.SetAlertWriter([this](const QString &text) { m_journal.WriteAlert(Now().time(), text); });
    // Runs inside the launcher's ReleaseMarkOfDeadRun, which catches a failure to connect or
    // update and puts its text into the alert. The update touches only the rows of the table whose
    // code it is given.
    m_launcher.SetMarkReleaser([this](const QString &tableCode) {
        odbc::Connection connection = OpenPlanningDatabase(m_logon);
        odbc::Statement release = connection.prepare(
            QStringLiteral("UPDATE tstables SET in_use = 0 WHERE tablename = ?"), odbc::Dialect::Native);
        release.bindText(1, tableCode);
        release.execute();
    });
    // The launcher has lowered its count before it emits this, so after the last run
    // EndWhenRunsHaveEnded finds 0. The run limit hears of the end first.
    connect(&m_launcher, &ProcessCopyLauncher::runEnded, this, [this] {
        m_runLimit.RunEnded();
        EndWhenRunsHaveEnded();
    });
    connect(&m_journal, &ServerJournal::alertRaised, this, &ServerApplication::ShowAlerts);
    // A board turned away (a key that is not the server's, a class or method it may not use)
    // sees why; the server keeps it in its message box and the system log.
    connect(&m_host, &remote::Host::refused, this, [this](const QString &description) {
        m_journal.MessageBox().Write(Now().time(), description);
        if (HasDisplay()) // without one, the message box's entries are reported as they are written
            eventlog::report(eventlog::Severity::Warning, description);
    });
    connect(&m_terminationSignals, &TerminationSignals::received, this, &ServerApplication::EndOnSignal);
    if (!HasDisplay())
        EchoJournalWithoutDisplay();
}

ServerApplication::~ServerApplication()
{
    // The windows have no parent to delete them. The console and alert windows were handed parts
    // of this object, so they go here, before the members are destroyed.
    delete m_loginWindow;
    delete m_alerts;
    delete m_consoleWindow;
}

int ServerApplication::ParallelCopies()
{
    // A configured 4 gives 4 parallel copies. Zero or a negative number falls back to the thread
    // count Qt suggests, raised to 1 should it be lower.
    const int configured =
        settings::RegistryKey(QString::fromLatin1(kUiKey)).readInt(QStringLiteral("Parallel Copies"));
    return configured > 0 ? configured : std::max(1, QThread::idealThreadCount());
}

// Without a display nobody reads the boxes: each entry is said as it is written.
void ServerApplication::EchoJournalWithoutDisplay()
{
    connect(&m_journal.MessageBox(), &ConsoleBox::entryWritten, this,
            [](const QString &entry) { eventlog::report(eventlog::Severity::Information, entry); });
    connect(&m_journal.AlertBox(), &ConsoleBox::entryWritten, this,
            [](const QString &entry) { eventlog::report(eventlog::Severity::Warning, entry); });
}

void ServerApplication::ServeRemoteClasses()
{
    RegisterServerClasses(m_host, m_requests, m_journal, m_runs);
    remote::ClassRegistry registry;
    // Only a class the registry does not know yet gets the default endpoint and this program's
    // path, so an entry already there keeps its own endpoint. This must precede listenRegistered,
    // which works from the registry.
    for (const char *progId : {kExternRequestsProgId, kMessHandlerProgId}) {
        if (registry.find(QString::fromLatin1(progId)))
            continue;
        remote::ClassEntry entry;
        entry.progId = QString::fromLatin1(progId);
        entry.endpoint = *remote::Endpoint::parse(kDefaultEndpoint);
        entry.program = QCoreApplication::applicationFilePath();
        registry.add(entry);
    }
    m_host.listenRegistered(registry);
}

void ServerApplication::Main()
{
    // Comes before the splash and the logon: if the classes cannot be served, the exception leaves
    // Main at once and main reports it.
    ServeRemoteClasses();

    frmSplash splash;
    splash.exec();

    const LogonSettings saved = ReadLogonSettings(LogonKey(), LogonPasswordStore());
    const ServerLogon::AutoLoginResult autoLogin = m_serverLogon.AutoLogin(saved);
    if (autoLogin.loggedOn) {
        try {
            OpenConsole();
        } catch (const std::exception &error) {
            if (HasDisplay())
                m_prompter.Show(QString::fromUtf8(error.what()), LogonPrompter::Icon::Critical);
            // Passed on even after the message box, so that main also reports it and does not
            // enter the event loop without a console.
            throw;
        }
        return;
    }
    if (!HasDisplay()) {
        // Nobody could answer a message box or the logon window.
        QString reason = QStringLiteral("no automatic logon is set up, and without a display the logon window "
                                        "cannot be shown");
        // The most telling reason wins: first the automatic logon's own error, then the last text
        // it showed if automatic start is set, else the general sentence above.
        if (autoLogin.error)
            reason = LogonTexts::kAutoLoginError + *autoLogin.error;
        else if (saved.autoStart && !m_headless.LastText().isEmpty())
            reason = m_headless.LastText(); // what the automatic logon said
        throw std::runtime_error(reason.toStdString());
    }
    // With a display a failed automatic logon is not fatal: the user is told and can log on by
    // hand in the window that follows.
    if (autoLogin.error)
        m_prompter.Show(LogonTexts::kAutoLoginError + *autoLogin.error, LogonPrompter::Icon::Information);
    ShowLogonWindow();
}

void ServerApplication::ShowLogonWindow()
{
    m_loginWindow = new frmLogin;
    m_loginWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_loginWindow->LoadSettings(ReadLogonSettings(LogonKey(), LogonPasswordStore()));
    connect(m_loginWindow, &frmLogin::okPressed, this, &ServerApplication::LogonFromWindow);
    connect(m_loginWindow, &frmLogin::cancelPressed, qApp, &QCoreApplication::quit);
    // The values are saved on each closing, logged on or not. LogonFromWindow sets
    // m_logonSucceeded before it closes the window, or this handler would quit the server just as
    // the console is about to open.
    connect(m_loginWindow, &frmLogin::closing, this, [this](const LogonSettings &values) {
        settings::RegistryKey key = LogonKey();
        secrets::PasswordStore store = LogonPasswordStore();
        SaveLogonSettings(key, store, values);
        if (!m_logonSucceeded)
            QCoreApplication::quit();
    });
    m_loginWindow->show();
}

void ServerApplication::LogonFromWindow(const LogonSettings &values)
{
    m_loginWindow->SetBusy(true);
    const bool loggedOn = m_serverLogon.LogonFromWindow(values);
    m_loginWindow->SetBusy(false);
    // After a refused logon the window stays open, no longer busy, for another try.
    if (!loggedOn)
        return;
    // The window saves the logon values as it closes, and the console reads them (Auto
    // Login) as it opens: the window closes first.
    m_logonSucceeded = true;
    m_loginWindow->close();
    // This runs inside the event loop, after main has left its try block, so an exception cannot
    // be reported there. It is shown here, and the exit code 1 marks the failure.
    try {
        OpenConsole();
    } catch (const std::exception &error) {
        m_prompter.Show(QString::fromUtf8(error.what()), LogonPrompter::Icon::Critical);
        QCoreApplication::exit(1);
    }
}

void ServerApplication::OpenConsole()
{
    m_console.Open();
    // Set only once the console has opened without an exception. Together with a DSN it makes
    // IsLoggedOn true, and the launcher uses it as the working directory of its runs.
    m_logon.startDirectory = QDir::currentPath();
    m_journal.HandlerCreated(); // the console's own handler
    m_consoleWindow = new frmConsole(m_console, m_journal, m_logon, m_prompter,
                                     settings::RegistryKey(QString::fromLatin1(kUiKey)), LogonKey());
    m_consoleWindow->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_consoleWindow, &frmConsole::alertsRequested, this, &ServerApplication::ShowAlerts);
    connect(m_consoleWindow, &frmConsole::consoleClosing, this, &ServerApplication::CloseAlerts);
    // main turns off quitting with the last window, so this connection is what ends the event loop
    // when the console goes.
    connect(m_consoleWindow, &QObject::destroyed, qApp, &QCoreApplication::quit);
    m_consoleWindow->show();
}

void ServerApplication::EndOnSignal(int signalNumber)
{
    if (m_ending || !m_consoleWindow) {
        // Before the console nothing is to be kept; a second signal does not wait. The
        // queued exit ends the main loop should it not run yet (the splash shows).
        eventlog::report(eventlog::Severity::Information, QStringLiteral("Ending on signal %1").arg(signalNumber));
        QCoreApplication::exit(0);
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return;
    }
    // From here on each ended run checks whether it was the last, and another signal takes the
    // branch above and exits without waiting.
    m_ending = true;
    eventlog::report(eventlog::Severity::Information,
                     QStringLiteral("Ending on signal %1 once the data-copy runs still going (%2) have ended")
                         .arg(signalNumber)
                         .arg(m_launcher.RunningRuns()));
    m_logon.startDirectory.clear(); // copy requests are refused as to a server that is not running
    m_console.Close(); // neither monitor starts a copy any more
    m_runLimit.DropWaiting();
    // Closes the window at once if no run is going. With two going this call does nothing, the
    // first end leaves 1, and the second brings the count to 0 and closes it through the runEnded
    // handler.
    EndWhenRunsHaveEnded();
}

void ServerApplication::EndWhenRunsHaveEnded()
{
    if (m_ending && m_launcher.RunningRuns() == 0 && m_consoleWindow)
        m_consoleWindow->CloseWithoutQuestions();
}

void ServerApplication::ShowAlerts()
{
    // Both a raised alert and a request from the console come here; while an alert window exists
    // it is shown again, not doubled.
    if (!m_alerts) {
        m_alerts = new frmAlert(m_journal.AlertBox());
        m_alerts->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_alerts->show();
}

void ServerApplication::CloseAlerts()
{
    if (m_alerts)
        m_alerts->close();
}

} // namespace syncserver
