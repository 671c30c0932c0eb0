/*
 * Checks how user settings and list filters are stored and read back. A settings record is spread
 * over three tables that share the code in seco, and the column list `R::Columns()` drives both
 * the filling and the comparing of records, so a column that gets lost on the way shows up. The
 * filter tests do the same for names and conditions, which hang together by the number in cflt.
 * One plain test looks only at the literals in the statement text of both dialects.
 */
#include "platform/odbc/dberror.h"
#include "tests/vuvidovur/database/writes/writesfixture.h"
#include "vuvidovur/database/settingssql.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

using core::OleDateTime;
using vtxtest::WritesTest;

namespace {

using R = UserSettingsRec;

// QByteArray makes == compare the characters; two bare `const char *` would be compared by
// address.
bool IsWindowDate(const char *column)
{
    return QByteArray(column) == "pbst" || QByteArray(column) == "pbet";
}

// Every field of a settings record set to a value of its own, different for each `variant`.
UserSettingsRec Distinct(int variant)
{
    UserSettingsRec record;
    int index = 0;
    for (const auto &c : R::Columns()) {
        // Counted from 1 and used in the values: a number in the fifth column becomes 35 for
        // variant 0 and 1035 for variant 1, and a flag changes between 0 and 1 from one variant to
        // the other.
        ++index;
        const QString name = QString::fromLatin1(c.column);
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(record.*member)>;
                // The member's type picks the branch at compile time, as the assignments of the
                // others would not compile for it. OleDateTime fits no branch; the dates are set
                // after the loop.
                if constexpr (std::is_same_v<Value, QString>)
                    // Three characters fit every text column; a quote in each.
                    record.*member = name.left(1) + (variant ? QStringLiteral("\"") : QStringLiteral("'"))
                                     + QString::number(index % 10);
                else if constexpr (std::is_same_v<Value, qint32>)
                    record.*member = index * 7 + variant * 1000;
                else if constexpr (std::is_same_v<Value, quint8>)
                    record.*member = quint8((index + variant) % 2);
            },
            c.member);
    }
    // Set after the loop to undo the generated text: both variants need the same code, or the
    // update with variant 1 would miss the row inserted with variant 0.
    record.seco = QStringLiteral("S'1");
    record.pbst = OleDateTime::fromParts(2024, 3, 11 + variant);
    record.pbet = OleDateTime::fromParts(2024, 3, 15 + variant);
    // Times of day carry 1899-12-30, the zero day of OLE dates. Variant 1 moves the start from
    // 07:30 to 07:31 and the end by a single second, so a lost second would be noticed.
    record.tost = OleDateTime::fromParts(1899, 12, 30, 7, 30 + variant, 0);
    record.toet = OleDateTime::fromParts(1899, 12, 30, 18, 15, variant);
    return record;
}

// Compares the 87 stored fields; window dates by day (the start loads at 00:00:00 and the end
// at 23:59:59), times of day by their clock time.
void ExpectSameSettings(const UserSettingsRec &expected, const UserSettingsRec &loaded)
{
    int compared = 0;
    for (const auto &c : R::Columns()) {
        // Adds the column's name to a failure message, which would otherwise not tell which of the
        // fields differed.
        SCOPED_TRACE(c.column);
        ++compared;
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(expected.*member)>;
                if constexpr (std::is_same_v<Value, OleDateTime>) {
                    const OleDateTime &want = expected.*member;
                    const OleDateTime &got = loaded.*member;
                    if (IsWindowDate(c.column)) {
                        EXPECT_EQ(got.format("%Y-%m-%d"), want.format("%Y-%m-%d"));
                    } else {
                        EXPECT_EQ(got.format("%H:%M:%S"), want.format("%H:%M:%S"));
                    }
                } else {
                    EXPECT_EQ(loaded.*member, expected.*member);
                }
            },
            c.member);
    }
    // Guards the list itself: a column dropped from it would simply not be compared, and a new one
    // calls for a new number here.
    EXPECT_EQ(compared, 87);
    EXPECT_EQ(loaded.pbst.format("%H:%M:%S"), "00:00:00");
    EXPECT_EQ(loaded.pbet.format("%H:%M:%S"), "23:59:59");
}

