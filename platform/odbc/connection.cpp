#include "platform/odbc/connection.h"

#include "platform/odbc/dberror.h"
#include "platform/odbc/odbchandles.h"
#include "platform/odbc/recordset.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>

#include <iterator>

namespace odbc {

namespace {

// Milliseconds a SQLite statement waits for another program's lock before it fails.
constexpr int kSqliteBusyTimeoutMs = 10000;

QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

Engine detectEngine(SQLHDBC dbc)
{
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    check(false, SQLGetInfoW(dbc, SQL_DBMS_NAME, name, sizeof name, &length), SQL_HANDLE_DBC, dbc, "SQLGetInfo");
    const QString dbms = QString::fromUtf16(reinterpret_cast<const char16_t *>(name)).trimmed();
    if (dbms.startsWith(QLatin1String("SQLite"), Qt::CaseInsensitive))
        return Engine::SQLite;
    if (dbms.startsWith(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        return Engine::PostgreSQL;
    throw DbError(QStringLiteral("The data source runs %1; only SQLite and PostgreSQL are supported").arg(dbms));
}

void setAutocommit(const ConnectionHandles &h, bool on)
{
    const SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    check(h.narrow, SQLSetConnectAttrW(h.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0), SQL_HANDLE_DBC,
          h.dbc, "SQLSetConnectAttr(AUTOCOMMIT)");
}

} // namespace

ConnectionHandles::ConnectionHandles()
{
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw DbError(QStringLiteral("Cannot allocate an ODBC environment"));
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw DbError(QStringLiteral("Cannot allocate an ODBC connection"));
    }
}

ConnectionHandles::~ConnectionHandles()
{
    if (connected) {
        if (inTransaction)
            SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
        SQLDisconnect(dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

void throwDiagnostics(bool narrow, SQLSMALLINT handleType, SQLHANDLE handle, const QString &fallback)
{
    QStringList messages;
    QString firstState;
    int firstNative = 0;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        QString state, message;
        if (narrow) {
            SQLCHAR narrowState[6] = {};
            SQLCHAR text[4096] = {};
            if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, record, narrowState, &native, text,
                                             SQLSMALLINT(sizeof text), &length)))
                break;
            state = QString::fromLatin1(reinterpret_cast<const char *>(narrowState));
            message = QString::fromUtf8(reinterpret_cast<const char *>(text));
        } else {
            SQLWCHAR wideState[6] = {};
            SQLWCHAR text[2048] = {};
            if (!SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, record, wideState, &native, text,
                                              SQLSMALLINT(std::size(text)), &length)))
                break;
            state = QString::fromUtf16(reinterpret_cast<const char16_t *>(wideState));
            message = QString::fromUtf16(reinterpret_cast<const char16_t *>(text));
        }
        if (record == 1) {
            firstState = state;
            firstNative = int(native);
        }
        messages << message.trimmed();
    }
    throw DbError(messages.isEmpty() ? fallback : messages.join(u'\n'), firstState, firstNative);
}

SQLRETURN execDirect(const ConnectionHandles &handles, SQLHSTMT statement, const QString &sql)
{
    if (!handles.narrow)
        return SQLExecDirectW(statement, wide(sql), SQL_NTS);
    QByteArray utf8 = sql.toUtf8();
    return SQLExecDirect(statement, reinterpret_cast<SQLCHAR *>(utf8.data()), SQLINTEGER(utf8.size()));
}

