#pragma once

#include "platform/odbc/oledatetime.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace odbc {

// What a bound column delivered for the current row.
enum class FieldStatus { Ok, Null, Truncated };

enum class FieldKind { Text, Integer, Double, DateTime, Flag };

// One column of a binding: the name a record fill asks for, the 1-based position in
// the result set, how the value is read and, for texts, the width the caller binds
// (a longer value is cut to it and reported as truncated; 0 means unbounded).
struct BoundColumn
{
    QString name;
    int ordinal = 0;
    FieldKind kind = FieldKind::Text;
    int width = 0;
};

// The column set a reading method binds; shared by every row it produces.
class Binding
{
public:
    Binding(std::initializer_list<BoundColumn> columns);

    const std::vector<BoundColumn> &columns() const { return m_columns; }
    // Index of the named column in columns(); throws std::out_of_range for a name the
    // binding does not hold (a programming error in a fill or a loader).
    int indexOf(QStringView name) const;

private:
    std::vector<BoundColumn> m_columns;
    QHash<QString, int> m_indexByName;
};

// One value with its status, as the recordset copied it into the binding's buffer.
struct BoundField
{
    FieldStatus status = FieldStatus::Null;
    QString text;
    qint32 integer = 0;
    double number = 0.0;
    OleDateTime date = OleDateTime::null();
    bool flag = false;
};

// One result row bound by column: record fills read their members from it by name.
// The typed getters follow the fill rule: a column whose status is not Ok gives the
// empty value (empty text, 0, a null date, flag 0).
class BoundRow
{
public:
    explicit BoundRow(std::shared_ptr<const Binding> binding);

    const Binding &binding() const { return *m_binding; }
    FieldStatus status(QStringView name) const { return field(name).status; }

    QString text(QStringView name) const;
    // A text whose value was cut to the bound width still counts as a value.
    QString textEvenIfTruncated(QStringView name) const;
    qint32 integer(QStringView name) const;
    double number(QStringView name) const;
    OleDateTime date(QStringView name) const;
    quint8 flag(QStringView name) const;

    const BoundField &field(QStringView name) const { return m_fields[binding().indexOf(name)]; }
    BoundField &fieldAt(int index) { return m_fields[index]; }
    const BoundField &fieldAt(int index) const { return m_fields[index]; }

    // Test and fixture helpers: set a column's value with status Ok, or mark it.
    void setText(QStringView name, const QString &value);
    void setInteger(QStringView name, qint32 value);
    void setNumber(QStringView name, double value);
    void setDate(QStringView name, const OleDateTime &value);
    void setFlag(QStringView name, bool value);
    void setStatus(QStringView name, FieldStatus status);

private:
    BoundField &mutableField(QStringView name) { return m_fields[binding().indexOf(name)]; }

    std::shared_ptr<const Binding> m_binding;
    std::vector<BoundField> m_fields;
};

} // namespace odbc