class SettingsStore : public WritesTest
{
protected:
    // Adds up the three tables: 3 means a complete code, 0 none at all, and a number between them
    // a code stored in part.
    int rowsOf(const QString &code)
    {
        int rows = 0;
        for (const char *table : {"tsvtx001", "tsvtx002", "tsvtx003"})
            rows += count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE seco = '%2'")
                              .arg(QString::fromLatin1(table), QString(code).replace("'", "''")));
        return rows;
    }
};

} // namespace

TEST_P(SettingsStore, EveryFieldRoundTripsThroughInsertUpdateAndLoad)
{
    const UserSettingsRec inserted = Distinct(0);
    ASSERT_TRUE(board->Insert(inserted));
    UserSettingsRec loaded;
    ASSERT_EQ(board->LoadSettingCodeDetails(inserted.seco, loaded), 1)
        << errorLogLines().join(QLatin1Char('\n')).toStdString();
    ExpectSameSettings(inserted, loaded);

    // Same code, but other texts, numbers and flags. A column missing from the UPDATE would still
    // hold its value of variant 0 and fail the second comparison.
    const UserSettingsRec updated = Distinct(1);
    ASSERT_TRUE(board->Update(updated));
    UserSettingsRec reloaded;
    ASSERT_EQ(board->LoadSettingCodeDetails(updated.seco, reloaded), 1)
        << errorLogLines().join(QLatin1Char('\n')).toStdString();
    ExpectSameSettings(updated, reloaded);

    QStringList codes;
    ASSERT_EQ(board->LoadSettingCodeList(codes), 1);
    EXPECT_EQ(codes, QStringList{"S'1"});
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

TEST_P(SettingsStore, EmptyAndPaddedTextsAreStoredAsTheRulesSay)
{
    UserSettingsRec record;
    record.seco = QStringLiteral("BLANKS");
    record.dsca = QString();
    record.obdc = QString();
    record.txapath = QStringLiteral("ABC  ");
    ASSERT_TRUE(board->Insert(record));
    // An empty dsca is stored as one blank while an empty obdc stays empty, so the rule depends on
    // the column. Insert keeps the trailing blanks of txapath.
    EXPECT_EQ(scalar("SELECT dsca FROM tsvtx001 WHERE seco = 'BLANKS'"), " ");
    EXPECT_EQ(scalar("SELECT obdc FROM tsvtx001 WHERE seco = 'BLANKS'"), "");
    EXPECT_EQ(scalar("SELECT txapath FROM tsvtx003 WHERE seco = 'BLANKS'"), "ABC  ");
    UserSettingsRec loaded;
    ASSERT_EQ(board->LoadSettingCodeDetails(record.seco, loaded), 1)
        << errorLogLines().join(QLatin1Char('\n')).toStdString();
    // Loading trims on the right: the stored blank comes back as an empty text and "ABC  " as
    // "ABC".
    EXPECT_EQ(loaded.dsca, "");
    EXPECT_EQ(loaded.txapath, "ABC");

    record.txapath = QStringLiteral("ABC  ");
    record.cpts = QStringLiteral("   ");
    ASSERT_TRUE(board->Update(record));
    // Unlike Insert, Update trims before it stores. Three blanks would trim to nothing and are
    // stored as one blank.
    EXPECT_EQ(scalar("SELECT txapath FROM tsvtx003 WHERE seco = 'BLANKS'"), "ABC");
    EXPECT_EQ(scalar("SELECT cpts FROM tsvtx003 WHERE seco = 'BLANKS'"), " ");

    record.tobe = QStringLiteral("0'1");
    record.tpbo = QStringLiteral("0203");
    record.dsca = QStringLiteral("kept");
    ASSERT_EQ(board->UpdateTooltipFields(record), 1);
    EXPECT_EQ(scalar("SELECT tobe FROM tsvtx002 WHERE seco = 'BLANKS'"), "0'1");
    EXPECT_EQ(scalar("SELECT tpbo FROM tsvtx002 WHERE seco = 'BLANKS'"), "0203");
    // The record says "kept", yet the column still holds its blank: UpdateTooltipFields leaves
    // dsca alone.
    EXPECT_EQ(scalar("SELECT dsca FROM tsvtx001 WHERE seco = 'BLANKS'"), " ");
}

TEST_P(SettingsStore, AFailedInsertLeavesNoPartOfTheCode)
{
    UserSettingsRec record;
    record.seco = QStringLiteral("TWICE");
    record.dsca = QStringLiteral("first");
    ASSERT_TRUE(board->Insert(record));
    record.dsca = QStringLiteral("second");
    // The code exists already. The refused insert must neither change nor remove the three rows of
    // the first one, so its clean-up may not simply delete by code here.
    EXPECT_FALSE(board->Insert(record));
    EXPECT_EQ(scalar("SELECT dsca FROM tsvtx001 WHERE seco = 'TWICE'"), "first");
    EXPECT_EQ(rowsOf("TWICE"), 3);
    EXPECT_TRUE(hasErrorLine("Insert"));

    // A stray row in the second table makes the second insert fail: the first row goes again.
    exec("INSERT INTO tsvtx002 (seco) VALUES ('STRAY')");
    record.seco = QStringLiteral("STRAY");
    EXPECT_FALSE(board->Insert(record));
    // Zero includes the stray row: the clean-up removes the code from the second table as well.
    // Undoing the first insert alone would leave a count of 1.
    EXPECT_EQ(rowsOf("STRAY"), 0);
}

// A text ending in half a surrogate pair could swallow its closing quote on the way to the engine and
// let the next text run as SQL: the write is refused as a database error before anything is sent.
TEST_P(SettingsStore, TextThatIsNotValidUnicodeIsRefusedAndChangesNothing)
{
    // A complete code as witness: had the DELETE in the text below run, its row in tsvtx002 would
    // be gone and the count would be 2.
    UserSettingsRec kept;
    kept.seco = QStringLiteral("KEPT");
    ASSERT_TRUE(board->Insert(kept));
    UserSettingsRec record;
    // 0xD83D is the first half of a surrogate pair, and nothing follows it.
    record.seco = QStringLiteral("HALF") + QChar(char16_t(0xD83D));
    record.dsca = QStringLiteral("'); DELETE FROM tsvtx002; --");
    EXPECT_FALSE(board->Insert(record));
    const QStringList lines = errorLogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        return line.contains(QLatin1String("not valid Unicode"));
    })) << lines.join(u'\n').toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("KEPT")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tsvtx001")), 1);
}

