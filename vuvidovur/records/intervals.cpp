/*
 * Does the interval arithmetic behind shaded periods and stacked bars, comparing dates mostly
 * through operator< and notAfter. ClipIntervalIntoList finds the gaps that a list of covered
 * periods leaves, and AddSpan assigns levels as bars arrive, updating the bars already stored.
 */
#include "vuvidovur/records/intervals.h"

#include <utility>

namespace vuvidovur::records {

using core::OleDateTime;

namespace {

bool notAfter(const OleDateTime &a, const OleDateTime &b)
{
    return !(b < a);
}

OleDateTime addDays(const OleDateTime &date, int days)
{
    return OleDateTime(date.days() + days);
}

} // namespace

void CIntervalList::AddSorted(const IntervalRec &interval)
{
    auto &list = items();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // With [8,10] and [14,16] in the list, [11,13] goes between them. The return after the
        // insert matters, as inserting may invalidate the iterator.
        if (interval.start < it->start && notAfter(interval.end, it->start)) {
            list.insert(it, interval);
            return;
        }
    }
    list.push_back(interval);
}

void CIntervalList::MergeTouching()
{
    // Also keeps the first element from being read in an empty list.
    if (GetCount() < 2)
        return;
    CIntervalList merged;
    auto it = begin();
    IntervalRec current = *it;
    for (++it; it != end(); ++it) {
        // A run grows in current until a gap ends it: [1,3], [3,5], [5,8] become [1,8]. The last
        // run is still pending after the loop and is added there.
        if (current.end == it->start) {
            current.end = it->end;
            continue;
        }
        merged.AddSorted(current);
        current = *it;
    }
    merged.AddSorted(current);
    CopyFrom(merged);
}

bool ComputeDateWindow(const OleDateTime &date, int mode, int daysBefore, int daysAfter, OleDateTime &outStart,
                       OleDateTime &outEnd, const OleDateTime &windowStart, const OleDateTime &windowEnd)
{
    if (mode < 0 || mode > 2)
        return false;
    // For day 10 with 3 days before, 5 after and the window 8 to 20, mode 0 gives 8 to 15, mode 1
    // gives 8 to 10 and mode 2 gives 10 to 15.
    const OleDateTime before = addDays(date, -qMax(daysBefore, 0));
    const OleDateTime after = addDays(date, qMax(daysAfter, 0));
    const OleDateTime start = before < windowStart ? windowStart : before;
    const OleDateTime end = windowEnd < after ? windowEnd : after;
    outStart = mode == 2 ? date : start;
    outEnd = mode == 1 ? date : end;
    return true;
}

void ClipIntervalIntoList(OleDateTime start, OleDateTime end, const CIntervalList &covered, CIntervalList &out,
                          const OleDateTime &windowStart, const OleDateTime &windowEnd)
{
    if (start < windowStart || windowEnd < start)
        start = windowStart;
    if (windowEnd < end || end < windowStart)
        end = windowEnd;
    if (end < start)
        std::swap(start, end);

    // Cleared before covered is read, so the two must be different lists.
    out.RemoveAll();
    if (covered.IsEmpty()) {
        out.AddSorted({start, end});
        return;
    }
    // Here start is the beginning of what is not yet handled. For [0,24] with [5,8] and [10,12]
    // covered, the loop adds [0,5] and [8,10], and the rest [12,24] follows after it.
    for (const IntervalRec &interval : covered) {
        if (start < interval.start) {
            out.AddSorted({start, notAfter(interval.start, end) ? interval.start : end});
            if (notAfter(interval.end, end)) {
                start = interval.end;
                continue;
            }
            // This interval reaches past the end, so nothing remains; an empty remainder keeps the
            // last step from adding a piece.
            start = end;
            break;
        }
        if (notAfter(start, interval.end))
            start = interval.end;
    }
    if (start < end)
        out.AddSorted({start, end});
}

bool IsIntervalFree(const OleDateTime &start, const OleDateTime &end, const CIntervalList &list)
{
    // Intervals are tested one at a time: [1,3] and [3,5] leave [2,4] free until MergeTouching has
    // joined them.
    for (const IntervalRec &interval : list)
        if (notAfter(interval.start, start) && notAfter(end, interval.end))
            return false;
    return true;
}

SpanRec CSpanLevelList::AddSpan(SpanRec span)
{
    span.levelCount = 0;
    span.level = 0;
    bool insideAnother = false;
    // The list may have been emptied since the last call, which would leave the index past its
    // end.
    if (m_groupStart >= GetCount())
        m_groupStart = 0;
    auto &list = items();
    for (auto it = std::next(list.begin(), m_groupStart); it != list.end(); ++it) {
        SpanRec &previous = *it;
        // The end is exclusive, so a bar starting exactly where another ends does not overlap it.
        if (!(notAfter(previous.start, span.start) && span.start < previous.end))
            continue;
        // A count of 0 marks a bar that stood alone and counts as one level. Adding [8,12],
        // [9,11], [10,13] gives levels 0, 1, 2 and raises all three counts to 3.
        previous.levelCount = qint16((previous.levelCount == 0 ? 1 : previous.levelCount) + 1);
        span.levelCount = previous.levelCount;
        span.level = qint16(previous.level + 1);
        insideAnother = true;
    }
    list.push_back(span);
    if (!insideAnother)
        m_groupStart = GetCount() - 1;
    // Later bars raise the count of the stored span only, not of this copy.
    return span;
}

} // namespace vuvidovur::records
