/*
 * Formats the progress of a copy as text and passes it, with numeric statuses, to two remote
 * objects. ConnectToServer decides which of them exist, and the event methods skip the calls of an
 * object that is null, so it has to run before the first event that should reach the server. Each
 * event sends its box text first and the task status last. DataCopydone ends the sequence by
 * releasing both objects.
 */
#include "datacopy/serverreports.h"

#include "datacopy/runlogs.h"
#include "platform/core/oledatetime.h"

namespace datacopy {

namespace {

// Ends in a space and the texts add a colon, which gives "Description (CODE) : Started".
QString Head(int tableId)
{
    return TableDescriptionFromId(tableId) + QStringLiteral(" (") + TableCodeFromId(tableId) + QStringLiteral(") ");
}

// 30 December 1899 is day zero of OLE dates, so the value is a bare time of day: 06:00:00 becomes
// 0.25. Milliseconds are dropped.
core::OleDateTime TimeOfDay(const QTime &time)
{
    return core::OleDateTime::fromParts(1899, 12, 30, time.hour(), time.minute(), time.second());
}

} // namespace

QString StartedText(int tableId)
{
    return Head(tableId) + QStringLiteral(": Started");
}

QString CompletedText(int tableId, qint32 inserted, qint32 updated, qint32 deleted)
{
    // The numbers are filled in before the head is joined on, so a "%1" within a table description
    // would not be taken for a place.
    return Head(tableId)
           + QStringLiteral(": Completed - %1 inserted, %2 updated, %3 deleted")
                 .arg(inserted)
                 .arg(updated)
                 .arg(deleted);
}

QString AlreadyInProgressText(int tableId)
{
    return Head(tableId) + QStringLiteral(": Already in progress");
}

QString FailedText(int tableId)
{
    return Head(tableId) + QStringLiteral(": Failed");
}

QString AlertText(int tableId, int number, const QString &text)
{
    return QStringLiteral("Data copy for table ") + TableCodeFromId(tableId) + QStringLiteral(" failed.\r\nError is ")
           + QString::number(number) + u' ' + text + QStringLiteral("\r\n") + QString(54, u'-');
}

DataCopyHandler::DataCopyHandler(const CopyArguments &arguments) : m_arguments(arguments)
{
}

void DataCopyHandler::ConnectToServer()
{
    // A standalone run leaves both objects null, even when reporting is set.
    if (m_arguments.standalone)
        return;
    m_messages = remote::Object::create(QStringLiteral("VTXServer21.clsMessHandler"));
    if (m_arguments.reporting)
        m_requests = remote::Object::create(QStringLiteral("VTXServer21.clsExternRequests"));
}

void DataCopyHandler::Message(const QTime &time, const QString &text)
{
    if (!m_messages.isNull())
        m_messages.call(QStringLiteral("writeToMessageBox"), {TimeOfDay(time), text});
}

void DataCopyHandler::TaskStatus(int tableId, qint32 status)
{
    if (m_requests.isNull())
        return;
    remote::Args args{qint32(m_arguments.taskId), qint32(tableId), status, QString()};
    m_requests.call(QStringLiteral("UpdateStatusByTable"), args);
}

void DataCopyHandler::DataCopyStarted(const QTime &time, int tableId)
{
    Message(time, StartedText(tableId));
    // The run status constant is 16 bits wide, unlike the 32-bit table id beside it and the task
    // statuses.
    if (!m_messages.isNull())
        m_messages.call(QStringLiteral("UpdateSyncStatus"), {qint32(tableId), kRunStarted});
    TaskStatus(tableId, kTaskStarted);
}

void DataCopyHandler::DataCopyComplete(const QTime &time, int tableId, qint32 inserted, qint32 updated, qint32 deleted)
{
    Message(time, CompletedText(tableId, inserted, updated, deleted));
    if (!m_messages.isNull())
        m_messages.call(QStringLiteral("UpdateSyncStatus"), {qint32(tableId), kRunCompleted});
    TaskStatus(tableId, kTaskCompleted);
}

// Counts as a failed copy for copyFailed(), but unlike DataCopyError it writes no event log entry,
// raises no alert and sends no run status.
void DataCopyHandler::DataCopyAlreadyInProgress(const QTime &time, int tableId)
{
    m_copyFailed = true;
    Message(time, AlreadyInProgressText(tableId));
    TaskStatus(tableId, kTaskAlreadyInProgress);
}

void DataCopyHandler::DataCopyError(const QTime &time, int tableId, int number, const QString &text)
{
    // The flag and the event log entry come before the first server call, so they are in place
    // even if such a call throws.
    m_copyFailed = true;
    WriteEventLogError(m_arguments.logDirectory, m_databaseName, TableCodeFromId(tableId), text);
    Message(time, FailedText(tableId));
    if (!m_messages.isNull()) {
        m_messages.call(QStringLiteral("WriteToAlertBox"), {TimeOfDay(time), AlertText(tableId, number, text)});
        m_messages.call(QStringLiteral("UpdateSyncStatus"), {qint32(tableId), kRunFailed});
    }
    TaskStatus(tableId, kTaskFailed);
}

void DataCopyHandler::DataCopydone()
{
    m_messages.release();
    m_requests.release();
}

void DataCopyHandler::ReportStartFailure(const QString &description)
{
    if (m_arguments.standalone)
        return;
    try {
        // The message handler may exist already, also when creating the task object failed after
        // it; the failure is then reported through what is there.
        if (m_messages.isNull())
            ConnectToServer();
        // No error number is at hand here, so -1 takes its place and the alert reads "Error is -1"
        // followed by the description.
        DataCopyError(QTime::currentTime(), m_arguments.tableId, -1, description);
    } catch (const remote::Error &) {
        // The server is gone too; the failure log keeps the record.
    }
    // Reached after a caught remote::Error too, so an object that was created before the failure
    // is still released.
    DataCopydone();
}

} // namespace datacopy
