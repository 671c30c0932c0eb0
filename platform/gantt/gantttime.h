#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <limits>

namespace gantt {

// Chart times are wall-clock seconds counted from 1970-01-01 00:00 without any time
// zone: a day is always 86400 seconds wide, so daylight-saving changes never bend the
// timescale or the bars.
using GanttTime = qint64;
inline constexpr GanttTime kNoTime = std::numeric_limits<qint64>::min();
inline constexpr GanttTime kSecondsPerDay = 86400;

GanttTime toGanttTime(const QDate &date, const QTime &time = QTime(0, 0));
QDate dateOf(GanttTime time);
QTime timeOf(GanttTime time);

// Timescale units, numbered as the control's MajorUnit and MinorUnit codes.
enum class TimeUnit { Years = 0, Quarters = 1, Months = 2, Weeks = 3, Days = 4, Hours = 5, Minutes = 6 };

bool isTimeUnit(int code);
// `count` calendar units later (earlier when negative); months keep their day where
// it exists and otherwise take the month's last day.
GanttTime addUnits(GanttTime time, TimeUnit unit, qint64 count);
// The start of the unit that holds `time`; weeks start on `firstDayOfWeek` (1 Monday ... 7 Sunday).
GanttTime startOfUnit(GanttTime time, TimeUnit unit, int firstDayOfWeek);

// The one place where chart times become texts and texts become chart times: the
// user's short date format (years always with four digits) and a 24-hour time with
// seconds. Parsing also takes the date without seconds or time, and ISO texts.
class DateText
{
public:
    static QString format(GanttTime time);
    static GanttTime parse(const QString &text); // kNoTime when the text is no date
    static QString pattern();
};

} // namespace gantt
