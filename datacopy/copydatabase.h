#pragma once

#include "platform/odbc/connection.h"
#include "platform/odbc/recordset.h"
#include "platform/odbc/statement.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <span>

namespace datacopy {

// The data copy's one way into the planning database. Statements are the engine's own
// SQL with "?" for each value, prepared once per text and run with the values bound:
// QString, int, qint64, double, QDateTime (local wall-clock time) or a null QVariant for
// NULL. Codes and numbers from the ERP only ever travel as bound values, never as SQL.
class CopyDatabase
{
public:
    explicit CopyDatabase(odbc::Connection connection);

    odbc::Engine engine() const { return m_connection.engine(); }
    odbc::Connection &connection() { return m_connection; }

    // Runs one statement; the rows it affected.
    qint64 execute(const QString &sql, const QVariantList &values = {});
    // The statement of a text, prepared on its first use and kept until close(): a loop that
    // runs one text many times takes it once and runs it with execute(statement, values).
    odbc::Statement &prepared(const QString &sql);
    // Binds the values as the text-taking calls do and runs the statement.
    static qint64 execute(odbc::Statement &statement, const QVariantList &values);
    // Binds the values of the rows one row after the other and runs the statement: one statement
    // that writes several rows.
    static qint64 execute(odbc::Statement &statement, std::span<const QVariantList> rows);
    // Runs a query; read the recordset to its end (or drop it) before the same text runs again.
    odbc::Recordset query(const QString &sql, const QVariantList &values = {});
    // Whether a query gives at least one row.
    bool exists(const QString &sql, const QVariantList &values = {});

    void close();

private:
    odbc::Statement &bound(const QString &sql, const QVariantList &values);
    static void bind(odbc::Statement &statement, const QVariantList &values);
    // Binds the values to the places from `first` on.
    static void bindFrom(odbc::Statement &statement, int first, const QVariantList &values);
    static void checkPlaces(const odbc::Statement &statement, qsizetype values);

    odbc::Connection m_connection;
    QHash<QString, std::shared_ptr<odbc::Statement>> m_statements;
};

// Groups the many row writes of a full copy into transactions of `rows` rows each, so the
// engine does not make every single statement durable on its own. What was committed stays
// when the copy fails later; an open group is rolled back.
class WriteBatch
{
public:
    WriteBatch(CopyDatabase &db, int rows) : m_db(db), m_rows(rows) { }
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

    // Call before each row's statements.
    void nextRow();
    // Commits the open group.
    void finish();

private:
    CopyDatabase &m_db;
    int m_rows;
    int m_inGroup = 0;
};

} // namespace datacopy