TEST_P(SettingsStore, MissingCodesLoadNothingAndWriteNothing)
{
    UserSettingsRec record;
    record.seco = QStringLiteral("NONE");
    record.dsca = QStringLiteral("as it was");
    // The result is 1 although the code does not exist, so a caller cannot tell from it whether
    // anything was loaded; the record simply stays as it was.
    ASSERT_EQ(board->LoadSettingCodeDetails(QStringLiteral("NONE"), record), 1)
        << errorLogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(record.dsca, "as it was");
    // Update and Delete also succeed without a row to work on, and Update does not create the
    // missing code.
    EXPECT_TRUE(board->Update(record));
    EXPECT_TRUE(board->Delete(QStringLiteral("NONE")));
    EXPECT_EQ(rowsOf("NONE"), 0);

    // A code without its third row loads nothing either.
    ASSERT_TRUE(board->Insert(Distinct(0)));
    exec("DELETE FROM tsvtx003");
    UserSettingsRec untouched;
    untouched.dsca = QStringLiteral("untouched");
    // Two of the three rows are still there, but the record must not be filled in part.
    ASSERT_EQ(board->LoadSettingCodeDetails(QStringLiteral("S'1"), untouched), 1)
        << errorLogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(untouched.dsca, "untouched");
}

TEST_P(SettingsStore, ARowMadeWithItsCodeAloneIsUpdatedAndKeepsItsTimesOfDayEmpty)
{
    for (const char *table : {"tsvtx001", "tsvtx002", "tsvtx003"})
        exec(QStringLiteral("INSERT INTO %1 (seco) VALUES ('BARE')").arg(QString::fromLatin1(table)));
    UserSettingsRec bare;
    ASSERT_EQ(board->LoadSettingCodeDetails(QStringLiteral("BARE"), bare), 1)
        << errorLogLines().join(QLatin1Char('\n')).toStdString();
    // The NULL in the table loads as an invalid time. Update has to write it back as NULL and not
    // as midnight, while the new vidt shows that the row was really written.
    ASSERT_FALSE(bare.tost.isValid());
    bare.vidt = 4;
    EXPECT_TRUE(board->Update(bare)) << errorLogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tsvtx001 WHERE seco = 'BARE' AND vidt = 4 "
                                   "AND tost IS NULL AND toet IS NULL")),
              1);
}

