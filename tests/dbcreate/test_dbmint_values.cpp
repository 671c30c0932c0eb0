// The tool's pure pieces: the command line cut into fields, server names read as a PostgreSQL
// server or a SQLite folder, the table script and query tool looked up, the values of a data
// source, and the silent report.

#include "dbcreate/clsdbcreate.h"
#include "dbcreate/commandline.h"
#include "dbcreate/databaseserver.h"
#include "dbcreate/dbcreateerror.h"
#include "dbcreate/messageboxes.h"
#include "dbcreate/querytool.h"
#include "dbcreate/scriptrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

using namespace dbcreate;

namespace {

// One row of the table below: a command line and the fields that cutting it must give. The last
// value in each written-out row is tooManyFields.
struct Split
{
    const char *commandLine;
    CommandLineFields fields;
};

TEST(CommandLine, IsCutAtEveryCommaAndTrimmed)
{
    const Split table[] = {
        {"", {}},
        {"srv,sa,-,VTX,/opt/vtx/sql/postgresql.sql,VTXDB",
         {"srv", "sa", "-", "VTX", "/opt/vtx/sql/postgresql.sql", "VTXDB", false}},
        // blanks around fields go; blanks inside stay
        {"  srv , sa ,, Planning Db , /tmp/my script.sql , DSN ",
         {"srv", "sa", "", "Planning Db", "/tmp/my script.sql", "DSN", false}},
        // five fields: no data-source name
        {"srv,sa,,VTX,script.sql", {"srv", "sa", "", "VTX", "script.sql", "", false}},
        // an empty first field: the window opens, whatever the others hold
        {",sa,,VTX,script.sql,DSN", {"", "sa", "", "VTX", "script.sql", "DSN", false}},
        // a value with a comma splits and shifts the fields after it
        {"srv,sa,,Plan,ning,script.sql,DSN", {"srv", "sa", "", "Plan", "ning", "script.sql", false}},
        // quotes mean nothing
        {"srv,sa,,\"a,b\",s,d", {"srv", "sa", "", "\"a", "b\"", "s", false}},
        // fields 7 to 9 are accepted and ignored
        {"srv,sa,,VTX,s.sql,DSN,seven,eight,nine", {"srv", "sa", "", "VTX", "s.sql", "DSN", false}},
        // a tenth field that is empty is no field of content
        {"srv,sa,,VTX,s.sql,DSN,7,8,9,", {"srv", "sa", "", "VTX", "s.sql", "DSN", false}},
        {"srv,sa,,VTX,s.sql,DSN,,,,,,", {"srv", "sa", "", "VTX", "s.sql", "DSN", false}},
        // a tenth or later field holding any character, a blank too, is refused
        {"srv,sa,,VTX,s.sql,DSN,7,8,9,10", {"srv", "sa", "", "VTX", "s.sql", "DSN", true}},
        {"srv,sa,,VTX,s.sql,DSN,,,, ", {"srv", "sa", "", "VTX", "s.sql", "DSN", true}},
        {",,,,,,,,,,,x", {"", "", "", "", "", "", true}},
    };
    // The fields are compared one at a time so that a failure names the field, and the trace adds
    // the command line it came from.
    for (const Split &row : table) {
        SCOPED_TRACE(row.commandLine);
        const CommandLineFields fields = SplitCommandLine(QString::fromUtf8(row.commandLine));
        EXPECT_EQ(fields.serverName, row.fields.serverName);
        EXPECT_EQ(fields.userName, row.fields.userName);
        EXPECT_EQ(fields.passwordSlot, row.fields.passwordSlot);
        EXPECT_EQ(fields.databaseName, row.fields.databaseName);
        EXPECT_EQ(fields.sqlScript, row.fields.sqlScript);
        EXPECT_EQ(fields.dsnName, row.fields.dsnName);
        EXPECT_EQ(fields.tooManyFields, row.fields.tooManyFields);
        // Only the first field decides on silence. A line with a tenth field but a server name is
        // still silent, while ",sa,,VTX,script.sql,DSN" is not, although its other five fields are
        // filled.
        EXPECT_EQ(IsSilent(fields), !row.fields.serverName.isEmpty());
    }
}

TEST(CommandLine, ArgumentsSplitByTheShellAreJoinedByBlanks)
{
    // The commas stay inside the arguments, so joining gives "srv, sa, -, Plan Db, /tmp/a b.sql,
    // DSN". Cutting then trims the blank that follows each comma but keeps the one in "Plan Db",
    // which the shell had split into two arguments.
    const QStringList arguments{"srv,", "sa,", "-,", "Plan", "Db,", "/tmp/a b.sql,", "DSN"};
    const CommandLineFields fields = SplitCommandLine(CommandLineText(arguments));
    EXPECT_EQ(fields.databaseName, "Plan Db");
    EXPECT_EQ(fields.sqlScript, "/tmp/a b.sql");
    EXPECT_EQ(fields.dsnName, "DSN");
    // A single argument passes through unchanged, with no blank added at either end.
    EXPECT_EQ(CommandLineText({"one,two,three"}), "one,two,three");
}

// A server name as typed, with the server it must be read as. The values of DatabaseServer stand
// in the order engine, host, port, folder.
struct ServerCase
{
    const char *name;
    std::optional<DatabaseServer> server; // nothing: refused
};

TEST(ServerName, NamesAPostgresServerOrASqliteFolder)
{
    using odbc::Engine;
    // A slash or a leading "~" makes the name a folder; otherwise it is a host. Brackets are
    // needed to give an IPv6 address a port, because "fe80::1" without them is taken whole as a
    // host. Ports run from 1 to 65535 in digits only, so 0, 65536, "+5" and an empty port are
    // refused.
    const ServerCase table[] = {
        {"localhost", DatabaseServer{Engine::PostgreSQL, "localhost", "", ""}},
        {"db.example.org:6543", DatabaseServer{Engine::PostgreSQL, "db.example.org", "6543", ""}},
        {"127.0.0.1:5432", DatabaseServer{Engine::PostgreSQL, "127.0.0.1", "5432", ""}},
        {"[::1]:5433", DatabaseServer{Engine::PostgreSQL, "::1", "5433", ""}},
        {"[::1]", DatabaseServer{Engine::PostgreSQL, "::1", "", ""}},
        {"fe80::1", DatabaseServer{Engine::PostgreSQL, "fe80::1", "", ""}},
        {"/var/lib/vtx", DatabaseServer{Engine::SQLite, "", "", "/var/lib/vtx"}},
        {"/var/lib/vtx/", DatabaseServer{Engine::SQLite, "", "", "/var/lib/vtx"}},
        {"/", DatabaseServer{Engine::SQLite, "", "", "/"}},
        {"data/planning", DatabaseServer{Engine::SQLite, "", "", "/work/here/data/planning"}},
        {"./db", DatabaseServer{Engine::SQLite, "", "", "/work/here/db"}},
        {"~", DatabaseServer{Engine::SQLite, "", "", "/home/ann"}},
        {"~/vtx data", DatabaseServer{Engine::SQLite, "", "", "/home/ann/vtx data"}},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:+5", std::nullopt},
        {"host:", std::nullopt},
        {":5432", std::nullopt},
        {"[::1", std::nullopt},
        {"[::1]x", std::nullopt},
        {"my host", std::nullopt},
        {"host;UID=admin", std::nullopt},
        {"host={x}", std::nullopt},
        {"host\tname", std::nullopt},
    };
    for (const ServerCase &row : table) {
        SCOPED_TRACE(row.name);
        if (row.server) {
            // The home folder and the current folder are passed in, so "~" and relative paths give
            // the same result on whatever machine the test runs. "./db" becomes "/work/here/db",
            // with the dot removed.
            EXPECT_EQ(ParseServerName(QString::fromUtf8(row.name), "/home/ann", "/work/here"), *row.server);
        } else {
            EXPECT_THROW(ParseServerName(QString::fromUtf8(row.name), "/home/ann", "/work/here"), DbCreateError);
        }
    }
}

TEST(ServerName, ASqliteDatabaseIsOneFileOfTheFolder)
{
    const DatabaseServer folder{odbc::Engine::SQLite, "", "", "/srv/vtx"};
    // Quotes are legal in a file name and must arrive as typed, without escaping.
    EXPECT_EQ(SqliteFilePath(folder, "plan 'O\"x.db"), "/srv/vtx/plan 'O\"x.db");
    // The root folder already ends in a slash, so joining must not add a second one and give
    // "//p.db".
    EXPECT_EQ(SqliteFilePath({odbc::Engine::SQLite, "", "", "/"}, "p.db"), "/p.db");
    // None of these names a file directly in the folder: they are empty, mean a folder, or hold a
    // slash. The NUL is appended as a QChar; a C function given such a path would stop reading at
    // it and see only "a".
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../etc/passwd"),
                                QStringLiteral("a/b.db"), QStringLiteral("a") + QChar(0)}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(SqliteFilePath(folder, name), DbCreateError);
    }
}

