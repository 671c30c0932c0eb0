/*
 * Checks a database or schema name against the rule of its target and builds the statement that
 * switches to it. The name is pasted in unquoted, so the pattern has to cover the whole of it.
 */
#include "vuvidovur/database/databaseselection.h"

#include <QRegularExpression>

namespace vuvidovur::database {

DatabaseSelection SelectDatabase(const SqlDialect &dialect, odbc::Engine engine, const QString &database)
{
    if (database.isEmpty())
        return {};
    if (!dialect.isSqlServer()) {
        static const QRegularExpression oracleSchema(QStringLiteral("^[A-Za-z0-9_$#]+$"));
        if (!oracleSchema.match(database).hasMatch())
            return {QString(), false};
        return {QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA = ") + database, true};
    }
    static const QRegularExpression schemaName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    // Runs before the engine is looked at, so a malformed name is reported as invalid on SQLite
    // too.
    if (!schemaName.match(database).hasMatch())
        return {QString(), false};
    if (engine != odbc::Engine::PostgreSQL)
        return {}; // an SQLite connection is its file: there is no other database to switch to
    return {QStringLiteral("SET search_path TO ") + database, true};
}

} // namespace vuvidovur::database
