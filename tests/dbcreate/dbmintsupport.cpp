#include "tests/dbcreate/dbmintsupport.h"

#include "platform/odbc/connectiontext.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace dbmint_test {

std::optional<Cluster> Cluster::fromEnvironment()
{
    Cluster cluster{qEnvironmentVariable("VTX_TEST_PG_HOST"), qEnvironmentVariable("VTX_TEST_PG_PORT"),
                    qEnvironmentVariable("VTX_TEST_PG_USER"), qEnvironmentVariable("VTX_TEST_PG_PASSWORD")};
    if (cluster.host.isEmpty() || cluster.port.isEmpty() || cluster.user.isEmpty())
        return std::nullopt;
    return cluster;
}

odbc::Connection Cluster::open(const QString &database, const QString &login, const QString &password) const
{
    return odbc::Connection::openConnectionString(
        QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=%5;")
            .arg(host, port, database, login, odbc::braceQuoted(password)));
}

odbc::Connection Cluster::openAsAdmin(const QString &database) const
{
    return open(database, user, password);
}

bool Cluster::hasDatabase(const QString &name) const
{
    odbc::Connection admin = openAsAdmin();
    odbc::Recordset found = admin.query(
        QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = '%1'").arg(QString(name).replace('\'', "''")),
        odbc::Dialect::Native);
    return found.next() && found.integer(1).value == 1;
}

void Cluster::dropDatabase(const QString &name) const
{
    executeAsAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QuotedIdentifier(name)));
}

void Cluster::dropRole(const QString &name) const
{
    executeAsAdmin(QStringLiteral("DROP ROLE IF EXISTS %1").arg(QuotedIdentifier(name)));
}

void Cluster::executeAsAdmin(const QString &sql) const
{
    try {
        openAsAdmin().execute(sql, odbc::Dialect::Native);
    } catch (const odbc::DbError &error) {
        ADD_FAILURE() << sql.toStdString() << ": " << error.what();
    }
}

bool WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QString QuotedIdentifier(const QString &name)
{
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

QString UniqueName(const QString &stem)
{
    static QAtomicInt counter;
    return QStringLiteral("%1%2_%3").arg(stem).arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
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
    return static_cast<int>(QString::fromUtf8(file.readAll())
                                .count(QRegularExpression(QStringLiteral("\\bCREATE\\s+TABLE\\b"),
                                                          QRegularExpression::CaseInsensitiveOption)));
}

QString SourceScript(odbc::Engine engine)
{
    return qEnvironmentVariable("VTX_SOURCE_DIR")
        + (engine == odbc::Engine::SQLite ? QStringLiteral("/dbcreate/sql/sqlite.sql")
                                          : QStringLiteral("/dbcreate/sql/postgresql.sql"));
}

} // namespace dbmint_test

namespace dbmint_test {

int CountTables(odbc::Connection &connection)
{
    const QString sql = connection.engine() == odbc::Engine::SQLite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")
        : QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'public'");
    odbc::Recordset count = connection.query(sql, odbc::Dialect::Native);
    return count.next() ? count.integer(1).value : -1;
}

} // namespace dbmint_test