// Gives each test its own temporary folder. googletest builds a new fixture for every test, and
// QTemporaryDir deletes its tree when destroyed, so files made in one test are not seen by the
// next.
class Files : public ::testing::Test
{
protected:
    // Creates the file and any missing parent folders under root, and returns its full path. With
    // executable set to false the file lacks the execute permission, which is how the tests get a
    // file with the right name that is not a program.
    QString Make(const QString &relative, bool executable = true)
    {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
        return path;
    }
    // The expected answer of the search functions for a folder under root: they return the folder
    // with a slash at its end, so a program name can be appended directly.
    QString Folder(const QString &relative) { return root.filePath(relative) + '/'; }

    QTemporaryDir root;
};

TEST_F(Files, ScriptPathsLoseTheirQuotesAndFallBackToTheShippedScripts)
{
    // local.sql exists in both folders and sqlite.sql only in the shipped one, which lets the
    // lookups below tell precedence from fallback.
    Make("work/local.sql", false);
    Make("tool/sql/sqlite.sql", false);
    Make("tool/sql/local.sql", false);
    const QString work = root.filePath("work");
    const QString shipped = root.filePath("tool/sql");
    // No file exists at this path, so an absolute path is returned without a search.
    EXPECT_EQ(ResolveScriptPath("/abs/x.sql", work, shipped), "/abs/x.sql");
    EXPECT_EQ(ResolveScriptPath("\"/abs/my x.sql\"", work, shipped), "/abs/my x.sql");
    // Only a pair of quotes is removed. With a single one the text begins with a quote instead of
    // a slash, so it counts as relative and is placed under the current folder.
    EXPECT_EQ(ResolveScriptPath("\"/abs/x.sql", work, shipped), work + "/\"/abs/x.sql")
        << "one quote is part of the name";
    EXPECT_EQ(ResolveScriptPath("local.sql", work, shipped), work + "/local.sql") << "the current folder comes first";
    EXPECT_EQ(ResolveScriptPath("sqlite.sql", work, shipped), shipped + "/sqlite.sql");
    // A script found in neither folder comes back as a path in the current folder, not as an empty
    // string.
    EXPECT_EQ(ResolveScriptPath("missing.sql", work, shipped), work + "/missing.sql");
}

