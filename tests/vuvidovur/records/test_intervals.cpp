/*
 * Checks the interval arithmetic of a schedule: sorted insertion, joining, clipping against
 * covered parts, a free test, date windows and the stacking of overlapping bars. Times are mostly
 * plain day counts, so each case can be worked out by hand. The helpers turn lists into pairs of
 * numbers and back, which lets a whole result be compared at once, order included. Bars go through
 * a list of their own, which assigns levels as each bar is added.
 */
#include "vuvidovur/records/intervals.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vuvidovur::records;

using core::OleDateTime;

namespace {

using Pairs = std::vector<std::pair<double, double>>;

// Uses Add, which appends without sorting or joining, so a case can start from touching or
// overlapping intervals.
CIntervalList listOf(const Pairs &pairs)
{
    CIntervalList list;
    for (const auto &[s, e] : pairs)
        list.Add({OleDateTime(s), OleDateTime(e)});
    return list;
}

Pairs pairsOf(const CIntervalList &list)
{
    Pairs pairs;
    for (const IntervalRec &i : list)
        pairs.emplace_back(i.start.days(), i.end.days());
    return pairs;
}

TEST(IntervalListTest, AddSortedPlacesBeforeTheFirstIntervalItPrecedesWholly)
{
    // The new interval goes before the first one that starts at or after its end. So {2, 3.5}
    // passes {3, 4}, because 3.5 lies beyond 3, and lands after it despite its earlier start. {2,
    // 3} merely touches and goes in front.
    const struct
    {
        std::pair<double, double> added;
        Pairs expected;
    } cases[] = {
        {{1, 2}, {{1, 2}, {3, 4}, {5, 6}}},         {{7, 8}, {{3, 4}, {5, 6}, {7, 8}}},
        {{3.5, 4.5}, {{3, 4}, {3.5, 4.5}, {5, 6}}}, {{2, 3.5}, {{3, 4}, {2, 3.5}, {5, 6}}},
        {{2, 3}, {{2, 3}, {3, 4}, {5, 6}}},
    };
    for (const auto &c : cases) {
        CIntervalList list = listOf({{3, 4}, {5, 6}});
        list.AddSorted({OleDateTime(c.added.first), OleDateTime(c.added.second)});
        EXPECT_EQ(pairsOf(list), c.expected) << c.added.first;
    }
    CIntervalList empty;
    empty.AddSorted({OleDateTime(1), OleDateTime(2)});
    EXPECT_EQ(pairsOf(empty), Pairs({{1, 2}}));
}

TEST(IntervalListTest, MergeTouchingJoinsOnlyExactNeighbours)
{
    // The first three form a chain of equal ends and starts and become one interval, while the gap
    // from 3.5 to 4 keeps the last apart.
    CIntervalList list = listOf({{1, 2}, {2, 3}, {3, 3.5}, {4, 5}});
    list.MergeTouching();
    EXPECT_EQ(pairsOf(list), Pairs({{1, 3.5}, {4, 5}}));

    // Overlapping is not touching: 3 and 2 differ, so both intervals stay.
    list = listOf({{1, 3}, {2, 4}});
    list.MergeTouching();
    EXPECT_EQ(pairsOf(list), Pairs({{1, 3}, {2, 4}}));

    // A null date never touches a valid one with the same day count.
    list.RemoveAll();
    list.Add({OleDateTime(1), OleDateTime(2)});
    list.Add({OleDateTime(2, OleDateTime::Status::Null), OleDateTime(3)});
    list.MergeTouching();
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(IntervalListTest, ClipLeavesTheUncoveredParts)
{
    // The limits are 0 and 100. A start or end outside them is moved to the limit, so 150 becomes
    // 0 and 120 becomes 100. The covered parts are then cut out: 0 to 5 with 2 to 6 covered leaves
    // 0 to 2.
    const struct
    {
        const char *name;
        double start, end;
        Pairs covered;
        Pairs expected;
    } cases[] = {
        {"two holes", 0, 10, {{2, 4}, {6, 8}}, {{0, 2}, {4, 6}, {8, 10}}},
        {"nothing covered", 0, 10, {}, {{0, 10}}},
        {"all covered", 0, 10, {{0, 10}}, {}},
        {"start outside the window", 150, 20, {{5, 8}}, {{0, 5}, {8, 20}}},
        {"ends inside a covered part", 0, 5, {{2, 6}}, {{0, 2}}},
        {"ends before the next covered part", 0, 5, {{1, 2}, {7, 9}}, {{0, 1}, {2, 5}}},
        {"covered part before the start", 5, 9, {{1, 2}, {4, 6}}, {{6, 9}}},
        {"end outside the window", 90, 120, {}, {{90, 100}}},
    };
    for (const auto &c : cases) {
        // The output list starts with an unrelated interval, which must be gone afterwards: the
        // result replaces the content and is not appended.
        CIntervalList out = listOf({{50, 60}});
        ClipIntervalIntoList(OleDateTime(c.start), OleDateTime(c.end), listOf(c.covered), out, OleDateTime(0),
                             OleDateTime(100));
        EXPECT_EQ(pairsOf(out), c.expected) << c.name;
    }
}

TEST(IntervalListTest, FreeUnlessOneIntervalHoldsItAll)
{
    const CIntervalList list = listOf({{2, 5}, {6, 8}});
    EXPECT_FALSE(IsIntervalFree(OleDateTime(3), OleDateTime(4), list));
    EXPECT_FALSE(IsIntervalFree(OleDateTime(6), OleDateTime(8), list));
    // Partial overlap still counts as free: 1 to 3 cuts into 2 to 5 but is not held by it. A true
    // result therefore does not mean that nothing overlaps.
    EXPECT_TRUE(IsIntervalFree(OleDateTime(1), OleDateTime(3), list));
    EXPECT_TRUE(IsIntervalFree(OleDateTime(4), OleDateTime(7), list));
    EXPECT_TRUE(IsIntervalFree(OleDateTime(3), OleDateTime(4), CIntervalList()));
}

TEST(DateWindowTest, ModesAndLimits)
{
    // Mode 0 looks both ways, mode 1 back and mode 2 forward, with the day counts limited by the
    // outer window. Three days before 10 March is 7 March, which the window raises to 9 March.
    // Negative counts act as zero.
    const OleDateTime date = OleDateTime::fromParts(2024, 3, 10);
    const OleDateTime windowStart = OleDateTime::fromParts(2024, 3, 9);
    const OleDateTime windowEnd = OleDateTime::fromParts(2024, 3, 31);
    const struct
    {
        int mode, before, after;
        OleDateTime start, end;
    } cases[] = {
        {0, 3, 2, windowStart, OleDateTime::fromParts(2024, 3, 12)},
        {0, 1, 30, OleDateTime::fromParts(2024, 3, 9), windowEnd},
        {0, -4, -1, date, date},
        {1, 3, 2, windowStart, date},
        {1, 1, 2, OleDateTime::fromParts(2024, 3, 9), date},
        {2, 3, 2, date, OleDateTime::fromParts(2024, 3, 12)},
        {2, 3, 40, date, windowEnd},
    };
    for (const auto &c : cases) {
        OleDateTime start, end;
        ASSERT_TRUE(ComputeDateWindow(date, c.mode, c.before, c.after, start, end, windowStart, windowEnd));
        EXPECT_EQ(start.days(), c.start.days()) << c.mode << " " << c.before << " " << c.after;
        EXPECT_EQ(end.days(), c.end.days()) << c.mode << " " << c.before << " " << c.after;
    }
    // An unknown mode returns false and must leave both outputs alone, which these preset values
    // make visible.
    OleDateTime start = OleDateTime(1), end = OleDateTime(2);
    EXPECT_FALSE(ComputeDateWindow(date, 3, 1, 1, start, end, windowStart, windowEnd));
    EXPECT_EQ(start.days(), 1);
    EXPECT_EQ(end.days(), 2);
}

// Sets just the times and the bar number; level and level count are left for the list to assign.
SpanRec span(double start, double end, qint16 bar)
{
    SpanRec s;
    s.start = OleDateTime(start);
    s.end = OleDateTime(end);
    s.barNumber = bar;
    return s;
}

// Holds what the list works out for a bar, with a comparison so that whole vectors can be checked.
struct Stacking
{
    qint16 bar, levelCount, level;
    bool operator==(const Stacking &) const = default;
};

std::vector<Stacking> stackingOf(const CSpanLevelList &list)
{
    std::vector<Stacking> out;
    for (const SpanRec &s : list)
        out.push_back({s.barNumber, s.levelCount, s.level});
    return out;
}

TEST(SpanLevelListTest, OverlappingBarsStack)
{
    CSpanLevelList list;
    list.AddSpan(span(0, 10, 1));
    list.AddSpan(span(2, 5, 2));
    // AddSpan returns the record with its level filled in: bars 1 and 2 both run at 3, so this one
    // gets level 2.
    const SpanRec c = list.AddSpan(span(3, 4, 3));
    EXPECT_EQ(c.level, 2);
    // Bar 2 ends at 5, so level 1 is free again for this bar. It overlaps bar 1 alone; these two
    // end with a count of 4, while bars 2 and 3 end with 3.
    list.AddSpan(span(6, 8, 4));
    EXPECT_EQ(stackingOf(list), std::vector<Stacking>({{1, 4, 0}, {2, 3, 1}, {3, 3, 2}, {4, 4, 1}}));
}

TEST(SpanLevelListTest, TouchingBarsStartNewGroups)
{
    // Bar 1 ends exactly where bar 2 starts, which is no overlap. It keeps level count 0, the
    // value of a bar that stands alone, and not 1.
    CSpanLevelList list;
    list.AddSpan(span(0, 2, 1));
    list.AddSpan(span(2, 4, 2));
    list.AddSpan(span(3, 5, 3));
    // The third overlaps only the second: the first belongs to an earlier group.
    EXPECT_EQ(stackingOf(list), std::vector<Stacking>({{1, 0, 0}, {2, 2, 0}, {3, 2, 1}}));
}

} // namespace
