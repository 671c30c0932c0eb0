#include "platform/odbc/connection.h"

#include "platform/odbc/backend.h"
#include "platform/odbc/connectionlimits.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"
#include "platform/odbc/statement.h"

#include <algorithm>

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

} // namespace

const char *backend::unsendableTextFault(const QString &text)
{
    // The values of many-row writes come through here: a quick pass clears the usual text, which
    // holds neither a NUL nor a surrogate, and only other text is looked at closely.
    const QStringView view(text);
    if (std::none_of(view.utf16(), view.utf16() + view.size(),
                     [](char16_t u) { return u == 0 || (u & 0xf800) == 0xd800; }))
        return nullptr;
    const QChar *c = text.constData();
    const QChar *const end = c + text.size();
    for (; c != end; ++c) {
        // The drivers end text at a NUL; a value holding one must not cut a statement short.
        if (c->isNull())
            return "holds a NUL character";
        if (!c->isSurrogate())
            continue;
        // An unpaired surrogate does not survive the conversions on the way to the engine (it can
        // merge with the quote after it), so such text never leaves the process.
        if (c->isLowSurrogate() || c + 1 == end || !c[1].isLowSurrogate())
            return "is not valid Unicode text";
        ++c;
    }
    return nullptr;
}

Connection::Connection() = default;
Connection::Connection(std::shared_ptr<backend::Session> session) : m_session(std::move(session))
{
}
Connection::Connection(Connection &&) noexcept = default;
Connection &Connection::operator=(Connection &&) noexcept = default;
Connection::~Connection() = default;

Connection Connection::openDataSource(const QString &dsn, const QString &login, const QString &password,
                                      AfterAFailure afterAFailure)
{
    QString connectionString = dsnConnectionString({dsn.trimmed(), trimmedRight(login), trimmedRight(password)});
    // psqlODBC's protocol attribute carries its level of rollback on errors after a dash: 0 sets no
    // savepoints. The SQLite route reads no such attribute.
    if (afterAFailure == AfterAFailure::TransactionIsRolledBack)
        connectionString += QStringLiteral("Protocol=7.4-0;");
    return openConnectionString(connectionString);
}

Connection Connection::openConnectionText(const QString &text)
{
    const DataSourceLogin login = parseConnectionText(text);
    return openDataSource(login.dsn, login.login, login.password);
}

Connection Connection::openConnectionString(const QString &connectionString)
{
    checkValueLengths(connectionString);
    std::shared_ptr<backend::Session> session;
    if (const std::optional<QString> file = backend::sqliteDatabaseFile(connectionString)) {
        if (file->trimmed().isEmpty())
            throw DbError(QStringLiteral("The SQLite data source names no database file"), QStringLiteral("08001"));
        session = backend::openSqlite(*file);
    } else {
        session = backend::openOdbc(connectionString);
    }
    Connection connection(std::move(session));
    if (connection.engine() == Engine::SQLite) {
        connection.query(QStringLiteral("PRAGMA journal_mode=WAL"), Dialect::Native).next();
        connection.execute(QStringLiteral("PRAGMA busy_timeout=%1").arg(kSqliteBusyTimeoutMs), Dialect::Native);
    }
    return connection;
}

bool Connection::isOpen() const
{
    return m_session != nullptr;
}

backend::Session &Connection::session() const
{
    if (!m_session)
        throw DbError(QStringLiteral("The database connection is not open"));
    return *m_session;
}

Engine Connection::engine() const
{
    return session().engine();
}

AccessPath Connection::accessPath() const
{
    return session().accessPath();
}

void Connection::close()
{
    m_session.reset();
}

QString Connection::engineText(const QString &sql, Dialect dialect) const
{
    if (const char *fault = backend::unsendableTextFault(sql))
        throw DbError(QStringLiteral("SQL text ") + QLatin1String(fault), QStringLiteral("22021"));
    return dialect == Dialect::TSql ? bridgeTSql(sql, engine()) : sql;
}

qint64 Connection::execute(const QString &sql, Dialect dialect)
{
    const QString text = engineText(sql, dialect);
    if (text.isEmpty())
        return 0;
    return session().execute(text);
}

Recordset Connection::query(const QString &sql, Dialect dialect)
{
    return query(sql, nullptr, dialect);
}

Recordset Connection::query(const QString &sql, std::shared_ptr<const Binding> binding, Dialect dialect)
{
    const QString text = engineText(sql, dialect);
    if (text.isEmpty())
        return Recordset(nullptr, std::move(binding));
    return Recordset(session().query(text), std::move(binding));
}

Statement Connection::prepare(const QString &sql, Dialect dialect)
{
    const QString text = engineText(sql, dialect);
    if (text.isEmpty())
        throw DbError(QStringLiteral("There is no statement to prepare in \"%1\"").arg(sql.left(60)));
    return Statement(session().prepare(text));
}

void Connection::beginTransaction()
{
    backend::Session &s = session();
    if (s.inTransaction)
        throw DbError(QStringLiteral("A transaction is already open on this connection"));
    s.begin();
    s.inTransaction = true;
}

void Connection::commit()
{
    backend::Session &s = session();
    if (!s.inTransaction)
        throw DbError(QStringLiteral("No transaction is open on this connection"));
    s.commit();
    s.inTransaction = false;
}

void Connection::rollback()
{
    backend::Session &s = session();
    if (!s.inTransaction)
        throw DbError(QStringLiteral("No transaction is open on this connection"));
    s.inTransaction = false;
    s.rollback();
}

bool Connection::inTransaction() const
{
    return m_session && m_session->inTransaction;
}

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    m_connection.beginTransaction();
}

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
