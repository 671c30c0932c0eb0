#pragma once

#include <QString>

#include <optional>

namespace secrets {

// A password kept for an automatic logon, in a file of mode 0600 in the user's
// config folder (never in a settings file). Only this user can read it; a store
// that is missing, unreadable, too open or corrupt reads as "no password".
//
//     secrets::PasswordStore store(QStringLiteral("VTXServer21-logon"));
//     store.write(password);              // on "Save Password"
//     if (auto saved = store.read()) ...  // at the automatic logon
//     store.clear();                      // when saving is switched off
class PasswordStore
{
public:
    // <user config folder>/Velm/<name>.password
    explicit PasswordStore(const QString &name);
    static PasswordStore atFile(const QString &path);

    std::optional<QString> read() const;
    bool write(const QString &password);
    void clear();

    QString path() const { return m_path; }

private:
    struct FilePath
    {
        QString path;
    };
    explicit PasswordStore(FilePath file);

    QString m_path;
};

} // namespace secrets
