/*
 * Turns failures, notes and copy counts into lines of text and appends them to files in a log
 * folder. The public functions and TableLog's methods build a complete record first, and all of
 * them end in AppendTo, with InFolder having chosen the path. TableLog keeps that path for its
 * lifetime, together with a flag that limits the date line of failures to one per object.
 */
#include "datacopy/runlogs.h"

#include "platform/eventlog/eventlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace datacopy {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Creates the file when it is missing, but not its folder: without the folder the open fails and
// the result is false. No text mode is set, so the CR LF in the records reaches the file unchanged
// on every platform.
bool AppendTo(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

QString InFolder(const QString &directory, const QString &name)
{
    const QString folder = directory.trimmed().isEmpty() ? QDir::currentPath() : directory.trimmed();
    return QDir(folder).filePath(name);
}

} // namespace

QString DateTimeRecord()
{
    // The clock is read once, so the date and the time cannot come from either side of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    return QStringLiteral("Date-Time :") + locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" : ")
           + locale.toString(now.time(), QLocale::ShortFormat);
}

QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

bool WriteFailureLog(const QString &directory, int number, const QString &description)
{
    return AppendTo(InFolder(directory, QStringLiteral("VTXDBSynclog.txt")),
             DateTimeRecord() + kCrLf + QStringLiteral("Data Copy Failed:") + kCrLf + QStringLiteral("Error is - ")
                 + QString::number(number) + QStringLiteral(": ") + description + kCrLf);
}

void WriteEventLogError(const QString &logDirectory, const QString &database, const QString &tableCode,
                        const QString &description)
{
    const QString entry = kCrLf + QStringLiteral("Database    : ") + database + kCrLf + QStringLiteral("Table       : ")
                          + tableCode + kCrLf + QStringLiteral("Description : ") + description;
    AppendTo(InFolder(logDirectory, QStringLiteral("VTXevtLG.txt")), DateTimeRecord() + entry + kCrLf);
    // The entry starts with a line break to follow the date line in the file; trimming drops it,
    // so the system log's line does not begin with "; ".
    QString oneLine = entry.trimmed();
    oneLine.replace(kCrLf, QStringLiteral("; "));
    eventlog::write(eventlog::Severity::Error, oneLine);
}

TableLog::TableLog(const QString &logDirectory, const QString &tableCode)
    : m_path(InFolder(logDirectory, tableCode + QStringLiteral(".log")))
{
}

void TableLog::Append(const QString &lines)
{
    AppendTo(m_path, lines);
}

void TableLog::LogError(const QString &source, const QString &description, const int *databaseNumber)
{
    QString lines;
    // Only this method uses the flag. LogNote and LogCopyCounts write a date line of their own
    // each time and leave it unset.
    if (!m_headerWritten) {
        lines += Quoted(DateTimeRecord()) + kCrLf;
        m_headerWritten = true;
    }
    QString oneLine = description;
    // Line feeds become spaces and carriage returns vanish, so "a\r\nb" is logged as "a b" and the
    // record stays on one line.
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    if (databaseNumber)
        lines += Quoted(source) + u',' + QString::number(*databaseNumber) + u',' + Quoted(oneLine) + kCrLf;
    else
        lines += Quoted(source) + u',' + Quoted(oneLine) + kCrLf;
    Append(lines);
}

void TableLog::LogNote(const QString &text)
{
    Append(Quoted(DateTimeRecord()) + kCrLf + Quoted(text) + kCrLf);
}

void TableLog::LogCopyCounts(const QString &tableCode, qint32 inserted, qint32 updated, qint32 deleted)
{
    const QString prefix = QStringLiteral("Table : ") + tableCode + QStringLiteral(" - ");
    // The inserted line is written even for 0, the other two only above 0: counts 5, 0, 2 give an
    // inserted and a deleted line.
    QString lines = Quoted(DateTimeRecord()) + kCrLf
                    + Quoted(prefix + QString::number(inserted) + QStringLiteral(" records Inserted")) + kCrLf;
    if (updated > 0)
        lines += Quoted(prefix + QString::number(updated) + QStringLiteral(" records Updated")) + kCrLf;
    if (deleted > 0)
        lines += Quoted(prefix + QString::number(deleted) + QStringLiteral(" records Deleted")) + kCrLf;
    Append(lines);
}

} // namespace datacopy
