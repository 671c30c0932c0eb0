#pragma once

#include "datacopy/copydatabase.h"
#include "platform/core/runowner.h"

#include <QString>

#include <optional>

namespace datacopy {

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
    Claim ClaimCopyInProgress(const core::RunOwner &owner);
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
