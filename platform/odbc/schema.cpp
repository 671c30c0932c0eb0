/*
 * Validates a schema name and, on PostgreSQL, makes it the connection's search path.
 */
#include "platform/odbc/schema.h"

#include "platform/odbc/connection.h"

#include <stdexcept>

namespace odbc {

bool IsPlainIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        // Explicit ASCII ranges keep out letters such as "é", which a Unicode letter test would
        // accept.
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                           || c == u'$' || c == u'#';
        if (!plain)
            return false;
    }
    return true;
}

void SelectSchema(Connection &connection, const QString &schema)
{
    const QString name = schema.trimmed();
    // Checked before the engine is, so a bad name throws on SQLite too.
    if (!IsPlainIdentifier(name))
        throw std::invalid_argument("a schema name must be a plain identifier");
    if (connection.engine() == Engine::PostgreSQL)
        connection.execute(QStringLiteral("SET search_path TO ") + name, Dialect::Native);
}

} // namespace odbc
