/*
 * Checks the database layer from the text of single SQL literals up to a live connection. The
 * first tests need no database: they compare generated strings exactly, or read back a log file
 * written in a temporary folder. The FrameTest cases run against each engine, with `board` as the
 * object under test and `db->connection()` for preparing and inspecting the same data; cases that
 * need rows call loadSeed() first. A failure shows in three places: the return value, the output
 * argument, and the number and order of error log lines. The last fixture writes its own odbc.ini
 * and opens a data source by name.
 */
#include "platform/odbc/connectiontext.h"
#include "tests/vuvidovur/database/seededdatabase.h"
#include "vuvidovur/database/databaseselection.h"
#include "vuvidovur/database/errorlog.h"
#include "vuvidovur/database/sqldialect.h"
#include "vuvidovur/database/vuvidovurdb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

using core::OleDateTime;
using vtxtest::PlanningDatabaseTest;

namespace {

// An unreadable or absent file gives an empty list, so callers check the size before indexing.
// SkipEmptyParts drops the empty piece after the final newline, and blank lines too, so those
// never count.
QStringList LinesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// --- Literals and selection texts ---

TEST(SqlLiterals, FollowTheDialectOfEachDatabaseType)
{
    const SqlDialect server = SqlDialect::forType(SqlDialect::SqlServer);
    const SqlDialect oracle = SqlDialect::forType(SqlDialect::Oracle);
    const OleDateTime moment = OleDateTime::fromParts(2004, 1, 2, 3, 4, 5);

    EXPECT_EQ(server.text("O'Brien"), "N'O''Brien'");
    EXPECT_EQ(oracle.text("O'Brien"), "'O''Brien'");
    // A double quote needs no doubling inside a single-quoted literal.
    EXPECT_EQ(server.text("say \"hi\""), "N'say \"hi\"'");
    // The match is exact, so the two spaces after Ts count, as does the zero padding: 2004, 1, 2,
    // 3, 4, 5 becomes 2004-01-02 03:04:05.
    EXPECT_EQ(server.dateTime(moment), "{Ts  '2004-01-02 03:04:05'}");
    EXPECT_EQ(oracle.dateTime(moment), "TO_DATE( '2004-01-02 03:04:05', 'yyyy-mm-dd HH24:MI:SS')");
    // Null and invalid moments both become a bare NULL, without the escape or TO_DATE wrapper.
    for (const SqlDialect &dialect : {server, oracle}) {
        EXPECT_EQ(dialect.dateTime(OleDateTime::null()), "NULL");
        EXPECT_EQ(dialect.dateTime(OleDateTime::invalid()), "NULL");
    }
    EXPECT_EQ(SqlDialect::integer(-42), "-42");
    EXPECT_EQ(SqlDialect::number(2.5), "2.50");
    EXPECT_EQ(SqlDialect::flag(true), "1");
    EXPECT_EQ(SqlDialect::flag(false), "0");
    EXPECT_EQ(server.timePrefix(), "{t ");
    EXPECT_EQ(oracle.timePrefix(), "TO_DATE(");
}

TEST(SelectionTexts, BecomeSqlListsAndCounts)
{
    // Each item is introduced by ^, so ^A^^B holds three items with an empty one in the middle,
    // and a lone ^ is one empty item. An empty selection gives empty text for both results, not ()
    // or 0.
    const struct
    {
        const char *selection;
        const char *list;
        const char *count;
    } cases[] = {
        {"", "", ""},       {"^A^B", "('A','B')", "2"}, {"^O'K", "('O''K')", "1"}, {"^A^^B", "('A','','B')", "3"},
        {"^", "('')", "1"}, {"^C01", "('C01')", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selection);
        EXPECT_EQ(MakeSqlInList(QString::fromUtf8(c.selection)), QString::fromUtf8(c.list));
        EXPECT_EQ(CountListItems(QString::fromUtf8(c.selection)), QString::fromUtf8(c.count));
    }
}

// --- Error log ---

TEST(ErrorLogFile, AppendsOneLinePerErrorAndKeepsEarlierContent)
{
    QTemporaryDir folder;
    const ErrorLog log(folder.path());
    {
        // The inner block ends the life of this QFile, which flushes and closes it before Append
        // writes to the same path.
        QFile earlier(log.filePath());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier line\n");
    }
    log.Append("LoadServiceTypes", "no such table: tsmdm030");
    // The message carries a line break inside and a CR LF at its end. The inner break has to
    // become one space and the trailing one has to vanish, or this error would take up more than
    // one line.
    log.Append("LaodServiceEmployees", "second error;\nError while executing the query\r\n");

    const QStringList lines = LinesOf(log.filePath());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "earlier line");
    // The pattern asks for some text ahead of the method name without fixing its form.
    EXPECT_TRUE(QRegularExpression("^\\S.* LoadServiceTypes: no such table: tsmdm030$").match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(" LaodServiceEmployees: second error; Error while executing the query"))
        << lines[2].toStdString();
}

