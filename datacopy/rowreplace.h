#pragma once

#include "datacopy/copydatabase.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <span>

namespace datacopy {

// The statements that write rows of a planning table by its key: a row whose key the table holds
// replaces every value of the stored one (what deleting that row and inserting the new one leaves),
// other rows are inserted. A statement may name a key once only (PostgreSQL refuses to replace a
// row twice in one statement).
class ReplaceStatements
{
public:
    // The columns in the order of a row's values; the first `keyColumns` of them are the key. A
    // table whose rows carry a full copy's mark (`upd_flag`) has it cleared in every row written.
    enum class Mark { None, Cleared };
    ReplaceStatements(const QString &table, const QStringList &columns, int keyColumns, Mark mark);

    // `rows` rows with a place ("?") for each value.
    QString rows(int rows) const;
    // PostgreSQL: any number of rows as one array per column (see PostgresColumnArrays).
    const QString &columnArrays() const { return m_columnArrays; }
    int columns() const { return m_columns; }
    int keyColumns() const { return m_keyColumns; }

private:
    int m_columns;
    int m_keyColumns;
    QString m_insertInto; // up to VALUES
    QString m_rowPlaces; // one row's "(?, ..., ?)"
    QString m_onConflict;
    QString m_columnArrays;
};

// Rows a full copy reads, checks and writes per transaction.
inline constexpr int kRowsPerTransaction = 5000;

// Writes batches of rows, each in one transaction, many rows to a statement: on SQLite a statement
// of so many places, prepared once per number of rows; on PostgreSQL the whole batch as arrays of
// the columns' values. Rows of the same key are written in order, the last one stays.
class ReplacingWriter
{
public:
    ReplacingWriter(CopyDatabase &db, const ReplaceStatements &statements);

    void Write(std::span<const QVariantList> rows);

private:
    // How many rows from the first one statement writes: no key twice.
    std::size_t StatementRows(std::span<const QVariantList> rows) const;
    odbc::Statement &StatementFor(std::size_t rows);

    CopyDatabase &m_db;
    const ReplaceStatements &m_statements;
    const bool m_columnArrays;
    const std::size_t m_rowsPerStatement;
    std::map<std::size_t, odbc::Statement *> m_byRows; // SQLite's statements by the rows they write
};

} // namespace datacopy
