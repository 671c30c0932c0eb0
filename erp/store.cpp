/*
 * Keeps the ERP tables in an SQLite database reached through ODBC and maps them to and from Row
 * objects. SQL is built from the table definitions; values are converted to their stored form,
 * bound by position to a prepared statement, and result columns are read back in the same column
 * order. Most calls share a cache of statements by SQL text, while a cursor owns its statement.
 * Opening connects first and then creates what is missing of the schema. Database errors leave as
 * StoreError, with the SQL or the failed step in the message.
 */
#include "erp/store.h"

#include "erp/journalsql.h"
#include "erp/localtimetext.h"
#include "platform/odbc/connectiontext.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"

#include <QDateTime>

#include <algorithm>

namespace erp {
namespace {

const char *const kMomentFormat = "yyyy-MM-dd HH:mm:ss";

// Moment is the one type that allows NULL, which stands for no moment; the others default to their
// empty value. The lengths 19 and 10 fit "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd"; SQLite itself
// does not enforce them.
QString sqlType(ColumnType type)
{
    switch (type) {
    case ColumnType::Text: return QStringLiteral("VARCHAR(60) NOT NULL DEFAULT ''");
    case ColumnType::Int: return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    case ColumnType::Flag: return QStringLiteral("SMALLINT NOT NULL DEFAULT 0");
    case ColumnType::Real: return QStringLiteral("DOUBLE NOT NULL DEFAULT 0");
    case ColumnType::Moment: return QStringLiteral("VARCHAR(19)");
    case ColumnType::Day: return QStringLiteral("VARCHAR(10) NOT NULL DEFAULT ''");
    }
    return {};
}

// An existing table is left as it is, so this statement does not bring a newly defined column into
// an older store.
QString createTableSql(const TableDef &t)
{
    QStringList parts;
    for (const ColumnDef &c : t.columns())
        parts << c.name + u' ' + sqlType(c.type);
    parts << QStringLiteral("PRIMARY KEY (%1)").arg(t.key().join(u','));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(t.code(), parts.join(u','));
}

// The placeholders follow the order of the key columns, and storedKey() delivers its values in
// that order. A key of columns a and b gives "a = ? AND b = ?".
QString keyCondition(const TableDef &t)
{
    QStringList parts;
    for (const QString &k : t.key())
        parts << k + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

// Being noreturn lets guarded() end its catch branch without a value.
[[noreturn]] void raise(const QString &what, const odbc::DbError &error)
{
    throw StoreError((what + QStringLiteral(": ") + error.text()).toStdString());
}

// Runs a step against the database; a database error becomes a StoreError naming `what`.
template<typename Step>
auto guarded(const QString &what, Step step)
{
    // Only DbError is translated. A StoreError thrown inside the step, such as the one from
    // bindAll(), passes through unchanged.
    try {
        return step();
    } catch (const odbc::DbError &error) {
        raise(what, error);
    }
}

// The moment (seconds since 1970) of a local "yyyy-MM-dd HH:mm:ss" text (anything after it
// ignored); none when the text is not one. Read digit by digit: the general date parser costs
// more than the rest of a row.
std::optional<qint64> momentFromText(QStringView text)
{
    static constexpr qsizetype kLength = 19;
    if (text.size() < kLength)
        return std::nullopt;
    int fields[6] = {};
    // Where each field starts, how many digits it has and which character must stand before it (0
    // for none). In "2024-03-05 14:07:09" the month starts at 5, needs '-' at 4 and reads as 0 *
    // 10 + 0, then 0 * 10 + 3 = 3.
    static constexpr struct
    {
        qsizetype at;
        qsizetype digits;
        char16_t before;
    } kFields[6] = {{0, 4, 0}, {5, 2, u'-'}, {8, 2, u'-'}, {11, 2, u' '}, {14, 2, u':'}, {17, 2, u':'}};
    for (int f = 0; f < 6; ++f) {
        if (kFields[f].before && text[kFields[f].at - 1] != kFields[f].before)
            return std::nullopt;
        for (qsizetype i = kFields[f].at; i < kFields[f].at + kFields[f].digits; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            fields[f] = fields[f] * 10 + (c - u'0');
        }
    }
    // The digits alone may still form something like 2023-02-29 or hour 24, which is refused here.
    if (!QDate::isValid(fields[0], fields[1], fields[2]) || !QTime::isValid(fields[3], fields[4], fields[5]))
        return std::nullopt;
    // One zone object per thread, kept from call to call, so threads need no lock. When it has no
    // answer for a wall-clock time, QDateTime below works it out.
    thread_local LocalZone zone;
    if (const std::optional<qint64> moment =
            zone.momentOf(wallClockOf(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5])))
        return moment;
    const QDateTime moment(QDate(fields[0], fields[1], fields[2]), QTime(fields[3], fields[4], fields[5]),
                           Qt::LocalTime);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toSecsSinceEpoch();
}

// A column's value of the current row as a Row holds it (see Row), read in the column's type
// straight from the engine: the inverse of toStored.
QVariant rowValue(odbc::Recordset &rs, int position, ColumnType type)
{
    // Positions count from 1. Only a moment is checked for NULL, as the other types are declared
    // NOT NULL; a moment that is NULL or cannot be read becomes 0.
    switch (type) {
    case ColumnType::Int:
    case ColumnType::Flag: return rs.integer(position).value;
    case ColumnType::Real: return rs.number(position).value;
    case ColumnType::Text:
    case ColumnType::Day: return rs.text(position).value;
    case ColumnType::Moment: {
        const odbc::Field<QString> text = rs.text(position);
        if (text.isNull())
            return qint64(0);
        return momentFromText(text.value).value_or(0);
    }
    }
    return {};
}

// Column i of the definition is read from position i + 1, so a query that feeds this must select
// exactly columnList().
Row rowFrom(const TableDef &t, odbc::Recordset &rs)
{
    std::vector<QVariant> values;
    values.reserve(t.columns().size());
    for (int i = 0; i < int(t.columns().size()); ++i)
        values.push_back(rowValue(rs, i + 1, t.columns()[i].type));
    return Row(t, std::move(values));
}

// Naming the columns ties result positions to the definition, whatever order the table in the
// database has.
QString columnList(const TableDef &t)
{
    QStringList names;
    for (const ColumnDef &c : t.columns())
        names << c.name;
    return names.join(u',');
}

QString insertSql(const TableDef &t)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(t.code(), columnList(t), QStringList(int(t.columns().size()), QStringLiteral("?")).join(u','));
}

// Reading through at() writes a column that was not set as its empty value, and an unset moment as
// NULL.
QVariantList storedValues(const Row &row)
{
    QVariantList values;
    const auto &cols = row.table().columns();
    for (int i = 0; i < int(cols.size()); ++i)
        values << Store::toStored(cols[i].type, row.at(i));
    return values;
}

// The key gets the same conversion as stored values, so "A1 " finds the row kept as "A1". Values
// beyond the key's columns are ignored; too few make bindAll() throw.
QVariantList storedKey(const TableDef &t, const QVariantList &key)
{
    QVariantList values;
    for (int i = 0; i < key.size() && i < t.key().size(); ++i)
        values << Store::toStored(t.columns()[t.require(t.key()[i])].type, key[i]);
    return values;
}

} // namespace