TEST_F(Files, FindFilePathSearchesDepthFirstOwnFilesBeforeSubfolders)
{
    Make("a/psql");
    Make("a/b/psql");
    // The subfolder "0" sorts before the file name "psql", so a search that simply walked all
    // entries in name order would answer a/0 here.
    Make("a/0/psql");
    EXPECT_EQ(FindFilePath(root.filePath("a"), "psql"), Folder("a")) << "a folder's own file first";
    EXPECT_EQ(FindFilePath(root.filePath("a") + "/", "psql"), Folder("a"));

    Make("c/15/bin/psql");
    Make("c/16/bin/psql");
    // This copy lies nearer the top than the other two, yet it loses. Names are compared as text,
    // so "15" and "16" come before "2", and 15 is searched to its bottom first.
    Make("c/2/psql");
    EXPECT_EQ(FindFilePath(root.filePath("c"), "psql"), Folder("c/15/bin")) << "subfolders in name order, depth first";

    Make("d/.hidden/psql");
    Make("d/plain/psql", false);
    EXPECT_EQ(FindFilePath(root.filePath("d"), "psql"), "") << "hidden folders and non-programs do not count";
    // A start folder that does not exist gives an empty answer, not an exception.
    EXPECT_EQ(FindFilePath(root.filePath("nowhere"), "psql"), "");
    Make("e/sub/PSQL");
    EXPECT_EQ(FindFilePath(root.filePath("e"), "psql"), "") << "file names are compared as they are";
}

