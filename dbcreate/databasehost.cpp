/*
 * Finds and creates databases behind one interface, whether they live on a PostgreSQL server or as
 * files in a folder. The engine picks the implementation, and its constructor fails at once if the
 * server or folder cannot be reached. Look a name up before adding it: the lookup ignores letter
 * case, while PostgreSQL itself would accept "sales" beside "Sales". ODBC and SQLite errors leave
 * as DbCreateError, the type that clsDbCreate catches.
 */
#include "dbcreate/databasehost.h"

#include "dbcreate/datasourceregistry.h"
#include "dbcreate/dbcreateerror.h"

#include "platform/odbc/connection.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>

namespace dbcreate {

namespace {

// A PostgreSQL connection must name a database that exists, and the one asked for may not exist
// yet.
const QString kMaintenanceDatabase = QStringLiteral("postgres");
constexpr int kLongestPostgresName = 63; // bytes; PostgreSQL would cut a longer name short

// Returns the name as stored, not as asked for, and the first match in list order, so the caller's
// sorting decides between names that differ only in case.
std::optional<QString> FirstEqualName(const QStringList &names, const QString &name)
{
    const QString wanted = ComparableDatabaseName(name);
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&wanted](const QString &each) { return ComparableDatabaseName(each) == wanted; });
    return found == names.end() ? std::nullopt : std::optional<QString>(*found);
}

// Values of a connection string that psqlODBC takes as they stand (only the password is quoted).
void RefuseConnectionCharacters(const QString &what, const QString &value)
{
    const bool refused = std::any_of(value.begin(), value.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || QStringLiteral(";={}").contains(c);
    });
    if (refused)
        throw DbCreateError(
            QStringLiteral("The %1 '%2' cannot hold ';', '=', '{', '}' or control characters.").arg(what, value));
}

class PostgresHost : public DatabaseHost
{
public:
    PostgresHost(const DatabaseServer &server, const QString &userName, const QString &password)
    {
        const QString driver = OdbcDriverName(odbc::Engine::PostgreSQL);
        // Tested before connecting, so that a missing driver gets its own message instead of a
        // connection error.
        if (!InstalledDriverLibrary(driver))
            throw DbCreateError(QStringLiteral("SQL Server components do not exists on this computer"));
        // The user name stands unquoted in the string, where "joe;DATABASE=x" would end the UID
        // value and start another setting.
        RefuseConnectionCharacters(QStringLiteral("user name"), userName);
        // One arg() call fills all five places in a single pass, so a password that contains "%1"
        // is not itself taken for a place to fill.
        QString text = QStringLiteral("DRIVER={%1};SERVER=%2;DATABASE=%3;UID=%4;PWD=%5;")
                           .arg(driver, server.host, kMaintenanceDatabase, userName, odbc::braceQuoted(password));
        if (!server.port.isEmpty())
            text += QStringLiteral("PORT=%1;").arg(server.port);
        try {
            m_connection = odbc::Connection::openConnectionString(text);
        } catch (const odbc::DbError &error) {
            throw DbCreateError(error.text());
        }
    }

    std::optional<QString> FindDatabase(const QString &name) override
    {
        QStringList names;
        try {
            // The names are compared in the program, not in SQL, so that both engines share one
            // rule. Ordering by oid keeps the choice among several matches stable.
            odbc::Recordset databases = m_connection.query(
                QStringLiteral("SELECT datname FROM pg_database ORDER BY oid"), odbc::Dialect::Native);
            while (databases.next())
                names.append(databases.text(1).value);
        } catch (const odbc::DbError &error) {
            throw DbCreateError(error.text());
        }
        return FirstEqualName(names, name);
    }

    void AddDatabase(const QString &name) override
    {
        CheckDatabaseName(DatabaseServer{odbc::Engine::PostgreSQL, {}, {}, {}}, name);
        // A database name cannot be a bound parameter, so it is written as a quoted identifier
        // with inner quotes doubled: a"b becomes "a""b". Quoting also keeps the letter case.
        QString identifier = name;
        identifier.replace(QLatin1Char('"'), QLatin1String("\"\""));
        try {
            m_connection.execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(identifier), odbc::Dialect::Native);
        } catch (const odbc::DbError &error) {
            throw DbCreateError(error.text());
        }
    }

private:
    odbc::Connection m_connection;
};

class SqliteFolderHost : public DatabaseHost
{
public:
    explicit SqliteFolderHost(const DatabaseServer &server) : m_server(server)
    {
        if (!QFileInfo(server.folder).isDir())
            throw DbCreateError(QStringLiteral("The folder '%1' does not exist.").arg(server.folder));
    }

    std::optional<QString> FindDatabase(const QString &name) override
    {
        // Every file counts, hidden or not and whatever its content, since any of them would block
        // a new file of that name.
        return FirstEqualName(QDir(m_server.folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), name);
    }

    // Makes the file (never over an existing one) and writes the header of an empty database
    // in WAL mode, in which the programs share it.
    void AddDatabase(const QString &name) override
    {
        const QString path = SqliteFilePath(m_server, name);
        QFile file(path);
        // NewOnly makes the open fail if the file exists, so a file that appeared after the lookup
        // is not overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DbCreateError(QStringLiteral("Could not create '%1': %2").arg(path, file.errorString()));
        file.close();
        sqlite3 *database = nullptr;
        // Opened without the create flag, because the file was just made above. The WAL mode set
        // next is stored in the file and holds for later connections.
        int status = sqlite3_open_v2(path.toUtf8().constData(), &database, SQLITE_OPEN_READWRITE, nullptr);
        if (status == SQLITE_OK)
            status = sqlite3_exec(database, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // The message belongs to the handle and must be copied before the close. The handle is
        // closed after a failed open too, as SQLite requires.
        const QString message = QString::fromUtf8(sqlite3_errmsg(database));
        sqlite3_close(database);
        if (status != SQLITE_OK)
            throw DbCreateError(QStringLiteral("Could not create '%1': %2").arg(path, message));
    }

private:
    DatabaseServer m_server;
};

} // namespace

std::unique_ptr<DatabaseHost> DatabaseHost::Connect(const DatabaseServer &server, const QString &userName,
                                                    const QString &password)
{
    if (server.engine == odbc::Engine::PostgreSQL)
        return std::make_unique<PostgresHost>(server, userName, password);
    return std::make_unique<SqliteFolderHost>(server);
}

void CheckDatabaseName(const DatabaseServer &server, const QString &name)
{
    if (server.engine == odbc::Engine::SQLite) {
        // Called only for the exception it throws on an unusable file name; the path is dropped.
        SqliteFilePath(server, name);
        return;
    }
    // The limit counts UTF-8 bytes, not characters: 63 letters "a" pass, but 32 letters "é" make
    // 64 bytes and are refused.
    if (name.isEmpty() || name.toUtf8().size() > kLongestPostgresName || name.contains(QChar(0)))
        throw DbCreateError(
            QStringLiteral("The database name '%1' must have 1 to %2 bytes.").arg(name).arg(kLongestPostgresName));
}

QString OdbcDriverName(odbc::Engine engine)
{
    return engine == odbc::Engine::PostgreSQL ? QStringLiteral("PostgreSQL Unicode") : QStringLiteral("SQLite3");
}

QString ComparableDatabaseName(const QString &name)
{
    return name.trimmed().toUpper();
}

} // namespace dbcreate