Store::Store(const QString &path) : m_path(path)
{
    openConnection();
    createSchema();
}

Store::~Store() = default;

void Store::openConnection()
{
    try {
        // The quoting keeps a path with a semicolon from ending the Database value early.
        m_connection = odbc::Connection::openConnectionString(
            QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(odbc::braceQuoted(m_path)));
    } catch (const odbc::DbError &error) {
        raise(QStringLiteral("cannot open the ERP store ") + m_path, error);
    }
}

// Lets work run while this store has no connection, then reconnects whether it succeeded or threw.
// Statements go first because they belong to the connection. Work must not use the store, and no
// cursor or transaction may be open across the call. If reconnecting fails, that error is thrown
// and the one from work is lost.
void Store::runClosed(const std::function<void()> &work)
{
    m_statements.clear();
    m_connection = odbc::Connection();
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    openConnection();
    if (failure)
        std::rethrow_exception(failure);
}

// The same SQL text gives the same statement, so a second call binds over the first. Finish
// reading a result before running the same SQL again. Values passed as parameters keep the text
// constant and the cache small.
odbc::Statement &Store::prepared(const QString &sql, const QVariantList &params)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, m_connection.prepare(sql, odbc::Dialect::Native)).first;
    bindAll(it->second, sql, params);
    return it->second;
}

