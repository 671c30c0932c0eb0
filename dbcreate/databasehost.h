#pragma once

#include "dbcreate/databaseserver.h"

#include <QString>

#include <memory>
#include <optional>

namespace dbcreate {

// The place that holds the databases of one server: a PostgreSQL server reached through its
// maintenance database, or a folder of SQLite files. Closed when destroyed.
class DatabaseHost
{
public:
    // Connects to the server. Throws DbCreateError when it cannot: the PostgreSQL ODBC driver
    // is not installed, the log-on is refused, the SQLite folder is missing.
    static std::unique_ptr<DatabaseHost> Connect(const DatabaseServer &server, const QString &userName,
                                                 const QString &password);
    virtual ~DatabaseHost() = default;

    // The stored name of the first database whose name equals `name` when both are upper-cased
    // and stripped of leading and trailing blanks; nothing when there is none.
    virtual std::optional<QString> FindDatabase(const QString &name) = 0;
    // Adds a database of that name with the server's defaults; the name reaches SQL only as a
    // quoted identifier. Throws DbCreateError when the server refuses.
    virtual void AddDatabase(const QString &name) = 0;
};

// Throws DbCreateError when the server could not hold a database of that name: a PostgreSQL name
// of more than 63 bytes (the server would cut it short), a SQLite name that is no file name.
void CheckDatabaseName(const DatabaseServer &server, const QString &name);

// The odbcinst.ini driver that reaches databases of an engine: "PostgreSQL Unicode" or "SQLite3".
QString OdbcDriverName(odbc::Engine engine);

// The name of a database compared as the server compares it when looking for an existing one.
QString ComparableDatabaseName(const QString &name);

} // namespace dbcreate
