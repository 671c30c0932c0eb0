#include "erp/row.h"

namespace erp {
namespace {

QVariant emptyValue(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Day: return QString();
    case ColumnType::Int:
    case ColumnType::Flag: return 0;
    case ColumnType::Real: return 0.0;
    case ColumnType::Moment: return qint64(0);
    }
    return {};
}

} // namespace

Row::Row(const TableDef &table) : m_table(&table)
{
    m_values.reserve(table.columns().size());
    for (const ColumnDef &c : table.columns())
        m_values.push_back(emptyValue(c.type));
}

Row::Row(const TableDef &table, std::vector<QVariant> values) : m_table(&table), m_values(std::move(values))
{
    Q_ASSERT(m_values.size() == table.columns().size());
}

QString Row::text(const QString &column) const
{
    return m_values[m_table->require(column)].toString();
}
int Row::integer(const QString &column) const
{
    return m_values[m_table->require(column)].toInt();
}
double Row::real(const QString &column) const
{
    return m_values[m_table->require(column)].toDouble();
}
qint64 Row::moment(const QString &column) const
{
    return m_values[m_table->require(column)].toLongLong();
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
        keys << m_values[m_table->require(k)];
    return keys;
}

} // namespace erp
