#include "platform/odbc/recordset.h"

#include "platform/odbc/dberror.h"
#include "platform/odbc/odbchandles.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace odbc {

namespace {

// How a column's values are fetched from the driver, chosen from its SQL type.
enum class NativeKind { Integer, Double, Timestamp, Text };

NativeKind nativeKindOf(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return NativeKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return NativeKind::Double;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return NativeKind::Timestamp;
    default:
        return NativeKind::Text;
    }
}

struct Column
{
    QString name;
    NativeKind kind = NativeKind::Text;
};

// One fetched value of the current row, in its native form.
struct Cell
{
    bool ready = false; // fetched for the current row
    bool null = true;
    bool cut = false; // the driver delivered only the start of a text (bound buffer too small)
    qint64 integer = 0;
    double number = 0.0;
    SQL_TIMESTAMP_STRUCT timestamp{};
    QString text;
};

constexpr SQLLEN kTextChunkChars = 2048;

[[noreturn]] void conversionError(const Column &column, const QString &value, const char *target)
{
    throw DbError(QStringLiteral("The value \"%1\" of column %2 cannot be read as %3")
                      .arg(value.left(60), column.name, QLatin1String(target)),
                  QStringLiteral("22018"));
}

QString timestampText(const SQL_TIMESTAMP_STRUCT &t)
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", int(t.year), int(t.month), int(t.day), int(t.hour),
                             int(t.minute), int(t.second));
}

std::optional<OleDateTime> parseDateTimeText(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d*)?)?)?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const auto part = [&m](int i) { return m.capturedView(i).isEmpty() ? 0 : m.capturedView(i).toInt(); };
    const OleDateTime value = OleDateTime::fromParts(part(1), part(2), part(3), part(4), part(5), part(6));
    if (!value.isValid())
        return std::nullopt;
    return value;
}

std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const qint64 whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = trimmed.toDouble(&ok);
    if (ok && std::isfinite(number) && std::fabs(number) < 9.2e18)
        return qint64(std::llround(number));
    return std::nullopt;
}

// A field of the bound row takes a column's value and status.
template<typename T>
void take(BoundField &field, T BoundField::*member, Field<T> value)
{
    field.status = value.status;
    field.*member = std::move(value.value);
}

} // namespace

struct Recordset::Impl
{
    std::shared_ptr<ConnectionHandles> handles;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    std::vector<Column> columns;
    QHash<QString, int> positionByName;
    std::vector<Cell> cells;
    int unboundFetchedUpTo = 0; // SQLGetData reads unbound columns in increasing order only
    // Columns bound with SQLBindCol (when a binding allows it): the driver fills these buffers on
    // every fetch, which saves a driver call per field.
    struct ColumnBuffer
    {
        int position = 0;
        SQLLEN indicator = 0;
        std::vector<char> bytes; // text columns: narrow UTF-8 or wide UTF-16
    };
    std::vector<ColumnBuffer> columnBuffers;
    std::vector<bool> boundColumn;
    bool onRow = false;
    bool finished = false;
    std::shared_ptr<const Binding> binding;
    std::optional<BoundRow> row;
    std::vector<SQLWCHAR> chunk = std::vector<SQLWCHAR>(kTextChunkChars + 1);
    std::vector<char> narrowChunk = std::vector<char>(kTextChunkChars * 4 + 1);
    QByteArray utf8;

