#pragma once

#include <QString>

namespace settings {

// One key of the per-user settings hive, the stand-in for a registry key below
// HKEY_CURRENT_USER. A key path such as "SOFTWARE\Velm\Velm Tarvex\Server\2.1\Logon"
// becomes a group of an INI file in the user's config folder; value names stay as
// they are. Reads never fail: a missing value, or one that does not hold the asked
// type, gives back the caller's default.
//
//     settings::RegistryKey logon("SOFTWARE\\Velm\\Velm Tarvex\\Server\\2.1\\Logon");
//     const qint32 platform = logon.readInt("Local Database Platform", 1);
//     logon.writeString("DSN", dsn);
class RegistryKey
{
public:
    // The key in the default hive file (defaultFile()).
    explicit RegistryKey(const QString &keyPath);
    // The key in another hive file (tests, tools).
    RegistryKey(const QString &keyPath, const QString &hiveFile);

    QString readString(const QString &name, const QString &defaultValue = {}) const;
    // A decimal 32-bit integer; text that is not one, or out of range, keeps the default.
    qint32 readInt(const QString &name, qint32 defaultValue = 0) const;
    // A stored integer (non-zero is true) or "true"/"false".
    bool readBool(const QString &name, bool defaultValue = false) const;
    bool contains(const QString &name) const;

    // Writes are flushed to the file before they return; failures are silent, as
    // registry writes through a key that could not be opened are. A name or text that is
    // not valid Unicode is not written (the value keeps what it held); the system log says so.
    void writeString(const QString &name, const QString &value);
    void writeInt(const QString &name, qint32 value);
    void writeBool(const QString &name, bool value); // stored as 1 or 0
    void remove(const QString &name);

    QString keyPath() const { return m_keyPath; }
    QString hiveFile() const { return m_hiveFile; }

    // <user config folder>/Velm/registry.ini; the config folder follows XDG_CONFIG_HOME.
    static QString defaultFile();

private:
    QString valueKey(const QString &name) const;
    void write(const QString &name, const QString &text);

    QString m_keyPath;
    QString m_hiveFile;
};

} // namespace settings
