#pragma once

#include <QString>

#include <unordered_map>

namespace erp {

// Moments (seconds since 1970) as the local wall-clock texts "yyyy-MM-dd HH:mm:ss" the store
// keeps, the same text QDateTime gives in Qt::LocalTime. Asking the C library for the local
// offset re-reads the zone file every time, so the offset is asked at both ends of a span of
// three hours of UTC time and, when they agree, reused for every moment in it (zones change
// their offset at most once in so short a time); a span that holds a change of offset converts
// each of its moments alone. The offsets are those of the zone in force when this object first
// asks: make a new one after changing the process's zone.
class LocalTimeTexts
{
public:
    QString text(qint64 secondsSinceEpoch);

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

    std::unordered_map<qint64, SpanOffset> m_spans;
};

} // namespace erp
