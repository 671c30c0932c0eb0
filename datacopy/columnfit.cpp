/*
 * Decides whether values can be stored in their mirror columns before a write is tried. RowFit
 * resolves the column descriptions once; its check hands each value of a row to Misfit, which asks
 * PlainlyFits first and converts the value only when that cannot tell. Reasons travel as texts, an
 * empty one meaning that the value fits, and check turns the first other one into a
 * ValueDoesNotFit.
 */
#include "datacopy/columnfit.h"

#include "platform/core/oledatetime.h"
#include "platform/odbc/textlength.h"

#include <QDateTime>

#include <cmath>
#include <limits>
#include <string>

namespace datacopy {

namespace {

using dbschema::Kind;

// Goes by the stored type, not by the content: a QString "12" is no number here and so does not
// fit a number column.
bool IsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// Both bounds are included. A double with a whole value passes, so 5.0 fits and 5.5 does not. An
// int out of range is not refused in the shortcut but falls through to the range check, which
// words the reason.
QString WholeNumberMisfit(const QVariant &value, double lowest, double highest)
{
    if (value.typeId() == QMetaType::Int) { // how the ERP hands out its whole numbers
        const int number = *static_cast<const int *>(value.constData());
        if (number >= lowest && number <= highest)
            return {};
    }
    if (!IsNumber(value))
        return QStringLiteral("'%1' is no number").arg(value.toString());
    const double number = value.toDouble();
    // NaN is unequal even to itself and is refused here; an infinity equals its own truncation and
    // is caught by the range check below.
    if (number != std::trunc(number))
        return QStringLiteral("%1 is no whole number").arg(number);
    if (number < lowest || number > highest)
        return QStringLiteral("%1 lies outside %2 to %3").arg(value.toString()).arg(lowest).arg(highest);
    return {};
}

// Used for 16-bit and 32-bit types, whose limits a double holds exactly. A 64-bit type would have
// its upper limit rounded, and the comparison would no longer be exact.
template<typename Whole>
QString RangeMisfit(const QVariant &value)
{
    return WholeNumberMisfit(value, std::numeric_limits<Whole>::min(), std::numeric_limits<Whole>::max());
}

// The values the ERP hands out most, decided without converting them: a text no longer than its
// column in UTF-16 units, an int within a whole-number column's range, a finite double, a valid
// date. False means "look closer", not "does not fit".
bool PlainlyFits(const dbschema::Column &column, const QVariant &value)
{
    // constData points at the stored value in its own type, so each cast below must come after the
    // test of that type.
    const void *data = value.constData();
    switch (column.kind) {
    case Kind::Text:
    case Kind::FixedText:
    case Kind::TimeOfDay:
        return value.typeId() == QMetaType::QString
               && static_cast<const QString *>(data)->size() <= (column.kind == Kind::TimeOfDay ? 8 : column.width);
    case Kind::Flag:
    case Kind::SmallInt: {
        if (value.typeId() != QMetaType::Int)
            return false;
        const int number = *static_cast<const int *>(data);
        return number >= std::numeric_limits<qint16>::min() && number <= std::numeric_limits<qint16>::max();
    }
    // Any int lies within a 32-bit column, so the type alone decides.
    case Kind::Integer: return value.typeId() == QMetaType::Int;
    case Kind::Double: return value.typeId() == QMetaType::Double && std::isfinite(*static_cast<const double *>(data));
    case Kind::DateTime:
    case Kind::Date:
        return value.metaType() == QMetaType::fromType<core::OleDateTime>()
               && static_cast<const core::OleDateTime *>(data)->isValid();
    }
    return false;
}

} // namespace

QString Misfit(const dbschema::Column &column, const QVariant &value)
{
    // Null and invalid values must leave before the switch: the number and date cases would
    // otherwise report them as no number or no date.
    if (PlainlyFits(column, value) || !value.isValid() || value.isNull())
        return {};
    switch (column.kind) {
    case Kind::Text:
    case Kind::FixedText:
    case Kind::TimeOfDay: {
        const int width = column.kind == Kind::TimeOfDay ? 8 : column.width;
        const QString text = value.toString();
        if (text.size() <= width)
            return {}; // no more characters than UTF-16 units
        // A character outside the basic plane takes two UTF-16 units but counts once: a text of 12
        // units with two such characters has 10 characters and fits a width of 10.
        const int length = odbc::characterCount(text);
        if (length > width)
            return QStringLiteral("the text holds %1 characters; the column takes %2").arg(length).arg(width);
        return {};
    }
    case Kind::Flag: return RangeMisfit<qint16>(value); // held as SMALLINT by both engines
    case Kind::SmallInt: return RangeMisfit<qint16>(value);
    case Kind::Integer: return RangeMisfit<qint32>(value);
    case Kind::Double:
        // Whole numbers and bools arrive here too and fit; NaN and the infinities do not.
        if (!IsNumber(value) || !std::isfinite(value.toDouble()))
            return QStringLiteral("'%1' is no number").arg(value.toString());
        return {};
    case Kind::DateTime:
    case Kind::Date:
        // Only the two date types are taken. A text that reads like a date is still refused, as no
        // parsing is tried.
        if (value.metaType() == QMetaType::fromType<core::OleDateTime>() && value.value<core::OleDateTime>().isValid())
            return {};
        if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
            return {};
        return QStringLiteral("'%1' is no date").arg(value.toString());
    }
    return {};
}

// The table is looked up under the name as given, while column names are put into lower case
// first. m_columns keeps pointers into the description, which must therefore outlive this object,
// and runs parallel to m_names: check uses one index for both.
RowFit::RowFit(const QString &table, const QStringList &columns) : m_table(table), m_names(columns)
{
    const dbschema::Table *described = dbschema::FindTable(table.toStdString());
    if (!described)
        throw std::logic_error("No description of the table " + table.toStdString());
    for (const QString &name : columns)
        m_columns.push_back(&described->column(name.toLower().toStdString()));
}

void RowFit::check(const QVariantList &values, int keyColumns) const
{
    // The shorter of the two lists ends the loop, so a row with fewer values than columns is
    // checked as far as it goes.
    for (qsizetype i = 0; i < values.size() && i < qsizetype(m_columns.size()); ++i) {
        const QString why = Misfit(*m_columns[std::size_t(i)], values[i]);
        if (why.isEmpty())
            continue;
        // The key is put together only once a value has failed, so rows that fit don't pay for it.
        // Joined with quotes and commas, the keys 12 and AB read '12', 'AB' in the message.
        QStringList key;
        for (qsizetype k = 0; k < keyColumns && k < values.size(); ++k)
            key << values[k].toString();
        // One arg call with all four texts replaces the places in a single pass, so a "%1" inside
        // a key or a reason stays as it is.
        throw ValueDoesNotFit(QStringLiteral("The value of %1.%2 for the key '%3' does not fit its column: %4")
                                  .arg(m_table, m_names[i], key.join(QStringLiteral("', '")), why));
    }
}

} // namespace datacopy
