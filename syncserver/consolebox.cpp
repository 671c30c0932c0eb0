/*
 * Keeps a running journal in memory and moves it to a log file when it grows too long. Write()
 * puts each new entry in front of the old text, and every change of the text passes through
 * SetText(), which tells the listeners. The log directory lives in the logon state shared with the
 * caller, and WriteToLog() fills it in when it is blank.
 */
#include "syncserver/consolebox.h"

#include "platform/eventlog/eventlog.h"

#include <QDir>
#include <QFile>

namespace syncserver {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Entry(const QString &timeText, const QString &message)
{
    return QLatin1Char('(') + timeText + QStringLiteral(") ") + message + kCrLf;
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"') + kCrLf;
}

} // namespace

QString TimeValueText(const QVariant &time)
{
    switch (time.typeId()) {
    case QMetaType::QTime: return time.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime value = time.toDateTime();
        // 30 December 1899 is day zero of OLE dates, so a value on that day is a time alone:
        // 1899-12-30 14:05 shows as "14:05:00".
        if (value.date() == QDate(1899, 12, 30))
            return value.time().toString(QStringLiteral("HH:mm:ss"));
        return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default: return time.toString();
    }
}

ConsoleBox::ConsoleBox(QString historyTitle, QString logFileName, LogonState &logon, Clock clock, QObject *parent)
    : QObject(parent)
    , m_historyTitle(std::move(historyTitle))
    , m_logFileName(std::move(logFileName))
    , m_logon(logon)
    , m_clock(std::move(clock))
{
}

QString ConsoleBox::LogFilePath() const
{
    QString directory = m_logon.logDirectory;
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory + m_logFileName;
}

void ConsoleBox::Write(const QVariant &time, const QString &message)
{
    QString text = m_text;
    // The test looks at the text before the new entry: 3200 characters still stay, 3201 move to
    // the log.
    if (text.size() > kOverflowLimit) {
        // Must come before LogFilePath() below, since it may set the directory which that path
        // names.
        WriteToLog();
        text = Entry(m_clock().time().toString(QStringLiteral("HH:mm:ss")),
                     m_historyTitle + QStringLiteral(" History Written to Log File: ") + LogFilePath());
    }
    const QString entry = Entry(TimeValueText(time), message);
    SetText(entry + text);
    emit entryWritten(entry.chopped(kCrLf.size()));
}

void ConsoleBox::Clean()
{
    SetText(QString());
}

void ConsoleBox::WriteToLog()
{
    if (m_logon.logDirectory.trimmed().isEmpty())
        m_logon.logDirectory = QDir::currentPath();
    QFile file(LogFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString record = Quoted(QString(46, QLatin1Char('=')))
                           + Quoted(m_clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) + Quoted(m_text);
    file.write(eventlog::loggable(record).toUtf8());
}

void ConsoleBox::SetText(QString text)
{
    m_text = std::move(text);
    emit textChanged(m_text);
}

} // namespace syncserver
