#pragma once

#include "syncserver/logonstate.h"

#include <QString>

#include <stdexcept>

namespace odbc {
class Connection;
}

namespace syncserver {

class LogonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The Oracle statement that selects a schema; LogonError for a name that is not a
// plain identifier.
QString OracleSchemaStatement(const QString &schema);

// Selects the schema on the connection, after the identifier check: the Oracle
// statement's counterpart on the engine behind the data source (the search path on
// PostgreSQL; SQLite has no schemas).
void SelectLogonSchema(odbc::Connection &connection, const QString &schema);

// Opens the planning database with the logon state, the schema selected on Oracle.
odbc::Connection OpenPlanningDatabase(const LogonState &logon);

// The busy probe of the serial queue: true while any table is marked in use by a run that has
// not ended.
bool AnyTableInUse(odbc::Connection &connection);

} // namespace syncserver
