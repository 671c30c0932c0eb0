// The copy engine in this process against a demo ERP store, on SQLite and PostgreSQL:
// full copies of every table, changed copies after edits in the ERP, the in-use mark,
// status filters and failures.

#include "copytestsupport.h"

#include "datacopy/calendarcopy.h"
#include "datacopy/copyengine.h"
#include "datacopy/copymarks.h"
#include "datacopy/serverreports.h"
#include "erp/businessobjects.h"
#include "erp/row.h"
#include "platform/odbc/recordset.h"
#include "tests/fixtures/db/testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <barrier>
#include <optional>
#include <thread>

namespace {

using namespace datacopy;
using copytest::ErpFixture;

// Declared ahead for the first test; the definition at the end passes the id on to
// TableCodeFromId().
QString syncserverCode(int id);

// Writes the engine's callbacks down as short texts in the order they come, so that a test
// compares a whole run with one list. The times are dropped because they differ from run to run.
struct Recorder : CopyEvents
{
    void DataCopyStarted(const QTime &, int id) override { events << QStringLiteral("started %1").arg(id); }
    void DataCopyError(const QTime &, int id, int number, const QString &text) override
    {
        // The wording is kept apart from the event, which carries the number only and so stays
        // comparable.
        events << QStringLiteral("error %1 %2").arg(id).arg(number);
        errorText = text;
    }
    void DataCopyComplete(const QTime &, int id, qint32 i, qint32 u, qint32 d) override
    {
        // Rows inserted, updated and deleted, as in "complete 12 1/1/1".
        events << QStringLiteral("complete %1 %2/%3/%4").arg(id).arg(i).arg(u).arg(d);
    }
    void DataCopyAlreadyInProgress(const QTime &, int id) override { events << QStringLiteral("in use %1").arg(id); }
    void DataCopydone() override { events << QStringLiteral("done"); }

    QStringList events;
    QString errorText;
};

// Each test gets a new planning database and a new demo ERP store, and each run an engine of its
// own. What passes from one run to the next is therefore in the databases and the files of the
// folder: marks, change log and table logs.
class CopyEngineTest : public vtxtest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Without a database there is nothing to prepare, and the steps below would use the null
        // pointer.
        if (!db)
            return;
        // The script makes the tables, tstables among them, so it runs before the rows inserted
        // below.
        db->loadPlanningScript();
        dsn = db->registerDataSource();
        ASSERT_TRUE(QDir::setCurrent(erp.dir.path())); // VTX_CAL.INI is read from the working directory
        QFile horizon(erp.dir.filePath(QStringLiteral("VTX_CAL.INI")));
        ASSERT_TRUE(horizon.open(QIODevice::WriteOnly));
        // The mirror is compared with the store without a limit of dates, so the horizon has to
        // take in all calendar lines of the demo data; 30000 days are about 82 years.
        horizon.write("days=30000\n");
        horizon.close();
        // With 127 orders of all statuses are copied; StatusFilterDecidesWhichOrdersAreCopied
        // shows that 95 leaves out those of status 25.
        Sql("INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc200', 127)");
        Sql("INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc210', 127)");
    }

    // Works on the planning database; erp.Sql() is the one for the ERP store.
    void Sql(const QString &sql) { connection().execute(sql, odbc::Dialect::Native); }

    // Method 1 asks for a full copy and 2 for the changes; the tests pass 0 with the calendar
    // requests 98 and 99. The code is put in as calendar and as employee alike, and the table id
    // settles which of them counts. The password is not part of the connection text but handed
    // over when the copy starts.
    CopyArguments Arguments(int tableId, int method, const QString &code = {}) const
    {
        CopyArguments a;
        a.connectionText = QStringLiteral("DSN=%1;UID=%2;").arg(dsn, db->login());
        a.tableId = tableId;
        a.method = method;
        a.logDirectory = erp.dir.path();
        a.busComponent = copytest::kBusComponent;
        a.platform = 1;
        a.calendarCode = a.employeeCode = code;
        return a;
    }

    // Factory and engine are made anew for each run, so a test can move the directory file away or
    // put it back between two runs.
    void RunInto(CopyEvents &events, const CopyArguments &arguments)
    {
        const erp::ComponentFactory components(erp.directoryFile);
        DataCopyEngine engine(events, components, erp.directoryFile);
        engine.StartDataCopy(arguments, db->password());
    }

    // Usually three events: started, complete or error, done. Tests read the middle one with
    // value(1), which gives an empty text if the run ended sooner, where an index would go out of
    // range.
    QStringList Run(int tableId, int method, const QString &code = {})
    {
        Recorder recorder;
        RunInto(recorder, Arguments(tableId, method, code));
        return recorder.events;
    }

    // A log that does not exist reads as empty, so a check for its text fails with a message and
    // does not stop the test.
    QString LogText(const QString &fileName) const
    {
        QFile log(erp.dir.filePath(fileName));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // The -1 tells a query without a row from a count of 0.
    qint64 Count(const QString &sql)
    {
        odbc::Recordset rows = connection().query(sql, odbc::Dialect::Native);
        return rows.next() ? rows.bigInteger(1).value : -1;
    }

    // Opens a connection of its own, because CopyDatabase takes one over and the fixture's stays
    // in use.
    QStringList Calendars()
    {
        CopyDatabase copy(db->openConnection());
        return EmployeeCalendarList(copy, 1);
    }

    // Prints the differing rows themselves, each with its table in front.
    void ExpectMirrorEqualsErp()
    {
        const QStringList differences = copytest::EveryMirrorDifference(*erp.store, connection());
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    }

    int InUse(const QString &code) { return copytest::InUseMark(connection(), code); }

    ErpFixture erp;
    QString dsn;
};

