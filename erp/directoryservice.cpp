/*
 * Finds the company number of a named bus component. An INI directory file maps component names to
 * ERP store files, and the number is then read from the service parameters in that store. A lookup
 * passes from provider to directory service to component, and each stage checks its own input and
 * throws ErpError when it cannot go on. The writer at the end produces the same array layout that
 * the lookup reads.
 */
#include "erp/directoryservice.h"

#include "erp/businessobjects.h"
#include "erp/store.h"
#include "platform/settings/registrykey.h"

#include <QFileInfo>
#include <QSettings>

#include <limits>

namespace erp {

namespace {
const char kDirectoryKey[] = "SOFTWARE\\Velm\\Velm Tillbrook\\Directory";
}

// A path set in the registry wins, even if no such file exists; that shows up only in
// getDirectoryService.
QString DirectoryServiceProvider::DefaultFile()
{
    const settings::RegistryKey key(QString::fromLatin1(kDirectoryKey));
    const QString configured = key.readString(QStringLiteral("Directory File"));
    if (!configured.isEmpty())
        return configured;
    return QFileInfo(settings::RegistryKey::defaultFile()).absolutePath() + QStringLiteral("/directory.ini");
}

DirectoryService DirectoryServiceProvider::getDirectoryService() const
{
    if (!QFileInfo::exists(m_file))
        throw ErpError(("The directory service could not be reached: " + m_file).toStdString());
    return DirectoryService(m_file);
}

// Names match case-sensitively, ignoring outer blanks. The first match decides: if its store is
// missing, the lookup fails without trying later entries. An absent array has size 0 and ends as
// not found.
BusComponent DirectoryService::retrieveBusComponent(const QString &name) const
{
    QSettings directory(m_file, QSettings::IniFormat);
    const int count = directory.beginReadArray(QStringLiteral("Components"));
    for (int i = 0; i < count; ++i) {
        directory.setArrayIndex(i);
        if (directory.value(QStringLiteral("Name")).toString().trimmed() == name.trimmed()) {
            const QString store = directory.value(QStringLiteral("Store")).toString();
            if (store.isEmpty() || !QFileInfo::exists(store))
                throw ErpError(("The ERP store of bus component " + name + " does not exist").toStdString());
            return BusComponent(name.trimmed(), store);
        }
    }
    throw ErpError(("Bus component not found: " + name).toStdString());
}

QVariant BusComponent::getAttributeValue(const QString &attribute) const
{
    if (attribute.compare(QStringLiteral("companynumber"), Qt::CaseInsensitive) != 0)
        throw ErpError(("The bus component has no attribute " + attribute).toStdString());
    try {
        Store store(m_store);
        const std::vector<Row> rows = store.select(table::serviceParameters());
        if (rows.empty())
            throw ErpError(("The attribute companynumber of " + m_name + " has no value").toStdString());
        // Only the first row counts, whatever companies further rows hold.
        return rows.front().integer(QStringLiteral("comp"));
    } catch (const StoreError &error) {
        throw ErpError(error.what());
    }
}

void WriteDirectoryFile(const QString &file, const QString &busComponent, const QString &storePath)
{
    QSettings directory(file, QSettings::IniFormat);
    directory.beginWriteArray(QStringLiteral("Components"));
    // Writing index 0 alone makes endArray record a size of 1, so lookups no longer reach entries
    // a longer array had.
    directory.setArrayIndex(0);
    directory.setValue(QStringLiteral("Name"), busComponent);
    directory.setValue(QStringLiteral("Store"), storePath);
    directory.endArray();
    // QSettings delays its writes, so status can report a failed one only after sync.
    directory.sync();
    if (directory.status() != QSettings::NoError)
        throw ErpError(("The directory file could not be written: " + file).toStdString());
}

qint16 CompanyNumberOf(const QString &busComponent, const QString &directoryFile)
{
    const QVariant value = DirectoryServiceProvider(directoryFile)
                               .getDirectoryService()
                               .retrieveBusComponent(busComponent)
                               .getAttributeValue(QStringLiteral("companynumber"));
    const qint64 number = value.toLongLong();
    // Checked before narrowing: 40000 would otherwise wrap to -25536.
    if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        throw ErpError(("The attribute companynumber of " + busComponent + " is not a company number").toStdString());
    return qint16(number);
}

} // namespace erp
