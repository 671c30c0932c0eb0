#pragma once

#include <QString>

#include <stdexcept>

namespace dbcreate {

// A step of the tool's work that failed; the description is what the user reads after the
// failure message's leading text. Never holds a password.
class DbCreateError : public std::runtime_error
{
public:
    explicit DbCreateError(const QString &description)
        : std::runtime_error(description.toStdString())
        , m_description(description)
    {
    }

    const QString &description() const { return m_description; }

private:
    QString m_description;
};

} // namespace dbcreate
