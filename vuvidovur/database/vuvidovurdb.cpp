/*
 * Holds the connection and decides how each statement runs on it. Query, Execute and Prepared all
 * ask RunnableDialect first, which refuses dialect SQL that cannot run here by throwing; the
 * public methods catch that in Guarded and return 0. The connection and the database type must
 * both be set before dialect SQL can run, whereas plain statements need the connection alone.
 */
#include "vuvidovur/database/vuvidovurdb.h"

#include "vuvidovur/database/databaseselection.h"
#include "vuvidovur/records/conversions.h"

namespace vuvidovur::database {

using namespace records;

namespace {

const QString kNoOracleEngine =
    QStringLiteral("Oracle SQL cannot run here: no Oracle engine is reachable through this connection");

} // namespace

CVuvidovurDb::CVuvidovurDb(ErrorLog errorLog) : m_errorLog(std::move(errorLog))
{
}

bool CVuvidovurDb::OpenCommunication(const QString &login, const QString &password, const QString &dsn,
                                     const QString &database)
{
    Q_UNUSED(database); // ChangeSettingsForDatabase selects it
    return Guarded(QStringLiteral("OpenCommunication"), [&] {
        // A failed opening throws before the assignment, so the former connection stays in place.
        m_connection = odbc::Connection::openDataSource(dsn, login, password);
        return 1;
    });
}

void CVuvidovurDb::AttachConnection(odbc::Connection connection)
{
    // The prepared statements belong to the old connection, so they are released before it is
    // replaced.
    m_prepared.clear();
    m_connection = std::move(connection);
}

bool CVuvidovurDb::ChangeSettingsForDatabase(const QString &database)
{
    return Guarded(QStringLiteral("ChangeSettingsForDatabase"), [&] {
        const QString name = database.trimmed();
        // A blank name skips the selection, but the ANSI setting below is still made on SQL
        // Server.
        if (!name.isEmpty()) {
            const odbc::Engine engine = m_connection.engine();
            const DatabaseSelection selection = SelectDatabase(m_dialect, engine, name);
            if (!selection.valid)
                throw odbc::DbError(QStringLiteral("The name \"%1\" is not a valid database or schema name").arg(name));
            // On SQL Server the selection runs as written. For any other type the Dialect kind
            // makes RunnableDialect throw, so the method fails instead of going on in the wrong
            // schema.
            if (!selection.statement.isEmpty())
                Execute(selection.statement, m_dialect.isSqlServer() ? SqlKind::Plain : SqlKind::Dialect);
        }
        if (m_dialect.isSqlServer())
            Execute(QStringLiteral("SET ANSI_WARNINGS OFF"));
        return 1;
    });
}

bool CVuvidovurDb::GetCompany(int &company)
{
    return Guarded(QStringLiteral("GetCompany"), [&] {
        odbc::Recordset recordset = Query(QStringLiteral("SELECT * FROM tsparameters"), SqlKind::Plain);
        if (!recordset.next())
            throw odbc::DbError(QStringLiteral("tsparameters holds no row"));
        const odbc::Field<QString> value = recordset.text("comp");
        if (value.isNull())
            throw odbc::DbError(QStringLiteral("tsparameters.comp is NULL"));
        // Set after both checks, so a missing row or a NULL leaves the caller's value as it was.
        company = TextToInt(value.value);
        return 1;
    });
}

odbc::Dialect CVuvidovurDb::RunnableDialect(SqlKind kind) const
{
    // Tested first, so plain statements run even before a database type is set.
    if (kind == SqlKind::Plain)
        return odbc::Dialect::Native;
    // Type 0 also fails the SQL Server test below, so it is caught here to be reported as unset
    // and not as Oracle.
    if (m_dialect.dbType() == 0)
        throw odbc::DbError(QStringLiteral("The database type is not set"));
    if (!m_dialect.isSqlServer())
        throw odbc::DbError(kNoOracleEngine);
    return odbc::Dialect::TSql;
}

odbc::Recordset CVuvidovurDb::Query(const QString &sql, SqlKind kind)
{
    return m_connection.query(sql, RunnableDialect(kind));
}

// The reference stays valid while other statements are added, as map entries do not move, but a
// later call may empty the map. Use it before calling this again or attaching another connection.
odbc::Statement &CVuvidovurDb::Prepared(const QString &sql)
{
    // Statements differ only in the values they are written with (a window's dates): a few at a time.
    constexpr size_t kKeptStatements = 16;
    if (const auto kept = m_prepared.find(sql); kept != m_prepared.end())
        return kept->second;
    // When a seventeenth text arrives, all sixteen kept statements are dropped together and the
    // collection starts afresh.
    if (m_prepared.size() >= kKeptStatements)
        m_prepared.clear();
    return m_prepared.emplace(sql, m_connection.prepare(sql, RunnableDialect(SqlKind::Dialect))).first->second;
}

void CVuvidovurDb::Execute(const QString &sql, SqlKind kind)
{
    m_connection.execute(sql, RunnableDialect(kind));
}

} // namespace vuvidovur::database
