#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dbcreate {

// unixODBC's registry of data sources: odbcinst.ini (the drivers) and odbc.ini (the data
// sources), read and written through its installer functions. The system files live in the
// folder of ODBCSYSINI (else /etc), the user's in ODBCINI (else ~/.odbc.ini).

// The driver library that odbcinst.ini names for a driver (its section's "Driver" value);
// nothing when the driver is not installed.
std::optional<QString> InstalledDriverLibrary(const QString &driverName);

// One value of odbc.ini.
struct IniValue
{
    QString section;
    QString key;
    QString value;

    bool operator==(const IniValue &) const = default;
};

enum class DsnScope { System, User };

// Writes the values one by one, in their order, each into its section (made when missing;
// other values of a section stay as they are). The first write decides where all of them go:
// the system odbc.ini when this process may write it, else the user's.
// Throws DbCreateError before writing anything when a value holds a control character (it
// would add lines of its own to the file), and "Error during System DSN entry" at the first
// write that fails; the values written before it stay.
DsnScope WriteOdbcIni(const QList<IniValue> &values);

// Whether unixODBC takes a text as the name of a data source (none of "[]{}(),;?*=!@\").
bool IsValidDsnName(const QString &name);

} // namespace dbcreate
