#include "syncserver/planningdatabase.h"

#include "platform/odbc/connection.h"
#include "platform/odbc/recordset.h"
#include "platform/odbc/schema.h"

namespace syncserver {

QString OracleSchemaStatement(const QString &schema)
{
    const QString name = schema.trimmed();
    if (!odbc::IsPlainIdentifier(name))
        throw LogonError(QStringLiteral("The schema name '%1' is not a plain identifier").arg(name).toStdString());
    return QStringLiteral("Alter session set current_schema= ") + name;
}

void SelectLogonSchema(odbc::Connection &connection, const QString &schema)
{
    OracleSchemaStatement(schema); // refuses a name that is no plain identifier as a logon error
    odbc::SelectSchema(connection, schema);
}

odbc::Connection OpenPlanningDatabase(const LogonState &logon)
{
    odbc::Connection connection = odbc::Connection::openDataSource(logon.dsn, logon.userName, logon.password);
    if (logon.platform == DatabasePlatform::Oracle && !logon.database.trimmed().isEmpty())
        SelectLogonSchema(connection, logon.database);
    return connection;
}

bool AnyTableInUse(odbc::Connection &connection)
{
    odbc::Recordset rows = connection.query(QStringLiteral("SELECT * FROM tstables WHERE in_use = 1"));
    return rows.next();
}

} // namespace syncserver
