// The native SQLite access path: a data source of the SQLite3 driver opened through the SQLite C API,
// which reads and writes at the engine's own pace (the driver turns every value into text and
// prepares every statement anew).

#include "platform/odbc/backend.h"
#include "platform/odbc/datetimetext.h"
#include "platform/odbc/dberror.h"

#include <QScopeGuard>
#include <QStringEncoder>

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace odbc::backend {

namespace {

// SQLSTATE-like codes for the engine's result codes; the rest is a general error.
QString sqlStateOf(int resultCode)
{
    switch (resultCode & 0xff) {
    case SQLITE_CONSTRAINT: return QStringLiteral("23000");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("HYT00");
    case SQLITE_CANTOPEN: return QStringLiteral("08001");
    case SQLITE_TOOBIG: return QStringLiteral("22001");
    case SQLITE_MISMATCH:
    case SQLITE_RANGE: return QStringLiteral("07006");
    default: return QStringLiteral("HY000");
    }
}

// The engine's message with its result code, in the form the SQLite3 driver reports it.
[[noreturn]] void throwEngineError(sqlite3 *db, int resultCode)
{
    const int code = db ? sqlite3_extended_errcode(db) : resultCode;
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode));
    throw DbError(QStringLiteral("%1 (%2)").arg(message).arg(code & 0xff), sqlStateOf(code), code);
}

class SqliteSession;

// Compiles the first statement of `sql` (UTF-16); `tail` receives the offset of the text after it.
sqlite3_stmt *compile(sqlite3 *db, const QString &sql, qsizetype from, qsizetype *tail, unsigned flags)
{
    sqlite3_stmt *statement = nullptr;
    const void *rest = nullptr;
    const void *text = sql.utf16() + from;
    const int rc = sqlite3_prepare16_v3(db, text, int((sql.size() - from) * qsizetype(sizeof(char16_t))), flags,
                                        &statement, &rest);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throwEngineError(db, rc);
    }
    if (tail)
        *tail = from + (static_cast<const char16_t *>(rest) - static_cast<const char16_t *>(text));
    return statement;
}

// Steps a statement to its end; the rows it changed itself (triggers not counted), 0 for one that
// changed none.
qint64 runToEnd(sqlite3 *db, sqlite3_stmt *statement)
{
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) { }
    if (rc != SQLITE_DONE)
        throwEngineError(db, rc);
    return sqlite3_total_changes64(db) == before ? 0 : qint64(sqlite3_changes64(db));
}

class SqliteSession final : public Session
{
public:
    explicit SqliteSession(const QString &path)
    {
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const auto close = qScopeGuard([this] { sqlite3_close_v2(db); });
            throwEngineError(db, rc);
        }
        sqlite3_extended_result_codes(db, 1);
    }

    ~SqliteSession() override
    {
        if (inTransaction)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }

    SqliteSession(const SqliteSession &) = delete;
    SqliteSession &operator=(const SqliteSession &) = delete;

    Engine engine() const override { return Engine::SQLite; }
    AccessPath accessPath() const override { return AccessPath::SqliteApi; }

    // Runs every statement of the text in turn; the rows the last one changed.
    qint64 execute(const QString &sql) override
    {
        qint64 rows = 0;
        for (qsizetype from = 0; from < sql.size();) {
            qsizetype tail = 0;
            sqlite3_stmt *statement = compile(db, sql, from, &tail, 0);
            if (tail <= from)
                break;
            from = tail;
            if (!statement) // blanks or a comment
                continue;
            const auto finalize = qScopeGuard([statement] { sqlite3_finalize(statement); });
            rows = runToEnd(db, statement);
        }
        return rows;
    }

    std::unique_ptr<Cursor> query(const QString &sql) override;
    std::shared_ptr<Prepared> prepare(const QString &sql) override;

    // Every transaction of ours may write, most of them after a read. A deferred transaction that
    // has read cannot become the writer once another connection has committed (the engine fails
    // its write at once, the busy timeout does not apply); an immediate one takes the write lock
    // at its start, waiting for it like any other write. Readers outside it go on reading.
    void begin() override { execute(QStringLiteral("BEGIN IMMEDIATE")); }
    void commit() override { execute(QStringLiteral("COMMIT")); }
    void rollback() override { execute(QStringLiteral("ROLLBACK")); }

    sqlite3 *db = nullptr;
};

