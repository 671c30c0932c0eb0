#include "tests/vuvidovur/database/writes/writesfixture.h"
#include "vuvidovur/database/changelogsql.h"
#include "vuvidovur/database/planningwritesql.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

using core::OleDateTime;
using vtxtest::SecondsBetween;
using vtxtest::SeededWritesTest;
using vtxtest::UtcNowText;

namespace {

// Both helpers take the condition as raw SQL, so the caller doubles a quote inside a key, as in
// orno = 'O''Q'. The condition should name one row, since one value comes back.
class PlanningWrites : public SeededWritesTest
{
protected:
    // time and action of a change-log row, or "<no row>".
    QString logRow(const QString &table, const QString &where)
    {
        // Table and condition go into a single arg call, which fills both markers in one pass; a
        // percent marker inside the condition would therefore stay as it is.
        return scalar(QStringLiteral("SELECT action FROM %1 WHERE %2").arg(table, where));
    }
    QString logTime(const QString &table, const QString &where)
    {
        return scalar(QStringLiteral("SELECT time FROM %1 WHERE %2").arg(table, where));
    }
};

} // namespace

TEST_P(PlanningWrites, OrderUpdateWritesItsColumnsAndOneChangeLogRowInUtc)
{
    ServiceOrderRec o = order();
    o.crit = QStringLiteral("it's");
    o.emno = QStringLiteral("E04");
    o.pstm = OleDateTime::fromParts(2024, 3, 12, 14, 30, 5);
    // A null date and an invalid one must both reach the table as SQL NULL; the reads of pftm and
    // aftm below check one each.
    o.pftm = OleDateTime::null();
    o.aftm = OleDateTime::invalid();
    // The two clock readings enclose the write, so the logged time has to lie between them. A time
    // logged in local time, one or two hours ahead in Europe/Amsterdam, would come out later than
    // `after` and fail. Equal seconds are allowed, because the write usually takes less than one.
    const QString before = UtcNowText();
    ASSERT_TRUE(board->Update(o));
    const QString after = UtcNowText();

    EXPECT_EQ(scalar("SELECT crit FROM tssoc200 WHERE orno = 'O1'"), "it's");
    EXPECT_EQ(scalar("SELECT emno FROM tssoc200 WHERE orno = 'O1'"), "E04");
    // Planning columns keep local time as given; the change log is in UTC.
    EXPECT_EQ(scalar("SELECT pstm FROM tssoc200 WHERE orno = 'O1'").left(19), "2024-03-12 14:30:05");
    EXPECT_EQ(scalar("SELECT pftm FROM tssoc200 WHERE orno = 'O1'"), "NULL");
    EXPECT_EQ(scalar("SELECT aftm FROM tssoc200 WHERE orno = 'O1'"), "NULL");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc200_audit"), 1);
    EXPECT_EQ(logRow("tssoc200_audit", "orno = 'O1'"), "U");
    const QString written = logTime("tssoc200_audit", "orno = 'O1'");
    EXPECT_GE(SecondsBetween(before, written), 0) << written.toStdString();
    EXPECT_GE(SecondsBetween(written, after), 0) << written.toStdString();
}

TEST_P(PlanningWrites, ChangeLogKeepsOneRowPerKeyWithTheLatestAction)
{
    // Rows of earlier changes, with other actions and an old time. The writes below have to
    // replace them by key: a plain insert would either fail or leave a second row.
    exec("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('O1', '2001-01-01 00:00:00', 'I')");
    exec("INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('O1', 10, '2001-01-01 00:00:00', 'D')");
    ServiceOrderRec o = order();
    ASSERT_TRUE(board->Update(o));
    // Second write to the same order: it meets the row that Update has just logged, so the
    // replacement is also tried on a fresh row.
    ASSERT_TRUE(board->UpdateInterrupt(o, 0));
    ASSERT_TRUE(board->Update(activity(10)));

    // Reading the whole column, not a single value, also proves that no second row exists.
    EXPECT_EQ(column("SELECT action FROM tssoc200_audit"), QStringList{"U"});
    EXPECT_EQ(column("SELECT action FROM tssoc210_audit"), QStringList{"U"});
    EXPECT_GT(SecondsBetween("2001-01-01 00:00:00", logTime("tssoc200_audit", "orno = 'O1'")), 0);
    EXPECT_GT(SecondsBetween("2001-01-01 00:00:00", logTime("tssoc210_audit", "orno = 'O1'")), 0);
}

