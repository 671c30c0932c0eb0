#pragma once

#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/serviceorder.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

// The column layouts of the unassigned queue: one table per record kind. Columns 0 (colour)
// and 1 (flash) are filled by the list itself; every other column names its heading, its
// width, the sort kind of a sort on it and the cell text of a record.
namespace queuelayouts {

// How a sort on a column compares its cells.
enum class SortKind { Integer = 0, Double = 1, Date = 2, Text = 3, Code = 4, NoCase = 5, Location = 6 };

// A heading: string ids, joined by a blank; a duration heading gets the ERP's time unit.
struct Heading
{
    int id = 0;
    int secondId = 0;
    bool withUnit = false;
};

template<typename Rec>
struct Column
{
    Heading heading;
    int width;
    SortKind sort;
    std::function<QString(const Rec &)> text; // empty for the colour and flash columns
    bool yesNo = false; // a yes/no cell, which carries its image
    // What a sort compares where the text does not tell it: the day count of a date, the
    // status code of a status; empty: the cell's text.
    std::function<double(const Rec &)> sortValue = {};
};

constexpr int ColourColumn = 0;
constexpr int FlashColumn = 1;
constexpr int OrderNumberColumn = 2;
constexpr int ActivityLineColumn = 3;

std::span<const Column<vuvidovur::records::ServiceOrderRec>> OrderColumns();
std::span<const Column<vuvidovur::records::ActivityRec>> ActivityColumns();

// The heading text of a column; `unit` is appended to the duration headings.
QString HeadingText(const Heading &heading, const QString &unit);

// The status columns, which a sort compares by status code.
constexpr int OrderStatusColumn = 13;
constexpr int ActivityStatusColumn = 5;
// The columns of the queue's sort fields (the settings dsuo and dsua, numbered as the sort
// lists of the settings number them); -1 for "no field" or a number past the fields.
int OrderSortColumn(int field);
int ActivitySortColumn(int field);

// A column order as the settings keep it (orpo, acpo): two digits per position, the column
// shown there. A text that is not an order of all `count` columns gives the layout's own order.
std::vector<int> ColumnOrderFromText(const QString &text, int count);
QString ColumnOrderText(const std::vector<int> &order);

} // namespace queuelayouts
