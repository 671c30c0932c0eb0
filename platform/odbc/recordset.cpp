/*
 * Reads a query result row by row and converts each cell from the type the engine delivered to the
 * type the caller asks for. Recordset forwards to its Impl, which holds the cursor, the column
 * names and the optional bound row. Each typed read goes through cell(), which demands that next()
 * has reached a row; numbers are rounded, texts are parsed and failures end in conversionError.
 * With a binding, next() also runs these reads for the bound columns, so a conversion error can
 * surface there. The cursor is released at the last row or on a failed fetch, while names and the
 * bound row remain.
 */
#include "platform/odbc/recordset.h"

#include "platform/odbc/backend.h"
#include "platform/odbc/datetimetext.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/textlength.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

namespace odbc {

using core::OleDateTime;

namespace {

using backend::Cell;
using backend::ValueKind;

[[noreturn]] void conversionError(const QString &column, const QString &value, const char *target)
{
    // The three-string form of arg() substitutes in one pass, so a value that itself contains "%2"
    // is quoted unchanged. Only its first 60 characters are shown.
    throw DbError(QStringLiteral("The value \"%1\" of column %2 cannot be read as %3")
                      .arg(value.left(60), column, QLatin1String(target)),
                  QStringLiteral("22018"));
}

const QString &dateTimePattern()
{
    static const QString pattern = QStringLiteral("%Y-%m-%d %H:%M:%S");
    return pattern;
}

// Tries the canonical form first, then a looser one with one-digit months, days or hours and an
// optional time: "2024-3-5 7:08" gives the parts 2024, 3, 5, 7, 8, 0. A fraction of a second is
// accepted but dropped.
std::optional<OleDateTime> parseDateTimeText(const QString &text)
{
    if (const auto canonical = parseCanonicalDateTime(text))
        return canonical;
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d*)?)?)?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Groups that took no part in the match are empty and count as 0, so a bare date means
    // midnight.
    const auto part = [&m](int i) { return m.capturedView(i).isEmpty() ? 0 : m.capturedView(i).toInt(); };
    const OleDateTime value = OleDateTime::fromParts(part(1), part(2), part(3), part(4), part(5), part(6));
    if (!value.isValid())
        return std::nullopt;
    return value;
}

// Whole numbers are parsed directly, since going through a double would lose digits above 2^53.
// Other numeric texts are rounded, halves away from zero: "2.5" gives 3 and "1e3" gives 1000.
std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const qint64 whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = trimmed.toDouble(&ok);
    // The limit stays just under 2^63 (about 9.223e18), beyond which the result of llround would
    // not fit.
    if (ok && std::isfinite(number) && std::fabs(number) < 9.2e18)
        return qint64(std::llround(number));
    return std::nullopt;
}

// A field of the bound row takes a column's value and status.
template<typename T>
void take(BoundField &field, T BoundField::*member, Field<T> value)
{
    field.status = value.status;
    field.*member = std::move(value.value);
}

} // namespace

struct Recordset::Impl
{
    std::unique_ptr<backend::Cursor> cursor; // none for a statement that returned nothing, or after the last row
    std::vector<QString> names;
    // Keys are lower-cased names and values are 1-based positions; both the constructor and
    // position() must fold case the same way.
    QHash<QString, int> positionByName;
    bool onRow = false;
    bool finished = false;
    std::shared_ptr<const Binding> binding;
    std::optional<BoundRow> row;

    // Does not check the position; callers pass one that has already been checked.
    const QString &columnName(int position) const { return names[size_t(position - 1)]; }
    int columnCount() const { return int(names.size()); }

    // Releases the engine's side of the result (a prepared statement's cursor, say).
    void finish()
    {
        // The names are kept, so columnCount() and position() still answer after the last row.
        finished = true;
        onRow = false;
        cursor.reset();
    }

    const Cell &cell(int position)
    {
        // This test must precede any use of the cursor, which is null once finish() has run.
        if (!onRow)
            throw DbError(QStringLiteral("The recordset is not on a row"));
        if (position < 1 || position > columnCount())
            throw DbError(QStringLiteral("The recordset has no column %1").arg(position));
        return cursor->cell(position - 1);
    }

