/*
 * Builds the SQL text of an incremental refresh and decides whether such a refresh may be used; no
 * statement is run here. The two large builders, LatestOrders and LatestActivities, work alike:
 * status terms first, then a select with its joins for the dialect, then the change-log condition,
 * the engineer condition, the status group and the date window. The engineer and window helpers
 * bring their own leading AND and return nothing when they do not apply, so they can be appended
 * unconditionally. An empty statement means that no status is selected, and a caller has to test
 * for it before running anything.
 */
#include "vuvidovur/database/latestsql.h"

#include "vuvidovur/database/changelogsql.h"
#include "vuvidovur/database/sqlparts.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/usersettings.h"

#include <QDateTime>

namespace vuvidovur::database {

using namespace records;

using core::OleDateTime;

namespace latestsql {

namespace {

// tssoc206 columns named one by one, so that the line closes the row whatever else the table
// holds.
const QString kAssignmentLineColumns =
    QStringLiteral("tssoc206.orno, tssoc206.asln, tssoc206.acln, tssoc206.emno, tssoc206.dltm, tssoc206.actm, "
                   "tssoc206.rjtm, tssoc206.pstm, tssoc206.pftm, tssoc206.astm, tssoc206.aftm, tssoc206.jctm, "
                   "tssoc206.ltct");

// One bound of the window: type 1 compares the column with a date-time literal, type 2 the
// column's text with a quoted text.
QString Bound(const SqlDialect &dialect, const QString &column, const QString &comparison, const QString &text)
{
    // SQL Server compares real date-times. The other dialect compares texts, which gives time
    // order only while the column's format and dialect.day() both run from year to second with
    // fixed widths, so the two must change together.
    if (dialect.isSqlServer())
        return column + comparison + changelogsql::ChangeTimeLiteral(dialect, text);
    return dialect.datePrefix() + column + dialect.dateSuffix() + comparison + PlainTextLiteral(text);
}

// The set bounds of the settings' window: the start on `startColumn` from 00:00:00 of its day,
// the end on `endColumn` up to 23:59:59 of its day.
QStringList WindowBounds(const SqlDialect &dialect, const UserSettingsRec &settings, const QString &startColumn,
                         const QString &endColumn)
{
    // The bounds are independent: one open end leaves a single bound, two open ends leave an empty
    // list, which Window turns into no condition at all.
    QStringList bounds;
    if (!IsOpenWindowEnd(settings.pbst))
        bounds << Bound(dialect, startColumn, QStringLiteral(" >= "),
                        dialect.day(settings.pbst) + QStringLiteral(" 00:00:00"));
    // The end counts its whole day: with an end of 5 March, a start at 17:00 on 5 March still
    // passes, and one at 00:00:00 on 6 March does not.
    if (!IsOpenWindowEnd(settings.pbet))
        bounds << Bound(dialect, endColumn, QStringLiteral(" <= "),
                        dialect.day(settings.pbet) + QStringLiteral(" 23:59:59"));
    return bounds;
}

// " AND (<inside> OR (<bounds>))", or nothing when the window has no bound.
QString Window(const QStringList &bounds, const QString &inside)
{
    // Without this exit the text would hold an empty pair of parentheses, which is not valid SQL.
    if (bounds.isEmpty())
        return {};
    // A comparison with NULL is not true in SQL, so rows without a date survive only through
    // `inside`. The outer parentheses keep its OR from cancelling the conditions before it.
    return QStringLiteral(" AND (") + inside + QStringLiteral(" OR (") + bounds.join(QStringLiteral(" AND "))
           + QStringLiteral("))");
}

// An order or activity that was deleted has no row left in the table the statements select from,
// so a 'D' entry of its own log could not bring it back.
const QString kWritten = QStringLiteral("('U','I')");
// An activity whose line was removed changed too: it may have lost its last engineer.
const QString kWrittenOrRemoved = QStringLiteral("('U','I','D')");

// "(<log>.action IN <actions> AND <log>.time >= since)"
QString ChangedSince(const SqlDialect &dialect, const QString &log, const QString &actions, const QString &since)
{
    // The parentheses let LatestActivities join several of these with OR. Where an outer join
    // found no log row, action and time are NULL and the condition is not true.
    return QStringLiteral("(") + log + QStringLiteral(".action IN ") + actions + QStringLiteral(" AND ") + log
           + QStringLiteral(".time >= ") + changelogsql::ChangeTimeLiteral(dialect, since) + QLatin1Char(')');
}

// " AND (<column> IN (<engineers>) OR ... OR <queued>)": the listed engineers' work, and the
// work the unassigned queue holds (no engineer, or an interrupted order), which no listed
// engineer names. Without engineers (the views by configuration and by object), no condition.
QString ShownOrQueued(const QStringList &engineers, const QStringList &engineerColumns, const QString &queued)
{
    // This also keeps EngineerList from being called with an empty list, which would give "()", a
    // list SQL rejects.
    if (engineers.isEmpty())
        return {};
    QStringList conditions;
    // Each column gets the full list, so a match in one of them is enough. At least one column
    // must be passed, or the text would begin with a bare OR.
    for (const QString &column : engineerColumns)
        conditions << column + QStringLiteral(" IN ") + EngineerList(engineers);
    // For engineer E1 and the columns A and B this gives " AND (A IN ('E1') OR B IN ('E1') OR
    // <queued>)". `queued` may itself be a chain of OR terms, because everything inside the
    // parentheses is joined by OR.
    return QStringLiteral(" AND (") + conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" OR ") + queued
           + QLatin1Char(')');
}

} // namespace

// One disqualifying copy is enough to refuse; an empty list allows the refresh. The arguments and
// the copies must all be in UTC, since they are compared directly.
bool IncrementalRefreshAllowed(const std::vector<FullCopy> &copies, const OleDateTime &lastRefreshUtc,
                               const OleDateTime &nowUtc)
{
    for (const FullCopy &copy : copies) {
        // A copy without a valid start, or one that starts after now, has no say yet.
        if (!copy.start.isValid() || nowUtc < copy.start)
            continue;
        // For a copy from 10:00 to 10:20, a last refresh at 10:10 refuses, while one at exactly
        // 10:20 passes because the comparison is strict.
        if (!copy.finish.isValid() || lastRefreshUtc < copy.finish)
            return false;
    }
    return true;
}

OleDateTime ToUtc(const OleDateTime &local)
{
    // The seconds since the epoch carry the instant from one zone to the other. Qt::UTC is
    // essential: without it Qt would break the seconds down in local time again. At two hours
    // ahead of UTC, 14:30 becomes 12:30.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(OleDateToTime(local), Qt::UTC);
    const QDate date = utc.date();
    const QTime time = utc.time();
    return OleDateTime::fromParts(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

QString InUse(const QString &table)
{
    // The table name is data here, compared with a column, so it is quoted as a text.
    return QStringLiteral("SELECT tstables.in_use FROM tstables WHERE tstables.tablename = ") + PlainTextLiteral(table);
}

QString Interruption(const QString &orno)
{
    // Reads the same flag that LatestOrders and LatestActivities compare with 1 to put work in the
    // unassigned queue.
    return QStringLiteral("SELECT tssoc200.ityn FROM tssoc200 WHERE tssoc200.orno = ") + PlainTextLiteral(orno);
}

QString FullCopies(int mode)
{
    // The columns come in the order of FullCopy's fields. The rows have no set order, which does
    // not matter to IncrementalRefreshAllowed.
    QString sql = QStringLiteral("SELECT tsfullsyncs.starttime, tsfullsyncs.finishtime FROM tsfullsyncs ");
    if (mode == 1)
        sql += QStringLiteral("WHERE tsfullsyncs.tablename = 'tssoc200'");
    return sql;
}

QString ChangeLogSince(const SqlDialect &dialect, const QString &table, const QString &since)
{
    // `table` enters the statement as an identifier, not as a quoted value, so it must be the
    // exact name of a log table that has a time column.
    const QString time = table + QStringLiteral(".time");
    // At or after: a change written in the second of the last refresh came after it as often
    // as not, and reading a change twice costs nothing.
    QString sql = QStringLiteral("SELECT ") + table + QStringLiteral(".* FROM ") + table + QStringLiteral(" WHERE ")
                  + time + QStringLiteral(" >= ");
    sql += dialect.isSqlServer() ? PlainTextLiteral(since) : changelogsql::ChangeTimeLiteral(dialect, since);
    // Rows with the same time have no defined order among themselves.
    return sql + QStringLiteral(" ORDER BY ") + time;
}

QString ActivitiesOfChangedOrders(const SqlDialect &dialect, const QString &since)
{
    // Each log row pairs with each activity of its order: two changes to an order with three
    // activities give six rows. The sort puts the repeats of one activity together but does not
    // order them by time. The action is not filtered, and an order without activities gives no
    // row.
    return QStringLiteral("SELECT tssoc210.orno, tssoc210.acln, tssoc200_audit.action FROM tssoc210, tssoc200_audit "
                          "WHERE tssoc200_audit.orno = tssoc210.orno AND tssoc200_audit.time >= ")
           + (dialect.isSqlServer() ? PlainTextLiteral(since) : changelogsql::ChangeTimeLiteral(dialect, since))
           + QStringLiteral(" ORDER BY tssoc210.orno, tssoc210.acln");
}

QString EngineerList(const QStringList &engineers)
{
    // Only trailing blanks go; leading ones stay part of the code. The list must not be empty,
    // which ShownOrQueued checks before calling.
    QStringList literals;
    for (const QString &engineer : engineers)
        literals << PlainTextLiteral(TrimTrailingBlanks(engineer));
    return QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The join with the log gives one row per matching log entry and nothing removes repeats, so an
// order changed twice since then comes back twice and the reader has to accept that.
QString LatestOrders(const SqlDialect &dialect, const UserSettingsRec &settings, const QString &since,
                     const QStringList &engineers)
{
    const QStringList statuses = sqlparts::StatusTerms(settings, QStringLiteral("tssoc200.osta"));
    if (statuses.isEmpty())
        return {};
    QString sql;
    if (dialect.isSqlServer()) {
        // After the order and address columns come five texts: the names for teca, tecb and tecr,
        // the object engineer's name and the configuration's description. Readers by position
        // depend on that order. The MIN subquery ties the order to its first activity only, so its
        // other activities do not multiply the row.
        sql = QStringLiteral(" SELECT tssoc200.*, tccom130.*,ISNULL(x.dsca,''),ISNULL(y.dsca,''),ISNULL(z.dsca,''),"
                             " ISNULL(tsmdm140.dsca,''), ISNULL(tscfg220.dsca,'')"
                             " FROM tssoc200 LEFT JOIN tccom130 ON tccom130.cadr = tssoc200.lcad"
                             " LEFT OUTER JOIN tscfg220 ON tssoc200.ccfg = tscfg220.ccfg "
                             " LEFT OUTER JOIN tsmdm140 x ON tscfg220.teca = x.emno "
                             " LEFT OUTER JOIN tsmdm140 y ON tscfg220.tecb = y.emno "
                             " LEFT OUTER JOIN tsmdm140 z ON tscfg220.tecr = z.emno "
                             " LEFT OUTER JOIN tssoc210 ON "
                             " (tssoc210.orno = tssoc200.orno AND tssoc210.acln = (SELECT MIN(tssoc210.acln) FROM "
                             "tssoc210 WHERE tssoc210.orno = tssoc200.orno)) "
                             " LEFT OUTER JOIN tscfg200 ON (tssoc210.ccfg = tscfg200.ccfg AND tssoc210.crob ="
                             " tscfg200.crob AND tssoc210.oseq = tscfg200.oseq)"
                             " LEFT OUTER JOIN tsmdm140 ON tscfg200.emno = tsmdm140.emno"
                             " INNER JOIN tssoc200_audit ON tssoc200_audit.orno = tssoc200.orno "
                             " WHERE ");
    } else {
        // Here the row holds the order's own columns only, without address, names or description.
        sql = QStringLiteral(" SELECT tssoc200.* FROM tssoc200, tssoc200_audit"
                             " WHERE tssoc200.orno = tssoc200_audit.orno AND ");
    }
    // Both selects end ready for a condition, one on WHERE and one on AND, so the change condition
    // follows without a connector.
    sql += ChangedSince(dialect, QStringLiteral("tssoc200_audit"), kWritten, since);
    // A database that reads '' as NULL, as Oracle does, would never find a column equal to it, so
    // a single blank stands for no engineer there.
    const QString noEngineer = dialect.isSqlServer() ? QStringLiteral("''") : QStringLiteral("' '");
    sql += ShownOrQueued(engineers, {QStringLiteral("tssoc200.emno")},
                         QStringLiteral("tssoc200.emno IS NULL OR tssoc200.emno = ") + noEngineer
                             + QStringLiteral(" OR tssoc200.ityn = 1"));
    sql += sqlparts::StatusGroup(statuses);
    // Both bounds test the same column, so the order's planned start itself must lie between them.
    sql += Window(WindowBounds(dialect, settings, QStringLiteral("tssoc200.pstm"), QStringLiteral("tssoc200.pstm")),
                  QStringLiteral("tssoc200.pstm IS NULL"));
    return sql + QStringLiteral(" ORDER BY tssoc200.pstm ");
}

QString LatestActivities(const SqlDialect &dialect, const UserSettingsRec &settings, const QString &since,
                         const QStringList &engineers)
{
    // The status tested is the activity's own, not that of its order.
    const QStringList statuses = sqlparts::StatusTerms(settings, QStringLiteral("tssoc210.asta"));
    if (statuses.isEmpty())
        return {};
    QString sql;
    if (dialect.isSqlServer()) {
        // DISTINCT is needed because the three log joins multiply rows: two activity entries and
        // three order entries would repeat one line six times. An activity with two assignment
        // lines still gives two rows, as their columns differ. Aliases a, b and c are the
        // addresses of the object, the configuration and the order, five columns each, in that
        // order.
        sql = QStringLiteral(" SELECT DISTINCT tssoc210.*, tssoc200.blyn, tssoc200.emer, tssoc200.lcad, tssoc200.stna,"
                             " tssoc200.ccfg, tscfg220.cadr, tscfg200.cdel, a.nama, a.namc, a.hono, a.name, a.pstc,"
                             " b.nama,b.namc,b.hono,b.name,b.pstc, c.nama, c.namc, c.hono, c.name, c.pstc, ")
              + kAssignmentLineColumns
              + QStringLiteral(
                  " FROM tssoc210"
                  " LEFT OUTER JOIN tssoc206 ON (tssoc206.orno = tssoc210.orno AND tssoc206.acln = tssoc210.acln) "
                  " LEFT OUTER JOIN tssoc200 ON tssoc210.orno = tssoc200.orno "
                  " LEFT OUTER JOIN tscfg220 ON tssoc210.ccfg = tscfg220.ccfg "
                  " LEFT OUTER JOIN tscfg200 ON (tssoc210.ccfg = tscfg200.ccfg AND tssoc210.crob = tscfg200.crob"
                  " AND tssoc210.oseq = tscfg200.oseq) "
                  " LEFT OUTER JOIN tccom130 a ON a.cadr = tscfg200.cdel "
                  " LEFT OUTER JOIN tccom130 b ON b.cadr = tscfg220.cadr "
                  " LEFT OUTER JOIN tccom130 c ON c.cadr = tssoc200.lcad ");
    } else {
        // No assignment column is selected here, so DISTINCT reduces an activity with several
        // lines to one row; the joins serve the conditions below.
        sql = QStringLiteral(
            " SELECT DISTINCT tssoc210.* FROM tssoc210"
            " LEFT OUTER JOIN tssoc206 ON (tssoc206.orno = tssoc210.orno AND tssoc206.acln = tssoc210.acln) "
            " LEFT OUTER JOIN tssoc200 ON tssoc210.orno = tssoc200.orno ");
    }
    // An order's change (its interruption, say) changes where its activities belong.
    sql += QStringLiteral(" LEFT OUTER JOIN tssoc210_audit ON (tssoc210_audit.orno = tssoc210.orno "
                          " AND tssoc210_audit.acln = tssoc210.acln) "
                          " LEFT OUTER JOIN tssoc206_audit ON (tssoc206_audit.orno = tssoc210.orno "
                          " AND tssoc206_audit.acln = tssoc210.acln) "
                          " LEFT OUTER JOIN tssoc200_audit ON tssoc200_audit.orno = tssoc210.orno "
                          " WHERE (");
    // The line log is matched by order and activity, not by the line itself, which is how a
    // removed line is still noticed. The last parenthesis closes the one opened after WHERE;
    // without it the later AND conditions would bind to the last OR term only.
    sql += ChangedSince(dialect, QStringLiteral("tssoc210_audit"), kWritten, since) + QStringLiteral(" OR ")
           + ChangedSince(dialect, QStringLiteral("tssoc206_audit"), kWrittenOrRemoved, since) + QStringLiteral(" OR ")
           + ChangedSince(dialect, QStringLiteral("tssoc200_audit"), kWritten, since) + QLatin1Char(')');
    // The order's engineer or the line's engineer may match. A NULL tssoc206.orno means the outer
    // join found no line, so nobody is assigned.
    sql += ShownOrQueued(engineers, {QStringLiteral("tssoc200.emno"), QStringLiteral("tssoc206.emno")},
                         QStringLiteral("tssoc206.orno IS NULL OR tssoc200.ityn = 1"));
    sql += sqlparts::StatusGroup(statuses);
    // The start is tested on the activity and the end on its line. Without a line the end column
    // is NULL and could not pass, so NOT EXISTS lets such an activity in whatever its planned
    // start. The alias `line` keeps the subquery apart from the joined tssoc206.
    sql += Window(WindowBounds(dialect, settings, QStringLiteral("tssoc210.pstm"), QStringLiteral("tssoc206.pstm")),
                  QStringLiteral("tssoc210.pstm IS NULL OR NOT EXISTS(SELECT line.orno FROM tssoc206 line WHERE "
                                 "line.orno = tssoc210.orno AND line.acln = tssoc210.acln)"));
    // With DISTINCT the sort column must be among the selected ones; tssoc210.* provides it.
    return sql + QStringLiteral(" ORDER BY tssoc210.pstm ");
}

} // namespace latestsql

} // namespace vuvidovur::database
