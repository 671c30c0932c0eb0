#include "syncserver/planningdatabase.h"

#include "platform/core/runowner.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/recordset.h"
#include "platform/odbc/schema.h"

namespace syncserver {

namespace {

// The run that holds a table's in-use mark.
const QString kRunOwnerColumn = QStringLiteral("in_use_by");

} // namespace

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
    // A database made by older table scripts names no run beside its marks: every mark counts.
    int ownerColumn = 0;
    for (int column = 1; column <= rows.columnCount(); ++column) {
        if (rows.columnName(column).compare(kRunOwnerColumn, Qt::CaseInsensitive) == 0)
            ownerColumn = column;
    }
    while (rows.next()) {
        if (ownerColumn == 0)
            return true;
        // The mark of a copy that was killed holds nothing up: the table's next copy takes it over.
        const std::optional<core::RunOwner> owner = core::RunOwner::Parse(rows.text(ownerColumn).value);
        if (!owner || !owner->HasEnded())
            return true;
    }
    return false;
}

} // namespace syncserver
