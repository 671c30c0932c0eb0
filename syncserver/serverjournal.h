#pragma once

#include "syncserver/consolebox.h"
#include "syncserver/logonstate.h"

#include <QObject>

#include <array>

namespace syncserver {

// Run status of a table as the console's grid shows it.
enum TableSyncStatus : std::int32_t {
    SyncNone = 99,
    SyncStarted = 1,
    SyncCompleted = 2,
    SyncFailed = 3,
};

// What the server's message handler writes: the message box, the alert box, the
// run status per table, and how many handler objects are alive (2 or more means a
// data-copy run is attached).
class ServerJournal : public QObject
{
    Q_OBJECT
public:
    ServerJournal(LogonState &logon, ConsoleBox::Clock clock, QObject *parent = nullptr);

    ConsoleBox &MessageBox() { return m_messageBox; }
    ConsoleBox &AlertBox() { return m_alertBox; }

    // Adds an alert entry and asks for the alert window to be shown.
    void WriteAlert(const QVariant &time, const QString &message);

    // Ids outside 1..19 and statuses other than 1, 2, 3 are ignored.
    void UpdateSyncStatus(std::int32_t tableId, std::int32_t status);
    std::int32_t SyncStatus(std::int32_t tableId) const;

    void HandlerCreated();
    void HandlerReleased();
    int LiveHandlers() const { return m_liveHandlers; }

signals:
    void alertRaised();
    void syncStatusChanged(int tableId, int status);
    void liveHandlersChanged(int count);

private:
    ConsoleBox m_messageBox;
    ConsoleBox m_alertBox;
    std::array<std::int32_t, 19> m_syncStatus;
    int m_liveHandlers = 0;
};

} // namespace syncserver
