#pragma once

#include "platform/core/oledatetime.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vuvidovur::board {

// Unit codes of the chart's timescale.
enum class ScaleUnit : qint16 { Years = 0, Quarters = 1, Months = 2, Weeks = 3, Days = 4, Hours = 5, Minutes = 6 };

// The timescale codes of the board's timescale commands.
enum class TimescaleCode : int { Today = 0, Week = 1, Month = 2, Quarter = 3, Year = 4, Custom = 5 };

// A timescale the dispatcher defines: first date, ticks and the two units with their formats.
struct CustomTimescale
{
    QDateTime firstDate;
    qint16 tickCount = 12;
    qint16 tickStep = 2;
    ScaleUnit majorUnit = ScaleUnit::Days;
    qint16 majorFormat = 4;
    ScaleUnit minorUnit = ScaleUnit::Hours;
    qint16 minorFormat = 7;

    friend bool operator==(const CustomTimescale &, const CustomTimescale &) = default;
};

// Everything a timescale command writes into the chart.
struct TimescaleSetup
{
    QDateTime firstVisible;
    qint16 tickCount = 12;
    qint16 tickStep = 2;
    ScaleUnit majorUnit = ScaleUnit::Days;
    qint16 majorFormat = 4;
    QString majorFormatText; // empty: keep the control's
    ScaleUnit minorUnit = ScaleUnit::Hours;
    qint16 minorFormat = 7;

    friend bool operator==(const TimescaleSetup &, const TimescaleSetup &) = default;
};

// The working hours of the Today timescale (settings `uset`, `tost`, `toet`).
struct TodayHours
{
    bool useTimes = false;
    core::OleDateTime start;
    core::OleDateTime end;
};

// The set-up of a timescale code on the given day; an unknown code shows the whole of the day.
TimescaleSetup TimescaleFor(int code, const QDate &today, const TodayHours &hours, const CustomTimescale &custom);

// The custom timescale that shows an order planned from `plannedStart` to `plannedFinish` from
// its start (the Activities by Order view); none when either time is not set.
std::optional<CustomTimescale> TimescaleForOrderSpan(const core::OleDateTime &plannedStart,
                                                     const core::OleDateTime &plannedFinish);

// Minutes of the time grid that drops, drags and pastes snap to, from the settings code `grid`;
// 1 for an unknown code.
int TimeGridMinutes(int gridCode);

// The chart's grid text for the settings code `grid`; nothing for an unknown code, which leaves
// the grid as it is.
std::optional<QString> GridIntervalText(int gridCode);

// Days of one calendar-shading step for a timescale code; `current` for codes and custom units
// that name none.
int ShadeDaysFor(int code, const CustomTimescale &custom, int current);

} // namespace vuvidovur::board
