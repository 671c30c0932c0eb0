/*
 * Holds the chart's time range, the first visible time and the major and minor units, and derives
 * tick positions, snapped times and label texts from them. Setters ignore unusable values and keep
 * the former ones, so the calculations can rely on positive steps and valid units. Tick lists
 * start at or before the requested time, at a boundary found by startOfUnit(), and are filled by
 * collectTicks(). Each tick can then be passed to majorLabel() or minorLabel(), which share one
 * routine for choosing the text.
 */
#include "platform/gantt/gantttimescale.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace gantt {

Timescale::Timescale()
{
    const QDate today = QDate::currentDate();
    // Starts with a range of one year either side of today, with today's midnight as the first
    // visible time.
    m_rangeStart = toGanttTime(today.addYears(-1));
    m_rangeEnd = toGanttTime(today.addYears(1));
    m_firstVisible = toGanttTime(today);
}

GanttTime Timescale::lastVisible() const
{
    // Counted in calendar units, so the span depends on where it starts when the unit is months or
    // longer. The product is widened first so that it cannot overflow an int; 30 ticks of 2 days
    // end 60 days later.
    return addUnits(m_firstVisible, m_minorUnit, qint64(m_tickCount) * m_tickStep);
}

void Timescale::setRangeStart(GanttTime time)
{
    if (time == kNoTime)
        return;
    m_rangeStart = time;
}

void Timescale::setRangeEnd(GanttTime time)
{
    if (time == kNoTime)
        return;
    m_rangeEnd = time;
}

GanttTime Timescale::scrollMaximum() const
{
    // The last first-visible date that still shows the range's end.
    const GanttTime span = visibleSpan();
    // When the range is shorter than the span, the difference falls before the range's start and
    // the start is used instead.
    return std::max(m_rangeStart, m_rangeEnd - span);
}

void Timescale::setFirstVisible(GanttTime time)
{
    if (time == kNoTime)
        return;
    // Taken as given: neither the range nor scrollMaximum() limits it here.
    m_firstVisible = time;
}

void Timescale::setTickCount(int count)
{
    if (count > 0)
        m_tickCount = count;
}

void Timescale::setTickStep(int step)
{
    // minorTicks() divides by the step and collectTicks() needs it to move forward, so zero and
    // negative steps must not get in.
    if (step > 0)
        m_tickStep = step;
}

void Timescale::setMajorUnit(int code)
{
    // The check has to come before the cast, since the switches over TimeUnit expect one of its
    // named values.
    if (isTimeUnit(code))
        m_majorUnit = TimeUnit(code);
}

void Timescale::setMinorUnit(int code)
{
    if (isTimeUnit(code))
        m_minorUnit = TimeUnit(code);
}

void Timescale::setGridInterval(const QString &text)
{
    // Only the leading number counts, and it is taken as minutes: "15 min" gives 15. Whatever
    // follows it is kept in the text but not interpreted.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return;
    const int minutes = match.captured(1).toInt();
    // Also catches a number too large for an int, for which toInt() returns 0. A zero grid would
    // make snap() divide by zero.
    if (minutes <= 0)
        return;
    m_gridInterval = text;
    m_gridMinutes = minutes;
}

GanttTime Timescale::snap(GanttTime time) const
{
    if (time == kNoTime)
        return time;
    const GanttTime grid = GanttTime(m_gridMinutes) * 60;
    const GanttTime day = startOfUnit(time, TimeUnit::Days, 1);
    const GanttTime offset = time - day;
    // Rounds to the nearest grid line counted from midnight, halves upwards. With 15 minutes,
    // 10:07 goes to 10:00 and 10:08 to 10:15, while 23:55 goes to 00:00 of the next day.
    return day + (offset + grid / 2) / grid * grid;
}

