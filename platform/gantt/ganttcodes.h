#pragma once

#include <QtGlobal>

namespace gantt {

// The numeric codes that hosts write into the control's style and bar-table properties. The
// properties take any 16-bit value and keep it; a code not listed here draws as the plain form
// (pattern Plain, shape Square, no mark, a column that shows nothing beyond its default).

// BodyPattern: the plain body, and the looks the planning board gives a selected bar (the
// selection mark), flashing bars (a plain bar flashes between Plain and Flash, the selected bar
// between SelectionMark and SelectionMarkFlash) and the non-availability periods.
namespace BarPattern {
inline constexpr qint16 Plain = 0;
inline constexpr qint16 SelectionMarkFlash = 4; // pale and dashed, with the selection ring
inline constexpr qint16 Hatched = 6; // pale with a diagonal hatch
inline constexpr qint16 Flash = 7; // pale and dashed
inline constexpr qint16 SelectionMark = 11; // the selection ring
} // namespace BarPattern

// BodyShape.
namespace BarShape {
inline constexpr qint16 Square = 0;
inline constexpr qint16 Rounded = 2; // rounded ends: free, planned and released work
inline constexpr qint16 Capped = 4; // dark end caps: started or closed work
} // namespace BarShape

// FirstMarkShape and SecondMarkShape: the symbol drawn on a bar's start or finish.
namespace MarkShape {
inline constexpr qint16 None = 0;
inline constexpr qint16 Circle = 3;
inline constexpr qint16 Diamond = 4;
inline constexpr qint16 TriangleUp = 5;
inline constexpr qint16 TriangleDown = 6;
inline constexpr qint16 Square = 11;
inline constexpr qint16 Star = 12;
inline constexpr qint16 Cross = 13;
inline constexpr qint16 Flag = 14;
} // namespace MarkShape

// BarColumnKind: what a bar shows in a bar-table column. With any other kind, columns 0 and 1
// show the bar's keys 1 and 2 and the others nothing.
namespace ColumnKind {
inline constexpr qint16 Start = 4;
inline constexpr qint16 Finish = 5;
inline constexpr qint16 Duration = 6; // hours with two decimals
inline constexpr qint16 Key3 = 11;
inline constexpr qint16 Key4 = 12;
} // namespace ColumnKind

} // namespace gantt
