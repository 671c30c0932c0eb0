/*
 * Gives typed access to a row's values by column name: the table definition turns the name into a
 * position, and at() puts the type's empty value in place of one not set. Setting stores the value
 * unconverted; the conversion happens on reading.
 */
#include "erp/row.h"

namespace erp {

// The values are static because at() hands out a reference, which must stay valid after the call.
const QVariant &Row::emptyValue(ColumnType type)
{
    static const QVariant text{QString()}, integer{0}, real{0.0}, moment{qint64(0)}, none;
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Day: return text;
    case ColumnType::Int:
    case ColumnType::Flag: return integer;
    case ColumnType::Real: return real;
    case ColumnType::Moment: return moment;
    }
    return none;
}

Row::Row(const TableDef &table) : m_table(&table), m_values(table.columns().size())
{
}

Row::Row(const TableDef &table, std::vector<QVariant> values) : m_table(&table), m_values(std::move(values))
{
    // Release builds drop this check, so the caller must pass exactly one value per column.
    Q_ASSERT(m_values.size() == table.columns().size());
}

QString Row::text(const QString &column) const
{
    return at(m_table->require(column)).toString();
}
int Row::integer(const QString &column) const
{
    return at(m_table->require(column)).toInt();
}
double Row::real(const QString &column) const
{
    return at(m_table->require(column)).toDouble();
}
qint64 Row::moment(const QString &column) const
{
    return at(m_table->require(column)).toLongLong();
}

Row &Row::set(const QString &column, const QVariant &value)
{
    m_values[m_table->require(column)] = value;
    return *this;
}

QVariantList Row::keyValues() const
{
    QVariantList keys;
    for (const QString &k : m_table->key())
        keys << at(m_table->require(k));
    return keys;
}

} // namespace erp
