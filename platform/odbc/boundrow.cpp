/*
 * Stores one result row as a vector of fields laid out like the columns of a shared Binding, and
 * turns column names into positions in that vector. Every lookup by name goes through
 * Binding::indexOf, so an unknown name throws. The getters look at the field's status before its
 * value, and the setters write a value and its status together.
 */
#include "platform/odbc/boundrow.h"

#include <stdexcept>

namespace odbc {

using core::OleDateTime;

namespace {

// A value set by hand counts as read without fault.
template<typename T>
void setByHand(BoundField &field, T BoundField::*member, const T &value)
{
    // Only the chosen member is written; the field's other members keep what they held, and
    // nothing compares the member with the column's FieldKind.
    field.*member = value;
    field.status = FieldStatus::Ok;
}

} // namespace

Binding::Binding(std::initializer_list<BoundColumn> columns) : m_columns(columns)
{
    m_indexByName.reserve(m_columns.size());
    // emplace keeps an existing entry, so of two columns with the same name the first is the one
    // found by name.
    for (int i = 0; i < int(m_columns.size()); ++i)
        m_indexByName.emplace(m_columns[i].name, i);
}

int Binding::indexOf(std::string_view name) const
{
    const auto it = m_indexByName.find(name);
    if (it == m_indexByName.end())
        throw std::out_of_range("no bound column named " + std::string(name));
    return it->second;
}

BoundRow::BoundRow(std::shared_ptr<const Binding> binding)
    : m_binding(std::move(binding))
    , m_fields(m_binding->columns().size())
{
}

QString BoundRow::text(std::string_view name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Ok ? f.text : QString();
}

QString BoundRow::textEvenIfTruncated(std::string_view name) const
{
    // Differs from text() for Truncated only: the cut text is returned here, where text() gives an
    // empty one.
    const BoundField &f = field(name);
    return f.status == FieldStatus::Null ? QString() : f.text;
}

qint32 BoundRow::integer(std::string_view name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Ok ? f.integer : 0;
}

double BoundRow::number(std::string_view name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Ok ? f.number : 0.0;
}

OleDateTime BoundRow::date(std::string_view name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Ok ? f.date : OleDateTime::null();
}

quint8 BoundRow::flag(std::string_view name) const
{
    const BoundField &f = field(name);
    return f.status == FieldStatus::Ok && f.flag ? 1 : 0;
}

void BoundRow::setText(std::string_view name, const QString &value)
{
    setByHand(mutableField(name), &BoundField::text, value);
}

void BoundRow::setInteger(std::string_view name, qint32 value)
{
    setByHand(mutableField(name), &BoundField::integer, value);
}

void BoundRow::setNumber(std::string_view name, double value)
{
    setByHand(mutableField(name), &BoundField::number, value);
}

void BoundRow::setDate(std::string_view name, const OleDateTime &value)
{
    setByHand(mutableField(name), &BoundField::date, value);
}

void BoundRow::setFlag(std::string_view name, bool value)
{
    setByHand(mutableField(name), &BoundField::flag, value);
}

void BoundRow::setStatus(std::string_view name, FieldStatus status)
{
    // The stored value stays, so setText followed by setStatus with Truncated leaves a text that
    // only textEvenIfTruncated returns.
    mutableField(name).status = status;
}

} // namespace odbc
