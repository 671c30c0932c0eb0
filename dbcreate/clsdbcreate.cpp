/*
 * Carries out one request as up to three steps in a fixed order: database, table script, ODBC data
 * source. Inputs are checked before the first step, then a local progress record collects what was
 * done and decides the closing message. The database name travels separately from the request,
 * because an existing database may be stored under another spelling and the later steps must use
 * that one. Lower layers report trouble by throwing DbCreateError, which is caught here and turned
 * into a message box and a false result.
 */
#include "dbcreate/clsdbcreate.h"

#include "dbcreate/databasehost.h"
#include "dbcreate/databaseserver.h"
#include "dbcreate/dbcreateerror.h"
#include "dbcreate/querytool.h"
#include "dbcreate/scriptrunner.h"

#include "platform/settings/registrykey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace dbcreate {

namespace {

const QString kSettingsKey = QStringLiteral("SOFTWARE\\Velm\\Velm Tarvex\\Dbmint");
const QString kQueryToolFolderValue = QStringLiteral("Query Tool Folder");
// Section of the ODBC ini file that maps the name of each data source to its driver.
const QString kDataSourceList = QStringLiteral("ODBC Data Sources");
const QString kDescription = QStringLiteral("..to connect to VTX Database");
const QString kDefaultPostgresPort = QStringLiteral("5432");

} // namespace

// The message boxes are held by reference and must outlive this object; the tool paths are moved
// in and owned.
clsDbCreate::clsDbCreate(MessageBoxes &boxes, DbCreateTools tools) : m_boxes(boxes), m_tools(std::move(tools))
{
}