TEST_F(Files, QueryToolComesFromTheConfiguredFolderThenThePath)
{
    Make("configured/15/bin/psql");
    // Without the execute permission this file must be passed over, so the search for sqlite3 goes
    // on to path2.
    Make("path1/sqlite3", false);
    Make("path2/sqlite3");
    Make("path2/psql");
    const QString path = root.filePath("path1") + ":" + root.filePath("path2");
    EXPECT_EQ(FindQueryToolFolder("psql", root.filePath("configured"), path), Folder("configured/15/bin"));
    EXPECT_EQ(FindQueryToolFolder("psql", "", path), Folder("path2"));
    // The configured folder holds no sqlite3, and the search then falls back to PATH instead of
    // giving up.
    EXPECT_EQ(FindQueryToolFolder("sqlite3", root.filePath("configured"), path), Folder("path2"));
    EXPECT_EQ(FindQueryToolFolder("sqlite3", "", root.filePath("path1")), "");
    // The configured folder is searched through its subfolders, as 15/bin above shows, but a PATH
    // entry counts only for the files directly in it.
    Make("path3/deeper/psql");
    EXPECT_EQ(FindQueryToolFolder("psql", "", root.filePath("path3")), "") << "PATH folders are not searched below";
}

TEST(DataSource, ValuesNameTheDriverAsOdbcinstDoesAndNoPassword)
{
    // The server text is split into the separate Servername and Port values, and the quotes in the
    // database name stay unescaped. Comparing whole lists also fixes the order of the entries and
    // shows that no password entry is among them.
    const QList<IniValue> postgres = DataSourceValues("db.example.org:6543", "planner", "Plan 'O\"x", "VTX");
    const QList<IniValue> expectedPostgres{
        {"ODBC Data Sources", "VTX", "PostgreSQL Unicode"},
        {"VTX", "Database", "Plan 'O\"x"},
        {"VTX", "Description", "..to connect to VTX Database"},
        {"VTX", "Driver", "PostgreSQL Unicode"},
        {"VTX", "Username", "planner"},
        {"VTX", "Servername", "db.example.org"},
        {"VTX", "Port", "6543"},
    };
    EXPECT_EQ(postgres, expectedPostgres);
    EXPECT_EQ(DataSourceValues("localhost", "planner", "VTX", "VTX").back(), (IniValue{"VTX", "Port", "5432"}))
        << "the default port is written, so no earlier port stays";

    // For SQLite the folder and file name are joined into one Database path. The user name is
    // dropped, and there are no Servername or Port entries.
    const QList<IniValue> sqlite = DataSourceValues("/srv/vtx", "ignored", "planning.db", "Demo DSN");
    const QList<IniValue> expectedSqlite{
        {"ODBC Data Sources", "Demo DSN", "SQLite3"},
        {"Demo DSN", "Database", "/srv/vtx/planning.db"},
        {"Demo DSN", "Description", "..to connect to VTX Database"},
        {"Demo DSN", "Driver", "SQLite3"},
    };
    EXPECT_EQ(sqlite, expectedSqlite);
}

TEST(DataSource, NamesTheIniFileCannotHoldAreRefused)
{
    // Brackets, "=", ";" and line breaks have a meaning of their own in an ini file. The last name
    // has 33 characters, one more than the 32 allowed.
    for (const QString &name : {QStringLiteral("a]b"), QStringLiteral("[x"), QStringLiteral("a=b"),
                                QStringLiteral("a;b"), QStringLiteral("line\nbreak"), QString(33, 'n')}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(DataSourceValues("/srv/vtx", "", "p.db", name), DbCreateError);
    }
    // The database and server names go through the same checks here as in SqliteFilePath and
    // ParseServerName, so a bad one is refused before any values are returned.
    EXPECT_THROW(DataSourceValues("/srv/vtx", "", "../p.db", "VTX"), DbCreateError);
    EXPECT_THROW(DataSourceValues("bad host", "", "p", "VTX"), DbCreateError);
}

TEST(SilentReport, WritesEveryMessageAndAnswersNo)
{
    std::FILE *stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    StreamMessages report(stream);
    // The text ends in two line breaks but the expected output has one, so the report evens out
    // the end of each message.
    report.Show(MessageIcon::Information, kToolTitle, "Tables inserted into the database 'VTX'\n\n");
    EXPECT_FALSE(report.AskYesNo(kQuestionTitle, "Database 'VTX' already exists"));
    // C requires a repositioning call between writing to a stream and reading from it; this one
    // also returns to the start.
    std::rewind(stream);
    char buffer[512] = {};
    const size_t length = std::fread(buffer, 1, sizeof buffer - 1, stream);
    std::fclose(stream);
    EXPECT_EQ(QString::fromUtf8(buffer, static_cast<int>(length)),
              "Dbmint: Tables inserted into the database 'VTX'\n"
              "Dbmint: Database 'VTX' already exists\n"
              "No (silent mode: no script is run into a database that exists already)\n");
}

} // namespace