    // A width of 0 means no cut. Doubles are written with 15 significant digits, so 0.1 + 0.2
    // reads as "0.3".
    Field<QString> text(int position, int width)
    {
        const Cell &c = cell(position);
        if (c.null)
            return {};
        Field<QString> field{FieldStatus::Ok, {}};
        switch (c.kind) {
        case ValueKind::Integer: field.value = QString::number(c.integer); break;
        case ValueKind::Double: field.value = QString::number(c.number, 'g', 15); break;
        case ValueKind::DateTime: field.value = c.dateTime.format(dateTimePattern()); break;
        case ValueKind::Text: field.value = c.text; break;
        }
        const bool longer = width > 0 && characterCount(field.value) > width;
        if (longer)
            field.value = leftCharacters(field.value, width);
        // A cell already cut by the backend counts as truncated even when its text fits the width.
        if (longer || c.cut)
            field.status = FieldStatus::Truncated;
        return field;
    }

    // Doubles round like texts do, 2.5 to 3 and -2.5 to -3. The cases do not fall through after a
    // failure, because conversionError never returns; a date-time has no integer form and ends in
    // the error at the bottom.
    Field<qint64> wideInteger(int position)
    {
        const Cell &c = cell(position);
        if (c.null)
            return {};
        switch (c.kind) {
        case ValueKind::Integer: return {FieldStatus::Ok, c.integer};
        case ValueKind::Double:
            if (std::isfinite(c.number) && std::fabs(c.number) < 9.2e18)
                return {FieldStatus::Ok, qint64(std::llround(c.number))};
            conversionError(columnName(position), QString::number(c.number), "an integer");
        case ValueKind::Text:
            if (const auto value = parseInteger(c.text))
                return {FieldStatus::Ok, *value};
            conversionError(columnName(position), c.text, "an integer");
        case ValueKind::DateTime: break;
        }
        conversionError(columnName(position), c.dateTime.format(dateTimePattern()), "an integer");
    }

    Field<qint32> integer(int position)
    {
        const Field<qint64> wide = wideInteger(position);
        // A null passes this check because its value is 0, and its status is handed on unchanged.
        if (wide.value < std::numeric_limits<qint32>::min() || wide.value > std::numeric_limits<qint32>::max())
            conversionError(columnName(position), QString::number(wide.value), "a 32-bit integer");
        return {wide.status, qint32(wide.value)};
    }

    Field<double> number(int position)
    {
        const Cell &c = cell(position);
        if (c.null)
            return {};
        switch (c.kind) {
        case ValueKind::Integer: return {FieldStatus::Ok, double(c.integer)};
        case ValueKind::Double: return {FieldStatus::Ok, c.number};
        case ValueKind::Text: {
            bool ok = false;
            const double value = c.text.trimmed().toDouble(&ok);
            if (ok)
                return {FieldStatus::Ok, value};
            conversionError(columnName(position), c.text, "a number");
        }
        case ValueKind::DateTime: break;
        }
        conversionError(columnName(position), c.dateTime.format(dateTimePattern()), "a number");
    }

    Field<OleDateTime> dateTime(int position)
    {
        const Cell &c = cell(position);
        // Null carries an explicit null date-time here, rather than the default-constructed value
        // an empty Field would hold.
        if (c.null)
            return {FieldStatus::Null, OleDateTime::null()};
        if (c.kind == ValueKind::DateTime)
            return {FieldStatus::Ok, c.dateTime};
        // Numbers are turned into text first, so they succeed only if that text parses as a
        // date-time.
        const QString value = c.kind == ValueKind::Text ? c.text : text(position, 0).value;
        if (const auto parsed = parseDateTimeText(value))
            return {FieldStatus::Ok, *parsed};
        conversionError(columnName(position), value, "a date-time");
    }

    Field<bool> flag(int position)
    {
        const Cell &c = cell(position);
        if (c.null)
            return {};
        if (c.kind == ValueKind::Text) {
            const QString value = c.text.trimmed();
            if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return {FieldStatus::Ok, true};
            if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return {FieldStatus::Ok, false};
        }
        // Tested before any rounding: 0.4 is true, whereas wideInteger would turn it into 0. Texts
        // other than true and false do go that way and must hold a number.
        if (c.kind == ValueKind::Double)
            return {FieldStatus::Ok, c.number != 0.0};
        return {FieldStatus::Ok, wideInteger(position).value != 0};
    }

