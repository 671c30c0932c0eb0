#pragma once

#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"

namespace vuvidovur::database {

// Single-field reads of the lookups: a value converted to text or number, where a NULL is a
// database error (the value cannot be converted), unless the caller reads it as optional.
namespace fieldreads {

inline QString RequiredText(odbc::Recordset &recordset, int position)
{
    odbc::Field<QString> field = recordset.text(position);
    if (field.isNull())
        throw odbc::DbError(QStringLiteral("Column %1 is NULL where a text is expected").arg(position));
    return field.value;
}

// A NULL text (a missing joined row, an empty column) gives the empty text.
inline QString OptionalText(odbc::Recordset &recordset, int position)
{
    return recordset.text(position).value;
}

inline qint32 RequiredInteger(odbc::Recordset &recordset, int position)
{
    const odbc::Field<qint32> field = recordset.integer(position);
    if (field.isNull())
        throw odbc::DbError(QStringLiteral("Column %1 is NULL where a number is expected").arg(position));
    return field.value;
}

// A NULL date-time gives a null value.
inline core::OleDateTime OptionalDate(odbc::Recordset &recordset, int position)
{
    const odbc::Field<core::OleDateTime> field = recordset.dateTime(position);
    return field.isNull() ? core::OleDateTime::null() : field.value;
}

// The first row of a lookup that expects one; its absence is a database error as well.
inline void RequireRow(odbc::Recordset &recordset)
{
    if (!recordset.next())
        throw odbc::DbError(QStringLiteral("The lookup found no row"));
}

} // namespace fieldreads

} // namespace vuvidovur::database
