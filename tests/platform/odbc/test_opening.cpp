/*
 * Opens real databases by data source name, connection text and driver string, and checks what a
 * connection then guarantees. The engine-specific tests cover logins on PostgreSQL and, on SQLite,
 * locking between threads and processes, errors during stepping and the text form of date-times.
 * The concurrency tests follow a strict order: one connection opens a transaction, other writers
 * start and must wait, the commit lets them through, and the final table content shows that no
 * write was lost. They start the stdbuf and sqlite3 command line tools, which must be installed.
 */
#include "platform/odbc/connection.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"
#include "platform/odbc/statement.h"
#include "tests/fixtures/db/testdatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace odbc;
using core::OleDateTime;
using vtxtest::DatabaseTest;

namespace {

QString single(Connection &connection, const QString &sql)
{
    Recordset rs = connection.query(sql, Dialect::Native);
    EXPECT_TRUE(rs.next());
    return rs.text(1).value;
}

} // namespace

// Has no table of its own, unlike a fixture built on TableTest; the tests create what they need.
class OpeningTest : public DatabaseTest
{
};

TEST_P(OpeningTest, OpensByDataSourceNameAndByConnectionText)
{
    const QString dsn = db->registerDataSource();
    // The name is padded with blanks on purpose: opening must ignore them.
    Connection byName = Connection::openDataSource(QStringLiteral("  %1 ").arg(dsn), db->login(), db->password());
    EXPECT_EQ(byName.engine(), GetParam());
    byName.execute("CREATE TABLE t (a integer)");

    // The password is brace-quoted, so a separator in it cannot break the text apart.
    const QString text = QStringLiteral("dsn=%1;uid=%2;pwd=%3;").arg(dsn, db->login(), braceQuoted(db->password()));
    Connection byText = Connection::openConnectionText(text);
    // The table was created through the first connection, so this insert also shows that both ways
    // of opening reach the same database.
    EXPECT_EQ(byText.execute("INSERT INTO t VALUES (1)"), 1);
}

// A caller that rolls its transaction back after any failure is spared PostgreSQL's savepoint around
// each statement: there a failed statement then spoils the rest of its transaction, and on SQLite
// nothing changes. Either way the rollback leaves the connection as good as new.
TEST_P(OpeningTest, ACallerThatRollsBackAfterAFailureGoesWithoutASavepointPerStatement)
{
    const QString dsn = db->registerDataSource();
    for (const AfterAFailure after : {AfterAFailure::TransactionGoesOn, AfterAFailure::TransactionIsRolledBack}) {
        // Only PostgreSQL refuses further statements after an error inside a transaction, and only
        // when no savepoint was set around the failing one.
        const bool spoiled = after == AfterAFailure::TransactionIsRolledBack && GetParam() == Engine::PostgreSQL;
        SCOPED_TRACE(spoiled ? "spoiled" : "goes on");
        Connection connection = Connection::openDataSource(dsn, db->login(), db->password(), after);
        // The loop runs twice on one database, so the table may already exist on the second pass.
        connection.execute("CREATE TABLE IF NOT EXISTS t (a integer PRIMARY KEY)");
        connection.beginTransaction();
        connection.execute("INSERT INTO t VALUES (1)");
        // The repeated primary key is the failure that the rest of the pass depends on.
        EXPECT_THROW(connection.execute("INSERT INTO t VALUES (1)"), DbError);
        if (spoiled)
            EXPECT_THROW(connection.execute("INSERT INTO t VALUES (2)"), DbError);
        else
            EXPECT_EQ(connection.execute("INSERT INTO t VALUES (2)"), 1);
        // The rollback discards rows 1 and, where it went in, 2. Row 3 is then written outside a
        // transaction, so the count must be 1 in each variant.
        connection.rollback();
        EXPECT_EQ(connection.execute("INSERT INTO t VALUES (3)"), 1);
        EXPECT_EQ(single(connection, "SELECT COUNT(*) FROM t"), "1");
        // Empties the table for the next pass, which inserts the same keys and expects the same
        // count.
        connection.execute("DELETE FROM t");
    }
}

