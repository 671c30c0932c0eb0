#include "platform/core/oledatetime.h"

#include <cmath>

namespace core {

namespace {

constexpr qint64 kJulianDayOfEpoch = 2415019; // 30 December 1899
constexpr int kSecondsPerDay = 86400;

bool inOleRange(int year) { return year >= 100 && year <= 9999; }

} // namespace

OleDateTime::OleDateTime(double days, Status status) : m_days(days), m_status(status) {}

OleDateTime OleDateTime::fromParts(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    if (!inOleRange(year) || !date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return invalid();
    const double dayNumber = double(date.toJulianDay() - kJulianDayOfEpoch);
    const double fraction = double(hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    // Before the epoch the fraction still counts forward from midnight of the day.
    return OleDateTime(dayNumber < 0 ? dayNumber - fraction : dayNumber + fraction);
}

OleDateTime OleDateTime::fromLocal(const QDateTime &local)
{
    if (!local.isValid())
        return invalid();
    const QDate d = local.date();
    const QTime t = local.time();
    return fromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

OleDateTime OleDateTime::currentLocal() { return fromLocal(QDateTime::currentDateTime()); }

OleDateTime::Parts OleDateTime::parts() const
{
    Parts p;
    if (m_status != Status::Valid)
        return p;
    double whole = std::trunc(m_days);
    qint64 seconds = std::llround(std::fabs(m_days - whole) * kSecondsPerDay);
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        whole += m_days < 0 ? -1 : 1;
    }
    const QDate date = QDate::fromJulianDay(qint64(whole) + kJulianDayOfEpoch);
    p.year = date.year();
    p.month = date.month();
    p.day = date.day();
    p.hour = int(seconds / 3600);
    p.minute = int(seconds / 60 % 60);
    p.second = int(seconds % 60);
    return p;
}

int OleDateTime::year() const { return parts().year; }
int OleDateTime::month() const { return parts().month; }
int OleDateTime::day() const { return parts().day; }
int OleDateTime::hour() const { return parts().hour; }
int OleDateTime::minute() const { return parts().minute; }
int OleDateTime::second() const { return parts().second; }

QDateTime OleDateTime::toLocal() const
{
    if (!isValid())
        return {};
    const Parts p = parts();
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

QString OleDateTime::format(const QString &pattern) const
{
    if (m_status == Status::Null)
        return {};
    if (m_status == Status::Invalid)
        return QStringLiteral("Invalid DateTime");
    const Parts p = parts();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString out;
    out.reserve(pattern.size() + 8);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        switch (pattern.at(++i).unicode()) {
        case 'Y': out += QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0')); break;
        case 'y': out += two(p.year % 100); break;
        case 'm': out += two(p.month); break;
        case 'd': out += two(p.day); break;
        case 'H': out += two(p.hour); break;
        case 'M': out += two(p.minute); break;
        case 'S': out += two(p.second); break;
        case '%': out += QLatin1Char('%'); break;
        default: out += QLatin1Char('%'); out += pattern.at(i); break;
        }
    }
    return out;
}

} // namespace core
