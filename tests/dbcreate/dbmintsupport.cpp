/*
 * Gives database tests small helpers for writing files, making unique names, reading INI values
 * and counting tables. One count comes from a script's text and the other from a live connection,
 * so a test can compare what a script should create with what exists.
 */
#include "tests/dbcreate/dbmintsupport.h"

#include "platform/odbc/recordset.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace dbmint_test {

bool WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A partial write counts as a failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QString UniqueName(const QString &stem)
{
    static QAtomicInt counter;
    // The process id separates parallel test programs and the counter separates calls within one.
    return QStringLiteral("%1%2_%3")
        .arg(stem)
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

QMap<QString, QString> IniSection(const QString &iniPath, const QString &section)
{
    QMap<QString, QString> values;
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    bool inside = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith('[')) {
            inside = line.trimmed() == '[' + section + ']';
        } else if (inside && line.contains('=')) {
            // Everything after the first '=' is the value, so "a=b=c" gives "b=c" for "a". A
            // repeated key keeps its last value.
            values.insert(line.section('=', 0, 0).trimmed(), line.section('=', 1).trimmed());
        }
    }
    return values;
}

int TablesMadeBy(const QString &scriptPath)
{
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression create(QStringLiteral("\\bCREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
                                    QRegularExpression::CaseInsensitiveOption);
    QSet<QString> tables;
    for (const QRegularExpressionMatch &match : create.globalMatch(QString::fromUtf8(file.readAll())))
        tables.insert(match.captured(1).toLower());
    return static_cast<int>(tables.size());
}

} // namespace dbmint_test

namespace dbmint_test {

int CountTables(odbc::Connection &connection)
{
    const QString sql =
        connection.engine() == odbc::Engine::SQLite
            ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")
            : QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'public'");
    odbc::Recordset count = connection.query(sql, odbc::Dialect::Native);
    // -1 marks a missing row, apart from a true count of 0.
    return count.next() ? count.integer(1).value : -1;
}

} // namespace dbmint_test