// Runs the full copy for ids 1 to 19 and compares all the business tables at the end, since the
// calendar lines can be judged only when the tables naming the calendars are there.
TEST_P(CopyEngineTest, FullCopyOfEveryTableEqualsTheErpStore)
{
    for (int id = 1; id <= 19; ++id) {
        const QStringList events = Run(id, 1);
        // Fatal, because the events are then read by index.
        ASSERT_EQ(events.size(), 3) << events.join(", ").toStdString();
        EXPECT_EQ(events[0], QStringLiteral("started %1").arg(id));
        EXPECT_TRUE(events[1].startsWith(QStringLiteral("complete %1 ").arg(id))) << events[1].toStdString();
        // A mark of 0 shows two things: the run made or found its row in tstables, and it released
        // the table.
        EXPECT_EQ(InUse(syncserverCode(id)), 0);
    }
    ExpectMirrorEqualsErp();
    odbc::Recordset stamps = connection().query(
        QStringLiteral("SELECT COUNT(*) FROM tsfullsyncs WHERE finishtime IS NOT NULL"), odbc::Dialect::Native);
    ASSERT_TRUE(stamps.next());
    EXPECT_EQ(stamps.integer(1).value, 3);

    // A second full copy leaves the same rows (every row rewritten, none left marked).
    EXPECT_EQ(Run(12, 1).value(1), QStringLiteral("complete 12 %1/0/0").arg(erp.store->count(erp::table::orders())));
    ExpectMirrorEqualsErp();
}

