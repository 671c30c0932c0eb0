#pragma once

#include "erp/row.h"

#include <QString>

#include <map>

struct sqlite3;
struct sqlite3_stmt;

namespace erp {

// Writes many rows into a store file in one transaction. It talks to SQLite directly
// rather than through ODBC: the ODBC driver prepares every statement anew, which makes a
// load of tens of thousands of orders take minutes instead of seconds. The journal
// triggers run all the same, so every loaded row is journalled as an insert.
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
    sqlite3_stmt *statementFor(const TableDef &table);
    [[noreturn]] void raise(const QString &what) const;

    sqlite3 *m_db = nullptr;
    std::map<const TableDef *, sqlite3_stmt *> m_statements;
    bool m_open = false;
    qint64 m_rows = 0;
};

} // namespace erp