TEST_P(OpeningTest, SeparatorsInDataSourceOrLoginAreRefusedBeforeConnecting)
{
    const QString dsn = db->registerDataSource();
    // A semicolon would start another attribute, and = or braces have a meaning in the driver
    // string, so neither the name nor the login may contain them.
    for (const auto &[name, login] :
         {std::pair{dsn + ";DRIVER=SQLite3", db->login()}, std::pair{dsn, db->login() + ";PWD=x"},
          std::pair{dsn, QStringLiteral("a=b")}, std::pair{dsn, QStringLiteral("{a}")}}) {
        SCOPED_TRACE((name + " / " + login).toStdString());
        try {
            Connection::openDataSource(name, login, db->password());
            ADD_FAILURE() << "opened";
        } catch (const DbError &error) {
            // This wording shows that the refusal came from the check of the values and not from a
            // driver or server that was already contacted.
            EXPECT_TRUE(error.text().contains("cannot carry")) << error.what();
        }
    }
}

TEST(SqliteSharing, FilesUseWriteAheadLoggingAndWaitForLocks)
{
    VTX_CREATE_TEST_DATABASE(db, Engine::SQLite);
    // With write-ahead logging, readers can go on while another connection writes; the timeout of
    // 10000 milliseconds makes a blocked writer wait up to ten seconds before it fails.
    EXPECT_EQ(single(db->connection(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(single(db->connection(), "PRAGMA busy_timeout").toInt(), 10000);
}

// The OpeningTest cases further down are covered too, because gtest pairs tests with
// instantiations only when the test program starts.
INSTANTIATE_TEST_SUITE_P(BothEngines, OpeningTest, vtxtest::bothEngines(), vtxtest::engineName);

// A password holding ';', '=' and braces reaches the server whole; it cannot add attributes.
TEST(PostgresLogin, PasswordsWithSeparatorsAreQuotedAndWrongOnesReportTheDriverText)
{
    VTX_CREATE_TEST_DATABASE(db, Engine::PostgreSQL);
    // Roles belong to the whole server and not to one database, so the process id and a random
    // number keep simultaneous runs apart.
    const QString role = QStringLiteral("vtx_odd_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate() % 100000);
    // If the separators took effect, the text after the first semicolon would name another login;
    // the } in the middle also has to be doubled when quoted.
    const QString password = QStringLiteral("a;UID=%1;b=c}d{e").arg(db->login());
    // Both values are filled in by one arg() call, so a percent sign in the password is not taken
    // for a placeholder. The password stands in a SQL literal as it is and must not contain a
    // single quote.
    db->connection().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password), Dialect::Native);
    const QString dsn = db->registerDataSource();
    {
        Connection odd = Connection::openDataSource(dsn, role, password);
        // The server's own answer proves that the UID inside the password did not replace the
        // role.
        EXPECT_EQ(single(odd, "SELECT current_user"), role);
    }
    try {
        // The wrong password carries a valid login and password behind a semicolon, so the
        // connection would open if they were read as attributes.
        Connection::openDataSource(dsn, role, QStringLiteral("wrong;UID=%1;PWD=%2").arg(db->login(), db->password()));
        ADD_FAILURE() << "opened with a smuggled login";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.text().contains("password authentication failed")) << error.what();
        // The message must name the role, which shows that the server judged this login and not
        // the one inside the password.
        EXPECT_TRUE(error.text().contains(role)) << error.what();
        EXPECT_FALSE(error.text().contains(db->password())) << "the message must not carry a password";
    }
    // Dropping the test database would not remove the role, so it is dropped here.
    db->connection().execute(QStringLiteral("DROP ROLE %1").arg(role), Dialect::Native);
}

// Several programs share one SQLite file: a writer waits for another's transaction instead of failing.
TEST(SqliteSharing, TwoConnectionsAndAnotherProcessAllWrite)
{
    VTX_CREATE_TEST_DATABASE(db, Engine::SQLite);
    db->connection().execute("CREATE TABLE t (who varchar(10))");
    Connection first = db->openConnection();
    Transaction transaction(first);
    // This insert keeps the file's write lock until the commit, which is what the two other
    // writers run into.
    first.execute("INSERT INTO t VALUES (N'first')");

    // Both other writers go ahead while the transaction is open; neither can finish before it ends.
    std::atomic<bool> secondWriting = false;
    // Read by the main thread while the other one may still be running, hence atomic; secondError
    // is a plain string because it is read only after join().
    std::atomic<bool> secondDone = false;
    std::string secondError;
    std::thread second([&] {
        try {
            Connection connection = db->openConnection();
            // Set after opening and directly before the insert, so the main thread knows that only
            // the write is still to come.
            secondWriting = true;
            connection.execute("INSERT INTO t VALUES (N'second')");
        } catch (const DbError &error) {
            secondError = error.what();
        }
        secondDone = true;
    });
    QProcess tool; // line-buffered, so that it says "writing" before it writes
    tool.start(QStringLiteral("stdbuf"), {QStringLiteral("-oL"), QStringLiteral("sqlite3"), db->name()});
    // Without the .timeout line the tool would fail at once on the locked file. The printed word
    // tells the loop below that the insert comes next.
    tool.write(".timeout 10000\n.print writing\nINSERT INTO t VALUES ('tool');\n");
    // End of input makes the tool exit after its last statement; otherwise waitForFinished() below
    // would run into its time limit.
    tool.closeWriteChannel();
    bool toolWriting = false;
    QDeadlineTimer deadline(20000);
    // Ends when both writers have reported, after 20 seconds, or as soon as the tool stops or
    // cannot be started. The short wait of 50 milliseconds lets secondWriting be looked at again
    // even if the tool prints nothing.
    while (!(toolWriting && secondWriting) && !deadline.hasExpired() && tool.state() != QProcess::NotRunning) {
        if (tool.canReadLine() || tool.waitForReadyRead(50))
            toolWriting = toolWriting || tool.readLine().trimmed() == "writing";
    }
    // Up to join() only EXPECT checks are used: an ASSERT would return from the test with a
    // joinable std::thread, whose destructor terminates the program.
    EXPECT_TRUE(toolWriting && secondWriting) << "the other writers did not start";
    EXPECT_FALSE(secondDone) << "a second connection wrote during the transaction";
    EXPECT_EQ(tool.state(), QProcess::Running) << "the tool wrote during the transaction";
    // The commit has to come before join(), because the second thread is waiting for this very
    // lock and would otherwise sit there until its timeout expired.
    transaction.commit();
    second.join();
    EXPECT_EQ(secondError, "");
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    // The two waiting writers may finish in either order, so the names are sorted before they are
    // compared.
    Recordset rs = db->connection().query("SELECT who FROM t ORDER BY who");
    QStringList writers;
    while (rs.next())
        writers << rs.text(1).value;
    EXPECT_EQ(writers, (QStringList{"first", "second", "tool"}));
}

// A transaction that reads before it writes (a count read and written back raised) is not refused
// at its write when another program commits in between: the other program waits for it instead,
// and neither change is lost.
TEST(SqliteSharing, TransactionThatReadsFirstStillWritesWhenAnotherProgramWrites)
{
    VTX_CREATE_TEST_DATABASE(db, Engine::SQLite);
    db->connection().execute("CREATE TABLE t (n integer)");
    db->connection().execute("INSERT INTO t VALUES (0)");
    Connection first = db->openConnection();
    // To hold the other program back, the transaction must own the write lock before its own first
    // write, not just from that write on.
    Transaction transaction(first);
    // Reads 0, the value that the later update raises by one.
    const int read = single(first, "SELECT n FROM t").toInt();

    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {db->name()});
    tool.write(".timeout 10000\nUPDATE t SET n = n + 10;\n");
    tool.closeWriteChannel();
    // A program the transaction does not hold back has written well within this time.
    EXPECT_FALSE(tool.waitForFinished(1000)) << "another program wrote between the transaction's read and its write";
    try {
        first.execute(QStringLiteral("UPDATE t SET n = %1").arg(read + 1));
        transaction.commit();
    } catch (const DbError &error) {
        ADD_FAILURE() << "the write after the read was refused: " << error.what();
    }
    // waitForFinished() returns false for a process that has already ended, so the state is
    // checked first.
    ASSERT_TRUE(tool.state() == QProcess::NotRunning || tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // The transaction turns 0 into 1 and the waiting tool adds 10, giving 11. A tool that wrote in
    // between would have had its 10 overwritten, leaving 1.
    EXPECT_EQ(single(db->connection(), "SELECT n FROM t").toInt(), 11);
}

// An error the engine raises while producing the third row comes after the first two rows.
TEST(SqliteStepping, EngineErrorOnThirdRowComesAfterTwoRows)
{
    VTX_CREATE_TEST_DATABASE(db, Engine::SQLite);
    db->connection().execute("CREATE TABLE t (id integer, v integer)");
    // The third value is the smallest 64-bit integer. It has no positive counterpart, so SQLite's
    // abs() raises an integer overflow when it reaches that row.
    for (const char *values : {"1, 1", "2, 2", "3, -9223372036854775808", "4, 4"})
        db->connection().execute(QStringLiteral("INSERT INTO t VALUES (%1)").arg(QLatin1String(values)));
    // No ORDER BY: sorting would compute every row before the first.
    Recordset rs = db->connection().query("SELECT id, abs(v) FROM t");
    EXPECT_TRUE(rs.next());
    EXPECT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(1).value, 2);
    try {
        rs.next();
        ADD_FAILURE() << "no error";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.text().contains("overflow")) << error.what();
    }
    // After the error the recordset is at its end: next() returns false, neither raising again nor
    // going on to row 4.
    EXPECT_FALSE(rs.next());
}

