#pragma once

#include <span>

// The scales the custom-timescale dialog offers and the check of where such a view ends.
namespace vuvidovur::settingsui {

constexpr int kScaleUnitCount = 7; // 0 Years .. 6 Minutes
constexpr int kYearsUnit = 0;
constexpr int kQuartersUnit = 1;
// A custom view must not end after this year.
constexpr int kLastViewYear = 2030;

// String ids of the unit names, by unit index.
std::span<const int> ScaleUnitStringIds();
// String ids of the display formats of a unit, by format index; none for an unknown unit.
std::span<const int> ScaleFormatStringIds(int unit);

// The year in which a view ends that starts in `startYear` with `count` minor steps of `ticks`
// minor units; checked only for the minor units Years and Quarters (nothing for the others).
// A count of 0 counts the ticks alone; ticks of 0 count as 1 where a count is given.
bool CustomViewEndsInTime(int minorUnit, int startYear, int ticks, int count);

} // namespace vuvidovur::settingsui
