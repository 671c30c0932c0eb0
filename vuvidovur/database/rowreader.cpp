/*
 * Copies result rows into a single reused row buffer, as the binding describes. The constructor
 * turns the binding's ordinals into result positions, and next then copies one field after another
 * by those positions. Texts pass through a set kept per column, so that equal ones share storage.
 */
#include "vuvidovur/database/rowreader.h"

#include "platform/odbc/dberror.h"

namespace vuvidovur::database {

namespace {

// A column of unique texts (order numbers) stops collecting at this many, which bounds what a
// read keeps beside its rows.
constexpr qsizetype kMaxTextsSeenPerColumn = 1 << 14;

// When joined tables yield the same name twice, the leftmost column wins.
int FirstPositionNamed(const odbc::Recordset &recordset, const std::string &name)
{
    const QString wanted = QString::fromStdString(name);
    for (int position = 1; position <= recordset.columnCount(); ++position) {
        if (recordset.columnName(position).compare(wanted, Qt::CaseInsensitive) == 0)
            return position;
    }
    throw odbc::DbError(QStringLiteral("The result has no column named %1").arg(wanted));
}

// On NULL the buffer keeps what an earlier row left there, so the status must be checked before
// the value is used.
template<typename T>
odbc::FieldStatus Copy(const odbc::Field<T> &field, T &buffer)
{
    if (field.status != odbc::FieldStatus::Null)
        buffer = field.value;
    return field.status;
}

} // namespace

RowReader::RowReader(odbc::Recordset &recordset, std::shared_ptr<const odbc::Binding> binding)
    : m_recordset(recordset)
    , m_row(std::move(binding))
{
    const int count = m_recordset.columnCount();
    for (const odbc::BoundColumn &column : m_row.binding().columns()) {
        int position = column.ordinal;
        if (position == 0)
            position = FirstPositionNamed(m_recordset, column.name);
        else if (position < 0)
            position = count + 1 + position;
        // Also catches counting back too far: -13 in 12 columns gives 0.
        if (position < 1 || position > count)
            throw odbc::DbError(
                QStringLiteral("Column %1 is outside the result").arg(QString::fromStdString(column.name)));
        m_positions.push_back(position);
    }
    m_textsSeen.resize(m_positions.size());
}

// Overwrites the row of the previous call, so take what you need from row() before moving on.
bool RowReader::next()
{
    if (!m_recordset.next())
        return false;
    for (int index = 0; index < int(m_positions.size()); ++index)
        copyColumn(index);
    return true;
}

void RowReader::copyColumn(int index)
{
    const odbc::BoundColumn &column = m_row.binding().columns()[index];
    const int position = m_positions[index];
    odbc::BoundField &field = m_row.fieldAt(index);
    switch (column.kind) {
    case odbc::FieldKind::Text:
        field.status = Copy(m_recordset.text(position, column.width), field.text);
        // After a NULL the field may still hold an earlier row's text, which is not this row's
        // value.
        if (field.status != odbc::FieldStatus::Null)
            shareRepeatedText(index, field.text);
        break;
    case odbc::FieldKind::Integer: field.status = Copy(m_recordset.integer(position), field.integer); break;
    case odbc::FieldKind::Double: field.status = Copy(m_recordset.number(position), field.number); break;
    case odbc::FieldKind::DateTime: field.status = Copy(m_recordset.dateTime(position), field.date); break;
    case odbc::FieldKind::Flag: field.status = Copy(m_recordset.flag(position), field.flag); break;
    }
}

// Works through QString's implicit sharing: assigning the stored string makes both use one buffer,
// and the newly read copy is released. Once a column has 16384 distinct texts no more are added,
// but those already stored are still shared.
void RowReader::shareRepeatedText(int index, QString &text)
{
    if (text.isEmpty())
        return;
    QSet<QString> &seen = m_textsSeen[size_t(index)];
    if (const auto first = seen.constFind(text); first != seen.cend())
        text = *first;
    else if (seen.size() < kMaxTextsSeenPerColumn)
        seen.insert(text);
}

} // namespace vuvidovur::database
