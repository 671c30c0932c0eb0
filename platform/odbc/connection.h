#pragma once

#include "platform/odbc/connectiontext.h"
#include "platform/odbc/dialectbridge.h"

#include <QString>

#include <memory>

namespace odbc {

class Binding;
class Recordset;
class Statement;
namespace backend {
class Session;
}

// How a connection reaches its engine: through the unixODBC driver manager, or, for a data source
// of the SQLite3 driver, straight through the SQLite C API.
enum class AccessPath { Odbc, SqliteApi };

// What the caller does with an open transaction after one of its statements failed. By default it may
// go on: a failed statement takes back its own changes only, which PostgreSQL's driver makes by a
// savepoint around every statement of a transaction, two more round trips for each. A caller that
// always rolls the whole transaction back after a failure says so and is spared them; on PostgreSQL
// a failed statement then leaves the transaction unusable until that rollback.
enum class AfterAFailure { TransactionGoesOn, TransactionIsRolledBack };

// Whether SQL text is written in the T-SQL dialect (database type 1, bridged for the engine by
// bridgeTSql) or already in the engine's own dialect (sent as it is).
enum class Dialect { TSql, Native };

// One open connection to a data source. A data source is an odbc.ini section (or a DSN-less
// connection string) as for any ODBC program. When its driver is the SQLite3 one, the connection opens
// the section's database file through the SQLite C API, at the engine's own pace; every other driver
// (psqlODBC) is reached through the unixODBC driver manager. Both paths behave alike: same
// recordsets and statements, same dialect bridge, same rules for SQLite files, DbError with the
// engine's text and a SQLSTATE (on the SQLite path a SQLSTATE-like code for the engine's result code,
// the engine's extended result code as the native code). Every failure throws DbError. Statements run in autocommit
// mode unless a transaction is open. Use a connection, its recordsets and statements from one thread at a time. SQL
// text must be valid Unicode (no unpaired UTF-16 surrogate) without NUL characters: other text is refused with DbError
// (SQLSTATE 22021) before anything reaches the engine. SQLite files are switched to WAL journalling with a busy
// timeout, so that several programs can share one file. The password is used for the open only and never kept.
class Connection
{
public:
    // A connection that is not open: every statement on it throws DbError.
    Connection();
    Connection(Connection &&) noexcept;
    Connection &operator=(Connection &&) noexcept;
    ~Connection();

    // Opens an ODBC data source (odbc.ini section) with login and password. The DSN is trimmed at
    // both ends, login and password at the right end; see dsnConnectionString for the characters
    // refused.
    static Connection openDataSource(const QString &dsn, const QString &login, const QString &password,
                                     AfterAFailure afterAFailure = AfterAFailure::TransactionGoesOn);
    // Opens the connection text "dsn=X;uid=Y;pwd=Z;" (see parseConnectionText).
    static Connection openConnectionText(const QString &text);
    // Opens a full ODBC connection string as given, e.g. "DRIVER=SQLite3;Database=/path/file.db".
    // The caller quotes its values (braceQuoted for a password). A SQLite3 data source without a
    // database file is refused.
    static Connection openConnectionString(const QString &connectionString);

    bool isOpen() const;
    // How the connection reaches its engine; DbError when not open.
    AccessPath accessPath() const;
    // The engine behind the connection; DbError when not open.
    Engine engine() const;
    // Closes the connection (rolling back an open transaction). Recordsets still open keep the
    // driver's connection until they are gone.
    void close();

    // Runs one statement; returns the rows it affected (-1 when the driver does not say).
    qint64 execute(const QString &sql, Dialect dialect = Dialect::TSql);
    // Runs a query and returns its forward-only recordset.
    Recordset query(const QString &sql, Dialect dialect = Dialect::TSql);
    // Runs a query whose rows the recordset copies into `binding`'s row (Recordset::row()).
    Recordset query(const QString &sql, std::shared_ptr<const Binding> binding, Dialect dialect = Dialect::TSql);
    // Prepares a statement with '?' parameters to run many times (see Statement).
    Statement prepare(const QString &sql, Dialect dialect = Dialect::TSql);

    // Explicit transactions: statements between begin and commit/rollback are one unit. On SQLite a
    // transaction holds the database's write lock from its begin (other writers wait for it), so
    // that one which reads before it writes is never refused at its first write.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

private:
    explicit Connection(std::shared_ptr<backend::Session> session);
    backend::Session &session() const;
    QString engineText(const QString &sql, Dialect dialect) const;

    std::shared_ptr<backend::Session> m_session;
};

// Begins a transaction on construction and rolls it back on destruction unless commit() ran.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};

} // namespace odbc