TEST_P(SettingsStore, RemovingACodeLetsItsErrorReachTheCaller)
{
    ASSERT_TRUE(board->Insert(Distinct(0)));
    UserSettingsRec code;
    code.seco = QStringLiteral("S'1");
    exec("DROP TABLE tsvtx002");
    // The error comes out as an exception and is not logged, whereas Insert returns false and
    // writes a line to the error log.
    EXPECT_THROW(board->RemoveSettingCode(code), odbc::DbError);
    // Shows how far the removal got: the row in tsvtx001 is gone, the missing tsvtx002 stopped it,
    // and the row in tsvtx003 remains. The first deletion is not taken back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tsvtx001"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tsvtx003"), 1);
    EXPECT_TRUE(errorLogLines().isEmpty());
}

TEST(SettingsText, DatesTimesAndFlagsInBothDialects)
{
    UserSettingsRec record;
    record.seco = QStringLiteral("X");
    record.pbst = OleDateTime::fromParts(2004, 3, 1);
    record.tost = OleDateTime::fromParts(1899, 12, 30, 7, 30, 0);
    record.uset = 255; // a true flag of -1
    // Neither 1 nor 255, and written as 0 below: being other than zero does not make a flag true.
    record.aurf = 2;
    // The last argument picks one of the three tables, counted from 0; the end of the Oracle text
    // shows that 0 is tsvtx001.
    const QString server = settingssql::Insert(SqlDialect::forType(SqlDialect::SqlServer), record, 0);
    EXPECT_TRUE(server.contains("{d  '2004-03-01'}, ")) << server.toStdString();
    EXPECT_TRUE(server.contains("{t  '07:30:00'}, ")) << server.toStdString();
    const QString oracle = settingssql::Update(SqlDialect::forType(SqlDialect::Oracle), record, 0);
    EXPECT_TRUE(oracle.contains("pbst = TO_DATE( '2004-03-01', 'yyyy-mm-dd'), ")) << oracle.toStdString();
    EXPECT_TRUE(oracle.contains("tost = TO_DATE( '07:30:00', 'HH24:MI:SS'), ")) << oracle.toStdString();
    EXPECT_TRUE(oracle.contains("uset = 1, ")) << oracle.toStdString();
    EXPECT_TRUE(oracle.contains("aurf = 0, ")) << oracle.toStdString();
    EXPECT_TRUE(oracle.endsWith(" WHERE tsvtx001.seco = 'X'")) << oracle.toStdString();
}

// --- List filters ---

namespace {

class FilterStore : public WritesTest
{
protected:
    // Inserts a filter and returns the record with the number that the insertion put into cflt.
    // The closing `true` asks for a new filter; the rename further down passes `false`. Callers
    // that expect a refusal give the result as `expected`.
    FilterRec save(const QString &code, int view, const QString &name, int expected = CVuvidovurDb::FilterWritten)
    {
        FilterRec filter;
        filter.fltr = name;
        EXPECT_EQ(board->InsertUpdateFilter(code, view, filter, true), expected);
        return filter;
    }
    QStringList names(const QString &code, int view)
    {
        UserSettingsRec settings;
        settings.seco = code;
        CFilterList filters;
        EXPECT_EQ(board->LoadFilters(settings, filters, view), 1);
        QStringList result;
        for (const FilterRec &filter : filters)
            result << filter.fltr;
        return result;
    }
};

} // namespace

