#pragma once

#include "platform/dbschema/tables.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>
#include <vector>

namespace datacopy {

// Why a value cannot be stored as it is in a column of the planning database; empty when it
// fits. A text longer than its column (counted in characters, as varchar(n) counts), a number
// outside the range of a whole-number column or with a fraction, or a value that is no number
// in a number column does not fit. NULL fits every column (whether it may be NULL is the
// engine's to say). SQLite would store such a value as it is and the board would read 0, an
// empty or a cut text; PostgreSQL would refuse it: the copy refuses it on both alike.
QString Misfit(const dbschema::Column &column, const QVariant &value);

// A value the ERP delivered that its mirror column cannot hold.
class ValueDoesNotFit : public std::runtime_error
{
public:
    explicit ValueDoesNotFit(const QString &text) : std::runtime_error(text.toStdString()) { }
};

// The columns one mirror write names, resolved once in the table's description, so that each
// row's values are checked without looking the columns up again.
class RowFit
{
public:
    // Every column must be described, in any letter case (std::logic_error otherwise: a
    // programming error).
    RowFit(const QString &table, const QStringList &columns);

    // Throws ValueDoesNotFit naming the table, the column, the row's key values and why, for the
    // first value that does not fit. `values` are in the order of the columns; the first
    // `keyColumns` of them name the row.
    void check(const QVariantList &values, int keyColumns) const;

private:
    QString m_table;
    QStringList m_names;
    std::vector<const dbschema::Column *> m_columns;
};

} // namespace datacopy
