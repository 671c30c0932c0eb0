#pragma once

#include "vuvidovur/records/capacityline.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vuvidovur::dialogs {

// The texts of the analyses' tables (string table ids).
namespace analysistext {
inline constexpr int kHours = 59397;
inline constexpr int kAvailableCapacity = 59399;
inline constexpr int kRequiredForOrders = 59400;
inline constexpr int kRequiredForPlans = 59401;
inline constexpr int kActual = 59402;
inline constexpr int kSpentNormal = 59413;
inline constexpr int kSpentOvertime = 59414;
inline constexpr int kTotalOvertime = 59415;
inline constexpr int kOrder = 59316;
inline constexpr int kEngineer = 59432;
inline constexpr int kBlankType = 59433;
inline constexpr int kAllTypes = 59435;
inline constexpr int kTotal = 59436;
inline constexpr int kPlannedActivity = 59437;
inline constexpr int kOrderTravel = 59438;
inline constexpr int kPlannedActivityTravel = 59439;
inline constexpr int kGap = 59440;
inline constexpr int kAvailabilityTypes = 59445;
} // namespace analysistext

// The fields of a capacity line as the analyses use them.
namespace capacityfield {
inline constexpr int kWeeklyHours = 0; // texts: the per-week hours (Calculate Weekly)
inline constexpr int kEngineerCode = 1;
inline constexpr int kEngineerName = 2;
inline constexpr int kTypeCode = 3;
inline constexpr int kHours = 0; // numbers: the available hours
inline constexpr int kNormalTime = 0; // numbers of an overtime line
inline constexpr int kOvertime = 1;
inline constexpr int kTotalOvertime = 2;
} // namespace capacityfield

QString TrimLeadingBlanks(const QString &text);

// A figure as the analyses show it: two decimals of the value rounded to single precision.
QString SingleFigure(double value);
// Two decimals of the value as it is.
QString DoubleFigure(double value);
// "[E001] - Anna Bakker".
QString EngineerRowText(const records::CapacityLineRec &line);
// The type code without its leading blanks, or "[BLANK]" when nothing is left.
QString TypeText(const QString &typeCode);

// A table of the result dialogs: column captions and rows of cells, every row as wide as the
// captions. What the dialog shows is what it copies.
struct AnalysisTable
{
    QStringList captions;
    QList<QStringList> rows;

    int AppendRow(const QString &first = {});
    int RowOf(const QString &first, int from = 0) const;
    // Appends an empty row, then moves rows from the top to the end until "[ TOTAL ]" leads.
    void MoveTotalsToTop();
    // The header line and the first `rowCount` rows (all when -1), cells separated by a tab and
    // every line ended by a line feed; empty when the table has no column besides the first.
    QString TabSeparatedText(int rowCount = -1) const;
};

// The capacity details: one row per engineer, one column per availability type, the total row
// on top followed by an empty row.
AnalysisTable BuildCapacityDetails(const records::CCapacityLineList &lines);
// "Copy Totals Only" of the details: the total row.
inline constexpr int kDetailsTotalRows = 1;

// What the weekly analysis shows: the week numbers, the available hours per engineer, type and
// week, and the required work and travel per week (fields separated by the characters 1 or 2).
struct WeeklyFigures
{
    QString weeks;
    records::CCapacityLineList lines;
    QString orderWork, orderTravel, planWork, planTravel;
};

// The weekly analysis: with week columns, the summary on top (capacity total, the required rows
// and their total, the gap), then the engineer rows.
AnalysisTable BuildWeeklyAnalysis(const WeeklyFigures &figures);
// "Copy only Totals" of the weekly analysis: the rows down to the one below "[ GAP ]".
int WeeklySummaryRows(const AnalysisTable &table);

// The positions (0..100) of the order-progress bars for planned time P and actual time A: the
// larger one fills its bar, the other shows its share of it, truncated.
struct ProgressPositions
{
    int planned = 0;
    int actual = 0;
};
ProgressPositions ProgressBarPositions(double planned, double actual);

} // namespace vuvidovur::dialogs
