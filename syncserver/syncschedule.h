#pragma once

#include <QString>
#include <QTime>

#include <array>
#include <cstdint>

namespace syncserver {

// Day codes of a copy schedule (tssyncschedule.rtyp): every day, Monday to Friday,
// no day, or - for chosen days - minus the sum of the day bits below.
namespace DayCode {
constexpr std::int16_t kEveryday = 1;
constexpr std::int16_t kWeekdays = 5;
constexpr std::int16_t kNoDay = 0;
} // namespace DayCode

// Day bits of a custom day code, Sunday 1 to Saturday 64.
constexpr int DayBit(Qt::DayOfWeek day)
{
    return day == Qt::Sunday ? 1 : 1 << static_cast<int>(day);
}

// Days of the week Monday first, as the schedule editor lists them.
using WeekDays = std::array<bool, 7>;
inline constexpr std::array<const char *, 7> kWeekDayNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                           "Friday", "Saturday", "Sunday"};
inline constexpr WeekDays kAllDays{true, true, true, true, true, true, true};
inline constexpr WeekDays kMondayToFriday{true, true, true, true, true, false, false};

// The custom day code of the checked days: minus the sum of their bits (0 for none).
std::int16_t CustomDayCode(const WeekDays &mondayFirst);
// The days whose bits are set in the absolute value of a day code.
WeekDays DaysOfCode(std::int16_t dayCode);

// Whether a schedule with this day code copies on the given weekday.
bool IsScheduleDay(std::int16_t dayCode, Qt::DayOfWeek day);

// "Recurs Everyday", "Recurs on Weekday", "No Recurrence" or "Recurs on " and the
// days of a custom code, Monday first, joined by ", ".
QString GetRecurrenceText(std::int16_t dayCode);

// Copy methods of a schedule's syncs and units of its repeat interval as stored.
namespace ScheduleCodes {
constexpr std::int16_t kFullTable = 0;
constexpr std::int16_t kChangedData = 1;
constexpr std::int16_t kMinutes = 1;
constexpr std::int16_t kHours = 2;
} // namespace ScheduleCodes

// "Changed Data" for 1, "Full Table" for anything else; and back (anything but
// "Changed Data" is 0).
QString MethodText(std::int16_t code);
std::int16_t MethodCode(const QString &text);
// "Hours" for 2, "Minutes" for anything else; and back ("Hours" is 2, anything else 1).
QString UnitText(std::int16_t code);
std::int16_t UnitCode(const QString &text);

// The repeat period in minutes: the interval times 60 when its unit is hours.
std::int32_t RepeatMinutes(std::int32_t interval, std::int16_t unit);

// A time of day as the console shows a schedule's times: "hh:mm AM" / "hh:mm PM".
QString ScheduleTimeText(const QTime &time);

// A stored time of day: "HH:MM:SS" (optionally with a fraction), "HH:MM", a date-time
// whose time part is taken, or the "hh:mm AM"/"hh:mm PM" text of older rows. An
// invalid QTime for anything else.
QTime ParseTimeOfDay(const QString &text);

// One row of tssyncschedule as the console and the monitor use it. Methods are true
// for changed-data copies; times of day are 00:00 when the schedule has none.
struct ScheduleRecord
{
    QString code;
    QString description;
    std::int16_t recurrenceType = DayCode::kNoDay;
    QTime startTime{0, 0};
    bool startMethod = false;
    std::int32_t repeatInterval = 0;
    std::int16_t intervalUnit = ScheduleCodes::kMinutes;
    std::int32_t repeatMinutes = 0;
    bool repeatMethod = false;
    QTime endTime{0, 0};
    bool endMethod = false;

    friend bool operator==(const ScheduleRecord &, const ScheduleRecord &) = default;
};

} // namespace syncserver
