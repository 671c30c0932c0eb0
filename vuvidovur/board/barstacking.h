#pragma once

#include "vuvidovur/records/intervals.h"

#include <optional>
#include <vector>

namespace vuvidovur::board {

// The vertical band of a bar inside its row, in percent of the row height. Body and both marks
// share it.
struct BarBand
{
    qint32 height = 60;
    qint32 top = 20;

    friend bool operator==(const BarBand &, const BarBand &) = default;
};

inline constexpr BarBand kFullBand{60, 20};

// The band a stacked span gets: the row's 20 %..80 % shared by the span's group of overlapping
// bars, its level counted from the top. A span that overlaps nothing (count 0) keeps its band
// unless `reset` asks for every bar to be laid out again.
std::optional<BarBand> StackedBand(const records::SpanRec &span, bool reset);

// A bar and the band it is to take.
struct BarPlacement
{
    int bar = -1;
    BarBand band;
};

// The bands of one row's bars, given as spans in start order: one bar alone takes the full band,
// two or more are stacked (bars that overlap nothing keep their bands).
std::vector<BarPlacement> RowBands(const std::vector<records::SpanRec> &spansInStartOrder);

} // namespace vuvidovur::board
