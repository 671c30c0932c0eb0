/*
 * Exercises the user settings record and the list that holds such records. Fixed clock times go in
 * through a helper, so the results do not depend on the day of the run. The record tests cover its
 * defaults, its filling from a bound database row and the shifting of its time window with the
 * clock; the row tests share one binding made from the record's own column list. The list test
 * covers lookup, removal and order when names repeat.
 */
#include "vuvidovur/records/usersettings.h"

#include <gtest/gtest.h>

#include <set>

using namespace vuvidovur::records;

using core::OleDateTime;

namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

TEST(UserSettingsTest, DefaultsComeFromTheClock)
{
    const UserSettingsRec settings(at(2024, 3, 3, 14, 35, 10));
    EXPECT_EQ(settings.pbst, OleDateTime::fromParts(2024, 3, 3));
    EXPECT_EQ(settings.pbet, OleDateTime::fromParts(2024, 3, 3));
    // A time of day is stored on 30 December 1899, day zero of OLE dates, while the two dates
    // above lose their time.
    EXPECT_EQ(settings.tost, OleDateTime::fromParts(1899, 12, 30, 14, 35, 10));
    EXPECT_EQ(settings.toet, settings.tost);
    EXPECT_EQ(settings.vers, 1);
    EXPECT_EQ(settings.vfro, 1);
    EXPECT_EQ(settings.vcmp, 1);
    EXPECT_EQ(settings.alsk, 1);
    EXPECT_EQ(settings.dspr, 1);
    EXPECT_EQ(settings.prsh, 10);
    EXPECT_EQ(settings.dsuo, QStringLiteral("1"));
    EXPECT_EQ(settings.tpbo, QStringLiteral("00"));
    EXPECT_EQ(settings.acpo.size(), 78);
    EXPECT_EQ(settings.orpo.size(), 76);
    // Shifts bind tighter than the bitwise or, so the bytes from low to high are 60, 166 and 63,
    // which gives 0x3FA63C.
    EXPECT_EQ(settings.crlo, 60 | 166 << 8 | 63 << 16);
    EXPECT_EQ(settings.bcsa, 0xC0C0C0);
    EXPECT_EQ(settings.seco, QString());
    EXPECT_EQ(settings.flyn, 0);
}

TEST(UserSettingsTest, EveryMemberHasOneColumn)
{
    const auto &columns = UserSettingsRec::Columns();
    EXPECT_EQ(columns.size(), 87u);
    std::set<std::string> names;
    for (const auto &c : columns)
        names.insert(c.column);
    // A set drops duplicates, so equal sizes prove that no column name occurs twice.
    EXPECT_EQ(names.size(), columns.size());
}

std::shared_ptr<const odbc::Binding> settingsBinding()
{
    static const auto binding = [] {
        // A binding of every settings column, built from the record's own column list.
        std::vector<odbc::BoundColumn> columns;
        for (const auto &c : UserSettingsRec::Columns())
            columns.push_back({c.column});
        auto make = [&]<size_t... I>(std::index_sequence<I...>)
        {
            // An initializer list needs its length at compile time, so the vector is unpacked by
            // index. The 87 must equal the number of columns: with fewer the index would run past
            // the vector, with more the last ones would stay unbound.
            return std::make_shared<const odbc::Binding>(std::initializer_list<odbc::BoundColumn>{columns[I]...});
        };
        return make(std::make_index_sequence<87>());
    }();
    return binding;
}

