// The unixODBC access path: any driver the driver manager knows (psqlODBC, the SQLite3 driver).

#include "platform/odbc/backend.h"
#include "platform/odbc/boundrow.h"
#include "platform/odbc/dberror.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <iterator>

namespace odbc::backend {

using core::OleDateTime;

namespace {

// The casts between QString's UTF-16 data and SQLWCHAR buffers rest on this; with a four-byte
// SQLWCHAR the build stops here.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's SQLWCHAR is UTF-16");

// Characters per SQLGetData call. The wide buffer holds 2048 units and a terminator, the narrow
// one four bytes per character and a terminator, 8193 bytes.
constexpr SQLLEN kTextChunkChars = 2048;

SQLWCHAR *wide(const QString &text)
{
    // The result points into the string's own zero-terminated buffer, so `text` must outlive the
    // ODBC call and stay unchanged. The const_cast is needed because ODBC declares its input texts
    // as non-const.
    return const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(text.utf16()));
}

// Throws DbError with every diagnostic record of the handle (their texts joined by line breaks),
// the first record's SQLSTATE and native code; `fallback` when the driver left none.
[[noreturn]] void throwDiagnostics(bool narrow, SQLSMALLINT handleType, SQLHANDLE handle, const QString &fallback)
{
    QStringList messages;
    QString firstState;
    int firstNative = 0;
    // Diagnostic records count from 1, and the first number without a record ends the loop. A
    // message longer than the buffer comes back as SQL_SUCCESS_WITH_INFO, which still counts as
    // success, so its cut text is kept.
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
            // Buffer lengths differ by API: SQLGetDiagRecW counts characters, SQLGetDiagRec bytes.
            // Six places hold the five-character SQLSTATE and its terminator.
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

// Passes SQL_SUCCESS and SQL_SUCCESS_WITH_INFO and throws for the rest. SQL_NO_DATA is not a
// success here, so callers for which it is a normal outcome test for it first. The handle must
// still be allocated, since the message is read from it.
void check(bool narrow, SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char *what)
{
    if (!SQL_SUCCEEDED(rc))
        throwDiagnostics(narrow, handleType, handle, QString::fromLatin1(what) + QStringLiteral(" failed"));
}

// How a column's values are fetched from the driver, chosen from its SQL type.
ValueKind valueKindOf(SQLSMALLINT sqlType)
{
    // The kind decides the C type asked of the driver later. Decimals travel as double, so digits
    // beyond a double's precision are lost. A plain date is fetched as a timestamp at midnight,
    // and types without a case, such as times and GUIDs, are fetched as text.
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return ValueKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL: return ValueKind::Double;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_DATE: return ValueKind::DateTime;
    default: return ValueKind::Text;
    }
}

OleDateTime dateTimeOf(const SQL_TIMESTAMP_STRUCT &t)
{
    // The fraction field is not read, so a value of 10:20:30.75 becomes 10:20:30.
    return OleDateTime::fromParts(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

SQL_TIMESTAMP_STRUCT timestampOf(const OleDateTime &value)
{
    // Zero-initialised so that the fraction, which is not set below, goes to the driver as 0.
    SQL_TIMESTAMP_STRUCT t{};
    t.year = SQLSMALLINT(value.year());
    t.month = SQLUSMALLINT(value.month());
    t.day = SQLUSMALLINT(value.day());
    t.hour = SQLUSMALLINT(value.hour());
    t.minute = SQLUSMALLINT(value.minute());
    t.second = SQLUSMALLINT(value.second());
    return t;
}

// The driver-manager handles of one connection.
class OdbcSession final : public Session
{
public:
    // The connection handle belongs to the environment handle: `env` is allocated first and freed
    // last.
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    // Set once the driver has accepted the connection; the destructor disconnects on its word.
    bool connected = false;
    Engine kind = Engine::SQLite;
    // The driver speaks only the narrow API (the SQLite3 driver): texts travel as UTF-8 through it,
    // since the driver manager's wide-to-narrow conversion would cut every character to one byte.
    bool narrow = false;

    OdbcSession()
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
            throw DbError(QStringLiteral("Cannot allocate an ODBC environment"));
        // The version must be declared before a connection handle is allocated, or the driver
        // manager refuses the allocation as a call out of sequence.
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
            // A constructor that throws gets no destructor call, so the environment is released
            // here by hand.
            SQLFreeHandle(SQL_HANDLE_ENV, env);
            throw DbError(QStringLiteral("Cannot allocate an ODBC connection"));
        }
    }

    ~OdbcSession() override
    {
        // SQLDisconnect fails while a transaction is open, hence the rollback first. Results are
        // ignored because a destructor has no way to report them.
        if (connected) {
            if (inTransaction)
                SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
            SQLDisconnect(dbc);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }

    // The handles have one owner; a copy would free them a second time.
    OdbcSession(const OdbcSession &) = delete;
    OdbcSession &operator=(const OdbcSession &) = delete;

    void connect(const QString &connectionString, bool narrowApi);

    Engine engine() const override { return kind; }
    AccessPath accessPath() const override { return AccessPath::Odbc; }
    qint64 execute(const QString &sql) override;
    std::unique_ptr<Cursor> query(const QString &sql) override;
    std::shared_ptr<Prepared> prepare(const QString &sql) override;

    // ODBC has no call to begin a transaction: with autocommit off, the next statement starts one.
    void begin() override { setAutocommit(false); }
    void commit() override
    {
        // Turning autocommit on would itself commit open work, so the explicit commit comes first.
        // If it fails, check throws and autocommit stays off.
        check(narrow, SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT), SQL_HANDLE_DBC, dbc, "SQLEndTran(COMMIT)");
        setAutocommit(true);
    }
    void rollback() override
    {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
        setAutocommit(true);
        check(narrow, rc, SQL_HANDLE_DBC, dbc, "SQLEndTran(ROLLBACK)");
    }

    SQLHSTMT allocateStatement()
    {
        SQLHSTMT statement = SQL_NULL_HSTMT;
        // On failure there is no statement handle to ask, so the diagnostics come from the
        // connection. On success the caller owns the handle and must free it.
        check(narrow, SQLAllocHandle(SQL_HANDLE_STMT, dbc, &statement), SQL_HANDLE_DBC, dbc, "SQLAllocHandle");
        return statement;
    }

    // Hands back the raw return code instead of throwing, because execute and query treat
    // SQL_NO_DATA differently from an error. The narrow call passes the UTF-8 length in bytes, the
    // wide one relies on the terminator.
    SQLRETURN execDirect(SQLHSTMT statement, const QString &sql) const
    {
        if (!narrow)
            return SQLExecDirectW(statement, wide(sql), SQL_NTS);
        QByteArray utf8 = sql.toUtf8();
        return SQLExecDirect(statement, reinterpret_cast<SQLCHAR *>(utf8.data()), SQLINTEGER(utf8.size()));
    }

private:
    void setAutocommit(bool on)
    {
        // An integer attribute is passed by value inside the pointer argument, so no text is
        // converted and the wide call serves narrow drivers too.
        const SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
        check(narrow, SQLSetConnectAttrW(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0),
              SQL_HANDLE_DBC, dbc, "SQLSetConnectAttr(AUTOCOMMIT)");
    }
};

Engine detectEngine(SQLHDBC dbc)
{
    // SQLGetInfoW takes the buffer size in bytes, unlike SQLDescribeColW, which takes characters.
    // The diagnostics use the wide API because `narrow` is decided from this function's result.
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    check(false, SQLGetInfoW(dbc, SQL_DBMS_NAME, name, sizeof name, &length), SQL_HANDLE_DBC, dbc, "SQLGetInfo");
    const QString dbms = QString::fromUtf16(reinterpret_cast<const char16_t *>(name)).trimmed();
    if (dbms.startsWith(QLatin1String("SQLite"), Qt::CaseInsensitive))
        return Engine::SQLite;
    if (dbms.startsWith(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        return Engine::PostgreSQL;
    // The connection is already marked as connected when this is thrown, so the session's
    // destructor disconnects it.
    throw DbError(QStringLiteral("The data source runs %1; only SQLite and PostgreSQL are supported").arg(dbms));
}

// Connects with `connectionString` through the API the driver speaks and detects the engine behind it.
void OdbcSession::connect(const QString &connectionString, bool narrowApi)
{
    SQLRETURN rc;
    if (narrowApi) {
        QByteArray utf8 = connectionString.toUtf8();
        // SQL_DRIVER_NOPROMPT makes an incomplete connection string fail instead of opening a
        // dialog.
        rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(utf8.data()), SQLSMALLINT(utf8.size()), nullptr,
                              0, nullptr, SQL_DRIVER_NOPROMPT);
        // This copy can hold the password, so its bytes are overwritten before the array is
        // released.
        utf8.fill('\0');
    } else {
        rc = SQLDriverConnectW(dbc, nullptr, wide(connectionString), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    }
    if (!SQL_SUCCEEDED(rc))
        throwDiagnostics(narrowApi, SQL_HANDLE_DBC, dbc, QStringLiteral("Cannot connect to the data source"));
    // Set before detectEngine, which can throw: the destructor then still disconnects.
    connected = true;
    kind = detectEngine(dbc);
    // Follows the engine found, not `narrowApi`: a SQLite data source opened through the wide call
    // still gets its statements and texts through the narrow one.
    narrow = kind == Engine::SQLite;
}

// The rows of one executed statement handle. A cursor of a prepared statement borrows its handle
// and closes the result when done; a cursor of a direct query owns and frees its handle.
class OdbcCursor final : public Cursor
{
public:
    OdbcCursor(std::shared_ptr<OdbcSession> session, SQLHSTMT statement, std::shared_ptr<Prepared> owner)
        : m_session(std::move(session))
        , m_statement(statement)
        , m_owner(std::move(owner))
    {
        // The flag marks the shared statement handle as having an open result; the destructor
        // takes it back.
        if (m_owner)
            m_owner->busy = true;
        describe();
    }

    ~OdbcCursor() override
    {
        // Without an owner the handle came from a direct query and goes away here together with
        // its result and bindings.
        if (!m_owner) {
            SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
            return;
        }
        SQLFreeStmt(m_statement, SQL_CLOSE);
        // The bound addresses lie in this cursor's m_cells and m_buffers, which are about to be
        // destroyed. Without the unbind, the next run of the same handle would have the driver
        // write into freed memory.
        SQLFreeStmt(m_statement, SQL_UNBIND);
        m_owner->busy = false;
    }

    const std::vector<QString> &columnNames() const override { return m_names; }
    void bindColumns(const Binding &binding) override;
    bool fetch() override;
    const Cell &cell(int index) override;

private:
    // Buffers of columns bound with SQLBindCol: the driver fills them on every fetch, which saves a
    // driver call per field.
    struct ColumnBuffer
    {
        int index = 0;
        // The driver's report for the current row: the value's length in bytes, SQL_NULL_DATA, or
        // SQL_NO_TOTAL for a cut value of unknown length.
        SQLLEN indicator = 0;
        SQL_TIMESTAMP_STRUCT timestamp{};
        std::vector<char> bytes; // text columns: narrow UTF-8 or wide UTF-16
    };

    bool narrow() const { return m_session->narrow; }
    [[noreturn]] void fail(const char *what)
    {
        throwDiagnostics(narrow(), SQL_HANDLE_STMT, m_statement, QString::fromLatin1(what) + QStringLiteral(" failed"));
    }
    void describe();
    void fetchNarrowText(Cell &cell, SQLUSMALLINT column);
    void fetchText(Cell &cell, SQLUSMALLINT column);
    void fetchCell(int index);
    void takeBoundColumns();

    // Keeps the connection open for as long as the cursor lives, even if the caller has let go of
    // the session.
    std::shared_ptr<OdbcSession> m_session;
    SQLHSTMT m_statement;
    std::shared_ptr<Prepared> m_owner;
    std::vector<QString> m_names;
    std::vector<ValueKind> m_kinds;
    // Holds the current row. The driver writes bound integers and doubles straight into these
    // cells, so the vector must not be resized once bindColumns has run.
    std::vector<Cell> m_cells;
    // m_ready says per row whether a cell already holds its value, and fetch clears it. m_bound
    // says per column whether the driver fills it and stays for the cursor's life.
    std::vector<bool> m_ready;
    std::vector<bool> m_bound;
    std::vector<ColumnBuffer> m_buffers;
    int m_unboundFetchedUpTo = 0; // SQLGetData reads unbound columns in increasing order only
    std::vector<SQLWCHAR> m_chunk = std::vector<SQLWCHAR>(kTextChunkChars + 1);
    std::vector<char> m_narrowChunk = std::vector<char>(kTextChunkChars * 4 + 1);
    QByteArray m_utf8;
};

void OdbcCursor::describe()
{
    // A statement without a result set has a count of 0, which leaves the vectors empty.
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(m_statement, &count)))
        fail("SQLNumResultCols");
    m_names.resize(size_t(count));
    m_kinds.resize(size_t(count));
    m_cells.resize(size_t(count));
    m_ready.assign(size_t(count), false);
    m_bound.assign(size_t(count), false);
    // ODBC counts columns from 1, the vectors from 0, hence the i - 1 below.
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLWCHAR wideName[256] = {};
        SQLCHAR narrowName[512] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        const SQLRETURN rc = narrow() ? SQLDescribeCol(m_statement, i, narrowName, SQLSMALLINT(sizeof narrowName),
                                                       &nameLength, &sqlType, &size, &digits, &nullable)
                                      : SQLDescribeColW(m_statement, i, wideName, SQLSMALLINT(std::size(wideName)),
                                                        &nameLength, &sqlType, &size, &digits, &nullable);
        if (!SQL_SUCCEEDED(rc))
            fail("SQLDescribeCol");
        m_names[size_t(i - 1)] = narrow() ? QString::fromUtf8(reinterpret_cast<const char *>(narrowName))
                                          : QString::fromUtf16(reinterpret_cast<const char16_t *>(wideName));
        m_kinds[size_t(i - 1)] = valueKindOf(sqlType);
        // The cell's kind is fixed here for the whole result; the fetch code switches on it and
        // does not set it again.
        m_cells[size_t(i - 1)].kind = m_kinds[size_t(i - 1)];
    }
}

