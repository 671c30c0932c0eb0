#pragma once

#include "syncserver/logonsettings.h"
#include "syncserver/logonstate.h"
#include "syncserver/planningdatabase.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace odbc {
class Connection;
}

namespace syncserver {

// The messages and the one question a logon may show.
class LogonPrompter
{
public:
    enum class Icon { Information, Exclamation, Critical };

    virtual ~LogonPrompter() = default;
    virtual void Show(const QString &text, Icon icon) = 0;
    virtual bool AskYesNo(const QString &text) = 0;
};

// The ERP middleware's directory service: the company number of a bus component.
// Raises std::runtime_error when the service or the component cannot be reached or
// the attribute is not a number.
class CompanyDirectory
{
public:
    virtual ~CompanyDirectory() = default;
    virtual std::int16_t CompanyNumber(const QString &busComponent) = 0;
};

namespace LogonTexts {
extern const QString kConnectFailed;
extern const QString kAutoLoginError; // followed by the error's description
} // namespace LogonTexts

// Takes the server from its logon values to a filled logon state: validation,
// connection, database or schema, company check.
class ServerLogon
{
public:
    ServerLogon(LogonState &state, CompanyDirectory &directory, LogonPrompter &prompter);

    // Blank checks, then the log directory (created after a Yes). Values that would
    // break the argument text of a copy run are refused here, where they enter.
    bool ValidateLogonInput(const LogonSettings &values);

    void SetLogonState(const LogonSettings &values);

    // Opens the planning database with the logon state; odbc::DbError when it cannot.
    odbc::Connection Connect() const;
    // Settles the database (SQL Server) or schema (Oracle) of the logon state.
    void SettleDatabase(odbc::Connection &connection, const QString &databaseBox);
    bool CheckCompany(odbc::Connection &connection);
    void EnsureParametersRow(odbc::Connection &connection);

    struct AutoLoginResult
    {
        bool loggedOn = false;
        std::optional<QString> error; // for the start-up to report
    };
    // The automatic logon with the saved values; does nothing unless "Auto Start" is set.
    AutoLoginResult AutoLogin(const LogonSettings &saved);

    // The logon of the window's "OK": true when the console may open.
    bool LogonFromWindow(const LogonSettings &input);

private:
    LogonState &m_state;
    CompanyDirectory &m_directory;
    LogonPrompter &m_prompter;
};

} // namespace syncserver
