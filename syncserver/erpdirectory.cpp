/*
 * Finds the company number of a bus component in two steps: the directory file gives the path of
 * the component's store, and the store, opened as an SQLite database, gives the number. StoreOf
 * reports an unknown component as an empty path, which CompanyNumber turns into an exception.
 */
#include "syncserver/erpdirectory.h"

#include "platform/odbc/connection.h"
#include "platform/odbc/recordset.h"
#include "platform/settings/registrykey.h"

#include <QFileInfo>
#include <QSettings>

#include <limits>
#include <stdexcept>

namespace syncserver {

namespace {

const char kDirectoryKey[] = "SOFTWARE\\Velm\\Velm Tillbrook\\Directory";

std::runtime_error DirectoryError(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

} // namespace

ErpDirectoryFile::ErpDirectoryFile(QString file)
    : m_file(std::move(file))
{
}

QString ErpDirectoryFile::DefaultFile()
{
    const settings::RegistryKey key(QString::fromLatin1(kDirectoryKey));
    const QString configured = key.readString(QStringLiteral("Directory File"));
    // A configured path wins; otherwise directory.ini is expected beside the default settings
    // file.
    if (!configured.isEmpty())
        return configured;
    return QFileInfo(settings::RegistryKey::defaultFile()).absolutePath() + QStringLiteral("/directory.ini");
}

QString ErpDirectoryFile::StoreOf(const QString &busComponent) const
{
    QSettings directory(m_file, QSettings::IniFormat);
    const int count = directory.beginReadArray(QStringLiteral("Components"));
    for (int i = 0; i < count; ++i) {
        directory.setArrayIndex(i);
        // Names are compared without outer blanks but with case, and the first match decides.
        if (directory.value(QStringLiteral("Name")).toString().trimmed() == busComponent.trimmed())
            return directory.value(QStringLiteral("Store")).toString();
    }
    return QString();
}

std::int16_t ErpDirectoryFile::CompanyNumber(const QString &busComponent)
{
    // QSettings reads a missing file as an empty one, so without this check the error would blame
    // the component.
    if (!QFileInfo::exists(m_file))
        throw DirectoryError(QStringLiteral("The directory service could not be reached: ") + m_file);
    const QString store = StoreOf(busComponent);
    if (store.isEmpty() || !QFileInfo::exists(store))
        throw DirectoryError(QStringLiteral("Bus component not found: ") + busComponent);
    // A semicolon ends a value in an ODBC connection string, so the rest of such a path would be
    // read as further keywords.
    if (store.contains(QLatin1Char(';')))
        throw DirectoryError(QStringLiteral("The store path of %1 is not usable").arg(busComponent));
    odbc::Connection connection =
        odbc::Connection::openConnectionString(QStringLiteral("DRIVER=SQLite3;Database=") + store);
    odbc::Recordset rows = connection.query(QStringLiteral("SELECT comp FROM erpparameters"), odbc::Dialect::Native);
    if (!rows.next())
        throw DirectoryError(QStringLiteral("The attribute companynumber of %1 has no value").arg(busComponent));
    const odbc::Field<qint32> company = rows.integer(1);
    // The range is checked before the cast, which would otherwise turn 40000 into -25536.
    if (company.isNull() || company.value < std::numeric_limits<std::int16_t>::min()
        || company.value > std::numeric_limits<std::int16_t>::max())
        throw DirectoryError(QStringLiteral("The attribute companynumber of %1 is not a company number").arg(busComponent));
    return static_cast<std::int16_t>(company.value);
}

} // namespace syncserver
