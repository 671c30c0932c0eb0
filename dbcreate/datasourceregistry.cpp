/*
 * Looks up drivers in odbcinst.ini and stores data sources in odbc.ini through unixODBC's
 * installer calls. A write first checks the whole list, then lets the first value find out which
 * odbc.ini takes it, and sends the rest to the same one. The installer's file choice is
 * process-wide state, so it is changed only inside a ConfigModeScope.
 */
#include "dbcreate/datasourceregistry.h"

#include "dbcreate/dbcreateerror.h"

#include <odbcinst.h>

#include <algorithm>
#include <array>

namespace dbcreate {

namespace {

const char *const kOdbcIni = "odbc.ini";
const char *const kOdbcInstIni = "odbcinst.ini";
constexpr int kMaxDsnLength = 32; // SQL_MAX_DSN_LENGTH

bool HoldsControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// unixODBC keeps the file choice in a process-wide mode; this puts it back to "both" after a write.
class ConfigModeScope
{
public:
    ~ConfigModeScope() { SQLSetConfigMode(ODBC_BOTH_DSN); }
    void Use(UWORD mode) { SQLSetConfigMode(mode); }
};

bool Write(const IniValue &value)
{
    // The temporary byte arrays live until the end of the full expression, so their constData()
    // pointers stay valid during the call.
    return SQLWritePrivateProfileString(value.section.toUtf8().constData(), value.key.toUtf8().constData(),
                                        value.value.toUtf8().constData(), kOdbcIni);
}

} // namespace

std::optional<QString> InstalledDriverLibrary(const QString &driverName)
{
    std::array<char, 4096> library{};
    const int length = SQLGetPrivateProfileString(driverName.toUtf8().constData(), "Driver", "", library.data(),
                                                  static_cast<int>(library.size()), kOdbcInstIni);
    // A missing section or key yields the empty default, so length 0 counts as not installed.
    if (length <= 0)
        return std::nullopt;
    return QString::fromUtf8(library.data(), length);
}

DsnScope WriteOdbcIni(const QList<IniValue> &values)
{
    for (const IniValue &value : values) {
        if (HoldsControlCharacter(value.section) || HoldsControlCharacter(value.key)
            || HoldsControlCharacter(value.value))
            throw DbCreateError(QStringLiteral("The value of '%1' holds a control character.").arg(value.key));
    }
    if (values.isEmpty())
        return DsnScope::System;

    // Declared before the first write, so its destructor resets the mode on a normal return and on
    // each throw below.
    ConfigModeScope mode;
    DsnScope scope = DsnScope::System;
    mode.Use(ODBC_SYSTEM_DSN);
    if (!Write(values.front())) {
        scope = DsnScope::User;
        mode.Use(ODBC_USER_DSN);
        if (!Write(values.front()))
            throw DbCreateError(QStringLiteral("Error during System DSN entry"));
    }
    // The mode chosen for value 0 still holds here; there is no second fallback, so one list is
    // never split over two files.
    for (qsizetype i = 1; i < values.size(); ++i) {
        if (!Write(values.at(i)))
            throw DbCreateError(QStringLiteral("Error during System DSN entry"));
    }
    return scope;
}

bool IsValidDsnName(const QString &name)
{
    return !name.isEmpty() && name.size() <= kMaxDsnLength && !HoldsControlCharacter(name)
           && SQLValidDSN(name.toUtf8().constData());
}

} // namespace dbcreate