TEST_P(PlanningWrites, InterruptWritesTheFlagAlone)
{
    ServiceOrderRec o = order();
    // Differs from the stored E01 on purpose: had UpdateInterrupt written the whole record, E09
    // would show up in the check of emno.
    o.emno = QStringLiteral("E09");
    ASSERT_TRUE(board->UpdateInterrupt(o, 0));
    EXPECT_EQ(scalar("SELECT ityn FROM tssoc200 WHERE orno = 'O1'"), "0");
    EXPECT_EQ(scalar("SELECT emno FROM tssoc200 WHERE orno = 'O1'"), "E01");
    EXPECT_EQ(logRow("tssoc200_audit", "orno = 'O1'"), "U");
}

TEST_P(PlanningWrites, WritesToMissingRowsFailWithoutChangeLogRows)
{
    // A write that finds no row returns false without counting as a database error, so the error
    // log has to stay empty. Nor may it log a change, which would name a key that was not changed.
    ServiceOrderRec missingOrder;
    missingOrder.orno = QStringLiteral("NONE");
    EXPECT_FALSE(board->Update(missingOrder));
    EXPECT_FALSE(board->UpdateInterrupt(missingOrder, 1));
    ActivityRec missingActivity;
    missingActivity.orno = QStringLiteral("O1");
    // The order exists but has no activity 99, so the match must take in the activity line and not
    // the order alone.
    missingActivity.acln = 99;
    EXPECT_FALSE(board->Update(missingActivity));
    EXPECT_FALSE(board->GetAndUpdate(missingActivity));
    PlannedActivityRec missingPlan;
    missingPlan.ccfg = QStringLiteral("CFG1");
    missingPlan.crac = QStringLiteral("NONE");
    EXPECT_FALSE(board->Update(missingPlan));

    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc200_audit"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc210_audit"), 0);
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

