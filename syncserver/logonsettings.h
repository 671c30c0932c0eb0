#pragma once

#include "syncserver/logonstate.h"

#include <QString>

namespace settings {
class RegistryKey;
}
namespace secrets {
class PasswordStore;
}

namespace syncserver {

inline constexpr char kLogonKey[] = "SOFTWARE\\Velm\\Velm Tarvex\\Server\\2.1\\Logon";
inline constexpr char kUiKey[] = "SOFTWARE\\Velm\\Velm Tarvex\\Server\\2.1\\UI";
inline constexpr char kPasswordStoreName[] = "VTXServer21-logon";

// The values a logon was made with, kept for the next start.
struct LogonSettings
{
    DatabasePlatform platform = DatabasePlatform::SqlServer;
    QString dsn;
    QString database;
    QString userName;
    bool savePassword = false;
    QString password;
    bool autoStart = false;
    QString busComponent;
    QString logDirectory;

    friend bool operator==(const LogonSettings &, const LogonSettings &) = default;
};

// Reads the logon values; missing ones give their defaults. The password comes from
// the per-user password store, and only while "Save Pass" is 1.
LogonSettings ReadLogonSettings(const settings::RegistryKey &key, const secrets::PasswordStore &store);

// Writes the nine values in their order. The password goes to the password store
// when it is to be saved (and the store is cleared otherwise); the registry's "PWD"
// value is always written empty, so no form of it lies in a settings file.
void SaveLogonSettings(settings::RegistryKey &key, secrets::PasswordStore &store, const LogonSettings &values);

} // namespace syncserver
