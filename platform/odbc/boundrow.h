#pragma once

#include "platform/core/oledatetime.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace odbc {

// What a bound column delivered for the current row.
enum class FieldStatus { Ok, Null, Truncated };

enum class FieldKind { Text, Integer, Double, DateTime, Flag };

// One column of a binding: the name a record fill asks for (matched exactly), the 1-based position in
// the result set, how the value is read and, for texts, the width the caller binds
// (a longer value is cut to it and reported as truncated; 0 means unbounded).
struct BoundColumn
{
    std::string name;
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
    int indexOf(std::string_view name) const;

private:
    std::vector<BoundColumn> m_columns;
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_indexByName;
};

// One value with its status, as the recordset copied it into the binding's buffer.
struct BoundField
{
    FieldStatus status = FieldStatus::Null;
    QString text;
    qint32 integer = 0;
    double number = 0.0;
    core::OleDateTime date = core::OleDateTime::null();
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
    FieldStatus status(std::string_view name) const { return field(name).status; }

    QString text(std::string_view name) const;
    // A text whose value was cut to the bound width still counts as a value.
    QString textEvenIfTruncated(std::string_view name) const;
    qint32 integer(std::string_view name) const;
    double number(std::string_view name) const;
    core::OleDateTime date(std::string_view name) const;
    quint8 flag(std::string_view name) const;

    const BoundField &field(std::string_view name) const { return m_fields[binding().indexOf(name)]; }
    BoundField &fieldAt(int index) { return m_fields[index]; }
    const BoundField &fieldAt(int index) const { return m_fields[index]; }

    // Test and fixture helpers: set a column's value with status Ok, or mark it.
    void setText(std::string_view name, const QString &value);
    void setInteger(std::string_view name, qint32 value);
    void setNumber(std::string_view name, double value);
    void setDate(std::string_view name, const core::OleDateTime &value);
    void setFlag(std::string_view name, bool value);
    void setStatus(std::string_view name, FieldStatus status);

private:
    BoundField &mutableField(std::string_view name) { return m_fields[binding().indexOf(name)]; }

    std::shared_ptr<const Binding> m_binding;
    std::vector<BoundField> m_fields;
};

} // namespace odbc
