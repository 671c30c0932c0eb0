/*
 * Keeps one password as text in a private file. The content is a fixed header line, the password's
 * UTF-8 bytes in Base64 and a closing newline. Reading undoes these steps in reverse, and any
 * mismatch ends as no password.
 */
#include "platform/secrets/passwordstore.h"

#include "platform/secrets/privatefile.h"

#include <QFile>
#include <QStandardPaths>

namespace secrets {

namespace {

const QByteArray kHeader = QByteArrayLiteral("vtx-password 1\n");

} // namespace

PasswordStore::PasswordStore(const QString &name)
    : m_path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Velm/") + name
             + QStringLiteral(".password"))
{
}

PasswordStore::PasswordStore(FilePath file) : m_path(file.path)
{
}

PasswordStore PasswordStore::atFile(const QString &path)
{
    return PasswordStore(FilePath{path});
}

std::optional<QString> PasswordStore::read() const
{
    const std::optional<QByteArray> content = readPrivateFile(m_path);
    if (!content || !content->startsWith(kHeader) || !content->endsWith('\n'))
        return std::nullopt;
    const QByteArray encoded = content->mid(kHeader.size()).chopped(1);
    // Strict decoding makes a stray character fail the read; lenient decoding would skip it and
    // could yield a different password. A stored empty password still decodes, to an empty string.
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QString::fromUtf8(*decoded);
}

bool PasswordStore::write(const QString &password)
{
    return writePrivateFile(m_path, kHeader + password.toUtf8().toBase64() + '\n');
}

void PasswordStore::clear()
{
    QFile::remove(m_path);
}

} // namespace secrets