TEST(UserSettingsTest, FillCutsTheWindowAndTrimsSelections)
{
    odbc::BoundRow row(settingsBinding());
    row.setText("seco", QStringLiteral("DISP1"));
    row.setText("dsca", QStringLiteral("Dispatch  "));
    row.setDate("pbst", OleDateTime::fromParts(2024, 5, 1, 10, 0, 0));
    row.setDate("pbet", OleDateTime::fromParts(2024, 5, 5, 10, 0, 0));
    row.setDate("tost", OleDateTime::fromParts(1899, 12, 30, 7, 30, 0));
    row.setText("scse", QStringLiteral("^C01^C02   "));
    row.setText("orpo", QStringLiteral("0102  "));
    row.setText("txaenginemachine", QStringLiteral("host  "));
    row.setInteger("cfro", 255);
    row.setFlag("alsk", false);

    UserSettingsRec settings(at(2024, 1, 1, 0, 0, 0));
    settings.FillFromBinding(row);
    EXPECT_EQ(settings.seco, QStringLiteral("DISP1"));
    EXPECT_EQ(settings.dsca, QStringLiteral("Dispatch"));
    // The window is widened to whole days: 10:00 on 1 May becomes 00:00:00, and 10:00 on 5 May
    // becomes 23:59:59.
    EXPECT_EQ(settings.pbst, OleDateTime::fromParts(2024, 5, 1, 0, 0, 0));
    EXPECT_EQ(settings.pbet, OleDateTime::fromParts(2024, 5, 5, 23, 59, 59));
    EXPECT_EQ(settings.tost, OleDateTime::fromParts(1899, 12, 30, 7, 30, 0));
    // The constructor had set this time, and the row gives none, so a fill overwrites earlier
    // values also where the column is NULL.
    EXPECT_TRUE(settings.toet.isNull());
    EXPECT_EQ(settings.scse, QStringLiteral("^C01^C02"));
    // Unlike the selection text above, this one keeps its trailing blanks.
    EXPECT_EQ(settings.orpo, QStringLiteral("0102  "));
    EXPECT_EQ(settings.txaEngineMachine, QStringLiteral("host"));
    EXPECT_EQ(settings.cfro, 255);
    EXPECT_EQ(settings.alsk, 0);
    // NULL columns read empty, not as defaults.
    EXPECT_EQ(settings.vers, 0);
    EXPECT_EQ(settings.vfro, 0);
    EXPECT_EQ(settings.tobe, QString());

    row.setStatus("pbst", odbc::FieldStatus::Null);
    row.setStatus("pbet", odbc::FieldStatus::Null);
    settings.FillFromBinding(row);
    EXPECT_EQ(settings.pbst, OleDateTime::fromParts(1899, 12, 30, 0, 0, 0));
    // A NULL date becomes day zero and still passes through the widening, so the end lands on
    // 23:59:59 of that day.
    EXPECT_EQ(settings.pbet, OleDateTime::fromParts(1899, 12, 30, 23, 59, 59));
}

// A colour column left NULL keeps its default colour (read as 0 it would be black); a stored
// black stays black. Every other NULL column reads empty, as above.
TEST(UserSettingsTest, NullColourColumnsKeepTheirDefaultColours)
{
    const std::set<std::string> colourColumns = {"bcna", "cfro", "cplo", "crlo", "ccmo", "ccoo", "ccao", "cclo",
                                                 "cfrp", "crlp", "cflp", "ctrp", "ccmp", "bcrs", "bcrv", "bctv",
                                                 "bcsa", "catm", "cdtm", "cctm", "cjtm", "crtm"};
    odbc::BoundRow row(settingsBinding());
    row.setText("seco", QStringLiteral("BARE"));
    row.setInteger("cplo", 0);
    UserSettingsRec settings(at(2024, 1, 1, 0, 0, 0));
    // Without these values the test could not tell a fill that restores the default from one that
    // leaves the member alone.
    settings.cfro = settings.bcna = 0x123456; // what an earlier fill left
    settings.FillFromBinding(row);

    const UserSettingsRec defaults;
    for (const auto &c : UserSettingsRec::Columns()) {
        if (!colourColumns.count(c.column))
            continue;
        // Naming the type makes a colour column bound to a member of another type throw here
        // instead of being skipped.
        const auto member = std::get<qint32 UserSettingsRec::*>(c.member);
        // Only cplo was stored, as 0, so it must stay 0 while the other colour columns return to
        // their defaults.
        EXPECT_EQ(settings.*member, c.column == std::string("cplo") ? 0 : defaults.*member) << c.column;
    }
    // Neither of these is in the colour set, so NULL reads as 0, even for prsh with its default of
    // 10.
    EXPECT_EQ(settings.crla, 0);
    EXPECT_EQ(settings.prsh, 0);
}

