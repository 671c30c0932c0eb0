#pragma once

#include "platform/dbschema/tables.h"

#include <QString>
#include <QVariant>

#include <span>

namespace datacopy {

// PostgreSQL takes many rows in one short statement when each column's values travel as one array:
//     INSERT INTO t (a, b) SELECT * FROM unnest(?::integer[], ?::text[])
// The server then parses and plans one statement for the rows instead of one for every few of them,
// and the driver converts a few long texts instead of a parameter per value.

// The array type a column's values travel in ("integer[]", "timestamp[]", ...); texts of any width
// travel as text[] and take their column's width where they are stored.
QString PostgresArrayType(const dbschema::Column &column);

// The values of each column of the rows, `columns` of them, as array texts ("{1,NULL}",
// "{\"a \\\"quoted\\\" text\",NULL}"): the parameters of such a statement. The values are
// the data copy's bound values (see CopyDatabase): a null QVariant becomes NULL, a date-time the
// local time to the second, a number its digits (a double all that tell it apart), a text quoted.
QVariantList PostgresColumnArrays(std::span<const QVariantList> rows, int columns);

} // namespace datacopy
