// The unassigned queue's table model: its rows sort stably by a column as the column's kind says,
// and keep their texts through inserts, moves, removals and rewrites.

#include "vuvidovur/mainwindow/queuetablemodel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace queuelayouts;
using queuetable::ColumnTraits;
using queuetable::QueueRow;
using queuetable::QueueTableModel;

namespace {

constexpr int kKeyColumn = 2; // names the row
constexpr int kValueColumn = 3; // the column sorted by; it keeps a sort value

// Cells get their column from the order in which they are appended, so two empty ones come first
// to bring the key to column 2 and the value to column 3.
QueueRow Row(const QString &key, const QString &value, double sortValue = 0)
{
    QueueRow row;
    for (const QString &text : {QString(), QString(), key, value})
        row.AppendCell(text);
    // One number is enough, as the value column alone is set up to keep a sort value.
    row.sortValues = {sortValue};
    return row;
}

void SetUpColumns(QueueTableModel &model)
{
    model.SetColumns({"colour", "flash", "key", "value"}, {{}, {}, {}, {false, true}});
}

// Joins the one-letter keys from top to bottom, so that a single string shows the order of the
// rows.
QString Keys(const QueueTableModel &model)
{
    QString keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys += model.Cell(row, kKeyColumn);
    return keys;
}

TEST(QueueTableModel, RowsSortStablyAsTheKindOfTheColumnSays)
{
    // Minus infinity puts a row without a date before all dated ones when ascending and after them
    // when descending.
    constexpr double kNoDate = -std::numeric_limits<double>::infinity();
    // Rows b and d are equal in most cases and show whether the sort is stable. Descending whole
    // numbers must give "abdec"; turning the ascending "cebda" round would give "adbec", with d
    // ahead of b. Sort values count for the date and status kinds only: sorted as text, the same
    // column ignores them.
    const struct
    {
        const char *name;
        QStringList values;
        std::vector<double> sortValues;
        int column;
        SortKind kind;
        bool ascending;
        QString keys;
    } cases[] = {
        {"whole numbers as numbers, text as 0",
         {"10", " 9", "-3", "9", "x"},
         {},
         kValueColumn,
         SortKind::Integer,
         true,
         "cebda"},
        {"descending keeps equal rows in their order",
         {"10", " 9", "-3", "9", "x"},
         {},
         kValueColumn,
         SortKind::Integer,
         false,
         "abdec"},
        {"decimals as numbers", {"1.5", "1.25", "10", "", "-0.5"}, {}, kValueColumn, SortKind::Double, true, "edbac"},
        {"dates by the value kept with the row",
         {"b", "a", "c", "a", ""},
         {3, 1, 2, 1, kNoDate},
         kValueColumn,
         SortKind::Date,
         true,
         "ebdca"},
        {"statuses by the code kept with the row",
         {"b", "a", "c", "a", ""},
         {3, 1, 2, 1, kNoDate},
         kValueColumn,
         SortKind::NoCase,
         false,
         "acbde"},
        {"the same column as text by its texts",
         {"b", "a", "c", "a", "d"},
         {3, 1, 2, 1, kNoDate},
         kValueColumn,
         SortKind::Text,
         true,
         "bdace"},
        {"a date kind on a column without values by its texts",
         {"", "", "", "", ""},
         {},
         kKeyColumn,
         SortKind::Date,
         false,
         "edcba"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QueueTableModel model;
        SetUpColumns(model);
        std::vector<QueueRow> rows;
        for (int r = 0; r < c.values.size(); ++r)
            rows.push_back(
                Row(QString(QChar(u'a' + r)), c.values[r], c.sortValues.empty() ? 0 : c.sortValues[size_t(r)]));
        model.AppendQueueRows(std::move(rows));
        model.SortRows(c.column, c.kind, c.ascending);
        EXPECT_EQ(Keys(model), c.keys);
        // The first key leads back to the row's original place: "cebda" starts with c, which is
        // index 2, so the top row must show "-3".
        EXPECT_EQ(model.Cell(0, kValueColumn), c.values[c.keys.front().unicode() - u'a'])
            << "the cells move with their row";
    }
}

TEST(QueueTableModel, RowsKeepTheirTextsThroughInsertsMovesRemovalsAndRewrites)
{
    QueueTableModel model;
    SetUpColumns(model);
    // An empty batch is allowed and must add no row.
    model.AppendQueueRows({});
    EXPECT_EQ(model.rowCount(), 0);
    std::vector<QueueRow> rows;
    for (const char *key : {"a", "b", "c"})
        rows.push_back(Row(key, QStringLiteral("value of %1").arg(key)));
    model.AppendQueueRows(std::move(rows));
    model.InsertQueueRow(1, Row("x", "value of x"));
    model.InsertQueueRow(99, Row("y", "value of y")); // past the end: appended
    // A negative place appends as well, so z follows y.
    model.InsertQueueRow(-1, Row("z", "value of z"));
    EXPECT_EQ(Keys(model), "axbcyz");
    model.RemoveQueueRow(5);

    // The second number names the row to move in front of, counted before the moved row is taken
    // out. From "axbcy", 3 to 0 brings c to the top; 0 to 5, the row count, then brings it to the
    // end. A row moved in front of itself or its successor stays where it is.
    model.MoveQueueRow(3, 0);
    EXPECT_EQ(Keys(model), "caxby");
    model.MoveQueueRow(0, 5); // to the end
    EXPECT_EQ(Keys(model), "axbyc");
    model.MoveQueueRow(1, 1); // in front of itself
    model.MoveQueueRow(1, 2); // in front of its successor
    EXPECT_EQ(Keys(model), "axbyc");

    model.RemoveQueueRow(1);
    // Places count anew after each removal: without x the rows are "abyc", so 3 is now c.
    model.RemoveQueueRow(3);
    model.RemoveQueueRow(7); // no such row
    EXPECT_EQ(Keys(model), "aby");
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.Cell(row, kValueColumn), "value of " + model.Cell(row, kKeyColumn).toString());

    // Truncating to 3 cells keeps columns 0 to 2, and the cell appended next becomes column 3
    // again. The colour text is set on the row itself, yet it is read back through the colour
    // column.
    model.ChangeRow(1, [](QueueRow &row) {
        row.TruncateCells(kValueColumn);
        row.AppendCell(u"rewritten");
        row.colourText = QStringLiteral("0.50");
    });
    EXPECT_EQ(model.Cell(1, kKeyColumn), u"b");
    EXPECT_EQ(model.Cell(1, kValueColumn), u"rewritten");
    EXPECT_EQ(model.Cell(1, ColourColumn), u"0.50");
    EXPECT_TRUE(model.Cell(1, 9).isEmpty()) << "past the columns";

    // Only the rows go; the four columns stay set up for the next fill.
    model.RemoveAllRows();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 4);
}

} // namespace
