/*
 * Checks how a board finds the work that changed since its last refresh. First, full copies
 * recorded in tsfullsyncs decide whether the change logs can be used; then the log rows since a
 * moment name the changed records; finally the latest-data statements narrow these by engineer,
 * status and window. The log tables hold UTC while the board's calls take local time, so each test
 * time must come from the matching helper. LatestData extends the ChangeDetection fixture with its
 * own orders, and both run on each engine; the plain tests need no database.
 */
#include "tests/vuvidovur/database/writes/writesfixture.h"
#include "vuvidovur/database/changelogsql.h"
#include "vuvidovur/database/latestsql.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

using core::OleDateTime;
using vtxtest::SeededWritesTest;

namespace {

// A fixed moment in March 2024, so the rule's cases do not depend on the clock.
OleDateTime At(int day, int hour, int minute = 0)
{
    return OleDateTime::fromParts(2024, 3, day, hour, minute, 0);
}

} // namespace

// The incremental refresh is refused while a full copy that has started runs, or when one
// finished after the last refresh.
TEST(IncrementalRefreshRule, FollowsStartFinishLastRefreshAndNow)
{
    // As a finish, a null time means the copy is still running; as a start, it means the copy has
    // not begun and blocks nothing.
    const OleDateTime none = OleDateTime::null();
    const OleDateTime lastRefresh = At(12, 10);
    const OleDateTime now = At(12, 12);
    // A copy blocks when its start is valid and not after now, and its finish is missing or later
    // than the last refresh. Both limits are tried exactly: a finish at 10:00, equal to the last
    // refresh, is allowed, while a start at 12:00, equal to now, counts as started. A start at
    // 13:00 blocks nothing, even though its finish at 14:00 is later than the last refresh.
    const struct
    {
        const char *what;
        OleDateTime start;
        OleDateTime finish;
        bool allowed;
    } cases[] = {
        {"started and finished before the last refresh", At(12, 8), At(12, 9), true},
        {"finished exactly at the last refresh", At(12, 8), At(12, 10), true},
        {"started before, finished after the last refresh", At(12, 8), At(12, 11), false},
        {"started and finished between last refresh and now", At(12, 10, 30), At(12, 11), false},
        {"still running", At(12, 8), none, false},
        {"still running, started since the last refresh", At(12, 11), none, false},
        {"start in the future", At(12, 13), none, true},
        {"start in the future with a finish", At(12, 13), At(12, 14), true},
        {"start exactly now, running", At(12, 12), none, false},
        {"no start", none, At(12, 11), true},
        {"invalid start", OleDateTime::invalid(), none, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(latestsql::IncrementalRefreshAllowed({{c.start, c.finish}}, lastRefresh, now), c.allowed);
    }
    EXPECT_TRUE(latestsql::IncrementalRefreshAllowed({}, lastRefresh, now));
    // One blocking copy is enough. The first, finished at 9:00, would be allowed alone; the second
    // has no finish, so the whole answer is no.
    EXPECT_FALSE(latestsql::IncrementalRefreshAllowed({{At(12, 8), At(12, 9)}, {At(12, 8), none}}, lastRefresh, now));
}

namespace {

// Adds times relative to the clock and rows for tsfullsyncs to the seeded database. The board's
// check is given only the last refresh and no current time, so its rows cannot use fixed dates as
// the rule's own test does.
class ChangeDetection : public SeededWritesTest
{
protected:
    // A UTC text `minutes` from now (negative: in the past).
    static QString UtcFromNow(int minutes)
    {
        // Fractions of a second are cut off, so the text can lie just under a second before the
        // exact moment.
        return QDateTime::currentDateTimeUtc().addSecs(minutes * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // The local time `minutes` from now.
    static OleDateTime LocalFromNow(int minutes)
    {
        // The same instant as UtcFromNow, but as the board's calls take it. Two hours ahead of
        // UTC, at 12:00 local time, -10 gives 11:50 here and 09:50:00 there.
        return OleDateTime::fromLocal(QDateTime::currentDateTime().addSecs(minutes * 60));
    }
    // Records one full copy, with its times as UTC texts. An empty text is written as an unquoted
    // NULL, so an empty finish makes a copy that is still running.
    void fullCopy(const QString &table, const QString &start, const QString &finish)
    {
        exec(QStringLiteral("INSERT INTO tsfullsyncs (tablename, starttime, finishtime) VALUES ('%1', %2, %3)")
                 .arg(table, start.isEmpty() ? QStringLiteral("NULL") : "'" + start + "'",
                      finish.isEmpty() ? QStringLiteral("NULL") : "'" + finish + "'"));
    }
};

} // namespace

TEST_P(ChangeDetection, FullCopiesDecideWhetherTheChangeLogsServe)
{
    const OleDateTime lastRefresh = LocalFromNow(-60);
    EXPECT_EQ(board->CheckLogTableForChangedData(1, lastRefresh), 1);
    EXPECT_EQ(board->CheckLogTableForChangedData(2, lastRefresh), 1);

    // A copy of another table that finished after the last refresh blocks the activity views only.
    fullCopy(QStringLiteral("tssoc210"), UtcFromNow(-30), UtcFromNow(-20));
    // The first argument picks the view: 1 looks at copies of the orders only, while 2 also looks
    // at copies of the activities.
    EXPECT_EQ(board->CheckLogTableForChangedData(1, lastRefresh), 1);
    EXPECT_EQ(board->CheckLogTableForChangedData(2, lastRefresh), 0);
    // The same copy finished 20 minutes ago, before this refresh of 10 minutes ago, so it no
    // longer blocks.
    EXPECT_EQ(board->CheckLogTableForChangedData(2, LocalFromNow(-10)), 1);

    // A running copy of the orders blocks both.
    fullCopy(QStringLiteral("tssoc200"), UtcFromNow(-5), QString());
    // The refresh of a minute ago is later than the copy's start 5 minutes ago, yet it is refused:
    // until the copy finishes, rows can still change without the logs telling.
    EXPECT_EQ(board->CheckLogTableForChangedData(1, LocalFromNow(-1)), 0);
    EXPECT_EQ(board->CheckLogTableForChangedData(2, LocalFromNow(-1)), 0);
    // A refusal is an ordinary answer and must not be logged as an error.
    EXPECT_TRUE(errorLogLines().isEmpty());
}

TEST_P(ChangeDetection, InUseAndInterruptionReadOneValue)
{
    exec("INSERT INTO tstables (tablename, in_use) VALUES ('tssoc200', 1)");
    exec("INSERT INTO tstables (tablename, in_use) VALUES ('tssoc210', 0)");
    EXPECT_EQ(board->CheckInUse(QStringLiteral("tssoc200")), 1);
    EXPECT_EQ(board->CheckInUse(QStringLiteral("tssoc210")), 0);
    // This has to be checked before the next call, which adds the very line that is looked for.
    EXPECT_FALSE(hasErrorLine("CheckInUse"));
    // A table without a row in tstables gives 0, the same as one not in use; only the error log
    // tells the two apart.
    EXPECT_EQ(board->CheckInUse(QStringLiteral("tcccp030")), 0);
    EXPECT_TRUE(hasErrorLine("CheckInUse"));

    EXPECT_EQ(board->GetInterruptionFromOrder(QStringLiteral("O1")), 1);
    EXPECT_EQ(board->GetInterruptionFromOrder(QStringLiteral("O2")), 0);
    // The answer is 0, as for the uninterrupted O2, but here with a line in the error log. The
    // quote also tries the escaping of the order number.
    EXPECT_EQ(board->GetInterruptionFromOrder(QStringLiteral("O'X")), 0);
    EXPECT_TRUE(hasErrorLine("GetInterruptionFromOrder"));
}

TEST_P(ChangeDetection, ChangeLogListsHoldTheRowsWrittenAfterTheMoment)
{
    const OleDateTime since = LocalFromNow(-10);
    // The moment in the form the logs hold. The EQ row gets exactly this text and so sits on the
    // limit itself.
    const QString sinceUtc = changelogsql::UtcText(since);
    exec("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('OLD', '" + UtcFromNow(-20) + "', 'U')");
    exec("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('EQ', '" + sinceUtc + "', 'U')");
    // Written before NEW although its time is later, so the expected list shows that rows come
    // back by time and not in the order of insertion.
    exec("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('LATER', '" + UtcFromNow(-1) + "', 'D')");
    exec("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('NEW', '" + UtcFromNow(-5) + "', 'I')");
    CAuditList orders;
    ASSERT_EQ(board->GetOrderAuditList(orders, since), 1);
    // Each entry becomes order, action and the sum of its two line numbers. An order's entry has
    // neither number, so EQ with action U reads EQU0.
    QStringList seen;
    for (const AuditRec &entry : orders)
        seen << entry.orno + entry.action + QString::number(entry.acln + entry.asln);
    // A row of the moment's own second is read too: it may have been written after the moment.
    EXPECT_EQ(seen, (QStringList{"EQU0", "NEWI0", "LATERD0"}));

    exec("INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('O1', 20, '" + UtcFromNow(-2) + "', 'U')");
    exec("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('O1', 2, 10, '" + UtcFromNow(-3)
         + "', 'D')");
    // Thirty minutes old, so it lies before the moment and must not appear.
    exec("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('O1', 1, 10, '" + UtcFromNow(-30)
         + "', 'U')");
    CAuditList activities;
    ASSERT_EQ(board->GetActivityAuditList(activities, since), 1);
    seen.clear();
    for (const AuditRec &entry : activities)
        seen << entry.orno + QString::number(entry.acln) + entry.action;
    // The activity's own log comes before the line log, although its row is the newer one: 2
    // minutes old against 3.
    EXPECT_EQ(seen, (QStringList{"O120U", "O110D"}));
    // An order's change changes its activities: O1 has two.
    exec("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('O1', '" + UtcFromNow(-4) + "', 'U')");
    // Emptied first, so that the four entries expected below come from this read alone.
    activities.RemoveAll();
    ASSERT_EQ(board->GetActivityAuditList(activities, since), 1);
    seen.clear();
    for (const AuditRec &entry : activities)
        seen << entry.orno + QString::number(entry.acln) + entry.action;
    // The order's row adds one entry for each activity of O1, after the entries of the other two
    // logs. Activities already listed are not merged, so both 10 and 20 appear twice.
    EXPECT_EQ(seen, (QStringList{"O120U", "O110D", "O110U", "O120U"}));
    // The board finds an activity whose line changed by order and activity line.
    AuditRec key;
    key.orno = QStringLiteral("O1");
    key.acln = 10;
    EXPECT_TRUE(activities.Find(key));
}

namespace {

// Orders and activities of several engineers, some changed since the last refresh.
class LatestData : public ChangeDetection
{
protected:
    void SetUp() override
    {
        ChangeDetection::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, so this one has to
        // stop by itself when there is no database to fill.
        if (!db)
            return;
        // The helpers below ask for changes of the last 10 minutes: 2 minutes ago lies well inside
        // that, 120 minutes ago well outside.
        const QString recent = UtcFromNow(-2);
        const QString old = UtcFromNow(-120);
        // L1 meets every condition; each of the others differs from it in one respect, so a wrong
        // result points to the condition that failed. The start texts carry their own quotes, as
        // NULL must go into the statement without any.
        const struct
        {
            const char *orno;
            const char *emno;
            int status;
            const char *start; // NULL or a planned start
            bool changed;
        } orders[] = {
            {"L1", "E01", 10, "'2024-03-12 09:00:00'", true}, // shown
            {"L2", "E02", 10, "'2024-03-12 09:00:00'", true}, // engineer not shown
            {"L3", "E01", 10, "'2024-03-12 09:00:00'", false}, // not changed
            {"L4", "E01", 25, "'2024-03-12 09:00:00'", true}, // status not selected
            {"L5", "E01", 10, "'2024-03-20 09:00:00'", true}, // after the window
            {"L6", "E03", 15, "NULL", true}, // no planned start: shown
            {"L7", "E01", 10, "'2024-03-10 09:00:00'", true}, // before the window
        };
        for (const auto &o : orders) {
            exec(QStringLiteral("INSERT INTO tssoc200 (orno, emno, osta, ityn, pstm) VALUES ('%1', '%2', %3, 0, %4)")
                     .arg(o.orno, o.emno)
                     .arg(o.status)
                     .arg(o.start));
            // Each order gets one activity, number 10, with the order's own status and planned
            // start.
            exec(QStringLiteral("INSERT INTO tssoc210 (orno, acln, asta, pstm) VALUES ('%1', 10, %2, %3)")
                     .arg(o.orno)
                     .arg(o.status)
                     .arg(o.start));
            const QString time = o.changed ? recent : old;
            exec(QStringLiteral("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('%1', '%2', 'U')")
                     .arg(o.orno, time));
        }
        // Activity changes: by its own change log (L1, L2, L4, L5), or through a line (L6, L7).
        for (const char *orno : {"L1", "L2", "L4", "L5"})
            exec(QStringLiteral("INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('%1', 10, '%2', 'U')")
                     .arg(orno, recent));
        exec("INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('L3', 10, '" + old + "', 'U')");
        // The line belongs to E05 while the order belongs to E03, so a result shows which of the
        // two engineers was read.
        exec("INSERT INTO tssoc206 (orno, asln, acln, emno, pstm) VALUES ('L6', 1, 10, 'E05', NULL)");
        exec("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('L6', 1, 10, '" + recent + "', 'I')");
        // L7's line starts in the window, the activity itself before it.
        exec("INSERT INTO tssoc206 (orno, asln, acln, emno, pstm) VALUES ('L7', 1, 10, 'E01', '2024-03-13 09:00:00')");
        exec("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('L7', 1, 10, '" + recent + "', 'U')");

        // Selects every order status used in this table except 25, which leaves L4 out.
        settings.vfro = settings.vplo = settings.vrlo = settings.vcmo = settings.vcoo = settings.vcao = 1;
        settings.vclo = 0; // Closed (25) not selected
        // The window runs from 11 to 15 March: L7 on the 10th falls before it and L5 on the 20th
        // after it.
        settings.pbst = OleDateTime::fromParts(2024, 3, 11);
        settings.pbet = OleDateTime::fromParts(2024, 3, 15);
    }

    // Returns the sorted numbers of the orders changed in the last 10 minutes. Sorting makes the
    // comparison independent of the order of the rows, and the call must report success even when
    // it finds nothing.
    QStringList latestOrders(const QStringList &engineers)
    {
        CServiceOrderList list;
        EXPECT_EQ(board->GetLatestOrders(list, settings, LocalFromNow(-10), engineers), 1);
        QStringList numbers;
        for (const ServiceOrderRec &order : list)
            numbers << order.orno;
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    // Each key is the order number, a slash and the engineer of the line. Nothing after the slash
    // means an activity without a line, as in L1/, while L6/E05 has one.
    QStringList latestActivities(const QStringList &engineers)
    {
        CActivityList list;
        EXPECT_EQ(board->GetLatestActivities(list, settings, LocalFromNow(-10), engineers), 1);
        QStringList keys;
        for (const ActivityRec &activity : list)
            keys << activity.orno + QLatin1Char('/') + activity.assignmentEmno;
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    UserSettingsRec settings;
    // The blank after E03 is intended: L6 is found among the orders only if engineers are trimmed
    // before they are compared.
    const QStringList shown{QStringLiteral("E01"), QStringLiteral("E03 "), QStringLiteral("E05")};
};

} // namespace

TEST_P(LatestData, OrdersAreTheChangedOnesOfTheEngineersShown)
{
    EXPECT_EQ(latestOrders(shown), (QStringList{"L1", "L6"}));
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

// L7 stays out although its line belongs to E01 and starts on the 13th: the window's start is
// compared with the activity's own planned start, which is the 10th.
TEST_P(LatestData, ActivitiesAreTheChangedOnesOfTheEngineersShown)
{
    // An activity without a line belongs in the queue whoever its order's engineer is (L2),
    // and passes the window whatever its start (L5).
    EXPECT_EQ(latestActivities(shown), (QStringList{"L1/", "L2/", "L5/", "L6/E05"}));
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

TEST_P(LatestData, AMissingWindowEndLeavesThatSideOpen)
{
    const struct
    {
        const char *what;
        OleDateTime start;
        OleDateTime end;
        QStringList orders;
        QStringList activities;
    } cases[] = {
        {"start only",
         OleDateTime::fromParts(2024, 3, 11),
         OleDateTime(),
         {"L1", "L5", "L6"},
         {"L1/", "L2/", "L5/", "L6/E05"}},
        // The end of an activity's window bounds the start of its line.
        {"end only",
         OleDateTime(),
         OleDateTime::fromParts(2024, 3, 15),
         {"L1", "L6", "L7"},
         {"L1/", "L2/", "L5/", "L6/E05", "L7/E01"}},
        {"no window",
         OleDateTime(),
         OleDateTime(),
         {"L1", "L5", "L6", "L7"},
         {"L1/", "L2/", "L5/", "L6/E05", "L7/E01"}},
    };
    // Each case replaces the window set in SetUp. Without an end, order L5 of the 20th comes back;
    // without a start, L7 of the 10th does. As an activity, L7 passes the end because its line
    // starts on the 13th.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        settings.pbst = c.start;
        settings.pbet = c.end;
        EXPECT_EQ(latestOrders(shown), c.orders);
        EXPECT_EQ(latestActivities(shown), c.activities);
    }
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

// Work taken off its engineers on another board belongs in this board's queue: no engineer it
// shows names it.
TEST_P(LatestData, WorkForTheQueueComesBackWhateverEngineersAreShown)
{
    const QString recent = UtcFromNow(-2);
    // Q1 has no engineer, Q2 is interrupted and Q3 is neither. E02 is not among the engineers
    // shown, so only the first two orders belong in the queue.
    const struct
    {
        const char *orno;
        const char *emno;
        int interrupted;
    } orders[] = {{"Q1", "", 0}, {"Q2", "E02", 1}, {"Q3", "E02", 0}};
    for (const auto &o : orders) {
        exec(QStringLiteral("INSERT INTO tssoc200 (orno, emno, osta, ityn, pstm) VALUES ('%1', '%2', 5, %3, "
                            "'2024-03-12 09:00:00')")
                 .arg(o.orno, o.emno)
                 .arg(o.interrupted));
        exec(QStringLiteral("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('%1', '%2', 'U')")
                 .arg(o.orno, recent));
        // No row goes into tssoc210_audit, so these activities can be found only through the log
        // of their order or of a line.
        exec(QStringLiteral("INSERT INTO tssoc210 (orno, acln, asta, pstm) VALUES ('%1', 10, 5, "
                            "'2024-03-12 09:00:00')")
                 .arg(o.orno));
    }
    // Q3's activity lost its last line to an unassign elsewhere: only the line's removal is
    // logged. Q2's activity keeps a line of an engineer not shown, but its order is interrupted.
    exec("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('Q3', 1, 10, '" + recent + "', 'D')");
    exec("INSERT INTO tssoc206 (orno, asln, acln, emno, pstm) VALUES ('Q2', 1, 10, 'E02', '2024-03-12 09:00:00')");
    exec("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('Q2', 1, 10, '" + recent + "', 'U')");

    // Q3's order still names E02 and is not interrupted, so it stays out, though its activity
    // without a line comes back below.
    EXPECT_EQ(latestOrders(shown), (QStringList{"L1", "L6", "Q1", "Q2"}));
    // Q1's activity changed with its order.
    EXPECT_EQ(latestActivities(shown), (QStringList{"L1/", "L2/", "L5/", "L6/E05", "Q1/", "Q2/E02", "Q3/"}));
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

// The views by configuration and by object list no engineers: every engineer's changed work
// comes back.
TEST_P(LatestData, NoEngineerListedMeansEveryEngineersWorkAndNoStatusNothing)
{
    // An empty list drops the engineer condition only, which adds L2. Change time, status and
    // window still keep out L3, L4, L5 and L7.
    EXPECT_EQ(latestOrders({}), (QStringList{"L1", "L2", "L6"}));
    EXPECT_EQ(latestActivities({}), (QStringList{"L1/", "L2/", "L5/", "L6/E05"}));
    // With every status off, both calls still succeed and return empty lists without logging an
    // error.
    settings.vfro = settings.vplo = settings.vrlo = settings.vcmo = settings.vcoo = settings.vcao = settings.vclo = 0;
    EXPECT_TRUE(latestOrders(shown).isEmpty());
    EXPECT_TRUE(latestActivities(shown).isEmpty());
    EXPECT_TRUE(errorLogLines().isEmpty());
}

// Each suite needs its own instantiation: LatestData inherits the fixture, not the tests written
// for ChangeDetection.
INSTANTIATE_TEST_SUITE_P(Engines, ChangeDetection, vtxtest::bothEngines(), vtxtest::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, LatestData, vtxtest::bothEngines(), vtxtest::engineName);

TEST(LatestDataText, OracleFormsCompareTextsAndQuoteEngineers)
{
    const SqlDialect oracle = SqlDialect::forType(SqlDialect::Oracle);
    UserSettingsRec settings;
    settings.pbst = OleDateTime::fromParts(2024, 3, 11);
    settings.pbet = OleDateTime::fromParts(2024, 3, 15);
    // The moment is passed as UTC text already, so it must appear in the statement unchanged. The
    // engineer loses the trailing blanks and has the quote doubled: "O'N  " becomes 'O''N'.
    const QString sql =
        latestsql::LatestOrders(oracle, settings, QStringLiteral("2024-03-12 12:00:00"), {QStringLiteral("O'N  ")});
    EXPECT_TRUE(sql.contains("tssoc200_audit.time >= TO_DATE( '2024-03-12 12:00:00', 'yyyy-mm-dd HH24:MI:SS')"))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains("tssoc200.emno IN ('O''N')")) << sql.toStdString();
    // The window's end covers the whole of 15 March, up to 23:59:59, and orders without a planned
    // start pass whatever the window is.
    EXPECT_TRUE(sql.contains(" AND (tssoc200.pstm IS NULL OR (TO_CHAR(tssoc200.pstm, 'yyyy-mm-dd HH24:MI:SS') >= "
                             "'2024-03-11 00:00:00' AND TO_CHAR(tssoc200.pstm, 'yyyy-mm-dd HH24:MI:SS') <= "
                             "'2024-03-15 23:59:59'))"))
        << sql.toStdString();
    EXPECT_EQ(
        latestsql::ChangeLogSince(oracle, QStringLiteral("tssoc200_audit"), QStringLiteral("2024-03-12 12:00:00")),
        "SELECT tssoc200_audit.* FROM tssoc200_audit WHERE tssoc200_audit.time >= TO_DATE( '2024-03-12 "
        "12:00:00', 'yyyy-mm-dd HH24:MI:SS') ORDER BY tssoc200_audit.time");
}

TEST(LatestDataText, ActivityStatementKeepsEngineerStatusAndWindowApart)
{
    UserSettingsRec settings;
    settings.vfro = 1;
    // Switched off explicitly, so that the only status condition expected is asta = 5, whatever
    // the record's defaults are.
    settings.vplo = settings.vrlo = settings.vcmo = settings.vcoo = settings.vcao = settings.vclo = 0;
    settings.pbst = OleDateTime::fromParts(2024, 3, 11);
    settings.pbet = OleDateTime();
    const QString sql = latestsql::LatestActivities(SqlDialect::forType(SqlDialect::SqlServer), settings,
                                                    QStringLiteral("2024-03-12 12:00:00"), {QStringLiteral("E1")});
    // The three logs are joined by OR inside one pair of brackets. Without these, AND would bind
    // first and the engineer, status and window conditions would limit only the last log. A
    // deletion counts only for lines: it can leave behind an activity that now belongs in the
    // queue.
    EXPECT_TRUE(sql.contains(" WHERE ((tssoc210_audit.action IN ('U','I') AND tssoc210_audit.time >= {Ts  "
                             "'2024-03-12 12:00:00'}) OR (tssoc206_audit.action IN ('U','I','D') AND "
                             "tssoc206_audit.time >= {Ts  '2024-03-12 12:00:00'}) OR (tssoc200_audit.action IN "
                             "('U','I') AND tssoc200_audit.time >= {Ts  '2024-03-12 12:00:00'}))"
                             " AND (tssoc200.emno IN ('E1') OR tssoc206.emno IN ('E1') OR tssoc206.orno IS NULL OR "
                             "tssoc200.ityn = 1) AND ( tssoc210.asta = 5  )"
                             " AND (tssoc210.pstm IS NULL OR NOT EXISTS("))
        << sql.toStdString();
    // With no end given, the window closes directly after its lower bound.
    EXPECT_TRUE(sql.contains(" OR (tssoc210.pstm >= {Ts  '2024-03-11 00:00:00'})) ORDER BY tssoc210.pstm "))
        << sql.toStdString();
}