    ~Impl()
    {
        if (statement != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }

    [[noreturn]] void fail(const char *what)
    {
        finished = true;
        onRow = false;
        throwDiagnostics(handles->narrow, SQL_HANDLE_STMT, statement, QString::fromLatin1(what) + QStringLiteral(" failed"));
    }

    void describe()
    {
        SQLSMALLINT count = 0;
        if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &count)))
            fail("SQLNumResultCols");
        columns.resize(count);
        cells.resize(count);
        for (SQLSMALLINT i = 1; i <= count; ++i) {
            SQLWCHAR wideName[256] = {};
            SQLCHAR narrowName[512] = {};
            SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            const SQLRETURN rc =
                handles->narrow
                    ? SQLDescribeCol(statement, i, narrowName, SQLSMALLINT(sizeof narrowName), &nameLength, &sqlType,
                                     &size, &digits, &nullable)
                    : SQLDescribeColW(statement, i, wideName, SQLSMALLINT(std::size(wideName)), &nameLength, &sqlType,
                                      &size, &digits, &nullable);
            if (!SQL_SUCCEEDED(rc))
                fail("SQLDescribeCol");
            Column &column = columns[i - 1];
            column.name = handles->narrow ? QString::fromUtf8(reinterpret_cast<const char *>(narrowName))
                                          : QString::fromUtf16(reinterpret_cast<const char16_t *>(wideName));
            column.kind = nativeKindOf(sqlType);
            positionByName.insert(column.name.toLower(), i);
        }
    }

    void fetchNarrowText(Cell &cell, SQLUSMALLINT column)
    {
        utf8.clear();
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(statement, column, SQL_C_CHAR, narrowChunk.data(), SQLLEN(narrowChunk.size()),
                                            &indicator);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                fail("SQLGetData");
            if (indicator == SQL_NULL_DATA) {
                cell.null = true;
                return;
            }
            const SQLLEN room = SQLLEN(narrowChunk.size()) - 1;
            const SQLLEN available = indicator == SQL_NO_TOTAL ? room : indicator;
            utf8.append(narrowChunk.data(), qsizetype(std::min(available, room)));
            if (rc == SQL_SUCCESS || available <= room)
                break;
        }
        cell.text = QString::fromUtf8(utf8);
    }

    void fetchText(Cell &cell, SQLUSMALLINT column)
    {
        if (handles->narrow)
            return fetchNarrowText(cell, column);
        cell.text.clear();
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(statement, column, SQL_C_WCHAR, chunk.data(),
                                            SQLLEN(chunk.size() * sizeof(SQLWCHAR)), &indicator);
            if (rc == SQL_NO_DATA)
                return;
            if (!SQL_SUCCEEDED(rc))
                fail("SQLGetData");
            if (indicator == SQL_NULL_DATA) {
                cell.null = true;
                return;
            }
            const SQLLEN available = indicator == SQL_NO_TOTAL ? kTextChunkChars : indicator / SQLLEN(sizeof(SQLWCHAR));
            cell.text.append(reinterpret_cast<const QChar *>(chunk.data()), qsizetype(std::min(available, kTextChunkChars)));
            if (rc == SQL_SUCCESS || available <= kTextChunkChars)
                return;
        }
    }

    void fetchCell(int index)
    {
        Cell &cell = cells[index];
        const SQLUSMALLINT column = SQLUSMALLINT(index + 1);
        SQLLEN indicator = 0;
        SQLRETURN rc = SQL_SUCCESS;
        cell.null = false;
        switch (columns[index].kind) {
        case NativeKind::Integer:
            rc = SQLGetData(statement, column, SQL_C_SBIGINT, &cell.integer, 0, &indicator);
            break;
        case NativeKind::Double:
            rc = SQLGetData(statement, column, SQL_C_DOUBLE, &cell.number, 0, &indicator);
            break;
        case NativeKind::Timestamp:
            rc = SQLGetData(statement, column, SQL_C_TYPE_TIMESTAMP, &cell.timestamp, sizeof cell.timestamp, &indicator);
            break;
        case NativeKind::Text:
            fetchText(cell, column);
            return;
        }
        if (!SQL_SUCCEEDED(rc))
            fail("SQLGetData");
        cell.null = indicator == SQL_NULL_DATA;
    }

    const Cell &cell(int position)
    {
        if (!onRow)
            throw DbError(QStringLiteral("The recordset is not on a row"));
        if (position < 1 || position > int(columns.size()))
            throw DbError(QStringLiteral("The recordset has no column %1").arg(position));
        Cell &wanted = cells[size_t(position - 1)];
        if (!wanted.ready) {
            for (int next = std::max(unboundFetchedUpTo, 1); next <= position; ++next) {
                if (!boundColumn[size_t(next - 1)]) {
                    fetchCell(next - 1);
                    cells[size_t(next - 1)].ready = true;
                }
            }
            unboundFetchedUpTo = position + 1;
        }
        return wanted;
    }

    Field<QString> text(int position, int width)
    {
        const Cell &c = cell(position);
        if (c.null)
            return {};
        Field<QString> field{FieldStatus::Ok, {}};
        switch (columns[position - 1].kind) {
        case NativeKind::Integer: field.value = QString::number(c.integer); break;
        case NativeKind::Double: field.value = QString::number(c.number, 'g', 15); break;
        case NativeKind::Timestamp: field.value = timestampText(c.timestamp); break;
        case NativeKind::Text: field.value = c.text; break;
        }
        const bool longer = width > 0 && field.value.size() > width;
        if (longer)
            field.value.truncate(width);
        if (longer || c.cut)
            field.status = FieldStatus::Truncated;
        return field;
    }

    Field<qint64> wideInteger(int position)
    {
        const Cell &c = cell(position);
        if (c.null)
            return {};
        const Column &column = columns[position - 1];
        switch (column.kind) {
        case NativeKind::Integer: return {FieldStatus::Ok, c.integer};
        case NativeKind::Double:
            if (std::isfinite(c.number) && std::fabs(c.number) < 9.2e18)
                return {FieldStatus::Ok, qint64(std::llround(c.number))};
            conversionError(column, QString::number(c.number), "an integer");
        case NativeKind::Text:
            if (const auto value = parseInteger(c.text))
                return {FieldStatus::Ok, *value};
            conversionError(column, c.text, "an integer");
        case NativeKind::Timestamp: break;
        }
        conversionError(column, timestampText(c.timestamp), "an integer");
    }

    Field<qint32> integer(int position)
    {
        const Field<qint64> wide = wideInteger(position);
        if (wide.value < std::numeric_limits<qint32>::min() || wide.value > std::numeric_limits<qint32>::max())
            conversionError(columns[position - 1], QString::number(wide.value), "a 32-bit integer");
        return {wide.status, qint32(wide.value)};
    }

    Field<double> number(int position)
    {
        const Cell &c = cell(position);
        if (c.null)
            return {};
        const Column &column = columns[position - 1];
        switch (column.kind) {
        case NativeKind::Integer: return {FieldStatus::Ok, double(c.integer)};
        case NativeKind::Double: return {FieldStatus::Ok, c.number};
        case NativeKind::Text: {
            bool ok = false;
            const double value = c.text.trimmed().toDouble(&ok);
            if (ok)
                return {FieldStatus::Ok, value};
            conversionError(column, c.text, "a number");
        }
        case NativeKind::Timestamp: break;
        }
        conversionError(column, timestampText(c.timestamp), "a number");
    }

    Field<OleDateTime> dateTime(int position)
    {
        const Cell &c = cell(position);
        if (c.null)
            return {FieldStatus::Null, OleDateTime::null()};
        const Column &column = columns[position - 1];
        if (column.kind == NativeKind::Timestamp) {
            const SQL_TIMESTAMP_STRUCT &t = c.timestamp;
            return {FieldStatus::Ok, OleDateTime::fromParts(t.year, t.month, t.day, t.hour, t.minute, t.second)};
        }
        const QString value = text(position, 0).value;
        if (const auto parsed = parseDateTimeText(value))
            return {FieldStatus::Ok, *parsed};
        conversionError(column, value, "a date-time");
    }

    Field<bool> flag(int position)
    {
        const Cell &c = cell(position);
        if (c.null)
            return {};
        const Column &column = columns[position - 1];
        if (column.kind == NativeKind::Text) {
            const QString value = c.text.trimmed();
            if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return {FieldStatus::Ok, true};
            if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return {FieldStatus::Ok, false};
        }
        if (column.kind == NativeKind::Double)
            return {FieldStatus::Ok, c.number != 0.0};
        return {FieldStatus::Ok, wideInteger(position).value != 0};
    }

    // Binds every column the binding reads, unless a text of unbounded width is among them.
    void bindColumns()
    {
        boundColumn.assign(columns.size(), false);
        if (!binding)
            return;
        std::vector<int> textWidth(columns.size(), -1);
        for (const BoundColumn &b : binding->columns()) {
            if (b.ordinal < 1 || b.ordinal > int(columns.size()))
                throw DbError(QStringLiteral("The binding reads column %1 of a result with %2 columns")
                                  .arg(b.ordinal)
                                  .arg(columns.size()));
            const bool text = columns[size_t(b.ordinal - 1)].kind == NativeKind::Text;
            if (text && b.kind == FieldKind::Text && b.width <= 0)
                return;
            int &width = textWidth[size_t(b.ordinal - 1)];
            width = std::max(width, b.kind == FieldKind::Text ? b.width : 64);
        }
        columnBuffers.reserve(columns.size());
        for (int i = 0; i < int(columns.size()); ++i) {
            if (textWidth[size_t(i)] < 0)
                continue;
            ColumnBuffer &buffer = columnBuffers.emplace_back();
            buffer.position = i + 1;
            Cell &c = cells[size_t(i)];
            SQLRETURN rc = SQL_SUCCESS;
            const SQLUSMALLINT column = SQLUSMALLINT(i + 1);
            switch (columns[size_t(i)].kind) {
            case NativeKind::Integer:
                rc = SQLBindCol(statement, column, SQL_C_SBIGINT, &c.integer, 0, &buffer.indicator);
                break;
            case NativeKind::Double:
                rc = SQLBindCol(statement, column, SQL_C_DOUBLE, &c.number, 0, &buffer.indicator);
                break;
            case NativeKind::Timestamp:
                rc = SQLBindCol(statement, column, SQL_C_TYPE_TIMESTAMP, &c.timestamp, sizeof c.timestamp,
                                &buffer.indicator);
                break;
            case NativeKind::Text:
                // Room for `width` characters in UTF-8 (up to four bytes each) or UTF-16, plus the terminator;
                // a longer value arrives cut and is reported as truncated.
                buffer.bytes.resize(handles->narrow ? size_t(textWidth[size_t(i)]) * 4 + 5
                                                    : (size_t(textWidth[size_t(i)]) + 1) * sizeof(SQLWCHAR));
                rc = SQLBindCol(statement, column, handles->narrow ? SQL_C_CHAR : SQL_C_WCHAR, buffer.bytes.data(),
                                SQLLEN(buffer.bytes.size()), &buffer.indicator);
                break;
            }
            if (!SQL_SUCCEEDED(rc))
                fail("SQLBindCol");
            boundColumn[size_t(i)] = true;
        }
    }

    // After a fetch: the bound columns' cells from their buffers.
    void takeBoundColumns()
    {
        for (ColumnBuffer &buffer : columnBuffers) {
            Cell &c = cells[size_t(buffer.position - 1)];
            c.ready = true;
            c.null = buffer.indicator == SQL_NULL_DATA;
            c.cut = false;
            if (c.null || columns[size_t(buffer.position - 1)].kind != NativeKind::Text)
                continue;
            if (handles->narrow) {
                const SQLLEN room = SQLLEN(buffer.bytes.size()) - 1;
                const SQLLEN length = buffer.indicator == SQL_NO_TOTAL ? room : std::min(buffer.indicator, room);
                c.text = QString::fromUtf8(buffer.bytes.data(), qsizetype(length));
                c.cut = buffer.indicator == SQL_NO_TOTAL || buffer.indicator > room;
            } else {
                const SQLLEN room = SQLLEN(buffer.bytes.size() / sizeof(SQLWCHAR)) - 1;
                const SQLLEN length = buffer.indicator == SQL_NO_TOTAL
                                          ? room
                                          : std::min(buffer.indicator / SQLLEN(sizeof(SQLWCHAR)), room);
                c.text = QString(reinterpret_cast<const QChar *>(buffer.bytes.data()), qsizetype(length));
                c.cut = buffer.indicator == SQL_NO_TOTAL || buffer.indicator / SQLLEN(sizeof(SQLWCHAR)) > room;
            }
        }
    }

    void fillRow()
    {
        const std::vector<BoundColumn> &bound = binding->columns();
        for (int i = 0; i < int(bound.size()); ++i) {
            const BoundColumn &column = bound[size_t(i)];
            BoundField &field = row->fieldAt(i);
            switch (column.kind) {
            case FieldKind::Text: take(field, &BoundField::text, text(column.ordinal, column.width)); break;
            case FieldKind::Integer: take(field, &BoundField::integer, integer(column.ordinal)); break;
            case FieldKind::Double: take(field, &BoundField::number, number(column.ordinal)); break;
            case FieldKind::DateTime: take(field, &BoundField::date, dateTime(column.ordinal)); break;
            case FieldKind::Flag: take(field, &BoundField::flag, flag(column.ordinal)); break;
            }
        }
    }
};

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;
Recordset::~Recordset() = default;

