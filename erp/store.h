#pragma once

#include "erp/row.h"
#include "erp/tables.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/recordset.h"
#include "platform/odbc/statement.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace erp {

class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Rows of a query read one at a time, in the query's order (Store::cursor). It has a statement
// of its own, so it may stay open while the store runs other statements, and it keeps the
// engine session alive after the store is gone. A failing read throws StoreError.
class RowCursor
{
public:
    // The next row; none after the last.
    std::optional<Row> next();

private:
    friend class Store;
    RowCursor(const TableDef &table, QString sql, odbc::Statement statement, odbc::Recordset rows);

    const TableDef *m_table;
    QString m_sql;
    odbc::Statement m_statement;
    odbc::Recordset m_rows;
};

// One change that the journal recorded: which row of which table, what happened
// ('I', 'U' or 'D') and when (UTC, seconds since 1970).
struct JournalEntry
{
    qint64 sequence = 0;
    QString table;
    QStringList key; // the key values of the row as texts, in key order
    QChar action;
    qint64 time = 0;
};

// The ERP's own database: a SQLite file, a data source of the SQLite3 driver opened through
// platform/odbc. Every statement is prepared once and runs with bound values. Every
// insert, update and delete of a business table is journalled by the database itself
// (triggers), so no writer can forget it (BulkLoader writes the same journal rows for its
// inserts itself). Texts are stored without trailing blanks; moments as local wall-clock texts.
// Database failures throw StoreError with the engine's text.
class Store
{
public:
    // Opens (and creates when missing) the store file and makes sure every table exists.
    explicit Store(const QString &path);
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    const QString &path() const { return m_path; }

    // Runs `work` with the store's connection closed (its prepared statements with it), so that
    // work may have the file to itself, and opens the connection again afterwards, also when
    // work throws.
    void runClosed(const std::function<void()> &work);

    std::optional<Row> find(const TableDef &table, const QVariantList &key);
    // The rows of the keys that have one, in no particular order: a few queries for many keys.
    std::vector<Row> findAll(const TableDef &table, const std::vector<QVariantList> &keys);
    // The keys that have a row, as their rows give them (Row::keyValues()), in no particular order.
    std::vector<QVariantList> findKeys(const TableDef &table, const std::vector<QVariantList> &keys);
    // Rows matching a condition with bound parameters ("orno = ? AND acln = ?"); an empty
    // condition selects every row.
    std::vector<Row> select(const TableDef &table, const QString &condition = {}, const QVariantList &params = {},
                            const QString &orderBy = {});
    // The same rows as select() gives, read one at a time.
    RowCursor cursor(const TableDef &table, const QString &condition = {}, const QVariantList &params = {});
    qint64 count(const TableDef &table, const QString &condition = {}, const QVariantList &params = {});

    void insert(const Row &row);
    void update(const Row &row); // by the row's key
    void remove(const TableDef &table, const QVariantList &key);
    void removeWhere(const TableDef &table, const QString &condition, const QVariantList &params);

    // A single number from a query, 0 when it gives no row or NULL.
    double scalar(const QString &sql, const QVariantList &params = {});

    // The changes of one table (all tables when empty) from a time on (UTC seconds), in order.
    std::vector<JournalEntry> journal(const QString &tableCode = {}, qint64 fromTime = 0);

    // Commits on commit(), rolls back when left without it.
    class Transaction
    {
    public:
        explicit Transaction(Store &store);
        ~Transaction();
        void commit();

    private:
        Store &m_store;
        bool m_open = true;
    };

    // Column values as the store keeps them (trimmed texts, date texts, NULL for no date).
    static QVariant toStored(ColumnType type, const QVariant &value);
    // Binds a value as toStored gives it (NULL, number or text) to a statement's parameter.
    static void bindStored(odbc::Statement &statement, int position, const QVariant &value);

    // A column's value as the store keeps it, typed so that it binds without a QVariant: none
    // (NULL), a whole number, a number or a text. The same value toStored gives.
    using StoredValue = std::variant<std::monostate, qint64, double, QString>;
    static StoredValue storedValue(ColumnType type, const QVariant &value);
    static void bindStoredValue(odbc::Statement &statement, int position, const StoredValue &value);

private:
    void openConnection();
    void createSchema();
    // Runs `select` (the columns) on the rows of the keys, a query for every hundred keys, and hands
    // each row's recordset to `take`.
    void forRowsOfKeys(const TableDef &table, const std::vector<QVariantList> &keys, const QString &select,
                       const std::function<void(odbc::Recordset &)> &take);
    // The statement of `sql`, prepared on first use, with `params` bound.
    odbc::Statement &prepared(const QString &sql, const QVariantList &params);
    static void bindAll(odbc::Statement &statement, const QString &sql, const QVariantList &params);

    QString m_path;
    odbc::Connection m_connection;
    std::map<QString, odbc::Statement> m_statements;
};

} // namespace erp