    // Field i of the row belongs to bound column i, whose ordinal names the result column. If a
    // conversion throws, the fields before it already hold the new row and the later ones still
    // hold the previous values.
    void fillRow()
    {
        const std::vector<BoundColumn> &bound = binding->columns();
        for (int i = 0; i < int(bound.size()); ++i) {
            const BoundColumn &column = bound[size_t(i)];
            BoundField &field = row->fieldAt(i);
            switch (column.kind) {
            case FieldKind::Text: take(field, &BoundField::text, text(column.ordinal, column.width)); break;
            case FieldKind::Integer: take(field, &BoundField::integer, integer(column.ordinal)); break;
            case FieldKind::Double: take(field, &BoundField::number, number(column.ordinal)); break;
            case FieldKind::DateTime: take(field, &BoundField::date, dateTime(column.ordinal)); break;
            case FieldKind::Flag: take(field, &BoundField::flag, flag(column.ordinal)); break;
            }
        }
    }
};

Recordset::Recordset(std::unique_ptr<backend::Cursor> cursor, std::shared_ptr<const Binding> binding)
    : d(std::make_unique<Impl>())
{
    d->binding = std::move(binding);
    // Created before the early return below, so row() works on an empty result too.
    if (d->binding)
        d->row.emplace(d->binding);
    // A cursor without columns is not kept; the recordset then starts finished and next() returns
    // false at once.
    if (cursor && !cursor->columnNames().empty())
        d->cursor = std::move(cursor);
    if (!d->cursor) {
        d->finished = true;
        return;
    }
    const std::vector<QString> &names = d->names = d->cursor->columnNames();
    // When names repeat, ignoring case, the last one wins: for "id" and "ID" a lookup gives 2. The
    // first stays reachable by position.
    for (int i = 0; i < int(names.size()); ++i)
        d->positionByName.insert(names[size_t(i)].toLower(), i + 1);
    if (d->binding) {
        // Ordinals are checked before the cursor sees the binding, so a bad one fails on opening
        // rather than at the first row.
        for (const BoundColumn &b : d->binding->columns())
            if (b.ordinal < 1 || b.ordinal > int(names.size()))
                throw DbError(QStringLiteral("The binding reads column %1 of a result with %2 columns")
                                  .arg(b.ordinal)
                                  .arg(names.size()));
        d->cursor->bindColumns(*d->binding);
    }
}

// Defaulted here because destroying an Impl needs its complete type, which the header only
// declares.
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;
Recordset::~Recordset() = default;

bool Recordset::next()
{
    if (d->finished)
        return false;
    // Cleared before fetching, so that no read can reach the old row if the fetch throws.
    d->onRow = false;
    bool fetched = false;
    try {
        fetched = d->cursor->fetch();
    } catch (const DbError &) {
        // After a failed fetch the result is over: the error is passed on once and later calls
        // return false.
        d->finish();
        throw;
    }
    if (!fetched) {
        d->finish();
        return false;
    }
    // Must be set before fillRow(), whose reads go through cell(). If a conversion throws there,
    // the recordset stays on this row and the next call moves on.
    d->onRow = true;
    if (d->binding)
        d->fillRow();
    return true;
}

int Recordset::columnCount() const
{
    return d->columnCount();
}

QString Recordset::columnName(int position) const
{
    if (position < 1 || position > columnCount())
        throw DbError(QStringLiteral("The recordset has no column %1").arg(position));
    return d->columnName(position);
}

int Recordset::position(std::string_view name) const
{
    const QString key = QString::fromUtf8(name.data(), qsizetype(name.size())).toLower();
    const auto it = d->positionByName.constFind(key);
    if (it == d->positionByName.constEnd())
        throw DbError(QStringLiteral("The recordset has no column named %1").arg(key));
    return it.value();
}

Field<QString> Recordset::text(int position, int width)
{
    return d->text(position, width);
}
Field<qint32> Recordset::integer(int position)
{
    return d->integer(position);
}
Field<qint64> Recordset::bigInteger(int position)
{
    return d->wideInteger(position);
}
Field<double> Recordset::number(int position)
{
    return d->number(position);
}
Field<OleDateTime> Recordset::dateTime(int position)
{
    return d->dateTime(position);
}
Field<bool> Recordset::flag(int position)
{
    return d->flag(position);
}

// Returns the same object each time, overwritten by next(). After the last row it still holds that
// row's values.
const BoundRow &Recordset::row() const
{
    if (!d->row)
        throw DbError(QStringLiteral("The recordset was opened without a binding"));
    return *d->row;
}

} // namespace odbc
