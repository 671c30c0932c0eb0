/*
 * Turns capacity lines and weekly figures into tables of formatted text, and works out the
 * positions of a planned and an actual progress bar. A new row takes its width from the captions,
 * so the weekly builder sets them all first, while the capacity builder widens existing rows
 * whenever a type adds a column. Capacity totals are summed from the formatted cells, not from the
 * raw numbers. Moving the first total row to the top comes last, because it makes the row indexes
 * taken earlier invalid.
 */
#include "vuvidovur/dialogs/analysistables.h"

#include "vuvidovur/records/conversions.h"
#include "vuvidovur/resources/stringtable.h"

#include <QRegularExpression>

namespace vuvidovur::dialogs {

using records::CapacityLineRec;
using records::CCapacityLineList;
using resources::LoadResourceString;

namespace {

// Columns 0 and 1 hold the engineer and the availability type.
constexpr int kFirstWeekColumn = 2;

// The fields of a per-week text: split at the characters 1 and 2, empty fields skipped.
QStringList WeekFields(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\x{1}\\x{2}]"));
    // Skipping empty fields closes the gap they leave: 8, an empty field and 4 give two fields,
    // and the 4 lands in the second week column.
    return text.split(separators, Qt::SkipEmptyParts);
}

double CellValue(const QString &cell)
{
    return records::TextToDouble(cell.trimmed());
}

// Fills the row's cells from `first` on with the texts, as far as the table has columns.
// Returns the last column filled, or -1.
int FillCells(QStringList &row, int first, const QStringList &texts)
{
    int last = -1;
    // With first 2, a row of four cells and three texts, cells 2 and 3 are filled, the third text
    // is dropped and 3 is returned.
    for (int i = 0; i < texts.size() && first + i < row.size(); ++i) {
        row[first + i] = texts[i];
        last = first + i;
    }
    return last;
}

} // namespace

QString TrimLeadingBlanks(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    return text.mid(first);
}

QString SingleFigure(double value)
{
    // The detour through float loses what single precision cannot hold: 16777217 comes out as
    // 16777216.00.
    return QString::asprintf("%.2f", double(float(value)));
}

QString DoubleFigure(double value)
{
    return QString::asprintf("%.2f", value);
}

QString EngineerRowText(const CapacityLineRec &line)
{
    return u'[' + line.texts[capacityfield::kEngineerCode] + QStringLiteral("] - ")
           + line.texts[capacityfield::kEngineerName];
}

QString TypeText(const QString &typeCode)
{
    const QString code = TrimLeadingBlanks(typeCode);
    return code.isEmpty() ? LoadResourceString(analysistext::kBlankType) : code;
}

int AnalysisTable::AppendRow(const QString &first)
{
    // At least one cell, so that row[0] exists even while there are no captions.
    QStringList row(qMax<qsizetype>(captions.size(), 1));
    row[0] = first;
    rows.append(row);
    return int(rows.size()) - 1;
}

// The first match wins, which matters in the weekly table: it has two rows with the total text,
// and the capacity total comes first.
int AnalysisTable::RowOf(const QString &first, int from) const
{
    for (int row = from; row < rows.size(); ++row)
        if (rows[row].value(0) == first)
            return row;
    return -1;
}

void AnalysisTable::MoveTotalsToTop()
{
    const QString total = LoadResourceString(analysistext::kTotal);
    if (RowOf(total) < 0)
        return;
    // The blank row ends up between the moved block and the rows that stood before it: A, B, Total
    // becomes Total, blank, A, B. The check above guarantees that the rotation ends.
    AppendRow();
    while (rows.first().value(0) != total)
        rows.append(rows.takeFirst());
}

QString AnalysisTable::TabSeparatedText(int rowCount) const
{
    if (captions.size() < 2)
        return {};
    QString text = captions.join(u'\t') + u'\n';
    // A negative count means all rows; one that is too large is cut to the rows there are.
    const int count = rowCount < 0 ? int(rows.size()) : qMin(rowCount, int(rows.size()));
    for (int row = 0; row < count; ++row)
        text += rows[row].join(u'\t') + u'\n';
    return text;
}

AnalysisTable BuildCapacityDetails(const CCapacityLineList &lines)
{
    AnalysisTable table;
    table.captions << LoadResourceString(analysistext::kEngineer);
    QStringList engineerCodes; // by row
    for (const CapacityLineRec &line : lines) {
        const QString type = TypeText(line.texts[capacityfield::kTypeCode]);
        // The search starts at 1 so that a type with the same text as the engineer caption does
        // not match column 0.
        int column = int(table.captions.indexOf(type, 1));
        if (column < 1) {
            table.captions << type;
            column = int(table.captions.size()) - 1;
            for (QStringList &row : table.rows)
                row.append(QString());
        }
        // Positions in engineerCodes equal row indexes, as long as this loop adds to both
        // together.
        int row = int(engineerCodes.indexOf(line.texts[capacityfield::kEngineerCode]));
        if (row < 0) {
            row = table.AppendRow(EngineerRowText(line));
            engineerCodes << line.texts[capacityfield::kEngineerCode];
        }
        // A later line for the same engineer and type replaces the earlier figure; they are not
        // added up.
        table.rows[row][column] = SingleFigure(line.numbers[capacityfield::kHours]);
    }
    if (table.captions.size() < 2)
        return table;
    const int engineerRows = int(table.rows.size());
    const int total = table.AppendRow(LoadResourceString(analysistext::kTotal));
    for (int column = 1; column < table.captions.size(); ++column) {
        double sum = 0;
        for (int row = 0; row < engineerRows; ++row)
            if (!table.rows[row][column].trimmed().isEmpty())
                sum += CellValue(table.rows[row][column]);
        table.rows[total][column] = SingleFigure(sum);
    }
    table.MoveTotalsToTop();
    return table;
}

