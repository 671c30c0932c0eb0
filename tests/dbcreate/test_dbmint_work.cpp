// The work of the tool in this process, with answers given at once: which steps run, what the
// summary and the failure messages say, which database an existing name means, what reaches
// odbc.ini. Databases are real (SQLite files, the PostgreSQL test cluster) and so are the query
// tools; odbc.ini is a private one.

#include "dbcreate/clsdbcreate.h"

#include "tests/dbcreate/dbmintsupport.h"
#include "tests/dbcreate/odbcsandbox.h"
#include "tests/dbcreate/recordingboxes.h"
#include "tests/fixtures/app/testapplication.h"

#include "platform/odbc/recordset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace dbcreate;
using namespace dbmint_test;

namespace {

// Runs the tool against a fresh folder with recorded message boxes. The sandbox's odbc.ini is
// shared by all tests of the class, so they use unique data-source names or compare the file's
// text before and after.
class Work : public ::testing::Test
{
protected:
    // Called once, before the first test of the class, so that the application and the private
    // odbc.ini exist before any run can write a data source.
    static void SetUpTestSuite()
    {
        vtxtest::EnsureApplication("test_dbmint_work");
        OdbcSandbox::instance();
    }

    // Builds a new clsDbCreate for each call, so two runs in one test share only the boxes, the
    // folder and odbc.ini. The result is true unless a step failed: a user's "no" and a request
    // for nothing both count as success. The folder of the SQLite script is handed over so that
    // requests can name just "sqlite.sql".
    bool Run(const DbCreateRequest &request)
    {
        return clsDbCreate(boxes, {"", qEnvironmentVariable("PATH"),
                                   QFileInfo(vtxtest::TestDatabase::planningScriptPath(odbc::Engine::SQLite)).path()})
            .DbmintAndDSN(request);
    }

    // Asks for both steps in the test's own folder. With the default empty dsn the data-source
    // step registers nothing, which leaves a database-only run; tests that want other combinations
    // change the flags afterwards.
    DbCreateRequest SqliteRequest(const QString &database, const QString &dsn = {})
    {
        DbCreateRequest request;
        request.ServerName = folder.path();
        request.DatabaseName = database;
        request.SqlScript = QStringLiteral("sqlite.sql");
        request.DSNName = dsn;
        request.CreateDb = true;
        request.CreateDsn = true;
        return request;
    }

    // The whole text of odbc.ini, taken before and after a run to show that nothing in it changed.
    QString SystemIni() const { return ReadText(OdbcSandbox::instance().systemIni()); }

    RecordingBoxes boxes;
    QTemporaryDir folder;
};

TEST_F(Work, OnlyTheDataSourceContactsNoServer)
{
    const QString dsn = UniqueName("only");
    // CreateDb is not set, so the run has to succeed without a connection: an attempt to reach
    // this address would fail and show a message.
    DbCreateRequest request;
    request.ServerName = QStringLiteral("127.0.0.1:1"); // nothing listens there
    request.UserName = QStringLiteral("planner");
    request.DatabaseName = QStringLiteral("VTX");
    request.DSNName = dsn;
    request.CreateDsn = true;
    EXPECT_TRUE(Run(request));
    EXPECT_EQ(boxes.texts(), QStringList{"'" + dsn + "' added to the System DSN list"});
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Information);
    const QMap<QString, QString> section = IniSection(OdbcSandbox::instance().systemIni(), dsn);
    EXPECT_EQ(section.value("Servername"), "127.0.0.1");
    EXPECT_EQ(section.value("Port"), "1");
    EXPECT_EQ(section.value("Username"), "planner");
    EXPECT_EQ(IniSection(OdbcSandbox::instance().systemIni(), "ODBC Data Sources").value(dsn), "PostgreSQL Unicode");
}