TEST(ErrorLogFile, WritesAnUnpairedSurrogateAsItsCodeAndKeepsTheLineWhole)
{
    QTemporaryDir folder;
    const ErrorLog log(folder.path());
    const QString pair = QString::fromUcs4(U"\U0001F600");
    log.Append("UpdateFilter",
               QStringLiteral("value 'a") + QChar(0xd800) + QStringLiteral("' ") + pair + QChar(0xdc01));
    const QStringList lines = LinesOf(log.filePath());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(
        lines[0].endsWith(QStringLiteral(" UpdateFilter: value 'a\\uD800' ") + pair + QStringLiteral("\\uDC01")))
        << lines[0].toStdString();
}

TEST(ErrorLogFile, DropsTheLineWhenTheFileCannotBeWritten)
{
    QTemporaryDir folder;
    // The parent folder does not exist, so the file cannot be opened. Append must return normally
    // and must not create the folders.
    const ErrorLog log(QDir(folder.path()).filePath("missing/folder"));
    log.Append("GetCompany", "lost");
    EXPECT_FALSE(QFile::exists(log.filePath()));
}

TEST(ErrorLogFile, DefaultsToTheCurrentDirectory)
{
    // A relative name, so the file lands wherever the process is running when it is opened.
    EXPECT_EQ(ErrorLog().filePath(), "errlog.txt");
}

// --- Database selection ---

TEST(DatabaseSelection, ChecksTheNameBeforeBuildingTheStatement)
{
    const SqlDialect server = SqlDialect::forType(SqlDialect::SqlServer);
    const SqlDialect oracle = SqlDialect::forType(SqlDialect::Oracle);
    // An empty statement has two meanings, told apart by `valid`: nothing to run (an empty name,
    // or SQLite under the server dialect) or a refused name. The dialect is looked at before the
    // engine, as the Oracle statement appears even with PostgreSQL. The name goes into the
    // statement unquoted, hence the character check: # passes for Oracle but not for the server
    // dialect on PostgreSQL, where a leading digit is refused as well.
    const struct
    {
        const SqlDialect &dialect;
        odbc::Engine engine;
        const char *name;
        const char *statement;
        bool valid;
    } cases[] = {
        {oracle, odbc::Engine::PostgreSQL, "PLAN$A#1", "ALTER SESSION SET CURRENT_SCHEMA = PLAN$A#1", true},
        {oracle, odbc::Engine::SQLite, "plan;drop", "", false},
        {oracle, odbc::Engine::SQLite, "a b", "", false},
        {oracle, odbc::Engine::SQLite, "", "", true},
        {server, odbc::Engine::PostgreSQL, "planning_2", "SET search_path TO planning_2", true},
        {server, odbc::Engine::PostgreSQL, "x; DROP TABLE tssoc200", "", false},
        {server, odbc::Engine::PostgreSQL, "9lives", "", false},
        {server, odbc::Engine::PostgreSQL, "a#b", "", false},
        {server, odbc::Engine::SQLite, "anything", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DatabaseSelection selection = SelectDatabase(c.dialect, c.engine, QString::fromUtf8(c.name));
        EXPECT_EQ(selection.statement, QString::fromUtf8(c.statement));
        EXPECT_EQ(selection.valid, c.valid);
    }
}

// --- The connection frame on both engines ---

class FrameTest : public PlanningDatabaseTest
{
};

TEST_P(FrameTest, ReadsTheCompany)
{
    // Any value other than the seeded 812 works here; it shows that a failed call leaves the
    // output argument alone.
    int company = 7;
    EXPECT_FALSE(board->GetCompany(company)) << "no tsparameters row yet";
    EXPECT_EQ(company, 7);
    loadSeed();
    EXPECT_TRUE(board->GetCompany(company));
    EXPECT_EQ(company, 812);
    const QStringList lines = errorLogLines();
    // The single line comes from the call made before seeding; the successful call adds none.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(" GetCompany: "));
}

TEST_P(FrameTest, TwoErrorsAppendTwoLinesInOrder)
{
    // Both calls fail on the unknown order, return 0 and must leave this text as it is.
    QString name = "unchanged";
    ActivityRec noSuchActivity;
    noSuchActivity.orno = "NONE";
    EXPECT_EQ(board->GetEngineerFromOrder(noSuchActivity, name), 0);
    EXPECT_EQ(board->GetObjectDesc(noSuchActivity, name), 0);
    EXPECT_EQ(name, "unchanged");
    const QStringList lines = errorLogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(" GetEngineerFromOrder: "));
    EXPECT_TRUE(lines[1].contains(" GetObjectDesc: "));
}

