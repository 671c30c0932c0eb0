#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/records/intervals.h"

#include <optional>
#include <vector>

namespace vuvidovur::board {

// The ranges of the date window whose calendar periods are painted already, so that no range
// is loaded twice until the rows change.
class PaintedRanges
{
public:
    // The parts of `range`, cut to the window, that are not painted yet, in start order. They
    // count as painted from now on.
    std::vector<records::IntervalRec> TakeGaps(const records::IntervalRec &range, const records::IntervalRec &window);
    // Whether one painted range holds the whole of [start, end].
    bool Covers(const core::OleDateTime &start, const core::OleDateTime &end) const;
    void Add(const records::IntervalRec &range) { m_painted.AddSorted(range); }
    void Clear() { m_painted.RemoveAll(); }
    const records::CIntervalList &Painted() const { return m_painted; }

private:
    records::CIntervalList m_painted;
};

// The range a view or timescale command shades around the first visible date `first`, for
// shading steps of `days` days: `days` on both sides when the kept first visible date lies on
// an end of the window, else half a step before and one and a half after.
records::IntervalRec ViewShadeRange(const core::OleDateTime &keptFirstVisible, const core::OleDateTime &first, int days,
                                    const records::IntervalRec &window);

// The scroll kinds of the chart's RangeMoved.
enum class ScrollKind : int { TickEarlier = 0, TickLater = 1, PageEarlier = 2, PageLater = 3, Jump = 4 };

// The range to shade after the chart scrolled to the new first date `newFirst` with `width`
// days visible; nothing when what comes into view is painted already or lies outside the window.
std::optional<records::IntervalRec> ScrollShadeRange(const core::OleDateTime &newFirst, double width, int kind,
                                                     int days, const records::IntervalRec &window,
                                                     const PaintedRanges &painted);

} // namespace vuvidovur::board