// Binds every column the binding reads, unless a text of unbounded width is among them.
void OdbcCursor::bindColumns(const Binding &binding)
{
    // -1 marks a column that the binding does not read; such a column is not bound and costs
    // nothing until cell() asks for it.
    std::vector<int> textWidth(m_names.size(), -1);
    for (const BoundColumn &b : binding.columns()) {
        // Both early returns come before the first SQLBindCol, so in these cases no column is
        // bound and cell() reads them one by one.
        if (b.ordinal < 1 || b.ordinal > int(m_names.size()))
            return;
        const bool text = m_kinds[size_t(b.ordinal - 1)] == ValueKind::Text;
        if (text && b.kind == FieldKind::Text && b.width <= 0)
            return;
        // Several fields may read the same column, and the widest one sizes the buffer: widths 20
        // and 50 give 50. A field that is not text counts as 64 characters, enough for a number or
        // date spelled as text.
        int &width = textWidth[size_t(b.ordinal - 1)];
        width = std::max(width, b.kind == FieldKind::Text ? b.width : 64);
    }
    // The driver keeps the addresses of `indicator` and `timestamp` inside the elements. Reserving
    // up front keeps emplace_back from moving them when the vector grows.
    m_buffers.reserve(m_names.size());
    for (int i = 0; i < int(m_names.size()); ++i) {
        if (textWidth[size_t(i)] < 0)
            continue;
        ColumnBuffer &buffer = m_buffers.emplace_back();
        buffer.index = i;
        // The addresses of c.integer and c.number go to the driver, so takeBoundColumns has no
        // number to copy. Dates and texts need a buffer first because they are converted.
        Cell &c = m_cells[size_t(i)];
        SQLRETURN rc = SQL_SUCCESS;
        const SQLUSMALLINT column = SQLUSMALLINT(i + 1);
        switch (m_kinds[size_t(i)]) {
        case ValueKind::Integer:
            rc = SQLBindCol(m_statement, column, SQL_C_SBIGINT, &c.integer, 0, &buffer.indicator);
            break;
        case ValueKind::Double:
            rc = SQLBindCol(m_statement, column, SQL_C_DOUBLE, &c.number, 0, &buffer.indicator);
            break;
        case ValueKind::DateTime:
            rc = SQLBindCol(m_statement, column, SQL_C_TYPE_TIMESTAMP, &buffer.timestamp, sizeof buffer.timestamp,
                            &buffer.indicator);
            break;
        case ValueKind::Text:
            // Room for `width` characters in UTF-8 (up to four bytes each) or UTF-16 (up to two units
            // each), plus the terminator; a longer value arrives cut and is reported as truncated.
            buffer.bytes.resize(narrow() ? size_t(textWidth[size_t(i)]) * 4 + 5
                                         : (size_t(textWidth[size_t(i)]) * 2 + 1) * sizeof(SQLWCHAR));
            rc = SQLBindCol(m_statement, column, narrow() ? SQL_C_CHAR : SQL_C_WCHAR, buffer.bytes.data(),
                            SQLLEN(buffer.bytes.size()), &buffer.indicator);
            break;
        }
        if (!SQL_SUCCEEDED(rc))
            fail("SQLBindCol");
        m_bound[size_t(i)] = true;
    }
}

