#include "erp/localtimetext.h"

#include <QDate>
#include <QDateTime>

namespace erp {

namespace {

const char *const kMomentFormat = "yyyy-MM-dd HH:mm:ss";

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kJulianDayOf1970 = 2440588;

int localOffset(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::LocalTime).offsetFromUtc();
}

// "yyyy-MM-dd HH:mm:ss" of a four-digit year.
QString wallClockText(int year, int month, int day, int secondOfDay)
{
    char text[] = "0000-00-00 00:00:00";
    const auto put = [&text](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = char('0' + value % 10);
    };
    put(0, year, 4);
    put(5, month, 2);
    put(8, day, 2);
    put(11, secondOfDay / 3600, 2);
    put(14, secondOfDay / 60 % 60, 2);
    put(17, secondOfDay % 60, 2);
    return QString::fromLatin1(text, sizeof text - 1);
}

} // namespace

LocalTimeTexts::SpanOffset LocalTimeTexts::offsetOfSpan(qint64 span)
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

QString LocalTimeTexts::text(qint64 secondsSinceEpoch)
{
    // Floor division, so that moments before 1970 fall into the span that holds them.
    const qint64 span = secondsSinceEpoch / kSpan - (secondsSinceEpoch % kSpan < 0 ? 1 : 0);
    const SpanOffset offset = offsetOfSpan(span);
    if (offset.uniform) {
        const qint64 wall = secondsSinceEpoch + offset.seconds;
        const qint64 dayNumber = wall / kSecondsPerDay - (wall % kSecondsPerDay < 0 ? 1 : 0);
        const int secondOfDay = int(wall - dayNumber * kSecondsPerDay);
        int year = 0, month = 0, day = 0;
        QDate::fromJulianDay(kJulianDayOf1970 + dayNumber).getDate(&year, &month, &day);
        if (year >= 1000 && year <= 9999)
            return wallClockText(year, month, day, secondOfDay);
    }
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::LocalTime).toString(QLatin1String(kMomentFormat));
}

} // namespace erp
