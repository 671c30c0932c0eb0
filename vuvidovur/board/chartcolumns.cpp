/*
 * Builds the captions, widths, kinds and formats of the row-header and bar-table columns for a
 * view type. The view type is reduced to two independent choices, what the rows stand for and what
 * the bars stand for, and each choice fills one of the two arrays. The result is plain data that
 * the caller has to apply to the chart. Array positions are column positions, and a default entry
 * is a hidden column.
 */
#include "vuvidovur/board/chartcolumns.h"

#include "platform/gantt/ganttcodes.h"
#include "vuvidovur/board/viewtypes.h"

#include <QStringList>

#include <algorithm>

namespace vuvidovur::board {

namespace {

// Header widths in pixels: the first column holds names and descriptions, the others codes
// and get room for their caption's longest line.
constexpr int kNameWidth = 150;
// The least width of a code column; a longer caption widens it.
constexpr int kCodeWidth = 80;
constexpr int kCaptionCharWidth = 8;
constexpr int kCaptionMargin = 16;

// Measures the longest line of the caption, not its whole length: "Configuration" has 13
// characters and gives 13 * 8 + 16 = 120, while "Employee\nCode" has 8 in its longest line and
// gives 80.
int CodeWidth(const char *caption)
{
    qsizetype longest = 0;
    for (const QString &line : QString::fromLatin1(caption).split(u'\n'))
        longest = std::max(longest, line.size());
    return std::max(kCodeWidth, int(longest) * kCaptionCharWidth + kCaptionMargin);
}

// Rows and bars are classified apart because view types combine them freely: orders and planned
// activities can both stand on configuration rows.
enum class RowKind { Engineer, Configuration, Object };
enum class BarKind { Order, Activity, PlannedActivity };

RowKind RowKindOf(int viewType)
{
    switch (viewType) {
    case kViewOrdersByConfiguration:
    case kViewPlansByConfiguration: return RowKind::Configuration;
    case kViewActivitiesByObject:
    case kViewPlansByObject: return RowKind::Object;
    // Covers the views by engineer, the activities-by-order view and unknown view types.
    default: return RowKind::Engineer;
    }
}

BarKind BarKindOf(int viewType)
{
    switch (viewType) {
    case kViewActivitiesByEngineer:
    case kViewActivitiesByObject:
    case kViewActivitiesByOrder: return BarKind::Activity;
    case kViewPlansByConfiguration:
    case kViewPlansByObject: return BarKind::PlannedActivity;
    default: return BarKind::Order;
    }
}

std::array<HeaderColumnSetup, 5> HeaderFor(RowKind kind)
{
    // A width of 0 means that the width is derived from the caption.
    const auto shown = [](const char *caption, int width = 0) {
        return HeaderColumnSetup{QString::fromLatin1(caption), true, width > 0 ? width : CodeWidth(caption)};
    };
    switch (kind) {
    case RowKind::Configuration:
        // The empty entries keep columns 3 to 5 hidden in this layout.
        return {shown("Configuration\nDescription", kNameWidth), shown("Configuration"), {}, {}, {}};
    case RowKind::Object:
        return {shown("Object", kNameWidth), shown("Configuration"), shown("Object"), shown("Object Number"), {}};
    case RowKind::Engineer: break;
    }
    return {shown("Service\nEngineer", kNameWidth), shown("Employee\nCode"), shown("Service\nCenter"),
            shown("Service\nArea"), shown("Calendar")};
}

} // namespace

// The numbers mirror those in OrderDescription: 3 is headed "Location" here and yields `nama`
// there. A change to one needs the same change to the other, including the shared default for 2.
QString OrderDescriptionCaption(int obdc)
{
    switch (obdc) {
    case 0: return QStringLiteral("City");
    case 1: return QStringLiteral("Configuration\nDescription");
    case 3: return QStringLiteral("Location");
    case 4: return QStringLiteral("Service Engineer");
    case 5: return QStringLiteral("Zip Code");
    default: return QStringLiteral("Sold-to BP Name");
    }
}

// Pairs with ActivityDescription in the same way; 0 and unknown values take the default, which
// heads the text `dsca`.
QString ActivityDescriptionCaption(int abdc)
{
    switch (abdc) {
    case 1: return QStringLiteral("Address");
    case 2: return QStringLiteral("City");
    case 3: return QStringLiteral("Configuration\nDescription");
    case 4: return QStringLiteral("Sold-to BP Name");
    case 5: return QStringLiteral("House Number");
    case 6: return QStringLiteral("Object Description");
    case 7: return QStringLiteral("Location");
    case 8: return QStringLiteral("Preferred Engineer");
    case 9: return QStringLiteral("Zip Code");
    default: return QStringLiteral("Description");
    }
}

ChartColumns ColumnsFor(int viewType, int obdc, int abdc, const QString &durationUnit, const QString &dateFormat)
{
    const QString unit = QStringLiteral(" ( ") + durationUnit + QStringLiteral(" ) ");
    // Left at 0, the kind leaves the column with its own content, which is how the first two
    // columns show keys 1 and 2.
    const auto shown = [](const QString &caption, int kind = 0, const QString &format = {}) {
        return BarColumnSetup{caption, kind, format, true};
    };
    ChartColumns columns;
    columns.header = HeaderFor(RowKindOf(viewType));
    switch (BarKindOf(viewType)) {
    case BarKind::Order:
        // The kinds must agree with OrderKeys, which puts the description in key 3 and the
        // duration text in key 4. The seventh column stays hidden.
        columns.bars = {shown("Service Order"),
                        shown("Service Engineer"),
                        shown(OrderDescriptionCaption(obdc), gantt::ColumnKind::Key3),
                        shown("Order Duration" + unit, gantt::ColumnKind::Key4),
                        shown("Planned Start Time", gantt::ColumnKind::Start, dateFormat),
                        shown("Planned Finish Time", gantt::ColumnKind::Finish, dateFormat),
                        {}};
        break;
    case BarKind::Activity:
        // Key 4 stands before key 3 here; the kind, not the position, ties a column to its key.
        // ActivityKeys uses all four keys for other texts, so the duration has its own column kind
        // and format instead of a key.
        columns.bars = {shown("Service Order"),
                        shown("Activity"),
                        shown("Assignment Line", gantt::ColumnKind::Key4),
                        shown(ActivityDescriptionCaption(abdc), gantt::ColumnKind::Key3),
                        shown("Activity Duration" + unit, gantt::ColumnKind::Duration, QStringLiteral("%h")),
                        shown("Start Time", gantt::ColumnKind::Start, dateFormat),
                        shown("Finish Time", gantt::ColumnKind::Finish, dateFormat)};
        break;
    case BarKind::PlannedActivity:
        // Matches PlannedActivityKeys: key 3 is the sequence number and key 4 the duration, and no
        // description column exists.
        columns.bars = {shown("Configuration"),
                        shown("Activity"),
                        shown("Activity Number", gantt::ColumnKind::Key3),
                        shown("Activity Duration" + unit, gantt::ColumnKind::Key4),
                        shown("Planned Start Time", gantt::ColumnKind::Start, dateFormat),
                        shown("Planned Finish Time", gantt::ColumnKind::Finish, dateFormat),
                        {}};
        break;
    }
    return columns;
}

} // namespace vuvidovur::board
