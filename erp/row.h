#pragma once

#include "erp/tables.h"

#include <QVariant>

#include <vector>

namespace erp {

// One row of a store table, its values by column position. Texts are QString, Int and
// Flag columns int, Real double, Moment qint64 seconds since 1970 (0 = none), Day a
// "YYYY-MM-DD" text. A new row holds empty texts and zeros: a column not set yet keeps no
// value of its own (rows are made by the hundred thousand, and most columns are set anyway)
// and reads as its type's empty value.
class Row
{
public:
    explicit Row(const TableDef &table);
    // A row of the values given, one per column of the table, in column order.
    Row(const TableDef &table, std::vector<QVariant> values);

    const TableDef &table() const { return *m_table; }

    QString text(const QString &column) const;
    int integer(const QString &column) const;
    double real(const QString &column) const;
    qint64 moment(const QString &column) const;

    Row &set(const QString &column, const QVariant &value);
    // The same for a column named by a literal ("orno"), found by the number packed from it (made
    // inline, so the number is worked out where the literal is written).
    template<std::size_t N>
    Q_ALWAYS_INLINE Row &set(const char (&column)[N], const QVariant &value)
    {
        m_values[m_table->require(QLatin1StringView(column), packedColumnName(column, N - 1))] = value;
        return *this;
    }
    template<std::size_t N>
    Q_ALWAYS_INLINE Row &set(const char (&column)[N], QVariant &&value)
    {
        m_values[m_table->require(QLatin1StringView(column), packedColumnName(column, N - 1))] = std::move(value);
        return *this;
    }

    const QVariant &at(int index) const
    {
        const QVariant &value = m_values[size_t(index)];
        return value.isValid() ? value : emptyValue(m_table->columns()[size_t(index)].type);
    }
    void setAt(int index, const QVariant &value) { m_values[index] = value; }

    // The values of the key columns, in key order.
    QVariantList keyValues() const;

private:
    static const QVariant &emptyValue(ColumnType type);

    const TableDef *m_table;
    std::vector<QVariant> m_values;
};

} // namespace erp
