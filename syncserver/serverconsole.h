#pragma once

#include "syncserver/consoledatabase.h"
#include "syncserver/consoletables.h"
#include "syncserver/schedulemonitor.h"

#include "platform/odbc/connection.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace syncserver {

class CopyJobStarter;
class ServerJournal;
class TableUseProbe;
struct LogonState;

// The console without its window: the table list read from the console's own
// connection, the schedule monitor (Auto Sync) and the serial queue's monitor
// (Serial Sync), and the copies started from either or by hand. It runs the same
// with or without a display; the window is a view over it.
class ServerConsole : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kSyncMonitorInterval = 60000;
    static constexpr int kQueueMonitorInterval = 3000;

    ServerConsole(const LogonState &logon, ServerJournal &journal, CopyJobStarter &starter, TableUseProbe &tableUse,
                  Clock clock, QObject *parent = nullptr);

    // Opens the console connection (the schema selected after its identifier check),
    // marks every table as not in use and reads the table list. Raises what keeps
    // the console from starting (odbc::DbError, LogonError).
    void Open();
    void Close();

    TableList &Tables() { return m_tables; }
    const TableList &Tables() const { return m_tables; }
    // Reads the table list again; false with the error's description when it cannot.
    bool RefreshTables(QString *error = nullptr);
    TableSettingsStore &Settings() { return m_settings; }
    ScheduleStore &Schedules() { return m_schedules; }

    // Starts one copy at once or through the serial queue. A run that cannot be
    // started, this one or any other the starter is asked for, is said in the alert box.
    void StartCopy(int tableId, std::int16_t method);

    bool AutoSync() const { return m_autoSync; }
    bool SerialSync() const;
    // Switch the monitors, writing "Auto Sync is turned ON/OFF" ("Serial Sync ...")
    // into the message box. Serial Sync off drops the copies still waiting.
    void SetAutoSync(bool on);
    void SetSerialSync(bool on);
    // Holds the schedule monitor without a message, or gives it back the state of
    // Auto Sync (the close question).
    void HoldSyncMonitor(bool held);

    // One tick of the schedule monitor at the clock's time.
    void SyncMonitorTick();
    bool SyncMonitorRunning() const { return m_syncMonitor.isActive(); }
    void ResetScheduleMonitor() { m_monitor.ResetScheduleMonitor(); }
    const ScheduleMonitor &Monitor() const { return m_monitor; }

signals:
    void autoSyncChanged(bool on);
    void serialSyncChanged(bool on);

private:
    void FillTables();
    void SwitchMonitor(QTimer &monitor, bool on, const QString &name);
    void WriteMessage(const QString &text);

    const LogonState &m_logon;
    ServerJournal &m_journal;
    CopyJobStarter &m_starter;
    TableUseProbe &m_tableUse;
    Clock m_clock;
    odbc::Connection m_connection;
    TableSettingsStore m_settings{m_connection};
    ScheduleStore m_schedules{m_connection};
    TableList m_tables;
    ScheduleMonitor m_monitor;
    bool m_autoSync = false;
    QTimer m_syncMonitor;
    QTimer m_queueMonitor;
};

} // namespace syncserver
