// Calendar shading: each engineer row shows the periods of its calendar over the non-available
// schedule area, loaded only for the ranges of the date window that have been shown.
#include "vuvidovur/board/planninggantt.h"
#include "vuvidovur/records/codedlist.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace vuvidovur::board {

using namespace records;

namespace {

constexpr qint16 kPeriodKind = 4;
constexpr qint16 kShadingViewOption = 10;

QString RightTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// The calendar an engineer works by: his own, else his service centre's, as the availability
// selection of the engineer loader counts it. The loader names the centre's calendar only when
// it joined the centres (an availability selection is set); else `centreCalendars` tells.
QString EffectiveCalendar(const EmployeeRec &engineer, const QHash<QString, QString> &centreCalendars)
{
    const QString own = RightTrimmed(engineer.ccal);
    if (!own.isEmpty())
        return own;
    const QString joined = RightTrimmed(engineer.serviceCenterCalendar);
    return joined.isEmpty() ? centreCalendars.value(RightTrimmed(engineer.cwoc)) : joined;
}

} // namespace

IntervalRec CPlanningGantt::DateWindow() const
{
    const UserSettingsRec &settings = m_source.Settings();
    return {settings.pbst, settings.pbet};
}

void CPlanningGantt::UpdateShadingDays()
{
    const BoardState &state = m_source.State();
    m_nShadeDays = ShadeDaysFor(state.timescale, state.customTimescale, m_nShadeDays);
}

void CPlanningGantt::ShadeVisibleRange()
{
    const IntervalRec window = DateWindow();
    m_firstVisible = ChartTimeFromText(FirstVisibleDate(0));
    if (window.end < m_firstVisible)
        m_firstVisible = window.end;
    else if (m_firstVisible < window.start)
        m_firstVisible = window.start;
    SetRedraw(false);
    SetViewOption(kShadingViewOption);
    BoardState &state = m_source.State();
    if (state.rowsChanged) {
        ClearPeriods();
        m_painted.Clear();
        UpdateShadingDays();
        IntervalRec range;
        ComputeDateWindow(m_firstVisible, 0, m_nShadeDays, m_nShadeDays, range.start, range.end, window.start,
                          window.end);
        ShadeEngineerCalendars(range.start, range.end);
        m_painted.Add(range);
        state.rowsChanged = false;
    }
    SetRedraw(true);
}

void CPlanningGantt::PaintRange(const IntervalRec &range)
{
    const std::vector<IntervalRec> gaps = m_painted.TakeGaps(range, DateWindow());
    if (gaps.empty())
        return;
    const bool redraw = Redraw();
    SetRedraw(false);
    for (const IntervalRec &gap : gaps)
        ShadeEngineerCalendars(gap.start, gap.end);
    SetRedraw(redraw);
}

void CPlanningGantt::ShadeEngineerCalendars(const core::OleDateTime &from, const core::OleDateTime &to)
{
    // The rows of each calendar, in the order the calendars first occur: one load per calendar.
    QStringList calendars;
    QHash<QString, std::vector<qint16>> rowsOf;
    const CEmployeeList &engineers = m_source.Engineers();
    const bool someUseTheirCentres = std::any_of(engineers.begin(), engineers.end(), [](const EmployeeRec &engineer) {
        return RightTrimmed(engineer.ccal).isEmpty() && RightTrimmed(engineer.serviceCenterCalendar).isEmpty();
    });
    const QHash<QString, QString> centreCalendars =
        someUseTheirCentres ? m_source.ServiceCenterCalendars() : QHash<QString, QString>();
    for (const EmployeeRec &engineer : engineers) {
        const QString calendar = EffectiveCalendar(engineer, centreCalendars);
        const qint16 row = FindRowByKey(engineer.emno);
        if (calendar.isEmpty() || row < 0)
            continue;
        if (!rowsOf.contains(calendar))
            calendars << calendar;
        rowsOf[calendar].push_back(row);
    }
    CCalendarLineList lines;
    for (const QString &calendar : calendars) {
        m_source.CalendarLines(calendar, from, to, lines);
        for (const qint16 row : rowsOf.value(calendar))
            AddCalendarPeriods(row, lines);
    }
}

void CPlanningGantt::AddCalendarPeriods(qint16 row, const CCalendarLineList &lines)
{
    const UserSettingsRec &settings = m_source.Settings();
    QString type;
    gantt::ColorRef colour = settings.bcsa;
    bool first = true;
    for (const CalendarLineRec &line : lines) {
        if (first || line.ract != type) {
            type = line.ract;
            colour = LookupCodedNumber(settings.cavb, RightTrimmed(type)).value_or(settings.bcsa);
            first = false;
        }
        AddPeriod(0, kPeriodKind, 0, ChartTimeText(line.ustm), ChartTimeText(line.uftm), line.ahrs, 0, row, colour);
    }
}

void CPlanningGantt::ReloadCalendars()
{
    const bool redraw = Redraw();
    SetRedraw(false);
    ClearPeriods();
    for (const IntervalRec &range : m_painted.Painted())
        ShadeEngineerCalendars(range.start, range.end);
    SetRedraw(redraw);
}

} // namespace vuvidovur::board
