#pragma once

#include <QIcon>

namespace vuvidovur::resources {

// The icons of the bar symbols, by resource id, in the order of the symbol indexes the settings
// store: circle, diamond, square, star, cross, flag, triangle down, triangle up.
constexpr int kFirstSymbolIcon = 184;
constexpr int kSymbolIconCount = 8;

// The board's icon of a resource id; a null icon for an id the board has no icon of.
QIcon LoadIconResource(int id);

} // namespace vuvidovur::resources
