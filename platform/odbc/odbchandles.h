#pragma once

// Internal to the odbc library: the driver-manager handles behind a Connection and the helpers
// that turn ODBC diagnostics into DbError.

#include "platform/odbc/dialectbridge.h"

#include <QString>

#include <sql.h>
#include <sqlext.h>

namespace odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's SQLWCHAR is UTF-16");

struct ConnectionHandles
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    Engine engine = Engine::SQLite;
    bool inTransaction = false;
    // The driver speaks only the narrow API (the SQLite3 driver): texts travel as UTF-8 through it,
    // since the driver manager's wide-to-narrow conversion would cut every character to one byte.
    bool narrow = false;

    ConnectionHandles();
    ~ConnectionHandles();
    ConnectionHandles(const ConnectionHandles &) = delete;
    ConnectionHandles &operator=(const ConnectionHandles &) = delete;
};

// Throws DbError with every diagnostic record of the handle (their texts joined by line breaks),
// the first record's SQLSTATE and native code; `fallback` when the driver left none.
[[noreturn]] void throwDiagnostics(bool narrow, SQLSMALLINT handleType, SQLHANDLE handle, const QString &fallback);

// Throws as above unless `rc` is a success.
inline void check(bool narrow, SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char *what)
{
    if (!SQL_SUCCEEDED(rc))
        throwDiagnostics(narrow, handleType, handle, QString::fromLatin1(what) + QStringLiteral(" failed"));
}

inline SQLWCHAR *wide(const QString &text)
{
    return const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(text.utf16()));
}

// Runs SQL text on a statement handle through the API the driver speaks.
SQLRETURN execDirect(const ConnectionHandles &handles, SQLHSTMT statement, const QString &sql);

} // namespace odbc
