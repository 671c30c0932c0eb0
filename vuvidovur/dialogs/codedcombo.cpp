/*
 * Fills drop-down lists whose items carry a number as item data, so a choice is set and read by
 * number, whatever the sorting.
 */
#include "vuvidovur/dialogs/codedcombo.h"

#include <QCollator>
#include <QComboBox>

#include <algorithm>
#include <vector>

namespace vuvidovur::settingsui {

void FillCodedCombo(QComboBox &box, std::span<const ListItem> items, ItemOrder order)
{
    std::vector<std::pair<QString, int>> entries;
    for (const ListItem &item : items)
        entries.emplace_back(ItemText(item), item.code);
    if (order == ItemOrder::ByText) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
    }
    // Holds back the box's signals until the function ends, so listeners do not react to the
    // rebuilding.
    const QSignalBlocker quiet(box);
    box.clear();
    for (const auto &[text, code] : entries)
        box.addItem(text, code);
    // Qt chooses the first item added to an empty box; this undoes it.
    box.setCurrentIndex(-1);
}

void SelectCode(QComboBox &box, int code)
{
    box.setCurrentIndex(box.findData(code));
}

int ChosenCode(const QComboBox &box)
{
    return box.currentIndex() < 0 ? -1 : box.currentData().toInt();
}

} // namespace vuvidovur::settingsui
