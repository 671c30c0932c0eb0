#pragma once

#include <QIcon>

namespace vuvidovur::settingsui {

// The bar symbols the settings choose by index (0 circle, 1 diamond, 2 square, 3 star, 4 cross,
// 5 flag, 6 triangle down, 7 triangle up), as the chart draws them on a bar's ends.
constexpr int kSymbolCount = 8;
QIcon SymbolIcon(int index);

} // namespace vuvidovur::settingsui
