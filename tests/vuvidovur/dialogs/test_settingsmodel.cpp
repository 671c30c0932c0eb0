// What the settings sheet stores: selection texts, colour lists, the numbering of its lists, the
// merge of the pages into the stored record, and the custom timescale's end-year check.

#include "vuvidovur/dialogs/settingscodecs.h"
#include "vuvidovur/dialogs/settingslists.h"
#include "vuvidovur/dialogs/settingsmerge.h"
#include "vuvidovur/dialogs/timescalechoices.h"
#include "vuvidovur/resources/stringtable.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace vuvidovur::settingsui;
using vuvidovur::records::UserSettingsRec;

namespace {

// Checks the stored forms of the settings and the rules that produce them. Selection texts and
// colour lists are built and read back, and their exact characters matter because existing records
// hold them. The merge tests walk all columns of the record, so they also notice a column added
// later. The list tests tie each item's code to its place, and the timescale tests pin the
// end-year limit and the formats per unit. In a colour list character 1 encloses each entry and
// character 2 parts the code from its colour.
const QString kOne(QChar(1));
const QString kTwo(QChar(2));

// A "^" starts each code and codes match whole, so "^SC10" does not hold SC1. The blank code is a
// real choice: it is held when nothing follows a "^", at the end or before another "^". "^A1"
// therefore does not hold it, and neither does an empty text.
TEST(SelectionText, HoldsExactlyTheCodesItNames)
{
    const struct
    {
        const char *text;
        const char *code;
        bool held;
    } cases[] = {
        {"^SC1^SC10", "SC1", true}, {"^SC1^SC10", "SC10", true}, {"^SC1^SC10", "SC100", false},
        {"^SC10", "SC1", false},    {"^A1", "", false},          {"^", "", true},
        {"^A1^", "", true},         {"^^A1", "", true},          {"", "", false},
        {"SC1", "SC1", false}, // not a selection text: no leading "^"
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectionHolds(QString::fromLatin1(c.text), QString::fromLatin1(c.code)), c.held)
            << c.text << " / " << c.code;
}

// An empty text means nothing chosen, while "^" alone means the blank code was chosen; the two
// must stay distinct. The loop reads texts back into codes and rebuilds them, which must change
// nothing.
TEST(SelectionText, IsBuiltFromTheChosenCodesInOrder)
{
    EXPECT_EQ(SelectionText({}), QString());
    EXPECT_EQ(SelectionText({QString()}), QStringLiteral("^")) << "the blank area alone";
    EXPECT_EQ(SelectionText({"SC1", "SC10"}), QStringLiteral("^SC1^SC10"));
    EXPECT_EQ(SelectionText({"", "A1"}), QStringLiteral("^^A1"));
    for (const QString &text : {QStringLiteral("^SC1^SC10"), QStringLiteral("^"), QStringLiteral("^^A1")})
        EXPECT_EQ(SelectionText(SelectionCodes(text)), text);
}

// The code is what stands between the opening bracket and the first closing one, trimmed: "[X] -
// a]b" gives X even though the description has a bracket too. An entry without a closing bracket
// gives an empty code.
TEST(SelectionText, ListEntriesGiveBackTheirCodes)
{
    EXPECT_EQ(SelectionEntryText("SC1", "North"), QStringLiteral("[SC1] - North"));
    const struct
    {
        const char *entry;
        const char *code;
    } cases[] = {{"[SC1] - North", "SC1"}, {"[ ] - ", ""}, {"[AB  ] - x", "AB"}, {"[X] - a]b", "X"}, {"[", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(SelectionEntryCode(QString::fromLatin1(c.entry)), QString::fromLatin1(c.code)) << c.entry;
}

TEST(SelectionText, RefusesCodesThatWouldBreakIt)
{
    EXPECT_TRUE(IsSelectableCode("SC1"));
    EXPECT_TRUE(IsSelectableCode(QString()));
    EXPECT_FALSE(IsSelectableCode("A^B")) << "would read back as two codes";
    EXPECT_FALSE(IsSelectableCode("A]B")) << "would read back cut at the bracket";
}

TEST(ColorList, StoresAndFindsEachCodeExactly)
{
    // A list opens with character 1 and every entry ends with it, so neighbouring entries share
    // one. Setting a colour for a code already present replaces it in place: A changes from 255 to
    // 16711680 and stays ahead of B.
    QString list = WithListColor(QString(), "A", 255);
    EXPECT_EQ(list, kOne + "A" + kTwo + "255" + kOne);
    list = WithListColor(list, "B", 65280);
    EXPECT_EQ(list, kOne + "A" + kTwo + "255" + kOne + "B" + kTwo + "65280" + kOne) << "the stored format";
    list = WithListColor(list, "A", 16711680);
    EXPECT_EQ(list, kOne + "A" + kTwo + "16711680" + kOne + "B" + kTwo + "65280" + kOne);

    // The longer code is stored first, so a search for the bare letters INS would hit the entry of
    // INST and change or return the wrong colour.
    QString types = WithListColor(QString(), "INST", 100);
    types = WithListColor(types, "INS", 200);
    EXPECT_EQ(ListColor(types, "INST"), 100) << "a code that begins another keeps its own entry";
    EXPECT_EQ(ListColor(types, "INS"), 200);
    EXPECT_EQ(ListColor(types, "IN"), std::nullopt);
    EXPECT_EQ(ListColor(QString(), "A"), std::nullopt);

    // A list that lost its closing character still takes a new entry of its own.
    EXPECT_EQ(WithListColor(kOne + "A" + kTwo + "1", "B", 2), kOne + "A" + kTwo + "1" + kOne + "B" + kTwo + "2" + kOne);
    // A code holding a separator would split its own entry when the list is read.
    EXPECT_FALSE(IsColorListCode(QString("A") + kTwo));
    EXPECT_TRUE(IsColorListCode("RP"));
}

TEST(ColorList, CodesOfPriorityScalesAndAvailabilityTypes)
{
    // The code always has two decimals, so a scale gives the same key each time: 24 is "24.00" and
    // 8.5 is "8.50".
    EXPECT_EQ(PriorityScaleCode(24), QStringLiteral("24.00"));
    EXPECT_EQ(PriorityScaleCode(2.25), QStringLiteral("2.25"));
    EXPECT_EQ(PriorityScaleCode(8.5), QStringLiteral("8.50"));
    EXPECT_EQ(AvailabilityColorCode(" AV1 "), QStringLiteral("AV1"));
    // A blank availability type becomes six spaces, whether it was empty or held blanks. Any other
    // code is trimmed. The same conversion has to be used for storing and for looking up, as the
    // last two lines do.
    EXPECT_EQ(AvailabilityColorCode(QString()), QString(6, u' '));
    EXPECT_EQ(AvailabilityColorCode("   "), QString(6, u' '));
    const QString blank = WithListColor(QString(), AvailabilityColorCode(" "), 42);
    EXPECT_EQ(ListColor(blank, QString(6, u' ')), 42);
}

// The number is red plus 256 times green plus 65536 times blue, so full green is 255 * 256 =
// 65280. Black would come to 0 but is stored as 1, the same number as a red of 1, so the two
// cannot be told apart afterwards. In 0x123456 red is 0x56 and blue 0x12.
TEST(ColorValue, BlackIsStoredAsOneAndRedInTheLowByte)
{
    EXPECT_EQ(StoredColor(Qt::black), 1);
    EXPECT_EQ(StoredColor(QColor(255, 0, 0)), 255);
    EXPECT_EQ(StoredColor(QColor(0, 255, 0)), 65280);
    EXPECT_EQ(StoredColor(QColor(0, 0, 255)), 16711680);
    EXPECT_EQ(StoredColor(QColor(1, 0, 0)), 1);
    EXPECT_EQ(DisplayColor(16711680), QColor(0, 0, 255));
    EXPECT_EQ(StoredColor(DisplayColor(0x123456)), 0x123456);
}

// Every column of the settings record: the pages that edit it, or none.
QString ValueText(const UserSettingsRec &record, const char *column)
{
    for (const auto &member : UserSettingsRec::Columns()) {
        if (std::strcmp(member.column, column) != 0)
            continue;
        // Each column carries a pointer to its member in a variant, and the visitor applies it to
        // the record. All types become text so that one comparison serves every column. Dates are
        // written as a day count with six decimals, which is finer than a second.
        return std::visit(
            [&](auto field) {
                const auto &value = record.*field;
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, QString>)
                    return value;
                else if constexpr (std::is_same_v<Value, core::OleDateTime>)
                    return QString::number(value.days(), 'f', 6);
                else
                    return QString::number(value);
            },
            member.member);
    }
    // An unknown name fails the test but still returns an empty text, so the caller's loop goes
    // on.
    ADD_FAILURE() << "no column " << column;
    return {};
}

// A record whose every column differs from the same column of another record made with
// another `salt`.
UserSettingsRec Distinct(int salt)
{
    UserSettingsRec record(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    // The running number keeps columns within one record apart as well, so a merge that mixes up
    // two texts is noticed. For the first column, salt 1 gives n = 2 and salt 50 gives n = 51: the
    // texts "v2" and "v51", or the numbers 3 and 101. Dates take their month from the salt,
    // February and March for these two, and a day of at most 28, which exists in every month.
    int n = salt;
    for (const auto &member : UserSettingsRec::Columns()) {
        ++n;
        std::visit(
            [&](auto field) {
                auto &value = record.*field;
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, QString>)
                    value = QStringLiteral("v%1").arg(n);
                else if constexpr (std::is_same_v<Value, core::OleDateTime>)
                    value = core::OleDateTime::fromParts(2026, 1 + salt % 12, 1 + n % 28, 6, 0, 0);
                else
                    value = Value(n % 100 + salt);
            },
            member.member);
    }
    return record;
}

// The last two, rlst and rlen, do change when the General page is merged, but they are calculated
// from the planning window and not entered.
const QSet<QString> kColumnsNoPageEdits = {"acpo", "orpo", "cfse", "prsh", "tobe", "tobc",
                                           "tabe", "tabo", "tpbc", "tpbo", "rlst", "rlen"};

TEST(MergeRule, EveryColumnBelongsToOnePageOrToNone)
{
    QSet<QString> edited;
    for (SettingsPage page : PagesOfMode(kAllPages))
        for (const char *column : PageColumns(page)) {
            EXPECT_FALSE(edited.contains(column)) << column << " on two pages";
            edited << column;
        }
    // Comparing two truth values for inequality demands exactly one of them: a column is either on
    // a page or in the set above. A column added to the record fails here until it is given a
    // place.
    for (const auto &member : UserSettingsRec::Columns())
        EXPECT_NE(edited.contains(member.column), kColumnsNoPageEdits.contains(member.column)) << member.column;
}

// The expected source of each column is worked out from PageColumns: edited if a page of the mode
// lists it, stored otherwise. Mode 0 has no pages, so the stored record must come through
// unchanged.
TEST(MergeRule, PagesOfTheModeOverlayTheStoredRecord)
{
    const UserSettingsRec stored = Distinct(1);
    const UserSettingsRec edited = Distinct(50);
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    const struct
    {
        int mode;
        QSet<SettingsPage> pages;
    } cases[] = {
        {kAllPages,
         {SettingsPage::General, SettingsPage::Order, SettingsPage::Plan, SettingsPage::Selection,
          SettingsPage::Refresh, SettingsPage::Colors}},
        {kColorPages, {SettingsPage::Order, SettingsPage::Plan, SettingsPage::Colors}},
        {0, {}},
    };
    for (const auto &c : cases) {
        QSet<QString> fromPages;
        for (SettingsPage page : c.pages)
            for (const char *column : PageColumns(page))
                fromPages << column;
        const UserSettingsRec merged = MergeSheetValues(stored, edited, c.mode, now);
        for (const auto &member : UserSettingsRec::Columns()) {
            const QString column = member.column;
            // These two are calculated during the merge and match neither source column by column,
            // so they are checked separately below.
            if (column == "rlst" || column == "rlen")
                continue;
            const UserSettingsRec &source = fromPages.contains(column) ? edited : stored;
            EXPECT_EQ(ValueText(merged, member.column), ValueText(source, member.column))
                << "mode " << c.mode << ", column " << member.column;
        }
        // With the General page in the mode, the relative horizon is worked out anew from the
        // edited window and the given time. Without it the stored numbers must stay, even when
        // other pages are merged.
        if (c.pages.contains(SettingsPage::General)) {
            UserSettingsRec expected = edited;
            expected.RememberRelativeHorizon(now);
            EXPECT_EQ(std::tie(merged.rlst, merged.rlen), std::tie(expected.rlst, expected.rlen));
        } else {
            EXPECT_EQ(std::tie(merged.rlst, merged.rlen), std::tie(stored.rlst, stored.rlen)) << c.mode;
        }
    }
}

// rlst is the days from the window's start to now, and rlen the days from now to its end. In the
// third case 7 March 00:00 to 10 March 23:59 is just under 4 days and gives 3, and the rest up to
// 20 March 23:59:59 gives 10. When the end lies half a day back, -0.5 becomes 0, where rounding
// down would give -1; -1.5 likewise becomes -1.
TEST(MergeRule, RelativeHorizonCountsWholeDaysCutTowardsZero)
{
    const struct
    {
        core::OleDateTime pbst, pbet;
        QDateTime now;
        int rlst, rlen;
    } cases[] = {
        {core::OleDateTime::fromParts(2026, 3, 10), core::OleDateTime::fromParts(2026, 3, 17, 23, 59, 59),
         QDateTime(QDate(2026, 3, 10), QTime(12, 0)), 0, 7},
        {core::OleDateTime::fromParts(2026, 3, 10), core::OleDateTime::fromParts(2026, 3, 10, 23, 59, 59),
         QDateTime(QDate(2026, 3, 10), QTime(0, 0)), 0, 0},
        {core::OleDateTime::fromParts(2026, 3, 7), core::OleDateTime::fromParts(2026, 3, 20, 23, 59, 59),
         QDateTime(QDate(2026, 3, 10), QTime(23, 59)), 3, 10},
        // A window that ended before now: the days run backwards, still cut towards zero.
        {core::OleDateTime::fromParts(2026, 3, 1), core::OleDateTime::fromParts(2026, 3, 9, 23, 59, 59),
         QDateTime(QDate(2026, 3, 10), QTime(12, 0)), 9, 0},
        {core::OleDateTime::fromParts(2026, 3, 1), core::OleDateTime::fromParts(2026, 3, 8, 23, 59, 59),
         QDateTime(QDate(2026, 3, 10), QTime(12, 0)), 9, -1},
        // Across the change to summer time (29 March 2026 in this zone).
        {core::OleDateTime::fromParts(2026, 3, 27), core::OleDateTime::fromParts(2026, 4, 2, 23, 59, 59),
         QDateTime(QDate(2026, 3, 30), QTime(12, 0)), 3, 3},
    };
    for (const auto &c : cases) {
        UserSettingsRec edited(c.now);
        edited.pbst = c.pbst;
        edited.pbet = c.pbet;
        // The mode must include the General page, otherwise the numbers of the stored record would
        // be kept and nothing calculated.
        const UserSettingsRec merged = MergeSheetValues(UserSettingsRec(c.now), edited, kAllPages, c.now);
        EXPECT_EQ(merged.rlst, c.rlst) << c.now.toString().toStdString();
        EXPECT_EQ(merged.rlen, c.rlen) << c.now.toString().toStdString();
    }
}

QStringList Texts(std::span<const ListItem> items)
{
    QStringList texts;
    for (const ListItem &item : items)
        texts << ItemText(item);
    return texts;
}

TEST(ListNumbering, BarTextsAreNumberedInTheChartsOrder)
{
    // The chart reads obdc and abdc as positions in the English texts sorted alphabetically.
    for (auto items : {OrderBlockItems(), ActivityBlockItems()}) {
        // Adding or renaming a text can shift the position of all texts after it, so their codes
        // must move along. Letter case is ignored in the sort.
        QStringList sorted = Texts(items);
        sorted.sort(Qt::CaseInsensitive);
        for (const ListItem &item : items)
            EXPECT_EQ(sorted.indexOf(ItemText(item)), item.code) << ItemText(item).toStdString();
    }
    // Returns -1 for a text that is not in the list, which no expected code equals, so a renamed
    // text fails too.
    const auto codeOf = [](std::span<const ListItem> items, const QString &text) {
        const auto it =
            std::find_if(items.begin(), items.end(), [&](const ListItem &i) { return ItemText(i) == text; });
        return it == items.end() ? -1 : it->code;
    };
    EXPECT_EQ(codeOf(OrderBlockItems(), "Customer Name"), 2);
    EXPECT_EQ(codeOf(ActivityBlockItems(), "Object Location"), 7);
    EXPECT_EQ(codeOf(OrderSortFields(), "Sold-to BP Name"), 35);
    EXPECT_EQ(codeOf(ActivitySortFields(), "Zip Code"), 35);
    EXPECT_EQ(codeOf(PlanningHorizonItems(), "Fixed"), kFixedHorizon);
    EXPECT_EQ(codeOf(PlanningHorizonItems(), "Relative"), kRelativeHorizon);
}

// Unlike the bar texts, these codes follow the order of the list itself and not the alphabet. That
// is what allows an item to be fetched by using its code as an index, as the last line does.
TEST(ListNumbering, QueueSortFieldsAreNumberedInListOrder)
{
    for (auto items : {OrderSortFields(), ActivitySortFields()}) {
        ASSERT_EQ(items.size(), 36u);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].code, int(i));
            EXPECT_FALSE(ItemText(items[i]).isEmpty()) << i;
        }
    }
    EXPECT_EQ(ItemText(ActivitySortFields()[kObjectLocationField]), QStringLiteral("Location"));
}