void Store::bindAll(odbc::Statement &statement, const QString &sql, const QVariantList &params)
{
    // With the counts equal, every parameter is bound anew and a reused statement keeps no value
    // from its last run.
    if (params.size() != statement.parameterCount())
        throw StoreError(QStringLiteral("%1: %2 values for %3 parameters")
                             .arg(sql)
                             .arg(params.size())
                             .arg(statement.parameterCount())
                             .toStdString());
    for (int i = 0; i < int(params.size()); ++i)
        bindStored(statement, i + 1, params[i]);
}

// Integer types and bool are widened to 64 bits; a type not listed is bound as its text.
void Store::bindStored(odbc::Statement &statement, int position, const QVariant &value)
{
    if (value.isNull()) {
        statement.bindNull(position);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool: statement.bindInteger(position, value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: statement.bindDouble(position, value.toDouble()); break;
    default: statement.bindText(position, value.toString()); break;
    }
}

// Runs at every opening, after the connection is made. Each business table is created before its
// triggers, since a trigger needs its table. The service parameters get a table but no journal
// triggers here.
void Store::createSchema()
{
    guarded(QStringLiteral("cannot create the ERP store's tables"), [this] {
        m_connection.execute(journalsql::createJournal(), odbc::Dialect::Native);
        m_connection.execute(journalsql::createTimeIndex(), odbc::Dialect::Native);
        m_connection.execute(createTableSql(table::serviceParameters()), odbc::Dialect::Native);
        for (const TableDef *t : table::business()) {
            m_connection.execute(createTableSql(*t), odbc::Dialect::Native);
            for (const QString &sql : journalsql::triggers(*t))
                m_connection.execute(sql, odbc::Dialect::Native);
        }
    });
}

namespace {

// A text as the store keeps it: without trailing blanks, and never null (a null text would be
// bound as NULL; the store keeps an empty text instead).
QString storedText(const QVariant &value)
{
    // Only blanks at the end go: " AB  " is kept as " AB", and a text of blanks alone becomes
    // empty.
    QString s = value.toString();
    qsizetype length = s.size();
    while (length > 0 && s.at(length - 1) == u' ')
        --length;
    if (length < s.size())
        s.truncate(length);
    return s.isNull() ? QString::fromLatin1("") : s;
}

// The local wall-clock text of a moment; null for 0 (no moment).
QString storedMoment(const QVariant &value)
{
    const qint64 secs = value.toLongLong();
    if (secs == 0)
        return {};
    // One converter per thread, kept between calls, so threads do not share it.
    thread_local LocalTimeTexts localTimes;
    return localTimes.text(secs);
}

} // namespace

QVariant Store::toStored(ColumnType type, const QVariant &value)
{
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Day: return storedText(value);
    case ColumnType::Int:
    case ColumnType::Flag: return value.toInt();
    case ColumnType::Real: return value.toDouble();
    case ColumnType::Moment: {
        const QString text = storedMoment(value);
        // Building the variant from the type alone makes isNull() true, which is what leads
        // bindStored() to bind NULL.
        return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
    }
    }
    return value;
}

// Follows the same rules as toStored() without going through QVariant, with monostate for NULL. A
// change to one must be made in the other, or the same value would be stored in two ways.
Store::StoredValue Store::storedValue(ColumnType type, const QVariant &value)
{
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Day: return storedText(value);
    case ColumnType::Int:
    case ColumnType::Flag: return qint64(value.toInt());
    case ColumnType::Real: return value.toDouble();
    case ColumnType::Moment: {
        QString text = storedMoment(value);
        if (text.isNull())
            return std::monostate();
        return text;
    }
    }
    return std::monostate();
}

void Store::bindStoredValue(odbc::Statement &statement, int position, const StoredValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        statement.bindText(position, *text);
    else if (const auto *integer = std::get_if<qint64>(&value))
        statement.bindInteger(position, *integer);
    else if (const auto *number = std::get_if<double>(&value))
        statement.bindDouble(position, *number);
    else
        statement.bindNull(position);
}

// The key is the primary key, so at most one row matches and one next() is enough. An incomplete
// key throws instead of giving no row.
std::optional<Row> Store::find(const TableDef &table, const QVariantList &key)
{
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columnList(table), table.code(), keyCondition(table));
    return guarded(sql, [&]() -> std::optional<Row> {
        odbc::Recordset rs = prepared(sql, storedKey(table, key)).query();
        if (!rs.next())
            return std::nullopt;
        return rowFrom(table, rs);
    });
}

