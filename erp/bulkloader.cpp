#include "erp/bulkloader.h"

#include "erp/store.h"
#include "platform/odbc/connectiontext.h"
#include "platform/odbc/dberror.h"

#include <QStringList>

namespace erp {

namespace {

[[noreturn]] void raise(const QString &what, const odbc::DbError &error)
{
    throw StoreError((what + QStringLiteral(": ") + error.text()).toStdString());
}

} // namespace

BulkLoader::BulkLoader(const QString &path)
{
    try {
        m_connection = odbc::Connection::openConnectionString(
            QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(odbc::braceQuoted(path)));
        // WAL with normal syncing stays safe; a larger page cache keeps the key indexes in memory.
        m_connection.execute(QStringLiteral("PRAGMA synchronous=NORMAL"), odbc::Dialect::Native);
        m_connection.execute(QStringLiteral("PRAGMA cache_size=-65536"), odbc::Dialect::Native);
        m_transaction.emplace(m_connection);
    } catch (const odbc::DbError &error) {
        raise(QStringLiteral("cannot open ") + path, error);
    }
}

BulkLoader::~BulkLoader() = default;

odbc::Statement &BulkLoader::statementFor(const TableDef &table)
{
    auto it = m_statements.find(&table);
    if (it != m_statements.end())
        return it->second;
    QStringList names;
    for (const ColumnDef &c : table.columns())
        names << c.name;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table.code(), names.join(u','),
                                 QStringList(int(names.size()), QStringLiteral("?")).join(u','));
    try {
        return m_statements.emplace(&table, m_connection.prepare(sql, odbc::Dialect::Native)).first->second;
    } catch (const odbc::DbError &error) {
        raise(sql, error);
    }
}

void BulkLoader::add(const Row &row)
{
    odbc::Statement &statement = statementFor(row.table());
    const auto &columns = row.table().columns();
    try {
        for (int i = 0; i < int(columns.size()); ++i)
            Store::bindStored(statement, i + 1, Store::toStored(columns[i].type, row.at(i)));
        statement.execute();
    } catch (const odbc::DbError &error) {
        raise(QStringLiteral("insert into ") + row.table().code(), error);
    }
    ++m_rows;
}

void BulkLoader::commit()
{
    try {
        m_transaction->commit();
    } catch (const odbc::DbError &error) {
        raise(QStringLiteral("cannot commit"), error);
    }
}

} // namespace erp
