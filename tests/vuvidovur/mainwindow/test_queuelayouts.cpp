#include "vuvidovur/mainwindow/queuelayouts.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace queuelayouts;

namespace {

std::vector<int> Identity(int count)
{
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

TEST(ColumnOrder, AnOrderOfAllColumnsRoundTripsAndAnythingElseGivesTheLayoutsOwn)
{
    std::vector<int> swapped = Identity(38);
    std::swap(swapped[2], swapped[3]);
    std::swap(swapped[0], swapped[37]);
    const QString text = ColumnOrderText(swapped);
    EXPECT_EQ(text.left(8), "37010302");
    EXPECT_EQ(ColumnOrderFromText(text, 38), swapped);
    EXPECT_EQ(ColumnOrderText(Identity(38)),
              "0001020304050607080910111213141516171819202122232425262728293031323334353637");

    const QString identity = ColumnOrderText(Identity(38));
    const QString broken[] = {
        "", // nothing stored
        identity.left(74), // a pair short
        identity + "38", // a pair too many
        "00" + identity.mid(4) + "00", // a column twice, one missing
        QString(identity).replace(0, 2, "x1"), // not a number
        QString(identity).replace(0, 2, "-1"), // a sign
        QString(identity).replace(0, 2, "38"), // past the columns
    };
    for (const QString &text : broken)
        EXPECT_EQ(ColumnOrderFromText(text, 38), Identity(38)) << text.toStdString();
}

TEST(SortFields, EachFieldOfTheSettingsSortsItsColumnAndOtherNumbersSortNothing)
{
    struct Case
    {
        int field;
        int orderColumn;
        int activityColumn;
    };
    const Case cases[] = {
        {-1, -1, -1}, {0, 2, 2},    {1, 3, 3},    {11, 13, 13},   {31, 33, 33},
        {32, 34, 35}, {35, 37, 38}, {36, -1, -1}, {1000, -1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(OrderSortColumn(c.field), c.orderColumn) << c.field;
        EXPECT_EQ(ActivitySortColumn(c.field), c.activityColumn) << c.field;
    }
}

} // namespace
