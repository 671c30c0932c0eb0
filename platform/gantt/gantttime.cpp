/*
 * Turns calendar dates and clock times into one signed count of seconds and back, shifts and
 * rounds such counts by calendar unit, and writes and reads them as text. Adding years, quarters
 * or months goes through QDate, while weeks and shorter units are plain sums on the count.
 * Formatting and parsing share the date pattern held by patterns() and keep per-thread caches of
 * converted dates. A date that cannot be built or read ends as kNoTime, which format() writes as
 * an empty text.
 */
#include "platform/gantt/gantttime.h"

#include "platform/core/localeformats.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <iterator>

namespace gantt {

namespace {

const QDate kEpoch(1970, 1, 1);

const QRegularExpression &twoDigitYear()
{
    // The lookarounds accept exactly two y in a row, so "dd.MM.yy" matches and "dd.MM.yyyy" does
    // not.
    static const QRegularExpression pattern(QStringLiteral("(?<!y)yy(?!y)"));
    return pattern;
}

// Qt reads a two-digit year as 19yy; like the system's own conversion, the chart reads
// it as a year from 1950 to 2049.
QDateTime withCentury(const QDateTime &value, const QString &pattern)
{
    // With a two-digit pattern, 24 arrives as 1924 and becomes 2024, while 50 arrives as 1950 and
    // stays. A four-digit pattern is left alone, so a typed 1924 keeps its year.
    if (!value.isValid() || !pattern.contains(twoDigitYear()) || value.date().year() >= 1950)
        return value;
    return value.addYears(100);
}

struct Patterns
{
    QString dateTime;
    QString date;
};

const Patterns &patterns()
{
    // Read once, on first use; a later change of the system's formats is not picked up, which also
    // keeps the cached texts consistent.
    static const Patterns value{core::DateTimePattern(), core::ShortDatePattern()};
    return value;
}

} // namespace

GanttTime toGanttTime(const QDate &date, const QTime &time)
{
    if (!date.isValid())
        return kNoTime;
    const QTime t = time.isValid() ? time : QTime(0, 0);
    return kEpoch.daysTo(date) * kSecondsPerDay + t.msecsSinceStartOfDay() / 1000;
}

QDate dateOf(GanttTime time)
{
    // Division truncates towards zero, so times before 1970 need one day less: -1 gives day 0 with
    // remainder -1, which must become 1969-12-31.
    qint64 days = time / kSecondsPerDay;
    if (time % kSecondsPerDay < 0)
        --days;
    return kEpoch.addDays(days);
}

QTime timeOf(GanttTime time)
{
    // The counterpart of the correction in dateOf(): -1 becomes 86399, or 23:59:59 of the day
    // before.
    qint64 seconds = time % kSecondsPerDay;
    if (seconds < 0)
        seconds += kSecondsPerDay;
    return QTime(0, 0).addSecs(int(seconds));
}

bool isTimeUnit(int code)
{
    return code >= 0 && code <= 6;
}

GanttTime addUnits(GanttTime time, TimeUnit unit, qint64 count)
{
    // Months and years vary in length, so the date is moved by calendar and the clock time put
    // back on it. The other units have a fixed number of seconds.
    const QDate date = dateOf(time);
    const QTime clock = timeOf(time);
    switch (unit) {
    case TimeUnit::Years: return toGanttTime(date.addYears(int(count)), clock);
    case TimeUnit::Quarters: return toGanttTime(date.addMonths(int(count * 3)), clock);
    case TimeUnit::Months: return toGanttTime(date.addMonths(int(count)), clock);
    case TimeUnit::Weeks: return time + count * 7 * kSecondsPerDay;
    case TimeUnit::Days: return time + count * kSecondsPerDay;
    case TimeUnit::Hours: return time + count * 3600;
    case TimeUnit::Minutes: return time + count * 60;
    }
    return time;
}

GanttTime startOfUnit(GanttTime time, TimeUnit unit, int firstDayOfWeek)
{
    const QDate date = dateOf(time);
    switch (unit) {
    case TimeUnit::Years: return toGanttTime(QDate(date.year(), 1, 1));
    // Integer division drops to the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7,
    // so July.
    case TimeUnit::Quarters: return toGanttTime(QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1));
    case TimeUnit::Months: return toGanttTime(QDate(date.year(), date.month(), 1));
    case TimeUnit::Weeks: {
        const int first = (firstDayOfWeek >= 1 && firstDayOfWeek <= 7) ? firstDayOfWeek : 1;
        // Days since the week began, 0 to 6. For a Wednesday (3) in weeks starting on Sunday (7)
        // it is (3 - 7 + 7) % 7 = 3.
        const int back = (date.dayOfWeek() - first + 7) % 7;
        return toGanttTime(date.addDays(-back));
    }
    case TimeUnit::Days: return toGanttTime(date);
    // The second modulo keeps the remainder from being negative, so times before 1970 also round
    // down: -1 gives 3599 and the hour starts at -3600.
    case TimeUnit::Hours: return time - (time % 3600 + 3600) % 3600;
    case TimeUnit::Minutes: return time - (time % 60 + 60) % 60;
    }
    return time;
}

