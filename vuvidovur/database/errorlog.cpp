/*
 * Turns a caught error into a single stamped line at the end of a text file. Append asks filePath
 * for the target each time and keeps no state between calls.
 */
#include "vuvidovur/database/errorlog.h"

#include "platform/eventlog/eventlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace vuvidovur::database {

ErrorLog::ErrorLog(QString folder) : m_folder(std::move(folder))
{
}

QString ErrorLog::filePath() const
{
    const QString name = QString::fromLatin1(FileName);
    return m_folder.isEmpty() ? name : QDir(m_folder).filePath(name);
}

void ErrorLog::Append(const QString &tag, const QString &text) const
{
    QFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString stamp = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    // One error, one line: a driver text that spans lines is joined with blanks.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    // Trimming comes first, so a closing line break leaves no blank at the end; a run of breaks
    // becomes one blank, as "a\r\nb\r\n" gives "a b".
    const QString oneLine = text.trimmed().replace(lineBreaks, QStringLiteral(" "));
    file.write(eventlog::loggable(stamp + QLatin1Char(' ') + tag + QStringLiteral(": ") + oneLine + QLatin1Char('\n'))
                   .toUtf8());
}

} // namespace vuvidovur::database
