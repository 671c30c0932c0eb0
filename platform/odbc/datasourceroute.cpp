// Which access path a connection string takes: the SQLite3 driver's data sources go to the SQLite
// C API, everything else to the driver manager.

#include "platform/odbc/backend.h"
#include "platform/odbc/connectiontext.h"

#include <QFileInfo>

#include <odbcinst.h>

namespace odbc::backend {

namespace {

// A value of the driver manager's registry: `file` is "odbc.ini" (the data sources, user file first,
// then the system one) or "odbcinst.ini" (the drivers).
QString profileValue(const QString &section, const char *key, const char *file)
{
    char buffer[4096] = {};
    const QByteArray name = section.toUtf8();
    if (SQLGetPrivateProfileString(name.constData(), key, "", buffer, int(sizeof buffer), file) <= 0)
        return {};
    return QString::fromUtf8(buffer).trimmed();
}

// Whether a driver, named as odbcinst.ini names it or given as its library, is the SQLite3 one.
bool isSqlite3Driver(QString driver)
{
    if (driver.startsWith(u'{') && driver.endsWith(u'}'))
        driver = driver.mid(1, driver.size() - 2).trimmed();
    if (driver.isEmpty())
        return false;
    const QString registered = driver.contains(u'/') ? QString() : profileValue(driver, "Driver", "odbcinst.ini");
    if (registered.isEmpty() && driver.compare(QLatin1String("SQLite3"), Qt::CaseInsensitive) == 0)
        return true;
    return QFileInfo(registered.isEmpty() ? driver : registered).fileName().startsWith(QLatin1String("libsqlite3odbc"));
}

} // namespace

std::optional<QString> sqliteDatabaseFile(const QString &connectionString)
{
    const QString dsn = connectionAttribute(connectionString, QStringLiteral("DSN"));
    if (!dsn.isEmpty()) {
        if (!isSqlite3Driver(profileValue(dsn, "Driver", "odbc.ini")))
            return std::nullopt;
        const QString database = connectionAttribute(connectionString, QStringLiteral("Database"));
        return database.isEmpty() ? profileValue(dsn, "Database", "odbc.ini") : database;
    }
    if (!isSqlite3Driver(connectionAttribute(connectionString, QStringLiteral("DRIVER"))))
        return std::nullopt;
    return connectionAttribute(connectionString, QStringLiteral("Database"));
}

} // namespace odbc::backend
