/*
 * Turns timescale codes, working hours and order spans into the ticks, units and formats the chart
 * shows, and supplies the matching shading step and time grid. TimescaleForOrderSpan builds a
 * custom timescale, which TimescaleFor copies into a set-up under the Custom code and ShadeDaysFor
 * reads for its step. The functions keep no state, so each result depends on the arguments alone.
 */
#include "vuvidovur/board/timescalesetup.h"

namespace vuvidovur::board {

namespace {

constexpr qint16 kWeekMajorFormat = 11;
const char *const kWeekMajorText = "Week %W - %y";
constexpr int kTicksBeforeDoubleStep = 12;
constexpr int kGridMinutes[] = {1, 5, 10, 15, 20, 30}; // by settings grid code

// Guards each lookup in the minutes table, since the code comes in as a plain number.
bool IsGridCode(int gridCode)
{
    return gridCode >= 0 && gridCode < static_cast<int>(std::size(kGridMinutes));
}

TimescaleSetup TodaySetup(const QDate &today, const TodayHours &hours)
{
    TimescaleSetup setup;
    setup.firstVisible = QDateTime(today, QTime(0, 0));
    // Without working hours the defaults stand: twelve ticks of two hours from midnight, the whole
    // day.
    if (!hours.useTimes)
        return setup;
    setup.firstVisible = QDateTime(today, QTime(hours.start.hour(), hours.start.minute()));
    int span = hours.end.hour() - hours.start.hour();
    // A start more than a quarter past the hour earns one more hour: 8:30 to 17:00 counts 10, 8:15
    // to 17:00 counts 9.
    if (hours.start.minute() > 15)
        ++span;
    if (span < kTicksBeforeDoubleStep) {
        setup.tickCount = qint16(span);
        setup.tickStep = 1;
    } else {
        // From twelve hours on the step doubles and an odd span is rounded up: 7:00 to 20:00 is 13
        // hours, so 7 ticks of 2.
        setup.tickCount = qint16((span + 1) / 2);
        setup.tickStep = 2;
    }
    return setup;
}

} // namespace

TimescaleSetup TimescaleFor(int code, const QDate &today, const TodayHours &hours, const CustomTimescale &custom)
{
    const QTime midnight(0, 0);
    switch (static_cast<TimescaleCode>(code)) {
    case TimescaleCode::Today: return TodaySetup(today, hours);
    case TimescaleCode::Week: {
        // Qt numbers Monday 1 to Sunday 7, so the remainder turns Sunday into 0. A Wednesday goes
        // back 3 days.
        const int sundayBased = today.dayOfWeek() % 7; // Sunday 0 .. Saturday 6
        return {QDateTime(today.addDays(-sundayBased), midnight),
                7,
                1,
                ScaleUnit::Weeks,
                kWeekMajorFormat,
                QString::fromLatin1(kWeekMajorText),
                ScaleUnit::Days,
                3};
    }
    case TimescaleCode::Month:
        return {QDateTime(QDate(today.year(), today.month(), 1), midnight),
                5,
                1,
                ScaleUnit::Months,
                1,
                {},
                ScaleUnit::Weeks,
                2};
    case TimescaleCode::Quarter:
        // Integer division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7, July.
        return {QDateTime(QDate(today.year(), (today.month() - 1) / 3 * 3 + 1, 1), midnight),
                3,
                1,
                ScaleUnit::Quarters,
                1,
                {},
                ScaleUnit::Months,
                1};
    case TimescaleCode::Year:
        return {QDateTime(QDate(today.year(), 1, 1), midnight), 4, 1, ScaleUnit::Years, 0, {}, ScaleUnit::Quarters, 0};
    case TimescaleCode::Custom:
        return {custom.firstDate, custom.tickCount,  custom.tickStep, custom.majorUnit, custom.majorFormat, {},
                custom.minorUnit, custom.minorFormat};
    }
    return {QDateTime(today, midnight), 12, 2, ScaleUnit::Days, 4, {}, ScaleUnit::Hours, 2};
}

std::optional<CustomTimescale> TimescaleForOrderSpan(const core::OleDateTime &plannedStart,
                                                     const core::OleDateTime &plannedFinish)
{
    // A zero date counts as not set, besides an invalid one.
    const auto isSet = [](const core::OleDateTime &time) { return time.isValid() && time.days() != 0.0; };
    if (!isSet(plannedStart) || !isSet(plannedFinish))
        return std::nullopt;
    constexpr qint16 kHourTicks = 12;
    constexpr qint64 kSecondsPerHour = 3600;
    constexpr qint64 kSecondsPerDay = 24 * kSecondsPerHour;
    constexpr int kDaysPerWeek = 7;
    // The span to the second, so that a whole number of days or hours counts as whole.
    const qint64 seconds = qRound64((plannedFinish.days() - plannedStart.days()) * kSecondsPerDay);
    const int days = static_cast<int>(seconds / kSecondsPerDay); // whole days, toward zero
    CustomTimescale timescale;
    timescale.firstDate = plannedStart.toLocal();
    timescale.tickStep = 1;
    if (days < 4) {
        // Days over twelve ticks of as many hours as the span needs.
        const qint16 hoursPerTick[] = {0, 2, 4, 6};
        timescale.tickCount = kHourTicks;
        // Twelve ticks of 2, 4 or 6 hours show 1, 2 or 3 whole days. The zero entry is never read,
        // because a span under a day takes one-hour ticks up to 12 hours and two-hour ticks
        // beyond. A finish before the start also ends up with one-hour ticks.
        timescale.tickStep = days > 0 ? hoursPerTick[days] : (seconds <= kHourTicks * kSecondsPerHour ? 1 : 2);
        timescale.majorUnit = ScaleUnit::Days;
        timescale.majorFormat = 4;
        timescale.minorUnit = ScaleUnit::Hours;
        timescale.minorFormat = 7;
    } else if (days < 20) {
        // Weeks over a tick per day of the span, and one more.
        timescale.tickCount = qint16(days + 1);
        timescale.majorUnit = ScaleUnit::Weeks;
        timescale.majorFormat = 6;
        timescale.minorUnit = ScaleUnit::Days;
        timescale.minorFormat = 1;
    } else {
        // Months over a tick per week of the span, and one more.
        timescale.tickCount = qint16((days + kDaysPerWeek - 1) / kDaysPerWeek + 1);
        timescale.majorUnit = ScaleUnit::Months;
        timescale.majorFormat = 0;
        timescale.minorUnit = ScaleUnit::Weeks;
        timescale.minorFormat = 6;
    }
    return timescale;
}

int TimeGridMinutes(int gridCode)
{
    return IsGridCode(gridCode) ? kGridMinutes[gridCode] : 1;
}

std::optional<QString> GridIntervalText(int gridCode)
{
    if (!IsGridCode(gridCode))
        return std::nullopt;
    return QStringLiteral("%1 Min").arg(kGridMinutes[gridCode]);
}

int ShadeDaysFor(int code, const CustomTimescale &custom, int current)
{
    switch (static_cast<TimescaleCode>(code)) {
    case TimescaleCode::Today: return 5;
    case TimescaleCode::Week: return 13;
    case TimescaleCode::Month: return 35;
    case TimescaleCode::Quarter: return 95;
    case TimescaleCode::Year: return 365;
    case TimescaleCode::Custom: break;
    default: return current;
    }
    // Custom steps grow with the tick step for units of days and longer: ticks of 2 weeks shade 7
    // * 2 + 6 = 20 days. Hours and minutes have fixed steps.
    const int step = custom.tickStep;
    switch (custom.minorUnit) {
    case ScaleUnit::Years: return 365 * step;
    case ScaleUnit::Quarters: return 95 * step;
    case ScaleUnit::Months: return 35 * step;
    case ScaleUnit::Weeks: return 7 * step + 6;
    case ScaleUnit::Days: return step + 5;
    case ScaleUnit::Hours: return 3;
    case ScaleUnit::Minutes: return 1;
    }
    // Reached when the minor unit holds a number outside the enum.
    return current;
}

} // namespace vuvidovur::board
