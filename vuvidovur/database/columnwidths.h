#pragma once

#include <QString>

namespace vuvidovur::database {

class ColumnValues;

// The widths of the text columns the planning board writes, and the check every write runs
// before its statement reaches the database: a text longer than its column is refused on
// every engine alike (SQLite would store it and hand back an empty or cut text on the next
// read; PostgreSQL would refuse it).
namespace columnwidths {

// The width in characters of a text column of a planning table, as the table description gives
// it (names in any letter case). Throws std::out_of_range for a column that is not a described
// text: a write that names one is a programming error.
int TextWidth(const QString &table, const QString &column);

// Throws odbc::DbError naming the table and column of the first text of `values` that holds
// more characters (odbc::characterCount, as varchar(n) counts them) than its column.
void CheckFits(const QString &table, const ColumnValues &values);

} // namespace columnwidths

} // namespace vuvidovur::database