bool OdbcCursor::fetch()
{
    // A new row starts with no unbound column read and no cell ready, so values of the previous
    // row are not returned as current ones.
    m_unboundFetchedUpTo = 0;
    std::fill(m_ready.begin(), m_ready.end(), false);
    const SQLRETURN rc = SQLFetch(m_statement);
    if (rc == SQL_NO_DATA)
        return false;
    if (!SQL_SUCCEEDED(rc))
        fail("SQLFetch");
    // Bound values are converted at once, while the buffers hold this row; the next SQLFetch
    // overwrites them.
    takeBoundColumns();
    return true;
}

void OdbcCursor::takeBoundColumns()
{
    for (ColumnBuffer &buffer : m_buffers) {
        Cell &c = m_cells[size_t(buffer.index)];
        m_ready[size_t(buffer.index)] = true;
        c.null = buffer.indicator == SQL_NULL_DATA;
        c.cut = false;
        // Numbers are already in the cell, and a NULL has no value to convert: the driver leaves
        // the buffer as it was, so readers must look at `null` first.
        if (c.null || c.kind == ValueKind::Integer || c.kind == ValueKind::Double)
            continue;
        if (c.kind == ValueKind::DateTime) {
            c.dateTime = dateTimeOf(buffer.timestamp);
            continue;
        }
        if (narrow()) {
            // The indicator gives the full length, not what fitted. Width 10 makes a buffer of 45
            // bytes with room for 44: a value of 60 bytes yields 44 and is marked as cut, one of
            // 44 arrives whole.
            const SQLLEN room = SQLLEN(buffer.bytes.size()) - 1;
            const SQLLEN length = buffer.indicator == SQL_NO_TOTAL ? room : std::min(buffer.indicator, room);
            c.text = QString::fromUtf8(buffer.bytes.data(), qsizetype(length));
            c.cut = buffer.indicator == SQL_NO_TOTAL || buffer.indicator > room;
        } else {
            // The same test in UTF-16 units: width 10 gives 21 units, one for the terminator, so
            // room is 20. The indicator still counts bytes: 60 means 30 units, and the value is
            // cut.
            const SQLLEN room = SQLLEN(buffer.bytes.size() / sizeof(SQLWCHAR)) - 1;
            const SQLLEN length =
                buffer.indicator == SQL_NO_TOTAL ? room : std::min(buffer.indicator / SQLLEN(sizeof(SQLWCHAR)), room);
            c.text = QString(reinterpret_cast<const QChar *>(buffer.bytes.data()), qsizetype(length));
            c.cut = buffer.indicator == SQL_NO_TOTAL || buffer.indicator / SQLLEN(sizeof(SQLWCHAR)) > room;
        }
    }
}

