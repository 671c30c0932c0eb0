#pragma once

#include <QDateTime>
#include <QMetaType>

namespace erp {

// The ERP middleware's date object: one moment read and set in local time by its
// parts, with the year counted from 1900 and the month from 0. A setter takes any
// number and carries over into the larger parts (minute 75 is the next hour's 15),
// as the middleware's own date class does.
//
// The moment of 1 January 1900, 00:00 (year 0, month 0) stands for "no date": the
// business objects return it for an empty date field.
class ErpDate
{
public:
    ErpDate(); // now
    static ErpDate fromEpochSeconds(qint64 seconds);
    static ErpDate fromLocal(const QDateTime &local);
    static ErpDate none();

    int getYear() const { return m_year; }
    int getMonth() const { return m_month; }
    int getDate() const { return m_day; }
    int getHours() const { return m_hours; }
    int getMinutes() const { return m_minutes; }
    int getSeconds() const { return m_seconds; }
    // Minutes to add to the local time to reach UTC.
    int getTimezoneOffset() const;

    void setYear(int year) { rebuild(year, m_month, m_day, m_hours, m_minutes, m_seconds); }
    void setmonth(int month) { rebuild(m_year, month, m_day, m_hours, m_minutes, m_seconds); }
    void setDate(int day) { rebuild(m_year, m_month, day, m_hours, m_minutes, m_seconds); }
    void setHours(int hours) { rebuild(m_year, m_month, m_day, hours, m_minutes, m_seconds); }
    void setMinutes(int minutes) { rebuild(m_year, m_month, m_day, m_hours, minutes, m_seconds); }
    void setSeconds(int seconds) { rebuild(m_year, m_month, m_day, m_hours, m_minutes, seconds); }

    QDateTime toLocal() const { return QDateTime::fromMSecsSinceEpoch(m_epochMs, Qt::LocalTime); }
    qint64 epochSeconds() const { return m_epochMs / 1000; }

private:
    struct Unset
    {
    };
    explicit ErpDate(Unset) { }
    void rebuild(int year, int month, int day, int hours, int minutes, int seconds);
    void take(const QDateTime &local);

    // The moment in milliseconds since 1970, and its local parts: a date is read by its parts
    // far more often than it is turned into a QDateTime.
    qint64 m_epochMs = 0;
    int m_year = 0;
    int m_month = 0;
    int m_day = 1;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
};

} // namespace erp

Q_DECLARE_METATYPE(erp::ErpDate)
