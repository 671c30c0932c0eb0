#pragma once

#include <QString>

#include <cstdint>

namespace syncserver {

enum class DatabasePlatform : std::int16_t { SqlServer = 1, Oracle = 2 };

// What a logon settled, read by every later operation of the server. The password
// lives here in memory only; nothing writes it to a file, a log or a command line.
struct LogonState
{
    DatabasePlatform platform = DatabasePlatform::SqlServer;
    QString dsn;
    QString userName;
    QString password;
    QString database;
    QString busComponent;
    QString logDirectory;
    QString startDirectory;
    std::int16_t companyNumber = 0;

    // "DSN=" dsn ";UID=" user ";PWD=" password ";" as the logon knows it.
    QString ConnectionString() const;
    // The same without its password part: what a data-copy run is given.
    QString ConnectionStringWithoutPassword() const;

    // Logged on once the console has set the start directory after a logon.
    bool IsLoggedOn() const;
};

} // namespace syncserver
