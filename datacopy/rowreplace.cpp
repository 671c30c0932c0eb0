#include "datacopy/rowreplace.h"

#include "datacopy/columnarrays.h"
#include "platform/core/oledatetime.h"
#include "platform/dbschema/tables.h"

#include <QSet>

#include <algorithm>

namespace datacopy {

namespace {

// Values a statement binds at most on SQLite: many rows to a statement, each statement prepared
// once for its number of rows.
constexpr int kValuesPerStatement = 1000;

// A key value as a text: equal values give equal texts (a date by its day count, as QVariant gives
// no text for it).
QString KeyText(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<core::OleDateTime>() && !value.isNull())
        return QString::number(static_cast<const core::OleDateTime *>(value.constData())->days(), 'g', 17);
    return value.toString();
}

} // namespace

ReplaceStatements::ReplaceStatements(const QString &table, const QStringList &columns, int keyColumns, Mark mark)
    : m_columns(int(columns.size()))
    , m_keyColumns(keyColumns)
{
    const dbschema::Table *described = dbschema::FindTable(table.toStdString());
    if (!described)
        throw std::logic_error("No description of the table " + table.toStdString());
    const bool marked = mark == Mark::Cleared;
    QStringList replaced;
    QStringList arrays; // "?::integer[]", one per column
    for (const QString &column : columns) {
        replaced << column + QStringLiteral(" = excluded.") + column;
        arrays << QStringLiteral("?::") + PostgresArrayType(described->column(column.toLower().toStdString()));
    }
    const QString names = columns.join(QStringLiteral(", ")) + (marked ? QStringLiteral(", upd_flag") : QString());
    const QString cleared = marked ? QStringLiteral(", 0") : QString();
    m_insertInto = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, names);
    m_rowPlaces = QStringLiteral("(%1%2)").arg(QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                                              cleared);
    m_onConflict = QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2%3")
                       .arg(columns.first(keyColumns).join(QStringLiteral(", ")), replaced.join(QStringLiteral(", ")),
                            marked ? QStringLiteral(", upd_flag = 0") : QString());
    m_columnArrays = QStringLiteral("INSERT INTO %1 (%2) SELECT *%3 FROM unnest(%4)")
                         .arg(table, names, cleared, arrays.join(QStringLiteral(", ")))
                     + m_onConflict;
}

QString ReplaceStatements::rows(int rows) const
{
    return m_insertInto + QStringList(rows, m_rowPlaces).join(QStringLiteral(", ")) + m_onConflict;
}

ReplacingWriter::ReplacingWriter(CopyDatabase &db, const ReplaceStatements &statements)
    : m_db(db)
    , m_statements(statements)
    , m_columnArrays(db.engine() == odbc::Engine::PostgreSQL)
    , m_rowsPerStatement(m_columnArrays ? std::size_t(kRowsPerTransaction)
                                        : std::size_t(std::max(1, kValuesPerStatement / statements.columns())))
{
}

void ReplacingWriter::Write(std::span<const QVariantList> rows)
{
    if (rows.empty())
        return;
    odbc::Transaction transaction(m_db.connection());
    while (!rows.empty()) {
        const std::size_t count = StatementRows(rows);
        if (m_columnArrays)
            CopyDatabase::execute(m_db.prepared(m_statements.columnArrays()),
                                  PostgresColumnArrays(rows.first(count), m_statements.columns()));
        else
            CopyDatabase::execute(StatementFor(count), rows.first(count));
        rows = rows.subspan(count);
    }
    transaction.commit();
}

std::size_t ReplacingWriter::StatementRows(std::span<const QVariantList> rows) const
{
    const std::size_t most = std::min(rows.size(), m_rowsPerStatement);
    QSet<QString> keys;
    for (std::size_t i = 0; i < most; ++i) {
        QString key; // the key's values as one text: equal keys give equal texts
        for (int column = 0; column < m_statements.keyColumns(); ++column)
            key += KeyText(rows[i][column]) + QChar(0x1f);
        if (keys.contains(key))
            return i;
        keys.insert(std::move(key));
    }
    return most;
}

odbc::Statement &ReplacingWriter::StatementFor(std::size_t rows)
{
    odbc::Statement *&statement = m_byRows[rows];
    if (!statement)
        statement = &m_db.prepared(m_statements.rows(int(rows)));
    return *statement;
}

} // namespace datacopy
