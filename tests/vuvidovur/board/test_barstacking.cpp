/*
 * Checks how overlapping bars of one row divide its height. A band is a height and a top; the full
 * band is 60 high from 20, and a bar's level moves its top down by one share. RowBands works on a
 * whole row, StackedBand on the level already stored in one span.
 */
#include "vuvidovur/board/barstacking.h"

#include <gtest/gtest.h>

using namespace vuvidovur::records;

namespace {

using vuvidovur::board::BarBand;

SpanRec Span(int bar, int startHour, int endHour)
{
    SpanRec span;
    span.start = core::OleDateTime::fromParts(2026, 3, 2, startHour);
    span.end = core::OleDateTime::fromParts(2026, 3, 2, endHour);
    span.barNumber = qint16(bar);
    return span;
}

std::vector<BarBand> Bands(const std::vector<vuvidovur::board::BarPlacement> &placements)
{
    std::vector<BarBand> bands;
    for (const auto &p : placements)
        bands.push_back(p.band);
    return bands;
}

TEST(BarStacking, OverlappingBarsShareTheRowBand)
{
    struct Case
    {
        const char *name;
        std::vector<SpanRec> spans;
        std::vector<int> bars;
        std::vector<BarBand> bands;
    };
    // Two bars get 60 / 2 = 30 each, with tops at 20 and 50. Rows without overlap return nothing,
    // so their bars stay untouched.
    const Case cases[] = {
        {"one bar takes the full band", {Span(4, 8, 10)}, {4}, {{60, 20}}},
        {"two overlapping bars", {Span(2, 8, 12), Span(3, 10, 14)}, {2, 3}, {{30, 20}, {30, 50}}},
        {"three overlapping bars",
         {Span(2, 8, 16), Span(3, 9, 12), Span(5, 10, 11)},
         {2, 3, 5},
         {{20, 20}, {20, 40}, {20, 60}}},
        {"two bars that do not overlap keep their bands", {Span(2, 8, 9), Span(3, 10, 11)}, {}, {}},
        {"no bars", {}, {}, {}},
    };
    for (const Case &c : cases) {
        const auto placements = vuvidovur::board::RowBands(c.spans);
        std::vector<int> bars;
        for (const auto &p : placements)
            bars.push_back(p.bar);
        EXPECT_EQ(bars, c.bars) << c.name;
        EXPECT_EQ(Bands(placements), c.bands) << c.name;
    }
}

TEST(BarStacking, CountsAndLevelsAreCappedAndResetLaysOutLoneBars)
{
    struct Case
    {
        const char *name;
        int count;
        int level;
        bool reset;
        std::optional<BarBand> band;
    };
    // Level 3 of 4 gives height 15 and top 20 + 3 * 15 = 65. A count of 75 is cut to 60 and level
    // 70 to 59, giving height 1 and top 79; a negative level counts as 0.
    const Case cases[] = {
        {"lone bar kept", 0, 0, false, std::nullopt},
        {"lone bar reset to the full band", 0, 0, true, BarBand{60, 20}},
        {"four levels", 4, 3, false, BarBand{15, 65}},
        {"count above sixty", 75, 70, false, BarBand{1, 79}},
        {"negative level", 2, -1, false, BarBand{30, 20}},
    };
    for (const Case &c : cases) {
        SpanRec span;
        span.levelCount = qint16(c.count);
        span.level = qint16(c.level);
        EXPECT_EQ(vuvidovur::board::StackedBand(span, c.reset), c.band) << c.name;
    }
}

} // namespace
