/*
 * Composes the statements that the single-record lookups run, as plain text without touching the
 * database. Three shared fragments hold the joins to the engineers and the four engineer names, so
 * the order, activity and assigned-order statements choose names by the same rule. The lookups
 * read most results by position, which makes the order of the selected columns a contract with
 * them. Values enter through the dialect's text and integer literals, and the dialect also decides
 * between ISNULL and NVL and between the two ways of writing an outer join.
 */
#include "vuvidovur/database/lookupsql.h"

#include "vuvidovur/database/ordersql.h"

namespace vuvidovur::database {

using namespace records;

namespace lookupsql {

namespace {

// Needs tssoc200 earlier in the FROM clause. The aliases x, y and z are the ones kFourNames reads.
// Outer joins keep the order when its configuration or one of the engineers is missing.
const QString kEngineerJoins = QStringLiteral("LEFT OUTER JOIN tscfg220 ON tssoc200.ccfg = tscfg220.ccfg "
                                              "LEFT OUTER JOIN tsmdm140 x ON tscfg220.teca = x.emno "
                                              "LEFT OUTER JOIN tsmdm140 y ON tscfg220.tecb = y.emno "
                                              "LEFT OUTER JOIN tsmdm140 z ON tscfg220.tecr = z.emno ");

// With activities 10, 20 and 30 only 10 is joined, so the order stays one row. Without activities
// MIN gives NULL, nothing matches and the object engineer's name is empty. A first activity
// without an object is not replaced by a later one.
const QString kFirstActivityObjectJoins =
    QStringLiteral("LEFT OUTER JOIN tssoc210 ON (tssoc210.orno = tssoc200.orno AND tssoc210.acln = "
                   "(SELECT MIN(tssoc210.acln) FROM tssoc210 WHERE tssoc210.orno = tssoc200.orno)) "
                   "LEFT OUTER JOIN tscfg200 ON (tssoc210.ccfg = tscfg200.ccfg AND tssoc210.crob = tscfg200.crob "
                   "AND tssoc210.oseq = tscfg200.oseq) "
                   "LEFT OUTER JOIN tsmdm140 ON tscfg200.emno = tsmdm140.emno ");

// The unaliased tsmdm140 is the object engineer and must stay first, because the readers take the
// names in this order of preference. ISNULL limits the fragment to SQL Server statements.
const QString kFourNames = QStringLiteral("ISNULL(tsmdm140.dsca,''), ISNULL(x.dsca,''), ISNULL(y.dsca,''), "
                                          "ISNULL(z.dsca,'') ");

} // namespace

QString PreferredEngineersOfOrder(const SqlDialect &dialect, const QString &order)
{
    return QStringLiteral("SELECT ") + kFourNames + QStringLiteral("FROM tssoc200 ") + kEngineerJoins
           + kFirstActivityObjectJoins + QStringLiteral("WHERE tssoc200.orno = ") + dialect.text(order);
}

QString PreferredEngineersOfActivity(const SqlDialect &dialect, const QString &order, qint32 line)
{
    // The select starts from the activity, so the object is its own; kFirstActivityObjectJoins
    // would join tssoc210 a second time. The order must be joined before kEngineerJoins, which
    // takes the configuration from tssoc200 and not from the activity.
    return QStringLiteral("SELECT ") + kFourNames
           + QStringLiteral("FROM tssoc210 LEFT OUTER JOIN tssoc200 ON tssoc210.orno = tssoc200.orno ") + kEngineerJoins
           + QStringLiteral("LEFT OUTER JOIN tscfg200 ON (tssoc210.ccfg = tscfg200.ccfg AND tssoc210.crob = "
                            "tscfg200.crob AND tssoc210.oseq = tscfg200.oseq) "
                            "LEFT OUTER JOIN tsmdm140 ON tscfg200.emno = tsmdm140.emno "
                            "WHERE tssoc210.orno = ")
           + dialect.text(order) + QStringLiteral(" AND tssoc210.acln = ") + SqlDialect::integer(line);
}

QString ActivityLines(const SqlDialect &dialect, const QString &order)
{
    return QStringLiteral("SELECT tssoc210.acln FROM tssoc210 WHERE tssoc210.orno = ") + dialect.text(order);
}

QString SkillCount(const SqlDialect &dialect, const QString &engineer, const QString &skills)
{
    // The caller must test for the empty statement. No parentheses are written around the list, so
    // MakeSqlInList has to supply them.
    const QString selection = skills.trimmed();
    if (selection.isEmpty())
        return {};
    return QStringLiteral("SELECT COUNT(*) FROM tsmdm135 WHERE tsmdm135.emno = ") + dialect.text(engineer)
           + QStringLiteral(" AND tsmdm135.skll IN ") + MakeSqlInList(selection);
}

QString Order(const SqlDialect &dialect, const QString &order)
{
    QString sql = ordersql::NamedOrderColumns();
    // Both forms are outer joins, so an order without an address row is still found. One ends on
    // WHERE and the other on AND, which lets the same last condition close either.
    sql += dialect.isSqlServer()
               ? QStringLiteral("FROM tssoc200 LEFT JOIN tccom130 ON tccom130.cadr = tssoc200.lcad WHERE ")
               : QStringLiteral("FROM tssoc200, tccom130 WHERE tssoc200.lcad = tccom130.cadr(+) AND ");
    return sql + QStringLiteral("tssoc200.orno = ") + dialect.text(order);
}

QString AssignedOrderDetails(const SqlDialect &dialect, const QString &order)
{
    if (!dialect.isSqlServer())
        return QStringLiteral("SELECT tssoc200.csco, tssoc200.csqu, tssoc200.stbp FROM tssoc200 WHERE tssoc200.orno = ")
               + dialect.text(order);
    // LoadAssignedOrder reads these columns by number: 1 to 3 are the order's codes, 4 to 6 and 8
    // to 9 the address, 7 the configuration's description and 10 to 13 the four names. A column
    // inserted in between shifts the numbers after it.
    return QStringLiteral("SELECT tssoc200.csco, tssoc200.csqu, tssoc200.stbp, tccom130.nama, tccom130.namc, "
                          "tccom130.hono, ISNULL(tscfg220.dsca,''), tccom130.name, tccom130.pstc, ")
           + kFourNames + QStringLiteral("FROM tssoc200 ") + kEngineerJoins + kFirstActivityObjectJoins
           + QStringLiteral("LEFT OUTER JOIN tccom130 ON tccom130.cadr = tssoc200.lcad WHERE tssoc200.orno = ")
           + dialect.text(order);
}

QString ObjectDescription(const SqlDialect &dialect, const QString &configuration, const QString &object,
                          qint32 sequence)
{
    // Configuration, object and sequence number together identify the object; these are also the
    // parts of the key in LoadObjectDescriptions.
    return QStringLiteral("SELECT tscfg200.dsca FROM tscfg200 WHERE tscfg200.ccfg = ") + dialect.text(configuration)
           + QStringLiteral(" AND tscfg200.crob = ") + dialect.text(object) + QStringLiteral(" AND tscfg200.oseq = ")
           + SqlDialect::integer(sequence);
}

QString ConfigurationDescription(const SqlDialect &dialect, const QString &configuration)
{
    return (dialect.isSqlServer() ? QStringLiteral(" SELECT ISNULL(tscfg220.dsca,'') FROM tscfg220")
                                  : QStringLiteral(" SELECT NVL(tscfg220.dsca,'') FROM tscfg220"))
           + QStringLiteral(" WHERE tscfg220.ccfg = ") + dialect.text(configuration) + QLatin1Char(' ');
}

QString ConfigurationDescriptions(const SqlDialect &dialect)
{
    return dialect.isSqlServer() ? QStringLiteral("SELECT tscfg220.ccfg, ISNULL(tscfg220.dsca,'') FROM tscfg220")
                                 : QStringLiteral("SELECT tscfg220.ccfg, NVL(tscfg220.dsca,'') FROM tscfg220");
}

QString ObjectDescriptions()
{
    // The description is left NULL where there is none, with no replacement by ''; the reader uses
    // that to skip the object.
    return QStringLiteral("SELECT tscfg200.ccfg, tscfg200.crob, tscfg200.oseq, tscfg200.dsca FROM tscfg200");
}

QString ActivitySpecificEngineer(const SqlDialect &dialect, const QString &order, qint32 line)
{
    // The join is an inner one: an activity without a line, or a line whose engineer has no
    // tsmdm140 row, gives no row, and two lines give two.
    return QStringLiteral("SELECT tsmdm140.dsca FROM tsmdm140, tssoc206 WHERE tssoc206.emno = tsmdm140.emno "
                          "AND tssoc206.orno = ")
           + dialect.text(order) + QStringLiteral(" AND tssoc206.acln = ") + SqlDialect::integer(line);
}

QString EngineerOfOrder(const SqlDialect &dialect, const QString &order)
{
    // Takes the engineer from the order itself, not from an assignment line; an order without a
    // known engineer gives no row.
    return QStringLiteral("SELECT tsmdm140.dsca FROM tsmdm140, tssoc200 WHERE tsmdm140.emno = tssoc200.emno "
                          "AND tssoc200.orno = ")
           + dialect.text(order);
}

QString Activity(const SqlDialect &dialect, const QString &order, qint32 line)
{
    // Both conditions are appended with AND, so the joined select has to end inside a WHERE clause
    // that already holds a condition.
    return ordersql::JoinedActivitySelect() + QStringLiteral(" AND tssoc210.acln = ") + SqlDialect::integer(line)
           + QStringLiteral(" AND tssoc200.orno = ") + dialect.text(order) + QLatin1Char(' ');
}

} // namespace lookupsql

} // namespace vuvidovur::database
