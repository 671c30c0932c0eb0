/*
 * Supplies the fixed tables behind the drop-down lists, each item pairing a stored number with a
 * string table entry or a literal text. The accessors return views of constant arrays that live as
 * long as the program, so callers neither copy nor free them. ItemText turns an item into its
 * display text when it is called.
 */
#include "vuvidovur/dialogs/settingslists.h"

#include "vuvidovur/resources/stringtable.h"

namespace vuvidovur::settingsui {

namespace {

constexpr ListItem kVersions[] = {{0, 59246}, {1, 59247}};
// The string numbers do not follow the codes: code 1 has 59250 and code 2 has 59249. One cannot be
// computed from the other.
constexpr ListItem kViews[] = {{0, 59248}, {1, 59250}, {2, 59249}, {3, 59227}, {4, 59228}, {5, 59229}};
constexpr ListItem kTimescales[] = {{0, 59251}, {1, 59252}, {2, 59253}, {3, 59254}, {4, 59255}, {5, 59256}};
constexpr ListItem kSortOrders[] = {{0, 59257}, {1, 59258}, {2, 59259}};
constexpr ListItem kColorProcedures[] = {{0, 59154}, {1, 59272}, {2, 59183}};
constexpr ListItem kGridIntervals[] = {{0, 59546}, {1, 59547}, {2, 59548}, {3, 59549}, {4, 59550}, {5, 59551}};
constexpr ListItem kPlanningHorizons[] = {{kFixedHorizon, 59556}, {kRelativeHorizon, 59555}};

// Code and position agree from 0 to 35. The codes are what gets stored, so renumbering an entry
// would change the meaning of saved settings.
constexpr ListItem kOrderFields[] = {{0, 59145},  {1, 59146},  {2, 59502},  {3, 59497},  {4, 59150},  {5, 59147},
                                     {6, 59149},  {7, 59148},  {8, 59151},  {9, 59152},  {10, 59153}, {11, 59154},
                                     {12, 59155}, {13, 59156}, {14, 59157}, {15, 59158}, {16, 59160}, {17, 59431},
                                     {18, 59159}, {19, 59161}, {20, 59162}, {21, 59163}, {22, 59164}, {23, 59165},
                                     {24, 59166}, {25, 59167}, {26, 59168}, {27, 59169}, {28, 59170}, {29, 59171},
                                     {30, 59172}, {31, 59173}, {32, 59174}, {33, 59175}, {34, 59176}, {35, 59177}};

// This numbering is separate from that of the order fields: string 59502 is code 8 here but code 2
// there, so a code must be read with its own table.
constexpr ListItem kActivityFields[] = {{0, 59178},  {1, 59179},  {2, 59181},  {3, 59180},
                                        {4, 59182},  {5, 59183},  {6, 59184},  {7, 59185},
                                        {8, 59502},  {9, 59186},  {10, 59503}, {11, 59187},
                                        {12, 59498}, {13, 59188}, {14, 59189}, {15, 59190},
                                        {16, 59191}, {17, 59192}, {18, 59193}, {19, 59194},
                                        {20, 59195}, {21, 59196}, {22, 59197}, {23, 59198},
                                        {24, 59199}, {25, 59200}, {26, 59201}, {27, 59202},
                                        {28, 59203}, {29, 59204}, {30, 59205}, {kObjectLocationField, 59150},
                                        {32, 59147}, {33, 59149}, {34, 59148}, {35, 59151}};

// Items 2 and 4 have no string number and carry their text themselves.
constexpr ListItem kOrderBlocks[] = {
    {0, 59148}, {1, 59502}, {2, 0, "Customer Name"}, {3, 59150}, {4, 0, "Order Engineer"}, {5, 59151}};

// Item 7 is the object's location; its text is joined at run time.
constexpr ListItem kActivityBlocks[] = {{0, 0, "Activity Description"}, {1, 59147}, {2, 59148}, {3, 59502},
                                        {4, 0, "Customer Name"},        {5, 59149}, {6, 59503}, {7, 0, nullptr},
                                        {8, 0, "Order Engineer"},       {9, 59151}};

} // namespace

// A string number wins over a literal text. An item with neither, such as {7, 0, nullptr}, gets
// the joined object location text, so a new item without a number or text would show that as well.
QString ItemText(const ListItem &item)
{
    if (item.stringId != 0)
        return resources::LoadResourceString(item.stringId);
    return item.text ? QString::fromUtf8(item.text) : ObjectLocationText();
}

QString ObjectLocationText()
{
    return resources::LoadResourceString(59186) + u' ' + resources::LoadResourceString(59150);
}

std::span<const ListItem> VersionItems()
{
    // The span takes its length from the array, here two items, so the accessors need no change
    // when a table grows.
    return kVersions;
}
std::span<const ListItem> ViewItems()
{
    return kViews;
}
std::span<const ListItem> TimescaleItems()
{
    return kTimescales;
}
std::span<const ListItem> SortOrderItems()
{
    return kSortOrders;
}
std::span<const ListItem> ColorProcedureItems()
{
    return kColorProcedures;
}
std::span<const ListItem> GridIntervalItems()
{
    return kGridIntervals;
}
std::span<const ListItem> PlanningHorizonItems()
{
    return kPlanningHorizons;
}
std::span<const ListItem> OrderSortFields()
{
    return kOrderFields;
}
std::span<const ListItem> ActivitySortFields()
{
    // For field 31 ItemText gives string 59150 alone; a caller that wants the longer name has to
    // use ObjectLocationText.
    return kActivityFields;
}
std::span<const ListItem> OrderBlockItems()
{
    return kOrderBlocks;
}
std::span<const ListItem> ActivityBlockItems()
{
    // The items come in code order; sorting them by text is left to the caller.
    return kActivityBlocks;
}

} // namespace vuvidovur::settingsui