// A compiled statement that its owner (a direct query or a Prepared) finalizes.
class SqliteCursor final : public Cursor
{
public:
    // A statement without result columns runs to its end at once, as a query run through ODBC does.
    SqliteCursor(std::shared_ptr<SqliteSession> session, sqlite3_stmt *statement, std::shared_ptr<Prepared> owner)
        : m_session(std::move(session))
        , m_statement(statement)
        , m_owner(std::move(owner))
    {
        const int count = sqlite3_column_count(statement);
        if (count == 0)
            runToEnd(m_session->db, statement);
        if (m_owner)
            m_owner->busy = true;
        m_names.reserve(size_t(count));
        m_dateTimeColumns.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            m_names.push_back(QString::fromUtf8(sqlite3_column_name(statement, i)));
            m_dateTimeColumns.push_back(isDateTimeType(sqlite3_column_decltype(statement, i)));
        }
        m_cells.resize(size_t(count));
        m_utf8.resize(size_t(count));
        m_ready.assign(size_t(count), false);
    }

    ~SqliteCursor() override
    {
        if (!m_owner) {
            sqlite3_finalize(m_statement);
            return;
        }
        sqlite3_reset(m_statement);
        m_owner->busy = false;
    }

    const std::vector<QString> &columnNames() const override { return m_names; }
    void bindColumns(const Binding &) override { }

    bool fetch() override
    {
        std::fill(m_ready.begin(), m_ready.end(), false);
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throwEngineError(m_session->db, rc);
    }

    const Cell &cell(int index) override
    {
        Cell &cell = m_cells[size_t(index)];
        if (m_ready[size_t(index)])
            return cell;
        m_ready[size_t(index)] = true;
        cell.null = false;
        switch (sqlite3_column_type(m_statement, index)) {
        case SQLITE_NULL: cell.null = true; break;
        case SQLITE_INTEGER:
            cell.kind = ValueKind::Integer;
            cell.integer = sqlite3_column_int64(m_statement, index);
            break;
        case SQLITE_FLOAT:
            cell.kind = ValueKind::Double;
            cell.number = sqlite3_column_double(m_statement, index);
            break;
        default: { // text, and a blob read as the text it holds
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
            const int bytes = sqlite3_column_bytes(m_statement, index);
            if (m_dateTimeColumns[size_t(index)]) {
                if (const auto moment = parseCanonicalDateTime(std::string_view(text, size_t(bytes)))) {
                    cell.kind = ValueKind::DateTime;
                    cell.dateTime = *moment;
                    break;
                }
            }
            cell.kind = ValueKind::Text;
            if (!takeText(cell, m_utf8[size_t(index)], std::string_view(text, size_t(bytes)))) {
                m_ready[size_t(index)] = false;
                throw DbError(QStringLiteral("The text in column %1 is not valid UTF-8").arg(m_names[size_t(index)]),
                              QStringLiteral("22021"));
            }
            break;
        }
        }
        return cell;
    }

private:
    // Columns declared as date-times hold the dialect's date-time texts; those are read
    // straight from the engine's bytes into a date-time (reading them as text formats them
    // back to the same text). Other shapes stay texts.
    static bool isDateTimeType(const char *declared)
    {
        return declared && (qstricmp(declared, "TIMESTAMP") == 0 || qstricmp(declared, "DATETIME") == 0);
    }

    // Codes and names often repeat from one row to the next (sorted results, one engineer's or
    // centre's rows): a text equal to the column's previous one shares its decoded QString instead
    // of decoding and allocating anew. `utf8` holds the bytes that cell.text was decoded from.
    // False, with the cell left as it was, when the bytes are not UTF-8: decoding would put
    // U+FFFD in place of what the database holds, and the reader would take it as the value.
    static bool takeText(Cell &cell, std::string &utf8, std::string_view bytes)
    {
        if (!cell.text.isNull() && utf8 == bytes)
            return true;
        QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        // Only text that shows a replacement character can hide a bad sequence.
        if (text.contains(QChar::ReplacementCharacter) && !isUtf8(bytes))
            return false;
        utf8.assign(bytes);
        cell.text = std::move(text);
        return true;
    }

    static bool isUtf8(std::string_view bytes)
    {
        QStringDecoder strict(QStringDecoder::Utf8);
        const QString ignored = strict.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        return !strict.hasError();
    }

    std::shared_ptr<SqliteSession> m_session;
    sqlite3_stmt *m_statement;
    std::shared_ptr<Prepared> m_owner;
    std::vector<QString> m_names;
    std::vector<Cell> m_cells;
    std::vector<std::string> m_utf8; // per column: see takeText
    std::vector<bool> m_dateTimeColumns;
    std::vector<bool> m_ready;
};

