#pragma once

#include "erp/row.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/statement.h"

#include <QString>

#include <map>
#include <optional>

namespace erp {

// Writes many rows into a store file in one transaction, one prepared insert per table.
// The journal triggers run all the same, so every loaded row is journalled as an insert.
// The store's tables must exist (open the file with Store first).
class BulkLoader
{
public:
    explicit BulkLoader(const QString &path);
    ~BulkLoader();   // rolls back when commit() was not called
    BulkLoader(const BulkLoader &) = delete;
    BulkLoader &operator=(const BulkLoader &) = delete;

    void add(const Row &row);
    void commit();
    qint64 rows() const { return m_rows; }

private:
    odbc::Statement &statementFor(const TableDef &table);

    odbc::Connection m_connection;
    std::optional<odbc::Transaction> m_transaction;
    std::map<const TableDef *, odbc::Statement> m_statements;
    qint64 m_rows = 0;
};

} // namespace erp
