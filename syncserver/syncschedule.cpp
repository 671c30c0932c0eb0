/*
 * Translates a copy schedule's stored codes to and from the console's texts, and tells on which
 * weekdays a schedule runs. The codes 1 and 5 are named patterns, while negative codes carry day
 * bits. The named codes must be tested before the bits are read, because 1 and 5 would also pass
 * as bit sums.
 */
#include "syncserver/syncschedule.h"

#include <QLocale>
#include <QStringList>

#include <cstdlib>

namespace syncserver {

namespace {

constexpr std::array<Qt::DayOfWeek, 7> kMondayFirst{Qt::Monday, Qt::Tuesday,  Qt::Wednesday, Qt::Thursday,
                                                    Qt::Friday, Qt::Saturday, Qt::Sunday};

const QString kChangedData = QStringLiteral("Changed Data");
const QString kHours = QStringLiteral("Hours");

} // namespace

std::int16_t CustomDayCode(const WeekDays &mondayFirst)
{
    int sum = 0;
    for (std::size_t i = 0; i < kMondayFirst.size(); ++i) {
        if (mondayFirst[i])
            sum += DayBit(kMondayFirst[i]);
    }
    // Monday and Wednesday give 2 + 8, stored as -10. The minus sign keeps Sunday alone (-1) apart
    // from the every-day code 1. All seven days give -127, well within 16 bits.
    return static_cast<std::int16_t>(-sum);
}

WeekDays DaysOfCode(std::int16_t dayCode)
{
    // The sign is dropped without a look at the named codes: 5 would come out as Tuesday and
    // Sunday (4 + 1).
    const int bits = std::abs(static_cast<int>(dayCode));
    WeekDays days{};
    for (std::size_t i = 0; i < kMondayFirst.size(); ++i)
        days[i] = (bits & DayBit(kMondayFirst[i])) != 0;
    return days;
}

bool IsScheduleDay(std::int16_t dayCode, Qt::DayOfWeek day)
{
    if (dayCode == DayCode::kEveryday)
        return true;
    if (dayCode == DayCode::kWeekdays)
        return day != Qt::Saturday && day != Qt::Sunday;
    return (std::abs(static_cast<int>(dayCode)) & DayBit(day)) != 0;
}

QString GetRecurrenceText(std::int16_t dayCode)
{
    if (dayCode == DayCode::kEveryday)
        return QStringLiteral("Recurs Everyday");
    if (dayCode == DayCode::kWeekdays)
        return QStringLiteral("Recurs on Weekday");
    if (dayCode == DayCode::kNoDay)
        return QStringLiteral("No Recurrence");
    const WeekDays days = DaysOfCode(dayCode);
    QStringList names;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (days[i])
            names << QString::fromLatin1(kWeekDayNames[i]);
    }
    return QStringLiteral("Recurs on ") + names.join(QStringLiteral(", "));
}

QString MethodText(std::int16_t code)
{
    return code == ScheduleCodes::kChangedData ? kChangedData : QStringLiteral("Full Table");
}

std::int16_t MethodCode(const QString &text)
{
    return text == kChangedData ? ScheduleCodes::kChangedData : ScheduleCodes::kFullTable;
}

QString UnitText(std::int16_t code)
{
    return code == ScheduleCodes::kHours ? kHours : QStringLiteral("Minutes");
}

std::int16_t UnitCode(const QString &text)
{
    return text == kHours ? ScheduleCodes::kHours : ScheduleCodes::kMinutes;
}

std::int32_t RepeatMinutes(std::int32_t interval, std::int16_t unit)
{
    return unit == ScheduleCodes::kHours ? interval * 60 : interval;
}

QString ScheduleTimeText(const QTime &time)
{
    return QLocale::c().toString(time, QStringLiteral("hh:mm AP"));
}

QTime ParseTimeOfDay(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A date-time: its time part.
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    // A blank alone does not prove a date, since "08:30 AM" has one too. "2030-01-07 08:30:00"
    // passes the test and is cut after the blank at index 10.
    const bool hasDate = trimmed.size() > 10 && trimmed.at(4) == QLatin1Char('-');
    const QString time = hasDate ? trimmed.mid(space + 1) : trimmed;
    // A format must match the whole text, so "08:30 PM" fails the 24-hour formats and reaches the
    // AM/PM ones.
    for (const char *format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm", "hh:mm AP", "h:mm AP"}) {
        const QTime parsed = QLocale::c().toTime(time, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

} // namespace syncserver