// A date-time column of the engine holds whatever text was written to it: the canonical shape
// reads as a date-time straight from the engine's bytes, and every text, of any shape, reads
// back as text exactly as it was written.
TEST(SqliteStepping, DateTimeColumnsReadBackEveryTextAsWritten)
{
    VTX_CREATE_TEST_DATABASE(db, Engine::SQLite);
    // Each text goes into both columns, so parsing is checked for a declared date-time and for
    // plain text. SQLite prefers numbers in a timestamp column, but none of these texts looks like
    // one, so they are kept as text.
    db->connection().execute("CREATE TABLE t (id integer, at timestamp, plain varchar(30))");
    struct Case
    {
        const char *text;
        std::optional<OleDateTime> moment; // nullopt: not readable as a date-time
    };
    // The first four have the canonical shape. A date alone means midnight, a T may separate the
    // time, and the fraction .250 is dropped. The rest must be refused as date-times: 2023 has no
    // 29 February, hour 24 does not exist, and the others are malformed or empty.
    const Case cases[] = {
        {"2024-03-01 09:00:00", OleDateTime::fromParts(2024, 3, 1, 9, 0, 0)},
        {"2024-02-29 23:59:59", OleDateTime::fromParts(2024, 2, 29, 23, 59, 59)},
        {"9999-12-31 23:59:59", OleDateTime::fromParts(9999, 12, 31, 23, 59, 59)},
        {"0100-01-01 00:00:00", OleDateTime::fromParts(100, 1, 1, 0, 0, 0)},
        {"2024-01-02", OleDateTime::fromParts(2024, 1, 2)},
        {"2024-01-02T03:04:05", OleDateTime::fromParts(2024, 1, 2, 3, 4, 5)},
        {"2024-01-02 03:04:05.250", OleDateTime::fromParts(2024, 1, 2, 3, 4, 5)},
        {"2023-02-29 10:00:00", std::nullopt},
        {"2024-01-02 24:00:00", std::nullopt},
        {"2024-1-02 03:04:05x", std::nullopt},
        {"", std::nullopt},
        {"not a date", std::nullopt},
    };
    int id = 0;
    // The ids rise in array order, so the sorted query returns the rows in step with the cases.
    for (const Case &c : cases)
        db->connection().execute(
            QStringLiteral("INSERT INTO t VALUES (%1, '%2', '%2')").arg(++id).arg(QLatin1String(c.text)));

    Recordset rs = db->connection().query("SELECT at, plain FROM t ORDER BY id");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs.text(1).value, QLatin1String(c.text));
        EXPECT_EQ(rs.text(2).value, QLatin1String(c.text));
        if (c.moment) {
            EXPECT_EQ(rs.dateTime(1).value.format("%Y-%m-%d %H:%M:%S"), c.moment->format("%Y-%m-%d %H:%M:%S"));
            EXPECT_EQ(rs.dateTime(2).value.format("%Y-%m-%d %H:%M:%S"), c.moment->format("%Y-%m-%d %H:%M:%S"));
        } else {
            // A failed conversion concerns only this read; the loop goes on to the next row with
            // the same recordset.
            EXPECT_THROW(rs.dateTime(1), DbError);
            EXPECT_THROW(rs.dateTime(2), DbError);
        }
    }
    EXPECT_FALSE(rs.next());
}

