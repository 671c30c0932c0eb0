#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace remote {

// The one exception type of the remote-object layer: an error number (an HRESULT or
// an application's own number), the source that raised it and its description, as
// automation errors carry them.
//
// raisedByObject() tells the two kinds apart that callers treat differently: an
// error the called object raised on purpose (its call ran and failed), and a
// failure of the call itself (no connection, time-out, refused credentials).
class Error : public std::exception
{
public:
    enum class Origin { Object, Transport };

    Error(qint32 number, const QString &source, const QString &description, Origin origin = Origin::Object);

    qint32 number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }
    Origin origin() const { return m_origin; }
    bool raisedByObject() const { return m_origin == Origin::Object; }

    const char *what() const noexcept override { return m_what.constData(); }

private:
    qint32 m_number;
    QString m_source;
    QString m_description;
    Origin m_origin;
    QByteArray m_what;
};

// Error numbers the layer itself raises; the values are the usual automation ones.
namespace errors {
inline constexpr qint32 TypeMismatch = qint32(0x80020005);
inline constexpr qint32 Overflow = qint32(0x8002000A);
inline constexpr qint32 UnknownName = qint32(0x80020006);
inline constexpr qint32 BadParamCount = qint32(0x8002000E);
inline constexpr qint32 AccessDenied = qint32(0x80070005);
inline constexpr qint32 InvalidClassString = qint32(0x800401F3); // ProgID not in the class registry
inline constexpr qint32 ClassNotRegistered = qint32(0x80040154); // the host offers no such class
inline constexpr qint32 ServerExecFailure = qint32(0x80080005); // the host could not be started
inline constexpr qint32 ServerUnavailable = qint32(0x800706BA); // nothing answers at the endpoint
inline constexpr qint32 Disconnected = qint32(0x80010108); // the connection dropped
inline constexpr qint32 Timeout = qint32(0x8001011F); // no answer within the time-out
inline constexpr qint32 Unexpected = qint32(0x8000FFFF);
} // namespace errors

} // namespace remote
