#pragma once

class QTableView;

namespace ui {

// Gives a column of the table the width asked for, or the width its heading needs in the
// table's font where that is more: no heading is cut off.
void SetColumnWidthFittingHeading(QTableView &table, int column, int width);

} // namespace ui