// A bound date-time is stored as the canonical text, digits padded, at both ends of the range
// and where the day fraction rounds up to the next day.
TEST(SqliteStepping, BoundDateTimesAreStoredAsCanonicalTexts)
{
    VTX_CREATE_TEST_DATABASE(db, Engine::SQLite);
    db->connection().execute("CREATE TABLE t (id integer, at timestamp)");
    struct Case
    {
        OleDateTime moment;
        const char *stored;
    };
    // The year 100 needs its leading zero, 1899-12-30 is day zero of the OLE calendar, and 1800
    // lies before it with a negative day number. The last case is a tenth of a second before day
    // 45000, so rounding must carry into the date and give 2023-03-15 00:00:00, not hour 24 of the
    // day before.
    const Case cases[] = {
        {OleDateTime::fromParts(2024, 2, 29, 23, 59, 59), "2024-02-29 23:59:59"},
        {OleDateTime::fromParts(100, 1, 1, 0, 0, 0), "0100-01-01 00:00:00"},
        {OleDateTime::fromParts(9999, 12, 31, 23, 59, 59), "9999-12-31 23:59:59"},
        {OleDateTime::fromParts(1899, 12, 30, 0, 0, 1), "1899-12-30 00:00:01"},
        {OleDateTime::fromParts(1800, 6, 7, 8, 9, 10), "1800-06-07 08:09:10"},
        {OleDateTime(45000.0 - 0.1 / 86400), "2023-03-15 00:00:00"},
    };
    // Prepared once and run once per case; both parameters, counted from 1, are bound anew before
    // each run.
    Statement insert = db->connection().prepare("INSERT INTO t VALUES (?, ?)");
    int id = 0;
    for (const Case &c : cases) {
        insert.bindInteger(1, ++id);
        insert.bindDateTime(2, c.moment);
        insert.execute();
    }
    // The cast returns the stored characters themselves, so no date-time conversion on reading can
    // hide a badly written text.
    Recordset rs = db->connection().query("SELECT CAST(at AS varchar(30)) FROM t ORDER BY id", Dialect::Native);
    for (const Case &c : cases) {
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs.text(1).value, QLatin1String(c.stored));
        EXPECT_EQ(c.moment.format("%Y-%m-%d %H:%M:%S"), QLatin1String(c.stored));
    }
    EXPECT_FALSE(rs.next());
}

