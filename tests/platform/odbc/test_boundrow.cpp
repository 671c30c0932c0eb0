/*
 * Checks that a bound row hands out a column's value only while its status is Ok, and an empty
 * value of the field's type otherwise.
 */
#include "platform/odbc/boundrow.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace odbc;

TEST(BoundRow, ColumnsThatAreNotOkGiveEmptyValues)
{
    auto binding = std::make_shared<const Binding>(Binding{{"orno", 1, FieldKind::Text, 9},
                                                           {"osta", 2, FieldKind::Integer},
                                                           {"pstm", 3, FieldKind::DateTime},
                                                           {"stna", 4, FieldKind::Text, 35}});
    BoundRow row(binding);
    row.setText("orno", "SO0001");
    row.setInteger("osta", 10);
    // The status is set after the value, so integer() has to hide the stored 10 and give 0.
    row.setStatus("osta", FieldStatus::Null);
    row.setText("stna", "Cut name");
    row.setStatus("stna", FieldStatus::Truncated);

    EXPECT_EQ(row.text("orno"), "SO0001");
    EXPECT_EQ(row.integer("osta"), 0);
    // pstm gets neither a value nor a status, so an untouched column reads as null.
    EXPECT_TRUE(row.date("pstm").isNull());
    EXPECT_EQ(row.text("stna"), "");
    EXPECT_EQ(row.textEvenIfTruncated("stna"), "Cut name");
    EXPECT_THROW(row.text("nope"), std::out_of_range);
}
