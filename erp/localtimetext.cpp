#include "erp/localtimetext.h"

#include <QDate>
#include <QDateTime>

#include <ctime>

namespace erp {

namespace {

const char *const kMomentFormat = "yyyy-MM-dd HH:mm:ss";

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kJulianDayOf1970 = 2440588;

int localOffset(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::LocalTime).offsetFromUtc();
}

qint64 floorDivision(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// "yyyy-MM-dd HH:mm:ss" of a four-digit year.
QString wallClockText(const WallClockParts &p)
{
    char text[] = "0000-00-00 00:00:00";
    const auto put = [&text](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = char('0' + value % 10);
    };
    put(0, p.year, 4);
    put(5, p.month, 2);
    put(8, p.day, 2);
    put(11, p.hour, 2);
    put(14, p.minute, 2);
    put(17, p.second, 2);
    return QString::fromLatin1(text, sizeof text - 1);
}

} // namespace

WallClockParts partsOfWallClock(qint64 wallClock)
{
    const qint64 dayNumber = floorDivision(wallClock, kSecondsPerDay);
    const int secondOfDay = int(wallClock - dayNumber * kSecondsPerDay);
    WallClockParts p;
    QDate::fromJulianDay(kJulianDayOf1970 + dayNumber).getDate(&p.year, &p.month, &p.day);
    p.hour = secondOfDay / 3600;
    p.minute = secondOfDay / 60 % 60;
    p.second = secondOfDay % 60;
    return p;
}

qint64 wallClockOf(int year, int month, int day, int hour, int minute, int second)
{
    return (QDate(year, month, day).toJulianDay() - kJulianDayOf1970) * kSecondsPerDay + hour * 3600 + minute * 60
           + second;
}

void LocalZone::forgetAnotherZone()
{
    // tzset() sets these for the zone it reads; the C library calls it on every conversion. They
    // are plain numbers: another thread's tzset() may change them at any time, never leave them
    // half written (unlike the zone names, which it clears while it reads a zone).
    if (timezone == m_zoneOffset && daylight == m_zoneDaylight)
        return;
    m_spans.clear();
    m_zoneOffset = timezone;
    m_zoneDaylight = daylight;
}

LocalZone::SpanOffset LocalZone::offsetOfSpan(qint64 span)
{
    const auto known = m_spans.find(span);
    if (known != m_spans.end())
        return known->second;
    if (m_spans.size() >= kMostSpansKept)
        m_spans.clear();
    const int first = localOffset(span * kSpan);
    const int last = localOffset(span * kSpan + kSpan - 1);
    return m_spans.emplace(span, SpanOffset{first == last, first}).first->second;
}

std::optional<int> LocalZone::offsetAround(qint64 moment)
{
    const qint64 span = floorDivision(moment, kSpan);
    const SpanOffset here = offsetOfSpan(span);
    if (!here.uniform)
        return std::nullopt;
    for (const qint64 neighbour : {span - 1, span + 1}) {
        const SpanOffset there = offsetOfSpan(neighbour);
        if (!there.uniform || there.seconds != here.seconds)
            return std::nullopt;
    }
    return here.seconds;
}

std::optional<qint64> LocalZone::wallClock(qint64 moment)
{
    forgetAnotherZone();
    const SpanOffset offset = offsetOfSpan(floorDivision(moment, kSpan));
    if (!offset.uniform)
        return std::nullopt;
    return moment + offset.seconds;
}

std::optional<qint64> LocalZone::momentOf(qint64 wallClock)
{
    forgetAnotherZone();
    // The offset of the moment the wall clock would show if it were UTC is a first guess; the
    // answer holds when the offset of the moment it gives is that one, and no other offset
    // holds within three hours either side (so no other moment shows the same time).
    const std::optional<int> guess = offsetAround(wallClock);
    if (!guess)
        return std::nullopt;
    for (int offset = *guess, tries = 0; tries < 2; ++tries) {
        const qint64 moment = wallClock - offset;
        const std::optional<int> actual = offsetAround(moment);
        if (!actual)
            return std::nullopt;
        if (*actual == offset)
            return moment;
        offset = *actual;
    }
    return std::nullopt;
}

LocalTimeTexts::LocalTimeTexts() : m_remembered(size_t(1) << kPlaceBits)
{
}

size_t LocalTimeTexts::placeOf(qint64 wallClock)
{
    // Fibonacci hashing spreads the times, which are mostly whole minutes, over every place.
    return size_t((quint64(wallClock) * 0x9E3779B97F4A7C15ull) >> (64 - kPlaceBits));
}

QString LocalTimeTexts::text(qint64 secondsSinceEpoch)
{
    if (const std::optional<qint64> wall = m_zone.wallClock(secondsSinceEpoch)) {
        Remembered &place = m_remembered[placeOf(*wall)];
        if (place.wallClock == *wall && !place.text.isNull())
            return place.text;
        const WallClockParts parts = partsOfWallClock(*wall);
        if (parts.year >= 1000 && parts.year <= 9999) {
            place = {*wall, wallClockText(parts)};
            return place.text;
        }
    }
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::LocalTime).toString(QLatin1String(kMomentFormat));
}

} // namespace erp
