#pragma once

#include "erp/tables.h"

#include <QString>
#include <QStringList>

// The change journal of the ERP store (table erpjournal): one row per insert ('I'), update ('U')
// or delete ('D') of a business table's row, holding the table code, the row's key values as three
// texts ('' past the table's key) and the UTC time in seconds. Triggers write it; a bulk load
// writes the inserts' rows itself, with the same values.
namespace erp::journalsql {

// The journal table and its index by table and time.
QString createJournal();
QString createTimeIndex();

// The triggers that journal every insert, update and delete of the table.
QStringList triggers(const TableDef &table);

// The name of the trigger that journals the table's inserts.
QString insertTriggerName(const TableDef &table);

// Journals every row of the table whose rowid is above parameter 1 as an insert at the time of
// parameter 2 (UTC seconds), in rowid order: the rows the insert trigger would have written.
QString insertsAfterRowid(const TableDef &table);

} // namespace erp::journalsql