TEST(UserSettingsTest, RelativeHorizonFollowsTheClock)
{
    UserSettingsRec settings(at(2024, 6, 1, 0, 0, 0));
    settings.pbst = OleDateTime::fromParts(2024, 5, 1);
    settings.pbet = OleDateTime::fromParts(2024, 5, 31, 23, 59, 59);
    settings.plmd = 0;
    // With plmd at 0 the window is fixed: the call returns false and changes nothing.
    EXPECT_FALSE(settings.MoveWindowToPresent(at(2024, 6, 10, 10, 15, 0)));
    EXPECT_EQ(settings.pbst, OleDateTime::fromParts(2024, 5, 1));

    settings.plmd = 1;
    settings.rlst = 2;
    settings.rlen = 5;
    EXPECT_TRUE(settings.MoveWindowToPresent(at(2024, 6, 10, 10, 15, 0)));
    // The start goes back rlst days: 10 June less 2 is 8 June, at the same time of day.
    EXPECT_EQ(settings.pbst, OleDateTime::fromParts(2024, 6, 8, 10, 15, 0));
    // The end is rlen + 1 days after the clock, less one second: 10 June 10:15:00 plus 6 days is
    // 16 June 10:15:00, hence 10:14:59.
    EXPECT_EQ(settings.pbet, OleDateTime::fromParts(2024, 6, 16, 10, 14, 59));

    // Across the spring change of daylight saving the times of day stay.
    EXPECT_TRUE(settings.MoveWindowToPresent(at(2024, 3, 30, 12, 0, 0)));
    // 30 March plus 6 days is 5 April. Adding 6 times 86400 seconds would be an hour off where
    // clocks change on 31 March.
    EXPECT_EQ(settings.pbet, OleDateTime::fromParts(2024, 4, 5, 11, 59, 59));

    settings.pbst = OleDateTime::fromParts(2024, 6, 8, 0, 0, 0);
    settings.pbet = OleDateTime::fromParts(2024, 6, 20, 23, 59, 59);
    settings.RememberRelativeHorizon(at(2024, 6, 10, 10, 15, 0));
    // The reverse direction counts whole days from the clock's date: 8 to 10 June is 2, and 10 to
    // 20 June is 10.
    EXPECT_EQ(settings.rlst, 2);
    EXPECT_EQ(settings.rlen, 10);
}

UserSettingsRec named(const char *seco, const char *dsca)
{
    UserSettingsRec s(at(2024, 1, 1, 0, 0, 0));
    s.seco = QString::fromLatin1(seco);
    s.dsca = QString::fromLatin1(dsca);
    return s;
}

TEST(UserSettingsListTest, FindRemoveAndChangeByReAdding)
{
    CUserSettingsList list;
    list.Add(named("A", "first"));
    list.Add(named("B", "b"));
    list.Add(named("A", "second"));

    UserSettingsRec key = named("A", "");
    ASSERT_TRUE(list.Find(key));
    // Find matches on seco alone and fills the key from the first match, so the empty dsca becomes
    // "first".
    EXPECT_EQ(key.dsca, QStringLiteral("first"));

    EXPECT_FALSE(list.Remove(named("Z", "")));
    EXPECT_EQ(list.GetCount(), 3);

    key.dsca = QStringLiteral("changed");
    // The changed dsca does not hinder the match. Only the first "A" goes, and Add appends, so the
    // changed record ends up behind "second".
    ASSERT_TRUE(list.Remove(key));
    list.Add(key);
    QStringList order;
    for (const UserSettingsRec &s : list)
        order << s.dsca;
    EXPECT_EQ(order, QStringList({"b", "second", "changed"}));
}

} // namespace
