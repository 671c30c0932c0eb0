#pragma once

#include "vuvidovur/dialogs/settingslists.h"

#include <span>

class QComboBox;

// A drop-down list whose items carry the numbers the settings store for them.
namespace vuvidovur::settingsui {

enum class ItemOrder { AsListed, ByText };

// Empties the box and adds the items, in list order or sorted by their texts.
void FillCodedCombo(QComboBox &box, std::span<const ListItem> items, ItemOrder order = ItemOrder::AsListed);
// Chooses the item of a number; no item is chosen for a number the list does not hold.
void SelectCode(QComboBox &box, int code);
// The number of the chosen item; -1 when none is chosen.
int ChosenCode(const QComboBox &box);

} // namespace vuvidovur::settingsui
