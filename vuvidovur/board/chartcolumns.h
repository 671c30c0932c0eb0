#pragma once

#include <QString>

#include <array>

namespace vuvidovur::board {

// The control's date format that every set-up writes.
inline const QString kChartDateFormat = QStringLiteral("INTLSHORTDATE %H:%M:%S");

struct HeaderColumnSetup
{
    QString caption;
    bool visible = false;
    int width = 0; // pixels
};

struct BarColumnSetup
{
    QString caption;
    int kind = 0; // a gantt::ColumnKind; 0: the column's own (keys 1 and 2 in columns 0 and 1)
    QString format;
    bool visible = false;
};

// The row-header columns 1 to 5 (index 0 is column 1) and the bar-table columns 0 to 6 of a
// view type.
struct ChartColumns
{
    std::array<HeaderColumnSetup, 5> header;
    std::array<BarColumnSetup, 7> bars;
};

// The columns of a view type. The bar captions of the description columns follow the settings
// `obdc` (orders) and `abdc` (activities); duration captions carry the duration unit. Dates
// use `dateFormat`. An unknown view type has the columns of the orders-by-engineer view.
ChartColumns ColumnsFor(int viewType, int obdc, int abdc, const QString &durationUnit, const QString &dateFormat);

// The caption of the column that shows an order's (activity's) description under `obdc` (`abdc`).
QString OrderDescriptionCaption(int obdc);
QString ActivityDescriptionCaption(int abdc);

} // namespace vuvidovur::board
