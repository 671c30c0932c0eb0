/*
 * Keeps a moment in two forms, epoch milliseconds and local calendar parts, filled together so
 * that the part getters need no conversion. Setters go through rebuild, which carries over excess
 * parts and passes the result to take. fromEpochSeconds fills the fields itself from LocalZone and
 * turns to Qt when that has no answer.
 */
#include "erp/erpdate.h"

#include "erp/localtimetext.h"

namespace erp {

ErpDate::ErpDate()
{
    take(QDateTime::currentDateTime().toLocalTime());
}

ErpDate ErpDate::fromEpochSeconds(qint64 seconds)
{
    thread_local LocalZone zone;
    const std::optional<qint64> wallClock = zone.wallClock(seconds);
    if (!wallClock)
        return fromLocal(QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime));
    const WallClockParts parts = partsOfWallClock(*wallClock);
    ErpDate date{Unset{}};
    date.m_epochMs = seconds * 1000;
    date.m_year = parts.year - 1900;
    date.m_month = parts.month - 1;
    date.m_day = parts.day;
    date.m_hours = parts.hour;
    date.m_minutes = parts.minute;
    date.m_seconds = parts.second;
    return date;
}

ErpDate ErpDate::fromLocal(const QDateTime &local)
{
    ErpDate date{Unset{}};
    date.take(local.toLocalTime());
    return date;
}

ErpDate ErpDate::none()
{
    static const ErpDate noDate = [] {
        ErpDate date{Unset{}};
        date.rebuild(0, 0, 1, 0, 0, 0);
        return date;
    }();
    return noDate;
}

int ErpDate::getTimezoneOffset() const
{
    const qint64 wallClock = wallClockOf(1900 + m_year, m_month + 1, m_day, m_hours, m_minutes, m_seconds);
    // Rounds down before 1970 as well: -1500 ms gives -1 - 1 = -2 seconds, where division alone
    // gives -1.
    const qint64 moment = m_epochMs / 1000 - (m_epochMs % 1000 < 0 ? 1 : 0);
    return int(moment - wallClock) / 60;
}

void ErpDate::rebuild(int year, int month, int day, int hours, int minutes, int seconds)
{
    // Months are added to day 1 so that a long day carries over instead of being clipped: month 1
    // with day 31 becomes 3 March in a common year.
    const QDate first = QDate(1900 + year, 1, 1).addMonths(month).addDays(qint64(day) - 1);
    const qint64 offset = qint64(hours) * 3600 + qint64(minutes) * 60 + seconds;
    take(QDateTime(first, QTime(0, 0), Qt::LocalTime).addSecs(offset));
}

void ErpDate::take(const QDateTime &local)
{
    m_epochMs = local.toMSecsSinceEpoch();
    const QDate date = local.date();
    const QTime time = local.time();
    m_year = date.year() - 1900;
    m_month = date.month() - 1;
    m_day = date.day();
    m_hours = time.hour();
    m_minutes = time.minute();
    m_seconds = time.second();
}

} // namespace erp
