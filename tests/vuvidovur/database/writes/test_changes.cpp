// Changes made on an order or activity as read earlier, while another writer (the test's own
// connection) changes the same row.

#include "tests/vuvidovur/database/writes/writesfixture.h"
#include "vuvidovur/database/planningwritesql.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

using core::OleDateTime;
using vtxtest::SeededWritesTest;
using Result = CVuvidovurDb::ChangeResult;

namespace {

// Exercises change writes that take a record as edited plus the same record as read, while a
// second writer alters the row in between. The database tests read with order() or activity(),
// edit a copy, pass it to the board, then check the result, the stored row or the number of audit
// rows. For Update the order matters: the read copy must be taken before the other write, because
// it is what the stored row is compared with. These tests run once per engine; the last one needs
// no database and compares the generated statement itself.
class Changes : public SeededWritesTest
{
protected:
    int orderLogRows() { return count("SELECT COUNT(*) FROM tssoc200_audit WHERE orno = 'O1'"); }
};

TEST_P(Changes, AChangeWritesOnlyItsFieldsAndKeepsAnotherWritersChange)
{
    const ServiceOrderRec read = order();
    // Only emno and ordu change here, so crit, the one field the board is about to change, still
    // holds its value as read and the update goes through.
    exec("UPDATE tssoc200 SET emno = 'E07', ordu = 7.25 WHERE orno = 'O1'");

    ServiceOrderRec changed = read;
    changed.crit = QStringLiteral("R9");
    EXPECT_EQ(board->Update(changed, read), Result::Applied);

    const ServiceOrderRec stored = order();
    EXPECT_EQ(stored.crit, "R9");
    EXPECT_EQ(stored.emno, "E07");
    EXPECT_EQ(stored.ordu, 7.25);
    // The raw UPDATE above leaves no audit row, so the one counted here comes from the board's own
    // change.
    EXPECT_EQ(orderLogRows(), 1);
}

TEST_P(Changes, AFieldChangedSinceTheReadIsReportedAndNothingIsWritten)
{
    const ServiceOrderRec read = order();
    exec("UPDATE tssoc200 SET crit = 'R5' WHERE orno = 'O1'");

    ServiceOrderRec changed = read;
    changed.crit = QStringLiteral("R9");
    // Nobody else touched ordu, yet it must stay 2.5: one field in conflict turns down the whole
    // change, not just that field.
    changed.ordu = 4;
    EXPECT_EQ(board->Update(changed, read), Result::ChangedSinceRead);

    const ServiceOrderRec stored = order();
    EXPECT_EQ(stored.crit, "R5");
    EXPECT_EQ(stored.ordu, 2.5);
    EXPECT_EQ(orderLogRows(), 0);
    // A conflict is a normal outcome for the caller to handle, so unlike a refused text it leaves
    // no line in the error log.
    EXPECT_TRUE(errorLogLines().isEmpty());

    // Read again, redo: applied.
    const ServiceOrderRec again = order();
    // The fresh read holds R5, which now matches the row; comparing with the first read would
    // report the same conflict again.
    changed = again;
    changed.crit = QStringLiteral("R9");
    EXPECT_EQ(board->Update(changed, again), Result::Applied);
    EXPECT_EQ(order().crit, "R9");
}

TEST_P(Changes, PlannedStartAndFinishConflictAsOneField)
{
    const ServiceOrderRec read = order();
    // The other writer moves only the finish and the board only the start. Start and finish are
    // compared and written together, so the changed finish of 11:00 turns down the new start of
    // 9:00, and 8:00 stays stored.
    exec("UPDATE tssoc200 SET pftm = '2024-03-12 11:00:00' WHERE orno = 'O1'");

    ServiceOrderRec moved = read;
    moved.pstm = OleDateTime::fromParts(2024, 3, 12, 9);
    EXPECT_EQ(board->Update(moved, read), Result::ChangedSinceRead);
    EXPECT_EQ(order().pstm, OleDateTime::fromParts(2024, 3, 12, 8));
}

TEST_P(Changes, NoDifferenceWritesNothingAndAMissingRowFails)
{
    const ServiceOrderRec read = order();
    // With equal records there is no field to set, which counts as applied and adds no audit row.
    EXPECT_EQ(board->Update(read, read), Result::Applied);
    EXPECT_EQ(orderLogRows(), 0);

    exec("DELETE FROM tssoc200 WHERE orno = 'O1'");
    ServiceOrderRec changed = read;
    changed.crit = QStringLiteral("R9");
    // A row that is gone gives Failed and not ChangedSinceRead, so a caller can tell it from a
    // conflict that reading again would resolve.
    EXPECT_EQ(board->Update(changed, read), Result::Failed);
    EXPECT_EQ(orderLogRows(), 0);
}

// Stored values that the fills read as something else must still count as "as read".
TEST_P(Changes, ValuesAsTheFillsReadThemStillMatchTheirRow)
{
    const struct
    {
        // The SET clause that exec puts into the row before the read.
        const char *stored;
        // Must edit the same column as the stored clause: only changed fields are compared, so
        // editing another column would leave the odd value untested.
        std::function<void(ServiceOrderRec &)> change;
    } cases[] = {
        {"crit = NULL", [](ServiceOrderRec &o) { o.crit = QStringLiteral("R2"); }},
        {"crit = ''", [](ServiceOrderRec &o) { o.crit = QStringLiteral("R2"); }},
        {"osta = NULL", [](ServiceOrderRec &o) { o.osta = 10; }},
        {"ordu = NULL", [](ServiceOrderRec &o) { o.ordu = 1; }},
        {"ordu = 0.1 + 0.2", [](ServiceOrderRec &o) { o.ordu = 1; }},
        {"ordu = 123456789.123456789", [](ServiceOrderRec &o) { o.ordu = 1; }},
        {"blyn = 2", [](ServiceOrderRec &o) { o.blyn = 0; }},
        {"blyn = -1", [](ServiceOrderRec &o) { o.blyn = 0; }},
        {"blyn = NULL", [](ServiceOrderRec &o) { o.blyn = 1; }},
        {"estm = NULL", [](ServiceOrderRec &o) { o.estm = OleDateTime::fromParts(2024, 3, 1); }},
        {"estm = '2024-02-29 23:59:59'", [](ServiceOrderRec &o) { o.estm = OleDateTime::fromParts(2024, 3, 1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        exec(QStringLiteral("UPDATE tssoc200 SET %1 WHERE orno = 'O1'").arg(c.stored));
        // Read after the raw UPDATE, so the record holds what the fill makes of the stored value,
        // and that has to match the row again in the comparison.
        const ServiceOrderRec read = order();
        ServiceOrderRec changed = read;
        c.change(changed);
        EXPECT_EQ(board->Update(changed, read), Result::Applied);
    }
}

TEST_P(Changes, ATimestampWithAFractionOfASecondMatchesItsSecond)
{
    if (GetParam() != odbc::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite stores the planning times as texts to the second";
    exec("UPDATE tssoc200 SET estm = '2024-03-01 07:00:00.75' WHERE orno = 'O1'");
    const ServiceOrderRec read = order();
    ServiceOrderRec changed = read;
    changed.estm = OleDateTime::fromParts(2024, 3, 2);
    // The stored time lies 0.75 s past 07:00:00, so a plain equality with the whole second would
    // miss the row and report a conflict nobody caused.
    EXPECT_EQ(board->Update(changed, read), Result::Applied);
}

TEST_P(Changes, AnActivityChangeMovesItsLinesOnlyWhenItMovesThePlannedTimes)
{
    const ActivityRec read = activity();
    ActivityRec renamed = read;
    renamed.dsca = QStringLiteral("Fit new pump");
    EXPECT_EQ(board->Update(renamed, read), Result::Applied);
    // The new description leaves both lines of the order without a planned start and writes no
    // line audit.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc206 WHERE orno = 'O1' AND pstm IS NULL"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc206_audit"), 0);

    const ActivityRec again = activity();
    ActivityRec moved = again;
    moved.pstm = OleDateTime::fromParts(2024, 3, 13, 8);
    moved.pftm = OleDateTime::fromParts(2024, 3, 13, 10);
    EXPECT_EQ(board->Update(moved, again), Result::Applied);
    EXPECT_EQ(scalar("SELECT dsca FROM tssoc210 WHERE orno = 'O1' AND acln = 10"), "Fit new pump");
    // Moving the planned times reaches both lines of activity 10, and each of them gets its own
    // audit row, hence 2 below.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc206 WHERE orno = 'O1' AND acln = 10 AND pstm IS NOT NULL"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc206_audit WHERE orno = 'O1'"), 2);
    // The rename and the move together leave a single activity audit row, not two.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc210_audit WHERE orno = 'O1' AND acln = 10"), 1);

    // A change on the old read of the planned times is reported.
    ActivityRec stale = again;
    // The copy in again still has the times from before the move, while the row now starts on 13
    // March at 8:00, so the comparison fails.
    stale.pstm = OleDateTime::fromParts(2024, 3, 14, 8);
    EXPECT_EQ(board->Update(stale, again), Result::ChangedSinceRead);
}

TEST_P(Changes, GetAndUpdateKeepsAFieldAnotherWriterChanged)
{
    ActivityRec fromErp = activity();
    exec("UPDATE tssoc210 SET dsca = 'Renamed elsewhere' WHERE orno = 'O1' AND acln = 10");
    // The record still carries the dsca from before the other write, and GetAndUpdate is given no
    // copy as read. The stored text has to survive all the same, while asta is written.
    fromErp.asta = 15;
    EXPECT_TRUE(board->GetAndUpdate(fromErp));
    EXPECT_EQ(scalar("SELECT dsca FROM tssoc210 WHERE orno = 'O1' AND acln = 10"), "Renamed elsewhere");
    EXPECT_EQ(count("SELECT asta FROM tssoc210 WHERE orno = 'O1' AND acln = 10"), 15);
}

INSTANTIATE_TEST_SUITE_P(Engines, Changes, vtxtest::bothEngines(), vtxtest::engineName);

TEST(ChangeText, OnlyTheChangedFieldsAreSetAndComparedWithTheirValuesAsRead)
{
    // A fixed dialect makes the expected text exact, down to the N prefix and the timestamp
    // escapes.
    const SqlDialect server = SqlDialect::forType(SqlDialect::SqlServer);
    ServiceOrderRec read;
    // The quote in the key, like the one in the new crit, must come out doubled: O'1 becomes
    // N'O''1'.
    read.orno = QStringLiteral("O'1");
    read.crit = QStringLiteral("R1");
    read.pstm = OleDateTime::fromParts(2024, 3, 12, 8);
    read.pftm = OleDateTime::null();
    ServiceOrderRec changed = read;
    changed.crit = QStringLiteral("R'2");
    changed.pstm = OleDateTime::fromParts(2024, 3, 12, 9);

    // The finish is unchanged but is set and compared along with the start. Its null is tested
    // with IS NULL, since = NULL matches no row, and the start of 08:00:00 matches anything from
    // that second up to, but not including, 08:00:01.
    EXPECT_EQ(writesql::OrderChange(server, changed, read),
              "UPDATE tssoc200 SET crit = N'R''2', pstm = {Ts  '2024-03-12 09:00:00'}, pftm = NULL"
              " WHERE tssoc200.orno = N'O''1' AND tssoc200.crit = N'R1'"
              " AND (tssoc200.pstm >= {Ts  '2024-03-12 08:00:00'} AND tssoc200.pstm < {Ts  '2024-03-12 08:00:01'})"
              " AND tssoc200.pftm IS NULL");
    EXPECT_EQ(writesql::OrderChange(server, read, read), "");
}

} // namespace
