/*
 * Works out which dates need calendar shading after a view change or a scroll, and remembers which
 * are painted. The two range functions propose a range and change nothing. TakeGaps cuts such a
 * range to the window and records the parts still unpainted.
 */
#include "vuvidovur/board/shading.h"

namespace vuvidovur::board {

using namespace records;

namespace {

core::OleDateTime Plus(const core::OleDateTime &date, double days)
{
    return core::OleDateTime(date.days() + days);
}

} // namespace

std::vector<IntervalRec> PaintedRanges::TakeGaps(const IntervalRec &range, const IntervalRec &window)
{
    CIntervalList gaps;
    ClipIntervalIntoList(range.start, range.end, m_painted, gaps, window.start, window.end);
    std::vector<IntervalRec> taken(gaps.begin(), gaps.end());
    // Recorded at once, so a second call with the same range finds nothing left to take.
    for (const IntervalRec &gap : taken)
        m_painted.AddSorted(gap);
    // Covers looks for a single range that holds the whole span, so neighbours have to be joined.
    if (!taken.empty())
        m_painted.MergeTouching();
    return taken;
}

bool PaintedRanges::Covers(const core::OleDateTime &start, const core::OleDateTime &end) const
{
    return !IsIntervalFree(start, end, m_painted);
}

IntervalRec ViewShadeRange(const core::OleDateTime &keptFirstVisible, const core::OleDateTime &first, int days,
                           const IntervalRec &window)
{
    const bool onAnEnd = keptFirstVisible == window.start || keptFirstVisible == window.end;
    if (onAnEnd)
        return {Plus(first, -days), Plus(first, days)};
    // Whole-number halves: 5 days give 2 before and 7 after. The result is not cut to the window
    // here.
    return {Plus(first, -(days / 2)), Plus(first, days + days / 2)};
}

std::optional<IntervalRec> ScrollShadeRange(const core::OleDateTime &newFirst, double width, int kind, int days,
                                            const IntervalRec &window, const PaintedRanges &painted)
{
    core::OleDateTime end = Plus(newFirst, width);
    IntervalRec range;
    switch (static_cast<ScrollKind>(kind)) {
    case ScrollKind::TickEarlier:
    case ScrollKind::PageEarlier:
        if (!(window.start < newFirst) || painted.Covers(newFirst, end))
            return std::nullopt;
        ComputeDateWindow(end, 1, days, 0, range.start, range.end, window.start, window.end);
        return range;
    case ScrollKind::TickLater:
    case ScrollKind::PageLater:
        // Nothing past the window is ever taken as a gap, so the visible end is cut before it is
        // tested.
        if (window.end < end)
            end = window.end;
        if (!(newFirst < window.end) || painted.Covers(newFirst, end))
            return std::nullopt;
        ComputeDateWindow(newFirst, 2, 0, days, range.start, range.end, window.start, window.end);
        return range;
    case ScrollKind::Jump:
        ComputeDateWindow(newFirst, 0, days, days, range.start, range.end, window.start, window.end);
        // A jump tests the whole range to shade, where ticks and pages test the visible dates.
        if (painted.Covers(range.start, range.end))
            return std::nullopt;
        return range;
    }
    return std::nullopt;
}

} // namespace vuvidovur::board