// In years the end is the start year plus ticks times count: 2028 + 1 * 2 = 2030 is allowed and
// 2028 + 1 * 3 = 2031 is not. A zero leaves the other number to count alone, so 0 and 3 also end
// in 2031. Four quarters from 2029 reach 2030 and eight reach 2031, while three from 2030 stay
// within that year. Unit 2 passes even with huge numbers. In the last row the product is about 10
// to the power 18, too large for 32 bits.
TEST(CustomTimescale, ViewMustNotEndAfter2030)
{
    const struct
    {
        int unit, year, ticks, count;
        bool allowed;
    } cases[] = {
        {kYearsUnit, 2028, 1, 2, true},
        {kYearsUnit, 2028, 1, 3, false},
        {kYearsUnit, 2028, 0, 0, true},
        {kYearsUnit, 2028, 0, 2, true},
        {kYearsUnit, 2028, 0, 3, false},
        {kYearsUnit, 2028, 3, 0, false},
        {kYearsUnit, 2028, 2, 0, true},
        {kQuartersUnit, 2029, 1, 4, true},
        {kQuartersUnit, 2029, 1, 8, false},
        {kQuartersUnit, 2029, 0, 4, true},
        {kQuartersUnit, 2029, 11, 0, true},
        {kQuartersUnit, 2029, 24, 0, false},
        {kQuartersUnit, 2030, 1, 3, true},
        {2, 2029, 999999, 999999, true},
        {6, 2030, 1, 1, true},
        {kYearsUnit, 2000, 999999999, 999999999, false}, // no wrap round into an early year
    };
    for (const auto &c : cases)
        EXPECT_EQ(CustomViewEndsInTime(c.unit, c.year, c.ticks, c.count), c.allowed)
            << c.unit << " " << c.year << " " << c.ticks << " " << c.count;
}

TEST(CustomTimescale, EveryUnitHasItsFormats)
{
    // The position in this array is the unit's number, so the order of the units matters as well
    // as how many formats each has.
    const size_t counts[kScaleUnitCount] = {4, 8, 8, 11, 15, 8, 5};
    ASSERT_EQ(ScaleUnitStringIds().size(), size_t(kScaleUnitCount));
    for (int unit = 0; unit < kScaleUnitCount; ++unit) {
        EXPECT_EQ(ScaleFormatStringIds(unit).size(), counts[unit]) << unit;
        // Every id must load a text; an id without one would leave an empty line in the list of
        // formats.
        for (int id : ScaleFormatStringIds(unit))
            EXPECT_FALSE(vuvidovur::resources::LoadResourceString(id).isEmpty()) << id;
    }
    // A number that is no unit gives an empty list.
    EXPECT_TRUE(ScaleFormatStringIds(7).empty());
}

} // namespace
