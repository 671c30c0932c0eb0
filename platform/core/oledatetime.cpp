/*
 * Converts between calendar fields and a signed day count whose fraction is the time of day. Local
 * times enter through fromParts, which checks every field; parts() goes the other way, and the
 * getters, toLocal and format all read through it. The status is looked at before the count, so a
 * null or invalid value never shows up as a date.
 */
#include "platform/core/oledatetime.h"

#include <QVarLengthArray>

#include <cmath>

namespace core {

namespace {

constexpr qint64 kJulianDayOfEpoch = 2415019; // 30 December 1899
constexpr int kSecondsPerDay = 86400;

bool inOleRange(int year)
{
    return year >= 100 && year <= 9999;
}

} // namespace

OleDateTime::OleDateTime(double days, Status status) : m_days(days), m_status(status)
{
}

OleDateTime OleDateTime::fromParts(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    if (!inOleRange(year) || !date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return invalid();
    const double dayNumber = double(date.toJulianDay() - kJulianDayOfEpoch);
    // For 29 December 1899 06:00 the day is -1 and the fraction 0.25, stored as -1.25. Adding
    // would give -0.75, which parts() reads as 30 December 18:00.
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
    // Milliseconds are dropped here, so the time is cut to the second, not rounded.
    return fromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

OleDateTime OleDateTime::currentLocal()
{
    return fromLocal(QDateTime::currentDateTime());
}

OleDateTime::Parts OleDateTime::parts() const
{
    Parts p;
    if (m_status != Status::Valid)
        return p;
    // Truncating toward zero keeps the day apart from the fraction on both sides of the epoch:
    // -1.25 gives day -1 and, through fabs, 21600 seconds, which is 06:00.
    double whole = std::trunc(m_days);
    // Most times of day have no exact double, so cutting instead of rounding could lose a second.
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which become day 2 at 00:00:00.
    qint64 seconds = std::llround(std::fabs(m_days - whole) * kSecondsPerDay);
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        whole += m_days < 0 ? -1 : 1;
    }
    QDate::fromJulianDay(qint64(whole) + kJulianDayOfEpoch).getDate(&p.year, &p.month, &p.day);
    p.hour = int(seconds / 3600);
    p.minute = int(seconds / 60 % 60);
    p.second = int(seconds % 60);
    return p;
}

int OleDateTime::year() const
{
    return parts().year;
}
int OleDateTime::month() const
{
    return parts().month;
}
int OleDateTime::day() const
{
    return parts().day;
}
int OleDateTime::hour() const
{
    return parts().hour;
}
int OleDateTime::minute() const
{
    return parts().minute;
}
int OleDateTime::second() const
{
    return parts().second;
}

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
    // The fields of a valid value are never negative; digits are written straight into a
    // buffer that becomes the text at once, as this runs for every date a statement binds.
    QVarLengthArray<char16_t, 64> out;
    // Digits are gathered from the last to the first and then written backwards. The width is a
    // minimum: 7 in width 2 gives "07", while a longer number keeps all its digits. The loop runs
    // at least once, so 0 still yields a digit, and ten places hold any int.
    const auto padded = [&out](int value, int width) {
        char16_t digits[10];
        int count = 0;
        do {
            digits[count++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value > 0 && count < 10);
        for (int i = count; i < width; ++i)
            out.append(u'0');
        while (count > 0)
            out.append(digits[--count]);
    };
    const auto two = [&padded](int value) { padded(value, 2); };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern.at(i).unicode();
        // A percent sign that ends the pattern has no letter after it and is copied like any other
        // character.
        if (c != u'%' || i + 1 == pattern.size()) {
            out.append(c);
            continue;
        }
        // The increment consumes the letter, so it is not copied again on the next round.
        switch (pattern.at(++i).unicode()) {
        case 'Y': padded(p.year, 4); break;
        case 'y': two(p.year % 100); break;
        case 'm': two(p.month); break;
        case 'd': two(p.day); break;
        case 'H': two(p.hour); break;
        case 'M': two(p.minute); break;
        case 'S': two(p.second); break;
        case '%': out.append(u'%'); break;
        // An unknown letter keeps its percent sign: "%q" comes out as "%q".
        default:
            out.append(u'%');
            out.append(pattern.at(i).unicode());
            break;
        }
    }
    return QString(reinterpret_cast<const QChar *>(out.constData()), out.size());
}

} // namespace core