DbCreateTools clsDbCreate::InstalledTools()
{
    // applicationDirPath() needs a living QCoreApplication, so this may be called only once the
    // application object exists.
    return {settings::RegistryKey(kSettingsKey).readString(kQueryToolFolderValue), qEnvironmentVariable("PATH"),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sql"))};
}

bool clsDbCreate::DbmintAndDSN(const DbCreateRequest &request)
{
    Progress progress;
    // Starts as the name asked for; CreateDatabase may replace it with the stored spelling. If
    // "sales" is asked for and "Sales" exists, the script and the data source both get "Sales".
    // Without the database step it stays as typed.
    QString databaseName = request.DatabaseName;
    if (!CheckInputs(request))
        return false;
    try {
        if (request.CreateDb) {
            const DatabaseServer server = ParseServerName(request.ServerName);
            CreateDatabase(server, request, progress, databaseName);
            // Answering No to the question about an existing database skips only the script; the
            // data source below is still registered.
            if (progress.runScript) {
                RunScript(server, request, databaseName);
                progress.scriptRun = true;
            }
        }
        // CreateSystemDsn shows its own failure and returns false instead of throwing, so the
        // summary of the earlier steps still appears and the return value carries the failure.
        if (request.CreateDsn)
            progress.dsnRegistered =
                CreateSystemDsn(request.ServerName, request.UserName, databaseName, request.DSNName, progress.dsnScope);
    } catch (const DbCreateError &error) {
        ShowFailure(progress, error.description());
        return false;
    }
    ShowSummary(progress, request);
    // A blank data source name means none is wanted, so CreateDsn with a name of two blanks still
    // returns true.
    const bool dsnAsked = request.CreateDsn && !request.DSNName.trimmed().isEmpty();
    return !dsnAsked || progress.dsnRegistered;
}

// Every value a step will use is checked before the first step changes anything: a value
// refused halfway would leave a database without its tables or its data source.
bool clsDbCreate::CheckInputs(const DbCreateRequest &request)
{
    try {
        if (request.CreateDb) {
            const DatabaseServer server = ParseServerName(request.ServerName);
            CheckDatabaseName(server, request.DatabaseName);
            // RunScript resolves the path again from the same three inputs, so the working folder
            // must not change in between, or the file checked here is not the one run.
            const QString script = ResolveScriptPath(request.SqlScript, QDir::currentPath(), m_tools.scriptFolder);
            const QFileInfo file(script);
            if (!file.isFile() || !file.isReadable())
                throw DbCreateError(QStringLiteral("Could not read the SQL script file '%1'").arg(script));
        }
    } catch (const DbCreateError &error) {
        // No step has run yet, so an empty Progress selects the wording for a failed database
        // creation.
        ShowFailure(Progress{}, error.description());
        return false;
    }
    if (!request.CreateDsn || request.DSNName.trimmed().isEmpty())
        return true;
    try {
        // Called only for its exceptions: the list is dropped here and built again when the data
        // source is written, then with the stored database name.
        DataSourceValues(request.ServerName, request.UserName, request.DatabaseName, request.DSNName);
    } catch (const DbCreateError &error) {
        // Worded here because ShowFailure, with no step done, would blame the database creation.
        m_boxes.Show(MessageIcon::None, kToolTitle, QStringLiteral("System DSN Creation Failed. ") + error.description());
        return false;
    }
    return true;
}

// Creates the database, or finds it and asks whether its tables are to be made all the same.
// An existing database is taken by its stored name, which may differ in letter case.
void clsDbCreate::CreateDatabase(const DatabaseServer &server, const DbCreateRequest &request, Progress &progress,
                                 QString &databaseName)
{
    // The host lives only as long as this method, so its connection is closed before the
    // command-line client opens its own.
    const auto host = DatabaseHost::Connect(server, request.UserName, request.PassWord);
    if (const auto existing = host->FindDatabase(request.DatabaseName)) {
        progress.databaseExists = true;
        databaseName = *existing;
        progress.runScript =
            m_boxes.AskYesNo(kQuestionTitle, QStringLiteral("Database '%1' already exists on Server '%2'\n\n"
                                                            "Do you still want to Create Tables in this Database?")
                                                 .arg(request.DatabaseName, request.ServerName));
        return;
    }
    // Throws when the database cannot be made, so the two flags below are set only for a database
    // that really exists.
    host->AddDatabase(request.DatabaseName);
    progress.databaseCreated = true;
    progress.runScript = true;
}

void clsDbCreate::RunScript(const DatabaseServer &server, const DbCreateRequest &request, const QString &databaseName)
{
    const QString toolName = QueryToolName(server.engine);
    const QString toolFolder = FindQueryToolFolder(toolName, m_tools.queryToolFolder, m_tools.searchPath);
    if (toolFolder.isEmpty())
        throw DbCreateError(QStringLiteral("Could not locate the tool '%1')").arg(toolName));
    const QString script = ResolveScriptPath(request.SqlScript, QDir::currentPath(), m_tools.scriptFolder);
    // The namespace is needed: inside the class, plain RunScript would find this member, which
    // hides the free function. The name passed is the stored one, not the one in the request.
    dbcreate::RunScript(toolFolder, {server, request.UserName, request.PassWord, databaseName}, script);
}

bool clsDbCreate::CreateSystemDsn(const QString &ServerName, const QString &UserName, const QString &DatabaseName,
                                  const QString &DSNName, DsnScope &scope)
{
    if (DSNName.trimmed().isEmpty())
        return false;
    try {
        // The scope is set only on success; it tells ShowSummary whether the entry went to the
        // system list or the user list.
        scope = WriteOdbcIni(DataSourceValues(ServerName, UserName, DatabaseName, DSNName));
        return true;
    } catch (const DbCreateError &error) {
        m_boxes.Show(MessageIcon::None, kToolTitle,
                     QStringLiteral("System DSN Creation Failed. ") + error.description());
        return false;
    }
}

void clsDbCreate::ShowFailure(const Progress &progress, const QString &description)
{
    QString text;
    if (!progress.databaseCreated)
        text = QStringLiteral("Database Creation Failed ");
    else if (!progress.scriptRun)
        text = QStringLiteral("Databse Created, but Table insertion failed ");
    else if (!progress.dsnRegistered)
        text = QStringLiteral("System DSN entry Failed ");
    else
        return;
    m_boxes.Show(MessageIcon::None, kToolTitle, text + description);
}

void clsDbCreate::ShowSummary(const Progress &progress, const DbCreateRequest &request)
{
    // Stays empty when no step did anything, for example when the script was declined and no data
    // source was asked for; no box is shown then.
    QString summary;
    if (progress.databaseCreated)
        summary += QStringLiteral("Database '%1' created on the Server '%2'\n\n")
                       .arg(request.DatabaseName, request.ServerName);
    if (progress.scriptRun)
        summary += QStringLiteral("Tables inserted into the database '%1'\n\n").arg(request.DatabaseName);
    if (progress.dsnRegistered) {
        summary += progress.dsnScope == DsnScope::System
                       ? QStringLiteral("'%1' added to the System DSN list").arg(request.DSNName)
                       : QStringLiteral("'%1' added to the User DSN list").arg(request.DSNName);
    }
    if (!summary.trimmed().isEmpty())
        m_boxes.Show(MessageIcon::Information, kToolTitle, summary);
}

QList<IniValue> DataSourceValues(const QString &serverName, const QString &userName, const QString &databaseName,
                                 const QString &dsnName)
{
    // The name becomes both a key in the list of data sources and a section heading, so characters
    // with a meaning in ini syntax must be refused before it is used.
    if (!IsValidDsnName(dsnName))
        throw DbCreateError(QStringLiteral("'%1' cannot name a data source: it must have 1 to 32 characters, none of "
                                           "[]{}(),;?*=!@\\ or control characters.")
                                .arg(dsnName));
    const DatabaseServer server = ParseServerName(serverName);
    const QString driver = OdbcDriverName(server.engine);
    if (!InstalledDriverLibrary(driver))
        throw DbCreateError(QStringLiteral("Couldn't determine the driver for ") + driver);

    // A SQLite source is reached through the full path of its file, so user name, host and port
    // have no place in it.
    if (server.engine == odbc::Engine::SQLite) {
        return {{kDataSourceList, dsnName, driver},
                {dsnName, QStringLiteral("Database"), SqliteFilePath(server, databaseName)},
                {dsnName, QStringLiteral("Description"), kDescription},
                {dsnName, QStringLiteral("Driver"), driver}};
    }
    // The port is written even when the server name gives none: a plain host gets 5432, while a
    // host with port 5433 keeps 5433.
    return {{kDataSourceList, dsnName, driver},
            {dsnName, QStringLiteral("Database"), databaseName},
            {dsnName, QStringLiteral("Description"), kDescription},
            {dsnName, QStringLiteral("Driver"), driver},
            {dsnName, QStringLiteral("Username"), userName},
            {dsnName, QStringLiteral("Servername"), server.host},
            {dsnName, QStringLiteral("Port"), server.port.isEmpty() ? kDefaultPostgresPort : server.port}};
}

} // namespace dbcreate
