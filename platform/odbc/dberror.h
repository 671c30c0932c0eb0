#pragma once

#include <QString>

#include <stdexcept>

namespace odbc {

// The one error every open, execute and fetch of this layer throws: the driver's own message
// text, its five-character SQLSTATE and its native error code (0 when the driver gives none).
// what() holds the same text as UTF-8. Never carries a password.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &text, const QString &sqlState = {}, int nativeCode = 0);

    const QString &text() const { return m_text; }
    const QString &sqlState() const { return m_sqlState; }
    int nativeCode() const { return m_nativeCode; }

private:
    QString m_text;
    QString m_sqlState;
    int m_nativeCode = 0;
};

} // namespace odbc
