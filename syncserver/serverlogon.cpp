/*
 * Takes logon settings to a checked connection, either unattended from saved values or from the
 * logon window. Both paths copy the settings into the shared LogonState, connect with it, settle
 * the database name and compare the company number with the one stored in the database. The order
 * matters, because the later steps read what the earlier ones left in the state. The connection is
 * local to one attempt and is not handed on.
 */
#include "syncserver/serverlogon.h"

#include "syncserver/copyargumenttext.h"

#include "platform/odbc/connection.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"

#include <QDir>
#include <QFileInfo>

namespace syncserver {

namespace LogonTexts {
const QString kConnectFailed = QStringLiteral(
    "Error while connecting to the Database.\r\nCheck the DSN, Database, User Name and Password for validness");
const QString kAutoLoginError = QStringLiteral("An error occured while attempting to auto login: ");
} // namespace LogonTexts

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool IsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString ErrorText(const std::exception &error)
{
    // A database error carries its own text; what() of another exception is read as UTF-8.
    if (const auto *db = dynamic_cast<const odbc::DbError *>(&error))
        return db->text();
    return QString::fromUtf8(error.what());
}

} // namespace

ServerLogon::ServerLogon(LogonState &state, CompanyDirectory &directory, LogonPrompter &prompter)
    : m_state(state)
    , m_directory(directory)
    , m_prompter(prompter)
{
}

bool ServerLogon::ValidateLogonInput(const LogonSettings &values)
{
    using Icon = LogonPrompter::Icon;
    // Checked in this order, and only the first blank value is reported. The password and the
    // database may be blank; a blank database is filled in by SettleDatabase.
    const std::pair<const QString *, const char *> required[] = {
        {&values.dsn, "DSN should be specified"},
        {&values.userName, "User name should be specified"},
        {&values.busComponent, "Velm Tillbrook connection component must be filled"},
        {&values.logDirectory, "Log Directory should be specified"},
    };
    for (const auto &[value, message] : required) {
        if (IsBlank(*value)) {
            m_prompter.Show(QString::fromLatin1(message), Icon::Information);
            return false;
        }
    }
    for (const QString *value :
         {&values.dsn, &values.userName, &values.database, &values.busComponent, &values.logDirectory}) {
        if (ContainsFieldSeparator(*value)) {
            m_prompter.Show(QStringLiteral("The DSN, Database, User Name, Component and Log Directory must not "
                                           "contain the characters {}"),
                            Icon::Information);
            return false;
        }
    }
    const QString directory = values.logDirectory.trimmed();
    if (QFileInfo::exists(directory))
        return true;
    // Without a display the question is answered No, so a missing log directory then fails the
    // validation.
    if (!m_prompter.AskYesNo(QStringLiteral("Directory ") + values.logDirectory + QStringLiteral(" doesn't exist")
                             + kCrLf + QStringLiteral("Create directory?")))
        return false;
    // mkdir creates only the last level of the path: for logs/sync it fails when logs itself does
    // not exist.
    if (!QDir().mkdir(directory)) {
        m_prompter.Show(QStringLiteral("Error in Log Directory Name.") + kCrLf
                            + QStringLiteral("Ensure that a fully valid pathname is entered"),
                        Icon::Exclamation);
        return false;
    }
    return true;
}

void ServerLogon::SetLogonState(const LogonSettings &values)
{
    // The company number is left as it was, since CheckCompany sets it. The database is the name
    // as entered until SettleDatabase replaces it.
    m_state.platform = values.platform;
    m_state.dsn = values.dsn;
    m_state.userName = values.userName;
    m_state.password = values.password;
    m_state.database = values.database;
    m_state.busComponent = values.busComponent;
    m_state.logDirectory = values.logDirectory;
}

odbc::Connection ServerLogon::Connect() const
{
    // Reads the shared state and takes no arguments, so SetLogonState must have run before.
    return odbc::Connection::openDataSource(m_state.dsn, m_state.userName, m_state.password);
}

void ServerLogon::SettleDatabase(odbc::Connection &connection, const QString &databaseBox)
{
    const QString name = databaseBox.trimmed();
    const bool postgres = connection.engine() == odbc::Engine::PostgreSQL;
    // On Oracle the name stands for a schema. A blank box means the user's own, and a given name
    // is recorded only after it could be selected.
    if (m_state.platform == DatabasePlatform::Oracle) {
        if (name.isEmpty()) {
            m_state.database = m_state.userName;
            return;
        }
        SelectLogonSchema(connection, name);
        m_state.database = name;
        return;
    }
    // Used for an engine other than PostgreSQL, which is asked for the name of its open database
    // instead.
    QString current = QStringLiteral("main");
    if (postgres) {
        odbc::Recordset rows = connection.query(QStringLiteral("SELECT current_database()"), odbc::Dialect::Native);
        if (rows.next())
            current = rows.text(1).value;
    }
    // A blank box takes the name of the database that is open, so the state never keeps a blank
    // entry here.
    if (name.isEmpty()) {
        m_state.database = current;
        return;
    }
    // A data source opens one database; another one cannot be switched to here.
    if (postgres && name != current)
        throw LogonError(QStringLiteral("The data source does not open the database '%1'").arg(name).toStdString());
    m_state.database = name;
}