class SqlitePrepared final : public Prepared, public std::enable_shared_from_this<SqlitePrepared>
{
public:
    SqlitePrepared(std::shared_ptr<SqliteSession> session, sqlite3_stmt *statement)
        : m_session(std::move(session))
        , m_statement(statement)
    {
    }
    ~SqlitePrepared() override { sqlite3_finalize(m_statement); }

    int parameterCount() const override { return sqlite3_bind_parameter_count(m_statement); }

    qint64 execute(const std::vector<Parameter> &parameters) override
    {
        bind(parameters);
        const auto reset = qScopeGuard([this] { sqlite3_reset(m_statement); });
        return runToEnd(m_session->db, m_statement);
    }

    std::unique_ptr<Cursor> query(const std::vector<Parameter> &parameters) override
    {
        bind(parameters);
        return std::make_unique<SqliteCursor>(m_session, m_statement, shared_from_this());
    }

private:
    void bind(const std::vector<Parameter> &parameters)
    {
        sqlite3_reset(m_statement);
        m_bytes.resize(parameters.size());
        for (int i = 0; i < int(parameters.size()); ++i) {
            const Parameter &p = parameters[size_t(i)];
            const int position = i + 1;
            int rc = SQLITE_OK;
            switch (p.kind) {
            case Parameter::Kind::Unbound:
            case Parameter::Kind::Null: rc = sqlite3_bind_null(m_statement, position); break;
            case Parameter::Kind::Integer: rc = sqlite3_bind_int64(m_statement, position, p.integer); break;
            case Parameter::Kind::Double: rc = sqlite3_bind_double(m_statement, position, p.number); break;
            case Parameter::Kind::Text: rc = bindUtf8(position, p.text); break;
            case Parameter::Kind::DateTime: rc = bindDateTime(position, p.dateTime); break;
            }
            if (rc != SQLITE_OK)
                throwEngineError(m_session->db, rc);
        }
    }

    // Binds a text as UTF-8 from the parameter's own buffer, which stays put until the next run.
    int bindUtf8(int position, const QString &text)
    {
        QByteArray &bytes = m_bytes[size_t(position - 1)];
        bytes.resize(m_encoder.requiredSpace(text.size()));
        const char *end = m_encoder.appendToBuffer(bytes.data(), text);
        return sqlite3_bind_text(m_statement, position, bytes.constData(), int(end - bytes.constData()), SQLITE_STATIC);
    }

    // Date-times are stored as the texts the dialect writes for SQLite, written straight into the
    // parameter's buffer (a statement binds them for every row it writes).
    int bindDateTime(int position, const core::OleDateTime &value)
    {
        QByteArray &bytes = m_bytes[size_t(position - 1)];
        bytes.resize(kCanonicalDateTimeLength);
        writeCanonicalDateTime(value, bytes.data());
        return sqlite3_bind_text(m_statement, position, bytes.constData(), kCanonicalDateTimeLength, SQLITE_STATIC);
    }

    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::vector<QByteArray> m_bytes;
    std::shared_ptr<SqliteSession> m_session;
    sqlite3_stmt *m_statement;
};

// The one statement of a query or prepared text; more than one is refused.
sqlite3_stmt *compileOne(sqlite3 *db, const QString &sql, unsigned flags)
{
    qsizetype tail = 0;
    sqlite3_stmt *statement = compile(db, sql, 0, &tail, flags);
    const QStringView rest = QStringView(sql).mid(tail);
    for (const QChar c : rest) {
        if (!c.isSpace() && c != u';') {
            sqlite3_finalize(statement);
            throw DbError(QStringLiteral("The text holds more than one statement: \"%1\"").arg(rest.left(60)),
                          QStringLiteral("42000"));
        }
    }
    if (!statement)
        throw DbError(QStringLiteral("The text holds no statement"), QStringLiteral("42000"));
    return statement;
}

std::unique_ptr<Cursor> SqliteSession::query(const QString &sql)
{
    sqlite3_stmt *statement = compileOne(db, sql, 0);
    auto self = std::static_pointer_cast<SqliteSession>(shared_from_this());
    try {
        return std::make_unique<SqliteCursor>(std::move(self), statement, nullptr);
    } catch (...) {
        // The cursor finalizes the statement only once it exists.
        sqlite3_finalize(statement);
        throw;
    }
}

std::shared_ptr<Prepared> SqliteSession::prepare(const QString &sql)
{
    return std::make_shared<SqlitePrepared>(std::static_pointer_cast<SqliteSession>(shared_from_this()),
                                            compileOne(db, sql, SQLITE_PREPARE_PERSISTENT));
}

} // namespace

std::shared_ptr<Session> openSqlite(const QString &path)
{
    return std::make_shared<SqliteSession>(path);
}

} // namespace odbc::backend
