#include "platform/gantt/gantttime.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace gantt {

namespace {

const QDate kEpoch(1970, 1, 1);

QString shortDatePattern()
{
    QString date = QLocale::system().dateFormat(QLocale::ShortFormat);
    // Two-digit years would put 2026 into 1926 on the way back.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    date.replace(twoDigitYear, QStringLiteral("yyyy"));
    return date;
}

struct Patterns
{
    QString dateTime;
    QString dateMinutes;
    QString date;
};

const Patterns &patterns()
{
    static const Patterns value = [] {
        const QString date = shortDatePattern();
        return Patterns{date + QStringLiteral(" HH:mm:ss"), date + QStringLiteral(" HH:mm"), date};
    }();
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
    qint64 days = time / kSecondsPerDay;
    if (time % kSecondsPerDay < 0)
        --days;
    return kEpoch.addDays(days);
}

QTime timeOf(GanttTime time)
{
    qint64 seconds = time % kSecondsPerDay;
    if (seconds < 0)
        seconds += kSecondsPerDay;
    return QTime(0, 0).addSecs(int(seconds));
}

bool isTimeUnit(int code) { return code >= 0 && code <= 6; }

GanttTime addUnits(GanttTime time, TimeUnit unit, qint64 count)
{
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
    case TimeUnit::Quarters: return toGanttTime(QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1));
    case TimeUnit::Months: return toGanttTime(QDate(date.year(), date.month(), 1));
    case TimeUnit::Weeks: {
        const int first = (firstDayOfWeek >= 1 && firstDayOfWeek <= 7) ? firstDayOfWeek : 1;
        const int back = (date.dayOfWeek() - first + 7) % 7;
        return toGanttTime(date.addDays(-back));
    }
    case TimeUnit::Days: return toGanttTime(date);
    case TimeUnit::Hours: return time - (time % 3600 + 3600) % 3600;
    case TimeUnit::Minutes: return time - (time % 60 + 60) % 60;
    }
    return time;
}

QString DateText::format(GanttTime time)
{
    if (time == kNoTime)
        return {};
    return QLocale::system().toString(QDateTime(dateOf(time), timeOf(time)), patterns().dateTime);
}

GanttTime DateText::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return kNoTime;
    const QLocale locale = QLocale::system();
    for (const QString &pattern : {patterns().dateTime, patterns().dateMinutes}) {
        const QDateTime value = locale.toDateTime(trimmed, pattern);
        if (value.isValid())
            return toGanttTime(value.date(), value.time());
    }
    const QDate day = locale.toDate(trimmed, patterns().date);
    if (day.isValid())
        return toGanttTime(day);
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime value = locale.toDateTime(trimmed, type);
        if (value.isValid())
            return toGanttTime(value.date(), value.time());
    }
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    if (iso.isValid())
        return toGanttTime(iso.date(), iso.time());
    return kNoTime;
}

QString DateText::pattern() { return patterns().dateTime; }

} // namespace gantt
