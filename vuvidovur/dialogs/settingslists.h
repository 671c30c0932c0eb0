#pragma once

#include <QString>

#include <span>

// The drop-down lists of the settings sheet and of the sort dialog. Each item carries the
// number the settings store for it, so a list keeps its numbering whatever order the texts of
// the dispatcher's language put the items in.
namespace vuvidovur::settingsui {

struct ListItem
{
    int code; // the stored value
    int stringId; // the item's text in the string table; 0 when `text` holds it
    const char *text = nullptr;
};

QString ItemText(const ListItem &item);

// General page.
std::span<const ListItem> VersionItems();
std::span<const ListItem> ViewItems();
std::span<const ListItem> TimescaleItems();
std::span<const ListItem> SortOrderItems(); // also the sort dialog's direction list
std::span<const ListItem> ColorProcedureItems();
std::span<const ListItem> GridIntervalItems();
std::span<const ListItem> PlanningHorizonItems(); // shown sorted by text
constexpr int kFixedHorizon = 0;
constexpr int kRelativeHorizon = 1;

// The fields the unassigned queue sorts by (dsuo, dsua): the numbering the queue sorts by.
std::span<const ListItem> OrderSortFields();
// The activity fields; field 31 is the object's location, named "Location" in the sort dialog and
// "Object Location" on the Order page.
std::span<const ListItem> ActivitySortFields();
constexpr int kObjectLocationField = 31;
QString ObjectLocationText();

// The text on order bars (obdc) and activity bars (abdc), shown sorted by text; the numbers are
// those the chart reads.
std::span<const ListItem> OrderBlockItems();
std::span<const ListItem> ActivityBlockItems();

} // namespace vuvidovur::settingsui