const Cell &OdbcCursor::cell(int index)
{
    if (!m_ready[size_t(index)]) {
        // Reads the unbound columns up to the one wanted. If cell(3) comes first, columns 0 to 3
        // are fetched in order, and a later cell(1) finds its value stored. Bound columns are
        // skipped because fetch has already filled them.
        for (int next = m_unboundFetchedUpTo; next <= index; ++next) {
            if (!m_bound[size_t(next)]) {
                fetchCell(next);
                m_ready[size_t(next)] = true;
            }
        }
        m_unboundFetchedUpTo = index + 1;
    }
    return m_cells[size_t(index)];
}

void OdbcCursor::fetchNarrowText(Cell &cell, SQLUSMALLINT column)
{
    // Pieces are collected as bytes and decoded once at the end, since a chunk border can fall
    // inside a multi-byte UTF-8 character.
    m_utf8.clear();
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(m_statement, column, SQL_C_CHAR, m_narrowChunk.data(), SQLLEN(m_narrowChunk.size()), &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            fail("SQLGetData");
        if (indicator == SQL_NULL_DATA) {
            cell.null = true;
            return;
        }
        const SQLLEN room = SQLLEN(m_narrowChunk.size()) - 1;
        const SQLLEN available = indicator == SQL_NO_TOTAL ? room : indicator;
        // The indicator gives the bytes that were left before this call, so a value of 20000 bytes
        // reports 20000, 11808 and 3616. The first two calls add 8192 bytes each, the third adds
        // 3616 and ends the loop.
        m_utf8.append(m_narrowChunk.data(), qsizetype(std::min(available, room)));
        if (rc == SQL_SUCCESS || available <= room)
            break;
    }
    cell.text = QString::fromUtf8(m_utf8);
}

