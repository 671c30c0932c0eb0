/*
 * Keeps the per-table marks in tstables that stop two runs from copying one table at once and that
 * record a full copy as due. A claim is decided by the row counts of conditional statements, so
 * the database and not this code settles which run wins. Knowing who holds a mark needs two extra
 * columns; HasOwnerColumns tries to add them on first use, and the other methods choose their
 * statements by its answer. A run that claimed a table must release it with ReleaseCopyInProgress.
 */
#include "datacopy/copymarks.h"

#include "datacopy/copyarguments.h"
#include "datacopy/copycontext.h"
#include "datacopy/copyhelpers.h"
#include "platform/dbschema/tables.h"
#include "platform/odbc/dberror.h"

#include <QDateTime>
#include <QFile>

namespace datacopy {

namespace {

// Both names are joined into SQL as text, so they must stay fixed, plain column names.
const QString kOwnerColumn = QStringLiteral("in_use_by");
const QString kFullCopyDueColumn = QStringLiteral("full_copy_due");

// A claim races with other runs: the mark it found may be released or taken over before it
// looks at it again. A few rounds settle it.
constexpr int kClaimRounds = 3;

// The column's type as the table scripts write it, for a database that lacks the column.
QString ColumnType(const QString &name)
{
    // Every kind other than text becomes SMALLINT; a column of a further kind would need its own
    // case here.
    const dbschema::Column &column = dbschema::tstables.column(name.toStdString());
    return column.kind == dbschema::Kind::Text ? QStringLiteral("VARCHAR(%1)").arg(column.width)
                                               : QStringLiteral("SMALLINT");
}

bool HasColumn(odbc::Connection &connection, const QString &name)
{
    try {
        // The condition yields no rows, yet the engine must still resolve the column name, so a
        // missing column shows up as an error. Any DbError is taken to mean that the column is
        // missing.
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
    // The number is the database error's own plus 100, so 7 is reported as 107.
    return RunError(ErrorNumberOf(error) + 100, QStringLiteral("Set Data Copy In Progress"),
                    QStringLiteral("Setting Data Copy in Progress flag for table ") + code + QStringLiteral(" Failed: ")
                        + error.text());
}

} // namespace

CopyMarks::CopyMarks(CopyDatabase &db, QString tableCode) : m_db(db), m_code(std::move(tableCode))
{
}

bool CopyMarks::HasOwnerColumns()
{
    // Looked up once per object, so claim and release work from the same answer. When the first
    // column cannot be had, the second is not tried, and the marks are handled as if both were
    // missing.
    if (!m_hasColumns)
        m_hasColumns =
            EnsureColumn(m_db.connection(), kOwnerColumn) && EnsureColumn(m_db.connection(), kFullCopyDueColumn);
    return *m_hasColumns;
}

// Throws a RunError when the database fails; a table held by another run is a normal result, not
// an error.
Claim CopyMarks::ClaimCopyInProgress(const core::RunOwner &owner)
{
    try {
        if (!HasOwnerColumns()) {
            // The UPDATE takes an existing free row; if it changes none, the INSERT covers a table
            // without a row, and does nothing when the row exists. A count of 1 from either means
            // this run won. NULL is tested separately because in SQL a NULL in_use is not "<> 1".
            const bool free =
                m_db.execute(QStringLiteral("UPDATE tstables SET in_use = 1 WHERE tablename = ? AND "
                                            "(in_use IS NULL OR in_use <> 1)"),
                             {m_code})
                    == 1
                || m_db.execute(QStringLiteral("INSERT INTO tstables (tablename, in_use, reqd) VALUES (?, 1, 1) "
                                               "ON CONFLICT (tablename) DO NOTHING"),
                                {m_code})
                       == 1;
            // The holder stays empty here, as there is no column to read it from.
            return {free ? Claim::Outcome::Claimed : Claim::Outcome::InUse, {}};
        }
        const QString me = owner.Text();
        Claim claim;
        for (int round = 0; round < kClaimRounds; ++round) {
            // The same two steps as above, but the owner is written in the same statement as the
            // mark, so no other run sees this claim without its holder.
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
            // Read to the end because the next round may run the same text again.
            while (rows.next()) { }
            const std::optional<core::RunOwner> holder = core::RunOwner::Parse(holderText);
            claim = {Claim::Outcome::InUse, holder ? holder->Description() : QString()};
            // A holder text that cannot be parsed counts as a live run, so its mark is left alone.
            if (!holder || !holder->HasEnded())
                return claim;
            // Taken over only from the run looked at: of two runs that find it gone, one wins.
            if (m_db.execute(QStringLiteral("UPDATE tstables SET in_use_by = ? WHERE tablename = ? AND in_use = 1 "
                                            "AND in_use_by = ?"),
                             {me, m_code, holderText})
                == 1)
                return {Claim::Outcome::TakenOver, holder->Description()};
        }
        // Reached when the rounds run out, with the last holder seen, if there was one.
        return claim;
    } catch (const odbc::DbError &error) {
        throw ClaimFailed(m_code, error);
    }
}

// Does not check who holds the mark, so it may only be called by a run whose claim succeeded.
void CopyMarks::ReleaseCopyInProgress()
{
    const QString free = HasOwnerColumns() ? QStringLiteral("UPDATE tstables SET in_use = 0, in_use_by = NULL "
                                                            "WHERE tablename = ?")
                                           : QStringLiteral("UPDATE tstables SET in_use = 0 WHERE tablename = ?");
    // No row changed means that tstables has no row for this table; a free one is then added, with
    // today's midnight in lutm.
    if (m_db.execute(free, {m_code}) == 0)
        m_db.execute(QStringLiteral("INSERT INTO tstables (tablename, in_use, lutm) VALUES (?, 0, ?)"),
                     {m_code, QDateTime(ClockReading().local().date(), QTime(0, 0), Qt::LocalTime)});
}

// Only a stored 1 counts as due; NULL, another number, a missing row or missing columns all give
// false.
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

// Does nothing when the columns are missing, and unlike the release it adds no row for a table
// that has none, so the mark is then not stored.
void CopyMarks::SetFullCopyDue(bool due)
{
    if (HasOwnerColumns())
        m_db.execute(QStringLiteral("UPDATE tstables SET full_copy_due = ? WHERE tablename = ?"),
                     {due ? 1 : 0, m_code});
}

} // namespace datacopy