TEST_P(FrameTest, SelectsTheNamedDatabaseOrRefusesAName)
{
    loadSeed();
    if (GetParam() == odbc::Engine::PostgreSQL) {
        // Type 1 on PostgreSQL: the database name is the schema on the search path.
        db->connection().execute("CREATE SCHEMA plan_b");
        // Company 99 differs from the seeded 812, so reading 99 afterwards proves that the
        // unqualified table name now resolves in plan_b.
        db->connection().execute("CREATE TABLE plan_b.tsparameters (comp integer, ldbp smallint)");
        db->connection().execute("INSERT INTO plan_b.tsparameters (comp, ldbp) VALUES (99, 1)");
        EXPECT_TRUE(board->ChangeSettingsForDatabase("plan_b"));
        int company = 0;
        EXPECT_TRUE(board->GetCompany(company));
        EXPECT_EQ(company, 99);
    } else {
        // SQLite's own name for its primary database.
        EXPECT_TRUE(board->ChangeSettingsForDatabase("main"));
    }
    EXPECT_FALSE(board->ChangeSettingsForDatabase("x; DROP TABLE tssoc200"));
    // Only the refused name is logged; the accepted selection before it leaves no line.
    ASSERT_EQ(errorLogLines().size(), 1);
    EXPECT_TRUE(errorLogLines()[0].contains(" ChangeSettingsForDatabase: "));
    int count = 0;
    // Counting rows shows that the DROP inside the refused name was never run.
    odbc::Recordset rows = db->connection().query("SELECT COUNT(*) FROM tssoc200");
    ASSERT_TRUE(rows.next());
    count = rows.integer(1).value;
    EXPECT_GT(count, 0);
}

TEST_P(FrameTest, Type2TextNeverReachesTheEngine)
{
    loadSeed();
    // From here the dialect is Oracle while the connection is still PostgreSQL or SQLite. An empty
    // name passes because it needs no statement. PLANNING is refused although it is well formed,
    // since its statement would be Oracle SQL; that is the first of the two log lines.
    board->SetDbType(SqlDialect::Oracle);
    EXPECT_TRUE(board->ChangeSettingsForDatabase(QString()));
    EXPECT_EQ(board->Dialect().textPrefix(), "");
    EXPECT_FALSE(board->ChangeSettingsForDatabase("PLANNING"));
    QString lines;
    ServiceOrderRec order;
    order.orno = "O1";
    EXPECT_EQ(board->GetActivitiesForOrder(order, lines), 0);
    ASSERT_EQ(errorLogLines().size(), 2);
    EXPECT_TRUE(errorLogLines()[1].contains(" GetActivitiesForOrder: Oracle SQL cannot run here"));
    // The company statement is the same in both dialects and runs.
    int company = 0;
    EXPECT_TRUE(board->GetCompany(company));
    EXPECT_EQ(company, 812);
}

