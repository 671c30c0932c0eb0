#pragma once

#include "platform/gantt/gantttime.h"

#include <QString>

#include <vector>

namespace gantt {

// The chart's time axis settings and the calendar math behind them: which span is
// visible, where the ticks of the two header bands fall and what their labels say.
// The visible span is TickCount ticks of TickStep minor units from FirstVisibleDate.
class Timescale
{
public:
    Timescale();

    GanttTime rangeStart() const { return m_rangeStart; }
    GanttTime rangeEnd() const { return m_rangeEnd; }
    GanttTime firstVisible() const { return m_firstVisible; }
    GanttTime lastVisible() const;
    GanttTime visibleSpan() const { return lastVisible() - m_firstVisible; }

    void setRangeStart(GanttTime time);
    void setRangeEnd(GanttTime time);
    // Keeps the first visible date inside the range where the range allows it.
    void setFirstVisible(GanttTime time);
    // The earliest and latest first visible dates that scrolling can reach.
    GanttTime scrollMinimum() const { return m_rangeStart; }
    GanttTime scrollMaximum() const;

    int tickCount() const { return m_tickCount; }
    int tickStep() const { return m_tickStep; }
    void setTickCount(int count);
    void setTickStep(int step);

    TimeUnit majorUnit() const { return m_majorUnit; }
    TimeUnit minorUnit() const { return m_minorUnit; }
    void setMajorUnit(int code);
    void setMinorUnit(int code);
    int majorFormat() const { return m_majorFormat; }
    int minorFormat() const { return m_minorFormat; }
    void setMajorFormat(int code) { m_majorFormat = code; }
    void setMinorFormat(int code) { m_minorFormat = code; }
    QString majorFormatText() const { return m_majorFormatText; }
    void setMajorFormatText(const QString &text) { m_majorFormatText = text; }

    // 1 Sunday ... 7 Saturday; anything else means Monday.
    int firstDayOfWeek() const { return m_firstDayOfWeek; }
    void setFirstDayOfWeek(int day) { m_firstDayOfWeek = day; }
    // First week of the year: 1 the week of 1 January, 2 the first week with four days,
    // 3 the first full week; anything else counts as 1.
    int weekSetting() const { return m_weekSetting; }
    void setWeekSetting(int setting) { m_weekSetting = setting; }

    // "1 Min" ... "30 Min"; any text without a positive number leaves the grid alone.
    QString gridInterval() const { return m_gridInterval; }
    void setGridInterval(const QString &text);
    int gridMinutes() const { return m_gridMinutes; }
    // The nearest grid line (counted from midnight) to `time`.
    GanttTime snap(GanttTime time) const;

    // Tick times of one band that touch [from, to], the first one at or before `from`.
    void majorTicks(GanttTime from, GanttTime to, std::vector<GanttTime> &out) const;
    void minorTicks(GanttTime from, GanttTime to, std::vector<GanttTime> &out) const;
    // The length of one minor tick starting at `time`, for scrolling by ticks.
    GanttTime minorTickLength(GanttTime time) const;

    QString majorLabel(GanttTime tick) const;
    QString minorLabel(GanttTime tick) const;

    int weekNumber(const QDate &date) const;
    // Monday-based day number (1 Monday ... 7 Sunday) of the first day of the week.
    int qtFirstDayOfWeek() const;

private:
    QString label(GanttTime tick, TimeUnit unit, int format, const QString &text) const;
    QString expandPattern(const QString &pattern, const QDate &date, const QTime &time) const;
    static void collectTicks(GanttTime anchor, TimeUnit unit, int step, GanttTime to, std::vector<GanttTime> &out);

    GanttTime m_rangeStart;
    GanttTime m_rangeEnd;
    GanttTime m_firstVisible;
    int m_tickCount = 12;
    int m_tickStep = 2;
    TimeUnit m_majorUnit = TimeUnit::Days;
    TimeUnit m_minorUnit = TimeUnit::Hours;
    int m_majorFormat = 4;
    int m_minorFormat = 7;
    QString m_majorFormatText;
    int m_firstDayOfWeek = 2;
    int m_weekSetting = 2;
    QString m_gridInterval = QStringLiteral("1 Min");
    int m_gridMinutes = 1;
};

} // namespace gantt
