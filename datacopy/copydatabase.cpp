#include "datacopy/copydatabase.h"

#include "platform/odbc/dberror.h"

#include <QDateTime>

namespace datacopy {

CopyDatabase::CopyDatabase(odbc::Connection connection) : m_connection(std::move(connection))
{
    // A copy commits often. In WAL mode a commit need not wait for the disk: the database
    // stays sound after a power cut, which can only take the last commits away, as if the
    // copy had stopped there. A page cache of up to 16 MiB holds a group's pages until its
    // commit: with the engine's default of 2 MiB, a group of long rows spills pages to the
    // log mid-way and writes them again (a larger cache only costs more fresh memory). A statement
    // that writes many rows keeps what it would take back on a failure in a journal of its own: in
    // memory it costs no temporary file written for every statement.
    if (m_connection.isOpen() && m_connection.engine() == odbc::Engine::SQLite) {
        m_connection.execute(QStringLiteral("PRAGMA synchronous=NORMAL"), odbc::Dialect::Native);
        m_connection.execute(QStringLiteral("PRAGMA cache_size=-16384"), odbc::Dialect::Native);
        m_connection.execute(QStringLiteral("PRAGMA temp_store=MEMORY"), odbc::Dialect::Native);
    }
}

odbc::Statement &CopyDatabase::prepared(const QString &sql)
{
    std::shared_ptr<odbc::Statement> &statement = m_statements[sql];
    if (!statement)
        statement = std::make_shared<odbc::Statement>(m_connection.prepare(sql, odbc::Dialect::Native));
    return *statement;
}

void CopyDatabase::checkPlaces(const odbc::Statement &statement, qsizetype values)
{
    if (statement.parameterCount() != values)
        throw odbc::DbError(
            QStringLiteral("%1 values for a statement with %2 places").arg(values).arg(statement.parameterCount()));
}

void CopyDatabase::bind(odbc::Statement &statement, const QVariantList &values)
{
    checkPlaces(statement, values.size());
    bindFrom(statement, 1, values);
}

void CopyDatabase::bindFrom(odbc::Statement &statement, int first, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values[i];
        const int position = first + i;
        if (value.isNull() || !value.isValid()) {
            statement.bindNull(position);
            continue;
        }
        if (value.metaType() == QMetaType::fromType<core::OleDateTime>()) {
            statement.bindDateTime(position, *static_cast<const core::OleDateTime *>(value.constData()));
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Int: statement.bindInteger(position, *static_cast<const int *>(value.constData())); break;
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::Bool: statement.bindInteger(position, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: statement.bindDouble(position, value.toDouble()); break;
        case QMetaType::QDateTime:
            statement.bindDateTime(position, core::OleDateTime::fromLocal(value.toDateTime()));
            break;
        case QMetaType::QString: statement.bindText(position, *static_cast<const QString *>(value.constData())); break;
        default: statement.bindText(position, value.toString()); break;
        }
    }
}

odbc::Statement &CopyDatabase::bound(const QString &sql, const QVariantList &values)
{
    odbc::Statement &statement = prepared(sql);
    if (statement.parameterCount() != values.size())
        throw odbc::DbError(QStringLiteral("%1 values for a statement with %2 places: %3")
                                .arg(values.size())
                                .arg(statement.parameterCount())
                                .arg(sql));
    bindFrom(statement, 1, values);
    return statement;
}

qint64 CopyDatabase::execute(odbc::Statement &statement, const QVariantList &values)
{
    bind(statement, values);
    return statement.execute();
}

qint64 CopyDatabase::execute(odbc::Statement &statement, std::span<const QVariantList> rows)
{
    qsizetype values = 0;
    for (const QVariantList &row : rows)
        values += row.size();
    checkPlaces(statement, values);
    int first = 1;
    for (const QVariantList &row : rows) {
        bindFrom(statement, first, row);
        first += int(row.size());
    }
    return statement.execute();
}

qint64 CopyDatabase::execute(const QString &sql, const QVariantList &values)
{
    return bound(sql, values).execute();
}

odbc::Recordset CopyDatabase::query(const QString &sql, const QVariantList &values)
{
    return bound(sql, values).query();
}

bool CopyDatabase::exists(const QString &sql, const QVariantList &values)
{
    odbc::Recordset rows = query(sql, values);
    const bool found = rows.next();
    while (rows.next()) { }
    return found;
}

void CopyDatabase::close()
{
    m_statements.clear();
    m_connection.close();
}

WriteBatch::~WriteBatch()
{
    if (m_inGroup > 0 && m_db.connection().inTransaction()) {
        try {
            m_db.connection().rollback();
        } catch (const odbc::DbError &) {
            // The connection is gone; nothing of the group was committed.
        }
    }
}

void WriteBatch::nextRow()
{
    if (m_inGroup == m_rows) {
        m_db.connection().commit();
        m_inGroup = 0;
    }
    if (m_inGroup == 0)
        m_db.connection().beginTransaction();
    ++m_inGroup;
}

void WriteBatch::finish()
{
    if (m_inGroup > 0)
        m_db.connection().commit();
    m_inGroup = 0;
}

} // namespace datacopy
