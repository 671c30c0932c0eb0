// Dbmint as an installer runs it: silently, from its command line, with the password on its
// standard input. It creates the database on the PostgreSQL test cluster or as a SQLite file,
// loads the table script through psql or sqlite3, registers the data source in a private
// odbc.ini, and the database then opens through odbc::Connection and through isql.

#include "platform/settings/registrykey.h"

#include "tests/dbcreate/dbmintsupport.h"
#include "tests/dbcreate/odbcsandbox.h"
#include "tests/fixtures/app/programrun.h"
#include "tests/fixtures/app/testapplication.h"

#include "platform/odbc/recordset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace dbmint_test;

namespace {

// The test writes this key and the started program reads it, so both must spell the key and its
// value name alike.
const QString kSettingsKey = QStringLiteral("SOFTWARE\\Velm\\Velm Tarvex\\Dbmint");
const QString kQueryToolFolder = QStringLiteral("Query Tool Folder");

// An exit code of -1 means the program did not start or did not end normally; `errors` then holds
// the start failure or whatever reached standard error.
struct Outcome
{
    int exitCode = -1;
    QString errors;
};

QString Dbmint()
{
    return vtxtest::ProgramPath(QStringLiteral("Dbmint"));
}

// Starts the program, hands it the input, waits for its end and collects what it wrote. With an
// empty `folder` the child inherits this process's working directory. Standard output is decoded
// only when the caller passes `output`.
Outcome RunProgram(const QString &program, const QStringList &arguments, const QString &input,
                   const QProcessEnvironment &environment, const QString &folder = {}, QString *output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Outcome outcome;
    if (!process.waitForStarted(30000)) {
        outcome.errors = process.errorString();
        return outcome;
    }
    process.write(input.toUtf8());
    // The child sees end of file after the input. Without this, a program that reads standard
    // input to its end would wait until the timeout.
    process.closeWriteChannel();
    process.waitForFinished(300000);
    outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // After a crash exitCode() has no meaning, so the outcome keeps -1, which no test takes for
    // success.
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

// Silent mode: the fields as one argument, the password (when given) as the line on stdin.
Outcome RunSilently(const QString &commandLine, const QString &passwordLine = {},
                    const QProcessEnvironment &environment = OdbcSandbox::instance().environment(),
                    const QString &folder = {})
{
    return RunProgram(Dbmint(), {commandLine}, passwordLine, environment, folder);
}

// A libpq password file for isql's driver, so the password stays off isql's command line.
class PasswordFile
{
public:
    // Four wildcards stand for host, port, database and user, and the password follows.
    // Backslashes are doubled before colons are escaped; the other way round, the backslashes
    // added for the colons would be doubled too. Example: `p:a\s` becomes `p\:a\\s`.
    explicit PasswordFile(const QString &password)
    {
        // QTemporaryFile creates the file readable and writable by its owner alone, which libpq
        // demands: it ignores a password file that group or others can read.
        m_file.open();
        m_file.write(("*:*:*:*:" + QString(password).replace("\\", "\\\\").replace(":", "\\:") + "\n").toUtf8());
        // Closing flushes the text but keeps the file. It is removed with this object, which must
        // therefore outlive the isql run.
        m_file.close();
    }
    QString path() const { return m_file.fileName(); }

private:
    QTemporaryFile m_file;
};

// isql on a data source: the first column of the answer to one query, or the failure.
Outcome RunIsql(const QString &dsn, const QString &query, QString &answer, const QString &passwordFile = {})
{
    QProcessEnvironment environment = OdbcSandbox::instance().environment();
    if (!passwordFile.isEmpty())
        environment.insert("PGPASSFILE", passwordFile);
    // In batch mode isql reads the query from standard input and prints no prompts. Both delimiter
    // options name the same character, 0x7c being '|', so a row arrives as "isql-sees|0". `answer`
    // receives all of standard output, which is why the tests search in it.
    return RunProgram("isql", {"-b", "-d|", "-x0x7c", dsn}, query + "\n", environment, {}, &answer);
}

class Program : public ::testing::Test
{
protected:
    // Creating the sandbox here puts its variables in place before a test in this process opens an
    // ODBC connection.
    static void SetUpTestSuite()
    {
        vtxtest::EnsureApplication("test_dbmint_program");
        OdbcSandbox::instance();
    }

    // Each test has a fresh folder, removed with its database files when the test ends.
    QTemporaryDir folder;
};

// The cluster, a role with a password full of characters that need quoting, and a database name
// with a blank and both quotes; all removed afterwards.
class PostgresProgram : public Program
{
protected:
    // GoogleTest calls this after a failed assertion in the test body too. The databases go first,
    // because PostgreSQL refuses to drop a role that still owns one.
    void TearDown() override
    {
        if (const auto cluster = Cluster::fromEnvironment()) {
            for (const QString &database : databases)
                cluster->dropDatabase(database);
            if (!role.isEmpty())
                cluster->dropRole(role);
        }
    }

    // The name is stored before the statement runs, so TearDown knows the role whatever happens
    // next. CREATEDB lets the tool create the database while logged in as this role. In the SQL
    // literal the password's closing quote is doubled: d' becomes d''.
    QString MakeRole(const Cluster &cluster)
    {
        role = UniqueName("dbmint_role_");
        cluster.openAsAdmin().execute(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB PASSWORD '%2'")
                                          .arg(QuotedIdentifier(role), QString(rolePassword).replace("'", "''")),
                                      odbc::Dialect::Native);
        return role;
    }

    QString NewDatabase()
    {
        // Recorded before the program starts, so a database from a run that fails halfway is
        // dropped as well.
        databases.append(UniqueName("Plan 'O\"Brien "));
        return databases.back();
    }

    // Colon and backslash matter in a libpq password file, semicolon, braces and equals sign in a
    // connection string, the single quote in SQL. A step that leaves out its quoting fails on one
    // of them.
    const QString rolePassword = QStringLiteral("p:a\\s s;w{o}r=d'");
    QString role;
    QStringList databases;
};

TEST_F(PostgresProgram, CreatesLoadsRegistersAndOpensADatabaseWithABlankAndQuotesInItsName)
{
    DBMINT_CLUSTER_OR_SKIP(cluster);
    MakeRole(cluster);
    const QString database = NewDatabase();
    const QString dsn = UniqueName("pg");
    const QString script = vtxtest::TestDatabase::planningScriptPath(odbc::Engine::PostgreSQL);

    // The blanks round the commas must be trimmed away for the run to succeed. The '-' in the
    // third field tells the program to read the password from standard input, so it is on no
    // command line.
    const Outcome run = RunSilently(
        QStringLiteral(" %1 , %2 , - , %3 , %4 , %5 ").arg(cluster.serverName(), role, database, script, dsn),
        rolePassword + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, QStringLiteral("Dbmint: Database '%1' created on the Server '%2'\n\n"
                                         "Tables inserted into the database '%1'\n\n"
                                         "'%3' added to the System DSN list\n")
                              .arg(database, cluster.serverName(), dsn));
    EXPECT_FALSE(run.errors.contains(rolePassword));

    const QMap<QString, QString> section = IniSection(OdbcSandbox::instance().systemIni(), dsn);
    EXPECT_EQ(section.value("Driver"), "PostgreSQL Unicode");
    EXPECT_EQ(section.value("Database"), database);
    EXPECT_EQ(section.value("Servername"), cluster.host);
    EXPECT_EQ(section.value("Port"), cluster.port);
    EXPECT_EQ(section.value("Username"), role);
    EXPECT_EQ(section.value("Description"), "..to connect to VTX Database");
    EXPECT_FALSE(ReadText(OdbcSandbox::instance().systemIni()).contains(rolePassword));

    // The driver manager in this process reads the sandbox's files too, so the name resolves
    // through the section the program has just written.
    odbc::Connection opened = odbc::Connection::openDataSource(dsn, role, rolePassword);
    EXPECT_EQ(opened.engine(), odbc::Engine::PostgreSQL);
    // The expected number comes from the script itself, so a table added there needs no change
    // here.
    EXPECT_EQ(CountTables(opened), TablesMadeBy(script));
    // Asking the server shows where the connection really went, whatever the section of odbc.ini
    // says.
    odbc::Recordset owner = opened.query("SELECT current_database(), current_user", odbc::Dialect::Native);
    ASSERT_TRUE(owner.next());
    EXPECT_EQ(owner.text(1).value, database);
    EXPECT_EQ(owner.text(2).value, role);

    const PasswordFile password(rolePassword);
    QString answer;
    const Outcome isql = RunIsql(dsn, "SELECT 'isql-sees', COUNT(*) FROM tstables", answer, password.path());
    ASSERT_EQ(isql.exitCode, 0) << isql.errors.toStdString() << answer.toStdString();
    // The script has just made the table, so its count is 0.
    EXPECT_TRUE(answer.contains("isql-sees|0")) << answer.toStdString();
}

TEST_F(PostgresProgram, ThePasswordReachesPsqlOnlyThroughAPrivateFile)
{
    DBMINT_CLUSTER_OR_SKIP(cluster);
    MakeRole(cluster);
    const QString database = NewDatabase();
    // A stand-in psql, deep below the configured query-tool folder, that keeps what it was given.
    const QString record = folder.filePath("record.txt");
    const QString tools = folder.filePath("tools");
    QDir().mkpath(tools + "/15/bin");
    const QString standIn = tools + "/15/bin/psql";
    ASSERT_TRUE(WriteFile(standIn, QStringLiteral("#!/bin/sh\n"
                                                  "{ for a in \"$@\"; do echo \"arg:$a\"; done\n"
                                                  "  env | sed 's/^/env:/'\n"
                                                  "  echo \"mode:$(stat -c %a \"$PGPASSFILE\")\"\n"
                                                  "  sed 's/^/pass:/' \"$PGPASSFILE\"; } > '%1'\n")
                                       .arg(record)
                                       .toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    settings::RegistryKey settings(kSettingsKey, OdbcSandbox::instance().registryFile());
    settings.writeString(kQueryToolFolder, tools);
    struct Forget
    {
        settings::RegistryKey &key;
        ~Forget() { key.remove(kQueryToolFolder); }
    } forget{settings};

    QProcessEnvironment environment = OdbcSandbox::instance().environment();
    // libpq prefers PGPASSWORD to a password file, so the program has to take the variable out of
    // the environment it gives to psql.
    environment.insert("PGPASSWORD", "from-the-callers-environment");
    const QString script = folder.filePath("my tables.sql");
    ASSERT_TRUE(WriteFile(script, {}));
    const Outcome run = RunSilently(QStringLiteral("%1,%2,-,%3,%4,").arg(cluster.serverName(), role, database, script),
                                    rolePassword + "\n", environment);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QStringList lines = ReadText(record).split('\n', Qt::SkipEmptyParts);
    QStringList arguments, passwordFile;
    QString mode, passFilePath;
    // The number given to mid() is the length of the prefix: "env:PGPASSFILE=" has 4 + 10 + 1 = 15
    // characters, so mid(15) is the path alone.
    for (const QString &line : lines) {
        if (line.startsWith("arg:"))
            arguments.append(line.mid(4));
        else if (line.startsWith("pass:"))
            passwordFile.append(line.mid(5));
        else if (line.startsWith("mode:"))
            mode = line.mid(5);
        else if (line.startsWith("env:PGPASSFILE="))
            passFilePath = line.mid(15);
        EXPECT_FALSE(line.startsWith("env:") && line.contains(rolePassword)) << line.toStdString();
        EXPECT_FALSE(line.startsWith("env:PGPASSWORD=")) << "the caller's PGPASSWORD would win over the file";
    }
    // The comparison covers the full list, so neither the password nor the database name can be
    // among the arguments. -w keeps psql from prompting, and ON_ERROR_STOP makes it end at the
    // first failing statement.
    EXPECT_EQ(arguments, (QStringList{"-X", "-q", "-w", "-v", "ON_ERROR_STOP=1", "-h", cluster.host, "-p", cluster.port,
                                      "-U", role, "-f", script}));
    // As an argument, a name with '=' in it would be parsed by psql as connection settings; from
    // the environment it is taken as it stands.
    EXPECT_TRUE(lines.contains("env:PGDATABASE=" + database)) << "the database name is no connection string";
    EXPECT_EQ(mode, "600");
    // The role's password after escaping: its one colon and its one backslash each gain a
    // backslash, the other characters stay.
    EXPECT_EQ(passwordFile, QStringList{"*:*:*:*:p\\:a\\\\s s;w{o}r=d'"});
    EXPECT_FALSE(passFilePath.isEmpty());
    EXPECT_FALSE(QFile::exists(passFilePath)) << "the password file is gone after the run";
}

TEST_F(PostgresProgram, AWrongPasswordFailsBeforeAnythingIsMade)
{
    DBMINT_CLUSTER_OR_SKIP(cluster);
    MakeRole(cluster);
    const QString database = NewDatabase();
    const QString dsn = UniqueName("wrong");
    const Outcome run = RunSilently(
        QStringLiteral("%1,%2,-,%3,postgresql.sql,%4").arg(cluster.serverName(), role, database, dsn), "guessed\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.startsWith("Dbmint: Database Creation Failed ")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("password authentication failed")) << run.errors.toStdString();
    // Asked through the administrator's connection, as the role could not log in with the wrong
    // password.
    EXPECT_FALSE(cluster.hasDatabase(database));
    EXPECT_TRUE(IniSection(OdbcSandbox::instance().systemIni(), dsn).isEmpty());
}

TEST_F(PostgresProgram, APasswordNoConnectionCanCarryIsRefusedBeforeAnythingIsMade)
{
    DBMINT_CLUSTER_OR_SKIP(cluster);
    MakeRole(cluster);
    // Both lengths are over the limit of 1024, and the message must give them exactly. A count
    // squeezed into 16 bits would show: 70000 would become 70000 - 65536 = 4464, and 40000 as a
    // signed value -25536.
    for (const int length : {40000, 70000}) {
        SCOPED_TRACE(length);
        const QString database = NewDatabase();
        const QString dsn = UniqueName("long");
        const Outcome run = RunSilently(
            QStringLiteral("%1,%2,-,%3,postgresql.sql,%4").arg(cluster.serverName(), role, database, dsn),
            QString(length, u'p') + "\n");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors, QStringLiteral("Dbmint: Database Creation Failed The password has %1 characters; a "
                                             "connection takes at most 1024\n")
                                  .arg(length));
        EXPECT_FALSE(cluster.hasDatabase(database));
        EXPECT_TRUE(IniSection(OdbcSandbox::instance().systemIni(), dsn).isEmpty());
    }
}

TEST_F(Program, CreatesLoadsRegistersAndOpensASqliteFileWithTheShippedScript)
{
    // With a blank and both kinds of quotes, the name has to get through the command line, the
    // sqlite3 call and the odbc.ini section unchanged.
    const QString file = QStringLiteral("plan 'O\"Brien.db");
    const QString dsn = UniqueName("lite");
    // Run from a folder without the script: "sqlite.sql" is the one beside the tool.
    const Outcome run = RunSilently(QStringLiteral("%1,,,%2,sqlite.sql,%3").arg(folder.path(), file, dsn), {},
                                    OdbcSandbox::instance().environment(), folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, QStringLiteral("Dbmint: Database '%1' created on the Server '%2'\n\n"
                                         "Tables inserted into the database '%1'\n\n"
                                         "'%3' added to the System DSN list\n")
                              .arg(file, folder.path(), dsn));
    const QMap<QString, QString> section = IniSection(OdbcSandbox::instance().systemIni(), dsn);
    EXPECT_EQ(section.value("Driver"), "SQLite3");
    // The section holds the full path, made from the server field (a folder for SQLite) and the
    // database field.
    EXPECT_EQ(section.value("Database"), folder.filePath(file));

    odbc::Connection opened = odbc::Connection::openDataSource(dsn, {}, {});
    EXPECT_EQ(opened.engine(), odbc::Engine::SQLite);
    EXPECT_EQ(CountTables(opened), TablesMadeBy(vtxtest::TestDatabase::planningScriptPath(odbc::Engine::SQLite)));

    QString answer;
    const Outcome isql = RunIsql(dsn, "SELECT 'isql-sees', COUNT(*) FROM tssoc200", answer);
    ASSERT_EQ(isql.exitCode, 0) << isql.errors.toStdString() << answer.toStdString();
    EXPECT_TRUE(answer.contains("isql-sees|0")) << answer.toStdString();
}

TEST_F(Program, WithoutAWritableSystemFileTheDataSourceGoesToTheUsersFile)
{
    OdbcSandbox::instance().removeSystemIni();
    // Puts the system file back at the end of the scope, after a failed assertion too, since the
    // sandbox is shared by all tests of this process.
    struct Restore
    {
        ~Restore() { OdbcSandbox::instance().restoreSystemIni(); }
    } restore;
    const QString dsn = UniqueName("user");
    const Outcome run = RunSilently(QStringLiteral("%1,,,planning.db,sqlite.sql,%2").arg(folder.path(), dsn));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith("'" + dsn + "' added to the User DSN list\n")) << run.errors.toStdString();
    EXPECT_EQ(IniSection(OdbcSandbox::instance().userIni(), dsn).value("Database"), folder.filePath("planning.db"));
    // The program must not create the missing system file on its way to the user's file.
    EXPECT_FALSE(QFile::exists(OdbcSandbox::instance().systemIni()));
}

TEST_F(Program, AnExistingDatabaseIsLeftAsItIsInSilentMode)
{
    // This first run makes the database that the second one finds. Its last field is empty, so no
    // data-source name is given.
    ASSERT_EQ(RunSilently(QStringLiteral("%1,,,planning.db,sqlite.sql,").arg(folder.path())).exitCode, 0);
    // Were the script run into the existing file, it would fail on its first line.
    const QString failing = folder.filePath("failing.sql");
    ASSERT_TRUE(WriteFile(failing, "THIS IS NO SQL;\n"));

    const QString dsn = UniqueName("kept");
    // The name differs from the file's only in case and must still count as the same database.
    const Outcome run = RunSilently(QStringLiteral("%1,,,PLANNING.DB,%2,%3").arg(folder.path(), failing, dsn));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // In silent mode the question is printed together with its answer instead of being asked.
    // Refusing the script is no failure: the exit code is 0 and the data source is still
    // registered.
    EXPECT_EQ(run.errors, QStringLiteral("Dbmint: Database 'PLANNING.DB' already exists on Server '%1'\n\n"
                                         "Do you still want to Create Tables in this Database?\n"
                                         "No (silent mode: no script is run into a database that exists already)\n"
                                         "Dbmint: '%2' added to the System DSN list\n")
                              .arg(folder.path(), dsn));
    // The section takes the spelling of the file on disk, "planning.db", not "PLANNING.DB" from
    // the command line; on a case-sensitive file system the latter would name another file.
    EXPECT_EQ(IniSection(OdbcSandbox::instance().systemIni(), dsn).value("Database"), folder.filePath("planning.db"));
}

TEST_F(Program, RefusedCommandLinesDoNothing)
{
    const QString dsn = UniqueName("refused");
    struct Case
    {
        const char *what;
        QString commandLine;
        QString passwordLine;
        QString message;
    };
    // The first case counts path, two empty fields, database, script and data source as six, and 7
    // to 10 make ten. In the last case '-' announces a password, but standard input closes without
    // a line.
    const Case cases[] = {
        {"a tenth field",
         QStringLiteral("%1,,,p.db,sqlite.sql,%2,7,8,9,10").arg(folder.path(), dsn),
         {},
         "Dbmint: the command line holds more than nine fields. Nothing was done.\n"},
        {"a password on the command line",
         QStringLiteral("%1,,hunter2,p.db,sqlite.sql,%2").arg(folder.path(), dsn),
         {},
         "Dbmint: Field 3 of the command line never holds the password: leave it empty, or give '-' and pass the "
         "password as one line on standard input. Nothing was done.\n"},
        {"no password line",
         QStringLiteral("%1,,-,p.db,sqlite.sql,%2").arg(folder.path(), dsn),
         {},
         "Dbmint: No password arrived on standard input.\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const Outcome run = RunSilently(each.commandLine, each.passwordLine);
        // Exit code 2 sets a refused command line apart from a run that was started and failed,
        // which gives 1.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.errors, each.message);
        // An empty folder shows that no "p.db" was created, not even a file without tables.
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
        EXPECT_TRUE(IniSection(OdbcSandbox::instance().systemIni(), dsn).isEmpty());
    }
}

TEST_F(Program, AMissingQueryToolFailsTheTableStep)
{
    QProcessEnvironment environment = OdbcSandbox::instance().environment();
    // The folder "empty" is never made, so a search along PATH finds no sqlite3.
    environment.insert("PATH", folder.filePath("empty"));
    const Outcome run = RunSilently(QStringLiteral("%1,,,p.db,sqlite.sql,").arg(folder.path()), {}, environment);
    EXPECT_EQ(run.exitCode, 1);
    // The database step comes first and succeeds, so the message reports it as done and names the
    // missing tool. The text is compared letter by letter, so a change of wording in the tool has
    // to be made here too.
    EXPECT_EQ(run.errors, "Dbmint: Databse Created, but Table insertion failed Could not locate the tool 'sqlite3')\n");
}

// A script that fails halfway: the runner stops at the failing statement, its message reaches
// standard error, the exit code says so, and no data source is registered.
class HalfwayFailure : public ::testing::TestWithParam<odbc::Engine>
{
protected:
    // This fixture does not derive from Program, so it sets up the application and the sandbox
    // itself.
    static void SetUpTestSuite()
    {
        vtxtest::EnsureApplication("test_dbmint_program");
        OdbcSandbox::instance();
    }
};

TEST_P(HalfwayFailure, FailsWithTheRunnersMessageAndANonZeroExitCode)
{
    QTemporaryDir folder;
    // Of the three statements the second is broken. What is left afterwards tells how the runner
    // behaved: one table when it stops there, two when it carries on, none when it rolls
    // everything back.
    const QString script = folder.filePath("halfway.sql");
    ASSERT_TRUE(WriteFile(script, "CREATE TABLE first_half (x int);\nCREATE TABEL broken (x int);\n"
                                  "CREATE TABLE second_half (x int);\n"));
    const QString dsn = UniqueName("half");

    odbc::Connection database;
    QString expected;
    Outcome run;
    if (GetParam() == odbc::Engine::SQLite) {
        run = RunSilently(QStringLiteral("%1,,,half.db,%2,%3").arg(folder.path(), script, dsn));
        expected = "Dbmint: Databse Created, but Table insertion failed 'sqlite3' ended with exit code 1: "
                   "Parse error near line 2: near \"TABEL\": syntax error";
        database = odbc::Connection::openConnectionString("DRIVER=SQLite3;Database=" + folder.filePath("half.db"));
    } else {
        // The macro leaves the test from this branch when there is no cluster, so the SQLite
        // variant still runs on a machine without PostgreSQL.
        DBMINT_CLUSTER_OR_SKIP(cluster);
        const QString name = UniqueName("half way ");
        // The guard keeps a reference to `cluster`, so it must be declared after it.
        const DropDatabaseAtEnd drop(cluster, name);
        run = RunSilently(QStringLiteral("%1,%2,-,%3,%4,%5").arg(cluster.serverName(), cluster.user, name, script, dsn),
                          cluster.password + "\n");
        // psql ends with 3 when a script fails under ON_ERROR_STOP. Its message carries the file
        // and the line, here 2. The test compares only the start, since psql adds the offending
        // line below.
        expected = QStringLiteral("Dbmint: Databse Created, but Table insertion failed 'psql' ended with exit code 3: "
                                  "psql:%1:2: ERROR:  syntax error at or near \"TABEL\"")
                       .arg(script);
        database = cluster.openAsAdmin(name);
        EXPECT_EQ(CountTables(database), 1);
        odbc::Recordset tables = database.query(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'", odbc::Dialect::Native);
        ASSERT_TRUE(tables.next());
        EXPECT_EQ(tables.text(1).value, "first_half");
        // `database` outlives the guard, and PostgreSQL will not drop a database that still has a
        // session. The tables are therefore counted in this branch and the connection closed
        // before the guard runs; the SQLite count can wait until the end.
        database.close();
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.startsWith(expected)) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("Tables inserted"));
    // The data source is the last step, so a failed table step must leave no section behind.
    EXPECT_TRUE(IniSection(OdbcSandbox::instance().systemIni(), dsn).isEmpty());
    if (GetParam() == odbc::Engine::SQLite) {
        EXPECT_EQ(CountTables(database), 1) << "the statements after the failing one did not run";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HalfwayFailure, vtxtest::bothEngines(), vtxtest::engineName);

// A value that a later step cannot take is refused before the first step changes anything: no
// database is made for a data-source name odbc.ini refuses or a script file that is not there.
class RefusedBeforeAnyChange : public HalfwayFailure
{
};

// Each case has one bad value and is otherwise good, so the message shows which check refused it.
// The bad value belongs to a later step than creating the database, and the database must still be
// absent.
TEST_P(RefusedBeforeAnyChange, ADataSourceNameOrScriptALaterStepRefusesLeavesNoDatabase)
{
    QTemporaryDir folder;
    const bool sqlite = GetParam() == odbc::Engine::SQLite;
    std::optional<Cluster> cluster;
    if (!sqlite) {
        // The macro declares `found` as a reference into an optional that ends with this block, so
        // the cluster is copied out for the loop below.
        DBMINT_CLUSTER_OR_SKIP(found);
        cluster = found;
    }
    const QString missing = folder.filePath("missing.sql");
    struct Case
    {
        const char *what;
        QString script;
        QString dsn;
        QString message;
    };
    // "a]b" has three characters, well within the limit of 32, so only the bracket can be the
    // reason for its refusal. In the second case the data-source name is valid and the script path
    // points to a file that was never written.
    const Case cases[] = {
        {"data-source name", sqlite ? "sqlite.sql" : "postgresql.sql", "a]b",
         "Dbmint: System DSN Creation Failed. 'a]b' cannot name a data source: it must have 1 to 32 characters, none "
         "of []{}(),;?*=!@\\ or control characters.\n"},
        {"script file", missing, UniqueName("early"),
         "Dbmint: Database Creation Failed Could not read the SQL script file '" + missing + "'\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const QString database = sqlite ? QStringLiteral("early.db") : UniqueName("early ");
        Outcome run;
        if (sqlite) {
            run = RunSilently(QStringLiteral("%1,,,%2,%3,%4").arg(folder.path(), database, each.script, each.dsn));
        } else {
            // Should the program create the database after all, the guard removes it, so a failing
            // test leaves nothing on the cluster.
            const DropDatabaseAtEnd drop(*cluster, database);
            run = RunSilently(QStringLiteral("%1,%2,-,%3,%4,%5")
                                  .arg(cluster->serverName(), cluster->user, database, each.script, each.dsn),
                              cluster->password + "\n");
            // This has to stand inside the guard's scope: after the guard has dropped the
            // database, the check would pass whatever the program did.
            EXPECT_FALSE(cluster->hasDatabase(database));
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors, each.message);
        if (sqlite) {
            EXPECT_FALSE(QFile::exists(folder.filePath(database)));
        }
        EXPECT_TRUE(IniSection(OdbcSandbox::instance().systemIni(), each.dsn).isEmpty());
    }
}

// A derived fixture is a suite of its own in GoogleTest, so the instantiation for HalfwayFailure
// does not cover these tests.
INSTANTIATE_TEST_SUITE_P(Engines, RefusedBeforeAnyChange, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