TEST_P(CopyEngineTest, TextsWithQuotesBackslashesAndSeparatorsArriveAsTheyAre)
{
    // Texts with what SQL, a list of values or an array text gives a meaning to.
    const QStringList texts{
        QStringLiteral("say \"hi\""),        QStringLiteral("C:\\tmp\\"),
        QStringLiteral("{a,b}"),              QStringLiteral("NULL"),
        QStringLiteral(" padded "),           QStringLiteral("line\nbreak\ttab"),
        QStringLiteral("it's; 100%?"),        QStringLiteral("\\\""),
        QStringLiteral(","),                  QString::fromUtf8("\xc3\x84\xc3\x96 \xe6\x97\xa5\xe6\x9c\xac"),
        QStringLiteral(""),
    };
    std::vector<erp::Row> activities = erp.store->select(erp::table::activities());
    // Each text needs an activity of its own, or some would go untested.
    ASSERT_GE(activities.size(), std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Only the description changes and the keys stay, so a text that arrives altered shows as
        // one row of the ERP and one of the mirror. None of the texts contains the "|" that
        // separates the columns in that comparison.
        activities[std::size_t(i)].set(QStringLiteral("dsca"), texts[i]);
        erp.store->update(activities[std::size_t(i)]);
    }
    EXPECT_TRUE(Run(15, 1).value(1).startsWith(QStringLiteral("complete 15 ")));
    const QStringList differences =
        copytest::MirrorDifferences(*erp.store, connection(), erp::table::activities(), {});
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

// Makes one kind of edit after another in the store, copies the changes of all tables and checks
// three things: the counts of each copy, the mirror as a whole and the change log. The full copies
// at the start are needed as the state from which the changes count.
TEST_P(CopyEngineTest, ChangedCopyBringsExactlyTheChangesAndTheirChangeLogRows)
{
    for (int id = 1; id <= 19; ++id)
        Run(id, 1);
    using erp::Row;
    erp::Store &store = *erp.store;
    const std::vector<Row> orders = store.select(erp::table::orders());
    ASSERT_GE(orders.size(), 4u);
    // The first order is changed, a copy of the second inserted under a new key and the third
    // removed, which together give "complete 12 1/1/1". The apostrophe in the new key has to
    // survive both the mirror and the change log.
    Row changed = orders[0];
    changed.set("ccfg", QStringLiteral("CFGX")).set("ityn", 1);
    store.update(changed);
    Row added = orders[1];
    added.set("orno", QStringLiteral("SO'NEW"));
    store.insert(added);
    store.remove(erp::table::orders(), {orders[2].text("orno")});
    const std::vector<Row> lines = store.select(erp::table::assignments());
    ASSERT_FALSE(lines.empty());
    // This and the edits below touch different tables, so each copy's counts can be traced to a
    // single edit.
    store.remove(erp::table::assignments(), lines[0].keyValues());
    const std::vector<Row> activities = store.select(erp::table::activities());
    Row activity = activities[0];
    activity.set("dsca", QStringLiteral("Changed activity"));
    store.update(activity);
    Row engineer = store.select(erp::table::engineers())[0];
    engineer.set("emno", QStringLiteral("ENEW")).set("dsca", QStringLiteral("New engineer"));
    store.insert(engineer);
    Row type(erp::table::serviceTypes());
    type.set("cstp", QStringLiteral("Q'T")).set("dsca", QStringLiteral("Quoted"));
    store.insert(type);
    // No count is checked for the calendar line; that it arrived shows in the comparison of the
    // whole mirror.
    Row calendarLine = store.select(erp::table::calendarLines())[0];
    calendarLine.set("entm", 1700);
    store.update(calendarLine);

    // Only the second event is kept from each run, "complete ..." or "error ...", which makes one
    // list of 19 entries.
    QStringList events;
    for (int id = 1; id <= 19; ++id)
        events << Run(id, 2).value(1);
    EXPECT_TRUE(events.contains("complete 12 1/1/1")) << events.join(", ").toStdString();
    EXPECT_TRUE(events.contains("complete 14 0/0/1")) << events.join(", ").toStdString();
    EXPECT_TRUE(events.contains("complete 15 0/1/0")) << events.join(", ").toStdString();
    EXPECT_TRUE(events.contains("complete 9 1/0/0")) << events.join(", ").toStdString();
    EXPECT_TRUE(events.contains("complete 4 1/0/0")) << events.join(", ").toStdString();
    // Nothing was edited in this table, so its copy must not write a row.
    EXPECT_TRUE(events.contains("complete 1 0/0/0")) << events.join(", ").toStdString();
    ExpectMirrorEqualsErp();

    // ChangeLog() returns its entries sorted, so the expected ones are sorted as well.
    QStringList orderLog{orders[0].text("orno") + "=U", orders[2].text("orno") + "=D", "SO'NEW=I"};
    orderLog.sort();
    EXPECT_EQ(copytest::ChangeLog(connection(), "tssoc200"), orderLog);
    EXPECT_EQ(copytest::ChangeLog(connection(), "tssoc206"), (QStringList{QStringLiteral("%1/%2/%3=D")
                                                                              .arg(lines[0].text("orno"))
                                                                              .arg(lines[0].integer("asln"))
                                                                              .arg(lines[0].integer("acln"))}));
    EXPECT_EQ(copytest::ChangeLog(connection(), "tssoc210"),
              (QStringList{QStringLiteral("%1/%2=U").arg(activity.text("orno")).arg(activity.integer("acln"))}));

    // Nothing changed since: every changed copy finds nothing. (A period includes its first
    // second, which the last copy's period ended with, so the journal moves back first.)
    erp.Sql("UPDATE erpjournal SET chtm = chtm - 3600");
    // These four were all edited above, so a copy that took its period too wide would bring their
    // changes a second time.
    for (int id : {4, 12, 14, 15})
        EXPECT_EQ(Run(id, 2).value(1), QStringLiteral("complete %1 0/0/0").arg(id));
}

// The ERP gives a removed assignment line's number anew, to another activity of the order: the
// changed copy moves the line, and the change log keeps the removal from the first activity
// beside the line on the second, so that every board learns of both.
TEST_P(CopyEngineTest, ALineNumberGivenAnewToAnotherActivityKeepsTheRemovalFromTheFirst)
{
    // The line has to be in the mirror under its first activity before it can move.
    for (int id = 1; id <= 19; ++id)
        Run(id, 1);
    using erp::Row;
    erp::Store &store = *erp.store;
    // Looks for an order that has an assignment line and also an activity other than the line's
    // own. Which other activity is taken does not matter.
    std::optional<Row> line;
    qint64 otherActivity = 0;
    for (const Row &candidate : store.select(erp::table::assignments())) {
        for (const Row &activity :
             store.select(erp::table::activities(), QStringLiteral("orno = ?"), {candidate.text("orno")})) {
            if (activity.integer("acln") != candidate.integer("acln")) {
                line = candidate;
                otherActivity = activity.integer("acln");
            }
        }
        if (line)
            break;
    }
    ASSERT_TRUE(line) << "no order with a line and a second activity";
    // Removed first and then inserted under the same line number, as the ERP would do it; only the
    // activity differs.
    store.remove(erp::table::assignments(), line->keyValues());
    Row anew = *line;
    anew.set("acln", otherActivity);
    store.insert(anew);

    Run(14, 2);
    ExpectMirrorEqualsErp();
    const QString key = QStringLiteral("%1/%2/").arg(line->text("orno")).arg(line->integer("asln"));
    const QStringList log = copytest::ChangeLog(connection(), "tssoc206");
    EXPECT_TRUE(log.contains(key + QString::number(line->integer("acln")) + "=D")) << log.join(", ").toStdString();
    EXPECT_EQ(log.filter(key + QString::number(otherActivity) + "=").size(), 1) << log.join(", ").toStdString();
}

TEST_P(CopyEngineTest, StatusFilterDecidesWhichOrdersAreCopied)
{
    // Closed orders have status 25. There must be at least one, or a filter that leaves them out
    // could not be told from one that takes everything.
    const int closed = int(erp.store->count(erp::table::orders(), QStringLiteral("osta = 25")));
    const int all = int(erp.store->count(erp::table::orders()));
    ASSERT_GT(closed, 0);
    struct Case
    {
        int filter;
        int expected;
    };
    // The flag is a sum of bits: 95 is 127 without 32, and taking that bit away drops exactly the
    // closed orders. 0 lets none through. Each case is a full copy, so the count is that of the
    // orders that pass and not of a difference.
    for (const Case &c : {Case{95, all - closed}, Case{0, 0}, Case{127, all}}) {
        Sql(QStringLiteral("UPDATE tstables SET filterflag = %1 WHERE tablename = 'tssoc200'").arg(c.filter));
        EXPECT_EQ(Run(12, 1).value(1), QStringLiteral("complete 12 %1/0/0").arg(c.expected)) << c.filter;
    }
}

TEST_P(CopyEngineTest, TheInUseMarkKeepsASecondRunOut)
{
    // Stands for another run at work: the mark is set and names no holder.
    Sql("INSERT INTO tstables (tablename, in_use) VALUES ('tsmdm030', 1)");
    // A run kept out reports no start and no error, but still ends with "done".
    EXPECT_EQ(Run(4, 1), (QStringList{"in use 4", "done"}));
    EXPECT_EQ(InUse("tsmdm030"), 1) << "the other run's mark stays";
    Sql("UPDATE tstables SET in_use = 0 WHERE tablename = 'tsmdm030'");
    EXPECT_EQ(Run(4, 1).value(0), "started 4");

    // A table without a row in tstables is as free as one marked 0; the run adds the row and
    // leaves it at 0.
    EXPECT_EQ(InUse("tsmdm130"), -1);
    EXPECT_EQ(Run(7, 2).value(0), "started 7") << "a missing row is claimed";
    EXPECT_EQ(InUse("tsmdm130"), 0);

    // Two connections claiming one table at the same moment: exactly one wins each round.
    CopyDatabase first(db->openConnection());
    CopyDatabase second(db->openConnection());
    // A new code each round means there is no row yet, so both threads try the harder way, making
    // the row. It also means that a claim need not be released before the next round.
    for (int round = 0; round < 10; ++round) {
        const QString code = QStringLiteral("tx%1").arg(round);
        // Holds both threads until the two have arrived, so that the claims fall as close together
        // as possible.
        std::barrier start(2);
        std::atomic<int> winners = 0;
        auto claim = [&](CopyDatabase &copy) {
            start.arrive_and_wait();
            if (CopyMarks(copy, code).ClaimCopyInProgress(core::RunOwner::ThisProcess()).claimed())
                ++winners;
        };
        std::thread a(claim, std::ref(first));
        std::thread b(claim, std::ref(second));
        // Both threads have to end before the count is read and before the barrier and the counter
        // they use go out of scope.
        a.join();
        b.join();
        EXPECT_EQ(winners.load(), 1) << round;
    }
}

TEST_P(CopyEngineTest, AnErpFaultFailsTheCopyAndLeavesTheTable)
{
    // Fills the mirror, so that there are rows the failing copy could lose.
    Run(4, 1);
    const qint64 before = erp.store->count(erp::table::serviceTypes());
    // The engine finds the ERP store through the directory file; without it the fault comes up on
    // the ERP's side while the planning database stays in order.
    QFile::rename(erp.directoryFile, erp.directoryFile + ".away");
    const QStringList events = Run(4, 1);
    EXPECT_EQ(events, (QStringList{"started 4", "error 4 -1", "done"}));
    EXPECT_EQ(InUse("tsmdm030"), 0) << "released after the failure";
    {
        odbc::Recordset rows =
            connection().query(QStringLiteral("SELECT COUNT(*) FROM tsmdm030"), odbc::Dialect::Native);
        ASSERT_TRUE(rows.next());
        // The failed full copy must neither empty nor shorten the table.
        EXPECT_EQ(rows.integer(1).value, before);
    }
    QFile log(erp.dir.filePath("tsmdm030.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Copy Service Types")) << "the family's source in the table log";

    // The calendars fail the same way when their list cannot be read.
    QFile::rename(erp.directoryFile + ".away", erp.directoryFile);
    // The directory file is back in place, so this failure comes from the planning database: the
    // list of calendars is read from this table.
    Sql("DROP TABLE tsmdm100");
    EXPECT_EQ(Run(18, 1).value(1), "error 18 -1");
}

// Puts one value into the ERP store that the mirror's column cannot take, and runs both kinds of
// copy over it. Each has to fail, name the value in the table log, write to the event log and
// leave the mirror's rows and the mark as they were.
TEST_P(CopyEngineTest, AValueThatDoesNotFitItsColumnIsALoggedCopyError)
{
    struct Case
    {
        int tableId;
        const char *table;
        QString edit; // of the ERP store's first row of the table
        QStringList logged; // in the table log
    };
    // The text is one character too long for 30. 5000000000 lies above 2147483647, the largest
    // 32-bit integer. The word in the integer column is possible because SQLite keeps a text it
    // cannot convert as text.
    const Case cases[] = {
        {16,
         "tsspc200",
         "dsca = '" + QString(31, u'x') + "'",
         {"The value of tsspc200.dsca for the key '",
          "' does not fit its column: the text holds 31 characters; the column takes 30"}},
        {12, "tssoc200", "minu = 5000000000", {"5000000000", "a 32-bit integer"}},
        {15, "tssoc210", "asta = 'open'", {"\"open\" of column asta", "an integer"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        // The row with the lowest rowid serves as the first; the same condition finds it again for
        // the clean-up.
        const QString first = QStringLiteral("rowid = (SELECT MIN(rowid) FROM %1)").arg(table);
        // A good copy first, so that the mirror holds rows to compare with after the failures.
        ASSERT_EQ(Run(c.tableId, 1).value(1).left(8), "complete");
        const qint64 rows = Count("SELECT COUNT(*) FROM " + table);
        erp.Sql(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, c.edit, first));
        for (const int method : {1, 2}) {
            SCOPED_TRACE(method);
            // Logs are removed before each run, so that the second method cannot pass on what the
            // first one wrote.
            QFile::remove(erp.dir.filePath(table + ".log"));
            QFile::remove(erp.dir.filePath("VTXevtLG.txt"));
            CopyArguments arguments = Arguments(c.tableId, method);
            arguments.standalone = true;
            // The handler takes the place of the recorder here, because writing the event log and
            // keeping the failure for copyFailed() are its part.
            DataCopyHandler handler(arguments);
            RunInto(handler, arguments);
            EXPECT_TRUE(handler.copyFailed());
            const QString log = LogText(table + ".log");
            for (const QString &part : c.logged)
                EXPECT_TRUE(log.contains(part)) << part.toStdString() << " not in " << log.toStdString();
            EXPECT_TRUE(LogText("VTXevtLG.txt").contains("Table       : " + table))
                << LogText("VTXevtLG.txt").toStdString();
            // Counts only rows with upd_flag 0, so the check notices rows that were lost and also
            // rows left marked by the broken copy.
            EXPECT_EQ(Count("SELECT COUNT(*) FROM " + table + " WHERE upd_flag = 0"), rows) << "the mirror as it was";
            EXPECT_EQ(InUse(table), 0);
        }
        // Takes the bad row out of the store; the last part below needs the first of these tables
        // to copy again.
        erp.Sql(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, first));
    }

    // Characters count, not bytes: thirty two-byte letters fit thirty characters.
    erp.Sql("UPDATE tsspc200 SET dsca = '" + QString(30, QChar(0xE9))
            + "' WHERE rowid = (SELECT MIN(rowid) FROM tsspc200)");
    // The letter U+00E9 takes two bytes in UTF-8, so the text has 60 bytes but 30 characters and
    // just fits.
    EXPECT_EQ(Run(16, 1).value(1).left(8), "complete");
    const QStringList differences =
        copytest::MirrorDifferences(*erp.store, connection(), erp::table::plannedActivities());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

TEST_P(CopyEngineTest, CalendarRequestsReplaceOneCalendar)
{
    // These copies come first because the calendar requests look up engineers and their calendars
    // in the planning database, not in the ERP.
    Run(5, 1);
    Run(9, 1);
    const QStringList calendars = Calendars();
    ASSERT_FALSE(calendars.isEmpty());
    // An engineer with a calendar of his own, so that the request by engineer and the one by
    // calendar lead to the same lines.
    const erp::Row engineer = erp.store->select(erp::table::engineers(), "ccal <> ''")[0];
    const QString calendar = engineer.text("ccal");
    const qint64 lines = erp.store->count(erp::table::calendarLines(), "ccal = ?", {calendar});
    // Request 99 takes an engineer's code and finds his calendar; request 98 takes the calendar's
    // code directly. Both have to report the same number of lines.
    EXPECT_EQ(Run(99, 0, engineer.text("emno")),
              (QStringList{"started 99", QStringLiteral("complete 99 %1/0/0").arg(lines), "done"}));
    EXPECT_EQ(Run(98, 0, calendar).value(1), QStringLiteral("complete 98 %1/0/0").arg(lines)) << "replaced, not added";
    // An engineer the planning database does not know: nothing to copy, and the request fails.
    EXPECT_EQ(Run(99, 0, "NOBODY").value(1), "error 99 -1");
    EXPECT_TRUE(LogText("tcccp030.log").contains("The engineer 'NOBODY' is not in tsmdm140"))
        << LogText("tcccp030.log").toStdString();
    // Counts the rows whose hours are not in the form "8 Hours 30 Minutes". NULL is asked for
    // separately, as NOT LIKE on a NULL is not true and would let it pass.
    odbc::Recordset hours = connection().query(
        QStringLiteral("SELECT COUNT(*) FROM tcccp030 WHERE ahrs IS NULL OR ahrs NOT LIKE '% Hours % Minutes'"),
        odbc::Dialect::Native);
    ASSERT_TRUE(hours.next());
    EXPECT_EQ(hours.integer(1).value, 0);
}

// SQLite stores the bytes of a cast blob without checking them, which makes it possible to put
// broken text into the ERP store. The copy has to refuse it and not repair it on the way.
TEST_P(CopyEngineTest, TextThatIsNotUtf8InTheErpFailsTheCopyAndLeavesTheTable)
{
    ASSERT_EQ(Run(4, 1).value(1).left(8), "complete");
    const qint64 rows = Count("SELECT COUNT(*) FROM tsmdm030");
    // C3 28: a lead byte followed by a byte that cannot continue it.
    erp.Sql("UPDATE tsmdm030 SET dsca = CAST(X'41C32842' AS TEXT) WHERE rowid = (SELECT MIN(rowid) FROM tsmdm030)");
    EXPECT_EQ(Run(4, 1), (QStringList{"started 4", "error 4 -1", "done"}));
    EXPECT_TRUE(LogText("tsmdm030.log").contains("The text in column dsca is not valid UTF-8"))
        << LogText("tsmdm030.log").toStdString();
    // All rows of the good copy are still there and none is left marked.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tsmdm030 WHERE upd_flag = 0"), rows) << "the mirror as it was";
    // A decoder that replaces what it cannot read would leave U+FFFD in the mirror; no row may
    // hold it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tsmdm030 WHERE dsca LIKE '%" + QString(QChar::ReplacementCharacter) + "%'"),
              0);
}

// An empty answer from the ERP for this one-row table counts as a completed copy with nothing to
// do. The mirror keeps its row, where a full copy of another table drops the rows the ERP no
// longer has.
TEST_P(CopyEngineTest, GeneralServiceParametersTheErpDoesNotHaveLeaveTheTableAsItWas)
{
    ASSERT_EQ(Run(1, 1).value(1), "complete 1 1/0/0");
    // The copy just made has set a time. With it cleared, any time written by the next copy would
    // show.
    Sql("UPDATE tstables SET lutm = NULL WHERE tablename = 'tsmdm000'");
    erp.Sql("DELETE FROM tsmdm000");
    EXPECT_EQ(Run(1, 1).value(1), "complete 1 0/0/0");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tsmdm000"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE tablename = 'tsmdm000' AND lutm IS NULL"), 1)
        << "the last copy time stays";
    EXPECT_TRUE(LogText("tsmdm000.log").contains("The ERP returned no record for tsmdm000; the table and its last "
                                                 "copy time are left as they were"))
        << LogText("tsmdm000.log").toStdString();
}

