/*
 * Describes the columns of the order and activity queues as data, and translates the settings'
 * sort fields and column-order texts into column numbers. Small builders turn a pointer to a
 * record member into a column whose functions read that member. A column's number is its index in
 * the table, and the column constants of the header and the two sort tables rely on it. Inserting
 * or moving a column therefore means adjusting them all.
 */
#include "vuvidovur/mainwindow/queuelayouts.h"

#include "vuvidovur/records/conversions.h"
#include "vuvidovur/resources/stringtable.h"

#include <algorithm>
#include <limits>

using namespace vuvidovur::records;
using namespace vuvidovur::resources;

namespace queuelayouts {

namespace {

constexpr int kFlashHeading = 59292;

QString Fixed(double value)
{
    return QString::number(value, 'f', 6);
}

template<typename Rec>
Column<Rec> Text(int id, int width, SortKind sort, QString Rec::*member)
{
    // The member pointer is captured by value, so the function stays usable after the builder
    // returns. No sort value is set, so a sort uses the cell text.
    return {{id}, width, sort, [member](const Rec &r) { return r.*member; }};
}

template<typename Rec>
Column<Rec> Date(int id, core::OleDateTime Rec::*member)
{
    // The members are set by position, so the yesNo flag has to be spelled out to reach sortValue
    // behind it.
    return {{id},
            130,
            SortKind::Date,
            [member](const Rec &r) { return FormatDateTimeDefault(r.*member); },
            false,
            [member](const Rec &r) {
                // A formatted date does not sort by time, so the day count is given too. An
                // invalid date becomes minus infinity and comes before the valid ones in ascending
                // order.
                const core::OleDateTime &date = r.*member;
                return date.isValid() ? date.days() : -std::numeric_limits<double>::infinity();
            }};
}

template<typename Rec>
Column<Rec> Flag(int id, quint8 Rec::*member)
{
    // The final true marks a yes/no cell, for which the table model adds an image.
    return {{id}, 80, SortKind::Text, [member](const Rec &r) { return YesNoText(r.*member); }, true};
}

template<typename Rec>
Column<Rec> Number(int id, int width, qint32 Rec::*member)
{
    return {{id}, width, SortKind::Integer, [member](const Rec &r) { return QString::number(r.*member); }};
}

template<typename Rec>
Column<Rec> Duration(int id, double Rec::*member)
{
    // No second heading id, and the time unit is appended to the heading.
    return {{id, 0, true}, 100, SortKind::Double, [member](const Rec &r) { return Fixed(r.*member); }};
}

using O = ServiceOrderRec;
using A = ActivityRec;
using S = SortKind;

// Columns 0 to 37. The first two have an empty text function, and calling it would throw
// std::bad_function_call. The status column, 13, shows a text but gives its code as sort value.
const std::vector<Column<O>> kOrderColumns = {
    {{}, 80, S::Double, {}},
    {{kFlashHeading}, 40, S::Double, {}},
    Text<O>(59145, 120, S::Code, &O::orno),
    Text<O>(59146, 90, S::Code, &O::ccfg),
    Text<O>(59502, 240, S::Code, &O::configurationDescription),
    Text<O>(59497, 120, S::Code, &O::preferredEngineerName),
    Text<O>(59150, 210, S::Location, &O::nama),
    Text<O>(59147, 200, S::Text, &O::namc),
    Text<O>(59149, 80, S::Text, &O::hono),
    Text<O>(59148, 180, S::Code, &O::name),
    Text<O>(59151, 80, S::Text, &O::pstc),
    Text<O>(59152, 100, S::Code, &O::cprj),
    Date<O>(59153, &O::ordt),
    {{59154}, 80, S::Text, [](const O &o) { return StatusText(o.osta); }, false, [](const O &o) { return o.osta; }},
    Text<O>(59155, 80, S::Code, &O::cwoc),
    Text<O>(59156, 80, S::Code, &O::csar),
    Text<O>(59157, 80, S::Code, &O::emno),
    Flag<O>(59158, &O::blyn),
    Flag<O>(59160, &O::ityn),
    Text<O>(59431, 80, S::Text, &O::crit),
    Flag<O>(59159, &O::emer),
    Duration<O>(59161, &O::ordu),
    Duration<O>(59162, &O::tvdu),
    Date<O>(59163, &O::pstm),
    Date<O>(59164, &O::pftm),
    Date<O>(59165, &O::estm),
    Date<O>(59166, &O::lftm),
    Flag<O>(59167, &O::otim),
    Flag<O>(59168, &O::appo),
    Flag<O>(59169, &O::rsrp),
    Date<O>(59170, &O::ract),
    Date<O>(59171, &O::tstm),
    Date<O>(59172, &O::astm),
    Date<O>(59173, &O::aftm),
    Text<O>(59174, 100, S::Code, &O::csco),
    Text<O>(59175, 100, S::Code, &O::csqu),
    Text<O>(59176, 100, S::Code, &O::stbp),
    Text<O>(59177, 180, S::Text, &O::stna),
};

// The address texts sit one level down in the activity, out of reach of the pointer to member that
// the Text builder takes.
QString AddressText(const A &a, QString AddressTexts::*member)
{
    return a.effectiveAddress.*member;
}

// Columns 0 to 38, with the status in column 5. Column 33 joins two heading strings, and it and
// columns 35 to 38 read the effective address.
const std::vector<Column<A>> kActivityColumns = {
    {{}, 80, S::Double, {}},
    {{kFlashHeading}, 40, S::Double, {}},
    Text<A>(59178, 120, S::Code, &A::orno),
    Number<A>(59179, 60, &A::acln),
    Text<A>(59181, 180, S::Text, &A::dsca),
    {{59180}, 80, S::Text, [](const A &a) { return StatusText(a.asta); }, false, [](const A &a) { return a.asta; }},
    Text<A>(59182, 100, S::Code, &A::crac),
    Text<A>(59183, 80, S::Code, &A::cstp),
    Text<A>(59184, 80, S::Code, &A::cagr),
    Text<A>(59185, 90, S::Code, &A::ccfg),
    Text<A>(59502, 240, S::Text, &A::configurationDescription),
    Text<A>(59186, 240, S::Code, &A::crob),
    Text<A>(59503, 240, S::Text, &A::objectDescription),
    Number<A>(59187, 80, &A::oseq),
    Text<A>(59498, 120, S::Code, &A::preferredEngineerName),
    Text<A>(59188, 80, S::Code, &A::ccll),
    Text<A>(59189, 80, S::Code, &A::crtc),
    Number<A>(59190, 80, &A::prpr),
    Number<A>(59191, 80, &A::cupr),
    Number<A>(59192, 80, &A::obpr),
    Text<A>(59193, 80, S::Code, &A::cprl),
    Text<A>(59194, 80, S::Code, &A::cstn),
    Text<A>(59195, 60, S::Text, &A::skla),
    Text<A>(59196, 60, S::Text, &A::sklb),
    Text<A>(59197, 60, S::Text, &A::sklc),
    Duration<A>(59198, &A::acdu),
    Flag<A>(59199, &A::appo),
    Date<A>(59200, &A::pstm),
    Date<A>(59201, &A::pftm),
    Date<A>(59202, &A::estm),
    Date<A>(59203, &A::lftm),
    Date<A>(59204, &A::astm),
    Date<A>(59205, &A::aftm),
    {{59186, 59150}, 210, S::Code, [](const A &a) { return AddressText(a, &AddressTexts::nama); }},
    Text<A>(59177, 180, S::Text, &A::orderStna),
    {{59147}, 200, S::Text, [](const A &a) { return AddressText(a, &AddressTexts::namc); }},
    {{59149}, 80, S::Text, [](const A &a) { return AddressText(a, &AddressTexts::hono); }},
    {{59148}, 180, S::Code, [](const A &a) { return AddressText(a, &AddressTexts::name); }},
    {{59151}, 80, S::Text, [](const A &a) { return AddressText(a, &AddressTexts::pstc); }},
};

} // namespace

std::span<const Column<ServiceOrderRec>> OrderColumns()
{
    // The span views a table that lives as long as the program, so a caller may keep it.
    return kOrderColumns;
}

std::span<const Column<ActivityRec>> ActivityColumns()
{
    return kActivityColumns;
}

QString HeadingText(const Heading &heading, const QString &unit)
{
    // Id 0 means no string, which leaves the heading of the colour column empty.
    QString text = heading.id ? LoadResourceString(heading.id) : QString();
    if (heading.secondId)
        text += u' ' + LoadResourceString(heading.secondId);
    // Appended without a blank; one that is wanted has to be part of the unit.
    if (heading.withUnit)
        text += unit;
    return text;
}

namespace {

// The sort fields of the settings by number: the column each one sorts.
constexpr int kOrderSortColumns[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                     20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37};
// The activity fields leave out column 34 (the sold-to name), which no field names.
constexpr int kActivitySortColumns[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                        20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38};

int ColumnOfField(std::span<const int> columns, int field)
{
    // Taking a span lets one range check serve both tables.
    return field >= 0 && field < int(columns.size()) ? columns[field] : -1;
}

} // namespace

// Field 0 gives column 2 and field 35 gives column 37; field 36 gives -1.
int OrderSortColumn(int field)
{
    return ColumnOfField(kOrderSortColumns, field);
}

// Field 31 gives column 33 and field 32 gives column 35, stepping over column 34.
int ActivitySortColumn(int field)
{
    return ColumnOfField(kActivitySortColumns, field);
}

// Accepts the text as a whole or not at all. With three columns, "020001" gives the order 2, 0, 1,
// while "020002" repeats a column and gives 0, 1, 2.
std::vector<int> ColumnOrderFromText(const QString &text, int count)
{
    std::vector<int> order(count);
    std::vector<bool> seen(count, false);
    // The exact length guarantees that each pair below has both its characters.
    bool valid = text.size() == 2 * count;
    for (int position = 0; valid && position < count; ++position) {
        const QStringView pair = QStringView(text).mid(2 * position, 2);
        bool isNumber = false;
        const int column = pair.toInt(&isNumber);
        // toInt alone would also take a sign, as in "+1". The digit tests rule that out and come
        // before seen is indexed, so column is then neither negative nor too large. As no column
        // repeats, count accepted pairs cover all the columns.
        valid = isNumber && pair[0].isDigit() && pair[1].isDigit() && column < count && !seen[column];
        if (valid) {
            order[position] = column;
            seen[column] = true;
        }
    }
    // A failure part way leaves some positions already filled, so all of them are written again.
    if (!valid)
        for (int position = 0; position < count; ++position)
            order[position] = position;
    return order;
}

// The columns 2, 0 and 11 give "020011". Two digits reach up to column 99; a larger number would
// take three and fail the length check on reading.
QString ColumnOrderText(const std::vector<int> &order)
{
    QString text;
    for (int column : order)
        text += QStringLiteral("%1").arg(column, 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace queuelayouts