int Timescale::qtFirstDayOfWeek() const
{
    // 1 Sunday ... 7 Saturday becomes Qt's 1 Monday ... 7 Sunday.
    if (m_firstDayOfWeek >= 1 && m_firstDayOfWeek <= 7)
        return m_firstDayOfWeek == 1 ? 7 : m_firstDayOfWeek - 1;
    return 1;
}

void Timescale::collectTicks(GanttTime anchor, TimeUnit unit, int step, GanttTime to, std::vector<GanttTime> &out)
{
    out.clear();
    // Calendar units are added from the anchor each time so that month ends do not drift.
    for (qint64 k = 0;; ++k) {
        const GanttTime tick = addUnits(anchor, unit, k * step);
        out.push_back(tick);
        // The first tick at or after `to` is still included, so the last interval has its closing
        // edge. The size limit ends the loop when a long span meets a tiny unit.
        if (tick >= to || out.size() > 100000)
            break;
    }
}

void Timescale::majorTicks(GanttTime from, GanttTime to, std::vector<GanttTime> &out) const
{
    collectTicks(startOfUnit(from, m_majorUnit, qtFirstDayOfWeek()), m_majorUnit, 1, to, out);
}

void Timescale::minorTicks(GanttTime from, GanttTime to, std::vector<GanttTime> &out) const
{
    GanttTime anchor = startOfUnit(from, m_minorUnit, qtFirstDayOfWeek());
    if (m_tickStep > 1 && (m_minorUnit == TimeUnit::Hours || m_minorUnit == TimeUnit::Minutes)) {
        // Steps of several hours or minutes sit on multiples of the step within the day.
        const GanttTime stepSeconds = GanttTime(m_tickStep) * (m_minorUnit == TimeUnit::Hours ? 3600 : 60);
        const GanttTime day = startOfUnit(from, TimeUnit::Days, 1);
        // For a step of 6 hours and `from` at 14:30, 52200 / 21600 gives 2, so the first tick is
        // at 12:00.
        anchor = day + (from - day) / stepSeconds * stepSeconds;
    }
    collectTicks(anchor, m_minorUnit, m_tickStep, to, out);
}

GanttTime Timescale::minorTickLength(GanttTime time) const
{
    // Measured from `time` itself because months and years differ in length; the result is never
    // under a minute.
    return std::max<GanttTime>(60, addUnits(time, m_minorUnit, m_tickStep) - time);
}

int Timescale::weekNumber(const QDate &date) const
{
    const int firstDay = qtFirstDayOfWeek();
    auto weekOneStart = [&](int year) {
        const QDate jan1(year, 1, 1);
        const int back = (jan1.dayOfWeek() - firstDay + 7) % 7;
        const QDate weekOfJan1 = jan1.addDays(-back);
        // Setting 2 takes the first week with at least four days in the year (back <= 3 leaves 7 -
        // 3 = 4), setting 3 the first full week, and the others the week holding 1 January.
        switch (m_weekSetting) {
        case 2: return back <= 3 ? weekOfJan1 : weekOfJan1.addDays(7);
        case 3: return back == 0 ? weekOfJan1 : weekOfJan1.addDays(7);
        default: return weekOfJan1;
        }
    };
    int year = date.year();
    QDate start = weekOneStart(year);
    // Days before week one belong to the previous year's last week. With setting 2 and weeks from
    // Monday, 1 January 2021 precedes 4 January, so it counts from 30 December 2019: 368 / 7 + 1 =
    // 53.
    if (date < start)
        start = weekOneStart(--year);
    else if (m_weekSetting == 2 && date >= weekOneStart(year + 1))
        return 1;
    return int(start.daysTo(date) / 7) + 1;
}

