#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace secrets {

// Files that only their owner may read: the password store and the key of the
// remote-object layer live in such files.

// Writes the bytes to a new file of mode 0600 beside path and renames it over path,
// so a reader sees the old or the new content, never a half or a readable copy.
// Creates missing folders with mode 0700. False when anything fails.
bool writePrivateFile(const QString &path, const QByteArray &content);

// As writePrivateFile, but only when nothing exists at path yet; false otherwise.
// Two processes creating the same file at once: exactly one succeeds.
bool createPrivateFile(const QString &path, const QByteArray &content);

// The content of a regular file owned by this user that neither group nor others
// may read or write, of at most maxBytes. Anything else (missing, unreadable, too
// large, too open, somebody else's) gives nothing.
std::optional<QByteArray> readPrivateFile(const QString &path, qint64 maxBytes = 64 * 1024);

} // namespace secrets
