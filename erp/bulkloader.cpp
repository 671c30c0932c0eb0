#include "erp/bulkloader.h"

#include "erp/journalsql.h"
#include "erp/store.h"
#include "platform/odbc/connectiontext.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace erp {

namespace {

[[noreturn]] void raise(const QString &what, const odbc::DbError &error)
{
    throw StoreError((what + QStringLiteral(": ") + error.text()).toStdString());
}

// The CREATE text of the table's journal trigger for inserts; empty when it has none.
QString insertTriggerText(odbc::Connection &connection, const TableDef &table)
{
    odbc::Statement find = connection.prepare(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"), odbc::Dialect::Native);
    find.bindText(1, journalsql::insertTriggerName(table));
    odbc::Recordset found = find.query();
    return found.next() ? found.text(1).value : QString();
}

bool storeIsEmpty(odbc::Connection &connection)
{
    QStringList tables{QStringLiteral("erpjournal"), table::serviceParameters().code()};
    for (const TableDef *t : table::business())
        tables << t->code();
    for (const QString &code : tables)
        if (connection.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(code), odbc::Dialect::Native).next())
            return false;
    return true;
}

// Keeps the rollback journal in memory instead of the write-ahead log; false when the engine
// refuses (another connection has the file open).
bool journalInMemory(odbc::Connection &connection)
{
    try {
        odbc::Recordset mode = connection.query(QStringLiteral("PRAGMA journal_mode=MEMORY"), odbc::Dialect::Native);
        return mode.next() && mode.text(1).value.compare(QLatin1String("memory"), Qt::CaseInsensitive) == 0;
    } catch (const odbc::DbError &) {
        return false; // "database is locked": another connection has the file open
    }
}

// A batch binds at most this many values: the fewest that every build of the engine allows.
constexpr int kMostValuesPerBatch = 999;

// The insert of `rows` rows of the table in one statement. A failing row rolls the whole load
// back, which the loader would do anyway; so the engine keeps no undo record of each statement.
QString insertSql(const TableDef &table, int rows)
{
    QStringList names;
    for (const ColumnDef &c : table.columns())
        names << c.name;
    const QString row = u'(' + QStringList(int(names.size()), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT OR ROLLBACK INTO %1 (%2) VALUES %3")
        .arg(table.code(), names.join(u','), QStringList(rows, row).join(u','));
}

qint64 lastRowidOf(odbc::Connection &connection, const TableDef &table)
{
    odbc::Recordset last =
        connection.query(QStringLiteral("SELECT MAX(rowid) FROM ") + table.code(), odbc::Dialect::Native);
    return last.next() ? last.bigInteger(1).value : 0;
}

} // namespace

BulkLoader::BulkLoader(const QString &path)
{
    try {
        m_connection = odbc::Connection::openConnectionString(
            QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(odbc::braceQuoted(path)));
        // WAL with normal syncing stays safe. The page cache keeps its usual small size: a load
        // mostly appends, so few pages are written out twice, and giving every page of a large
        // load memory of its own costs more (a page fault per page) than writing the pages out
        // as the cache fills and reading some back.
        m_connection.execute(QStringLiteral("PRAGMA synchronous=NORMAL"), odbc::Dialect::Native);
        // The first load of an empty store writes each page once, straight into the file, and
        // does not wait for the disk: with the write-ahead log every page is written twice. A
        // crash in the middle of it can leave a broken file, but one that held nothing: loading
        // the demo again makes it anew. Rolling back still works (the journal is kept in memory).
        m_firstLoad = storeIsEmpty(m_connection) && journalInMemory(m_connection);
        if (m_firstLoad)
            m_connection.execute(QStringLiteral("PRAGMA synchronous=OFF"), odbc::Dialect::Native);
        m_transaction.emplace(m_connection);
    } catch (const odbc::DbError &error) {
        raise(QStringLiteral("cannot open ") + path, error);
    }
}

BulkLoader::~BulkLoader()
{
    if (!m_firstLoad)
        return;
    m_transaction.reset(); // rolls back
    leaveFirstLoad();
}

void BulkLoader::leaveFirstLoad()
{
    m_firstLoad = false;
    try {
        m_connection.query(QStringLiteral("PRAGMA journal_mode=WAL"), odbc::Dialect::Native).next();
        m_connection.execute(QStringLiteral("PRAGMA synchronous=NORMAL"), odbc::Dialect::Native);
    } catch (const odbc::DbError &) {
        // Nothing is lost: every connection to the store turns the write-ahead log on when it opens.
    }
}

BulkLoader::TableLoad &BulkLoader::loadOf(const TableDef &table)
{
    auto it = m_loads.find(&table);
    if (it == m_loads.end())
        it = m_loads.emplace(&table, startLoad(table)).first;
    return it->second;
}

BulkLoader::TableLoad BulkLoader::startLoad(const TableDef &table)
{
    const int batchRows = std::max(1, kMostValuesPerBatch / int(table.columns().size()));
    const QString sql = insertSql(table, batchRows);
    try {
        QString insertTrigger = insertTriggerText(m_connection, table);
        const qint64 lastRowid = insertTrigger.isEmpty() ? 0 : lastRowidOf(m_connection, table);
        if (!insertTrigger.isEmpty())
            m_connection.execute(QStringLiteral("DROP TRIGGER ") + journalsql::insertTriggerName(table),
                                 odbc::Dialect::Native);
        TableLoad load{
            m_connection.prepare(sql, odbc::Dialect::Native), batchRows, {}, std::move(insertTrigger), lastRowid};
        load.pending.reserve(size_t(batchRows) * table.columns().size());
        return load;
    } catch (const odbc::DbError &error) {
        raise(QStringLiteral("insert into ") + table.code(), error);
    }
}

void BulkLoader::writePending(const TableDef &table, TableLoad &load, odbc::Statement &insert)
{
    try {
        for (int i = 0; i < int(load.pending.size()); ++i)
            Store::bindStoredValue(insert, i + 1, load.pending[size_t(i)]);
        insert.execute();
    } catch (const odbc::DbError &error) {
        m_transaction.reset(); // rolled back already by the engine; this ends the load
        raise(QStringLiteral("insert into ") + table.code(), error);
    }
    load.pending.clear();
}

void BulkLoader::requireOpenLoad() const
{
    if (!m_transaction)
        throw StoreError("the load failed and was rolled back");
}

// The rows that did not fill a whole batch, with a statement made for their number.
void BulkLoader::writeRest(const TableDef &table, TableLoad &load)
{
    if (load.pending.empty())
        return;
    const int rows = int(load.pending.size() / table.columns().size());
    try {
        odbc::Statement insert = m_connection.prepare(insertSql(table, rows), odbc::Dialect::Native);
        writePending(table, load, insert);
    } catch (const odbc::DbError &error) {
        raise(QStringLiteral("insert into ") + table.code(), error);
    }
}

void BulkLoader::journalAndRestoreTrigger(const TableDef &table, const TableLoad &load)
{
    if (load.insertTrigger.isEmpty())
        return;
    odbc::Statement journal = m_connection.prepare(journalsql::insertsAfterRowid(table), odbc::Dialect::Native);
    journal.bindInteger(1, load.lastRowidBefore);
    journal.bindInteger(2, QDateTime::currentSecsSinceEpoch());
    journal.execute();
    m_connection.execute(load.insertTrigger, odbc::Dialect::Native);
}

void BulkLoader::add(const Row &row)
{
    requireOpenLoad();
    const TableDef &table = row.table();
    TableLoad &load = loadOf(table);
    const auto &columns = table.columns();
    for (int i = 0; i < int(columns.size()); ++i)
        load.pending.push_back(Store::storedValue(columns[size_t(i)].type, row.at(i)));
    ++m_rows;
    if (load.pending.size() == size_t(load.batchRows) * columns.size())
        writePending(table, load, load.insertBatch);
}

void BulkLoader::commit()
{
    requireOpenLoad();
    try {
        // Table by table in the order of their codes, the order of the journal's index, so that a
        // load into an empty journal adds each index entry at its end.
        std::vector<const TableDef *> tables;
        for (const auto &[table, load] : m_loads)
            tables.push_back(table);
        std::sort(tables.begin(), tables.end(),
                  [](const TableDef *a, const TableDef *b) { return a->code() < b->code(); });
        for (const TableDef *table : tables)
            writeRest(*table, m_loads.at(table));
        for (const TableDef *table : tables)
            journalAndRestoreTrigger(*table, m_loads.at(table));
        m_transaction->commit();
    } catch (const odbc::DbError &error) {
        raise(QStringLiteral("cannot commit"), error);
    }
    if (m_firstLoad)
        leaveFirstLoad();
}

} // namespace erp
