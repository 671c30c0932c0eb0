/*
 * Turns a server name into a DatabaseServer, and a database name into a file path under its
 * folder. A name takes one of two ways: with a '/' or as a lone "~" it becomes a cleaned absolute
 * folder, otherwise it is split into host and port. Text that fails a check is refused with
 * DbCreateError, so a PostgreSQL result has a non-empty host and a port that is either empty or in
 * range.
 */
#include "dbcreate/databaseserver.h"

#include "dbcreate/dbcreateerror.h"

#include <QDir>

#include <algorithm>

namespace dbcreate {

namespace {

constexpr int kHighestPort = 65535;

[[noreturn]] void RefuseServerName(const QString &serverName)
{
    throw DbCreateError(QStringLiteral("The server name '%1' is neither a PostgreSQL server (host or host:port) "
                                       "nor the folder of SQLite files (a path holding '/').")
                            .arg(serverName));
}

bool IsHostCharacter(QChar c)
{
    return !c.isSpace() && c.category() != QChar::Other_Control && !QStringLiteral(";={}[]").contains(c);
}

bool IsPort(const QString &text)
{
    // toInt alone would accept a sign or leading blanks, so the first character must be a digit:
    // "+5432" is refused. Empty text fails the conversion, which keeps front() from being called
    // on it.
    bool number = false;
    const int port = text.toInt(&number);
    return number && text.front().isDigit() && port >= 1 && port <= kHighestPort;
}

DatabaseServer ParsePostgresServer(const QString &serverName)
{
    DatabaseServer server;
    server.engine = odbc::Engine::PostgreSQL;
    QString port;
    if (serverName.startsWith(QLatin1Char('['))) {
        const qsizetype close = serverName.indexOf(QLatin1Char(']'));
        if (close < 0)
            RefuseServerName(serverName);
        // For "[::1]:5433" close is 4, so the host is the 3 characters "::1" and rest is ":5433".
        server.host = serverName.mid(1, close - 1);
        const QString rest = serverName.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
            RefuseServerName(serverName);
        port = rest.mid(1);
        // An empty rest leaves the port empty as well, so "[::1]" passes without a port while
        // "[::1]:" is refused.
        if (rest.startsWith(QLatin1Char(':')) && port.isEmpty())
            RefuseServerName(serverName);
    } else if (serverName.count(QLatin1Char(':')) == 1) {
        server.host = serverName.section(QLatin1Char(':'), 0, 0);
        port = serverName.section(QLatin1Char(':'), 1);
        if (port.isEmpty())
            RefuseServerName(serverName);
    } else {
        server.host = serverName; // a name, or a bare IPv6 address
    }
    if (server.host.isEmpty() || !std::all_of(server.host.begin(), server.host.end(), IsHostCharacter))
        RefuseServerName(serverName);
    if (!port.isEmpty() && !IsPort(port))
        RefuseServerName(serverName);
    server.port = port;
    return server;
}

} // namespace

DatabaseServer ParseServerName(const QString &serverName, const QString &homeFolder, const QString &currentFolder)
{
    if (!serverName.contains(QLatin1Char('/')) && serverName != QLatin1String("~"))
        return ParsePostgresServer(serverName);
    QString folder = serverName;
    // mid(1) keeps the slash: "~/db" with the home "/home/u" gives "/home/u/db". A name such as
    // "~u/db" is not expanded and counts as a relative path.
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
        folder = homeFolder + folder.mid(1);
    DatabaseServer server;
    server.engine = odbc::Engine::SQLite;
    server.folder = QDir::cleanPath(QDir(currentFolder).absoluteFilePath(folder));
    return server;
}

DatabaseServer ParseServerName(const QString &serverName)
{
    return ParseServerName(serverName, QDir::homePath(), QDir::currentPath());
}

QString SqliteFilePath(const DatabaseServer &server, const QString &databaseName)
{
    if (databaseName.isEmpty() || databaseName == QLatin1String(".") || databaseName == QLatin1String("..")
        || databaseName.contains(QLatin1Char('/')) || databaseName.contains(QChar(0)))
        throw DbCreateError(
            QStringLiteral("The database name '%1' is not the name of a file in a folder.").arg(databaseName));
    return QDir(server.folder).filePath(databaseName);
}

} // namespace dbcreate
