/*
 * Builds the SELECT texts for planned activities, calendar lines and the calendars of service
 * centres. The two public plan builders differ only in the configuration condition and the
 * PlanView they pass to Plans, which puts the statement together from a select head, filters, plan
 * states, window ends and a sort order. These functions only return text and keep no state between
 * calls, so the caller runs the statement and supplies the parameter that the calendar statement
 * leaves open.
 */
#include "vuvidovur/database/plansql.h"

#include "vuvidovur/database/sqlparts.h"
#include "vuvidovur/records/usersettings.h"

namespace vuvidovur::database {

using namespace records;

using core::OleDateTime;

namespace plansql {

namespace {

// The view decides two things: which plans in state 15 are shown, and the sort order.
enum class PlanView { ByConfiguration, ByObjects };

// Gives one SQL condition for each state flag that is set. With only vfrp and vcmp set the list
// holds two terms, which Plans joins with OR.
QStringList PlanStateTerms(const UserSettingsRec &settings, PlanView view)
{
    // By objects, a plan in state 15 appears only while its order number is empty; by
    // configuration it appears either way.
    const QString finalTerm = view == PlanView::ByConfiguration
                                  ? QStringLiteral(" ( tsspc200.stat = 15) ")
                                  : QStringLiteral(" ( tsspc200.stat = 15 AND tsspc200.orno = '' ) ");
    // The vtrp term is a bare AND chain without outer brackets. That still works between the ORs
    // because AND binds more tightly.
    const struct
    {
        quint8 shown;
        QString term;
    } states[] = {
        {settings.vfrp, QStringLiteral(" tsspc200.stat = 5 ")},
        {settings.vrlp, QStringLiteral(" ( tsspc200.stat = 10 AND tsspc200.orno = '' ) ")},
        {settings.vfip, finalTerm},
        {settings.vtrp, QStringLiteral(" tsspc200.orno <> '' AND EXISTS ( SELECT * FROM tssoc210 WHERE tssoc210.orno = "
                                       "tsspc200.orno AND tssoc210.acln = tsspc200.acln AND tssoc210.asta < 20) ")},
        {settings.vcmp, QStringLiteral(" EXISTS ( SELECT * FROM tssoc210 WHERE tssoc210.orno = tsspc200.orno AND "
                                       " tssoc210.acln = tsspc200.acln AND tssoc210.asta >= 20) ")},
    };
    QStringList terms;
    for (const auto &state : states) {
        if (state.shown)
            terms << state.term;
    }
    return terms;
}

// The outer join keeps plans that have no order activity, with asta NULL for them. The join to
// tscfg220 is an inner one, so a plan whose configuration has no row there drops out. Both forms
// end inside the WHERE clause, so whatever is appended must open with AND or ORDER BY.
QString PlanSelect(const SqlDialect &dialect)
{
    if (dialect.isSqlServer())
        return QStringLiteral(" SELECT tsspc200.* , tssoc210.asta FROM tsspc200 LEFT JOIN tssoc210 ON "
                              "(tssoc210.orno = tsspc200.orno AND tssoc210.acln = tsspc200.acln), tscfg220 "
                              "WHERE tsspc200.ccfg = tscfg220.ccfg ");
    return QStringLiteral(" SELECT tsspc200.* , tssoc210.asta FROM tsspc200, tssoc210, tscfg220 WHERE "
                          "tssoc210.orno(+) = tsspc200.orno AND tssoc210.acln(+) = tsspc200.acln"
                          " AND "
                          " tsspc200.ccfg = tscfg220.ccfg ");
}

// SQL Server gets the bare column against a converted literal; otherwise the column is wrapped and
// the literal stays plain quoted text. The comparison must bring its own spaces.
QString PlanWindowEnd(const SqlDialect &dialect, const QString &comparison, const QString &text)
{
    if (dialect.isSqlServer())
        return QStringLiteral(" AND tsspc200.psct") + comparison + dialect.dateTimePrefix() + QStringLiteral(" '")
               + text + QLatin1Char('\'') + dialect.dateSuffix();
    return QStringLiteral(" AND ") + dialect.datePrefix() + QStringLiteral("tsspc200.psct") + dialect.dateSuffix()
           + comparison + QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString Plans(const SqlDialect &dialect, const UserSettingsRec &settings, const QString &configurationCondition,
              PlanView view, const OleDateTime &from, const OleDateTime &to)
{
    const QStringList states = PlanStateTerms(settings, view);
    // Without a term the brackets below would stay empty, which is not valid SQL.
    if (states.isEmpty())
        return {};
    QString sql = PlanSelect(dialect) + configurationCondition;
    // Centres and areas are matched on the configuration's row, not on the plan's own.
    sql += sqlparts::InCondition(QStringLiteral("tscfg220.cwoc"), sqlparts::Centres(settings));
    sql += sqlparts::InCondition(QStringLiteral("tscfg220.csar"), sqlparts::Areas(settings));
    // The brackets hold the alternatives together; without them the other AND conditions would
    // apply to just one of the states.
    sql += QStringLiteral(" AND (") + states.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
    // The time of day is replaced, so the window covers whole days: 3 to 5 March runs from 3 March
    // 00:00:00 to 5 March 23:59:59. Each end can be open on its own.
    if (!IsOpenWindowEnd(from))
        sql += PlanWindowEnd(dialect, QStringLiteral(" >= "), dialect.day(from) + QStringLiteral(" 00:00:00"));
    if (!IsOpenWindowEnd(to))
        sql += PlanWindowEnd(dialect, QStringLiteral(" <= "), dialect.day(to) + QStringLiteral(" 23:59:59"));
    sql += view == PlanView::ByConfiguration ? QStringLiteral(" ORDER BY tsspc200.ccfg, tsspc200.psct ")
                                             : QStringLiteral(" ORDER BY tsspc200.crob, tsspc200.oseq, tsspc200.psct ");
    return sql;
}

} // namespace

QString SpcPlans(const SqlDialect &dialect, const UserSettingsRec &settings, const OleDateTime &from,
                 const OleDateTime &to)
{
    return Plans(dialect, settings, {}, PlanView::ByConfiguration, from, to);
}

QString SpcPlansByObjects(const SqlDialect &dialect, const UserSettingsRec &settings, const QString &configuration,
                          const OleDateTime &from, const OleDateTime &to)
{
    return Plans(dialect, settings, QStringLiteral(" AND tsspc200.ccfg = ") + dialect.text(configuration),
                 PlanView::ByObjects, from, to);
}

QString CalendarLines(const SqlDialect &dialect, const UserSettingsRec &settings, const OleDateTime &from,
                      const OleDateTime &to)
{
    QString sql = QStringLiteral(" SELECT ccal, ract, ustm, uftm, ahrs FROM tcccp030 WHERE tcccp030.ccal = ?");
    // The condition is left out only when both ends are open; otherwise both days go into it.
    if (!IsOpenWindowEnd(from) || !IsOpenWindowEnd(to)) {
        // A day literal: midnight at the start of the day.
        const QString &dayPrefix = dialect.isSqlServer() ? dialect.datePrefix() : dialect.dateTimePrefix();
        const auto day = [&](const OleDateTime &value) {
            return dayPrefix + QStringLiteral(" '") + dialect.day(value) + QLatin1Char('\'') + dialect.dateSuffix();
        };
        const QString start = day(from);
        const QString end = day(to);
        sql += QStringLiteral(" AND ");
        // A line qualifies when it starts inside the window, finishes inside it, or spans it. For
        // 3 to 5 March, a line from 2 March 22:00 to 3 March 06:00 enters by its finish, and one
        // from 1 to 9 March by the last case. The outer brackets keep these ORs from escaping the
        // calendar condition.
        sql += QStringLiteral(" ((tcccp030.ustm >= ") + start + QStringLiteral(" AND ")
               + QStringLiteral(" tcccp030.ustm <= ") + end + QStringLiteral(") OR (")
               + QStringLiteral("tcccp030.uftm >= ") + start + QStringLiteral(" AND ")
               + QStringLiteral("tcccp030.uftm <= ") + end + QStringLiteral(") OR ")
               + QStringLiteral(" ( tcccp030.ustm < ") + start + QStringLiteral(" AND ")
               + QStringLiteral("tcccp030.uftm > ") + end + QStringLiteral("))");
    }
    sql += sqlparts::InCondition(QStringLiteral("tcccp030.ract"), sqlparts::Availability(settings));
    sql += QStringLiteral(" ORDER BY tcccp030.ccal, tcccp030.ract, tcccp030.ustm  ");
    return sql;
}

QString ServiceCenterCalendars()
{
    return QStringLiteral("SELECT cwoc, ccal FROM tsmdm100");
}

} // namespace plansql

} // namespace vuvidovur::database