TEST_P(OpeningTest, PlanningTableScriptLoads)
{
    // The script supplies tssoc200, so it must be loaded before the insert.
    db->loadPlanningScript();
    connection().execute("INSERT INTO tssoc200 (orno, osta, pstm) VALUES (N'SO1', 10, {Ts  '2024-01-02 08:00:00'})");
    Recordset rs = connection().query("SELECT orno, pstm FROM tssoc200");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.dateTime("pstm").value.format("%Y-%m-%d %H:%M:%S"), "2024-01-02 08:00:00");
}

// A data source of the SQLite3 driver, named in any of the ways the driver manager accepts, is
// opened through the SQLite C API; PostgreSQL goes through the driver manager.
TEST_P(OpeningTest, SqliteDataSourcesTakeTheEngineApiAndOthersTheDriverManager)
{
    const AccessPath expected = GetParam() == Engine::SQLite ? AccessPath::SqliteApi : AccessPath::Odbc;
    // The fixture's own connection was opened with a driver string, without a registered data
    // source.
    EXPECT_EQ(connection().accessPath(), expected) << "DSN-less string";
    const QString dsn = db->registerDataSource();
    EXPECT_EQ(Connection::openDataSource(dsn, db->login(), db->password()).accessPath(), expected) << "user DSN";
    if (GetParam() != Engine::SQLite)
        return;
    // Here the driver is given once by its registered name in braces and once by the path of its
    // library, with the keys in different case; both must be recognised as SQLite.
    for (const QString &text :
         {QStringLiteral("driver={SQLite3};database=%1"),
          QStringLiteral("DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=%1;")}) {
        Connection byDriver = Connection::openConnectionString(text.arg(db->name()));
        EXPECT_EQ(byDriver.accessPath(), AccessPath::SqliteApi) << text.toStdString();
        // The sharing settings must also apply to connections opened this way.
        EXPECT_EQ(single(byDriver, "PRAGMA journal_mode"), "wal");
    }
}

