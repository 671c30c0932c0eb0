#include "vuvidovur/database/errorlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

ErrorLog::ErrorLog(QString folder) : m_folder(std::move(folder)) {}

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
    QString line = stamp + QLatin1Char(' ') + tag + QStringLiteral(": ") + text;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    file.write((line + QLatin1Char('\n')).toUtf8());
}
