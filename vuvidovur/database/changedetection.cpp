// Change detection: running and full copies, the change-log rows since the last refresh and
// the orders and activities changed since then.

#include "vuvidovur/database/vuvidovurdb.h"

#include "vuvidovur/database/bindings.h"
#include "vuvidovur/database/changelogsql.h"
#include "vuvidovur/database/fieldreads.h"
#include "vuvidovur/database/latestsql.h"
#include "vuvidovur/records/audit.h"
#include "vuvidovur/records/conversions.h"

namespace vuvidovur::database {

using namespace records;

// Reduces the answer to a strict flag: the first column is converted from text to a number, and 1
// gives 1 while a 0, 2 or other number gives 0. RequireRow runs first because the column can only
// be read once there is a current row.
int CVuvidovurDb::CheckInUse(const QString &table)
{
    return Guarded(QStringLiteral("CheckInUse"), [&] {
        odbc::Recordset recordset = Query(latestsql::InUse(table), SqlKind::Plain);
        fieldreads::RequireRow(recordset);
        return TextToInt(fieldreads::RequiredText(recordset, 1)) == 1 ? 1 : 0;
    });
}

// Unlike CheckInUse, hands back the number in the first column as it stands, so callers must be
// ready for values other than 0 and 1.
int CVuvidovurDb::GetInterruptionFromOrder(const QString &orno)
{
    return Guarded(QStringLiteral("GetInterruptionFromOrder"), [&] {
        odbc::Recordset recordset = Query(latestsql::Interruption(orno), SqlKind::Plain);
        fieldreads::RequireRow(recordset);
        return TextToInt(fieldreads::RequiredText(recordset, 1));
    });
}

// Gathers a pair of optional dates per copy row, then leaves the decision to
// IncrementalRefreshAllowed. The result is 1 when an incremental refresh is allowed and 0
// otherwise; with no rows the decision is made on an empty vector.
int CVuvidovurDb::CheckLogTableForChangedData(int mode, const core::OleDateTime &lastRefresh)
{
    return Guarded(QStringLiteral("CheckLogTableForChangedData"), [&] {
        std::vector<latestsql::FullCopy> copies;
        odbc::Recordset recordset = Query(latestsql::FullCopies(mode), SqlKind::Plain);
        while (recordset.next())
            copies.push_back({fieldreads::OptionalDate(recordset, 1), fieldreads::OptionalDate(recordset, 2)});
        // Both the last refresh and the present moment are converted from local time to UTC before
        // they are compared. The clock is read after the rows have been fetched, so a slow query
        // does not make "now" too early.
        return latestsql::IncrementalRefreshAllowed(copies, latestsql::ToUtc(lastRefresh),
                                                    latestsql::ToUtc(core::OleDateTime::currentLocal()))
                   ? 1
                   : 0;
    });
}

// Derives the row shape from the table name: the order log has no acln column, so it is read
// without one, while tssoc210_audit and tssoc206_audit are read with it.
void CVuvidovurDb::ReadChangeLog(const QString &table, const QString &since, CAuditList &list)
{
    ReadChangeLogRows(latestsql::ChangeLogSince(m_dialect, table, since),
                      table != changelogsql::TableName(changelogsql::ChangeLogTable::Orders), list);
}

void CVuvidovurDb::ReadChangeLogRows(const QString &sql, bool byActivity, CAuditList &list)
{
    odbc::Recordset recordset = Query(sql);
    // Column positions are looked up by name once, before the loop. The 0 for acln is only a
    // placeholder: that position is used solely when byActivity is set, and the statement must
    // then return an acln column.
    const int orno = recordset.position("orno");
    const int action = recordset.position("action");
    const int acln = byActivity ? recordset.position("acln") : 0;
    while (recordset.next()) {
        AuditRec entry;
        entry.orno = recordset.text(orno).value;
        entry.action = recordset.text(action).value;
        // Rows of assignment lines name their activity: the board looks entries up by order
        // and activity line.
        if (byActivity)
            entry.acln = TextToInt(recordset.text(acln).value);
        list.Add(std::move(entry));
    }
}

int CVuvidovurDb::GetOrderAuditList(CAuditList &list, const core::OleDateTime &since)
{
    return Guarded(QStringLiteral("GetOrderAuditList"), [&] {
        ReadChangeLog(changelogsql::TableName(changelogsql::ChangeLogTable::Orders), changelogsql::UtcText(since),
                      list);
        return 1;
    });
}

int CVuvidovurDb::GetActivityAuditList(CAuditList &list, const core::OleDateTime &since)
{
    return Guarded(QStringLiteral("GetActivityAuditList"), [&] {
        // Converted once, so that the three reads below share exactly the same lower bound. Each
        // read adds to the same list, which is not emptied here, so entries already in it stay.
        const QString utcSince = changelogsql::UtcText(since);
        ReadChangeLog(changelogsql::TableName(changelogsql::ChangeLogTable::Activities), utcSince, list);
        ReadChangeLog(changelogsql::TableName(changelogsql::ChangeLogTable::AssignmentLines), utcSince, list);
        // An order's change (its interruption, say) moves its activities between chart and queue.
        ReadChangeLogRows(latestsql::ActivitiesOfChangedOrders(m_dialect, utcSince), true, list);
        return 1;
    });
}

int CVuvidovurDb::GetLatestOrders(CServiceOrderList &list, const UserSettingsRec &settings,
                                  const core::OleDateTime &since, const QStringList &engineers)
{
    const QString sql = latestsql::LatestOrders(m_dialect, settings, changelogsql::UtcText(since), engineers);
    // An empty statement means there is nothing to query: the list is left untouched and the call
    // still counts as successful, returning 1.
    if (sql.isEmpty())
        return 1;
    return Guarded(QStringLiteral("GetLatestOrders"), [&] {
        ReadCompletedOrders(sql, list);
        return 1;
    });
}

int CVuvidovurDb::GetLatestActivities(CActivityList &list, const UserSettingsRec &settings,
                                      const core::OleDateTime &since, const QStringList &engineers)
{
    const QString sql = latestsql::LatestActivities(m_dialect, settings, changelogsql::UtcText(since), engineers);
    if (sql.isEmpty())
        return 1;
    return Guarded(QStringLiteral("GetLatestActivities"), [&] {
        // Each activity is handed over as an rvalue and moved into the list, so the reader must
        // not use the record after the callback returns.
        ReadAssignedActivities(sql, [&](ActivityRec &&activity) { list.Add(std::move(activity)); });
        return 1;
    });
}

} // namespace vuvidovur::database
