#pragma once

#include "dbcreate/databaseserver.h"
#include "dbcreate/datasourceregistry.h"
#include "dbcreate/messageboxes.h"

#include <QString>

namespace dbcreate {

// What one run of the tool is asked to do, with the values of the form or the command line.
struct DbCreateRequest
{
    QString ServerName; // PostgreSQL host[:port], or the folder of SQLite files
    QString UserName;
    QString PassWord;
    QString DatabaseName; // PostgreSQL database, or SQLite file name in the folder
    QString SqlScript; // table script; relative paths also count from the tool's script folder
    QString DSNName; // data source to register; blank registers none
    bool CreateDb = false;
    bool CreateDsn = false;
};

// Where the tool finds what it runs.
struct DbCreateTools
{
    QString queryToolFolder; // searched below first for psql/sqlite3; empty: only the PATH
    QString searchPath; // the PATH
    QString scriptFolder; // the scripts that ship with the tool
};

// The work of the tool: creates the database (or finds it), runs the table script into it with
// the engine's command-line client and registers the ODBC data source, each step when asked.
// It talks to the user only through the message boxes and passes no error on.
class clsDbCreate
{
public:
    clsDbCreate(MessageBoxes &boxes, DbCreateTools tools);

    // Runs the steps asked for and shows their outcome: a summary of what was done, or the one
    // failure message. Waits for the script to end; a failing script is a failure. Returns true
    // when everything asked for was done (a database that existed, whose script the user chose
    // not to run, counts as done).
    bool DbmintAndDSN(const DbCreateRequest &request);

    // The tools of an installed Dbmint: the query-tool folder of its settings, the PATH, and
    // the "sql" folder beside the program.
    static DbCreateTools InstalledTools();

private:
    struct Progress
    {
        bool databaseExists = false;
        bool databaseCreated = false;
        bool runScript = false;
        bool scriptRun = false; // the runner ended without an error
        bool dsnRegistered = false;
        DsnScope dsnScope = DsnScope::System;
    };

    // Shows the failure of the first value a step asked for cannot take; false then.
    bool CheckInputs(const DbCreateRequest &request);
    void CreateDatabase(const DatabaseServer &server, const DbCreateRequest &request, Progress &progress,
                        QString &databaseName);
    void RunScript(const DatabaseServer &server, const DbCreateRequest &request, const QString &databaseName);
    // Registers the data source; reports its own failure and returns false then.
    bool CreateSystemDsn(const QString &ServerName, const QString &UserName, const QString &DatabaseName,
                         const QString &DSNName, DsnScope &scope);
    void ShowFailure(const Progress &progress, const QString &description);
    void ShowSummary(const Progress &progress, const DbCreateRequest &request);

    MessageBoxes &m_boxes;
    DbCreateTools m_tools;
};

// The values of one data source, in the order they are written: its entry in the list of data
// sources, then its own values. The driver is named as odbcinst.ini names it, so that every
// ODBC program finds it. No password is written.
QList<IniValue> DataSourceValues(const QString &serverName, const QString &userName, const QString &databaseName,
                                 const QString &dsnName);

} // namespace dbcreate