void OdbcCursor::fetchText(Cell &cell, SQLUSMALLINT column)
{
    if (narrow())
        return fetchNarrowText(cell, column);
    // The string is emptied first because the loop appends, and the cell still holds the previous
    // row's text.
    cell.text.clear();
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(m_statement, column, SQL_C_WCHAR, m_chunk.data(),
                                        SQLLEN(m_chunk.size() * sizeof(SQLWCHAR)), &indicator);
        if (rc == SQL_NO_DATA)
            return;
        if (!SQL_SUCCEEDED(rc))
            fail("SQLGetData");
        if (indicator == SQL_NULL_DATA) {
            cell.null = true;
            return;
        }
        const SQLLEN available = indicator == SQL_NO_TOTAL ? kTextChunkChars : indicator / SQLLEN(sizeof(SQLWCHAR));
        // UTF-16 units can be appended piece by piece: a surrogate pair split between two chunks
        // is whole again in the joined string. A value of 5000 units arrives as 2048, 2048 and
        // 904.
        cell.text.append(reinterpret_cast<const QChar *>(m_chunk.data()),
                         qsizetype(std::min(available, kTextChunkChars)));
        if (rc == SQL_SUCCESS || available <= kTextChunkChars)
            return;
    }
}

void OdbcCursor::fetchCell(int index)
{
    Cell &cell = m_cells[size_t(index)];
    const SQLUSMALLINT column = SQLUSMALLINT(index + 1);
    SQLLEN indicator = 0;
    SQLRETURN rc = SQL_SUCCESS;
    // Cells are reused from row to row, so the flags of the row before are cleared first;
    // fetchText sets `null` and does not reset it.
    cell.null = false;
    cell.cut = false;
    switch (cell.kind) {
    case ValueKind::Integer: rc = SQLGetData(m_statement, column, SQL_C_SBIGINT, &cell.integer, 0, &indicator); break;
    case ValueKind::Double: rc = SQLGetData(m_statement, column, SQL_C_DOUBLE, &cell.number, 0, &indicator); break;
    case ValueKind::DateTime: {
        SQL_TIMESTAMP_STRUCT timestamp{};
        rc = SQLGetData(m_statement, column, SQL_C_TYPE_TIMESTAMP, &timestamp, sizeof timestamp, &indicator);
        cell.dateTime = dateTimeOf(timestamp);
        break;
    }
    // Returns directly because fetchText checks its own calls and sets `null` itself; the local
    // indicator stays 0 here and would turn a NULL text into a value below.
    case ValueKind::Text: fetchText(cell, column); return;
    }
    if (!SQL_SUCCEEDED(rc))
        fail("SQLGetData");
    cell.null = indicator == SQL_NULL_DATA;
}