// A reader that fails on its third row keeps what it read before.
TEST_P(FrameTest, AReaderFailingOnItsThirdRowKeepsTheFirstTwo)
{
    loadSeed();
    // A third line number that is no number: only SQLite lets a text into an integer column;
    // on PostgreSQL the third row holds a line number beyond 32 bits.
    db->connection().execute("INSERT INTO tssoc210 (orno, acln) VALUES ('BAD', 10)");
    db->connection().execute("INSERT INTO tssoc210 (orno, acln) VALUES ('BAD', 20)");
    if (GetParam() == odbc::Engine::SQLite) {
        db->connection().execute("INSERT INTO tssoc210 (orno, acln) VALUES ('BAD', 'x')");
    } else {
        // The column has to be widened first: 9000000000 exceeds the integer maximum of
        // 2147483647, so the insert itself would fail instead of the later read.
        db->connection().execute("ALTER TABLE tssoc210 ALTER COLUMN acln TYPE bigint");
        db->connection().execute("INSERT INTO tssoc210 (orno, acln) VALUES ('BAD', 9000000000)");
    }
    ServiceOrderRec order;
    order.orno = "BAD";
    QString lines;
    // The 0 signals the failure, yet the text collected so far is not rolled back.
    EXPECT_EQ(board->GetActivitiesForOrder(order, lines), 0);
    // Each line number is followed by \x01, the last one included. The literal is split because a
    // hex escape takes in all hex digits after it, so \x0120 would not be read as \x01 and then
    // 20.
    EXPECT_EQ(lines, QStringLiteral("10\x01"
                                    "20\x01"));
    ASSERT_EQ(errorLogLines().size(), 1);
    EXPECT_TRUE(errorLogLines()[0].contains(" GetActivitiesForOrder: "));
}

INSTANTIATE_TEST_SUITE_P(Engines, FrameTest, vtxtest::bothEngines(), vtxtest::engineName);

// --- Opening a data source ---

class OpenCommunicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the path is fixed here; SQLite creates the file when the data source is opened.
        database = QDir(folder.path()).filePath("planning.db");
        iniFile = QDir(folder.path()).filePath("odbc.ini");
        QFile ini(iniFile);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // A name of its own per test: the driver manager may still hold what an earlier test's
        // odbc.ini said about a name, and that file's database is gone.
        dataSource = QStringLiteral("vtx_open_%1").arg(QFileInfo(folder.path()).fileName());
        // The two-argument arg() fills both places in one pass, so a percent sequence in the path
        // is not taken for a placeholder.
        ini.write(QStringLiteral("[%1]\nDriver = SQLite3\nDatabase = %2\n").arg(dataSource, database).toUtf8());
        // Closing flushes the text to disk before the driver manager reads it.
        ini.close();
        // The variable holds for the whole process, so each test's SetUp points it at its own
        // file.
        qputenv("ODBCINI", iniFile.toLocal8Bit());
    }

    // Deletes the folder with the fixture. The board in each test is a local variable, so it is
    // gone before the database file is removed.
    QTemporaryDir folder;
    QString database;
    QString iniFile;
    QString dataSource;
};

TEST_F(OpenCommunicationTest, OpensTheDataSourceByName)
{
    CVuvidovurDb board(ErrorLog(folder.path()));
    // The padding around the arguments must not stop the data source from being found, and the
    // last argument has no bearing on the result.
    EXPECT_TRUE(board.OpenCommunication("planner  ", "secret  ", "  " + dataSource + " ", "ignored"));
    board.SetDbType(SqlDialect::SqlServer);
    EXPECT_TRUE(board.ChangeSettingsForDatabase(QString()));
    // The log file comes into being with the first error, so its absence means nothing was logged.
    EXPECT_FALSE(QFile::exists(board.ErrorLogFile().filePath()));
}

TEST_F(OpenCommunicationTest, LogsARefusedOpenWithoutThePassword)
{
    CVuvidovurDb board(ErrorLog(folder.path()));
    EXPECT_FALSE(board.OpenCommunication("planner", "pa55word", "no_such_source", QString()));
    // The data source exists this time, so the user name alone causes the refusal: a semicolon
    // separates attributes in an ODBC connection string, and the rest would count as a further
    // one.
    EXPECT_FALSE(board.OpenCommunication("planner;DRIVER=SQLite3", "pa55word", dataSource, QString()));
    const QStringList lines = LinesOf(board.ErrorLogFile().filePath());
    // Stops here on a wrong count; with an empty list the loop below would pass without checking
    // anything.
    ASSERT_EQ(lines.size(), 2);
    for (const QString &line : lines) {
        EXPECT_TRUE(line.contains(" OpenCommunication: ")) << line.toStdString();
        EXPECT_FALSE(line.contains("pa55word")) << line.toStdString();
    }
}
