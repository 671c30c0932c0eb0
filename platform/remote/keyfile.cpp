/*
 * Finds, reads and, when none exists, creates the shared key that callers authenticate with.
 * loadOrCreateKey may write a new file but gets its result from loadKey, so a new key passes the
 * same checks as an old one. A failed check ends in refuse, which throws an access-denied Error.
 */
#include "platform/remote/keyfile.h"

#include "platform/remote/error.h"
#include "platform/remote/protocol.h"
#include "platform/remote/settingkeys.h"
#include "platform/secrets/privatefile.h"
#include "platform/settings/registrykey.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace remote {

namespace {

constexpr qsizetype kKeyBytes = 32;

[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw Error(errors::AccessDenied, QStringLiteral("Remote"), QStringLiteral("Key file %1 %2").arg(path, why),
                Error::Origin::Transport);
}

} // namespace

QString defaultKeyFile()
{
    const QString fallback =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Velm/remote.key");
    return settings::RegistryKey(QLatin1String(kSettingsKey)).readString(QStringLiteral("Key File"), fallback);
}

QByteArray loadKey(const QString &path)
{
    const auto content = secrets::readPrivateFile(path, 1024);
    if (!content) {
        refuse(path, QFileInfo::exists(path) ? QStringLiteral("is not private to this user (mode 0600 expected)")
                                             : QStringLiteral("does not exist"));
    }
    // fromHex skips characters that are not hex digits, so a damaged file could still give 32
    // bytes. Encoding the key again and comparing exposes that; toLower lets upper-case digits
    // pass.
    const QByteArray key = QByteArray::fromHex(content->trimmed());
    if (key.size() != kKeyBytes || key.toHex() != content->trimmed().toLower())
        refuse(path, QStringLiteral("is corrupt"));
    return key;
}

// The file holds 64 hex digits and a newline, which loadKey trims. kNonceBytes must not drop below
// kKeyBytes, or the new key would be too short to load.
QByteArray loadOrCreateKey(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        // Losing a race with another host creating it is fine: both then read the winner's key.
        secrets::createPrivateFile(path, protocol::freshNonce().left(kKeyBytes).toHex() + '\n');
    }
    return loadKey(path);
}

} // namespace remote