// Compares what the database knows about the engineers' table before and after a full copy; the
// planner of each engine would otherwise go on working from the state before the rows came.
TEST_P(CopyEngineTest, StatisticsAreRefreshedAfterACopyThatWroteRows)
{
    const bool postgres = GetParam() == odbc::Engine::PostgreSQL;
    // PostgreSQL keeps the row count its planner assumes in pg_class (-1: never counted); SQLite
    // keeps what ANALYZE found in sqlite_stat1.
    const QString counted =
        postgres ? QStringLiteral("SELECT CAST(reltuples AS INTEGER) FROM pg_class WHERE relname = 'tsmdm140'")
                 : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'");
    // Taken before the copy, so that the checks below show the copy itself had the statistics
    // made.
    const qint64 before = Count(counted);
    EXPECT_EQ(Run(9, 1).value(1).left(8), "complete");
    if (postgres) {
        EXPECT_EQ(before, -1);
        EXPECT_EQ(Count(counted), erp.store->count(erp::table::engineers()));
    } else {
        EXPECT_EQ(before, 0);
        // Fatal, because the next query reads a table that exists only once ANALYZE has run.
        ASSERT_EQ(Count(counted), 1);
        EXPECT_GT(Count("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'tsmdm140'"), 0);
    }
}

// Sets the mark with different holders and checks whether a run takes it over. A holder is written
// as process id, start time in milliseconds and host, and the mark falls only when that very
// process is known to have ended.
TEST_P(CopyEngineTest, AMarkWhoseRunHasEndedIsTakenOverWithALoggedNote)
{
    QProcess ended;
    // A program that ends at once leaves an id that belonged to a real process.
    ended.start(QStringLiteral("true"), QStringList());
    ASSERT_TRUE(ended.waitForStarted());
    // Read while QProcess still has it; after the process has finished, processId() gives 0.
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    const core::RunOwner me = core::RunOwner::ThisProcess();
    // The second case rests on comparing start times, so this process has to know its own.
    ASSERT_GT(me.startedMs, 0);
    struct Case
    {
        const char *what;
        QString holder;
        bool takenOver;
    };
    // The second case uses the id of this very process with a start five seconds earlier: the id
    // is alive, but belongs to a later process than the one that set the mark. The last case has
    // an id that has ended here, which says nothing about another computer, so that mark stays.
    const Case cases[] = {
        {"a process that has ended", QStringLiteral("%1 %2 %3").arg(endedPid).arg(me.startedMs).arg(me.host), true},
        {"its id now held by a later process", QStringLiteral("%1 %2 %3").arg(me.pid).arg(me.startedMs - 5000).arg(me.host),
         true},
        {"a process still running", me.Text(), false},
        {"a run on another computer", QStringLiteral("%1 %2 elsewhere.example").arg(endedPid).arg(me.startedMs), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Log and row start afresh for each case, so neither the note nor the mark of the case
        // before is taken for this one's.
        QFile::remove(erp.dir.filePath("tsmdm030.log"));
        Sql("DELETE FROM tstables WHERE tablename = 'tsmdm030'");
        connection().execute(
            QStringLiteral("INSERT INTO tstables (tablename, in_use, in_use_by) VALUES ('tsmdm030', 1, '%1')")
                .arg(c.holder),
            odbc::Dialect::Native);
        // The log names the holder in words, so the expected text is made by the same function
        // from the same holder.
        const QString holder = core::RunOwner::Parse(c.holder)->Description();
        if (c.takenOver) {
            EXPECT_EQ(Run(4, 1).value(0), "started 4");
            EXPECT_EQ(InUse("tsmdm030"), 0);
            EXPECT_TRUE(LogText("tsmdm030.log")
                            .contains("The in-use mark of tsmdm030 was held by " + holder
                                      + ", which has ended; this run takes it over"))
                << LogText("tsmdm030.log").toStdString();
        } else {
            EXPECT_EQ(Run(4, 1), (QStringList{"in use 4", "done"}));
            EXPECT_EQ(InUse("tsmdm030"), 1);
            // The run that is kept out also says in the log who holds the table.
            EXPECT_TRUE(LogText("tsmdm030.log").contains("tsmdm030 is being copied by " + holder))
                << LogText("tsmdm030.log").toStdString();
        }
    }
}

// Takes away the two columns that hold the marks' details and expects a copy to add them and work
// as usual. The row put in for tsmdm130 is an old mark without a holder.
TEST_P(CopyEngineTest, ADatabaseMadeByAnOlderTableScriptGetsTheMarkColumnsOnItsFirstCopy)
{
    Sql("ALTER TABLE tstables DROP COLUMN in_use_by");
    Sql("ALTER TABLE tstables DROP COLUMN full_copy_due");
    Sql("INSERT INTO tstables (tablename, in_use) VALUES ('tsmdm130', 1)");
    EXPECT_EQ(Run(4, 1).value(1).left(10), "complete 4");
    // After the copy the new columns hold what a finished run leaves: no holder and no full copy
    // due.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE in_use_by IS NULL AND full_copy_due = 0 "
                    "AND tablename = 'tsmdm030'"),
              1);
    // With no holder to look for, the run cannot tell that the other has ended, so it stays out.
    EXPECT_EQ(Run(7, 1), (QStringList{"in use 7", "done"})) << "a mark that names no run stays";
}