TEST_F(Work, ADataSourceOfTheSameNameIsOverwrittenValueByValue)
{
    const QString dsn = UniqueName("again");
    QFile ini(OdbcSandbox::instance().systemIni());
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // An existing section with one key the tool writes, Database, and one it does not, Timeout.
    // The leading line break keeps the header on a line of its own even if the file does not end
    // with one.
    ini.write(QStringLiteral("\n[%1]\nTimeout = 5000\nDatabase = /old/planning.db\n").arg(dsn).toUtf8());
    ini.close();

    DbCreateRequest request = SqliteRequest("second.db", dsn);
    request.CreateDb = false;
    ASSERT_TRUE(Run(request));
    const QMap<QString, QString> section = IniSection(OdbcSandbox::instance().systemIni(), dsn);
    // Database is replaced and Driver added while Timeout survives, so the section is updated key
    // by key and not deleted first.
    EXPECT_EQ(section.value("Database"), folder.filePath("second.db"));
    EXPECT_EQ(section.value("Driver"), "SQLite3");
    EXPECT_EQ(section.value("Timeout"), "5000");
}

TEST_F(Work, NothingAskedDoesNothingAndSaysNothing)
{
    const QString before = SystemIni();
    // All names are filled in and only the two flags are off, which shows that the flags alone
    // decide what runs.
    DbCreateRequest request = SqliteRequest("planning.db", UniqueName("none"));
    request.CreateDb = false;
    request.CreateDsn = false;
    EXPECT_TRUE(Run(request));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(SystemIni(), before);
    // SQLite normally creates a missing file once a database is opened and written to, so the
    // absence of the file shows that the database step did not run.
    EXPECT_FALSE(QFile::exists(folder.filePath("planning.db")));
}

TEST_F(Work, ABlankDataSourceNameRegistersNothing)
{
    const QString before = SystemIni();
    // CreateDsn is set, but a name of blanks counts as none. The database step still runs, and the
    // summary holds its two paragraphs with no line about a data source.
    EXPECT_TRUE(Run(SqliteRequest("planning.db", "   ")));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Database 'planning.db' created on the Server '%1'\n\n"
                                                        "Tables inserted into the database 'planning.db'\n\n")
                                             .arg(folder.path())});
    EXPECT_EQ(SystemIni(), before);

    // Without a database step nothing happens at all, and no summary shows.
    boxes.shown.clear();
    DbCreateRequest onlyDsn = SqliteRequest("planning.db", "  ");
    onlyDsn.CreateDb = false;
    EXPECT_TRUE(Run(onlyDsn));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Work, AnExistingDatabaseGetsItsTablesOnlyWhenTheUserSaysYes)
{
    const QString dsn = UniqueName("exists");
    // Creates the file the later runs must find. It asks no question, which is why exactly one is
    // counted after the second run.
    ASSERT_TRUE(Run(SqliteRequest("Planning.db")));

    boxes.shown.clear();
    boxes.answerYes = false;
    // The name matches Planning.db once blanks are trimmed and letter case is ignored. Answering
    // no skips the table script only: the data source is still registered and the run still
    // succeeds.
    EXPECT_TRUE(Run(SqliteRequest("  PLANNING.DB ", dsn)));
    ASSERT_EQ(boxes.questions.size(), 1);
    EXPECT_EQ(boxes.questions[0].title, "Database Creation");
    // The question quotes the name as the user typed it, blanks and capitals included, and not the
    // name of the file found.
    EXPECT_EQ(boxes.questions[0].text, QStringLiteral("Database '  PLANNING.DB ' already exists on Server '%1'\n\n"
                                                      "Do you still want to Create Tables in this Database?")
                                           .arg(folder.path()));
    EXPECT_EQ(boxes.texts(), QStringList{"'" + dsn + "' added to the System DSN list"});
    EXPECT_EQ(IniSection(OdbcSandbox::instance().systemIni(), dsn).value("Database"), folder.filePath("Planning.db"))
        << "the data source names the file that is there";
    // On a file system that tells letter case apart, a wrong match would leave a second file,
    // PLANNING.DB, beside the first.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Planning.db"});

    boxes.shown.clear();
    boxes.answerYes = true;
    EXPECT_TRUE(Run(SqliteRequest("planning.db")));
    // The summary has no "created" paragraph this time. The tables are already there from the
    // first run, so the script has to succeed when run a second time on the same database.
    EXPECT_EQ(boxes.texts(), QStringList{"Tables inserted into the database 'planning.db'\n\n"});
}

