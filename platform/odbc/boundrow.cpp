#include "platform/odbc/boundrow.h"

#include <stdexcept>

namespace odbc {

Binding::Binding(std::initializer_list<BoundColumn> columns) : m_columns(columns)
{
    m_indexByName.reserve(int(m_columns.size()));
    for (int i = 0; i < int(m_columns.size()); ++i)
        m_indexByName.insert(m_columns[i].name.toLower(), i);
}

int Binding::indexOf(QStringView name) const
{
    const auto it = m_indexByName.constFind(name.toString().toLower());
    if (it == m_indexByName.constEnd())
        throw std::out_of_range("no bound column named " + name.toString().toStdString());
    return it.value();
}

BoundRow::BoundRow(std::shared_ptr<const Binding> binding)
    : m_binding(std::move(binding)), m_fields(m_binding->columns().size())
{
}

QString BoundRow::text(QStringView name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Ok ? f.text : QString();
}

QString BoundRow::textEvenIfTruncated(QStringView name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Null ? QString() : f.text;
}

qint32 BoundRow::integer(QStringView name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Ok ? f.integer : 0;
}

double BoundRow::number(QStringView name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Ok ? f.number : 0.0;
}

OleDateTime BoundRow::date(QStringView name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Ok ? f.date : OleDateTime::null();
}

quint8 BoundRow::flag(QStringView name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Ok && f.flag ? 1 : 0;
}

void BoundRow::setText(QStringView name, const QString &value)
{
    BoundField &f = mutableField(name);
    f.text = value;
    f.status = FieldStatus::Ok;
}

void BoundRow::setInteger(QStringView name, qint32 value)
{
    BoundField &f = mutableField(name);
    f.integer = value;
    f.status = FieldStatus::Ok;
}

void BoundRow::setNumber(QStringView name, double value)
{
    BoundField &f = mutableField(name);
    f.number = value;
    f.status = FieldStatus::Ok;
}

void BoundRow::setDate(QStringView name, const OleDateTime &value)
{
    BoundField &f = mutableField(name);
    f.date = value;
    f.status = FieldStatus::Ok;
}

void BoundRow::setFlag(QStringView name, bool value)
{
    BoundField &f = mutableField(name);
    f.flag = value;
    f.status = FieldStatus::Ok;
}

void BoundRow::setStatus(QStringView name, FieldStatus status) { mutableField(name).status = status; }

} // namespace odbc
