/*
 * Derives the connection text and the logged-on state from the stored fields on each call, so
 * neither can lag behind a changed field.
 */
#include "syncserver/logonstate.h"

namespace syncserver {

QString LogonState::ConnectionStringWithoutPassword() const
{
    return QStringLiteral("DSN=") + dsn + QStringLiteral(";UID=") + userName + QLatin1Char(';');
}

QString LogonState::ConnectionString() const
{
    return ConnectionStringWithoutPassword() + QStringLiteral("PWD=") + password + QLatin1Char(';');
}

bool LogonState::IsLoggedOn() const
{
    return !startDirectory.trimmed().isEmpty() && !dsn.trimmed().isEmpty();
}

} // namespace syncserver