// A full copy that stops midway may leave a table partly rewritten, and a copy of the changes
// would not put that right. The mark full_copy_due remembers it across runs. The test breaks a
// full copy with a trigger, asks for the changes only and expects all rows to be copied.
TEST_P(CopyEngineTest, AFullCopyThatBreaksOffIsMadeInFullByTheNextRun)
{
    ASSERT_EQ(Run(4, 1).value(1).left(8), "complete");
    // The ERP loses a service type, journaled before the last copy: only a full copy sees it go.
    erp.Sql("DELETE FROM tsmdm030 WHERE cstp = 'INP'");
    // Moves the deletion out of the period of the next changed copy. If the row with INP still
    // goes from the mirror, a full copy must have removed it.
    erp.Sql("UPDATE erpjournal SET chtm = chtm - 3600");
    // A database error halfway through the next full copy.
    if (GetParam() == odbc::Engine::PostgreSQL) {
        // Both triggers refuse the one row with code REP; PostgreSQL needs a function for it,
        // while SQLite takes the statement in the trigger itself.
        Sql("CREATE FUNCTION refuse_rep() RETURNS trigger AS $$ BEGIN IF NEW.cstp = 'REP' THEN "
            "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        Sql("CREATE TRIGGER refuse_rep BEFORE INSERT OR UPDATE ON tsmdm030 FOR EACH ROW EXECUTE FUNCTION refuse_rep()");
    } else {
        Sql("CREATE TRIGGER refuse_rep BEFORE INSERT ON tsmdm030 WHEN NEW.cstp = 'REP' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    EXPECT_EQ(Run(4, 1).value(1), "error 4 -1");
    // The failed run itself has to leave this mark, as the next one has nothing else to go by.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE tablename = 'tsmdm030' AND full_copy_due = 1"), 1);
    // PostgreSQL wants the table named when a trigger is dropped; SQLite does not take it.
    Sql("DROP TRIGGER refuse_rep" + QString(GetParam() == odbc::Engine::PostgreSQL ? " ON tsmdm030" : ""));

    // A request for the changes copies the table in full.
    EXPECT_EQ(Run(4, 2).value(1),
              QStringLiteral("complete 4 %1/0/0").arg(erp.store->count(erp::table::serviceTypes())));
    // Equal row for row, so the deleted service type is gone and the refused one is there.
    const QStringList differences = copytest::MirrorDifferences(*erp.store, connection(), erp::table::serviceTypes());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tsmdm030 WHERE upd_flag <> 0"), 0);
    // Cleared by the copy that succeeded; otherwise each later request for changes would become a
    // full copy.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE tablename = 'tsmdm030' AND full_copy_due = 0"), 1);
    EXPECT_TRUE(LogText("tsmdm030.log").contains("A full copy of tsmdm030 broke off after it began to write"))
        << LogText("tsmdm030.log").toStdString();
    // Zero rows written shows that the run was again one for the changes, as a full copy counts
    // all its rows as inserted.
    EXPECT_EQ(Run(4, 2).value(1), "complete 4 0/0/0") << "then the changes again";
}

QString syncserverCode(int id)
{
    return TableCodeFromId(id);
}

// Each test above runs once on SQLite and once on PostgreSQL, with the engine's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Engines, CopyEngineTest, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