AnalysisTable BuildWeeklyAnalysis(const WeeklyFigures &figures)
{
    AnalysisTable table;
    table.captions << LoadResourceString(analysistext::kEngineer)
                   << LoadResourceString(analysistext::kAvailabilityTypes) << WeekFields(figures.weeks);
    const int columns = int(table.captions.size());
    const bool hasWeeks = columns > kFirstWeekColumn;

    for (const CapacityLineRec &line : figures.lines) {
        const int row = table.AppendRow(EngineerRowText(line));
        table.rows[row][1] = TypeText(line.texts[capacityfield::kTypeCode]);
        QStringList hours;
        for (const QString &field : WeekFields(line.texts[capacityfield::kWeeklyHours]))
            hours << DoubleFigure(CellValue(field));
        FillCells(table.rows[row], kFirstWeekColumn, hours);
    }
    // Counted before the total row is appended, so that the total does not sum itself.
    const int lineRows = int(table.rows.size());
    const QString totalText = LoadResourceString(analysistext::kTotal);
    const int capacityTotal = table.AppendRow(totalText);
    for (int column = kFirstWeekColumn; column < columns; ++column) {
        double sum = 0;
        for (int row = 0; row < lineRows; ++row)
            sum += CellValue(table.rows[row][column]);
        table.rows[capacityTotal][column] = DoubleFigure(sum);
    }

    table.AppendRow();
    table.AppendRow();
    const int orderRow = table.AppendRow(LoadResourceString(analysistext::kOrder));
    const int orderTravelRow = table.AppendRow(LoadResourceString(analysistext::kOrderTravel));
    const int planRow = table.AppendRow(LoadResourceString(analysistext::kPlannedActivity));
    const int planTravelRow = table.AppendRow(LoadResourceString(analysistext::kPlannedActivityTravel));
    const int requiredTotal = table.AppendRow(totalText);

    FillCells(table.rows[orderRow], kFirstWeekColumn, WeekFields(figures.orderWork));
    // The required total starts as the order work text; the loop below adds the other three rows
    // to it. Order work 10, order travel 2, planned work 5 and planned travel 1 give 18.00.
    FillCells(table.rows[requiredTotal], kFirstWeekColumn, WeekFields(figures.orderWork));
    int lastPlanTravelColumn = -1;
    for (const auto &[row, text] :
         {std::pair{orderTravelRow, &figures.orderTravel}, std::pair{planRow, &figures.planWork},
          std::pair{planTravelRow, &figures.planTravel}}) {
        const QStringList fields = WeekFields(*text);
        const int last = FillCells(table.rows[row], kFirstWeekColumn, fields);
        // When nothing was filled, last is -1 and the loop does not run.
        for (int column = kFirstWeekColumn; column <= last; ++column) {
            QString &cell = table.rows[requiredTotal][column];
            cell = DoubleFigure(CellValue(cell) + CellValue(fields[column - kFirstWeekColumn]));
        }
        if (row == planTravelRow)
            lastPlanTravelColumn = last;
    }

    table.AppendRow();
    const int gapRow = table.AppendRow(LoadResourceString(analysistext::kGap));
    // Capacity less requirement, so 40 against 18 gives 22.00 and a shortage is negative. Columns
    // beyond the last planned travel figure stay empty.
    for (int column = kFirstWeekColumn; column <= lastPlanTravelColumn; ++column)
        table.rows[gapRow][column] =
            DoubleFigure(CellValue(table.rows[capacityTotal][column]) - CellValue(table.rows[requiredTotal][column]));
    if (hasWeeks)
        table.MoveTotalsToTop();
    return table;
}

int WeeklySummaryRows(const AnalysisTable &table)
{
    const int gap = table.RowOf(LoadResourceString(analysistext::kGap));
    // Counts the rows through the gap row and the blank row that MoveTotalsToTop puts after it;
    // without weeks there is no such blank row, and the table size limits the count.
    return gap < 0 ? 0 : qMin(gap + 2, int(table.rows.size()));
}

ProgressPositions ProgressBarPositions(double planned, double actual)
{
    constexpr int kFull = 100;
    // The larger value fills its bar and the other is scaled to it, with the fraction cut off:
    // planned 30 and actual 40 give 75 and 100.
    if (planned < actual)
        return {int(planned / actual * kFull), kFull};
    if (planned > actual)
        return {kFull, int(actual / planned * kFull)};
    return planned == 0 ? ProgressPositions{} : ProgressPositions{kFull, kFull};
}

} // namespace vuvidovur::dialogs
