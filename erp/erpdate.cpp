#include "erp/erpdate.h"

namespace erp {

ErpDate::ErpDate()
{
    take(QDateTime::currentDateTime().toLocalTime());
}

ErpDate ErpDate::fromEpochSeconds(qint64 seconds)
{
    return fromLocal(QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime));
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
    return -m_moment.offsetFromUtc() / 60;
}

void ErpDate::rebuild(int year, int month, int day, int hours, int minutes, int seconds)
{
    const QDate first = QDate(1900 + year, 1, 1).addMonths(month).addDays(qint64(day) - 1);
    const qint64 offset = qint64(hours) * 3600 + qint64(minutes) * 60 + seconds;
    take(QDateTime(first, QTime(0, 0), Qt::LocalTime).addSecs(offset));
}

void ErpDate::take(const QDateTime &local)
{
    m_moment = local;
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