QString Timescale::expandPattern(const QString &pattern, const QDate &date, const QTime &time) const
{
    const QLocale locale = QLocale::system();
    QString out;
    out.reserve(pattern.size() + 8);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A percent sign at the very end has no code after it and is copied as it stands.
        if (c != u'%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        switch (pattern.at(++i).unicode()) {
        case 'W': out += QString::number(weekNumber(date)); break;
        case 'y': out += QString::number(date.year() % 100).rightJustified(2, u'0'); break;
        case 'Y': out += QString::number(date.year()); break;
        case 'm': out += QString::number(date.month()).rightJustified(2, u'0'); break;
        case 'd': out += QString::number(date.day()).rightJustified(2, u'0'); break;
        case 'b': out += locale.monthName(date.month(), QLocale::ShortFormat); break;
        case 'B': out += locale.monthName(date.month(), QLocale::LongFormat); break;
        case 'a': out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat); break;
        case 'A': out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat); break;
        case 'q': out += QString::number((date.month() - 1) / 3 + 1); break;
        case 'H': out += QString::number(time.hour()).rightJustified(2, u'0'); break;
        case 'M': out += QString::number(time.minute()).rightJustified(2, u'0'); break;
        case '%': out += u'%'; break;
        default:
            // Unknown codes stay visible with their percent sign; `i` already points at the code
            // letter here.
            out += c;
            out += pattern.at(i);
            break;
        }
    }
    return out;
}

QString Timescale::label(GanttTime tick, TimeUnit unit, int format, const QString &text) const
{
    const QDate date = dateOf(tick);
    const QTime time = timeOf(tick);
    // Format 11 with an empty text falls through to the unit's own formats, where it takes the
    // default branch. The same format number means something different for each unit.
    if (format == 11 && !text.isEmpty())
        return expandPattern(text, date, time);
    const QLocale locale = QLocale::system();
    switch (unit) {
    case TimeUnit::Years: return QString::number(date.year());
    case TimeUnit::Quarters:
        return format == 0 ? expandPattern(QStringLiteral("Q%q"), date, time)
                           : expandPattern(QStringLiteral("Q%q %Y"), date, time);
    case TimeUnit::Months:
        switch (format) {
        case 0: return QString::number(date.month());
        case 1: return locale.toString(date, QStringLiteral("MMMM yyyy"));
        case 2: return locale.toString(date, QStringLiteral("MMM yyyy"));
        case 3: return locale.toString(date, QStringLiteral("MMM"));
        default: return locale.toString(date, QStringLiteral("MMMM"));
        }
    case TimeUnit::Weeks:
        switch (format) {
        case 0: return QString::number(weekNumber(date));
        case 2:
            // The day and month come from the locale, outside expandPattern(), and show the tick's
            // own date, which for ticks from startOfUnit() is the week's first day.
            return expandPattern(QStringLiteral("W%W \u00b7 "), date, time)
                   + locale.toString(date, QStringLiteral("d MMM"));
        case 3: return expandPattern(QStringLiteral("Wk %W"), date, time);
        case 4: return expandPattern(QStringLiteral("Week %W, %Y"), date, time);
        default: return expandPattern(QStringLiteral("Week %W"), date, time);
        }
    case TimeUnit::Days:
        switch (format) {
        case 0: return QString::number(date.day());
        case 1: return locale.toString(date, QLocale::ShortFormat);
        case 2: return locale.toString(date, QStringLiteral("d MMM"));
        case 3: return locale.toString(date, QStringLiteral("ddd d"));
        default: return locale.toString(date, QStringLiteral("dddd d MMMM yyyy"));
        }
    case TimeUnit::Hours: return format == 0 ? QString::number(time.hour()) : time.toString(QStringLiteral("HH:mm"));
    case TimeUnit::Minutes: return time.toString(QStringLiteral("HH:mm"));
    }
    return {};
}

QString Timescale::majorLabel(GanttTime tick) const
{
    return label(tick, m_majorUnit, m_majorFormat, m_majorFormatText);
}

QString Timescale::minorLabel(GanttTime tick) const
{
    // Minor labels have no custom text, so format 11 gives the unit's default here.
    return label(tick, m_minorUnit, m_minorFormat, {});
}

} // namespace gantt
