/*
 * Checks the reference lists, the row fills behind them and the capacity line. The lists are
 * searched in different ways: by position, by code with or without trimming, or by the nearest
 * time scale. The fills show what unset and truncated columns turn into, which differs from field
 * to field. The capacity test covers parsing a short text into numbered slots and copying a list.
 */
#include "tests/fixtures/erp/erprecords.h"
#include "vuvidovur/records/capacityline.h"
#include "vuvidovur/records/filter.h"
#include "vuvidovur/records/reference.h"

#include <gtest/gtest.h>

using namespace vuvidovur::records;

namespace {

CPriorityTimeScaleList scales(std::initializer_list<std::pair<double, const char *>> entries)
{
    CPriorityTimeScaleList list;
    for (const auto &[hours, dsca] : entries)
        list.Add({hours, QString::fromLatin1(dsca)});
    return list;
}

// FindInRange picks the smallest scale that is at least the given hours, with the limit included:
// among 4, 8 and 24, 4 gives "four" but 4.01 gives "eight". Beyond the largest, as with 100, the
// last entry is the fallback.
TEST(PriorityTimeScaleTest, FindInRangeTakesTheSmallestScaleReached)
{
    const CPriorityTimeScaleList list = scales({{4, "four"}, {8, "eight"}, {24, "day"}});
    const struct
    {
        double hours;
        const char *dsca;
    } cases[] = {{5, "eight"}, {0, "four"}, {4, "four"}, {4.01, "eight"}, {24, "day"}, {100, "day"}, {-3, "four"}};
    for (const auto &c : cases)
        EXPECT_EQ(list.FindInRange(c.hours).dsca, QString::fromLatin1(c.dsca)) << c.hours;

    // Both scales reach 6 and are equally small, so the earlier one must win; a later equal entry
    // may not displace it.
    EXPECT_EQ(scales({{8, "first"}, {8, "second"}}).FindInRange(6).dsca, QStringLiteral("first"));
    // Unordered lists: the smallest reaching scale still wins; none reaching gives the last.
    EXPECT_EQ(scales({{24, "day"}, {8, "eight"}, {12, "half"}}).FindInRange(5).dsca, QStringLiteral("eight"));
    // The fallback goes by position, not size: 50 exceeds both scales, and the result is 8 because
    // it stands last, although 24 is larger.
    EXPECT_EQ(scales({{24, "day"}, {8, "eight"}}).FindInRange(50).dsca, QStringLiteral("eight"));

    // An empty list has no last entry to fall back on, so the caller gets a default record with
    // 0.0 hours and no text.
    const PriorityTimeScaleRec none = CPriorityTimeScaleList().FindInRange(5);
    EXPECT_EQ(none.sltt, 0.0);
    EXPECT_EQ(none.dsca, QString());
}

// Positions count from zero, so with three entries 2 is the last valid one, and 3 and -1 are
// refused. Find returns such a position, or -1 for no match, and it compares exactly: "C2 " is not
// "C2".
TEST(ReferenceListsTest, ConfigurationIndexAndPosition)
{
    CConfigurationList list;
    for (const char *code : {"C1", "C2", "C3"}) {
        ConfigurationRec c;
        c.ccfg = QString::fromLatin1(code);
        list.Add(c);
    }
    ConfigurationRec out;
    EXPECT_TRUE(list.GetAt(2, out));
    EXPECT_EQ(out.ccfg, QStringLiteral("C3"));
    EXPECT_FALSE(list.GetAt(3, out));
    EXPECT_FALSE(list.GetAt(-1, out));
    EXPECT_EQ(list.Find(QStringLiteral("C2")), 1);
    EXPECT_EQ(list.Find(QStringLiteral("C9")), -1);
    EXPECT_EQ(list.Find(QStringLiteral("C2 ")), -1);
}

// Skills and service centers ignore trailing blanks, whether they are on the key or on the stored
// code, and leave the unpadded code in the key. Service areas do not: "A1" misses the stored "A1
// ", and only the same padding finds it.
TEST(ReferenceListsTest, WhichFindsTrim)
{
    CSkillList skills;
    skills.Add({QStringLiteral("EL"), QStringLiteral("Electrical")});
    SkillRec skill{QStringLiteral("EL  "), QString()};
    ASSERT_TRUE(skills.Find(skill));
    EXPECT_EQ(skill.skll, QStringLiteral("EL"));
    EXPECT_EQ(skill.dsca, QStringLiteral("Electrical"));

    CServiceCenterList centers;
    centers.Add({0, QStringLiteral("WC1   "), QStringLiteral("North"), 2, QStringLiteral(" ")});
    ServiceCenterRec center;
    center.cwoc = QStringLiteral("WC1");
    ASSERT_TRUE(centers.Find(center));
    EXPECT_EQ(center.cwoc, QStringLiteral("WC1"));
    EXPECT_EQ(center.dsca, QStringLiteral("North"));
    EXPECT_EQ(center.wctp, 2);

    CServiceAreaList areas;
    areas.Add({QStringLiteral("A1 "), QStringLiteral("Area"), 0, QString(), QString()});
    ServiceAreaRec area;
    area.csar = QStringLiteral("A1");
    EXPECT_FALSE(areas.Find(area));
    area.csar = QStringLiteral("A1 ");
    EXPECT_TRUE(areas.Find(area));
    EXPECT_EQ(area.dsca, QStringLiteral("Area"));
}

// Defaults are chosen per field. An unset cmwc becomes a single blank, not an empty string, so
// code testing it for emptiness would see a value; an unset fltr becomes empty.
TEST(ReferenceFillsTest, NullAndTruncatedColumns)
{
    const auto centerColumns = std::make_shared<const odbc::Binding>(
        std::initializer_list<odbc::BoundColumn>{{"cwoc"}, {"dsca"}, {"ccal"}, {"wctp"}, {"cmwc"}});
    odbc::BoundRow row(centerColumns);
    row.setText("cwoc", QStringLiteral("WC1"));
    ServiceCenterRec center;
    center.FillFromBinding(row);
    EXPECT_EQ(center.cwoc, QStringLiteral("WC1"));
    EXPECT_EQ(center.cmwc, QStringLiteral(" "));
    row.setText("cmwc", QStringLiteral("MAIN"));
    center.FillFromBinding(row);
    EXPECT_EQ(center.cmwc, QStringLiteral("MAIN"));

    const auto filterColumns = std::make_shared<const odbc::Binding>(
        std::initializer_list<odbc::BoundColumn>{{"cflt"}, {"seco"}, {"tviw"}, {"fltr"}});
    odbc::BoundRow filterRow(filterColumns);
    filterRow.setInteger("cflt", 7);
    FilterRec filter;
    filter.FillFromBinding(filterRow);
    EXPECT_EQ(filter.cflt, 7);
    EXPECT_EQ(filter.fltr, QString());
    filterRow.setText("fltr", QStringLiteral("Urgent jobs"));
    // A truncated filter text is still used, with the characters that did arrive.
    filterRow.setStatus("fltr", odbc::FieldStatus::Truncated);
    filter.FillFromBinding(filterRow);
    EXPECT_EQ(filter.fltr, QStringLiteral("Urgent jobs"));

    const auto objectColumns = std::make_shared<const odbc::Binding>(std::initializer_list<odbc::BoundColumn>{
        {"ccfg"}, {"crob"}, {"oseq"}, {"dsca"}, {"cogr"}, {"emno"}, {"cusc"}, {"manu"}, {"ccal"}, {"cdel"}});
    odbc::BoundRow objectRow(objectColumns);
    objectRow.setInteger("oseq", 3);
    objectRow.setText("cdel", QStringLiteral("ADR"));
    objectRow.setText("emno", QStringLiteral("E1"));
    // Same status, opposite outcome: a truncated employee number is dropped and reads as empty,
    // unlike the filter text above.
    objectRow.setStatus("emno", odbc::FieldStatus::Truncated);
    ObjectRec object;
    object.FillFromBinding(objectRow);
    EXPECT_EQ(object.oseq, 3);
    EXPECT_EQ(object.cdel, QStringLiteral("ADR"));
    EXPECT_EQ(object.emno, QString());
}

// Parse touches just two slots, texts[3] for the engineer and numbers[0] for the capacity.
// Neighbouring slots are given values first to prove that they are left alone.
TEST(CapacityLineTest, ParseSetsTheFourthTextAndFirstNumber)
{
    const auto &layout = erp_records::CapacityLineLayout();
    // Stops the test if the layout changes, since the record built below names its fields by these
    // two words and the slots depend on them.
    ASSERT_EQ(layout.fields, QStringList({"engineer", "capacity"}));
    CapacityLineRec line;
    line.texts[0] = QStringLiteral("kept");
    line.numbers[1] = 4.0;
    line.Parse(erp_records::BuildRecord(layout, {{"engineer", "E01"}, {"capacity", "37.5"}}));
    EXPECT_EQ(line.texts[3], QStringLiteral("E01"));
    EXPECT_DOUBLE_EQ(line.numbers[0], 37.5);
    EXPECT_EQ(line.texts[0], QStringLiteral("kept"));
    EXPECT_DOUBLE_EQ(line.numbers[1], 4.0);

    // An empty text leaves the earlier engineer in place instead of clearing it.
    line.Parse(QString());
    EXPECT_EQ(line.texts[3], QStringLiteral("E01"));

    CCapacityLineList lines;
    lines.Add(line);
    CCapacityLineList copy;
    // Gives the target an entry of its own: assignment must replace it, whereas appending would
    // give a count of 2. Since the count is 1 before and after, the engineer is checked as well.
    copy.Add(CapacityLineRec());
    copy = lines;
    EXPECT_EQ(copy.GetCount(), 1);
    CapacityLineRec out;
    ASSERT_TRUE(copy.GetFirst(out));
    EXPECT_EQ(out.texts[3], QStringLiteral("E01"));
}

} // namespace
