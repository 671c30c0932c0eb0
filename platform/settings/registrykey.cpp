/*
 * Stores typed settings as text in an INI file. The integer and boolean readers interpret the text
 * that readString() returns, and the typed writers turn their value into text for write(). An
 * object holds only the key path and the file name: each access opens its own QSettings, so no
 * values are cached here between calls.
 */
#include "platform/settings/registrykey.h"

#include "platform/eventlog/eventlog.h"

#include <QSettings>
#include <QStandardPaths>

namespace settings {

namespace {

// Registry paths use backslashes; QSettings groups use slashes.
QString groupOf(const QString &keyPath)
{
    QString group = keyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trailing separators go because valueKey() adds its own: "SOFTWARE\Velm\" with the name "DSN"
    // becomes "SOFTWARE/Velm/DSN".
    while (group.endsWith(QLatin1Char('/')))
        group.chop(1);
    return group;
}

} // namespace

RegistryKey::RegistryKey(const QString &keyPath) : RegistryKey(keyPath, defaultFile())
{
}

RegistryKey::RegistryKey(const QString &keyPath, const QString &hiveFile) : m_keyPath(keyPath), m_hiveFile(hiveFile)
{
}

QString RegistryKey::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Velm/registry.ini");
}

QString RegistryKey::valueKey(const QString &name) const
{
    return groupOf(m_keyPath) + QLatin1Char('/') + name;
}

QString RegistryKey::readString(const QString &name, const QString &defaultValue) const
{
    QSettings hive(m_hiveFile, QSettings::IniFormat);
    const QVariant value = hive.value(valueKey(name));
    // A list (an unquoted comma in a hand-edited file) is not a string value.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return defaultValue;
    return value.toString();
}

qint32 RegistryKey::readInt(const QString &name, qint32 defaultValue) const
{
    // A missing value arrives as empty text, which toInt() rejects, so it needs no separate test.
    // " 42 " gives 42, while "4294967296" exceeds 32 bits and gives the default.
    const QString text = readString(name).trimmed();
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    return ok ? value : defaultValue;
}

bool RegistryKey::readBool(const QString &name, bool defaultValue) const
{
    const QString text = readString(name).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Text that is neither word is tried as a number: "-1" is true, "0" is false, and "yes" gives
    // the default.
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    return ok ? value != 0 : defaultValue;
}

bool RegistryKey::contains(const QString &name) const
{
    QSettings hive(m_hiveFile, QSettings::IniFormat);
    // Tests presence only: a list value counts here, although readString() answers with the
    // default for it.
    return hive.contains(valueKey(name));
}

void RegistryKey::write(const QString &name, const QString &text)
{
    if (!name.isValidUtf16() || !text.isValidUtf16()) {
        // The hive holds UTF-8, which has no form for an unpaired surrogate: the value would read back changed.
        eventlog::write(eventlog::Severity::Warning,
                        QStringLiteral("The setting \"%1\" under \"%2\" was not written: its text is not valid Unicode")
                            .arg(eventlog::loggable(name), m_keyPath));
        return;
    }
    QSettings hive(m_hiveFile, QSettings::IniFormat);
    hive.setValue(valueKey(name), text);
    // Writes the change out now and takes in what other processes have changed in the file.
    hive.sync();
}

void RegistryKey::writeString(const QString &name, const QString &value)
{
    write(name, value);
}

void RegistryKey::writeInt(const QString &name, qint32 value)
{
    write(name, QString::number(value));
}

void RegistryKey::writeBool(const QString &name, bool value)
{
    // Stored as digits, so readInt() can read the value too.
    write(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void RegistryKey::remove(const QString &name)
{
    QSettings hive(m_hiveFile, QSettings::IniFormat);
    hive.remove(valueKey(name));
    hive.sync();
}

} // namespace settings
