#include "platform/ui/tablecolumns.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace ui {

namespace {
// The room a heading needs besides its text: the section's margins and a sort mark.
constexpr int kHeadingPadding = 16;
} // namespace

void SetColumnWidthFittingHeading(QTableView &table, int column, int width)
{
    const QString heading =
        table.model() ? table.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    const int needed =
        heading.isEmpty() ? 0 : table.horizontalHeader()->fontMetrics().horizontalAdvance(heading) + kHeadingPadding;
    table.setColumnWidth(column, std::max(width, needed));
}

} // namespace ui
