#pragma once

#include <string>

// The table scripts of the planning database (dbcreate/sql/sqlite.sql and postgresql.sql),
// written from the table description of platform/dbschema. The checked-in scripts are this
// function's output; a test keeps them so.
namespace dbcreate {

enum class ScriptEngine { Sqlite, Postgres };

// The whole script: header, one CREATE TABLE IF NOT EXISTS per table with its indexes, in one
// transaction, so that running it on a database holding some of the tables adds the others.
std::string TableScript(ScriptEngine engine);

// The script's file name in dbcreate/sql.
const char *TableScriptFileName(ScriptEngine engine);

} // namespace dbcreate
