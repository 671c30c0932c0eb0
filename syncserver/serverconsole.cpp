/*
 * Runs the console's work on two timers: one lets the schedule monitor start copies that are due,
 * the other drives the starter's serial queue. Open must come first, as the table list is read
 * over the connection it makes; the timers run only once their switches are turned on. Failures
 * end up as entries in the alert box.
 */
#include "syncserver/serverconsole.h"

#include "syncserver/copyjobstarter.h"
#include "syncserver/planningdatabase.h"
#include "syncserver/serverjournal.h"

namespace syncserver {

ServerConsole::ServerConsole(const LogonState &logon, ServerJournal &journal, CopyJobStarter &starter,
                             TableUseProbe &tableUse, Clock clock, QObject *parent)
    : QObject(parent)
    , m_logon(logon)
    , m_journal(journal)
    , m_starter(starter)
    , m_tableUse(tableUse)
    , m_clock(std::move(clock))
{
    m_syncMonitor.setInterval(kSyncMonitorInterval);
    m_queueMonitor.setInterval(kQueueMonitorInterval);
    connect(&m_syncMonitor, &QTimer::timeout, this, &ServerConsole::SyncMonitorTick);
    connect(&m_queueMonitor, &QTimer::timeout, this, [this] { m_starter.QueueMonitorTick(m_tableUse); });
    // Whoever asked for it, a copy that cannot start is said in the alert box.
    m_starter.SetFailureReporter([this](const QString &text) { m_journal.WriteAlert(m_clock().time(), text); });
}

void ServerConsole::Open()
{
    m_connection = OpenPlanningDatabase(m_logon);
    // The settings store was built on m_connection, so the connection has to be open by now. The
    // reset comes before the list is read.
    m_settings.ResetTablesInUse();
    FillTables();
}

void ServerConsole::Close()
{
    // The timers stop first, so that no tick comes once the connection is closed.
    m_syncMonitor.stop();
    m_queueMonitor.stop();
    m_connection.close();
}

void ServerConsole::FillTables()
{
    // The list is filled as far as its rows are known; each name returned becomes one alert and
    // does not stop the start.
    for (const QString &name : m_settings.FillTableList(m_tables))
        m_journal.WriteAlert(
            m_clock().time(),
            QStringLiteral("The row '%1' of tstables names no table of the console and is skipped").arg(name));
}

bool ServerConsole::RefreshTables(QString *error)
{
    try {
        FillTables();
        return true;
    } catch (const std::exception &failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
        return false;
    }
}

void ServerConsole::StartCopy(int tableId, std::int16_t method)
{
    // Nothing derived from std::exception may leave here: the schedule timer calls this, and Qt
    // does not support exceptions thrown out of a slot.
    try {
        m_starter.StartCopyJob(tableId, method, -1, QString());
    } catch (const LaunchFailed &) {
        // said in the alert box by the starter
    } catch (const std::exception &failure) {
        m_journal.WriteAlert(m_clock().time(), QString::fromUtf8(failure.what()));
    }
}

bool ServerConsole::SerialSync() const
{
    return m_starter.SerialCopying();
}

void ServerConsole::SetAutoSync(bool on)
{
    // Remembers the chosen state apart from the timer, so that HoldSyncMonitor can stop the timer
    // and later restore it.
    m_autoSync = on;
    SwitchMonitor(m_syncMonitor, on, QStringLiteral("Auto Sync"));
    emit autoSyncChanged(on);
}

void ServerConsole::SetSerialSync(bool on)
{
    m_starter.SetSerialCopying(on);
    SwitchMonitor(m_queueMonitor, on, QStringLiteral("Serial Sync"));
    emit serialSyncChanged(on);
}

void ServerConsole::SwitchMonitor(QTimer &monitor, bool on, const QString &name)
{
    if (on)
        monitor.start();
    else
        monitor.stop();
    WriteMessage(name + (on ? QStringLiteral(" is turned ON") : QStringLiteral(" is turned OFF")));
}

void ServerConsole::HoldSyncMonitor(bool held)
{
    // Releasing the hold starts a full interval of 60000 ms again, and only if Auto Sync is on.
    if (held || !m_autoSync)
        m_syncMonitor.stop();
    else
        m_syncMonitor.start();
}

void ServerConsole::SyncMonitorTick()
{
    m_monitor.Tick(m_clock(), m_tables, [this](int tableId, std::int16_t method) { StartCopy(tableId, method); });
}

void ServerConsole::WriteMessage(const QString &text)
{
    m_journal.MessageBox().Write(m_clock().time(), text);
}

} // namespace syncserver
