#pragma once

#include <QByteArray>
#include <QString>

namespace remote {

// The shared key of key-authenticated callers: 32 random bytes, written as hex in a
// file of mode 0600. Its path is the setting "Key File" under
// "SOFTWARE\Velm\Velm Tarvex\Remote", else <user config folder>/Velm/remote.key.
QString defaultKeyFile();

// The key; throws remote::Error (access denied) when the file is missing, corrupt,
// or readable by others.
QByteArray loadKey(const QString &path);

// As loadKey, creating the file with a fresh key first when there is none (a host's
// first start).
QByteArray loadOrCreateKey(const QString &path);

} // namespace remote