TEST_P(FilterStore, NamesAreStoredOnceAndUniquePerCodeAndView)
{
    // Blanks on both sides are cut before storing, so the same name without them counts as taken
    // later on.
    const FilterRec first = save(QStringLiteral("S'1"), 2, QStringLiteral("  O'Brien's jobs "));
    EXPECT_GT(first.cflt, 0);
    EXPECT_EQ(scalar("SELECT fltr FROM filters"), "O'Brien's jobs");
    EXPECT_NE(board->AnotherFilterWithSameNameExists(QStringLiteral("S'1"), 2, QStringLiteral("O'Brien's jobs")), 0);
    EXPECT_EQ(board->AnotherFilterWithSameNameExists(QStringLiteral("S'1"), 3, QStringLiteral("O'Brien's jobs")), 0);

    save(QStringLiteral("S'1"), 2, QStringLiteral("O'Brien's jobs"), CVuvidovurDb::FilterNameTaken);
    const FilterRec otherView = save(QStringLiteral("S'1"), 3, QStringLiteral("O'Brien's jobs"));
    const FilterRec otherCode = save(QStringLiteral("S2"), 2, QStringLiteral("O'Brien's jobs"));
    EXPECT_NE(otherView.cflt, first.cflt);
    EXPECT_NE(otherCode.cflt, first.cflt);
    EXPECT_EQ(count("SELECT COUNT(*) FROM filters"), 3);
    EXPECT_EQ(names(QStringLiteral("S'1"), 2), QStringList{"O'Brien's jobs"});

    // Keeps the number in cflt, by which the existing filter is found; the new name is trimmed as
    // well.
    FilterRec renamed = first;
    renamed.fltr = QStringLiteral("Mine ");
    EXPECT_EQ(board->InsertUpdateFilter(QStringLiteral("S'1"), 2, renamed, false), CVuvidovurDb::FilterWritten);
    EXPECT_EQ(names(QStringLiteral("S'1"), 2), QStringList{"Mine"});
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

TEST_P(FilterStore, ConditionsAreReplacedAndDeletedWithTheirFilter)
{
    const FilterRec filter = save(QStringLiteral("S1"), 0, QStringLiteral("Urgent"));
    const FilterRec other = save(QStringLiteral("S1"), 0, QStringLiteral("Other"));
    CFilterConditionList conditions;
    for (int i = 1; i <= 3; ++i)
        conditions.Add(FilterConditionRec{i, 10 + i, 2, QStringLiteral("v'%1").arg(i)});
    ASSERT_EQ(board->UpdateFilterConditions(filter, conditions), 1);
    ASSERT_EQ(board->UpdateFilterConditions(other, conditions), 1);
    CFilterConditionList loaded;
    ASSERT_EQ(board->LoadFilterConditions(filter, loaded), 1);
    ASSERT_EQ(loaded.GetCount(), 3);
    FilterConditionRec third;
    // GetAt counts from 0, so 2 asks for the third condition; its 3 and 13 add up to the 16 below.
    ASSERT_TRUE(loaded.GetAt(2, third));
    EXPECT_EQ(third.cfld + third.seqn, 16);
    EXPECT_EQ(third.valu, "v'3");

    // The given list replaces the stored one, so an empty list removes the conditions but keeps
    // the filter, which is still named at the end.
    ASSERT_EQ(board->UpdateFilterConditions(filter, CFilterConditionList()), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM filterconditions WHERE cflt = %1").arg(filter.cflt)), 0);
    ASSERT_EQ(board->DeleteFilterAndConditions(other), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM filterconditions"), 0);
    EXPECT_EQ(names(QStringLiteral("S1"), 0), QStringList{"Urgent"});
    EXPECT_TRUE(names(QStringLiteral("S9"), 0).isEmpty());
}

TEST_P(FilterStore, AnUncheckableNameCountsAsTaken)
{
    exec("DROP TABLE filters");
    // With the table gone the name check itself fails. The filter is then refused as taken instead
    // of being stored under a name that could not be checked.
    save(QStringLiteral("S1"), 0, QStringLiteral("Any"), CVuvidovurDb::FilterNameTaken);
    EXPECT_TRUE(hasErrorLine("AnotherFilterWithSameNameExists"));
}

// SettingsText is a plain TEST and is not listed here; it needs no engine and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, SettingsStore, vtxtest::bothEngines(), vtxtest::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, FilterStore, vtxtest::bothEngines(), vtxtest::engineName);
