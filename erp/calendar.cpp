/*
 * Turns local dates and clock times into seconds since 1970 and reads availability from the
 * store's calendar lines. calendarOf() gives the calendar code that callers pass to hoursByType()
 * or workingPeriods(); both walk the lines through forEachLine(), which clips each one to the
 * range asked for. The first then adds up hours, the second keeps and merges the available
 * stretches.
 */
#include "erp/calendar.h"

#include <QDateTime>

#include <algorithm>

namespace erp {
namespace {

// The clock time is a decimal hhmm, so 730 is split into 7 hours and 30 minutes, 27000 seconds
// after midnight. An unreadable day gives 0.
qint64 moment(const QString &day, int hhmm)
{
    const QDate d = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return 0;
    return startOfDay(d) + qint64(hhmm / 100) * 3600 + qint64(hhmm % 100) * 60;
}

} // namespace

QDate toLocalDate(qint64 secondsSince1970)
{
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::LocalTime).date();
}

qint64 startOfDay(const QDate &day)
{
    return day.startOfDay(Qt::LocalTime).toSecsSinceEpoch();
}

WeekBounds isoWeekBounds(int week, int year)
{
    // 4 January always lies in ISO week 1. For 2026 it is a Sunday, so stepping back six days
    // gives Monday 29 December 2025 as the start of week 1.
    const QDate jan4(year, 1, 4);
    const QDate monday = jan4.addDays(1 - jan4.dayOfWeek()).addDays(qint64(week - 1) * 7);
    return {startOfDay(monday), startOfDay(monday.addDays(7)) - 1};
}

QString Availability::calendarOf(const QString &engineer)
{
    const auto e = m_store.find(table::engineers(), {engineer});
    if (!e)
        return {};
    if (!e->text("ccal").isEmpty())
        return e->text("ccal");
    const auto centre = m_store.find(table::serviceCenters(), {e->text("cwoc")});
    return centre ? centre->text("ccal") : QString();
}

template<typename Visit>
void Availability::forEachLine(const QString &calendar, qint64 from, qint64 to, Visit visit)
{
    if (calendar.isEmpty() || to <= from)
        return;
    // The start days are compared as text, which works because yyyy-MM-dd sorts by date. One day
    // earlier is included for lines that run past midnight into the range.
    const QString firstDay = toLocalDate(from).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString lastDay = toLocalDate(to).toString(QStringLiteral("yyyy-MM-dd"));
    for (const Row &line :
         m_store.select(table::calendarLines(), QStringLiteral("ccal = ? AND stdt >= ? AND stdt <= ?"),
                        {calendar, firstDay, lastDay})) {
        const qint64 s = std::max(from, moment(line.text("stdt"), line.integer("sttm")));
        const qint64 f = std::min(to, moment(line.text("endt"), line.integer("entm")));
        if (f > s)
            visit(line.text("ract"), s, f);
    }
}

QMap<QString, double> Availability::hoursByType(const QString &calendar, qint64 from, qint64 to)
{
    QMap<QString, double> hours;
    forEachLine(calendar, from, to,
                [&](const QString &type, qint64 s, qint64 f) { hours[type] += double(f - s) / 3600.0; });
    return hours;
}

std::vector<std::pair<qint64, qint64>> Availability::workingPeriods(const QString &calendar, qint64 from, qint64 to)
{
    QMap<QString, bool> available; // by type; a type the store does not know counts as available
    for (const Row &type : m_store.select(table::availabilityTypes()))
        available[type.text("ract")] = type.integer("avlb") == 1;
    std::vector<std::pair<qint64, qint64>> periods;
    forEachLine(calendar, from, to, [&](const QString &type, qint64 s, qint64 f) {
        if (available.value(type, true))
            periods.emplace_back(s, f);
    });
    // The merge looks only at the last period kept, so it needs them ordered by start.
    std::sort(periods.begin(), periods.end());
    // Overlapping lines count once.
    std::vector<std::pair<qint64, qint64>> merged;
    for (const auto &period : periods) {
        if (!merged.empty() && period.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, period.second);
        else
            merged.push_back(period);
    }
    return merged;
}

} // namespace erp
