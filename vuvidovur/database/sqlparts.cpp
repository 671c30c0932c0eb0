/*
 * Builds the pieces of WHERE clauses that statements share: selections, status flags, day windows
 * and grouped conditions. Most pieces start with " AND ", so they are appended after a condition
 * that already stands, and a piece with nothing to restrict is an empty text that can be appended
 * all the same. StatusGroup is the exception and needs at least one term. The windows take their
 * fragments from the SqlDialect they are given.
 */
#include "vuvidovur/database/sqlparts.h"

#include "vuvidovur/records/usersettings.h"

namespace vuvidovur::database {

using namespace records;

namespace sqlparts {

QString Centres(const UserSettingsRec &settings)
{
    // A selection of nothing but blanks becomes empty here, and InCondition then adds no condition
    // for it.
    return settings.scse.trimmed();
}

QString Areas(const UserSettingsRec &settings)
{
    return settings.sase.trimmed();
}

QString Skills(const UserSettingsRec &settings)
{
    return settings.skse.trimmed();
}

QString Availability(const UserSettingsRec &settings)
{
    return settings.avse.trimmed();
}

QString InCondition(const QString &column, const QString &selection)
{
    if (selection.isEmpty())
        return {};
    return QStringLiteral(" AND ") + column + QStringLiteral(" IN ") + MakeSqlInList(selection);
}

QStringList StatusTerms(const UserSettingsRec &settings, const QString &column)
{
    // Pairs each flag with the status number it shows. With vfro and vclo set, the terms are "
    // column = 5 " and " column = 25 ".
    const struct
    {
        quint8 shown;
        int status;
    } statuses[] = {{settings.vfro, 5},  {settings.vplo, 10}, {settings.vrlo, 15}, {settings.vcmo, 20},
                    {settings.vcoo, 23}, {settings.vcao, 35}, {settings.vclo, 25}};
    QStringList terms;
    for (const auto &entry : statuses) {
        if (entry.shown)
            terms << QLatin1Char(' ') + column + QStringLiteral(" = ") + QString::number(entry.status)
                         + QLatin1Char(' ');
    }
    return terms;
}

// The caller must check the terms first: an empty list would give " AND ( )", which is not valid
// SQL.
QString StatusGroup(const QStringList &terms, const QString &opening)
{
    return opening + QStringLiteral(" (") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
}

namespace {

QString DayWindowEnd(const SqlDialect &dialect, const QString &column, const QString &comparison,
                     const QString &dateTimeText)
{
    if (dialect.isSqlServer())
        return QStringLiteral(" AND ") + column + comparison + dialect.dateTimePrefix() + QStringLiteral(" '")
               + dateTimeText + QLatin1Char('\'') + dialect.dateSuffix();
    // The column is turned into text such as '2024-03-05 00:00:00'. Comparing texts gives the
    // order in time because the mask runs from year to second with fixed widths.
    return QStringLiteral(" AND ") + dialect.datePrefix() + column + dialect.dateSuffix() + comparison
           + QLatin1Char('\'') + dateTimeText + QLatin1Char('\'');
}

} // namespace

// The time of day in the arguments is dropped: from 5 March 14:00 to 6 March 09:00 covers both
// days in full. With both ends open the result is empty.
QString DayWindow(const SqlDialect &dialect, const QString &column, const core::OleDateTime &from,
                  const core::OleDateTime &to)
{
    QString sql;
    if (!IsOpenWindowEnd(from))
        sql += DayWindowEnd(dialect, column, QStringLiteral(" >= "), dialect.day(from) + QStringLiteral(" 00:00:00"));
    if (!IsOpenWindowEnd(to))
        sql += DayWindowEnd(dialect, column, QStringLiteral(" <= "), dialect.day(to) + QStringLiteral(" 23:59:59"));
    return sql;
}

// Unlike DayWindow, this compares the column itself in both dialects, with no function around it.
QString LiteralWindow(const SqlDialect &dialect, const QString &column, const core::OleDateTime &from,
                      const core::OleDateTime &to)
{
    const auto literal = [&](const QString &text) {
        return dialect.dateTimePrefix() + QStringLiteral(" '") + text + QLatin1Char('\'') + dialect.dateSuffix();
    };
    QString sql;
    if (!IsOpenWindowEnd(from))
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" >= ")
               + literal(dialect.day(from) + QStringLiteral(" 00:00:00"));
    if (!IsOpenWindowEnd(to))
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" <= ")
               + literal(dialect.day(to) + QStringLiteral(" 23:59:59"));
    return sql;
}

// The conditions are joined as they stand, so one that contains OR must bring its own brackets.
QString AndGroup(const QStringList &conditions)
{
    if (conditions.isEmpty())
        return {};
    return QStringLiteral(" AND (") + conditions.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

} // namespace sqlparts

} // namespace vuvidovur::database
