/*
 * Checks that the board's writes refuse a text longer than its column, leave the tables as they
 * were and log one error line naming the column. The fixture adds a settings record and a filter
 * to the seeded rows, and cases() supplies one write for each overlong text. A single test runs
 * them all, comparing a snapshot of the written tables before and after each write. Another stores
 * texts of exactly the column width, to show that width counts characters and not bytes or UTF-16
 * units. The last asks the width lookup directly, including for names it must reject.
 */
#include "tests/vuvidovur/database/writes/writesfixture.h"
#include "vuvidovur/database/columnwidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

using vtxtest::SeededWritesTest;

namespace {

// Every planning table the board writes, for the before/after comparison.
const char *const kWrittenTables[] = {"tssoc200",       "tssoc210",       "tssoc206",       "tsspc200",
                                      "tssoc200_audit", "tssoc210_audit", "tssoc206_audit", "tsvtx001",
                                      "tsvtx002",       "tsvtx003",       "Filters",        "FilterConditions"};

const QString kSettingsCode = QStringLiteral("S1");

// Takes a string as its unit because one character may need two UTF-16 units, as the clefs below
// do, which a single QChar cannot hold.
QString Repeat(const QString &unit, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// An assignment line of activity 10.
ActivityRec Line(const QString &orno, qint32 asln, const QString &emno)
{
    ActivityRec line;
    line.orno = orno;
    line.acln = 10;
    line.asln = asln;
    line.assignmentEmno = emno;
    return line;
}

// Writes that must refuse one text too long for its column: the method's log tag and the
// column the error line names.
struct OverlongCase
{
    // Shown only in the trace of a failing case.
    const char *name;
    const char *tag;
    // Written as table.column; a write that also fills an audit table may name that table instead.
    const char *column;
    std::function<bool(CVuvidovurDb &)> write; // true when the write reported success
};

class ColumnWidths : public SeededWritesTest
{
protected:
    void SetUp() override
    {
        SeededWritesTest::SetUp();
        // A return from the base SetUp, for instance on a skip, does not end this one, so without
        // a database the inserts below must not run.
        if (!db)
            return;
        UserSettingsRec settings;
        settings.seco = kSettingsCode;
        ASSERT_TRUE(board->Insert(settings));
        FilterRec filter;
        filter.fltr = QStringLiteral("Urgent");
        // The settings record goes in first because the filter is stored under its code, and the
        // conditions follow because they belong to the filter.
        ASSERT_EQ(board->InsertUpdateFilter(kSettingsCode, 1, filter, true), CVuvidovurDb::FilterWritten);
        CFilterConditionList conditions;
        // This stored condition lets the snapshot show whether a refused condition list deleted or
        // replaced what was there.
        conditions.Add(FilterConditionRec{1, 4, 2, QStringLiteral("E01")});
        ASSERT_TRUE(board->UpdateFilterConditions(filter, conditions));
        // Kept after the insert, because the rename and condition cases pass this same record back
        // to the board.
        existingFilter = filter;
    }

    // Every row of every written table, each as one text, sorted.
    QStringList snapshot()
    {
        QStringList rows;
        for (const char *table : kWrittenTables) {
            odbc::Recordset recordset =
                db->connection().query(QStringLiteral("SELECT * FROM %1").arg(table), odbc::Dialect::Native);
            while (recordset.next()) {
                // Starting with the table name keeps equal rows of two tables apart and shows in a
                // failure where the difference lies.
                QStringList fields{QString::fromLatin1(table)};
                // Recordset columns are numbered from 1, so the last index equals columnCount().
                for (int i = 1; i <= recordset.columnCount(); ++i) {
                    const odbc::Field<QString> field = recordset.text(i);
                    fields << (field.isNull() ? QStringLiteral("NULL") : field.value);
                }
                rows << fields.join(QLatin1Char('|'));
            }
        }
        // A SELECT without ORDER BY promises no row order, so two unsorted snapshots of unchanged
        // tables could differ.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    UserSettingsRec settings()
    {
        UserSettingsRec record;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in
        // functions returning void.
        EXPECT_TRUE(board->LoadSettingCodeDetails(kSettingsCode, record));
        return record;
    }

    // The lambdas run after this function has returned, so they capture the local helper by copy.
    // Those that need stored rows read them when they run, which gives each case the current
    // state.
    std::vector<OverlongCase> cases()
    {
        // A text one character longer than the column.
        const auto longer = [](int width) { return Repeat(QStringLiteral("x"), width + 1); };
        return {
            {"whole order", "Update", "tssoc200.crit",
             [=, this](CVuvidovurDb &b) {
                 ServiceOrderRec o = order();
                 o.crit = longer(6);
                 return b.Update(o);
             }},
            {"order change", "Update", "tssoc200.crit",
             [=, this](CVuvidovurDb &b) {
                 const ServiceOrderRec read = order();
                 ServiceOrderRec o = read;
                 // A valid edit beside the overlong one: it must not be stored either, which the
                 // snapshot would show.
                 o.ordu = 9;
                 o.crit = longer(6);
                 return b.Update(o, read) == CVuvidovurDb::ChangeResult::Applied;
             }},
            {"whole activity", "Update", "tssoc210.dsca",
             [=, this](CVuvidovurDb &b) {
                 ActivityRec a = activity();
                 a.dsca = longer(30);
                 return b.Update(a);
             }},
            {"activity change", "Update", "tssoc210.crob",
             [=, this](CVuvidovurDb &b) {
                 const ActivityRec read = activity();
                 ActivityRec a = read;
                 // Moving the planned times would also move the activity's lines and write their
                 // audit rows, so the refusal of crob has to hold back those writes too.
                 a.pstm = core::OleDateTime::fromParts(2024, 3, 13, 8);
                 a.crob = longer(50);
                 return b.Update(a, read) == CVuvidovurDb::ChangeResult::Applied;
             }},
            {"planned activity", "Update", "tsspc200.skla",
             [=](CVuvidovurDb &b) {
                 PlannedActivityRec plan;
                 plan.ccfg = QStringLiteral("CFG1");
                 plan.crac = QStringLiteral("PA1");
                 plan.aseq = 1;
                 plan.skla = longer(4);
                 return b.Update(plan);
             }},
            {"whole line, existing", "GetAndUpdateAssignments", "tssoc206.emno",
             [=](CVuvidovurDb &b) { return b.GetAndUpdateAssignments(Line(QStringLiteral("O1"), 1, longer(6))) != 0; }},
            {"whole line, new", "GetAndUpdateAssignments", "tssoc206.orno",
             [=](CVuvidovurDb &b) {
                 // No stored line can have this ten-character order number, so the call takes the
                 // path for a new line, where the number itself is the text that does not fit.
                 return b.GetAndUpdateAssignments(Line(longer(9), 7, QStringLiteral("E01"))) != 0;
             }},
            {"line engineer, existing", "GetAndUpdate", "tssoc206.emno",
             [=](CVuvidovurDb &b) { return b.GetAndUpdate(QStringLiteral("O1"), 2, 10, longer(6)) != 0; }},
            {"line engineer, new order number", "GetAndUpdate", "tssoc206.orno",
             [=](CVuvidovurDb &b) { return b.GetAndUpdate(longer(9), 1, 10, QStringLiteral("E01")) != 0; }},
            {"line removal's change-log row", "Delete", "tssoc206_audit.orno",
             [=](CVuvidovurDb &b) { return b.Delete(Line(longer(9), 1, QStringLiteral("E01"))); }},
            {"new settings code", "Insert", "tsvtx001.seco",
             [=](CVuvidovurDb &b) {
                 UserSettingsRec s;
                 s.seco = longer(10);
                 return b.Insert(s);
             }},
            {"new settings, second table", "Insert", "tsvtx002.avse",
             [=](CVuvidovurDb &b) {
                 UserSettingsRec s;
                 // The code S2 fits, so only avse, in the second table, is too long. A row for S2
                 // left behind in tsvtx001 would show up in the snapshot.
                 s.seco = QStringLiteral("S2");
                 s.avse = longer(1200);
                 return b.Insert(s);
             }},
            {"settings, third table", "Update", "tsvtx003.rzpa",
             [=, this](CVuvidovurDb &b) {
                 UserSettingsRec s = settings();
                 // Fits its column, so it shows whether part of the update was kept although rzpa
                 // in the third table was refused.
                 s.dsca = QStringLiteral("changed");
                 s.rzpa = longer(199);
                 return b.Update(s);
             }},
            {"tooltip fields", "Update", "tsvtx002.tpbo",
             [=, this](CVuvidovurDb &b) {
                 UserSettingsRec s = settings();
                 s.tobe = QStringLiteral("changed");
                 s.tpbo = longer(44);
                 return b.UpdateTooltipFields(s) != 0;
             }},
            {"new filter's name", "InsertUpdateFilter", "Filters.fltr",
             [=](CVuvidovurDb &b) {
                 FilterRec filter;
                 filter.fltr = longer(29);
                 return b.InsertUpdateFilter(kSettingsCode, 1, filter, true) == CVuvidovurDb::FilterWritten;
             }},
            {"new filter's settings code", "InsertUpdateFilter", "Filters.seco",
             [=](CVuvidovurDb &b) {
                 FilterRec filter;
                 // The name fits, so the error line has to blame the settings code and not the
                 // filter's name.
                 filter.fltr = QStringLiteral("Late");
                 return b.InsertUpdateFilter(longer(10), 1, filter, true) == CVuvidovurDb::FilterWritten;
             }},
            {"renamed filter", "InsertUpdateFilter", "Filters.fltr",
             [=, this](CVuvidovurDb &b) {
                 // Edits a copy, so existingFilter keeps its stored name for the condition case
                 // that follows.
                 FilterRec filter = existingFilter;
                 filter.fltr = longer(29);
                 return b.InsertUpdateFilter(kSettingsCode, 1, filter, false) == CVuvidovurDb::FilterWritten;
             }},
            {"filter conditions", "UpdateFilterConditions", "FilterConditions.valu",
             [=, this](CVuvidovurDb &b) {
                 CFilterConditionList conditions;
                 // The first condition is valid and the second is not. A write that checked each
                 // one only as it reached it could leave E02 stored or the old E01 gone.
                 conditions.Add(FilterConditionRec{1, 4, 2, QStringLiteral("E02")});
                 conditions.Add(FilterConditionRec{2, 5, 1, longer(29)});
                 return b.UpdateFilterConditions(existingFilter, conditions) != 0;
             }},
        };
    }

    FilterRec existingFilter;
};

TEST_P(ColumnWidths, EveryWriteRefusesATextLongerThanItsColumnAndWritesNothing)
{
    for (const OverlongCase &c : cases()) {
        SCOPED_TRACE(c.name);
        const QStringList before = snapshot();
        // The error log grows from case to case, so each case is judged by the one line it adds.
        const int linesBefore = int(errorLogLines().size());

        EXPECT_FALSE(c.write(*board));

        EXPECT_EQ(snapshot(), before);
        const QStringList lines = errorLogLines();
        // ASSERT, because last() below must not be called on an empty list.
        ASSERT_EQ(lines.size(), linesBefore + 1);
        // The leading space and the colon pin the whole tag, so Update is not found inside
        // UpdateTooltipFields.
        EXPECT_TRUE(lines.last().contains(QStringLiteral(" %1: ").arg(c.tag))) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().contains(QString::fromLatin1(c.column))) << lines.last().toStdString();
    }
}

TEST_P(ColumnWidths, TextsOfExactlyTheColumnWidthInCharactersAreStoredWhole)
{
    // Six characters each: accented letters (two UTF-8 bytes) and characters outside the Basic
    // Multilingual Plane (two UTF-16 units, four UTF-8 bytes).
    const QString accented = QStringLiteral("ÄÖÜäöü");
    // Six characters, but 12 UTF-16 units: a check on QString::size() would refuse this text for
    // crit, which is 6 wide.
    const QString clefs = Repeat(QString::fromUcs4(U"\U0001D11E"), 6);
    for (const QString &text : {accented, clefs}) {
        ServiceOrderRec o = order();
        o.crit = text;
        ASSERT_TRUE(board->Update(o));
        // Checked in the column itself and then through order(), so that neither the write nor the
        // fill may shorten the text.
        EXPECT_EQ(scalar("SELECT crit FROM tssoc200 WHERE orno = 'O1'"), text);
        EXPECT_EQ(order().crit, text);
    }
    EXPECT_TRUE(errorLogLines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ColumnWidths, vtxtest::bothEngines(), vtxtest::engineName);

TEST(TextWidth, KnowsTheWrittenColumnsAndRefusesUnknownOnes)
{
    EXPECT_EQ(columnwidths::TextWidth(QStringLiteral("tssoc200"), QStringLiteral("crit")), 6);
    EXPECT_EQ(columnwidths::TextWidth(QStringLiteral("tssoc206"), QStringLiteral("orno")), 9);
    // Audit tables are looked up under their own names, which the line removal case above relies
    // on.
    EXPECT_EQ(columnwidths::TextWidth(QStringLiteral("tssoc210_audit"), QStringLiteral("orno")), 9);
    EXPECT_EQ(columnwidths::TextWidth(QStringLiteral("Filters"), QStringLiteral("seco")), 10);
    EXPECT_EQ(columnwidths::TextWidth(QStringLiteral("tsvtx003"), QStringLiteral("txaEngineMachine")), 254);
    // osta is a real column but holds a number, so it has no text width. Throwing instead of
    // returning a default keeps a misspelt or unlisted column from passing unchecked.
    EXPECT_THROW(columnwidths::TextWidth(QStringLiteral("tssoc200"), QStringLiteral("osta")), std::out_of_range);
    EXPECT_THROW(columnwidths::TextWidth(QStringLiteral("nosuchtable"), QStringLiteral("dsca")), std::out_of_range);
}

} // namespace
