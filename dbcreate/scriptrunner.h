#pragma once

#include "dbcreate/databaseserver.h"

#include <QString>

namespace dbcreate {

// One database that a table script runs into, and the login to use.
struct ScriptTarget
{
    DatabaseServer server;
    QString userName;
    QString password;
    QString databaseName; // the PostgreSQL database, or the SQLite file's name in the server's folder
};

// The table script a user named: a path wrapped in double quotes loses them; a relative path
// counts from currentFolder when the file is there, else from the folder of the scripts that
// ship with the tool (so "sqlite.sql" finds the tool's own script). The result is absolute.
QString ResolveScriptPath(const QString &sqlScript, const QString &currentFolder, const QString &toolScriptFolder);

// Runs a table script into one database with the engine's query tool from toolFolder and waits
// for it to end: psql -v ON_ERROR_STOP=1 -f SCRIPT, or sqlite3 -bail FILE reading the script
// from its standard input, so the first failing statement ends the run. Values reach the tool as
// arguments of their own, never through a shell; the PostgreSQL database as PGDATABASE (a value
// libpq never reads as a connection string) and the password through a temporary password file
// of mode 0600 (PGPASSFILE) that is removed afterwards, never on the command line or in the
// environment. The tool never prompts: a missing password is a failure.
// Throws DbCreateError when the script cannot be read, the tool cannot start, or the tool ends
// with a failure; the description then holds the tool's own error output.
void RunScript(const QString &toolFolder, const ScriptTarget &target, const QString &scriptPath);

} // namespace dbcreate