static bool namesSqliteDriver(const QString &connectionString)
{
    static const QRegularExpression pattern(QStringLiteral("(^|;)\\s*DRIVER\\s*=\\s*\\{?\\s*SQLite"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(connectionString).hasMatch();
}

Connection::Connection() = default;
Connection::Connection(std::shared_ptr<ConnectionHandles> handles) : m_handles(std::move(handles)) {}
Connection::Connection(Connection &&) noexcept = default;
Connection &Connection::operator=(Connection &&) noexcept = default;
Connection::~Connection() = default;

Connection Connection::openDataSource(const QString &dsn, const QString &login, const QString &password)
{
    return openConnectionString(dsnConnectionString({dsn.trimmed(), trimmedRight(login), trimmedRight(password)}));
}

Connection Connection::openConnectionText(const QString &text)
{
    const DataSourceLogin login = parseConnectionText(text);
    return openDataSource(login.dsn, login.login, login.password);
}

// Connects the handles with `connectionString` through the API the driver speaks and detects the
// engine behind it.
static void driverConnect(ConnectionHandles &handles, const QString &connectionString, bool narrow)
{
    SQLRETURN rc;
    if (narrow) {
        QByteArray utf8 = connectionString.toUtf8();
        rc = SQLDriverConnect(handles.dbc, nullptr, reinterpret_cast<SQLCHAR *>(utf8.data()), SQLSMALLINT(utf8.size()),
                              nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        utf8.fill('\0');
    } else {
        rc = SQLDriverConnectW(handles.dbc, nullptr, wide(connectionString), SQL_NTS, nullptr, 0, nullptr,
                               SQL_DRIVER_NOPROMPT);
    }
    if (!SQL_SUCCEEDED(rc))
        throwDiagnostics(narrow, SQL_HANDLE_DBC, handles.dbc, QStringLiteral("Cannot connect to the data source"));
    handles.connected = true;
    handles.engine = detectEngine(handles.dbc);
    handles.narrow = handles.engine == Engine::SQLite;
}

// The SQLite3 driver reads a whole result into memory before the first row unless told to step
// through it; stepping keeps memory flat and delivers the rows before a failing one.
static QString withSqliteStepping(QString connectionString)
{
    static const QRegularExpression stepOption(QStringLiteral("(^|;)\\s*StepAPI\\s*="),
                                               QRegularExpression::CaseInsensitiveOption);
    if (stepOption.match(connectionString).hasMatch())
        return connectionString;
    if (!connectionString.trimmed().endsWith(u';'))
        connectionString += u';';
    return connectionString + QStringLiteral("StepAPI=1;");
}

Connection Connection::openConnectionString(const QString &connectionString)
{
    auto handles = std::make_shared<ConnectionHandles>();
    // A file path for the SQLite3 driver goes through its narrow API as UTF-8.
    if (namesSqliteDriver(connectionString)) {
        driverConnect(*handles, withSqliteStepping(connectionString), true);
    } else {
        driverConnect(*handles, connectionString, false);
        const QString stepping = withSqliteStepping(connectionString);
        if (handles->engine == Engine::SQLite && stepping != connectionString) {
            // A data source of the SQLite3 driver: connect again, now stepping.
            SQLDisconnect(handles->dbc);
            handles->connected = false;
            driverConnect(*handles, stepping, false);
        }
    }
    Connection connection(std::move(handles));
    if (connection.engine() == Engine::SQLite) {
        connection.query(QStringLiteral("PRAGMA journal_mode=WAL"), Dialect::Native).next();
        connection.execute(QStringLiteral("PRAGMA busy_timeout=%1").arg(kSqliteBusyTimeoutMs), Dialect::Native);
    }
    return connection;
}

bool Connection::isOpen() const { return m_handles != nullptr; }

const ConnectionHandles &Connection::handles() const
{
    if (!m_handles)
        throw DbError(QStringLiteral("The database connection is not open"));
    return *m_handles;
}

Engine Connection::engine() const { return handles().engine; }

void Connection::close() { m_handles.reset(); }

QString Connection::prepared(const QString &sql, Dialect dialect) const
{
    // The drivers end SQL text at a NUL; a value holding one must not cut a statement short.
    if (sql.contains(QChar(u'\0')))
        throw DbError(QStringLiteral("SQL text holds a NUL character"));
    return dialect == Dialect::TSql ? bridgeTSql(sql, engine()) : sql;
}

qint64 Connection::execute(const QString &sql, Dialect dialect)
{
    const QString text = prepared(sql, dialect);
    if (text.isEmpty())
        return 0;
    const ConnectionHandles &h = handles();
    SQLHSTMT statement = SQL_NULL_HSTMT;
    check(h.narrow, SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &statement), SQL_HANDLE_DBC, h.dbc, "SQLAllocHandle");
    const auto freeStatement = qScopeGuard([statement] { SQLFreeHandle(SQL_HANDLE_STMT, statement); });
    const SQLRETURN rc = execDirect(h, statement, text);
    if (rc == SQL_NO_DATA)
        return 0;
    check(h.narrow, rc, SQL_HANDLE_STMT, statement, "SQLExecDirect");
    SQLLEN rows = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(statement, &rows)))
        rows = -1;
    return qint64(rows);
}

Recordset Connection::query(const QString &sql, Dialect dialect) { return query(sql, nullptr, dialect); }

Recordset Connection::query(const QString &sql, std::shared_ptr<const Binding> binding, Dialect dialect)
{
    const QString text = prepared(sql, dialect);
    handles();
    return Recordset::run(m_handles, text, std::move(binding));
}

void Connection::beginTransaction()
{
    handles();
    ConnectionHandles &h = *m_handles;
    if (h.inTransaction)
        throw DbError(QStringLiteral("A transaction is already open on this connection"));
    setAutocommit(h, false);
    h.inTransaction = true;
}

void Connection::commit()
{
    const ConnectionHandles &h = handles();
    if (!h.inTransaction)
        throw DbError(QStringLiteral("No transaction is open on this connection"));
    check(h.narrow, SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_COMMIT), SQL_HANDLE_DBC, h.dbc, "SQLEndTran(COMMIT)");
    m_handles->inTransaction = false;
    setAutocommit(h, true);
}

void Connection::rollback()
{
    const ConnectionHandles &h = handles();
    if (!h.inTransaction)
        throw DbError(QStringLiteral("No transaction is open on this connection"));
    m_handles->inTransaction = false;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_ROLLBACK);
    setAutocommit(h, true);
    check(h.narrow, rc, SQL_HANDLE_DBC, h.dbc, "SQLEndTran(ROLLBACK)");
}

bool Connection::inTransaction() const { return m_handles && m_handles->inTransaction; }

Transaction::Transaction(Connection &connection) : m_connection(connection) { m_connection.beginTransaction(); }

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_connection.rollback();
    } catch (const DbError &) {
        // The connection is gone or broken; the driver drops the open transaction with it.
    }
}

void Transaction::commit()
{
    m_connection.commit();
    m_done = true;
}

} // namespace odbc
