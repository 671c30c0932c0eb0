/*
 * Writes and reads small files that belong to one user. Both writers put the full content into a
 * randomly named temporary file in the target's folder, then publish it: rename() replaces what is
 * there, link() refuses an existing target. The reader opens the file first and checks the open
 * descriptor, so checks and content concern the same file.
 */
#include "platform/secrets/privatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace secrets {

namespace {

bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        // write() may take fewer bytes than asked: if 60 of 100 are taken, the next round passes
        // the remaining 40.
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool makePrivateFolder(const QString &folder)
{
    // A folder that already exists keeps its mode.
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    return ::chmod(QFile::encodeName(folder).constData(), 0700) == 0;
}

// Writes the content to a fresh 0600 file beside the target and returns its name;
// empty when that failed.
QByteArray writeTemporary(const QFileInfo &target, const QByteArray &content)
{
    if (!makePrivateFolder(target.absolutePath()))
        return {};
    const QString temporary =
        target.absoluteFilePath() + QStringLiteral(".%1.tmp").arg(QRandomGenerator::system()->generate64(), 0, 16);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // O_EXCL refuses a name that already exists, a symbolic link included, so the file is always a
    // new one.
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    // The bytes must reach the disk before the name is published, or a crash could leave an
    // incomplete file at the target.
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporaryName.constData());
        return {};
    }
    return temporaryName;
}

} // namespace

bool writePrivateFile(const QString &path, const QByteArray &content)
{
    const QFileInfo target(path);
    const QByteArray temporary = writeTemporary(target, content);
    if (temporary.isEmpty())
        return false;
    if (::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

bool createPrivateFile(const QString &path, const QByteArray &content)
{
    const QFileInfo target(path);
    const QByteArray temporary = writeTemporary(target, content);
    if (temporary.isEmpty())
        return false;
    // link() refuses an existing target, so only one creator wins.
    const bool created = ::link(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    ::unlink(temporary.constData());
    return created;
}

std::optional<QByteArray> readPrivateFile(const QString &path, qint64 maxBytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    QByteArray content;
    // A mode of 0640 fails here, since the group's read bit is in the mask.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
              && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 && info.st_size <= maxBytes;
    if (ok) {
        content.resize(qsizetype(info.st_size));
        qint64 done = 0;
        while (ok && done < content.size()) {
            const ssize_t got = ::read(fd, content.data() + done, size_t(content.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            // End of file before the measured size means the file shrank meanwhile; that counts as
            // a failure, not as shorter content.
            ok = got > 0;
            done += got > 0 ? got : 0;
        }
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return content;
}

} // namespace secrets
