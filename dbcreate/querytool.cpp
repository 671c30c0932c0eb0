/*
 * Names the command-line client for a database engine and finds the folder that holds it. A
 * configured folder is searched as a whole tree, the folders of the search path only directly.
 * Both ways share one test for a program and return the folder with a closing '/', so the tool's
 * name can be appended as it stands.
 */
#include "dbcreate/querytool.h"

#include <QDir>
#include <QFileInfo>

namespace dbcreate {

namespace {

bool IsProgram(const QFileInfo &file)
{
    return file.isFile() && file.isExecutable();
}

QString WithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString QueryToolName(odbc::Engine engine)
{
    return engine == odbc::Engine::PostgreSQL ? QStringLiteral("psql") : QStringLiteral("sqlite3");
}

QString FindFilePath(const QString &beginAtFolder, const QString &fileName)
{
    const QString folder = WithSlash(beginAtFolder);
    if (IsProgram(QFileInfo(folder + fileName)))
        return folder;
    // Leaving out symbolic links keeps a link to a parent folder from sending the recursion round
    // in circles.
    const QStringList subfolders =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &subfolder : subfolders) {
        const QString found = FindFilePath(folder + subfolder, fileName);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString FindQueryToolFolder(const QString &toolName, const QString &configuredFolder, const QString &searchPath)
{
    // A configured folder without the tool is no error: the search path is tried next.
    if (!configuredFolder.isEmpty()) {
        const QString found = FindFilePath(configuredFolder, toolName);
        if (!found.isEmpty())
            return found;
    }
    for (const QString &folder : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (IsProgram(QFileInfo(WithSlash(folder) + toolName)))
            return WithSlash(folder);
    }
    return {};
}

} // namespace dbcreate
