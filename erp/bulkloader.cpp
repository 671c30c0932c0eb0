#include "erp/bulkloader.h"

#include "erp/store.h"

#include <QStringList>

#include <sqlite3.h>

namespace erp {

BulkLoader::BulkLoader(const QString &path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        raise(QStringLiteral("cannot open ") + path);
    sqlite3_busy_timeout(m_db, 10000);
    // WAL with normal syncing stays safe; a larger page cache keeps the key indexes in memory.
    sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL; PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        raise(QStringLiteral("cannot begin a transaction"));
    m_open = true;
}

BulkLoader::~BulkLoader()
{
    for (auto &[table, statement] : m_statements)
        sqlite3_finalize(statement);
    if (m_open)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

void BulkLoader::raise(const QString &what) const
{
    throw StoreError((what + QStringLiteral(": ") + QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "no database"))
                         .toStdString());
}

sqlite3_stmt *BulkLoader::statementFor(const TableDef &table)
{
    auto &statement = m_statements[&table];
    if (!statement) {
        QStringList names;
        for (const ColumnDef &c : table.columns())
            names << c.name;
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table.code(), names.join(u','),
                                    QStringList(int(names.size()), QStringLiteral("?")).join(u','));
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            raise(sql);
    }
    return statement;
}

void BulkLoader::add(const Row &row)
{
    sqlite3_stmt *statement = statementFor(row.table());
    const auto &columns = row.table().columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        const QVariant value = Store::toStored(columns[i].type, row.at(i));
        const int index = i + 1;
        if (value.isNull()) {
            sqlite3_bind_null(statement, index);
        } else if (columns[i].type == ColumnType::Real) {
            sqlite3_bind_double(statement, index, value.toDouble());
        } else if (columns[i].type == ColumnType::Int || columns[i].type == ColumnType::Flag) {
            sqlite3_bind_int64(statement, index, value.toLongLong());
        } else {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        raise(QStringLiteral("insert into ") + row.table().code());
    ++m_rows;
}

void BulkLoader::commit()
{
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        raise(QStringLiteral("cannot commit"));
    m_open = false;
}

} // namespace erp