Recordset Recordset::run(std::shared_ptr<ConnectionHandles> handles, const QString &sql,
                         std::shared_ptr<const Binding> binding)
{
    auto impl = std::make_unique<Impl>();
    impl->handles = std::move(handles);
    impl->binding = std::move(binding);
    if (impl->binding)
        impl->row.emplace(impl->binding);
    if (sql.isEmpty()) {
        impl->finished = true;
        return Recordset(std::move(impl));
    }
    const SQLHDBC dbc = impl->handles->dbc;
    check(impl->handles->narrow, SQLAllocHandle(SQL_HANDLE_STMT, dbc, &impl->statement), SQL_HANDLE_DBC, dbc,
          "SQLAllocHandle");
    const SQLRETURN rc = execDirect(*impl->handles, impl->statement, sql);
    if (rc == SQL_NO_DATA) {
        impl->finished = true;
        return Recordset(std::move(impl));
    }
    if (!SQL_SUCCEEDED(rc))
        impl->fail("SQLExecDirect");
    impl->describe();
    if (impl->columns.empty())
        impl->finished = true;
    else
        impl->bindColumns();
    return Recordset(std::move(impl));
}

bool Recordset::next()
{
    if (d->finished)
        return false;
    d->onRow = false;
    d->unboundFetchedUpTo = 0;
    for (Cell &cell : d->cells)
        cell.ready = false;
    const SQLRETURN rc = SQLFetch(d->statement);
    if (rc == SQL_NO_DATA) {
        d->finished = true;
        return false;
    }
    if (!SQL_SUCCEEDED(rc))
        d->fail("SQLFetch");
    d->onRow = true;
    d->takeBoundColumns();
    if (d->binding)
        d->fillRow();
    return true;
}

int Recordset::columnCount() const { return int(d->columns.size()); }

QString Recordset::columnName(int position) const
{
    if (position < 1 || position > columnCount())
        throw DbError(QStringLiteral("The recordset has no column %1").arg(position));
    return d->columns[size_t(position - 1)].name;
}

int Recordset::position(std::string_view name) const
{
    const QString key = QString::fromUtf8(name.data(), qsizetype(name.size())).toLower();
    const auto it = d->positionByName.constFind(key);
    if (it == d->positionByName.constEnd())
        throw DbError(QStringLiteral("The recordset has no column named %1").arg(key));
    return it.value();
}

Field<QString> Recordset::text(int position, int width) { return d->text(position, width); }
Field<qint32> Recordset::integer(int position) { return d->integer(position); }
Field<double> Recordset::number(int position) { return d->number(position); }
Field<OleDateTime> Recordset::dateTime(int position) { return d->dateTime(position); }
Field<bool> Recordset::flag(int position) { return d->flag(position); }

const BoundRow &Recordset::row() const
{
    if (!d->row)
        throw DbError(QStringLiteral("The recordset was opened without a binding"));
    return *d->row;
}

} // namespace odbc
