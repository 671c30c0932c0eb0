/*
 * Moves the logon values between the settings key and LogonSettings, with the password kept apart
 * in the password store. Reading and writing share the value names below, so renaming one loses
 * the values already stored under it.
 */
#include "syncserver/logonsettings.h"

#include "platform/secrets/passwordstore.h"
#include "platform/settings/registrykey.h"

namespace syncserver {

namespace {

const QString kPlatform = QStringLiteral("Local Database Platform");
const QString kDsn = QStringLiteral("DSN");
const QString kDatabase = QStringLiteral("Database");
const QString kUid = QStringLiteral("UID");
const QString kSavePass = QStringLiteral("Save Pass");
const QString kPwd = QStringLiteral("PWD");
const QString kAutoStart = QStringLiteral("Auto Start");
const QString kBusComp = QStringLiteral("Bus Comp");
const QString kLogDirectory = QStringLiteral("Log Directory");

} // namespace

LogonSettings ReadLogonSettings(const settings::RegistryKey &key, const secrets::PasswordStore &store)
{
    LogonSettings values;
    // 2 means Oracle; a missing value or any other number gives SQL Server. SaveLogonSettings
    // writes the same two numbers.
    values.platform = key.readInt(kPlatform, 1) == 2 ? DatabasePlatform::Oracle : DatabasePlatform::SqlServer;
    values.dsn = key.readString(kDsn);
    values.database = key.readString(kDatabase);
    values.userName = key.readString(kUid);
    values.savePassword = key.readInt(kSavePass, 0) == 1;
    // When saving is off the store is not read and the password stays empty, as it does when the
    // store has none.
    if (values.savePassword)
        values.password = store.read().value_or(QString());
    values.autoStart = key.readInt(kAutoStart, 0) == 1;
    values.busComponent = key.readString(kBusComp);
    values.logDirectory = key.readString(kLogDirectory);
    return values;
}

void SaveLogonSettings(settings::RegistryKey &key, secrets::PasswordStore &store, const LogonSettings &values)
{
    key.writeInt(kPlatform, values.platform == DatabasePlatform::SqlServer ? 1 : 2);
    key.writeString(kDsn, values.dsn);
    key.writeString(kDatabase, values.database);
    key.writeString(kUid, values.userName);
    key.writeInt(kSavePass, values.savePassword ? 1 : 0);
    key.writeString(kPwd, QString());
    // Clearing matters when the user turns saving off: a password kept by an earlier logon would
    // otherwise remain in the store.
    if (values.savePassword)
        store.write(values.password);
    else
        store.clear();
    key.writeInt(kAutoStart, values.autoStart ? 1 : 0);
    key.writeString(kBusComp, values.busComponent);
    key.writeString(kLogDirectory, values.logDirectory);
}

} // namespace syncserver
