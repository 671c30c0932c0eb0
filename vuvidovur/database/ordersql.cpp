/*
 * Builds the SELECT texts for orders and activities; nothing is run here. Each statement function
 * first turns the settings into status terms and gives up with an empty text if there are none,
 * then joins a select part, filters and a sort order. Type 1 (SQL Server) mostly gets one wide
 * joined row, while type 2 often gets plain table rows that the loaders complete afterwards. Most
 * filter pieces open with AND, so the select part must already have a condition after WHERE.
 * Column order is a contract with the bindings that read the rows.
 */
#include "vuvidovur/database/ordersql.h"

#include "vuvidovur/database/sqlparts.h"
#include "vuvidovur/records/usersettings.h"

namespace vuvidovur::database {

using namespace records;

using core::OleDateTime;

namespace ordersql {

namespace {

// Five columns from each of the aliases a, b and c, which exist only where the three address joins
// are part of the statement. The closing blank lets FROM follow directly, and AssignedActivities
// cuts off exactly that blank.
const QString kAddressColumns = QStringLiteral("a.nama, a.namc, a.hono, a.name, a.pstc, "
                                               "b.nama, b.namc, b.hono, b.name, b.pstc, "
                                               "c.nama, c.namc, c.hono, c.name, c.pstc ");

// Has to come after the joins of tscfg200, tscfg220 and tssoc200, since each ON clause refers to
// one of them. Outer joins keep the row when an address is missing.
const QString kAddressJoins = QStringLiteral("LEFT OUTER JOIN tccom130 a ON a.cadr = tscfg200.cdel "
                                             "LEFT OUTER JOIN tccom130 b ON b.cadr = tscfg220.cadr "
                                             "LEFT OUTER JOIN tccom130 c ON c.cadr = tssoc200.lcad ");

// The object is matched on all three columns. Leaving one out could match several objects and so
// multiply the activity rows.
const QString kObjectJoin = QStringLiteral("LEFT OUTER JOIN tscfg200 ON (tssoc210.ccfg = tscfg200.ccfg AND "
                                           "tssoc210.crob = tscfg200.crob AND tssoc210.oseq = tscfg200.oseq) ");

// The same table is joined three times under x, y and z, one for each engineer column of tscfg220,
// which must be joined before. The plain name tsmdm140 stays free for the engineer of the object.
const QString kConfigurationEngineerJoins = QStringLiteral("LEFT OUTER JOIN tsmdm140 x ON tscfg220.teca = x.emno "
                                                           "LEFT OUTER JOIN tsmdm140 y ON tscfg220.tecb = y.emno "
                                                           "LEFT OUTER JOIN tsmdm140 z ON tscfg220.tecr = z.emno ");

// Every column of an assignment line, named so that the line's columns close the row whatever
// else the table holds.
const QString kAssignmentLineColumns =
    QStringLiteral(", tssoc206.orno, tssoc206.asln, tssoc206.acln, tssoc206.emno, tssoc206.dltm, tssoc206.actm, "
                   "tssoc206.rjtm, tssoc206.pstm, tssoc206.pftm, tssoc206.astm, tssoc206.aftm, tssoc206.jctm, "
                   "tssoc206.ltct");

// Type 2 reads the plain activity rows of existing orders; the per-row completion adds the rest.
const QString kPlainActivitySelect =
    QStringLiteral("SELECT tssoc210.* FROM tssoc210, tssoc200 WHERE tssoc210.orno = tssoc200.orno");

// Both conditions are on tssoc200, so activity statements that use them must bring in the order
// table too.
QString OrderCentreAndArea(const UserSettingsRec &settings)
{
    return sqlparts::InCondition(QStringLiteral("tssoc200.cwoc"), sqlparts::Centres(settings))
           + sqlparts::InCondition(QStringLiteral("tssoc200.csar"), sqlparts::Areas(settings));
}

// (column IS NULL OR column >= start) AND (column IS NULL OR column <= end), for the set ends.
// `bound` turns the comparison and the day into the dialect's condition.
template<typename Bound>
QString QueueWindow(const QString &column, const OleDateTime &from, const OleDateTime &to, Bound bound)
{
    // Rows without a planned start pass both conditions, so unplanned work stays in the queue
    // whatever the window is. An open end adds no condition. `bound` is also told whether it
    // writes the start, for callers whose two ends differ.
    QStringList conditions;
    if (!IsOpenWindowEnd(from))
        conditions << QLatin1Char('(') + column + QStringLiteral(" IS NULL OR ")
                          + bound(QStringLiteral(" >= "), from, true) + QLatin1Char(')');
    if (!IsOpenWindowEnd(to))
        conditions << QLatin1Char('(') + column + QStringLiteral(" IS NULL OR ")
                          + bound(QStringLiteral(" <= "), to, false) + QLatin1Char(')');
    return sqlparts::AndGroup(conditions);
}

// Orders: whole days. Type 1 compares with a date literal (midnight of the day), type 2
// compares the column's day text.
QString OrderQueueWindow(const SqlDialect &dialect, const OleDateTime &from, const OleDateTime &to)
{
    return QueueWindow(QStringLiteral("tssoc200.pstm"), from, to,
                       [&](const QString &comparison, const OleDateTime &value, bool) {
                           // On type 2 the column is cut down to its day as text. Year-month-day
                           // text of fixed width sorts like the dates themselves, provided the day
                           // text has the same form. The format literal below also closes the call
                           // that the prefix opens.
                           const QString day = dialect.day(value);
                           if (dialect.isSqlServer())
                               return QStringLiteral("tssoc200.pstm") + comparison + dialect.datePrefix()
                                      + QStringLiteral(" '") + day + QLatin1Char('\'') + dialect.dateSuffix();
                           return dialect.datePrefix() + QStringLiteral(" tssoc200.pstm, 'yyyy-mm-dd')") + comparison
                                  + QLatin1Char('\'') + day + QLatin1Char('\'');
                       });
}

// Activities: from 00:00:00 of the start day to 23:59:59 of the end day.
QString ActivityQueueWindow(const SqlDialect &dialect, const OleDateTime &from, const OleDateTime &to)
{
    return QueueWindow(QStringLiteral("tssoc210.pstm"), from, to,
                       [&](const QString &comparison, const OleDateTime &value, bool start) {
                           // The times make both end days count in full: an activity planned for
                           // 15:30 on the end day lies before 23:59:59 and is kept.
                           const QString text =
                               dialect.day(value) + (start ? QStringLiteral(" 00:00:00") : QStringLiteral(" 23:59:59"));
                           if (dialect.isSqlServer())
                               return QStringLiteral("tssoc210.pstm") + comparison + dialect.dateTimePrefix()
                                      + QLatin1Char('\'') + text + QLatin1Char('\'') + dialect.dateSuffix();
                           // On type 2 it is the column that is wrapped, between prefix and
                           // suffix, and compared as text with day and time. On type 1 the column
                           // stays bare and the literal is wrapped.
                           return dialect.datePrefix() + QStringLiteral(" tssoc210.pstm ") + dialect.dateSuffix()
                                  + comparison + QLatin1Char('\'') + text + QLatin1Char('\'');
                       });
}

QString JoinedObjectSelect()
{
    // Stops before FROM because its two users start from different tables: the by-objects view
    // from tssoc210, the assigned activities from tssoc206.
    return QStringLiteral(" SELECT tssoc210.*, tssoc200.blyn, tssoc200.emer, tssoc200.lcad, tssoc200.stna, "
                          "tssoc200.ccfg, tscfg220.cadr, tscfg200.cdel, ")
           + kAddressColumns;
}

QString JoinedObjectJoins()
{
    // The order matters: tssoc200 and tscfg220 come first, then the object, then the addresses
    // that refer to all three. Here the configuration is taken from the activity, whereas
    // JoinedActivitySelect takes it from the order.
    return QStringLiteral("LEFT OUTER JOIN tssoc200 ON tssoc210.orno = tssoc200.orno "
                          "LEFT OUTER JOIN tscfg220 ON tssoc210.ccfg = tscfg220.ccfg ")
           + kObjectJoin + kAddressJoins;
}

// "(code, code, ...)" of the engineers, each quoted for the dialect.
QString EngineerList(const SqlDialect &dialect, const QStringList &engineers)
{
    // The codes 7 and 12 give a bracketed list of two quoted texts with a comma between them. No
    // codes would give empty brackets, which is not valid SQL, so both callers return before that.
    QStringList quoted;
    quoted.reserve(engineers.size());
    for (const QString &engineer : engineers)
        quoted << dialect.text(engineer);
    return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The planned, uninterrupted orders of the engineers `engineers` names (a condition opening the
// WHERE clause), by planned start.
QString AssignedOrders(const SqlDialect &dialect, const QString &engineers, const UserSettingsRec &settings,
                       const OleDateTime &from, const OleDateTime &to)
{
    const QStringList statuses = sqlparts::StatusTerms(settings, QStringLiteral("tssoc200.osta"));
    if (statuses.isEmpty())
        return {};
    // The suffix completes each TO_CHAR call below, including its closing bracket.
    const QString &suffix = dialect.dateSuffix();
    QString sql = QStringLiteral("SELECT tssoc200.orno,tssoc200.ccfg, tssoc200.ordt, tssoc200.osta, tssoc200.cwoc, "
                                 "tssoc200.csar,"
                                 "tssoc200.emno, tssoc200.blyn, tssoc200.emer, tssoc200.ityn, tssoc200.crit, "
                                 "tssoc200.ordu, ");
    // Both branches must list the same 29 columns in the same order, because one binding reads the
    // rows of either dialect. Type 2 differs only in fetching the planned and actual times as
    // text.
    if (dialect.isSqlServer()) {
        sql += QStringLiteral("tssoc200.tvdu, tssoc200.pstm, tssoc200.pftm, tssoc200.estm, tssoc200.lftm, "
                              "tssoc200.otim, ");
        sql += QStringLiteral("tssoc200.appo, tssoc200.rsrp, tssoc200.ract, ");
        sql += QStringLiteral("tssoc200.tstm,tssoc200.astm, tssoc200.aftm, tssoc200.stna, tssoc200.lcad, ");
        sql += QStringLiteral("tccom130.nama, tccom130.name, tccom130.pstc FROM tssoc200 LEFT OUTER JOIN tccom130 ON "
                              "tssoc200.lcad = tccom130.cadr WHERE ");
    } else {
        sql += QStringLiteral("tssoc200.tvdu, TO_CHAR(tssoc200.pstm") + suffix
               + QStringLiteral(", TO_CHAR(tssoc200.pftm") + suffix + QStringLiteral(", TO_CHAR(tssoc200.estm") + suffix
               + QStringLiteral(", TO_CHAR(tssoc200.lftm") + suffix + QStringLiteral(", tssoc200.otim, ");
        sql += QStringLiteral("tssoc200.appo, tssoc200.rsrp, tssoc200.ract, ");
        sql += QStringLiteral("TO_CHAR(tssoc200.tstm") + suffix + QStringLiteral(", TO_CHAR(tssoc200.astm") + suffix
               + QStringLiteral(", TO_CHAR(tssoc200.aftm") + suffix
               + QStringLiteral(", tssoc200.stna, tssoc200.lcad, ");
        // The (+) marks an outer join, as the LEFT OUTER JOIN does on type 1: an order without an
        // address row is still returned.
        sql += QStringLiteral("tccom130.nama, tccom130.name, tccom130.pstc FROM tssoc200, tccom130 "
                              "WHERE tssoc200.lcad = tccom130.cadr(+) AND ");
    }
    // Type 1 ends in WHERE and type 2 in AND at this point, so `engineers` must be a condition
    // without a leading AND and must not be empty.
    sql += engineers;
    sql += sqlparts::StatusGroup(statuses);
    sql += sqlparts::LiteralWindow(dialect, QStringLiteral("tssoc200.pstm"), from, to);
    // Keeps unplanned orders out whatever the window is. With the ityn test below, this mirrors
    // the unassigned queue, which takes orders that have no planned start or have ityn = 1.
    sql += QStringLiteral(" AND tssoc200.pstm IS NOT NULL  ");
    sql += QStringLiteral(" AND tssoc200.ityn = 0 ");
    sql += QStringLiteral(" ORDER BY tssoc200.pstm ");
    return sql;
}

// The assignment lines of the engineers `engineers` names (an AND condition on tssoc206.emno)
// with their activities, by planned start.
QString AssignedActivities(const SqlDialect &dialect, const QString &engineers, const UserSettingsRec &settings,
                           const OleDateTime &from, const OleDateTime &to)
{
    const QStringList statuses = sqlparts::StatusTerms(settings, QStringLiteral("tssoc210.asta"));
    if (statuses.isEmpty())
        return {};
    QString sql;
    if (dialect.isSqlServer()) {
        // The chop removes the blank that ends the address columns, so the comma of the line
        // columns follows c.pstc directly. If that blank were dropped from the constant, the last
        // letter of the column name would be cut instead.
        sql = JoinedObjectSelect().chopped(1) + kAssignmentLineColumns + QStringLiteral(" FROM tssoc206")
              + QStringLiteral(" LEFT OUTER JOIN tssoc210 ON (tssoc206.orno = tssoc210.orno AND tssoc206.acln = "
                               "tssoc210.acln) ")
              + QStringLiteral(" LEFT OUTER JOIN tssoc200 ON tssoc210.orno = tssoc200.orno ")
              + QStringLiteral(" LEFT OUTER JOIN tscfg220 ON tssoc210.ccfg = tscfg220.ccfg ")
              + QStringLiteral(" LEFT OUTER JOIN tscfg200 ON (tssoc210.ccfg = tscfg200.ccfg AND tssoc210.crob = "
                               "tscfg200.crob")
              + QStringLiteral(" AND tssoc210.oseq = tscfg200.oseq) ")
              + QStringLiteral(" LEFT OUTER JOIN tccom130 a ON a.cadr = tscfg200.cdel ")
              + QStringLiteral(" LEFT OUTER JOIN tccom130 b ON b.cadr = tscfg220.cadr ")
              + QStringLiteral(" LEFT OUTER JOIN tccom130 c ON c.cadr = tssoc200.lcad ")
              + QStringLiteral(" WHERE 1 = 1") + engineers
              + QStringLiteral(" AND tssoc200.orno = tssoc206.orno ") + QStringLiteral(" AND tssoc200.ityn = 0 ");
    } else {
        // This WHERE already holds conditions, so `engineers` must start with AND here, unlike in
        // AssignedOrders. As on type 1, the result has one row for each assignment line, so an
        // activity with two matching lines comes twice.
        sql = QStringLiteral(" SELECT tssoc210.*")
              + QStringLiteral(" FROM tssoc210, tssoc200, tssoc206 WHERE "
                               "tssoc210.orno = tssoc200.orno ")
              + QStringLiteral(" AND tssoc206.orno = tssoc200.orno AND tssoc206.acln = tssoc210.acln ")
              + engineers
              + QStringLiteral(" AND tssoc200.ityn = 0 ");
    }
    // The status is that of the activity, not of the order.
    sql += sqlparts::StatusGroup(statuses);
    // The window tests the planned start of the assignment line, while the sort below uses that of
    // the activity. The two may differ for an activity that is split over several lines.
    sql += sqlparts::DayWindow(dialect, QStringLiteral("tssoc206.pstm"), from, to);
    sql += QStringLiteral(" AND tssoc206.pstm IS NOT NULL  ");
    sql += QStringLiteral(" ORDER BY tssoc210.pstm ");
    return sql;
}

} // namespace

QString NamedOrderColumns()
{
    // Kept in step with the column lists in AssignedOrders, since the rows of both go through the
    // same binding.
    return QStringLiteral(" SELECT tssoc200.orno,tssoc200.ccfg, tssoc200.ordt, tssoc200.osta, tssoc200.cwoc, "
                          "tssoc200.csar,"
                          "tssoc200.emno, tssoc200.blyn, tssoc200.emer, tssoc200.ityn, tssoc200.crit, tssoc200.ordu, "
                          "tssoc200.tvdu, tssoc200.pstm, "
                          "tssoc200.pftm, tssoc200.estm, tssoc200.lftm, tssoc200.otim, tssoc200.appo, tssoc200.rsrp, "
                          "tssoc200.ract, "
                          "tssoc200.tstm,tssoc200.astm, tssoc200.aftm, tssoc200.stna, tssoc200.lcad ,"
                          "tccom130.nama, tccom130.name, tccom130.pstc ");
}

QString JoinedActivitySelect()
{
    // Uses ISNULL with two arguments, so it is for SQL Server only. The joins build on each other:
    // x, y and z need tscfg220, and the plain tsmdm140 needs tscfg200. The closing 1 = 1 lets
    // callers append conditions that start with AND, even if some of them turn out empty.
    return QStringLiteral(" SELECT tssoc210.*, tssoc200.blyn, tssoc200.emer, tssoc200.lcad, tssoc200.stna, "
                          "tssoc200.ccfg, x.dsca, y.dsca, z.dsca, tsmdm140.dsca, ISNULL(tscfg220.dsca,''), "
                          "ISNULL(tscfg200.dsca,''), ")
           + kAddressColumns
           + QStringLiteral("FROM tssoc210 LEFT OUTER JOIN tssoc200 ON tssoc210.orno = tssoc200.orno "
                            "LEFT OUTER JOIN tscfg220 ON tssoc200.ccfg = tscfg220.ccfg ")
           + kConfigurationEngineerJoins + kObjectJoin
           + QStringLiteral("LEFT OUTER JOIN tsmdm140 ON tscfg200.emno = tsmdm140.emno ") + kAddressJoins
           + QStringLiteral("WHERE 1 = 1");
}

QString ServiceOrders(const SqlDialect &dialect, const UserSettingsRec &settings, const OleDateTime &from,
                      const OleDateTime &to)
{
    const QStringList statuses = sqlparts::StatusTerms(settings, QStringLiteral("tssoc200.osta"));
    if (statuses.isEmpty())
        return {};
    const QString centres = sqlparts::Centres(settings);
    const QString areas = sqlparts::Areas(settings);
    QString sql;
    if (dialect.isSqlServer()) {
        // Joins only the activity with the lowest acln, so an order with activities 3, 5 and 8
        // gives one row, taken through activity 3. Joining all of them would repeat the order.
        // Orders without activities remain, because the joins are outer ones.
        sql = QStringLiteral(" SELECT tssoc200.*,tccom130.*,ISNULL(x.dsca,''),ISNULL(y.dsca,''),ISNULL(z.dsca,''),"
                             "ISNULL(tsmdm140.dsca,''), ISNULL(tscfg220.dsca,'') "
                             "FROM tssoc200 LEFT JOIN tccom130 ON tccom130.cadr = tssoc200.lcad "
                             "LEFT OUTER JOIN tscfg220 ON tssoc200.ccfg = tscfg220.ccfg ")
              + kConfigurationEngineerJoins
              + QStringLiteral("LEFT OUTER JOIN tssoc210 ON "
                               "(tssoc210.orno = tssoc200.orno AND tssoc210.acln = (SELECT MIN(tssoc210.acln) FROM "
                               "tssoc210 WHERE tssoc210.orno = tssoc200.orno)) "
                               "LEFT OUTER JOIN tscfg200 ON (tssoc210.ccfg = tscfg200.ccfg AND tssoc210.crob = "
                               "tscfg200.crob AND tssoc210.oseq = tscfg200.oseq) "
                               "LEFT OUTER JOIN tsmdm140 ON tscfg200.emno = tsmdm140.emno WHERE 1 = 1 ")
              + OrderCentreAndArea(settings) + sqlparts::StatusGroup(statuses);
    } else {
        // The first condition opens the WHERE clause without AND.
        sql = QStringLiteral("SELECT tssoc200.* FROM tssoc200 WHERE ");
        // Tracks whether the next condition needs an AND. With areas but no centres, the area test
        // opens the clause and the status group gets the AND.
        bool conditionWritten = false;
        if (!centres.isEmpty()) {
            sql += QStringLiteral("tssoc200.cwoc IN ") + MakeSqlInList(centres);
            conditionWritten = true;
        }
        if (!areas.isEmpty()) {
            sql += (conditionWritten ? QStringLiteral(" AND tssoc200.csar IN ") : QStringLiteral("tssoc200.csar IN "))
                   + MakeSqlInList(areas);
            conditionWritten = true;
        }
        // With neither centres nor areas, the status group itself opens the clause. It has terms,
        // since the empty case returned above, so the window conditions that follow have something
        // to attach to.
        sql += sqlparts::StatusGroup(statuses, conditionWritten ? QStringLiteral(" AND") : QString());
    }
    sql += OrderQueueWindow(dialect, from, to);
    // One of the three tests is enough. An order that is planned and has an engineer but also ityn
    // = 1 is therefore listed here, and AssignedOrders leaves it out.
    sql += dialect.isSqlServer()
               ? QStringLiteral(" AND (tssoc200.pstm IS NULL OR tssoc200.ityn = 1 OR tssoc200.emno = '')")
               : QStringLiteral(" AND (tssoc200.pstm IS NULL OR tssoc200.ityn = 1 OR tssoc200.emno = ' ' )");
    sql += QStringLiteral(" ORDER BY tssoc200.pstm ");
    return sql;
}

QString ServiceOrdersByConfiguration(const SqlDialect &dialect, const UserSettingsRec &settings,
                                     const OleDateTime &from, const OleDateTime &to)
{
    const QStringList statuses = sqlparts::StatusTerms(settings, QStringLiteral("tssoc200.osta"));
    if (statuses.isEmpty())
        return {};
    QString sql = NamedOrderColumns();
    // Both forms keep orders without an address row and leave WHERE with a condition in place, so
    // the filters can be appended.
    sql += dialect.isSqlServer()
               ? QStringLiteral("FROM tssoc200 LEFT JOIN tccom130 ON tccom130.cadr = tssoc200.lcad WHERE 1=1 ")
               : QStringLiteral("FROM tssoc200, tccom130 WHERE tssoc200.lcad = tccom130.cadr(+) ");
    sql += OrderCentreAndArea(settings);
    sql += sqlparts::StatusGroup(statuses);
    sql += sqlparts::DayWindow(dialect, QStringLiteral("tssoc200.pstm"), from, to);
    // Sorting by configuration first brings the orders of one configuration together, each group
    // by planned start.
    sql += QStringLiteral(" ORDER BY tssoc200.ccfg, tssoc200.pstm ");
    return sql;
}

QString ServiceActivities(const SqlDialect &dialect, const UserSettingsRec &settings, const OleDateTime &from,
                          const OleDateTime &to, const ActivityViewScope &scope)
{
    const QStringList statuses = sqlparts::StatusTerms(settings, QStringLiteral("tssoc210.asta"));
    if (statuses.isEmpty())
        return {};
    // Both texts end inside a WHERE clause that already has a condition, and both include
    // tssoc200, which the centre and area filters need.
    QString sql = dialect.isSqlServer() ? JoinedActivitySelect() : kPlainActivitySelect;
    sql += OrderCentreAndArea(settings);
    sql += sqlparts::StatusGroup(statuses);
    sql += ActivityQueueWindow(dialect, from, to);
    // The order in `scope` counts only for this view type; for other types it is ignored.
    if (scope.viewType == ActivityViewScope::ActivitiesByOrder)
        sql += QStringLiteral(" AND tssoc210.orno = ") + dialect.text(scope.order);
    // The subquery matches order and activity number. If only activity 1 of an order has an
    // assignment line, activity 2 still counts as unassigned and stays in the queue.
    sql += QStringLiteral(" AND (tssoc210.pstm IS NULL OR tssoc200.ityn = 1 OR NOT EXISTS "
                          "(SELECT tssoc206.orno FROM tssoc206 WHERE tssoc206.orno = tssoc200.orno "
                          "AND tssoc206.acln = tssoc210.acln))");
    return sql;
}

QString ServiceActivitiesByObjects(const SqlDialect &dialect, const UserSettingsRec &settings,
                                   const QString &configuration, const OleDateTime &from, const OleDateTime &to)
{
    const QStringList statuses = sqlparts::StatusTerms(settings, QStringLiteral("tssoc210.asta"));
    if (statuses.isEmpty())
        return {};
    // The concatenation binds tighter than the conditional, so the whole joined text belongs to
    // type 1. Either result can take further AND conditions.
    QString sql = dialect.isSqlServer() ? JoinedObjectSelect() + QStringLiteral("FROM tssoc210 ") + JoinedObjectJoins()
                                              + QStringLiteral("WHERE 1 = 1")
                                        : kPlainActivitySelect;
    sql += QStringLiteral(" AND tssoc210.ccfg = ") + dialect.text(configuration);
    sql += OrderCentreAndArea(settings);
    sql += sqlparts::StatusGroup(statuses);
    sql += sqlparts::DayWindow(dialect, QStringLiteral("tssoc210.pstm"), from, to);
    // Object columns come first, so the activities of one object arrive together, ordered by
    // planned start.
    sql += QStringLiteral(" ORDER BY tssoc210.crob, tssoc210.oseq, tssoc210.pstm ");
    return sql;
}

QString AssignedServiceOrders(const SqlDialect &dialect, const QString &engineer, const UserSettingsRec &settings,
                              const OleDateTime &from, const OleDateTime &to)
{
    // No leading AND, because AssignedOrders places the condition directly after its own WHERE or
    // AND.
    return AssignedOrders(dialect, QStringLiteral(" tssoc200.emno = ") + dialect.text(engineer), settings, from, to);
}

QString AssignedServiceOrdersOfEngineers(const SqlDialect &dialect, const QStringList &engineers,
                                         const UserSettingsRec &settings, const OleDateTime &from,
                                         const OleDateTime &to)
{
    // Stops before EngineerList would produce empty brackets. The loader treats the empty text as
    // nothing to run.
    if (engineers.isEmpty())
        return {};
    return AssignedOrders(dialect, QStringLiteral(" tssoc200.emno IN ") + EngineerList(dialect, engineers), settings,
                          from, to);
}

QString AssignedServiceActivitiesOfEngineers(const SqlDialect &dialect, const QStringList &engineers,
                                             const UserSettingsRec &settings, const OleDateTime &from,
                                             const OleDateTime &to)
{
    if (engineers.isEmpty())
        return {};
    // The leading AND is required, since AssignedActivities appends the condition to a clause that
    // is already open.
    return AssignedActivities(dialect, QStringLiteral(" AND tssoc206.emno IN ") + EngineerList(dialect, engineers),
                              settings, from, to);
}

QString AssignedServiceActivities(const SqlDialect &dialect, const QString &engineer, const UserSettingsRec &settings,
                                  const OleDateTime &from, const OleDateTime &to)
{
    return AssignedActivities(dialect, QStringLiteral(" AND tssoc206.emno = ") + dialect.text(engineer), settings,
                              from, to);
}

} // namespace ordersql

} // namespace vuvidovur::database
