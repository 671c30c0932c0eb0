#pragma once

#include "platform/odbc/dialectbridge.h"
#include "vuvidovur/database/sqldialect.h"

#include <QString>

namespace vuvidovur::database {

// The statement that makes a named database or schema the current one, or the empty text when
// nothing is to be sent (no name, or an engine whose connection already is the database).
// The name goes in as an identifier, so it must pass the check of the target: letters, digits
// and "_", "$", "#" for an Oracle schema; letters, digits, "_" and "$" (not first) for a
// PostgreSQL schema on the search path (and the same check on SQLite, which has nothing to
// switch to). `valid` reports a name that failed its check.
struct DatabaseSelection
{
    QString statement;
    bool valid = true;
};

DatabaseSelection SelectDatabase(const SqlDialect &dialect, odbc::Engine engine, const QString &database);

} // namespace vuvidovur::database
