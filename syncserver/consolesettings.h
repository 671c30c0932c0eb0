#pragma once

#include <QString>

#include <array>
#include <optional>

namespace settings {
class RegistryKey;
}

namespace syncserver {

// Window placement as the "Screen" value keeps it, in twips (1/1440 inch).
struct WindowPlacement
{
    int left = 0;
    int top = 0;
    int height = 0; // 0: keep the design size
    int width = 0;

    friend bool operator==(const WindowPlacement &, const WindowPlacement &) = default;
};

inline constexpr int kTwipsPerPixel = 15;

// Grid column widths 1..5 as whole percentages of the grid width.
using GridColumnShares = std::array<int, 5>;

// "Screen": left, top, height and width joined by ","; a part that is not a whole
// number above 0 (16-bit), leading blanks allowed, counts as 0.
WindowPlacement ParseScreen(const QString &text);
QString ScreenText(const WindowPlacement &placement);

// "Grid Cols": five percentages; a part outside 1..99, missing or not a number gives 20.
GridColumnShares ParseGridCols(const QString &text);
QString GridColsText(const GridColumnShares &shares);

// "Pane Ratio": the tree's share of the usable width in percent; a value outside
// 5..95, or none, gives 40. Returned as a fraction.
double PaneRatioFromValue(std::optional<int> percent);

// Numbers as the console writes them into its values: a leading blank when not
// negative, a minus sign when negative.
QString SignedNumberText(int value);

// The console's values of the UI key and the two it uses of the logon key.
struct ConsoleUiSettings
{
    std::optional<WindowPlacement> screen; // nothing: not written (the window was minimised)
    int currentTable = 1;
    bool autoSync = false; // "Timer"
    bool serialSync = false; // "Table Queue Timer"
    GridColumnShares gridColumns{20, 20, 20, 20, 20};
    double paneRatio = 0.4;
    bool savePassword = false; // "Save Pass" of the logon key, read only
    bool autoLogin = false; // "Auto Start" of the logon key
};

ConsoleUiSettings ReadConsoleUiSettings(const settings::RegistryKey &ui, const settings::RegistryKey &logon);
// Writes what the console writes at its close; "Save Pass" is never written here.
void SaveConsoleUiSettings(settings::RegistryKey &ui, settings::RegistryKey &logon, const ConsoleUiSettings &values);

} // namespace syncserver
