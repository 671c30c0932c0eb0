/*
 * Checks the lookup between numeric table ids, table codes, descriptions and the schema's table
 * objects. Unknown input gives id 0 or an empty text, and the ids from first to last must map to a
 * code and back unchanged.
 */
#include "platform/dbschema/copytables.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyTables, CodesAndIdsMapExactly)
{
    EXPECT_EQ(dbschema::TableIdFromCode(QStringLiteral("tsmdm000")), 1);
    EXPECT_EQ(dbschema::TableIdFromCode(QStringLiteral("tssoc200")), 12);
    EXPECT_EQ(dbschema::TableIdFromCode(QStringLiteral("tccom130")), 19);
    EXPECT_EQ(dbschema::TableIdFromCode(QStringLiteral("TSSOC200")), 0) << "case-sensitive";
    // The trailing blank counts, so a padded code has to be trimmed before the lookup.
    EXPECT_EQ(dbschema::TableIdFromCode(QStringLiteral("tssoc200 ")), 0);
    EXPECT_EQ(dbschema::TableIdFromCode(QStringLiteral("tsparameters")), 0) << "not a mirrored table";
    EXPECT_EQ(dbschema::TableCodeFromId(20), "");
    EXPECT_EQ(dbschema::TableCodeFromId(0), "");
    EXPECT_EQ(dbschema::TableDescriptionFromId(14), "Service Execution Assignments");
    EXPECT_EQ(dbschema::TableDescriptionFromId(97), "");
}

TEST(CopyTables, BothCalendarRequestsCopyTheCalendarTable)
{
    // Two ids lead to one table, so its code alone cannot tell which request was meant. Both
    // resolve to a table although `IsValidTableId` refuses them.
    for (const int id : {dbschema::kCalendarTableId, dbschema::kEmployeeCalendarTableId}) {
        EXPECT_EQ(dbschema::TableCodeFromId(id), "tcccp030") << id;
        EXPECT_EQ(dbschema::TableDescriptionFromId(id), "Calendars") << id;
        EXPECT_EQ(dbschema::CopiedTable(id), &dbschema::tcccp030) << id;
        EXPECT_FALSE(dbschema::IsValidTableId(id)) << "not a table of the console";
    }
}

TEST(CopyTables, EveryIdNamesAMirrorTableOfTheSchema)
{
    for (int id = dbschema::kFirstTableId; id <= dbschema::kLastTableId; ++id) {
        const dbschema::Table *table = dbschema::CopiedTable(id);
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(table, nullptr) << id;
        EXPECT_EQ(table->section, dbschema::Section::ErpMirror) << id;
        EXPECT_EQ(dbschema::TableIdFromCode(dbschema::TableCodeFromId(id)), id);
        EXPECT_FALSE(dbschema::TableDescriptionFromId(id).isEmpty()) << id;
    }
}

} // namespace