// A prepared statement handle; parameters are bound anew for every run from buffers it keeps.
class OdbcPrepared final : public Prepared, public std::enable_shared_from_this<OdbcPrepared>
{
public:
    // m_session is declared before m_statement and so is initialised first, which the call to
    // allocateStatement needs.
    OdbcPrepared(std::shared_ptr<OdbcSession> session, const QString &sql)
        : m_session(std::move(session))
        , m_statement(m_session->allocateStatement())
    {
        SQLRETURN rc;
        if (m_session->narrow) {
            QByteArray utf8 = sql.toUtf8();
            rc = SQLPrepare(m_statement, reinterpret_cast<SQLCHAR *>(utf8.data()), SQLINTEGER(utf8.size()));
        } else {
            rc = SQLPrepareW(m_statement, wide(sql), SQL_NTS);
        }
        if (!SQL_SUCCEEDED(rc)) {
            // The destructor does not run for a constructor that throws, so a guard frees the
            // handle. It acts after throwDiagnostics has read the messages, which are lost with
            // the handle.
            const auto freeStatement = qScopeGuard([this] { SQLFreeHandle(SQL_HANDLE_STMT, m_statement); });
            throwDiagnostics(m_session->narrow, SQL_HANDLE_STMT, m_statement, QStringLiteral("SQLPrepare failed"));
        }
        SQLSMALLINT count = 0;
        if (!SQL_SUCCEEDED(SQLNumParams(m_statement, &count))) {
            const auto freeStatement = qScopeGuard([this] { SQLFreeHandle(SQL_HANDLE_STMT, m_statement); });
            throwDiagnostics(m_session->narrow, SQL_HANDLE_STMT, m_statement, QStringLiteral("SQLNumParams failed"));
        }
        m_count = count;
        // Sized once for the life of the statement: SQLBindParameter stores addresses inside these
        // elements, so they must not move.
        m_values.resize(size_t(count));
    }

    // A cursor of this statement holds it through its owner pointer, so the handle is not freed
    // while such a cursor is alive.
    ~OdbcPrepared() override { SQLFreeHandle(SQL_HANDLE_STMT, m_statement); }

    int parameterCount() const override { return m_count; }

    qint64 execute(const std::vector<Parameter> &parameters) override
    {
        run(parameters);
        // -1 stands for an unknown count, when the driver cannot report the number of rows.
        SQLLEN rows = -1;
        if (!SQL_SUCCEEDED(SQLRowCount(m_statement, &rows)))
            rows = -1;
        // Closes a result the statement may have produced, so the handle can run again; the
        // prepared text stays.
        SQLFreeStmt(m_statement, SQL_CLOSE);
        return qint64(rows);
    }

