#include "datacopy/copymarks.h"

#include "datacopy/copyarguments.h"
#include "datacopy/copycontext.h"
#include "datacopy/copyhelpers.h"
#include "platform/dbschema/tables.h"
#include "platform/odbc/dberror.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace datacopy {

namespace {

const QString kOwnerColumn = QStringLiteral("in_use_by");
const QString kFullCopyDueColumn = QStringLiteral("full_copy_due");

// A claim races with other runs: the mark it found may be released or taken over before it
// looks at it again. A few rounds settle it.
constexpr int kClaimRounds = 3;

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

// The column's type as the table scripts write it, for a database that lacks the column.
QString ColumnType(const QString &name)
{
    const dbschema::Column &column = dbschema::tstables.column(name.toStdString());
    return column.kind == dbschema::Kind::Text ? QStringLiteral("VARCHAR(%1)").arg(column.width)
                                               : QStringLiteral("SMALLINT");
}

bool HasColumn(odbc::Connection &connection, const QString &name)
{
    try {
        connection.query(QStringLiteral("SELECT %1 FROM tstables WHERE 1 = 0").arg(name), odbc::Dialect::Native).next();
        return true;
    } catch (const odbc::DbError &) {
        return false;
    }
}

// Adds the column when the table lacks it; false when it is still missing (the login may not
// change the table). Another run may add it at the same moment: its column counts as well.
bool EnsureColumn(odbc::Connection &connection, const QString &name)
{
    if (HasColumn(connection, name))
        return true;
    try {
        connection.execute(QStringLiteral("ALTER TABLE tstables ADD COLUMN %1 %2").arg(name, ColumnType(name)),
                           odbc::Dialect::Native);
    } catch (const odbc::DbError &) {
        // Refused, or added by another run meanwhile: the look below tells which.
    }
    return HasColumn(connection, name);
}

RunError ClaimFailed(const QString &code, const odbc::DbError &error)
{
    return RunError(ErrorNumberOf(error) + 100, QStringLiteral("Set Data Copy In Progress"),
                    QStringLiteral("Setting Data Copy in Progress flag for table ") + code + QStringLiteral(" Failed: ")
                        + error.text());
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

CopyMarks::CopyMarks(CopyDatabase &db, QString tableCode) : m_db(db), m_code(std::move(tableCode))
{
}

bool CopyMarks::HasOwnerColumns()
{
    if (!m_hasColumns)
        m_hasColumns = EnsureColumn(m_db.connection(), kOwnerColumn)
                       && EnsureColumn(m_db.connection(), kFullCopyDueColumn);
    return *m_hasColumns;
}

Claim CopyMarks::ClaimCopyInProgress(const RunOwner &owner)
{
    try {
        if (!HasOwnerColumns()) {
            const bool free =
                m_db.execute(QStringLiteral("UPDATE tstables SET in_use = 1 WHERE tablename = ? AND "
                                            "(in_use IS NULL OR in_use <> 1)"),
                             {m_code})
                    == 1
                || m_db.execute(QStringLiteral("INSERT INTO tstables (tablename, in_use, reqd) VALUES (?, 1, 1) "
                                               "ON CONFLICT (tablename) DO NOTHING"),
                                {m_code})
                       == 1;
            return {free ? Claim::Outcome::Claimed : Claim::Outcome::InUse, {}};
        }
        const QString me = owner.Text();
        Claim claim;
        for (int round = 0; round < kClaimRounds; ++round) {
            if (m_db.execute(QStringLiteral("UPDATE tstables SET in_use = 1, in_use_by = ? WHERE tablename = ? AND "
                                            "(in_use IS NULL OR in_use <> 1)"),
                             {me, m_code})
                    == 1
                || m_db.execute(QStringLiteral("INSERT INTO tstables (tablename, in_use, reqd, in_use_by) "
                                               "VALUES (?, 1, 1, ?) ON CONFLICT (tablename) DO NOTHING"),
                                {m_code, me})
                       == 1)
                return {Claim::Outcome::Claimed, {}};

            odbc::Recordset rows = m_db.query(
                QStringLiteral("SELECT in_use_by FROM tstables WHERE tablename = ? AND in_use = 1"), {m_code});
            if (!rows.next())
                continue; // released meanwhile
            const QString holderText = rows.text(1).value;
            while (rows.next()) { }
            const std::optional<RunOwner> holder = RunOwner::Parse(holderText);
            claim = {Claim::Outcome::InUse, holder ? holder->Description() : QString()};
            if (!holder || !holder->HasEnded())
                return claim;
            // Taken over only from the run looked at: of two runs that find it gone, one wins.
            if (m_db.execute(QStringLiteral("UPDATE tstables SET in_use_by = ? WHERE tablename = ? AND in_use = 1 "
                                            "AND in_use_by = ?"),
                             {me, m_code, holderText})
                == 1)
                return {Claim::Outcome::TakenOver, holder->Description()};
        }
        return claim;
    } catch (const odbc::DbError &error) {
        throw ClaimFailed(m_code, error);
    }
}

void CopyMarks::ReleaseCopyInProgress()
{
    const QString free = HasOwnerColumns() ? QStringLiteral("UPDATE tstables SET in_use = 0, in_use_by = NULL "
                                                            "WHERE tablename = ?")
                                           : QStringLiteral("UPDATE tstables SET in_use = 0 WHERE tablename = ?");
    if (m_db.execute(free, {m_code}) == 0)
        m_db.execute(QStringLiteral("INSERT INTO tstables (tablename, in_use, lutm) VALUES (?, 0, ?)"),
                     {m_code, QDateTime(ClockReading().local().date(), QTime(0, 0), Qt::LocalTime)});
}

bool CopyMarks::FullCopyDue()
{
    if (!HasOwnerColumns())
        return false;
    odbc::Recordset rows =
        m_db.query(QStringLiteral("SELECT full_copy_due FROM tstables WHERE tablename = ?"), {m_code});
    bool due = false;
    if (rows.next()) {
        const odbc::Field<qint32> mark = rows.integer(1);
        due = !mark.isNull() && mark.value == 1;
    }
    while (rows.next()) { }
    return due;
}

void CopyMarks::SetFullCopyDue(bool due)
{
    if (HasOwnerColumns())
        m_db.execute(QStringLiteral("UPDATE tstables SET full_copy_due = ? WHERE tablename = ?"),
                     {due ? 1 : 0, m_code});
}

} // namespace datacopy
