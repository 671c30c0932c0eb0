#include "platform/ui/tablecolumns.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace ui {

namespace {
// The room a heading needs besides its text: the section's margins and a sort mark.
constexpr int kHeadingPadding = 16;
} // namespace

void SetColumnWidthFittingHeading(QTableWidget &table, int column, int width)
{
    const QTableWidgetItem *heading = table.horizontalHeaderItem(column);
    const int needed =
        heading ? table.horizontalHeader()->fontMetrics().horizontalAdvance(heading->text()) + kHeadingPadding : 0;
    table.setColumnWidth(column, std::max(width, needed));
}

} // namespace ui
