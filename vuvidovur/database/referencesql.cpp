/*
 * Builds the SELECT texts for reference data such as service types, skills, configurations,
 * objects and engineers. Some are fixed texts, while others add filters taken from the user
 * settings or a key quoted by the dialect. ServiceEmployees is the involved one: its filters are
 * all optional, so ConditionChain tracks whether the next condition opens with WHERE or AND.
 */
#include "vuvidovur/database/referencesql.h"

#include "vuvidovur/database/sqlparts.h"
#include "vuvidovur/records/usersettings.h"

namespace vuvidovur::database {

using namespace records;

namespace referencesql {

QString ServiceTypes()
{
    return QStringLiteral("SELECT * FROM tsmdm030");
}

QString PriorityTimeScales()
{
    return QStringLiteral("SELECT * FROM tsclm024 ORDER BY sltt");
}

QString ResponseTimes()
{
    return QStringLiteral("SELECT * FROM tsclm020");
}

QString Skills()
{
    return QStringLiteral("SELECT * FROM tsmdm130");
}

// Returns only the types that occur in at least one calendar line. EXISTS and DISTINCT serve the
// same end: a type with 200 calendar lines comes back once, where a plain join would repeat it 200
// times.
QString AvailabilityTypes(const SqlDialect &dialect)
{
    if (dialect.isSqlServer())
        return QStringLiteral("SELECT * FROM tcccp001 WHERE EXISTS( SELECT tcccp030.ract FROM tcccp030 WHERE "
                              "tcccp030.ract = tcccp001.ract) ORDER BY tcccp001.ract ");
    return QStringLiteral("SELECT DISTINCT tcccp001.* FROM tcccp001, tcccp030 WHERE tcccp001.ract = tcccp030.ract "
                          "ORDER BY tcccp001.ract ");
}

QString Configurations(const UserSettingsRec &settings)
{
    // The condition 1 = 1 filters nothing; it supplies the WHERE to which the optional conditions
    // attach.
    return QStringLiteral("SELECT tscfg220.* FROM tscfg220 WHERE 1 = 1 ")
           + sqlparts::InCondition(QStringLiteral("tscfg220.cwoc"), sqlparts::Centres(settings))
           + sqlparts::InCondition(QStringLiteral("tscfg220.csar"), sqlparts::Areas(settings))
           + QStringLiteral(" ORDER BY ccfg ");
}

// The join to tscfg220 adds no columns, but it leaves out objects whose configuration has no row
// there.
QString Objects(const SqlDialect &dialect, const QString &configuration)
{
    return QStringLiteral("SELECT tscfg200.* FROM tscfg200, tscfg220 WHERE tscfg200.ccfg = tscfg220.ccfg "
                          "AND tscfg200.ccfg = ")
           + dialect.text(configuration);
}

QString ServiceCenters()
{
    return QStringLiteral("SELECT cwoc,dsca,wctp,cmwc FROM tsmdm100");
}

QString ServiceAreas()
{
    return QStringLiteral("SELECT csar, dsca,artp,cmsa,cwoc FROM tsmdm105");
}

// DISTINCT matters because one centre can be reached through several lines and engineers: two
// engineers of the same centre on three lines give one row.
QString ServiceCentersOfEngineers(const SqlDialect &dialect, const QString &order)
{
    return QStringLiteral("SELECT DISTINCT tsmdm140.cwoc FROM tsmdm140, tssoc206 WHERE tsmdm140.emno = tssoc206.emno "
                          "AND tssoc206.orno = ")
           + dialect.text(order);
}

namespace {

// Every condition after the first opens with AND, the first with WHERE; sub-queries opened
// with " AND EXISTS (" close with " )", those opened with "WHERE EXISTS (" with ")".
class ConditionChain
{
public:
    // Returns one of the two forms and remembers which, so that close can end the sub-query to
    // match. Call it once for each condition, in the order in which they are appended.
    QString open(const QString &andForm, const QString &whereForm)
    {
        m_lastWithAnd = m_started;
        m_started = true;
        return m_lastWithAnd ? andForm : whereForm;
    }
    // Refers to the latest open, so a sub-query must be closed before the next condition is
    // opened.
    QString close() const { return m_lastWithAnd ? QStringLiteral(" )") : QStringLiteral(")"); }

private:
    bool m_started = false;
    bool m_lastWithAnd = false;
};

} // namespace

QString ServiceEmployees(const SqlDialect &dialect, const UserSettingsRec &settings,
                         const core::OleDateTime &windowStart, const core::OleDateTime &windowEnd)
{
    const QString centres = sqlparts::Centres(settings);
    const QString areas = sqlparts::Areas(settings);
    const QString skills = sqlparts::Skills(settings);
    const QString availability = sqlparts::Availability(settings);

    // The centre table joins in only when availability is filtered, because its calendar is then
    // needed as the fallback. Its ccal comes after all the engineer's own columns.
    QString sql = availability.isEmpty() ? QStringLiteral(" SELECT tsmdm140.* FROM tsmdm140 ")
                                         : QStringLiteral(" SELECT tsmdm140.*,tsmdm100.ccal FROM tsmdm140,tsmdm100 ");
    ConditionChain chain;
    // The AND form can be empty because this is the first condition the chain can meet.
    if (!centres.isEmpty())
        sql += chain.open({}, QStringLiteral(" WHERE tsmdm140.cwoc IN ")) + MakeSqlInList(centres);
    if (!areas.isEmpty())
        sql += chain.open(QStringLiteral(" AND tsmdm140.csar IN "), QStringLiteral(" WHERE tsmdm140.csar IN "))
               + MakeSqlInList(areas);
    if (!skills.isEmpty()) {
        sql += chain.open(QStringLiteral(" AND EXISTS  ("), QStringLiteral(" WHERE EXISTS ("));
        sql += QStringLiteral(" SELECT tsmdm135.emno FROM tsmdm135 WHERE tsmdm135.emno = tsmdm140.emno AND ");
        sql += QStringLiteral(" tsmdm135.skll IN ") + MakeSqlInList(skills);
        // With alsk set an engineer needs every selected skill: for three skills the group must
        // count three rows. This relies on one row per engineer and skill. Otherwise a single
        // matching row is enough.
        sql += settings.alsk ? QStringLiteral(" GROUP BY tsmdm135.emno HAVING COUNT(*) = ") + CountListItems(skills)
                             : QStringLiteral(" GROUP BY tsmdm135.emno ");
        sql += chain.close();
    }
    if (!availability.isEmpty()) {
        const QString start = dialect.day(windowStart);
        const QString end = dialect.day(windowEnd);
        sql += chain.open(QStringLiteral(" AND EXISTS ("), QStringLiteral(" WHERE EXISTS("));
        sql += QStringLiteral(" select tcccp030.ract from tcccp030 where ( tcccp030.ccal = tsmdm140.ccal or ( "
                              "tsmdm100.ccal = tcccp030.ccal and tsmdm140.ccal = '' )) and tcccp030.ract in ")
               + MakeSqlInList(availability);
        // Two comparisons test for overlap: the line starts by the end of the last day and ends no
        // earlier than the start of the first. For 3 to 5 March, a line from 1 to 3 March counts
        // and one on 6 March does not.
        if (dialect.dbType() == SqlDialect::Oracle) {
            sql += QStringLiteral(" AND ") + dialect.datePrefix() + QStringLiteral("tcccp030.stdt")
                   + dialect.dateSuffix() + QStringLiteral(" <= '") + end + QStringLiteral(" 23:59:59")
                   + QLatin1Char('\'');
            sql += QStringLiteral(" AND ") + dialect.datePrefix() + QStringLiteral("tcccp030.endt")
                   + dialect.dateSuffix() + QStringLiteral(" >= '") + start + QStringLiteral(" 00:00:00")
                   + QLatin1Char('\'');
        } else {
            sql += QStringLiteral(" AND tcccp030.stdt <= ") + dialect.dateTimePrefix() + QStringLiteral(" '") + end
                   + QStringLiteral(" 23:59:59") + QLatin1Char('\'') + dialect.dateSuffix();
            sql += QStringLiteral(" AND tcccp030.endt >= ") + dialect.dateTimePrefix() + QStringLiteral(" '") + start
                   + QStringLiteral(" 00:00:00") + QLatin1Char('\'') + dialect.dateSuffix();
        }
        sql += chain.close();
        // This join belongs to the outer query, so it follows the closing bracket. Without it each
        // engineer would be paired with every centre. An AND is right here, as the availability
        // condition has already opened the WHERE.
        sql += QStringLiteral(" and tsmdm100.cwoc = tsmdm140.cwoc");
    }
    sql += QStringLiteral(" ORDER BY tsmdm140.dsca");
    return sql;
}

} // namespace referencesql

} // namespace vuvidovur::database
