#include "syncserver/planningdatabase.h"

#include "platform/odbc/connection.h"
#include "platform/odbc/recordset.h"

namespace syncserver {

bool IsPlainIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                           || c == u'$' || c == u'#';
        if (!plain)
            return false;
    }
    return true;
}

QString OracleSchemaStatement(const QString &schema)
{
    const QString name = schema.trimmed();
    if (!IsPlainIdentifier(name))
        throw LogonError(QStringLiteral("The schema name '%1' is not a plain identifier").arg(name).toStdString());
    return QStringLiteral("Alter session set current_schema= ") + name;
}

void SelectSchema(odbc::Connection &connection, const QString &schema)
{
    OracleSchemaStatement(schema); // the identifier check
    if (connection.engine() == odbc::Engine::PostgreSQL)
        connection.execute(QStringLiteral("SET search_path TO ") + schema.trimmed(), odbc::Dialect::Native);
}

odbc::Connection OpenPlanningDatabase(const LogonState &logon)
{
    odbc::Connection connection = odbc::Connection::openDataSource(logon.dsn, logon.userName, logon.password);
    if (logon.platform == DatabasePlatform::Oracle && !logon.database.trimmed().isEmpty())
        SelectSchema(connection, logon.database);
    return connection;
}

bool AnyTableInUse(odbc::Connection &connection)
{
    odbc::Recordset rows = connection.query(QStringLiteral("SELECT * FROM tstables WHERE in_use = 1"));
    return rows.next();
}

} // namespace syncserver
