#pragma once

#include "datacopy/copydatabase.h"

#include <QString>

#include <optional>

namespace datacopy {

// The run that holds a table's in-use mark, as tstables.in_use_by names it: its process, the
// moment that process started (so that a later process given the same id is not taken for it)
// and the computer it runs on.
struct RunOwner
{
    qint64 pid = 0;
    qint64 startedMs = 0; // milliseconds since the epoch, as the system counts a process's start
    QString host;

    static RunOwner ThisProcess();
    // Nothing for a text that names no run (a mark written by an older program holds none).
    static std::optional<RunOwner> Parse(const QString &text);
    QString Text() const; // "<pid> <start> <host>"
    QString Description() const; // "process 1234 on host, started 2026-12-18 05:40:01"
    // True only when the run is known to be gone: a process of this computer that no longer
    // runs, or whose id now belongs to a process started at another moment. A run on another
    // computer cannot be looked at and counts as running.
    bool HasEnded() const;
};

// When a process of this computer started, in milliseconds since the epoch; nothing when no
// process of that id runs, it has ended but was not yet reaped, or its start cannot be read.
std::optional<qint64> ProcessStartMs(qint64 pid);
// Whether a process of that id exists on this computer (of any user, reaped or not).
bool ProcessExists(qint64 pid);
// Whether the process has ended and waits to be reaped.
bool IsZombie(qint64 pid);

// What claiming a table's in-use mark came to.
struct Claim
{
    enum class Outcome { Claimed, TakenOver, InUse };
    Outcome outcome = Outcome::InUse;
    QString holder; // TakenOver, InUse: the run that held or holds the mark; empty when unknown

    bool claimed() const { return outcome != Outcome::InUse; }
};

// The copy-state marks of one table in tstables: the in-use mark with the run that holds it,
// and the mark of a full copy that has to be made again because one broke off after it began to
// write. Both live in columns that databases made by older table scripts lack: the first use
// adds them, and where the login may not, the marks work as before (an in-use mark names no run
// and is never taken over; no full copy is marked).
class CopyMarks
{
public:
    CopyMarks(CopyDatabase &db, QString tableCode);

    // Sets the in-use mark in one atomic statement, so that of two runs claiming one table
    // exactly one gets it; a mark whose run has ended is taken over the same way.
    Claim ClaimCopyInProgress(const RunOwner &owner);
    void ReleaseCopyInProgress();

    // Whether a full copy of the table broke off after it began to write.
    bool FullCopyDue();
    // Set before a full copy's first write, cleared after its last.
    void SetFullCopyDue(bool due);

    // False when the database lacks the columns and they could not be added.
    bool HasOwnerColumns();

private:
    CopyDatabase &m_db;
    QString m_code;
    std::optional<bool> m_hasColumns;
};

} // namespace datacopy