namespace {

// Texts of the same few days repeat thousands of times while a chart fills or scrolls; they
// are kept by their day counted from 1970.
QString dateText(qint64 day)
{
    thread_local QHash<qint64, QString> cache;
    auto it = cache.constFind(day);
    if (it == cache.constEnd()) {
        // Emptied before the insertion, never after it, so the iterator returned through stays
        // valid.
        if (cache.size() > 4096)
            cache.clear();
        it = cache.insert(day, QLocale::system().toString(kEpoch.addDays(day), patterns().date));
    }
    return *it;
}

char16_t digit(qint64 value)
{
    return char16_t(u'0' + value);
}

QDate textDate(QStringView text)
{
    thread_local QHash<QString, QDate> cache;
    auto it = cache.constFind(text.toString());
    if (it == cache.constEnd()) {
        if (cache.size() > 4096)
            cache.clear();
        const QString key = text.toString();
        // Texts that are no date are cached too, as invalid dates, so repeated failures stay
        // cheap.
        it = cache.insert(key, QLocale::system().toDate(key, patterns().date));
    }
    return *it;
}

int twoDigits(QStringView text, qsizetype at)
{
    const QChar high = text.at(at);
    const QChar low = text.at(at + 1);
    if (!high.isDigit() || !low.isDigit())
        return -1;
    return (high.unicode() - u'0') * 10 + (low.unicode() - u'0');
}

// "HH:mm:ss" or "HH:mm" after the last blank; an invalid time when the tail is neither.
QTime clockTail(QStringView text, qsizetype &dateLength)
{
    for (const qsizetype length : {8, 5}) {
        // The text must be longer than the clock, with a blank before it. "1.2.2024 12:30" fails
        // for length 8 and matches for 5, leaving a date length of 8.
        if (text.size() <= length || text.at(text.size() - length - 1) != u' ')
            continue;
        const QStringView tail = text.right(length);
        if (tail.at(2) != u':' || (length == 8 && tail.at(5) != u':'))
            continue;
        const int hour = twoDigits(tail, 0);
        const int minute = twoDigits(tail, 3);
        const int second = length == 8 ? twoDigits(tail, 6) : 0;
        if (hour < 0 || minute < 0 || second < 0)
            continue;
        dateLength = text.size() - length - 1;
        // Digits out of range, such as 25:00, make an invalid QTime, which parse() treats as no
        // clock found.
        return QTime(hour, minute, second);
    }
    return {};
}

} // namespace

QString DateText::format(GanttTime time)
{
    if (time == kNoTime)
        return {};
    qint64 day = time / kSecondsPerDay;
    qint64 second = time % kSecondsPerDay;
    if (second < 0) {
        second += kSecondsPerDay;
        --day;
    }
    const qint64 hour = second / 3600;
    const qint64 minute = second / 60 % 60;
    second %= 60;
    // Holds nine characters without a terminating zero, hence the explicit length when appending;
    // 3661 seconds gives " 01:01:01".
    const char16_t clock[] = {u' ', digit(hour / 10),   digit(hour % 10),  u':', digit(minute / 10), digit(minute % 10),
                              u':', digit(second / 10), digit(second % 10)};
    const QString date = dateText(day);
    QString text;
    text.reserve(date.size() + qsizetype(std::size(clock)));
    text.append(date);
    text.append(QStringView(clock, qsizetype(std::size(clock))));
    return text;
}

GanttTime DateText::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return kNoTime;
    // The control's own texts: the short date, a blank and a 24-hour time.
    qsizetype dateLength = 0;
    const QTime clock = clockTail(trimmed, dateLength);
    if (clock.isValid()) {
        // When the part before the clock is no date, the whole text still goes through the looser
        // attempts below.
        const QDate date = textDate(QStringView(trimmed).left(dateLength));
        if (date.isValid())
            return toGanttTime(date, clock);
    }
    const QLocale locale = QLocale::system();
    const QDate day = textDate(trimmed);
    if (day.isValid())
        return toGanttTime(day);
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime value = withCentury(locale.toDateTime(trimmed, type), locale.dateTimeFormat(type));
        if (value.isValid())
            return toGanttTime(value.date(), value.time());
    }
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    if (iso.isValid())
        return toGanttTime(iso.date(), iso.time());
    return kNoTime;
}

QString DateText::pattern()
{
    return patterns().dateTime;
}

} // namespace gantt
