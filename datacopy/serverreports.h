#pragma once

#include "datacopy/copyarguments.h"
#include "datacopy/copyengine.h"
#include "platform/remote/client.h"

namespace datacopy {

// Texts of the reports: every box text begins with description " (" code ") ".
QString StartedText(int tableId);
QString CompletedText(int tableId, qint32 inserted, qint32 updated, qint32 deleted);
QString AlreadyInProgressText(int tableId);
QString FailedText(int tableId);
QString AlertText(int tableId, int number, const QString &text);

// Task statuses of UpdateStatusByTable and run statuses of UpdateSyncStatus.
inline constexpr qint32 kTaskStarted = 2;
inline constexpr qint32 kTaskCompleted = 4;
inline constexpr qint32 kTaskAlreadyInProgress = 8;
inline constexpr qint32 kTaskFailed = 16;
inline constexpr qint16 kRunStarted = 1;
inline constexpr qint16 kRunCompleted = 2;
inline constexpr qint16 kRunFailed = 3;

// Turns the engine's events into calls on the server: the message handler while the run
// is not standalone, the task object while it reports into a task. Every failed copy is
// also written to the event log, standalone or not.
class DataCopyHandler : public CopyEvents
{
public:
    explicit DataCopyHandler(const CopyArguments &arguments);

    // Creates the server objects the run needs (message handler first); remote::Error
    // when the server cannot be reached.
    void ConnectToServer();
    void DatabaseOpened(const QString &name) override { m_databaseName = name; }

    void DataCopyStarted(const QTime &time, int tableId) override;
    void DataCopyError(const QTime &time, int tableId, int number, const QString &text) override;
    void DataCopyComplete(const QTime &time, int tableId, qint32 inserted, qint32 updated, qint32 deleted) override;
    void DataCopyAlreadyInProgress(const QTime &time, int tableId) override;
    void DataCopydone() override;

    // A run that could not start tells its server, when it has one, that the copy failed,
    // so that its task does not wait for ever.
    void ReportStartFailure(const QString &description);

    // Whether the run ended without its copy (failed, or the table was in use).
    bool copyFailed() const { return m_copyFailed; }

private:
    void Message(const QTime &time, const QString &text);
    void TaskStatus(int tableId, qint32 status);

    CopyArguments m_arguments;
    QString m_databaseName;
    remote::Object m_messages;
    remote::Object m_requests;
    bool m_copyFailed = false;
};

} // namespace datacopy
