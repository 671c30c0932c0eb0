#include "platform/core/runowner.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace core {

namespace {

// The moment the system started, in seconds since the epoch ("btime" of /proc/stat).
std::optional<qint64> BootSeconds()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (QByteArray line = stat.readLine(); !line.isEmpty(); line = stat.readLine()) {
        if (line.startsWith("btime ")) {
            bool ok = false;
            const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
            return ok ? std::optional<qint64>(seconds) : std::nullopt;
        }
    }
    return std::nullopt;
}

// The fields of /proc/<pid>/stat from the third on (state, parent, ...); nothing when the
// process has no entry there. The command name before them, in parentheses, may hold blanks.
std::optional<QList<QByteArray>> StatFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    const qsizetype nameEnd = text.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    return text.mid(nameEnd + 1).simplified().split(' ');
}

constexpr int kStateField = 0; // field 3 of the file
constexpr int kStartTicksField = 19; // field 22: clock ticks after the system started

// Ended, and waiting to be reaped.
bool IsZombieState(const QList<QByteArray> &fields)
{
    return !fields.isEmpty() && (fields[kStateField] == "Z" || fields[kStateField] == "X");
}

} // namespace

std::optional<qint64> ProcessStartMs(qint64 pid)
{
    const std::optional<QList<QByteArray>> fields = StatFields(pid);
    if (!fields || fields->size() <= kStartTicksField || IsZombieState(*fields))
        return std::nullopt;
    bool ok = false;
    const qint64 ticks = fields->at(kStartTicksField).toLongLong(&ok);
    const std::optional<qint64> boot = BootSeconds();
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ok || !boot || ticksPerSecond <= 0)
        return std::nullopt;
    return *boot * 1000 + ticks * 1000 / ticksPerSecond;
}

bool IsZombie(qint64 pid)
{
    const std::optional<QList<QByteArray>> fields = StatFields(pid);
    return fields && IsZombieState(*fields);
}

bool ProcessExists(qint64 pid)
{
    // Signal 0 only asks: a process of another user answers EPERM, yet it runs.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

RunOwner RunOwner::ThisProcess()
{
    RunOwner owner;
    owner.pid = QCoreApplication::applicationPid();
    owner.startedMs = ProcessStartMs(owner.pid).value_or(0);
    owner.host = QSysInfo::machineHostName();
    return owner;
}

std::optional<RunOwner> RunOwner::Parse(const QString &text)
{
    const QStringList parts = text.trimmed().split(u' ');
    if (parts.size() != 3)
        return std::nullopt;
    RunOwner owner;
    bool pidOk = false;
    bool startOk = false;
    owner.pid = parts[0].toLongLong(&pidOk);
    owner.startedMs = parts[1].toLongLong(&startOk);
    owner.host = parts[2];
    if (!pidOk || !startOk || owner.pid <= 0 || owner.host.isEmpty())
        return std::nullopt;
    return owner;
}

QString RunOwner::Text() const
{
    return QStringLiteral("%1 %2 %3").arg(pid).arg(startedMs).arg(host);
}

QString RunOwner::Description() const
{
    return QStringLiteral("process %1 on %2, started %3")
        .arg(pid)
        .arg(host, QDateTime::fromMSecsSinceEpoch(startedMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

bool RunOwner::HasEnded() const
{
    if (host != QSysInfo::machineHostName())
        return false;
    if (!ProcessExists(pid))
        return true;
    // A process whose start cannot be read (ended but not yet reaped, or hidden from this user)
    // is taken for gone only when it has ended; a run that could not read its own start is
    // judged by its id alone.
    const std::optional<qint64> started = ProcessStartMs(pid);
    if (!started)
        return IsZombie(pid);
    return startedMs != 0 && *started != startedMs;
}

} // namespace core
