/*
 * Turns the script name a user gave into an absolute path and runs that script through the
 * engine's command-line client in a child process. RunScript checks the script first, then builds
 * arguments and environment for the engine, starts the tool and blocks until it ends. The two
 * engines differ in how they get the script: psql opens the file itself, sqlite3 reads it as
 * standard input. Failures surface as DbCreateError.
 */
#include "dbcreate/scriptrunner.h"

#include "dbcreate/dbcreateerror.h"
#include "dbcreate/querytool.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace dbcreate {

namespace {

// A libpq password file whose one line matches every host, port, database and user: it
// serves only the one tool process it is made for.
void WritePasswordFile(QTemporaryFile &file, const QString &password)
{
    // An entry of a password file is one line, so a line break would cut the password short.
    if (password.contains(QLatin1Char('\n')) || password.contains(QLatin1Char('\r')))
        throw DbCreateError(QStringLiteral("A password holding a line break cannot be handed to psql."));
    QString escaped = password;
    // Backslashes are doubled first; in the other order the backslash put before a colon would be
    // doubled too. The password a:b\c becomes a\:b\\c.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(':'), QLatin1String("\\:"));
    // QTemporaryFile creates the file with mode 0600.
    if (!file.open() || file.write((QStringLiteral("*:*:*:*:") + escaped + QLatin1Char('\n')).toUtf8()) < 0
        || !file.flush())
        throw DbCreateError(QStringLiteral("Could not write a password file for psql: ") + file.errorString());
    // Closing leaves the file on disk for the tool to read; it is removed when the QTemporaryFile
    // object is destroyed.
    file.close();
}

} // namespace

QString ResolveScriptPath(const QString &sqlScript, const QString &currentFolder, const QString &toolScriptFolder)
{
    QString path = sqlScript;
    // The size test keeps a single quote mark from counting as both the opening and the closing
    // one.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    if (QFileInfo(path).isAbsolute())
        return QDir::cleanPath(path);
    const QString inCurrent = QDir(currentFolder).absoluteFilePath(path);
    const QString shipped = QDir(toolScriptFolder).absoluteFilePath(path);
    // When the file is in neither folder, the path in the current folder is the result.
    return QDir::cleanPath(QFileInfo::exists(inCurrent) || !QFileInfo::exists(shipped) ? inCurrent : shipped);
}

void RunScript(const QString &toolFolder, const ScriptTarget &target, const QString &scriptPath)
{
    const QFileInfo script(scriptPath);
    if (!script.isFile() || !script.isReadable())
        throw DbCreateError(QStringLiteral("Could not read the SQL script file '%1'").arg(scriptPath));

    const QString toolName = QueryToolName(target.server.engine);
    QProcess tool;
    tool.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Declared outside the PostgreSQL branch so that the file outlives the tool's run; it also
    // goes away when an exception leaves the function.
    QTemporaryFile passwordFile(QDir::tempPath() + QStringLiteral("/Dbmint-XXXXXX.pgpass"));
    QStringList arguments;
    if (target.server.engine == odbc::Engine::PostgreSQL) {
        // -X skips the user's psqlrc, whose settings could change how the script runs.
        arguments = {QStringLiteral("-X"),
                     QStringLiteral("-q"),
                     QStringLiteral("-w"),
                     QStringLiteral("-v"),
                     QStringLiteral("ON_ERROR_STOP=1"),
                     QStringLiteral("-h"),
                     target.server.host};
        if (!target.server.port.isEmpty())
            arguments << QStringLiteral("-p") << target.server.port;
        if (!target.userName.isEmpty())
            arguments << QStringLiteral("-U") << target.userName;
        arguments << QStringLiteral("-f") << script.absoluteFilePath();
        environment.insert(QStringLiteral("PGDATABASE"), target.databaseName);
        environment.remove(QStringLiteral("PGSERVICE")); // a service's dbname would win over PGDATABASE
        if (!target.password.isEmpty()) {
            WritePasswordFile(passwordFile, target.password);
            environment.insert(QStringLiteral("PGPASSFILE"), passwordFile.fileName());
            // libpq prefers PGPASSWORD to a password file, so an inherited value would override
            // the password given here.
            environment.remove(QStringLiteral("PGPASSWORD"));
        }
    } else {
        // The null device as -init file takes the place of the user's own sqliterc.
        arguments = {QStringLiteral("-bail"), QStringLiteral("-batch"), QStringLiteral("-init"), QProcess::nullDevice(),
                     SqliteFilePath(target.server, target.databaseName)};
        tool.setStandardInputFile(script.absoluteFilePath());
    }
    tool.setProcessEnvironment(environment);

    const QString program = toolFolder + toolName;
    tool.start(program, arguments);
    if (!tool.waitForStarted(-1))
        throw DbCreateError(QStringLiteral("Could not start '%1': %2").arg(program, tool.errorString()));
    // Gives a tool that reads from the pipe an end of file instead of an endless wait.
    tool.closeWriteChannel();
    tool.waitForFinished(-1);
    const QString errors = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    // Checked before the exit code, which means nothing after a crash.
    if (tool.exitStatus() != QProcess::NormalExit)
        throw DbCreateError(QStringLiteral("'%1' ended abnormally. %2").arg(toolName, errors));
    // The tool's output is filled in last: a "%3" inside it would otherwise be taken as a place
    // for a later arg().
    if (tool.exitCode() != 0)
        throw DbCreateError(
            QStringLiteral("'%1' ended with exit code %2: %3").arg(toolName).arg(tool.exitCode()).arg(errors));
}

} // namespace dbcreate
