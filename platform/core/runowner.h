#pragma once

#include <QString>

#include <optional>

namespace core {

// A run of a program as a mark in the database names it (a table's in-use mark names the copy
// that holds it): its process, the moment that process started (so that a later process given
// the same id is not taken for it) and the computer it runs on.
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

} // namespace core
