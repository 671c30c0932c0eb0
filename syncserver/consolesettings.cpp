/*
 * Converts the console's window and option values between their stored form and ConsoleUiSettings.
 * Reading goes through parsers that replace an unusable part with a default instead of raising an
 * error, and saving formats the values in the same part order. The two directions are not
 * symmetrical: the current table is only written, and the save-password flag is only read.
 */
#include "syncserver/consolesettings.h"

#include "platform/settings/registrykey.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace syncserver {

namespace {

const QString kScreen = QStringLiteral("Screen");
const QString kCurrentTable = QStringLiteral("Current Table");
const QString kTimer = QStringLiteral("Timer");
const QString kTableQueueTimer = QStringLiteral("Table Queue Timer");
const QString kGridCols = QStringLiteral("Grid Cols");
const QString kPaneRatio = QStringLiteral("Pane Ratio");
const QString kSavePass = QStringLiteral("Save Pass");
const QString kAutoStart = QStringLiteral("Auto Start");

constexpr int kDefaultGridShare = 20;
constexpr int kDefaultPaneRatio = 40;

// A part of a comma list as a 16-bit whole number, leading blanks allowed.
std::optional<int> PartNumber(const QStringList &parts, int index)
{
    // A short list is treated like one with unreadable parts, so callers can ask for a fixed
    // number of parts.
    if (index >= parts.size())
        return std::nullopt;
    const QString part = parts[index];
    qsizetype start = 0;
    while (start < part.size() && part.at(start) == QLatin1Char(' '))
        ++start;
    bool ok = false;
    const int value = part.mid(start).toInt(&ok);
    // toInt accepts the full int range, so 40000 parses but is refused here; it then counts as 0
    // in "Screen" and as 20 in "Grid Cols".
    if (!ok || value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return value;
}

QString JoinNumbers(std::initializer_list<int> numbers)
{
    QStringList parts;
    for (int number : numbers)
        parts << SignedNumberText(number);
    return parts.join(QLatin1Char(','));
}

} // namespace

QString SignedNumberText(int value)
{
    // For example, 20 becomes " 20" and -3 becomes "-3"; PartNumber skips that blank when the
    // value is read back.
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

WindowPlacement ParseScreen(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Zero, negative and unreadable parts all end as 0: "300,-15,abc" gives left 300 and top,
    // height and width 0.
    const auto positive = [&parts](int index) {
        const std::optional<int> value = PartNumber(parts, index);
        return value && *value > 0 ? *value : 0;
    };
    return {positive(0), positive(1), positive(2), positive(3)};
}

QString ScreenText(const WindowPlacement &placement)
{
    // Height comes before width, matching the positions ParseScreen reads.
    return JoinNumbers({placement.left, placement.top, placement.height, placement.width});
}

GridColumnShares ParseGridCols(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    GridColumnShares shares;
    for (int i = 0; i < static_cast<int>(shares.size()); ++i) {
        const std::optional<int> value = PartNumber(parts, i);
        // Each part falls back on its own: "30,0,abc" gives 30, 20, 20, 20, 20.
        shares[i] = value && *value >= 1 && *value <= 99 ? *value : kDefaultGridShare;
    }
    return shares;
}

QString GridColsText(const GridColumnShares &shares)
{
    return JoinNumbers({shares[0], shares[1], shares[2], shares[3], shares[4]});
}

double PaneRatioFromValue(std::optional<int> percent)
{
    // A value out of range is not moved to the nearest bound: 96 gives 0.4, not 0.95.
    const int value = percent && *percent >= 5 && *percent <= 95 ? *percent : kDefaultPaneRatio;
    return value / 100.0;
}

ConsoleUiSettings ReadConsoleUiSettings(const settings::RegistryKey &ui, const settings::RegistryKey &logon)
{
    ConsoleUiSettings values;
    // The check keeps "no placement stored" apart from a stored one whose parts all count as 0.
    if (ui.contains(kScreen))
        values.screen = ParseScreen(ui.readString(kScreen));
    values.autoSync = ui.readInt(kTimer, 0) == 1;
    values.serialSync = ui.readInt(kTableQueueTimer, 0) == 1;
    values.gridColumns = ParseGridCols(ui.readString(kGridCols));
    values.paneRatio =
        PaneRatioFromValue(ui.contains(kPaneRatio) ? std::optional<int>(ui.readInt(kPaneRatio, -1)) : std::nullopt);
    values.savePassword = logon.readInt(kSavePass, 0) == 1;
    values.autoLogin = logon.readInt(kAutoStart, 0) == 1;
    return values;
}

void SaveConsoleUiSettings(settings::RegistryKey &ui, settings::RegistryKey &logon, const ConsoleUiSettings &values)
{
    ui.writeInt(kCurrentTable, values.currentTable);
    // Without a placement the stored "Screen" value stays as it was.
    if (values.screen)
        ui.writeString(kScreen, ScreenText(*values.screen));
    ui.writeInt(kTimer, values.autoSync ? 1 : 0);
    ui.writeInt(kTableQueueTimer, values.serialSync ? 1 : 0);
    ui.writeString(kGridCols, GridColsText(values.gridColumns));
    // Rounding is needed because the product can fall just below the whole number: 0.29 * 100 is
    // slightly under 29, and the cast alone would store 28.
    ui.writeInt(kPaneRatio, static_cast<int>(std::nearbyint(values.paneRatio * 100)));
    logon.writeInt(kAutoStart, values.autoLogin ? 1 : 0);
}

} // namespace syncserver
