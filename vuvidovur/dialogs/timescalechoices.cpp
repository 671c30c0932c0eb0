/*
 * Supplies the string ids for the unit and format lists and works out whether a custom view ends
 * by the last allowed year. One unit index picks the unit name, the format table and the branch of
 * the year check, so the order of the units must agree in all three.
 */
#include "vuvidovur/dialogs/timescalechoices.h"

#include <QtGlobal>

namespace vuvidovur::settingsui {

namespace {

constexpr int kUnits[kScaleUnitCount] = {59392, 59393, 59394, 59395, 59396, 59397, 59398};

constexpr int kYearFormats[] = {59388, 59389, 59390, 59391};
constexpr int kQuarterFormats[] = {59380, 59381, 59382, 59383, 59384, 59385, 59386, 59387};
constexpr int kMonthFormats[] = {59372, 59373, 59374, 59375, 59376, 59377, 59378, 59379};
// The position is the format index, so the order counts: index 2 is 59367 here but 59354 in the
// day table.
constexpr int kWeekFormats[] = {59353, 59354, 59367, 59357, 59368, 59358, 59369, 59370, 59371, 59365, 59366};
constexpr int kDayFormats[] = {59352, 59353, 59354, 59355, 59356, 59357, 59358, 59359,
                               59360, 59361, 59362, 59363, 59364, 59365, 59366};
constexpr int kHourFormats[] = {59344, 59345, 59346, 59347, 59348, 59349, 59350, 59351};
constexpr int kMinuteFormats[] = {59340, 59341, 59342, 59343, 59351};

constexpr int kMonthsPerQuarter = 3;
constexpr int kMonthsPerYear = 12;

} // namespace

std::span<const int> ScaleUnitStringIds()
{
    return kUnits;
}

std::span<const int> ScaleFormatStringIds(int unit)
{
    switch (unit) {
    case 0: return kYearFormats;
    case 1: return kQuarterFormats;
    case 2: return kMonthFormats;
    case 3: return kWeekFormats;
    case 4: return kDayFormats;
    case 5: return kHourFormats;
    case 6: return kMinuteFormats;
    default: return {};
    }
}

bool CustomViewEndsInTime(int minorUnit, int startYear, int ticks, int count)
{
    // 64 bits: a count and ticks of many digits must not wrap round into an early year.
    const qint64 steps = ticks == 0 ? 1 : ticks;
    qint64 endYear = startYear;
    if (minorUnit == kYearsUnit) {
        // From 2020, 2 steps of 5 years end in 2030 and pass, 3 end in 2035 and fail. With a count
        // of 0 the ticks are added as they are, so 0 stays in the start year.
        endYear = count != 0 ? startYear + qint64(count) * steps : qint64(startYear) + ticks;
    } else if (minorUnit == kQuartersUnit) {
        // With a count, the division comes last and drops part years: from 2028, 11 steps of one
        // quarter give 33 / 12 = 2 and end in 2030, 12 steps give 3 and end in 2031.
        endYear = count != 0 ? startYear + kMonthsPerQuarter * qint64(count) * steps / kMonthsPerYear
                             : startYear + steps / kMonthsPerYear;
    } else {
        return true;
    }
    return endYear <= kLastViewYear;
}

} // namespace vuvidovur::settingsui