TEST_P(PlanningWrites, ANumberThatIsNoFiniteValueIsNeverWritten)
{
    // "%.2f" would write nan and inf as words, which SQL reads as column names.
    const QString before = scalar("SELECT ordu FROM tssoc200 WHERE orno = 'O1'");
    for (const double value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        ServiceOrderRec order;
        order.orno = QStringLiteral("O1");
        // Read afresh in each round, so that ordu is the only field in which `order` and `asRead`
        // differ.
        ASSERT_EQ(board->GetOrder(order), 1);
        const ServiceOrderRec asRead = order;
        order.ordu = value;
        // The overload with the record as read reports an enum value, the one with a single record
        // a bool; both have to refuse the number.
        EXPECT_EQ(board->Update(order, asRead), CVuvidovurDb::ChangeResult::Failed);
        EXPECT_FALSE(board->Update(order));
    }
    EXPECT_EQ(scalar("SELECT ordu FROM tssoc200 WHERE orno = 'O1'"), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc200_audit"), 0);
    // Three values, each refused by two overloads, give six lines.
    EXPECT_EQ(errorLogLines().filter("is no number that can be written").size(), 6)
        << errorLogLines().join('\n').toStdString();
}

TEST_P(PlanningWrites, AFailingChangeLogWriteLeavesThePlanningRowUnchanged)
{
    // Without these tables the change-log half of a write fails, and the planning half must not
    // stay behind alone. The checks therefore look for the old values, E01 and 1, and not just for
    // a false result.
    exec("DROP TABLE tssoc200_audit");
    exec("DROP TABLE tssoc206_audit");
    ServiceOrderRec o = order();
    o.emno = QStringLiteral("E04");
    EXPECT_FALSE(board->Update(o));
    EXPECT_FALSE(board->UpdateInterrupt(o, 0));
    EXPECT_EQ(scalar("SELECT emno FROM tssoc200 WHERE orno = 'O1'"), "E01");
    EXPECT_EQ(scalar("SELECT ityn FROM tssoc200 WHERE orno = 'O1'"), "1");
    EXPECT_TRUE(hasErrorLine("Update"));
    EXPECT_TRUE(hasErrorLine("UpdateInterrupt"));

    ActivityRec line;
    line.orno = QStringLiteral("O1");
    line.acln = 10;
    line.asln = 7;
    line.assignmentEmno = QStringLiteral("E02");
    EXPECT_EQ(board->GetAndUpdateAssignments(line), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc206 WHERE asln = 7"), 0);
    EXPECT_FALSE(board->DeleteAllAssignments(QStringLiteral("O1"), 0));
    // Both seeded lines are still there: a removal that cannot be logged does not take place
    // either.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc206"), 2);
}

TEST_P(PlanningWrites, ActivityUpdateGivesEveryLineTheActivityTimes)
{
    exec("INSERT INTO tssoc206 (orno, asln, acln, emno) VALUES ('O1', 3, 10, 'E02')");
    exec(
        "INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('O1', 2, 10, '2001-01-01 00:00:00', 'I')");
    ActivityRec a = activity(10);
    a.dsca = QStringLiteral("Don't fit");
    a.pstm = OleDateTime::fromParts(2024, 3, 13, 9, 0, 0);
    a.pftm = OleDateTime::fromParts(2024, 3, 13, 11, 0, 0);
    a.aftm = OleDateTime::null();
    ASSERT_TRUE(board->Update(a));

    EXPECT_EQ(scalar("SELECT dsca FROM tssoc210 WHERE orno = 'O1' AND acln = 10"), "Don't fit");
    // The first 19 characters are date and time to the second, as in "2024-03-13 09:00:00";
    // cutting there drops any fraction of a second that the engine's text adds.
    for (const QString &start : column("SELECT pstm FROM tssoc206 ORDER BY asln"))
        EXPECT_EQ(start.left(19), "2024-03-13 09:00:00");
    EXPECT_EQ(column("SELECT pftm FROM tssoc206 WHERE asln = 3").value(0).left(19), "2024-03-13 11:00:00");
    EXPECT_EQ(logRow("tssoc210_audit", "orno = 'O1' AND acln = 10"), "U");
    EXPECT_EQ(column("SELECT action FROM tssoc206_audit ORDER BY asln"), (QStringList{"U", "U", "U"}));
    // The three log rows must share one change time, so it has to be the same for the whole write
    // and not vary from line to line.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT time) FROM tssoc206_audit"), 1);

    // An activity without lines touches no line and no line change log.
    exec("DELETE FROM tssoc206_audit");
    ASSERT_TRUE(board->Update(activity(20)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc206_audit"), 0);
    EXPECT_EQ(logRow("tssoc210_audit", "orno = 'O1' AND acln = 20"), "U");
}

TEST_P(PlanningWrites, GetAndUpdateTakesStatusAndTimesOnly)
{
    // Built by hand instead of read, so fields left unset hold their defaults; GetAndUpdate must
    // not carry those to the row. The description stands for them: "ignored" is given, but "Test
    // pump" stays.
    ActivityRec changed;
    changed.orno = QStringLiteral("O1");
    changed.acln = 20;
    changed.asta = 15;
    changed.dsca = QStringLiteral("ignored");
    changed.estm = OleDateTime::fromParts(2024, 3, 14, 7, 0, 0);
    changed.pstm = OleDateTime::fromParts(2024, 3, 14, 8, 0, 0);
    changed.pftm = OleDateTime::fromParts(2024, 3, 14, 9, 0, 0);
    // A null time is a value to write, not a sign to leave the column alone: lftm must end as
    // NULL.
    changed.lftm = OleDateTime::null();
    ASSERT_TRUE(board->GetAndUpdate(changed));
    EXPECT_EQ(scalar("SELECT asta FROM tssoc210 WHERE orno = 'O1' AND acln = 20"), "15");
    EXPECT_EQ(scalar("SELECT dsca FROM tssoc210 WHERE orno = 'O1' AND acln = 20"), "Test pump");
    EXPECT_EQ(scalar("SELECT pstm FROM tssoc210 WHERE orno = 'O1' AND acln = 20").left(19), "2024-03-14 08:00:00");
    EXPECT_EQ(scalar("SELECT lftm FROM tssoc210 WHERE orno = 'O1' AND acln = 20"), "NULL");
    EXPECT_EQ(logRow("tssoc210_audit", "orno = 'O1' AND acln = 20"), "U");
}

TEST_P(PlanningWrites, PlannedActivityUpdateWritesNoChangeLog)
{
    PlannedActivityRec plan;
    plan.ccfg = QStringLiteral("CFG1");
    plan.crac = QStringLiteral("PA1");
    plan.aseq = 1;
    // The quotes must come back as plain characters, which shows that they are escaped in the
    // statement and do not end the text early.
    plan.dsca = QStringLiteral("Check 'B'");
    plan.psct = OleDateTime::fromParts(2024, 3, 15, 10, 0, 0);
    plan.stat = 10;
    plan.appo = 1;
    ASSERT_TRUE(board->Update(plan));
    EXPECT_EQ(scalar("SELECT dsca FROM tsspc200 WHERE crac = 'PA1'"), "Check 'B'");
    EXPECT_EQ(scalar("SELECT stat FROM tsspc200 WHERE crac = 'PA1'"), "10");
    EXPECT_EQ(scalar("SELECT psct FROM tsspc200 WHERE crac = 'PA1'").left(19), "2024-03-15 10:00:00");
}

TEST_P(PlanningWrites, LoadAssignmentLineFindsTheActivityLine)
{
    ActivityRec a;
    a.orno = QStringLiteral("O1");
    a.acln = 10;
    EXPECT_EQ(board->LoadAssignmentLine(a), 1);
    EXPECT_TRUE(a.asln == 1 || a.asln == 2);
    a.acln = 20;
    // A number that no line has. When nothing is found the result is 0 and asln must keep what the
    // caller had in it.
    a.asln = 42;
    EXPECT_EQ(board->LoadAssignmentLine(a), 0);
    EXPECT_EQ(a.asln, 42);
}

// --- Assignment lines ---

TEST_P(PlanningWrites, WholeLineWriteUpdatesOrInserts)
{
    ActivityRec line;
    line.orno = QStringLiteral("O1");
    line.acln = 10;
    line.asln = 1;
    line.assignmentEmno = QStringLiteral("E05");
    line.dltm = OleDateTime::null();
    line.actm = OleDateTime::fromParts(2024, 3, 11, 7, 0, 0);
    line.rjtm = OleDateTime::invalid();
    line.assignmentPstm = OleDateTime::fromParts(2024, 3, 12, 13, 0, 0);
    line.assignmentPftm = OleDateTime::fromParts(2024, 3, 12, 15, 0, 0);
    line.assignmentAstm = OleDateTime::null();
    line.assignmentAftm = OleDateTime::null();
    line.jctm = OleDateTime::null();
    line.ltct = OleDateTime::null();
    ASSERT_EQ(board->GetAndUpdateAssignments(line), 1);
    EXPECT_EQ(scalar("SELECT emno FROM tssoc206 WHERE asln = 1"), "E05");
    EXPECT_EQ(scalar("SELECT actm FROM tssoc206 WHERE asln = 1").left(19), "2024-03-11 07:00:00");
    EXPECT_EQ(scalar("SELECT ltct FROM tssoc206 WHERE asln = 1"), "NULL");
    // Every line of the activity takes the line's planned times, each with its U row.
    EXPECT_EQ(scalar("SELECT pstm FROM tssoc206 WHERE asln = 2").left(19), "2024-03-12 13:00:00");
    EXPECT_EQ(column("SELECT action FROM tssoc206_audit ORDER BY asln"), (QStringList{"U", "U"}));

    line.asln = 5;
    line.acln = 20;
    ASSERT_EQ(board->GetAndUpdateAssignments(line), 1);
    EXPECT_EQ(scalar("SELECT emno FROM tssoc206 WHERE asln = 5"), "E05");
    EXPECT_EQ(scalar("SELECT dltm FROM tssoc206 WHERE asln = 5"), "NULL");
    EXPECT_EQ(logRow("tssoc206_audit", "asln = 5"), "I");
    EXPECT_EQ(scalar("SELECT acln FROM tssoc206_audit WHERE asln = 5"), "20");
}

TEST_P(PlanningWrites, EngineerWriteMovesOrInsertsALine)
{
    ASSERT_EQ(board->GetAndUpdate(QStringLiteral("O1"), 2, 20, QStringLiteral("E03")), 1);
    EXPECT_EQ(scalar("SELECT acln FROM tssoc206 WHERE asln = 2"), "20");
    EXPECT_EQ(scalar("SELECT emno FROM tssoc206 WHERE asln = 2"), "E03");
    // The line left activity 10 and came to 20: a row for each.
    EXPECT_EQ(column("SELECT acln FROM tssoc206_audit WHERE orno = 'O1' AND asln = 2 ORDER BY acln"),
              (QStringList{"10", "20"}));
    // The activity line is part of the log's key, so a move takes two rows, D under 10 and U under
    // 20. With the second alone the log would not show that activity 10 lost the line.
    EXPECT_EQ(column("SELECT action FROM tssoc206_audit WHERE orno = 'O1' AND asln = 2 ORDER BY acln"),
              (QStringList{"D", "U"}));

    // A new line of a known activity takes its planned times; of an unknown one, NULL.
    ASSERT_EQ(board->GetAndUpdate(QStringLiteral("O1"), 8, 10, QStringLiteral("E01")), 1);
    EXPECT_EQ(scalar("SELECT pstm FROM tssoc206 WHERE asln = 8").left(19), "2024-03-12 08:00:00");
    // There is no activity 77. The line is inserted all the same, and both planned times stay NULL
    // because there is nothing to copy them from.
    ASSERT_EQ(board->GetAndUpdate(QStringLiteral("O1"), 9, 77, QStringLiteral("E01")), 1);
    EXPECT_EQ(scalar("SELECT pstm FROM tssoc206 WHERE asln = 9"), "NULL");
    EXPECT_EQ(scalar("SELECT pftm FROM tssoc206 WHERE asln = 9"), "NULL");
    EXPECT_EQ(logRow("tssoc206_audit", "asln = 9"), "I");
}

// The ERP gives a removed line's number anew, to another activity of the order. The removal
// from the first activity stays in the change log beside the line's insertion on the second,
// and the line is written as the ERP holds it, whatever this copy still held under its number.
TEST_P(PlanningWrites, ALineNumberGivenAnewKeepsTheRemovalAndTakesTheErpsLine)
{
    // The line as the ERP holds it: number 2, now on activity 20. A new record is built on each
    // call, so the two writes that use it start from equal input.
    const auto secondLine = [] {
        ActivityRec line;
        line.orno = QStringLiteral("O1");
        line.asln = 2;
        line.acln = 20;
        line.assignmentEmno = QStringLiteral("E03");
        line.assignmentPstm = OleDateTime::fromParts(2024, 3, 12, 13, 0, 0);
        line.assignmentPftm = OleDateTime::fromParts(2024, 3, 12, 15, 0, 0);
        return line;
    };
    // Puts activity, engineer and start into one list. A second row under the same number would
    // lengthen the list, so comparing it with `written` also checks that there is one row.
    const auto lineTwo = [&] {
        return column("SELECT acln FROM tssoc206 WHERE orno = 'O1' AND asln = 2")
               + column("SELECT emno FROM tssoc206 WHERE orno = 'O1' AND asln = 2")
               + QStringList{scalar("SELECT pstm FROM tssoc206 WHERE orno = 'O1' AND asln = 2").left(19)};
    };
    const auto changeLog = [&] {
        return column("SELECT acln FROM tssoc206_audit WHERE orno = 'O1' AND asln = 2 ORDER BY acln")
               + column("SELECT action FROM tssoc206_audit WHERE orno = 'O1' AND asln = 2 ORDER BY acln");
    };
    const QStringList written{"20", "E03", "2024-03-12 13:00:00"};

    // This board removed line 2 from activity 10, then read the line the ERP made anew.
    ActivityRec removed;
    removed.orno = QStringLiteral("O1");
    removed.asln = 2;
    removed.acln = 10;
    // Leaves the D row under activity 10. The insertion that follows has another key, so it must
    // not overwrite that row.
    ASSERT_TRUE(board->Delete(removed));
    ASSERT_EQ(board->GetAndUpdateAssignments(secondLine()), 1);
    EXPECT_EQ(lineTwo(), written);
    EXPECT_EQ(changeLog(), (QStringList{"10", "20", "D", "I"}));

    // Another board, whose copy still holds line 2 on activity 10, reads the same line.
    exec("DELETE FROM tssoc206_audit");
    exec("UPDATE tssoc206 SET acln = 10, emno = 'E01', pstm = NULL, pftm = NULL WHERE orno = 'O1' AND asln = 2");
    ASSERT_EQ(board->GetAndUpdateAssignments(secondLine()), 1);
    EXPECT_EQ(lineTwo(), written);
    EXPECT_EQ(changeLog(), (QStringList{"10", "20", "D", "I"}));
    // The engineer write that follows keeps the ERP's times.
    ASSERT_EQ(board->GetAndUpdate(QStringLiteral("O1"), 2, 20, QStringLiteral("E03")), 1);
    EXPECT_EQ(lineTwo(), written);
    EXPECT_EQ(changeLog(), (QStringList{"10", "20", "D", "U"}));
}

TEST_P(PlanningWrites, RemovalsWriteOneDeletionRowPerRemovedLine)
{
    // Another order with the same line number and activity. It must outlast the removals on O1
    // with its U row untouched, which checks that they are limited to their order; its key also
    // brings a quote into the statements.
    exec("INSERT INTO tssoc206 (orno, asln, acln, emno) VALUES ('O''Q', 1, 10, 'E01')");
    exec("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('O''Q', 1, 10, '2001-01-01 00:00:00', "
         "'U')");

    // E09 has no line on O1. Finding nothing still counts as success, and the log keeps just the
    // row set up above.
    EXPECT_EQ(board->DeleteEngineer(QStringLiteral("O1"), 0, QStringLiteral("E09")), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc206_audit"), 1);

    EXPECT_EQ(board->DeleteEngineer(QStringLiteral("O1"), 10, QStringLiteral("E04")), 1);
    EXPECT_EQ(column("SELECT asln FROM tssoc206 WHERE orno = 'O1'"), QStringList{"1"});
    EXPECT_EQ(logRow("tssoc206_audit", "orno = 'O1' AND asln = 2"), "D");

    EXPECT_TRUE(board->DeleteAllAssignments(QStringLiteral("O1"), 0));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc206 WHERE orno = 'O1'"), 0);
    EXPECT_EQ(column("SELECT action FROM tssoc206_audit WHERE orno = 'O1' ORDER BY asln"), (QStringList{"D", "D"}));
    EXPECT_EQ(logRow("tssoc206_audit", "orno = 'O''Q'"), "U");

    // A single removal writes its row even when no line went, and a new line later replaces it.
    ActivityRec line;
    line.orno = QStringLiteral("O'Q");
    line.acln = 10;
    line.asln = 1;
    EXPECT_TRUE(board->Delete(line));
    // The line is gone by now, but the call succeeds and logs the same key once more, which
    // replaces the row.
    EXPECT_TRUE(board->Delete(line));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc206 WHERE orno = 'O''Q'"), 0);
    EXPECT_EQ(logRow("tssoc206_audit", "orno = 'O''Q'"), "D");
    EXPECT_EQ(board->GetAndUpdate(QStringLiteral("O'Q"), 1, 10, QStringLiteral("E01")), 1);
    EXPECT_EQ(column("SELECT action FROM tssoc206_audit WHERE orno = 'O''Q'"), QStringList{"I"});
}

// Two boards update the same order at once, each on its own connection.
TEST_P(PlanningWrites, ConcurrentUpdatesOfOneOrderAllSucceedWithOneChangeLogRow)
{
    constexpr int kWrites = 25;
    // Counted in both threads, hence atomic; the comparison with 0 waits until they have ended.
    std::atomic<int> failures{0};
    const auto writer = [&](const QString &engineer) {
        // Each writer has its own log folder, board object and connection, so the two meet in the
        // database and not in shared board state.
        QTemporaryDir logs;
        CVuvidovurDb other{ErrorLog(logs.path())};
        other.AttachConnection(db->openConnection());
        other.SetDbType(SqlDialect::SqlServer);
        if (!other.ChangeSettingsForDatabase(QString()))
            ++failures;
        ServiceOrderRec o;
        o.orno = QStringLiteral("O1");
        o.emno = engineer;
        // Both threads write the same order row and the same log key, 50 times in all. A deadlock
        // or a duplicate key that reached the caller would make Update return false and be
        // counted.
        for (int i = 0; i < kWrites; ++i)
            if (!other.Update(o))
                ++failures;
    };
    std::thread first(writer, QStringLiteral("E01"));
    std::thread second(writer, QStringLiteral("E02"));
    // Both threads must end before the checks read the tables and before the locals they hold by
    // reference go away; destroying a thread that was not joined would also end the program.
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tssoc200_audit"), 1);
    EXPECT_EQ(logRow("tssoc200_audit", "orno = 'O1'"), "U");
}

// Runs each PlanningWrites test once for each engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, PlanningWrites, vtxtest::bothEngines(), vtxtest::engineName);

// --- Statement texts of database type 2 ---

// PostgreSQL runs MERGE as Oracle does: the type-2 change-log write runs there as it is, with a
// one-row "dual" beside it.
class OracleChangeLogMerge : public vtxtest::WritesTest
{
};

TEST_P(OracleChangeLogMerge, ReplacesTheRowOfTheKeyOrInsertsIt)
{
    const SqlDialect oracle = SqlDialect::forType(SqlDialect::Oracle);
    using changelogsql::ChangeLogKey;
    // The MERGE selects its values FROM dual, so the view must have exactly one row: with two, the
    // same key would appear twice in the source.
    exec("CREATE VIEW dual AS SELECT 'X' AS dummy");
    exec(
        "INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('O1', 2, 10, '2001-01-01 00:00:00', 'I')");
    const auto write = [&](const ChangeLogKey &key, QChar action) {
        exec(changelogsql::Upsert(oracle, key, action, QStringLiteral("2024-03-12 12:30:05")));
    };
    // The line's row on activity 10 is replaced; its number given anew on activity 20 gets a
    // row beside it.
    write(ChangeLogKey::AssignmentLine(QStringLiteral("O1"), 2, 10), 'D');
    write(ChangeLogKey::AssignmentLine(QStringLiteral("O1"), 2, 20), 'I');
    write(ChangeLogKey::AssignmentLine(QStringLiteral("O1"), 3, 20), 'I');
    // Compares the day alone, because to_date in PostgreSQL yields a date without clock time. The
    // old row's move from 2001 to 2024 shows that a match updates the time as well as the action.
    EXPECT_EQ(column("SELECT orno || '/' || asln || '/' || acln || '/' || action || '/' || "
                     "to_char(time, 'YYYY-MM-DD') FROM tssoc206_audit ORDER BY asln, acln"),
              (QStringList{"O1/2/10/D/2024-03-12", "O1/2/20/I/2024-03-12", "O1/3/20/I/2024-03-12"}));
    // The first write inserts the key and the second matches it, so one row with the later action
    // D must remain.
    write(ChangeLogKey::Activity(QStringLiteral("O1"), 10), 'U');
    write(ChangeLogKey::Activity(QStringLiteral("O1"), 10), 'D');
    write(ChangeLogKey::Order(QStringLiteral("O'Q")), 'D');
    EXPECT_EQ(column("SELECT orno || '/' || acln || '/' || action FROM tssoc210_audit"), QStringList{"O1/10/D"});
    EXPECT_EQ(column("SELECT orno || '/' || action FROM tssoc200_audit"), QStringList{"O'Q/D"});
}

// The MERGE is written for Oracle, so of the engines PostgreSQL alone runs it.
INSTANTIATE_TEST_SUITE_P(PostgreSQL, OracleChangeLogMerge, ::testing::Values(odbc::Engine::PostgreSQL),
                         vtxtest::engineName);

// Compares generated text, so a change in spacing or column order fails here too. The literals
// show the rules: a quote in a text is doubled, numbers stand bare and dates go through TO_DATE.
TEST(PlanningWriteText, OracleStatementsFollowTheLiteralRules)
{
    const SqlDialect oracle = SqlDialect::forType(SqlDialect::Oracle);
    using changelogsql::ChangeLogKey;
    // One MERGE by the table's unique key: order, line number and activity line.
    EXPECT_EQ(changelogsql::Upsert(oracle, ChangeLogKey::AssignmentLine(QStringLiteral("O'1"), 2, 10), 'U',
                                   QStringLiteral("2024-03-12 12:30:05")),
              "MERGE INTO tssoc206_audit USING (SELECT 'O''1' AS orno, 2 AS asln, 10 AS acln, TO_DATE( "
              "'2024-03-12 12:30:05', 'yyyy-mm-dd HH24:MI:SS') AS time, 'U' AS action FROM dual) s ON "
              "(tssoc206_audit.orno = s.orno AND tssoc206_audit.asln = s.asln AND tssoc206_audit.acln = s.acln) "
              "WHEN MATCHED THEN UPDATE SET "
              "time = s.time, action = s.action WHEN NOT MATCHED THEN INSERT (orno, asln, acln, "
              "time, action) VALUES (s.orno, s.asln, s.acln, s.time, s.action)");
    // The key of an order is one column, so the ON part has a single comparison; the rest of the
    // statement has the same shape as for a line.
    EXPECT_EQ(changelogsql::Upsert(oracle, ChangeLogKey::Order(QStringLiteral("O1")), 'I',
                                   QStringLiteral("2024-03-12 12:30:05")),
              "MERGE INTO tssoc200_audit USING (SELECT 'O1' AS orno, TO_DATE( '2024-03-12 12:30:05', "
              "'yyyy-mm-dd HH24:MI:SS') AS time, 'I' AS action FROM dual) s ON (tssoc200_audit.orno = s.orno) "
              "WHEN MATCHED THEN UPDATE SET time = s.time, action = s.action WHEN NOT MATCHED THEN INSERT (orno, "
              "time, action) VALUES (s.orno, s.time, s.action)");

    ServiceOrderRec o;
    o.orno = QStringLiteral("O'1");
    // A double quote needs no escaping inside a text literal and must pass unchanged, unlike the
    // single quote in orno, which is doubled.
    o.crit = QStringLiteral("a\"b");
    o.aftm = OleDateTime::null();
    o.pstm = OleDateTime::fromParts(2024, 3, 12, 14, 30, 5);
    const QString update = writesql::OrderUpdate(oracle, o);
    // Fields not set above are written too, as '' and 0. Checking the start, two columns and the
    // end covers the shape without repeating the long column list.
    EXPECT_TRUE(update.startsWith("UPDATE tssoc200 SET ccfg = '', osta = 0, ")) << update.toStdString();
    EXPECT_TRUE(update.contains("crit = 'a\"b', ")) << update.toStdString();
    EXPECT_TRUE(update.contains("pstm = TO_DATE( '2024-03-12 14:30:05', 'yyyy-mm-dd HH24:MI:SS'), "));
    EXPECT_TRUE(update.endsWith(", aftm = NULL WHERE tssoc200.orno = 'O''1'")) << update.toStdString();
}

TEST(PlanningWriteText, ChangeTimeIsTheUtcTextOfLocalTime)
{
    // The tests run in Europe/Amsterdam: two hours ahead of UTC in summer, one in winter.
    EXPECT_EQ(changelogsql::UtcText(OleDateTime::fromParts(2024, 7, 1, 14, 30, 5)), "2024-07-01 12:30:05");
    // The hour taken off crosses midnight, so day, month and year must change along with it.
    EXPECT_EQ(changelogsql::UtcText(OleDateTime::fromParts(2024, 1, 1, 0, 30, 0)), "2023-12-31 23:30:00");
}

TEST(PlanningWriteText, LineRemovalsNameTheirLinesByCondition)
{
    const SqlDialect oracle = SqlDialect::forType(SqlDialect::Oracle);
    // The condition is a piece of text that other statements take in, as AssignmentLinesKeys does
    // below. Its columns carry the table name, and both quotes are doubled.
    const QString engineer = writesql::EngineerLinesCondition(oracle, QStringLiteral("O'1"), 10, QStringLiteral("E'2"));
    EXPECT_EQ(engineer, "tssoc206.orno = 'O''1' AND tssoc206.emno = 'E''2' AND tssoc206.acln = 10");
    // With activity 0 the part on acln is left out, so the condition covers all lines of the
    // order.
    EXPECT_EQ(writesql::OrderLinesCondition(oracle, QStringLiteral("O1"), 0), "tssoc206.orno = 'O1'");
    EXPECT_EQ(writesql::AssignmentLinesKeys(engineer),
              "SELECT tssoc206.orno, tssoc206.asln, tssoc206.acln FROM tssoc206 WHERE " + engineer);
    // A null time becomes the bare word NULL, without quotes or TO_DATE, next to a real one in the
    // same row.
    EXPECT_EQ(writesql::AssignmentEngineerInsert(oracle, QStringLiteral("O1"), 3, 10, QStringLiteral("E1"),
                                                 OleDateTime::null(), OleDateTime::fromParts(2024, 3, 12, 10, 0, 0)),
              "INSERT INTO tssoc206 (orno,asln,acln,emno,pstm,pftm) VALUES ('O1',3,10,'E1',NULL,TO_DATE( "
              "'2024-03-12 10:00:00', 'yyyy-mm-dd HH24:MI:SS'))");
}
