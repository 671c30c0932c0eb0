#pragma once

#include <QDateTime>
#include <QString>

namespace core {

// A date-time as the automation world knows it: a day count since 30 December 1899
// (the fraction is the time of day) with a status. Records, recordsets and ERP texts
// all pass dates in this form, so one small value type serves them all.
class OleDateTime
{
public:
    enum class Status { Valid, Invalid, Null };

    // Day count 0 (30 Dec 1899 00:00), status valid: what a new record holds.
    OleDateTime() = default;
    explicit OleDateTime(double days, Status status = Status::Valid);

    // Valid when the six fields form a date-time between the years 100 and 9999,
    // invalid (day count 0) otherwise.
    static OleDateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static OleDateTime fromLocal(const QDateTime &local);
    static OleDateTime currentLocal();
    static OleDateTime null() { return OleDateTime(0.0, Status::Null); }
    static OleDateTime invalid() { return OleDateTime(0.0, Status::Invalid); }

    double days() const { return m_days; }
    Status status() const { return m_status; }
    bool isValid() const { return m_status == Status::Valid; }
    bool isNull() const { return m_status == Status::Null; }

    // Calendar fields of a valid value; -1 for a null or invalid one.
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;

    // The value as local wall-clock time; an invalid QDateTime when not valid.
    QDateTime toLocal() const;

    // strftime-like formatting: %Y %y %m %d %H %M %S %% (other characters copied).
    // A null value gives the empty text, an invalid one "Invalid DateTime".
    QString format(const QString &pattern) const;

    friend bool operator==(const OleDateTime &a, const OleDateTime &b)
    {
        return a.m_status == b.m_status && a.m_days == b.m_days;
    }
    friend bool operator<(const OleDateTime &a, const OleDateTime &b) { return a.m_days < b.m_days; }

    // The six calendar fields at once (what the single getters give one by one).
    struct Parts
    {
        int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    };
    Parts parts() const;

private:
    double m_days = 0.0;
    Status m_status = Status::Valid;
};

} // namespace core