TEST_F(Work, FailuresNameTheStepThatFailed)
{
    // A request that must fail in the database step, with the exact message expected; what labels
    // the row in the failure output.
    struct Case
    {
        const char *what;
        DbCreateRequest request;
        QString message;
    };
    DbCreateRequest missingFolder = SqliteRequest("p.db");
    missingFolder.ServerName = folder.filePath("not there");
    DbCreateRequest missingScript = SqliteRequest("p.db");
    missingScript.SqlScript = folder.filePath("missing.sql");
    DbCreateRequest badName = SqliteRequest("../p.db");
    DbCreateRequest badServer = SqliteRequest("p.db");
    badServer.ServerName = "host name";
    const Case cases[] = {
        {"missing folder", missingFolder,
         QStringLiteral("Database Creation Failed The folder '%1' does not exist.").arg(folder.filePath("not there"))},
        {"bad file name", badName,
         "Database Creation Failed The database name '../p.db' is not the name of a file in a folder."},
        {"bad server", badServer,
         "Database Creation Failed The server name 'host name' is neither a PostgreSQL server "
         "(host or host:port) nor the folder of SQLite files (a path holding '/')."},
        {"missing script", missingScript,
         QStringLiteral("Database Creation Failed Could not read the SQL script file '%1'")
             .arg(folder.filePath("missing.sql"))},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        boxes.shown.clear();
        EXPECT_FALSE(Run(each.request));
        EXPECT_EQ(boxes.texts(), QStringList{each.message});
        // value(0) returns a default entry when the list is empty, so a missing message gives a
        // failed comparison and not an out-of-range access.
        EXPECT_EQ(boxes.shown.value(0).title, "Database Creation Utility");
        // This holds for the missing script too, so the script must be read before the database
        // file is created.
        EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "no database was made";
    }
}

TEST_F(Work, ADataSourceThatCannotBeWrittenFailsAloneAndLeavesOdbcIniAsItWas)
{
    const QString before = SystemIni();
    // A name odbc.ini cannot take is refused before the database is made.
    DbCreateRequest badDsn = SqliteRequest("p.db", "a]b");
    EXPECT_FALSE(Run(badDsn));
    EXPECT_EQ(boxes.texts(), QStringList{"System DSN Creation Failed. 'a]b' cannot name a data source: it must have 1 "
                                         "to 32 characters, none of []{}(),;?*=!@\\ or control characters."});
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "no database was made";

    boxes.shown.clear();
    // Written as it stands, this value would end its line in odbc.ini and add a second line that
    // sets Driver. The data-source name itself is valid, so it is the check on the value that
    // refuses it.
    DbCreateRequest lineBreak = SqliteRequest("p\nDriver=evil.so", UniqueName("evil"));
    lineBreak.CreateDb = false;
    EXPECT_FALSE(Run(lineBreak));
    EXPECT_EQ(boxes.texts(),
              QStringList{"System DSN Creation Failed. The value of 'Database' holds a control character."});
    // Covers both runs: each check must come before the first write, or part of a section would be
    // left behind.
    EXPECT_EQ(SystemIni(), before);
}

