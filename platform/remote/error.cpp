/*
 * Builds the error's what() text once, in UTF-8, so that reading it later cannot fail.
 */
#include "platform/remote/error.h"

namespace remote {

// The cast to unsigned prints TypeMismatch as 0x80020005, without a minus sign.
Error::Error(qint32 number, const QString &source, const QString &description, Origin origin)
    : m_number(number)
    , m_source(source)
    , m_description(description)
    , m_origin(origin)
    , m_what((source + QStringLiteral(": ") + description + QStringLiteral(" (0x")
              + QString::number(quint32(number), 16) + QLatin1Char(')'))
                 .toUtf8())
{
}

} // namespace remote