TEST(SqliteDataSource, EngineErrorsCarryTheEngineTextAndACode)
{
    VTX_CREATE_TEST_DATABASE(db, Engine::SQLite);
    db->connection().execute("CREATE TABLE t (a integer PRIMARY KEY)");
    db->connection().execute("INSERT INTO t VALUES (1)");
    // A constraint violation must map to SQLSTATE 23000, while an error without a class of its own
    // gets the general HY000.
    const struct
    {
        const char *sql;
        const char *text;
        const char *state;
    } cases[] = {
        {"INSERT INTO t VALUES (1)", "UNIQUE constraint failed: t.a", "23000"},
        {"SELECT * FROM missing", "no such table: missing", "HY000"},
    };
    for (const auto &c : cases) {
        try {
            db->connection().execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const DbError &error) {
            EXPECT_TRUE(error.text().contains(QLatin1String(c.text))) << error.what();
            EXPECT_EQ(error.sqlState(), QLatin1String(c.state)) << c.sql;
            EXPECT_NE(error.nativeCode(), 0);
        }
    }
    try {
        // SQLite itself would take an empty file name as a request for a temporary database, so
        // the missing name has to be caught before the engine is called.
        Connection::openConnectionString(QStringLiteral("DRIVER=SQLite3;Database=;"));
        ADD_FAILURE() << "opened a data source without a file";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.text().contains("no database file")) << error.what();
    }
    // SQLite can create a missing file but not a missing folder, so this path fails to open.
    EXPECT_THROW(Connection::openConnectionString(QStringLiteral("DRIVER=SQLite3;Database=/no/such/folder/x.db;")),
                 DbError);
}
