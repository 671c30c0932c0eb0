#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/records/recordlist.h"

namespace vuvidovur::records {

// Date-time arithmetic of the Gantt chart: the periods already shaded as non-available
// and the bar spans of one row stacked by overlap.

struct IntervalRec
{
    core::OleDateTime start;
    core::OleDateTime end;
};

// Intervals in ascending start order.
class CIntervalList : public RecordList<IntervalRec>
{
public:
    // Inserts a copy in front of the first interval that it lies wholly before (its start
    // earlier and its end not after that interval's start); otherwise appends it.
    void AddSorted(const IntervalRec &interval);
    // Merges neighbours where one ends exactly (same day count and status) where the next
    // starts; overlapping intervals stay apart.
    void MergeTouching();
};

// The window around a date: mode 0 from days before to days after, mode 1 from days
// before to the date, mode 2 from the date to days after, each kept within the window
// start and end; negative day counts count as 0. False, outputs unchanged, for another mode.
bool ComputeDateWindow(const core::OleDateTime &date, int mode, int daysBefore, int daysAfter,
                       core::OleDateTime &outStart, core::OleDateTime &outEnd, const core::OleDateTime &windowStart,
                       const core::OleDateTime &windowEnd);

// Fills out with the parts of [start, end], brought into the window, that the covered
// list (in start order) does not cover.
void ClipIntervalIntoList(core::OleDateTime start, core::OleDateTime end, const CIntervalList &covered,
                          CIntervalList &out, const core::OleDateTime &windowStart, const core::OleDateTime &windowEnd);

// False when one interval of the list contains the whole of [start, end].
bool IsIntervalFree(const core::OleDateTime &start, const core::OleDateTime &end, const CIntervalList &list);

// One bar's time span on a Gantt row with its stacking: the number of levels its group
// of overlapping bars needs and its own 0-based level.
struct SpanRec
{
    core::OleDateTime start;
    core::OleDateTime end;
    qint16 barNumber = 0; // passed through unchanged
    qint16 levelCount = 0;
    qint16 level = 0;
};

class CSpanLevelList : public RecordList<SpanRec>
{
public:
    // Gives the span its level count and level among the spans of the current group (the
    // spans added since the last one that started inside no other) and appends it. Spans
    // of a row are added in ascending start order. Returns the span as stored.
    SpanRec AddSpan(SpanRec span);

private:
    int m_groupStart = 0; // index of the span that began the current group
};

} // namespace vuvidovur::records
