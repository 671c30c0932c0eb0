#pragma once

// Internal to the odbc library: what an engine's access path gives Connection, Statement and
// Recordset. Connection keeps everything engine-neutral (dialect bridge, text checks, transaction
// state, typed reads); a backend only runs SQL and hands over native values. Two backends exist:
// unixODBC (odbcbackend.cpp) and the SQLite C API (sqlitebackend.cpp).

#include "platform/core/oledatetime.h"
#include "platform/odbc/connection.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace odbc {

class Binding;

namespace backend {

// The native form of a fetched value.
enum class ValueKind { Integer, Double, DateTime, Text };

// One value of the current row, in its native form.
struct Cell
{
    bool null = true;
    bool cut = false; // the engine delivered only the start of a text (bound buffer too small)
    ValueKind kind = ValueKind::Text;
    qint64 integer = 0;
    double number = 0.0;
    core::OleDateTime dateTime;
    QString text;
};

// The result of one executed statement, read forward once.
class Cursor
{
public:
    virtual ~Cursor() = default;

    virtual const std::vector<QString> &columnNames() const = 0;
    // Called once before the first fetch when the rows are read through `binding`: a backend may
    // bind buffers for those columns.
    virtual void bindColumns(const Binding &binding) = 0;
    // Moves to the next row; false after the last. Throws DbError.
    virtual bool fetch() = 0;
    // A value of the current row (0-based). A backend may require columns not bound by
    // bindColumns to be asked in increasing order within a row.
    virtual const Cell &cell(int index) = 0;
};

// One value bound to a statement parameter.
struct Parameter
{
    enum class Kind { Unbound, Null, Text, Integer, Double, DateTime };
    Kind kind = Kind::Unbound;
    QString text;
    qint64 integer = 0;
    double number = 0.0;
    core::OleDateTime dateTime;
};

// A statement prepared once and executed with the parameters of each run. At most one cursor of
// a prepared statement is open at a time (`busy`).
class Prepared
{
public:
    virtual ~Prepared() = default;

    virtual int parameterCount() const = 0;
    // Runs the statement; the rows it affected (-1 when the engine does not say).
    virtual qint64 execute(const std::vector<Parameter> &parameters) = 0;
    // Runs the statement as a query. The cursor keeps this statement alive and busy until it is gone.
    virtual std::unique_ptr<Cursor> query(const std::vector<Parameter> &parameters) = 0;

    bool busy = false;
};

// One open connection to an engine.
class Session : public std::enable_shared_from_this<Session>
{
public:
    virtual ~Session() = default;

    virtual Engine engine() const = 0;
    virtual AccessPath accessPath() const = 0;
    virtual qint64 execute(const QString &sql) = 0;
    // The cursor keeps the session alive until it is gone.
    virtual std::unique_ptr<Cursor> query(const QString &sql) = 0;
    virtual std::shared_ptr<Prepared> prepare(const QString &sql) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // Kept by Connection; a session closed with a transaction open rolls it back.
    bool inTransaction = false;
};

// What keeps a text from reaching an engine intact ("holds a NUL character", "is not valid Unicode
// text": an unpaired UTF-16 surrogate); nullptr when nothing does. Such text is refused with DbError
// (SQLSTATE 22021).
const char *unsendableTextFault(const QString &text);

// Opens a connection string through unixODBC.
std::shared_ptr<Session> openOdbc(const QString &connectionString);
// Opens (creating when missing) a SQLite database file through the SQLite C API.
std::shared_ptr<Session> openSqlite(const QString &path);

// The database file when the connection string reaches the SQLite3 driver: by DRIVER= (its name in
// odbcinst.ini or its library's path), or by DSN= naming an odbc.ini section of that driver (read
// with the driver manager's own profile functions: user odbc.ini, then the system one). A Database=
// in the string overrides the section's. Nothing for any other driver or an unknown DSN.
std::optional<QString> sqliteDatabaseFile(const QString &connectionString);

} // namespace backend
} // namespace odbc