TEST_F(Work, AnExistingPostgresDatabaseIsFoundWhateverItsLetterCase)
{
    DBMINT_CLUSTER_OR_SKIP(cluster);
    const QString stored = UniqueName("Mixed Case ");
    // Declared before the database is created, so the clean-up also happens when an ASSERT leaves
    // the test early. The connection opened at the end is declared later and therefore closed
    // first; PostgreSQL by default refuses to drop a database that still has sessions.
    const DropDatabaseAtEnd drop(cluster, stored);
    // The identifier needs quoting: the name holds blanks, and PostgreSQL folds unquoted names to
    // lower case.
    cluster.openAsAdmin().execute("CREATE DATABASE " + QuotedIdentifier(stored), odbc::Dialect::Native);

    const QString dsn = UniqueName("mixed");
    DbCreateRequest request;
    request.ServerName = cluster.serverName();
    request.UserName = cluster.user;
    request.PassWord = cluster.password;
    // Differs from the stored name by a leading blank and by letter case, so an exact comparison
    // would miss it and create a second database.
    request.DatabaseName = ' ' + stored.toUpper();
    request.SqlScript = vtxtest::TestDatabase::planningScriptPath(odbc::Engine::PostgreSQL);
    request.DSNName = dsn;
    request.CreateDb = true;
    request.CreateDsn = true;
    boxes.answerYes = true;
    ASSERT_TRUE(Run(request)) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(boxes.questions.size(), 1);
    EXPECT_FALSE(cluster.hasDatabase(request.DatabaseName));
    // The data source must carry the stored spelling, because PostgreSQL compares the database
    // name exactly when a client connects.
    EXPECT_EQ(IniSection(OdbcSandbox::instance().systemIni(), dsn).value("Database"), stored);

    odbc::Connection opened = odbc::Connection::openDataSource(dsn, cluster.user, cluster.password);
    // Opening through the new data source and counting tables shows both that it works and that
    // the script ran in the existing database.
    EXPECT_EQ(CountTables(opened), TablesMadeBy(request.SqlScript));
}

TEST_F(Work, APostgresNameTheServerWouldCutShortIsRefused)
{
    DBMINT_CLUSTER_OR_SKIP(cluster);
    DbCreateRequest request;
    request.ServerName = cluster.serverName();
    request.UserName = cluster.user;
    request.PassWord = cluster.password;
    // The name has 63 characters, but "é" takes two bytes in UTF-8, so a limit counted in
    // characters would let it through.
    request.DatabaseName = QString(62, 'a') + QStringLiteral("é"); // 64 bytes
    request.CreateDb = true;
    EXPECT_FALSE(Run(request));
    EXPECT_EQ(boxes.texts(), QStringList{"Database Creation Failed The database name '" + request.DatabaseName
                                         + "' must have 1 to 63 bytes."});
    // PostgreSQL shortens long identifiers to 63 bytes without splitting a character, which would
    // leave the 62 letters "a". That is the database to look for if the check came too late.
    EXPECT_FALSE(cluster.hasDatabase(request.DatabaseName.left(62)));
}

TEST_F(Work, ARefusedLogOnFailsTheDatabaseStep)
{
    DBMINT_CLUSTER_OR_SKIP(cluster);
    DbCreateRequest request;
    request.ServerName = cluster.serverName();
    request.UserName = cluster.user;
    request.PassWord = QStringLiteral("not the password");
    request.DatabaseName = UniqueName("refused");
    request.SqlScript = vtxtest::TestDatabase::planningScriptPath(odbc::Engine::PostgreSQL);
    request.DSNName = UniqueName("refused");
    request.CreateDb = true;
    request.CreateDsn = true;
    const QString before = SystemIni();
    EXPECT_FALSE(Run(request));
    // Both steps were requested, yet only one message appears: the run ends at the failed log-on.
    ASSERT_EQ(boxes.shown.size(), 1);
    // Only the start and one phrase are compared, since the rest of the text comes from the driver
    // and the server.
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Database Creation Failed ")) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains("password authentication failed")) << boxes.shown[0].text.toStdString();
    // The message passes on the text of the failed connection, and the password must not appear in
    // it.
    EXPECT_FALSE(boxes.shown[0].text.contains(request.PassWord));
    EXPECT_EQ(SystemIni(), before) << "a failure skips the data source";
}

} // namespace
