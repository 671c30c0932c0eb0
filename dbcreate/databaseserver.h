#pragma once

#include "platform/odbc/dialectbridge.h"

#include <QString>

namespace dbcreate {

// Where the tool makes its databases, read from the text of its "SQL Server" field: a
// PostgreSQL server, or a folder that holds SQLite files (one file per database).
struct DatabaseServer
{
    odbc::Engine engine = odbc::Engine::PostgreSQL;
    QString host; // PostgreSQL: host name or address
    QString port; // PostgreSQL: port number, empty for the default
    QString folder; // SQLite: absolute, clean folder path

    bool operator==(const DatabaseServer &) const = default;
};

// Reads a server name:
//  - a text that holds '/' or is "~" names a SQLite folder: "~/" stands for homeFolder, a
//    relative path counts from currentFolder;
//  - anything else is a PostgreSQL server: "host", "host:port", "[IPv6 address]:port" or a bare
//    IPv6 address (more than one ':').
// Throws DbCreateError for an empty host, a host holding blanks, control characters or any of
// ";={}[]" (it goes into a connection string), and a port that is not a number from 1 to 65535.
DatabaseServer ParseServerName(const QString &serverName, const QString &homeFolder, const QString &currentFolder);
// The same from the user's home and the process's current folder.
DatabaseServer ParseServerName(const QString &serverName);

// The path of the SQLite file of a database in the server's folder. Throws DbCreateError for a
// name that is not one file name of that folder (empty, ".", "..", holding '/' or NUL).
QString SqliteFilePath(const DatabaseServer &server, const QString &databaseName);

} // namespace dbcreate
