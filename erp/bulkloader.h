#pragma once

#include "erp/row.h"
#include "erp/store.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/statement.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace erp {

// Writes many rows into a store file in one transaction, one prepared insert per table that
// writes a batch of rows at a time (the rows of a table keep the order they were added in).
// Every loaded row of a table that journals its inserts is journalled as an insert, as the
// table's insert trigger would do it; the loader sets that trigger aside while it loads and
// writes the journal rows with one statement per table when it commits (a trigger per row
// costs more than the insert itself). A row's fault (a key taken twice, say) is reported when its
// batch is written, by add() or commit(), and ends the load: the store is left as it was, and
// every later add() or commit() throws. A loader left without commit() leaves the store as it was.
// The first load into an empty store that no other connection has open is written without the
// write-ahead log and without syncing (see bulkloader.cpp); the store returns to its log after.
// The store's tables must exist (open the file with Store first).
class BulkLoader
{
public:
    explicit BulkLoader(const QString &path);
    ~BulkLoader(); // rolls back when commit() was not called
    BulkLoader(const BulkLoader &) = delete;
    BulkLoader &operator=(const BulkLoader &) = delete;

    void add(const Row &row);
    void commit();
    qint64 rows() const { return m_rows; }

private:
    struct TableLoad
    {
        odbc::Statement insertBatch; // inserts batchRows rows
        int batchRows = 0;
        std::vector<Store::StoredValue> pending; // the values of rows not yet written, row after row
        QString insertTrigger; // the journal trigger set aside (its CREATE text); empty when none
        qint64 lastRowidBefore = 0;
    };
    TableLoad &loadOf(const TableDef &table);
    TableLoad startLoad(const TableDef &table);
    // Writes the pending rows with `insert`, a statement for exactly that many rows.
    void writePending(const TableDef &table, TableLoad &load, odbc::Statement &insert);
    void requireOpenLoad() const;
    void writeRest(const TableDef &table, TableLoad &load);
    void journalAndRestoreTrigger(const TableDef &table, const TableLoad &load);
    void leaveFirstLoad();

    odbc::Connection m_connection;
    std::optional<odbc::Transaction> m_transaction;
    std::map<const TableDef *, TableLoad> m_loads;
    bool m_firstLoad = false; // written without the write-ahead log, which comes back at the end
    qint64 m_rows = 0;
};

} // namespace erp