    std::unique_ptr<Cursor> query(const std::vector<Parameter> &parameters) override
    {
        run(parameters);
        // shared_from_this requires that the object is held by a shared_ptr, as
        // OdbcSession::prepare creates it. The cursor borrows m_statement, so another run must
        // wait until that cursor is gone.
        return std::make_unique<OdbcCursor>(m_session, m_statement, shared_from_this());
    }

private:
    // The driver reads a bound parameter's buffer when the statement runs.
    struct Value
    {
        // Length in bytes of a text, SQL_NULL_DATA for a NULL. Like the value, it is read when the
        // statement runs, not when it is bound.
        SQLLEN indicator = 0;
        qint64 integer = 0;
        double number = 0.0;
        SQL_TIMESTAMP_STRUCT timestamp{};
        QByteArray bytes; // a text: UTF-8 for a narrow driver, UTF-16 otherwise
    };

    void bind(int index, const Parameter &parameter);
    void run(const std::vector<Parameter> &parameters)
    {
        // `parameters` must hold at least m_count entries; the index is not checked. Entries
        // beyond that are ignored.
        for (int i = 0; i < m_count; ++i)
            bind(i, parameters[size_t(i)]);
        const SQLRETURN rc = SQLExecute(m_statement);
        // SQL_NO_DATA is what an UPDATE or DELETE that touches no row returns, so it is not an
        // error.
        if (rc != SQL_NO_DATA && !SQL_SUCCEEDED(rc)) {
            // The guard closes the statement after the diagnostics are read; closing first would
            // discard them. The handle can then be executed again.
            const auto close = qScopeGuard([this] { SQLFreeStmt(m_statement, SQL_CLOSE); });
            throwDiagnostics(m_session->narrow, SQL_HANDLE_STMT, m_statement, QStringLiteral("SQLExecute failed"));
        }
    }

    std::shared_ptr<OdbcSession> m_session;
    SQLHSTMT m_statement;
    int m_count = 0;
    std::vector<Value> m_values;
};

void OdbcPrepared::bind(int index, const Parameter &parameter)
{
    Value &value = m_values[size_t(index)];
    const SQLUSMALLINT position = SQLUSMALLINT(index + 1);
    const bool narrow = m_session->narrow;
    SQLSMALLINT cType = SQL_C_CHAR, sqlType = SQL_VARCHAR;
    SQLULEN size = 0;
    SQLPOINTER data = nullptr;
    SQLLEN bufferLength = 0;
    value.indicator = 0;
    switch (parameter.kind) {
    case Parameter::Kind::Unbound:
    case Parameter::Kind::Null:
        // A parameter that was not set goes in as NULL, like an explicit one, and no data pointer
        // is needed. The size is 1 because drivers may reject a character type of size 0.
        value.indicator = SQL_NULL_DATA;
        size = 1;
        break;
    case Parameter::Kind::Integer:
        value.integer = parameter.integer;
        cType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        data = &value.integer;
        break;
    case Parameter::Kind::Double:
        value.number = parameter.number;
        cType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        data = &value.number;
        break;
    case Parameter::Kind::DateTime:
        if (narrow) {
            // The SQLite3 driver stores what it is given: a date-time travels as the text the
            // dialect writes for SQLite, "YYYY-MM-DD HH:MM:SS".
            value.bytes = parameter.dateTime.format(QStringLiteral("%Y-%m-%d %H:%M:%S")).toUtf8();
            data = value.bytes.data();
            value.indicator = bufferLength = SQLLEN(value.bytes.size());
            size = SQLULEN(std::max<qsizetype>(value.bytes.size(), 1));
            break;
        }
        value.timestamp = timestampOf(parameter.dateTime);
        cType = SQL_C_TYPE_TIMESTAMP;
        sqlType = SQL_TYPE_TIMESTAMP;
        // The length of "YYYY-MM-DD HH:MM:SS", a timestamp without fraction digits.
        size = 19;
        data = &value.timestamp;
        bufferLength = sizeof value.timestamp;
        break;
    case Parameter::Kind::Text:
        if (narrow) {
            value.bytes = parameter.text.toUtf8();
        } else {
            // Makes a copy that the Value keeps, without a terminator, since the indicator carries
            // the length.
            value.bytes = QByteArray(reinterpret_cast<const char *>(parameter.text.utf16()),
                                     parameter.text.size() * qsizetype(sizeof(char16_t)));
            cType = SQL_C_WCHAR;
            sqlType = SQL_WVARCHAR;
        }
        data = value.bytes.data();
        // Length and size use different units: "abc" as UTF-16 has an indicator of 6 bytes and a
        // size of 3 characters. An empty text has an indicator of 0 and size 1, which keeps it
        // distinct from NULL.
        value.indicator = bufferLength = SQLLEN(value.bytes.size());
        size = SQLULEN(std::max<qsizetype>(parameter.text.size(), 1));
        break;
    }
    // The driver stores the addresses of the data and the indicator and reads them in SQLExecute;
    // both lie in m_values or in its byte arrays, not on this stack frame.
    check(narrow,
          SQLBindParameter(m_statement, position, SQL_PARAM_INPUT, cType, sqlType, size, 0, data, bufferLength,
                           &value.indicator),
          SQL_HANDLE_STMT, m_statement, "SQLBindParameter");
}