// Hands each row found to take. Keys without a row are passed over silently, no order is promised,
// and a key given twice yields its row once within a batch but twice across batches. No keys means
// no query. As the statement is shared, take must not start another lookup with the same SQL.
void Store::forRowsOfKeys(const TableDef &table, const std::vector<QVariantList> &keys, const QString &select,
                          const std::function<void(odbc::Recordset &)> &take)
{
    // 250 keys run as queries of 100, 100 and 50. Full batches have the same SQL text and so reuse
    // one prepared statement.
    constexpr std::size_t kKeysPerQuery = 100;
    const qsizetype keyColumns = table.key().size();
    const QString keyPlaces = keyColumns == 1 ? QStringLiteral("?")
                                              : QStringLiteral("(%1)").arg(QStringList(keyColumns, QStringLiteral("?"))
                                                                               .join(u','));
    const QString keyNames =
        keyColumns == 1 ? table.key().front() : QStringLiteral("(%1)").arg(table.key().join(u','));
    for (std::size_t first = 0; first < keys.size(); first += kKeysPerQuery) {
        const std::size_t count = std::min(kKeysPerQuery, keys.size() - first);
        const QString places = QStringList(qsizetype(count), keyPlaces).join(u',');
        // One key column gives "a IN (?,?)"; two give "(a,b) IN (VALUES (?,?),(?,?))".
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                                .arg(select, table.code(), keyNames,
                                     keyColumns == 1 ? places : QStringLiteral("VALUES ") + places);
        QVariantList params;
        // Appends the single values, not a nested list, so two keys of two columns make four
        // parameters in placeholder order.
        for (std::size_t i = first; i < first + count; ++i)
            params << storedKey(table, keys[i]);
        guarded(sql, [&] {
            odbc::Recordset rs = prepared(sql, params).query();
            while (rs.next())
                take(rs);
        });
    }
}

std::vector<Row> Store::findAll(const TableDef &table, const std::vector<QVariantList> &keys)
{
    std::vector<Row> rows;
    forRowsOfKeys(table, keys, columnList(table), [&](odbc::Recordset &rs) { rows.push_back(rowFrom(table, rs)); });
    return rows;
}

// Tells which of the keys exist without reading whole rows. The types are gathered in key order,
// the order in which the columns are selected.
std::vector<QVariantList> Store::findKeys(const TableDef &table, const std::vector<QVariantList> &keys)
{
    std::vector<ColumnType> types;
    for (const QString &column : table.key())
        types.push_back(table.columns()[table.require(column)].type);
    std::vector<QVariantList> found;
    forRowsOfKeys(table, keys, table.key().join(u','), [&](odbc::Recordset &rs) {
        QVariantList key;
        for (int i = 0; i < int(types.size()); ++i)
            key << rowValue(rs, i + 1, types[std::size_t(i)]);
        found.push_back(std::move(key));
    });
    return found;
}

namespace {

// The condition and the order go into the SQL as written; values belong in the parameters. Without
// an order the rows come by key, so the sequence is the same each time.
QString selectSql(const TableDef &table, const QString &condition, const QString &orderBy)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnList(table), table.code());
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? table.key().join(u',') : orderBy);
    return sql;
}

} // namespace

// Parameters are bound as given, without toStored(): a moment to compare with a column must
// already be in its local text form, and a text without trailing blanks.
std::vector<Row> Store::select(const TableDef &table, const QString &condition, const QVariantList &params,
                               const QString &orderBy)
{
    const QString sql = selectSql(table, condition, orderBy);
    return guarded(sql, [&] {
        odbc::Recordset rs = prepared(sql, params).query();
        std::vector<Row> rows;
        while (rs.next())
            rows.push_back(rowFrom(table, rs));
        return rows;
    });
}

RowCursor Store::cursor(const TableDef &table, const QString &condition, const QVariantList &params)
{
    const QString sql = selectSql(table, condition, {});
    return guarded(sql, [&] {
        // Prepared outside the cache, so other queries, even with the same SQL, can run while the
        // cursor is being read.
        odbc::Statement statement = m_connection.prepare(sql, odbc::Dialect::Native);
        bindAll(statement, sql, params);
        odbc::Recordset rows = statement.query();
        return RowCursor(table, sql, std::move(statement), std::move(rows));
    });
}

// Takes over the statement together with its result, and keeps the SQL for error messages. The
// table definition is held by pointer and must outlive the cursor.
RowCursor::RowCursor(const TableDef &table, QString sql, odbc::Statement statement, odbc::Recordset rows)
    : m_table(&table)
    , m_sql(std::move(sql))
    , m_statement(std::move(statement))
    , m_rows(std::move(rows))
{
}

