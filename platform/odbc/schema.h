#pragma once

#include <QString>

namespace odbc {

class Connection;

// A schema name that can be written as an identifier: letters, digits, _ $ # only.
bool IsPlainIdentifier(const QString &name);

// Makes the schema the connection's default for unqualified table names: the search path on
// PostgreSQL; SQLite has no schemas. The name, trimmed, must be a plain identifier
// (std::invalid_argument otherwise), since it is written into the statement as it stands.
void SelectSchema(Connection &connection, const QString &schema);

} // namespace odbc