qint64 OdbcSession::execute(const QString &sql)
{
    SQLHSTMT statement = allocateStatement();
    // Frees the handle on every way out, also when check throws, and then only after the message
    // has been read.
    const auto freeStatement = qScopeGuard([statement] { SQLFreeHandle(SQL_HANDLE_STMT, statement); });
    const SQLRETURN rc = execDirect(statement, sql);
    // An UPDATE or DELETE that matched no row ends here with a count of 0, while -1 below means
    // that the count is unknown.
    if (rc == SQL_NO_DATA)
        return 0;
    check(narrow, rc, SQL_HANDLE_STMT, statement, "SQLExecDirect");
    SQLLEN rows = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(statement, &rows)))
        rows = -1;
    return qint64(rows);
}

std::unique_ptr<Cursor> OdbcSession::query(const QString &sql)
{
    SQLHSTMT statement = allocateStatement();
    auto freeStatement = qScopeGuard([statement] { SQLFreeHandle(SQL_HANDLE_STMT, statement); });
    const SQLRETURN rc = execDirect(statement, sql);
    // SQL_NO_DATA passes as a statement that ran without rows; the guard frees the handle if check
    // throws.
    if (rc != SQL_NO_DATA)
        check(narrow, rc, SQL_HANDLE_STMT, statement, "SQLExecDirect");
    freeStatement.dismiss();
    // The null owner tells the cursor to free the handle itself. shared_from_this works because
    // openOdbc creates the session with make_shared.
    return std::make_unique<OdbcCursor>(std::static_pointer_cast<OdbcSession>(shared_from_this()), statement, nullptr);
}

std::shared_ptr<Prepared> OdbcSession::prepare(const QString &sql)
{
    return std::make_shared<OdbcPrepared>(std::static_pointer_cast<OdbcSession>(shared_from_this()), sql);
}

bool namesSqliteDriver(const QString &connectionString)
{
    // Looks for the DRIVER attribute at the start or after a ';', with or without a brace:
    // "Driver={SQLite3};Database=a.db" matches, "DSN=SQLite" does not. A driver given by a library
    // path does not match either and takes the wide route in openOdbc.
    static const QRegularExpression pattern(QStringLiteral("(^|;)\\s*DRIVER\\s*=\\s*\\{?\\s*SQLite"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(connectionString).hasMatch();
}

// The SQLite3 driver reads a whole result into memory before the first row unless told to step
// through it; stepping keeps memory flat and delivers the rows before a failing one.
QString withSqliteStepping(QString connectionString)
{
    static const QRegularExpression stepOption(QStringLiteral("(^|;)\\s*StepAPI\\s*="),
                                               QRegularExpression::CaseInsensitiveOption);
    // An option already present is kept whatever its value. openOdbc relies on getting the same
    // text back, which tells it that no second connection is needed.
    if (stepOption.match(connectionString).hasMatch())
        return connectionString;
    // "DSN=x" becomes "DSN=x;StepAPI=1;"; a text that already ends in ';' gets no second one.
    if (!connectionString.trimmed().endsWith(u';'))
        connectionString += u';';
    return connectionString + QStringLiteral("StepAPI=1;");
}

} // namespace

std::shared_ptr<Session> openOdbc(const QString &connectionString)
{
    // If connect throws, this is the last reference, and the destructor frees the handles.
    auto session = std::make_shared<OdbcSession>();
    // A file path for the SQLite3 driver goes through its narrow API as UTF-8.
    if (namesSqliteDriver(connectionString)) {
        session->connect(withSqliteStepping(connectionString), true);
        return session;
    }
    session->connect(connectionString, false);
    const QString stepping = withSqliteStepping(connectionString);
    // A data source name does not reveal its driver, so the engine is known only after connecting.
    // Other engines keep the first connection.
    if (session->engine() == Engine::SQLite && stepping != connectionString) {
        // A data source of the SQLite3 driver: connect again, now stepping.
        SQLDisconnect(session->dbc);
        // Cleared before the second attempt: if that one throws, the destructor does not
        // disconnect again. The connection handle itself is reused.
        session->connected = false;
        session->connect(stepping, false);
    }
    return session;
}

} // namespace odbc::backend
