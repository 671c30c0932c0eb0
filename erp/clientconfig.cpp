/*
 * Loads and saves the client configuration as one INI group through QSettings, with isValid() as
 * the common gate: load() returns nothing that fails it and save() writes nothing that fails it.
 */
#include "erp/clientconfig.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace erp {
namespace {

const QString kGroup = QStringLiteral("Velm Client Configuration");

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool ClientConfig::isValid() const
{
    return !applicationProgId.trimmed().isEmpty() && !host.trimmed().isEmpty() && !store.trimmed().isEmpty();
}

std::optional<ClientConfig> ClientConfig::load(const QString &path, QString *error)
{
    // QSettings treats a missing file as an empty one without an error, so this is asked first to
    // give the right reason.
    if (!QFileInfo(path).isFile()) {
        fail(error, QStringLiteral("no configuration file at ") + path);
        return std::nullopt;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError || !file.childGroups().contains(kGroup)) {
        fail(error, QStringLiteral("not a client configuration file: ") + path);
        return std::nullopt;
    }
    file.beginGroup(kGroup);
    ClientConfig config;
    config.applicationProgId = file.value(QStringLiteral("ApplicationProgId")).toString().trimmed();
    config.host = file.value(QStringLiteral("Host")).toString().trimmed();
    config.store = file.value(QStringLiteral("Store")).toString().trimmed();
    if (!config.isValid()) {
        fail(error, QStringLiteral("the configuration file lacks the application, the host or the store"));
        return std::nullopt;
    }
    return config;
}

bool ClientConfig::save(const QString &path) const
{
    if (!isValid())
        return false;
    // QSettings would keep the other groups and keys of an existing file, so that goes first. An
    // invalid configuration has returned by now and leaves the old file in place.
    QFile::remove(path);
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(kGroup);
    file.setValue(QStringLiteral("ApplicationProgId"), applicationProgId);
    file.setValue(QStringLiteral("Host"), host);
    file.setValue(QStringLiteral("Store"), store);
    file.endGroup();
    // Writes to disk now, so that status() below covers the write itself.
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace erp
