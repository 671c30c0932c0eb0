#pragma once

#include "platform/core/oledatetime.h"
#include "platform/odbc/boundrow.h"

#include <QString>

#include <memory>
#include <string_view>

namespace odbc {

namespace backend {
class Cursor;
}

// One field of the current row as a typed read delivered it: its status and, unless the status is
// Null, its value (a text cut to the width asked for has status Truncated).
template<typename T>
struct Field
{
    FieldStatus status = FieldStatus::Null;
    T value{};

    bool isNull() const { return status == FieldStatus::Null; }
};

// A forward-only, read-only result: rows are read once, in order. Fields are read by 1-based
// position or by column name (case-insensitive); every typed read converts from the column's own
// type (a number column read as text gives its decimal text, a text column read as a number must
// hold one) and throws DbError when it cannot. A failing fetch throws DbError; rows read before
// it stay delivered. (SQLite steps row by row, so an engine error in row N comes after N-1 rows;
// the PostgreSQL driver receives the whole result when the query runs, so an engine error there
// fails the query itself.)
class Recordset
{
public:
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;
    ~Recordset();

    // Moves to the next row (the first one on the first call); false after the last.
    bool next();

    int columnCount() const;
    QString columnName(int position) const;
    // The 1-based position of the named column; DbError when the result has none of that name.
    int position(std::string_view name) const;

    // Reads of the current row. width > 0 cuts a longer text to `width` characters (Truncated).
    Field<QString> text(int position, int width = 0);
    Field<qint32> integer(int position);
    Field<qint64> bigInteger(int position);
    Field<double> number(int position);
    Field<core::OleDateTime> dateTime(int position);
    Field<bool> flag(int position);

    Field<QString> text(std::string_view name, int width = 0) { return text(position(name), width); }
    Field<qint32> integer(std::string_view name) { return integer(position(name)); }
    Field<qint64> bigInteger(std::string_view name) { return bigInteger(position(name)); }
    Field<double> number(std::string_view name) { return number(position(name)); }
    Field<core::OleDateTime> dateTime(std::string_view name) { return dateTime(position(name)); }
    Field<bool> flag(std::string_view name) { return flag(position(name)); }

    // With a binding: the current row as bound (each column read by its kind and width).
    const BoundRow &row() const;

private:
    friend class Connection;
    friend class Statement;
    struct Impl;
    Recordset(std::unique_ptr<backend::Cursor> cursor, std::shared_ptr<const Binding> binding);

    std::unique_ptr<Impl> d;
};

} // namespace odbc
