/*
 * Keeps the two text boxes, the run status per table and the count of live handlers, and emits a
 * signal on accepted changes so that views can follow.
 */
#include "syncserver/serverjournal.h"

#include "platform/dbschema/copytables.h"

namespace syncserver {

ServerJournal::ServerJournal(LogonState &logon, ConsoleBox::Clock clock, QObject *parent)
    : QObject(parent)
    , m_messageBox(QStringLiteral("Message Box"), QStringLiteral("MessageBoxLog.txt"), logon, clock)
    , m_alertBox(QStringLiteral("Alert Box"), QStringLiteral("AlertBoxLog.txt"), logon, clock)
{
    // The array has no initial values of its own, and 0 is not one of the statuses, so it is
    // filled with SyncNone.
    m_syncStatus.fill(SyncNone);
}

void ServerJournal::WriteAlert(const QVariant &time, const QString &message)
{
    m_alertBox.Write(time, message);
    emit alertRaised();
}

void ServerJournal::UpdateSyncStatus(std::int32_t tableId, std::int32_t status)
{
    if (!dbschema::IsValidTableId(tableId))
        return;
    if (status != SyncStarted && status != SyncCompleted && status != SyncFailed)
        return;
    // Table ids start at 1, so table 19 is stored at index 18.
    m_syncStatus[tableId - 1] = status;
    emit syncStatusChanged(tableId, status);
}

std::int32_t ServerJournal::SyncStatus(std::int32_t tableId) const
{
    return dbschema::IsValidTableId(tableId) ? m_syncStatus[tableId - 1] : SyncNone;
}

void ServerJournal::HandlerCreated()
{
    emit liveHandlersChanged(++m_liveHandlers);
}

void ServerJournal::HandlerReleased()
{
    // A release without a matching creation is ignored, so the count never drops below 0.
    if (m_liveHandlers > 0)
        emit liveHandlersChanged(--m_liveHandlers);
}

} // namespace syncserver