// Reads one row per call, so a large table need not fit in memory; no value means the end.
std::optional<Row> RowCursor::next()
{
    return guarded(m_sql, [&]() -> std::optional<Row> {
        if (!m_rows.next())
            return std::nullopt;
        return rowFrom(*m_table, m_rows);
    });
}

// The count passes through a double, which is exact up to 2^53.
qint64 Store::count(const TableDef &table, const QString &condition, const QVariantList &params)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table.code();
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return qint64(scalar(sql, params));
}

// Gives the first column of the first row, or 0 when there is no row.
double Store::scalar(const QString &sql, const QVariantList &params)
{
    return guarded(sql, [&] {
        odbc::Recordset rs = prepared(sql, params).query();
        return rs.next() ? rs.number(1).value : 0.0;
    });
}

// A row whose key already exists breaks the primary key and ends in a StoreError.
void Store::insert(const Row &row)
{
    const QString sql = insertSql(row.table());
    guarded(sql, [&] { prepared(sql, storedValues(row)).execute(); });
}

// Writes all columns, so changes made to the row since it was read are overwritten. The condition
// uses the key of the same row, which means a key cannot be changed this way.
void Store::update(const Row &row)
{
    const TableDef &t = row.table();
    QStringList sets;
    for (const ColumnDef &c : t.columns())
        sets << c.name + QStringLiteral(" = ?");
    QVariantList params = storedValues(row);
    // The key values come last, after those for SET: a table of three columns with a key of one
    // binds four.
    params << storedKey(t, row.keyValues());
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t.code(), sets.join(u','), keyCondition(t));
    guarded(sql, [&] { prepared(sql, params).execute(); });
}

void Store::remove(const TableDef &table, const QVariantList &key)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.code(), keyCondition(table));
    guarded(sql, [&] { prepared(sql, storedKey(table, key)).execute(); });
}

// Needs a condition, unlike select() and count(): an empty one would leave a bare WHERE, which is
// an SQL error. Parameters are bound unconverted, as in select().
void Store::removeWhere(const TableDef &table, const QString &condition, const QVariantList &params)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.code(), condition);
    guarded(sql, [&] { prepared(sql, params).execute(); });
}

// Entries from fromTime on, that moment included, in the order of their sequence numbers; an empty
// table code asks for all tables.
std::vector<JournalEntry> Store::journal(const QString &tableCode, qint64 fromTime)
{
    QString sql = QStringLiteral("SELECT seq, tabl, key1, key2, key3, actn, chtm FROM erpjournal WHERE chtm >= ?");
    QVariantList params{fromTime};
    if (!tableCode.isEmpty()) {
        sql += QStringLiteral(" AND tabl = ?");
        params << tableCode;
    }
    sql += QStringLiteral(" ORDER BY seq");
    return guarded(sql, [&] {
        odbc::Recordset rs = prepared(sql, params).query();
        std::vector<JournalEntry> entries;
        while (rs.next()) {
            JournalEntry e;
            e.sequence = rs.bigInteger(1).value;
            e.table = rs.text(2).value;
            const TableDef *t = table::byCode(e.table);
            // The journal has three key columns, and those beyond the table's own key are left
            // out. A code that matches no table keeps all three. The keys start at position 3, so
            // a key may have up to three columns before position 6, the action, is reached.
            const int keyCount = t ? int(t->key().size()) : 3;
            for (int i = 0; i < keyCount; ++i)
                e.key << rs.text(3 + i).value;
            const QString action = rs.text(6).value;
            e.action = action.isEmpty() ? QChar() : action.at(0);
            e.time = rs.bigInteger(7).value;
            entries.push_back(e);
        }
        return entries;
    });
}

Store::Transaction::Transaction(Store &store) : m_store(store)
{
    guarded(QStringLiteral("cannot begin a transaction"), [&] { m_store.m_connection.beginTransaction(); });
}

// Leaving the scope without a commit, by return or by exception, rolls the work back. The error is
// swallowed because a destructor must not throw.
Store::Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_store.m_connection.rollback();
    } catch (const odbc::DbError &) {
        // The connection is broken; the engine drops the open transaction with it.
    }
}

void Store::Transaction::commit()
{
    guarded(QStringLiteral("cannot commit"), [&] { m_store.m_connection.commit(); });
    // Reached only when the commit succeeded; after a failed one the destructor still rolls back.
    m_open = false;
}

} // namespace erp
