/*
 * Turns the overlap levels of a row's bars into vertical bands, with CSpanLevelList working out
 * the levels and StackedBand converting each one to a height and a top.
 */
#include "vuvidovur/board/barstacking.h"

#include <algorithm>

namespace vuvidovur::board {

using namespace records;

namespace {
constexpr qint32 kBandHeight = 60;
constexpr qint32 kBandTop = 20;
constexpr qint32 kMostLevels = 60;
} // namespace

std::optional<BarBand> StackedBand(const SpanRec &span, bool reset)
{
    qint32 count = span.levelCount;
    if (count <= 0) {
        if (!reset)
            return std::nullopt;
        count = 1;
    }
    // The cap keeps the whole-number height at 1 or more, since 60 / 61 would be 0. With three
    // overlapping bars the height is 60 / 3 = 20, and level 1 starts at 20 * 1 + 20 = 40.
    count = std::min(count, kMostLevels);
    const qint32 height = kBandHeight / count;
    const qint32 level = std::clamp<qint32>(span.level, 0, kMostLevels - 1);
    return BarBand{height, height * level + kBandTop};
}

std::vector<BarPlacement> RowBands(const std::vector<SpanRec> &spansInStartOrder)
{
    std::vector<BarPlacement> placements;
    if (spansInStartOrder.size() == 1) {
        placements.push_back({spansInStartOrder.front().barNumber, kFullBand});
        return placements;
    }
    CSpanLevelList levels;
    for (const SpanRec &span : spansInStartOrder)
        levels.AddSpan(span);
    for (const SpanRec &span : levels) {
        if (const auto band = StackedBand(span, false))
            placements.push_back({span.barNumber, *band});
    }
    return placements;
}

} // namespace vuvidovur::board