bool ServerLogon::CheckCompany(odbc::Connection &connection)
{
    try {
        // A failed lookup or query is shown to the user and counts as a failed check, so the logon
        // does not go on with an unknown company.
        const std::int16_t company = m_directory.CompanyNumber(m_state.busComponent);
        odbc::Recordset rows = connection.query(QStringLiteral("SELECT * FROM tsparameters"));
        // An empty table is no conflict, so a new database passes. With company 200 configured, a
        // stored 100 is a conflict, while a stored 200 or NULL is not.
        bool conflict = false;
        if (rows.next()) {
            // A row without a company names none to conflict with.
            const odbc::Field<qint32> stored = rows.integer("comp");
            conflict = !stored.isNull() && stored.value != company;
        }
        if (conflict) {
            m_prompter.Show(QStringLiteral("Data Synch Conflict: ") + kCrLf
                                + QStringLiteral("The Velm Tillbrook Component is configured to ")
                                + QStringLiteral("read data from company ") + QString::number(company)
                                + QStringLiteral(" , ") + kCrLf + QStringLiteral("whereas the database '")
                                + m_state.database + QStringLiteral("'")
                                + QStringLiteral(" contains data updated from a different company "),
                            LogonPrompter::Icon::Critical);
        }
        // Recorded even after a conflict; it is the return value that stops the logon.
        m_state.companyNumber = company;
        return !conflict;
    } catch (const std::exception &error) {
        m_prompter.Show(ErrorText(error), LogonPrompter::Icon::Information);
        return false;
    }
}

void ServerLogon::EnsureParametersRow(odbc::Connection &connection)
{
    // Writes only when the table has no row, so a stored company is never replaced. A failure is
    // shown but does not undo the logon, as the caller gets no result from here.
    try {
        odbc::Recordset rows = connection.query(QStringLiteral("SELECT * FROM tsparameters"));
        if (rows.next())
            return;
        const std::int16_t company = m_directory.CompanyNumber(m_state.busComponent);
        // Both values are integers, so they go into the statement without quoting.
        connection.execute(QStringLiteral("INSERT INTO tsparameters (comp, ldbp) VALUES (%1, %2)")
                               .arg(company)
                               .arg(static_cast<int>(m_state.platform)));
    } catch (const std::exception &error) {
        m_prompter.Show(ErrorText(error), LogonPrompter::Icon::Information);
    }
}

ServerLogon::AutoLoginResult ServerLogon::AutoLogin(const LogonSettings &saved)
{
    // Gives the default result, without an error text, when auto start is off or the input is
    // refused; in the second case the user has already been asked or told why.
    if (!saved.autoStart || !ValidateLogonInput(saved))
        return {};
    try {
        SetLogonState(saved);
        odbc::Connection connection = Connect();
        SettleDatabase(connection, saved.database);
        // CheckCompany has shown its own message, so a failed check comes back without an error
        // text. Only an exception fills that text.
        return {CheckCompany(connection), std::nullopt};
    } catch (const std::exception &error) {
        return {false, ErrorText(error)};
    }
}

bool ServerLogon::LogonFromWindow(const LogonSettings &input)
{
    // Done before any check, so the state holds the entered values even when the logon then fails.
    SetLogonState(input);
    odbc::Connection connection;
    // Connecting has its own try block so that a database error here gives the general advice on
    // DSN, user and password. Later errors are shown with their own text.
    try {
        connection = Connect();
    } catch (const odbc::DbError &) {
        m_prompter.Show(LogonTexts::kConnectFailed, LogonPrompter::Icon::Exclamation);
        return false;
    }
    try {
        SettleDatabase(connection, input.database);
        // Validation runs after the connection has succeeded, so the question about creating the
        // log directory comes only once the database has accepted the user. The company is checked
        // only if the input passes.
        if (!ValidateLogonInput(input) || !CheckCompany(connection))
            return false;
        // Must follow the company check, so that nothing is written to a database that belongs to
        // another company.
        EnsureParametersRow(connection);
        return true;
    } catch (const std::exception &error) {
        m_prompter.Show(ErrorText(error), LogonPrompter::Icon::Information);
        return false;
    }
}

} // namespace syncserver
