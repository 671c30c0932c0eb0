/*
 * Turns a batch of rows on its side for one PostgreSQL statement. PostgresColumnArrays walks the
 * rows once and appends each value to the growing text of its column; AppendElement picks the
 * spelling by the value's own type, and AppendQuoted escapes what has to be quoted.
 * PostgresArrayType goes by the column's description alone and never sees a value, so the two
 * agree only when the values suit their columns.
 */
#include "datacopy/columnarrays.h"

#include "platform/core/oledatetime.h"

#include <QDateTime>

namespace datacopy {

namespace {

const QString kTimestamp = QStringLiteral("%Y-%m-%d %H:%M:%S");

// Within a quoted element only the quote and the backslash are special, so each gets a backslash
// before it. Commas, braces and blanks need none there.
void AppendQuoted(QString &array, QStringView text)
{
    array += u'"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            array += u'\\';
        array += c;
    }
    array += u'"';
}

void AppendElement(QString &array, const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        // Unquoted, this is the null element; a text that reads NULL goes through AppendQuoted and
        // stays a text.
        array += QLatin1String("NULL");
        return;
    }
    if (value.metaType() == QMetaType::fromType<core::OleDateTime>()) {
        AppendQuoted(array, static_cast<const core::OleDateTime *>(value.constData())->format(kTimestamp));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int: array += QString::number(*static_cast<const int *>(value.constData())); return;
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::Bool: array += QString::number(value.toLongLong()); return;
    case QMetaType::Double:
    // Seventeen significant digits bring a finite double back unchanged: 0.1 travels as
    // 0.10000000000000001.
    case QMetaType::Float: array += QString::number(value.toDouble(), 'g', 17); return;
    case QMetaType::QDateTime:
        AppendQuoted(array, core::OleDateTime::fromLocal(value.toDateTime()).format(kTimestamp));
        return;
    case QMetaType::QString: AppendQuoted(array, *static_cast<const QString *>(value.constData())); return;
    default: AppendQuoted(array, value.toString()); return;
    }
}

} // namespace

QString PostgresArrayType(const dbschema::Column &column)
{
    switch (column.kind) {
    case dbschema::Kind::Text:
    case dbschema::Kind::FixedText: return QStringLiteral("text[]");
    case dbschema::Kind::Flag:
    case dbschema::Kind::SmallInt: return QStringLiteral("smallint[]");
    case dbschema::Kind::Integer: return QStringLiteral("integer[]");
    case dbschema::Kind::Double: return QStringLiteral("double precision[]");
    case dbschema::Kind::DateTime:
    case dbschema::Kind::Date: return QStringLiteral("timestamp[]");
    case dbschema::Kind::TimeOfDay: return QStringLiteral("time[]");
    }
    return QStringLiteral("text[]");
}

// Each row must hold at least `columns` values, since they are read by index. No rows give "{}"
// for each column.
QVariantList PostgresColumnArrays(std::span<const QVariantList> rows, int columns)
{
    std::vector<QString> arrays(std::size_t(columns), QStringLiteral("{"));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            QString &array = arrays[std::size_t(c)];
            if (r > 0)
                array += u',';
            AppendElement(array, rows[r][c]);
        }
    }
    QVariantList texts;
    texts.reserve(columns);
    for (QString &array : arrays) {
        array += u'}';
        texts.append(std::move(array));
    }
    return texts;
}

} // namespace datacopy
