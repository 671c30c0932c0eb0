// Planning writes of orders, activities, planned activities and assignment lines, each run
// together with its change-log rows in one transaction.

#include "vuvidovur/database/vuvidovurdb.h"

#include "vuvidovur/database/changelogsql.h"
#include "vuvidovur/database/planningwritesql.h"
#include "vuvidovur/records/conversions.h"

#include <vector>

namespace vuvidovur::database {

using namespace records;

using changelogsql::ChangeLogKey;

namespace {

const QChar kUpdated = QLatin1Char('U');
const QChar kInserted = QLatin1Char('I');
const QChar kDeleted = QLatin1Char('D');

} // namespace

// Returns the row count, which callers test against zero to learn whether a row matched. It opens
// no transaction itself, so statements that belong together have to be called inside one
// GuardedWrite.
qint64 CVuvidovurDb::ExecuteWrite(const QString &sql)
{
    return m_connection.execute(sql, RunnableDialect(SqlKind::Dialect));
}

void CVuvidovurDb::WriteChangeLog(const ChangeLogKey &key, QChar action, const QString &utcTime)
{
    ExecuteWrite(changelogsql::Upsert(m_dialect, key, action, utcTime));
}

// Reads the result to its end before returning, so callers can write to the database while walking
// the keys.
std::vector<ChangeLogKey> CVuvidovurDb::ReadAssignmentLineKeys(const QString &sql)
{
    std::vector<ChangeLogKey> keys;
    odbc::Recordset lines = Query(sql);
    // Columns are found by name because the two queries used here differ in order:
    // AssignmentLineKeys selects acln before asln, AssignmentLinesKeys after it.
    const int orno = lines.position("orno");
    const int asln = lines.position("asln");
    const int acln = lines.position("acln");
    while (lines.next())
        keys.push_back(ChangeLogKey::AssignmentLine(lines.text(orno).value, TextToInt(lines.text(asln).value),
                                                    TextToInt(lines.text(acln).value)));
    return keys;
}

// Gives all lines of the activity the same planned times, since the UPDATE is keyed by orno and
// acln without asln, then logs each line under one change time. Call it inside a GuardedWrite.
void CVuvidovurDb::WriteAssignmentTimes(const ActivityRec &activity)
{
    ExecuteWrite(writesql::AssignmentTimesUpdate(m_dialect, activity));
    // Reading the keys after the UPDATE finds the same lines, as it changes neither orno nor acln.
    const std::vector<ChangeLogKey> lines =
        ReadAssignmentLineKeys(writesql::AssignmentLineKeys(m_dialect, activity.orno, activity.acln));
    const QString changeTime = changelogsql::CurrentChangeTime();
    for (const ChangeLogKey &line : lines)
        WriteChangeLog(line, kUpdated, changeTime);
}

bool CVuvidovurDb::Update(const ServiceOrderRec &order)
{
    return GuardedWrite(QStringLiteral("Update"), [&] {
        return UpdateLogged(writesql::OrderUpdate(m_dialect, order), ChangeLogKey::Order(order.orno));
    });
}

// Copies the activity's own planned times into the assignment fields of a scratch record, because
// the line UPDATE takes its values from assignmentPstm and assignmentPftm. The caller's record
// stays as it is.
void CVuvidovurDb::GiveLinesActivityTimes(const ActivityRec &activity)
{
    ActivityRec lines;
    lines.orno = activity.orno;
    lines.acln = activity.acln;
    lines.assignmentPstm = activity.pstm;
    lines.assignmentPftm = activity.pftm;
    // The number found merely shows that a line exists; the update that follows covers the whole
    // activity, not that one line. Without a line nothing is written or logged.
    if (LoadAssignmentLine(lines) && lines.asln > 0)
        UpdateActivityAssignmentsTimes(lines);
}

// Logs a change only if the UPDATE matched a row, so a missing record leaves no log entry. Both
// statements need the caller's GuardedWrite around them to stand or fall together.
int CVuvidovurDb::UpdateLogged(const QString &update, const ChangeLogKey &key)
{
    if (ExecuteWrite(update) == 0)
        return 0;
    WriteChangeLog(key, kUpdated, changelogsql::CurrentChangeTime());
    return 1;
}

// Writes the activity first and its lines afterwards in a GuardedWrite of their own. The result
// speaks for the activity alone: true does not tell whether the line times were written.
bool CVuvidovurDb::UpdateActivity(const QString &tag, const ActivityRec &activity, ActivityUpdateSql buildUpdate)
{
    const int written = GuardedWrite(tag, [&] {
        return UpdateLogged(buildUpdate(m_dialect, activity), ChangeLogKey::Activity(activity.orno, activity.acln));
    });
    if (!written)
        return false;
    GiveLinesActivityTimes(activity);
    return true;
}

bool CVuvidovurDb::Update(const ActivityRec &activity)
{
    return UpdateActivity(QStringLiteral("Update"), activity, writesql::ActivityUpdate);
}

// Sorts a guarded change into three outcomes. Say the activity was read with a start of 08:00 and
// another writer has since set 09:00: the condition on the old start matches no row, but rowQuery
// still finds the activity, so the answer is ChangedSinceRead. If rowQuery finds nothing either,
// the record is gone and the answer is Failed.
CVuvidovurDb::ChangeResult CVuvidovurDb::WriteChange(const QString &change, const QString &rowQuery,
                                                     const ChangeLogKey &key)
{
    // An empty statement means no column differs; nothing is written and nothing logged.
    if (change.isEmpty())
        return ChangeResult::Applied;
    if (UpdateLogged(change, key))
        return ChangeResult::Applied;
    return Query(rowQuery).next() ? ChangeResult::ChangedSinceRead : ChangeResult::Failed;
}

// Writes just the columns in which order differs from asRead. The result passes through
// GuardedWrite as an int and is cast back here.
CVuvidovurDb::ChangeResult CVuvidovurDb::Update(const ServiceOrderRec &order, const ServiceOrderRec &asRead)
{
    return ChangeResult(GuardedWrite(QStringLiteral("Update"), [&] {
        return int(WriteChange(writesql::OrderChange(m_dialect, order, asRead),
                               writesql::OrderRow(m_dialect, order.orno), ChangeLogKey::Order(order.orno)));
    }));
}

CVuvidovurDb::ChangeResult CVuvidovurDb::Update(const ActivityRec &activity, const ActivityRec &asRead)
{
    const ChangeResult result = ChangeResult(GuardedWrite(QStringLiteral("Update"), [&] {
        return int(WriteChange(writesql::ActivityChange(m_dialect, activity, asRead),
                               writesql::ActivityRow(m_dialect, activity.orno, activity.acln),
                               ChangeLogKey::Activity(activity.orno, activity.acln)));
    }));
    // Applied also covers a change with nothing to write, so the planned times are compared too;
    // otherwise saving a new description would rewrite and log the lines.
    if (result == ChangeResult::Applied && writesql::PlannedTimesChanged(m_dialect, activity, asRead))
        GiveLinesActivityTimes(activity);
    return result;
}

// Brings a stored order up to date from another source. The order of steps matters: the hold
// writes to the row first, then the row is read, then readSource runs, so the values compared are
// those read after the hold, within the same transaction.
CVuvidovurDb::ChangeResult CVuvidovurDb::UpdateHeld(const ServiceOrderRec &key,
                                                    const std::function<bool(ServiceOrderRec &)> &readSource)
{
    return ChangeResult(GuardedWrite(QStringLiteral("Update"), [&] {
        ServiceOrderRec stored = key;
        // The hold matches no row if the order is missing, which ends the call as Failed before
        // readSource is asked.
        if (ExecuteWrite(writesql::OrderHold(m_dialect, key.orno)) == 0 || GetOrder(stored) != 1)
            return int(ChangeResult::Failed);
        // Starting from the stored values means that fields readSource leaves alone compare equal
        // and stay out of the UPDATE.
        ServiceOrderRec fresh = stored;
        if (!readSource(fresh))
            return int(ChangeResult::Failed);
        return int(WriteChange(writesql::OrderChange(m_dialect, fresh, stored), writesql::OrderRow(m_dialect, key.orno),
                               ChangeLogKey::Order(key.orno)));
    }));
}

// Takes the same steps as for an order, then passes changed planned times on to the lines.
CVuvidovurDb::ChangeResult CVuvidovurDb::UpdateHeld(const ActivityRec &key,
                                                    const std::function<bool(ActivityRec &)> &readSource)
{
    // Both records live outside the lambda because the comparison after the write still needs
    // them.
    ActivityRec stored = key;
    ActivityRec fresh;
    const ChangeResult result = ChangeResult(GuardedWrite(QStringLiteral("Update"), [&] {
        if (ExecuteWrite(writesql::ActivityHold(m_dialect, key.orno, key.acln)) == 0 || LoadActivity(stored) != 1)
            return int(ChangeResult::Failed);
        fresh = stored;
        if (!readSource(fresh))
            return int(ChangeResult::Failed);
        return int(WriteChange(writesql::ActivityChange(m_dialect, fresh, stored),
                               writesql::ActivityRow(m_dialect, key.orno, key.acln),
                               ChangeLogKey::Activity(key.orno, key.acln)));
    }));
    if (result == ChangeResult::Applied && writesql::PlannedTimesChanged(m_dialect, fresh, stored))
        GiveLinesActivityTimes(fresh);
    return result;
}

// Entry point for callers without a transaction; code already inside a GuardedWrite calls
// WriteAssignmentTimes directly. An activity without lines also gives true.
bool CVuvidovurDb::UpdateActivityAssignmentsTimes(const ActivityRec &activity)
{
    return GuardedWrite(QStringLiteral("UpdateActivityAssignmentsTimes"), [&] {
        WriteAssignmentTimes(activity);
        return 1;
    });
}

bool CVuvidovurDb::GetAndUpdate(const ActivityRec &activity)
{
    // One UPDATE of the five fields: a change another writer makes to the other fields
    // meanwhile stays.
    return UpdateActivity(QStringLiteral("GetAndUpdate"), activity, writesql::ActivityStatusAndTimesUpdate);
}

bool CVuvidovurDb::UpdateInterrupt(const ServiceOrderRec &order, int interrupted)
{
    return GuardedWrite(QStringLiteral("UpdateInterrupt"), [&] {
        return UpdateLogged(writesql::InterruptUpdate(m_dialect, order.orno, interrupted),
                            ChangeLogKey::Order(order.orno));
    });
}

// The row is looked up first, so the result tells whether a plan with this key exists. This write
// adds no change-log row.
bool CVuvidovurDb::Update(const PlannedActivityRec &plan)
{
    return Guarded(QStringLiteral("Update"), [&] {
        if (!Query(writesql::PlannedActivityRow(m_dialect, plan)).next())
            return 0;
        ExecuteWrite(writesql::PlannedActivityUpdate(m_dialect, plan));
        return 1;
    });
}

// Takes the number from the first row returned and leaves activity.asln untouched when there is
// none.
int CVuvidovurDb::LoadAssignmentLine(ActivityRec &activity)
{
    return Guarded(QStringLiteral("LoadAssignmentLine"), [&] {
        odbc::Recordset line = Query(writesql::AssignmentLineNumber(m_dialect, activity.orno, activity.acln));
        if (!line.next())
            return 0;
        activity.asln = TextToInt(line.text("asln").value);
        return 1;
    });
}

// --- Assignment lines ---

int CVuvidovurDb::GetAndUpdateAssignments(const ActivityRec &line)
{
    return GuardedWrite(QStringLiteral("GetAndUpdateAssignments"), [&] {
        // One time is used for the deletions and for the line's own entry.
        const QString changeTime = changelogsql::CurrentChangeTime();
        // The ERP gives a removed line's number anew: a line of that number that this copy
        // still holds on another activity is gone from there, and the line is written whole as
        // the ERP holds it.
        DeleteLinesLogged(writesql::LineOnOtherActivityCondition(m_dialect, line.orno, line.asln, line.acln),
                          changeTime);
        const ChangeLogKey key = ChangeLogKey::AssignmentLine(line.orno, line.asln, line.acln);
        if (ExecuteWrite(writesql::AssignmentLineUpdate(m_dialect, line)) > 0) {
            WriteChangeLog(key, kUpdated, changeTime);
            // Carries this line's planned times to the other lines of the activity too, and logs
            // them. An inserted line does not do this.
            WriteAssignmentTimes(line);
        } else {
            ExecuteWrite(writesql::AssignmentLineInsert(m_dialect, line));
            WriteChangeLog(key, kInserted, changeTime);
        }
        return 1;
    });
}

// Assigns an engineer to a line and moves the line if acln is new.
int CVuvidovurDb::GetAndUpdate(const QString &orno, qint32 asln, qint32 acln, const QString &emno)
{
    // A new line takes the activity's planned start and finish; unknown ones stay NULL.
    ActivityRec activity;
    activity.orno = orno;
    activity.acln = acln;
    activity.pstm = core::OleDateTime::null();
    activity.pftm = core::OleDateTime::null();
    // The result is not checked: without a stored activity the two times keep the null set above.
    LoadActivity(activity);
    return GuardedWrite(QStringLiteral("GetAndUpdate"), [&] {
        const QString changeTime = changelogsql::CurrentChangeTime();
        // A line that moves to another activity leaves its former one: the other boards learn
        // of both.
        for (const ChangeLogKey &former : LineKeys(writesql::LineOnOtherActivityCondition(m_dialect, orno, asln, acln)))
            WriteChangeLog(former, kDeleted, changeTime);
        const ChangeLogKey key = ChangeLogKey::AssignmentLine(orno, asln, acln);
        if (ExecuteWrite(writesql::AssignmentEngineerUpdate(m_dialect, orno, asln, acln, emno)) > 0) {
            WriteChangeLog(key, kUpdated, changeTime);
        } else {
            ExecuteWrite(
                writesql::AssignmentEngineerInsert(m_dialect, orno, asln, acln, emno, activity.pstm, activity.pftm));
            WriteChangeLog(key, kInserted, changeTime);
        }
        return 1;
    });
}

// Logs the deletion and returns true even if no such line was stored.
bool CVuvidovurDb::Delete(const ActivityRec &line)
{
    return GuardedWrite(QStringLiteral("Delete"), [&] {
        ExecuteWrite(writesql::AssignmentLineDelete(m_dialect, line));
        WriteChangeLog(ChangeLogKey::AssignmentLine(line.orno, line.asln, line.acln), kDeleted,
                       changelogsql::CurrentChangeTime());
        return 1;
    });
}

std::vector<ChangeLogKey> CVuvidovurDb::LineKeys(const QString &condition)
{
    return ReadAssignmentLineKeys(writesql::AssignmentLinesKeys(condition));
}

// Keys are collected before the DELETE, since afterwards the condition would find nothing to log.
// Both statements use the same condition text and must run in the caller's transaction.
void CVuvidovurDb::DeleteLinesLogged(const QString &condition, const QString &changeTime)
{
    const std::vector<ChangeLogKey> lines = LineKeys(condition);
    if (lines.empty())
        return;
    ExecuteWrite(writesql::AssignmentLinesDelete(condition));
    for (const ChangeLogKey &line : lines)
        WriteChangeLog(line, kDeleted, changeTime);
}

// Returns 1 also when no line met the condition; the tag names the calling operation.
int CVuvidovurDb::DeleteLines(const QString &tag, const QString &condition)
{
    return GuardedWrite(tag, [&] {
        DeleteLinesLogged(condition, changelogsql::CurrentChangeTime());
        return 1;
    });
}

// With an acln of zero or less this covers the lines of the whole order.
bool CVuvidovurDb::DeleteAllAssignments(const QString &orno, qint32 acln)
{
    return DeleteLines(QStringLiteral("DeleteAllAssignments"), writesql::OrderLinesCondition(m_dialect, orno, acln));
}

// Removes one engineer's lines from an activity, or from the whole order when acln is zero or
// less.
int CVuvidovurDb::DeleteEngineer(const QString &orno, qint32 acln, const QString &emno)
{
    return DeleteLines(QStringLiteral("DeleteEngineer"), writesql::EngineerLinesCondition(m_dialect, orno, acln, emno));
}

} // namespace vuvidovur::database
