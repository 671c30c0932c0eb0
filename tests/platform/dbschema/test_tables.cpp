// The table description's own rules: what the script generator, the bindings and the stand-in
// ERP rely on when they read it.

#include "platform/dbschema/tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace dbschema;

// Walks each table and column once and checks rules that tie several fields together, so a slip in
// a new description shows up with its table and column name from the traces.
TEST(TableDescription, EveryTableIsWellFormed)
{
    std::set<std::string_view> tableNames;
    for (const Table *table : Tables()) {
        SCOPED_TRACE(std::string(table->name));
        EXPECT_TRUE(tableNames.insert(table->name).second) << "described twice";
        // Compares addresses: the lookup must return the same object as the list, not an equal
        // one.
        EXPECT_EQ(FindTable(table->name), table);
        ASSERT_FALSE(table->columns.empty());
        EXPECT_LE(std::size_t(table->keyLength), table->columns.size());
        // Both directions are checked: a key length of 0 demands `KeyForm::None`, and `None`
        // demands 0.
        EXPECT_EQ(table->keyLength == 0, table->keyForm == KeyForm::None);

        std::set<std::string_view> columnNames;
        for (const Column &column : table->columns) {
            SCOPED_TRACE(std::string(column.name));
            EXPECT_TRUE(columnNames.insert(column.name).second) << "column described twice";
            EXPECT_EQ(table->find(column.name), &column);
            const bool text = column.kind == Kind::Text || column.kind == Kind::FixedText;
            EXPECT_EQ(text, column.width > 0) << "a width belongs to texts and every text has one";
            // Reads as an implication: a column assigned by the database must be an integer, other
            // columns may be of either sort.
            EXPECT_TRUE(!column.assignedByDatabase || column.kind == Kind::Integer);
        }
        // A key column must get its value from somewhere, either from the writer or from the
        // database.
        for (const Column &column : table->key())
            EXPECT_TRUE(column.required || column.assignedByDatabase) << std::string(column.name) << " is a key";
    }
    EXPECT_EQ(FindTable("tssoc999"), nullptr);
}

// The data copy marks and sweeps mirror rows by upd_flag, the last column; the calendar lines
// are replaced, never marked.
TEST(TableDescription, MirrorTablesEndWithTheCopyMark)
{
    for (const Table *table : Tables()) {
        if (table->section != Section::ErpMirror || table == &tcccp030)
            continue;
        // The position matters as well as the name, so a new mirror column has to go before this
        // one.
        const Column &last = table->columns.back();
        EXPECT_EQ(last.name, "upd_flag") << table->name;
        EXPECT_TRUE(last.localOnly && last.required && last.zeroByDefault) << table->name;
    }
    EXPECT_EQ(tcccp030.find("upd_flag"), nullptr);
}

TEST(TableDescription, ColumnLookupRefusesUnknownNames)
{
    EXPECT_EQ(tssoc200.column("stna").width, 80);
    EXPECT_EQ(tssoc200.find("nosuchcolumn"), nullptr);
    // `find` answers null for an unknown name, while `column` throws, so its result can be used
    // without a check.
    EXPECT_THROW(tssoc200.column("nosuchcolumn"), std::logic_error);
}

} // namespace
