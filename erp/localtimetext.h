#pragma once

#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace erp {

// The process's local time zone for the conversions the store and the date object make by the
// million: a moment (seconds since 1970) to its local wall-clock time and back. Asking the C
// library for the local offset re-reads the zone file every time, so the offset is asked at both
// ends of a span of three hours of UTC time and, when they agree, reused for every moment in it
// (zones change their offset at most once in so short a time). Near a change of offset the
// answer is none, and the caller asks QDateTime. A wall-clock time counts seconds since
// 1970-01-01 00:00 of the local calendar, as a moment counts them in UTC.
// The zone's standard offset and whether it keeps summer time are noted with the offsets kept;
// after tzset() brings in a zone that differs in either, they are forgotten.
class LocalZone
{
public:
    // The local wall-clock time of a moment.
    std::optional<qint64> wallClock(qint64 moment);
    // The moment of a local wall-clock time, when exactly one moment has it.
    std::optional<qint64> momentOf(qint64 wallClock);

private:
    static constexpr qint64 kSpan = 3 * 3600;
    static constexpr size_t kMostSpansKept = 100000; // some thirty years
    // The offset from UTC of every moment of one span, or none when it changes inside it.
    struct SpanOffset
    {
        bool uniform = false;
        int seconds = 0;
    };
    SpanOffset offsetOfSpan(qint64 span);
    // The offset of the moments within a span of this one, when it is one offset throughout.
    std::optional<int> offsetAround(qint64 moment);
    void forgetAnotherZone();

    std::unordered_map<qint64, SpanOffset> m_spans;
    long m_zoneOffset = 0;
    int m_zoneDaylight = 0;
};

// Moments (seconds since 1970) as the local wall-clock texts "yyyy-MM-dd HH:mm:ss" the store
// keeps, the same text QDateTime gives in Qt::LocalTime. Texts are remembered by wall-clock
// time (a text depends on nothing else): the moments of a large write recur, and a remembered
// text is shared instead of made again. Each wall-clock time has one place among the texts
// kept, where it replaces the text of another time.
class LocalTimeTexts
{
public:
    LocalTimeTexts();
    QString text(qint64 secondsSinceEpoch);

private:
    struct Remembered
    {
        qint64 wallClock = 0;
        QString text; // null while the place is empty
    };
    static constexpr int kPlaceBits = 13;
    static size_t placeOf(qint64 wallClock);

    LocalZone m_zone;
    std::vector<Remembered> m_remembered;
};

// A wall-clock time's calendar parts.
struct WallClockParts
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
WallClockParts partsOfWallClock(qint64 wallClock);
qint64 wallClockOf(int year, int month, int day, int hour, int minute, int second);

} // namespace erp
