/*
 * Checks the logon from the entered values to the stored ones: validation, the company comparison,
 * the busy probe, whole logons through a data source, saving and reading settings, and the window
 * itself. ServerLogon works on a state, a company directory and a prompter that it is given, so
 * the tests replace the last two with fakes and read the results from the state and the recorded
 * messages. Company tests run against a database per engine, while the whole logons use a
 * registered SQLite data source.
 */
#include "syncserver/frmlogin.h"
#include "syncserver/logonsettings.h"
#include "syncserver/planningdatabase.h"
#include "syncserver/serverlogon.h"

#include "tests/fixtures/app/testapplication.h"
#include "tests/fixtures/db/testdatabase.h"

#include "platform/core/runowner.h"
#include "platform/odbc/recordset.h"
#include "platform/secrets/passwordstore.h"
#include "platform/settings/registrykey.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace syncserver;

namespace {

// Stands in for the message boxes: it records texts and questions in order and answers every
// question with answerYes, so no test waits for a user.
class RecordingPrompter : public LogonPrompter
{
public:
    void Show(const QString &text, Icon icon) override { shown.push_back({text, icon}); }
    bool AskYesNo(const QString &text) override
    {
        asked.push_back(text);
        return answerYes;
    }

    std::vector<std::pair<QString, Icon>> shown;
    std::vector<QString> asked;
    bool answerYes = true;
};

// Answers with a settable company number for any component name, or throws as a directory that
// cannot be reached would.
class FixedCompany : public CompanyDirectory
{
public:
    std::int16_t CompanyNumber(const QString &) override
    {
        if (unreachable)
            throw std::runtime_error("directory service not reachable");
        return company;
    }
    std::int16_t company = 100;
    bool unreachable = false;
};

// Gives input that passes validation if the log directory exists. Database and password stay
// blank, which validation accepts; tests then spoil one value at a time.
LogonSettings ValidInput(const QString &logDirectory)
{
    LogonSettings values;
    values.dsn = QStringLiteral("vtx");
    values.userName = QStringLiteral("planner");
    values.busComponent = QStringLiteral("cn=erp, o=velm");
    values.logDirectory = logDirectory;
    return values;
}

class LogonValidation : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    LogonState state;
    FixedCompany directory;
    RecordingPrompter prompter;
    // Declared last because it is built from the three members above and must not outlive them.
    ServerLogon logon{state, directory, prompter};
};

struct BlankCase
{
    const char *name;
    // A pointer to the member to be blanked, so that one loop can serve all the fields.
    QString LogonSettings::*field;
    const char *message;
};

TEST_F(LogonValidation, BlankFieldsAreRefusedInOrder)
{
    const BlankCase cases[] = {
        {"dsn", &LogonSettings::dsn, "DSN should be specified"},
        {"user", &LogonSettings::userName, "User name should be specified"},
        {"component", &LogonSettings::busComponent, "Velm Tillbrook connection component must be filled"},
        {"log", &LogonSettings::logDirectory, "Log Directory should be specified"},
    };
    for (const BlankCase &c : cases) {
        LogonSettings values = ValidInput(dir.path());
        // Blanks one field and leaves the others valid, so the single message must belong to it.
        // Three fields are tried with two spaces, the log directory with empty text.
        values.*c.field = QStringLiteral("  ");
        values.logDirectory = c.field == &LogonSettings::logDirectory ? QString() : values.logDirectory;
        // The prompter is shared by all cases; without clearing, the count of one message would
        // fail from the second case on.
        prompter.shown.clear();
        EXPECT_FALSE(logon.ValidateLogonInput(values)) << c.name;
        ASSERT_EQ(prompter.shown.size(), 1u) << c.name;
        EXPECT_EQ(prompter.shown[0].first, QString::fromLatin1(c.message));
        EXPECT_EQ(prompter.shown[0].second, LogonPrompter::Icon::Information);
    }
}

TEST_F(LogonValidation, ValuesThatWouldSplitTheArgumentTextAreRefused)
{
    for (QString LogonSettings::*field : {&LogonSettings::dsn, &LogonSettings::userName, &LogonSettings::database,
                                          &LogonSettings::busComponent, &LogonSettings::logDirectory}) {
        LogonSettings values = ValidInput(dir.path());
        // The folder question would be answered with Yes here, so for the log directory too the
        // refusal has to come from the braces in the value.
        values.*field = QStringLiteral("a{}b");
        EXPECT_FALSE(logon.ValidateLogonInput(values));
    }
}

TEST_F(LogonValidation, AMissingLogDirectoryIsCreatedAfterYes)
{
    // The parent folder exists, so a single level has to be created. The second call below uses a
    // new name, because this folder exists by then and would raise no question.
    const QString missing = dir.filePath(QStringLiteral("logs"));
    EXPECT_TRUE(logon.ValidateLogonInput(ValidInput(missing)));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0], QStringLiteral("Directory ") + missing + " doesn't exist\r\nCreate directory?");
    EXPECT_TRUE(QDir(missing).exists());

    prompter.answerYes = false;
    EXPECT_FALSE(logon.ValidateLogonInput(ValidInput(dir.filePath(QStringLiteral("other")))));
}

TEST_F(LogonValidation, ALogDirectoryWithoutParentFailsAfterYes)
{
    // The folder "no" is missing as well, and creating the directory does not create its parents,
    // so it fails although the answer was Yes.
    EXPECT_FALSE(logon.ValidateLogonInput(ValidInput(dir.filePath(QStringLiteral("no/parent")))));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].first, "Error in Log Directory Name.\r\nEnsure that a fully valid pathname is entered");
    EXPECT_EQ(prompter.shown[0].second, LogonPrompter::Icon::Exclamation);
}

TEST(SchemaStatement, OnlyPlainIdentifiersAreRun)
{
    // Surrounding spaces are trimmed, while digits, underscore, dollar and hash are allowed inside
    // the name.
    EXPECT_EQ(OracleSchemaStatement(QStringLiteral(" VTX_1$# ")), "Alter session set current_schema= VTX_1$#");
    // The name becomes part of the SQL text as it stands, so empty text, spaces, quotes, hyphens
    // and semicolons must throw instead of giving a statement.
    for (const char *bad : {"", "vtx; drop table tstables", "a b", "x'y", "sch-ema", "\"q\""})
        EXPECT_THROW(OracleSchemaStatement(QString::fromLatin1(bad)), LogonError) << bad;
}

// Runs the company check on a database with the planning tables, once per engine. The platform in
// the state is set by the test and is independent of the engine that really answers.
class CompanyCheck : public vtxtest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before db is used.
        if (IsSkipped() || HasFailure())
            return;
        db->loadPlanningScript();
        state.database = QStringLiteral("vtx");
        state.busComponent = QStringLiteral("cn=erp, o=velm");
    }

    LogonState state;
    FixedCompany directory;
    RecordingPrompter prompter;
    ServerLogon logon{state, directory, prompter};
};

TEST_P(CompanyCheck, AnEmptyParameterTablePassesAndTheWindowLogonAddsTheRow)
{
    state.platform = DatabasePlatform::Oracle;
    EXPECT_TRUE(logon.CheckCompany(connection()));
    EXPECT_EQ(state.companyNumber, 100);
    // Called twice on purpose: the second call must find the row of the first and add no other,
    // which the last rows.next() confirms.
    logon.EnsureParametersRow(connection());
    logon.EnsureParametersRow(connection());
    odbc::Recordset rows = connection().query(QStringLiteral("SELECT comp, ldbp FROM tsparameters"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer(1).value, 100);
    // Columns count from 1, so this is ldbp. It follows the platform in the state: 2 for Oracle
    // here, 1 for the default platform in the data source test.
    EXPECT_EQ(rows.integer(2).value, 2);
    EXPECT_FALSE(rows.next());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_P(CompanyCheck, AnotherCompanyIsAConflict)
{
    connection().execute(QStringLiteral("INSERT INTO tsparameters (comp, ldbp) VALUES (200, 1)"));
    EXPECT_FALSE(logon.CheckCompany(connection()));
    EXPECT_EQ(state.companyNumber, 100) << "kept also after a conflict";
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].first,
              "Data Synch Conflict: \r\nThe Velm Tillbrook Component is configured to read data from company 100 , "
              "\r\nwhereas the database 'vtx' contains data updated from a different company ");
    EXPECT_EQ(prompter.shown[0].second, LogonPrompter::Icon::Critical);

    // The row still says 200. Now the directory gives the same number, so the check passes with
    // nothing changed in the database.
    directory.company = 200;
    EXPECT_TRUE(logon.CheckCompany(connection()));
}

TEST_P(CompanyCheck, ARowWithoutACompanyIsNoConflict)
{
    // A NULL company must not be read as 0, which would differ from 100 and be reported as a
    // conflict.
    connection().execute(QStringLiteral("INSERT INTO tsparameters (comp, ldbp) VALUES (NULL, 1)"));
    EXPECT_TRUE(logon.CheckCompany(connection()));
    // front() is evaluated only when the expectation fails, and then the list is not empty.
    EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().first.toStdString();
    EXPECT_EQ(state.companyNumber, 100);
}

TEST_P(CompanyCheck, AnUnreachableDirectoryRefusesWithItsDescription)
{
    // The exception must not leave CheckCompany; its text is shown to the user and the result is
    // false.
    directory.unreachable = true;
    EXPECT_FALSE(logon.CheckCompany(connection()));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].first, "directory service not reachable");
}

TEST_P(CompanyCheck, TheBusyProbeSeesAnyTableInUse)
{
    EXPECT_FALSE(AnyTableInUse(connection()));
    // A row alone does not make the database busy, its in_use mark has to be set. The second row,
    // with in_use 1, is enough although the first stays at 0.
    connection().execute(QStringLiteral("INSERT INTO tstables (tablename, reqd, in_use) VALUES ('tssoc200', 1, 0)"));
    EXPECT_FALSE(AnyTableInUse(connection()));
    connection().execute(QStringLiteral("INSERT INTO tstables (tablename, reqd, in_use) VALUES ('tcccp030', 1, 1)"));
    EXPECT_TRUE(AnyTableInUse(connection())) << "a mark that names no run";
}

// A mark left by a run that has ended must not block the server for good, but any doubt about the
// owner has to count as busy.
TEST_P(CompanyCheck, TheBusyProbeLooksPastTheMarkOfAnEndedRun)
{
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    // Taken while the process is known to QProcess, since processId() gives 0 once it has
    // finished. Waiting for the end below also makes sure that the process is really gone.
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());

    const core::RunOwner running = core::RunOwner::ThisProcess();
    // Same computer, but a process number that no longer runs, so this owner can be recognised as
    // ended.
    const core::RunOwner gone{endedPid, running.startedMs, running.host};
    const core::RunOwner elsewhere{endedPid, running.startedMs, running.host + QStringLiteral("-other")};
    const struct
    {
        QString owner;
        bool busy;
    } cases[] = {
        {gone.Text(), false},
        {running.Text(), true},
        {elsewhere.Text(), true}, // another computer's run cannot be looked at
        {QStringLiteral("not a run"), true},
    };
    for (const auto &c : cases) {
        // Leaves one row per case, so that a busy mark from an earlier case cannot decide the
        // result.
        connection().execute(QStringLiteral("DELETE FROM tstables"));
        connection().execute(QStringLiteral("INSERT INTO tstables (tablename, reqd, in_use, in_use_by) "
                                            "VALUES ('tssoc200', 1, 1, '%1')")
                                 .arg(c.owner));
        EXPECT_EQ(AnyTableInUse(connection()), c.busy) << c.owner.toStdString();
    }
}

TEST_P(CompanyCheck, ABlankDatabaseBecomesTheDefaultOrTheUserName)
{
    state.platform = DatabasePlatform::SqlServer;
    // Two spaces count as blank, and the name is then taken from the connection. Just a non-empty
    // result is required, because the default depends on the database; for the SQLite data source
    // it is "main".
    logon.SettleDatabase(connection(), QStringLiteral("  "));
    EXPECT_FALSE(state.database.isEmpty());
    state.platform = DatabasePlatform::Oracle;
    state.userName = QStringLiteral("planner");
    // On Oracle a blank schema becomes the user name instead of a default from the connection.
    logon.SettleDatabase(connection(), QString());
    EXPECT_EQ(state.database, "planner");
    // A given name still has to be a plain identifier; otherwise it throws before it can get into
    // a statement.
    EXPECT_THROW(logon.SettleDatabase(connection(), QStringLiteral("x; DROP TABLE tstables")), LogonError);
}

// Instantiates each TEST_P of CompanyCheck for the engines from bothEngines(), with the engine's
// name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, CompanyCheck, vtxtest::bothEngines(), vtxtest::engineName);

// Logons through a real data source (a SQLite file named in a private odbc.ini). Each
// test names a data source of its own: the driver manager keeps what it read of odbc.ini
// for a while, so a name reused for another file could still lead to the earlier one.
class DataSourceLogon : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VTX_CREATE_TEST_DATABASE(created, odbc::Engine::SQLite);
        // Moved into the member so that the database lives as long as the test; the logon opens
        // its own connection to it by the data source name.
        db = std::move(created);
        db->loadPlanningScript();
        input = ValidInput(dir.path());
        input.dsn = db->registerDataSource();
        input.password = QStringLiteral("pw");
    }

    QTemporaryDir dir;
    std::unique_ptr<vtxtest::TestDatabase> db;
    LogonSettings input;
    LogonState state;
    FixedCompany directory;
    RecordingPrompter prompter;
    ServerLogon logon{state, directory, prompter};
};

TEST_F(DataSourceLogon, TheWindowLogonFillsTheStateAndRecordsTheCompany)
{
    ASSERT_TRUE(logon.LogonFromWindow(input));
    EXPECT_TRUE(prompter.shown.empty());
    // The state builds the connection string from the entered values, including the password, so
    // later connections can be opened without asking again.
    EXPECT_EQ(state.ConnectionString(), QStringLiteral("DSN=%1;UID=planner;PWD=pw;").arg(input.dsn));
    // The input left the database blank, so this name came from the connection.
    EXPECT_EQ(state.database, "main");
    EXPECT_EQ(state.companyNumber, 100);
    odbc::Recordset rows = db->connection().query(QStringLiteral("SELECT comp, ldbp FROM tsparameters"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer(1).value, 100);
    EXPECT_EQ(rows.integer(2).value, 1);
}

TEST_F(DataSourceLogon, AnUnknownDataSourceShowsTheConnectionMessage)
{
    input.dsn = QStringLiteral("nosuchsource");
    EXPECT_FALSE(logon.LogonFromWindow(input));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].first, LogonTexts::kConnectFailed);
    EXPECT_EQ(prompter.shown[0].second, LogonPrompter::Icon::Exclamation);
}

TEST_F(DataSourceLogon, TheAutomaticLogonAddsNoParameterRowAndNeedsAutoStart)
{
    // Without autoStart the logon is declined before the state is filled, which the empty dsn
    // shows. The same input succeeds once the flag is set.
    EXPECT_FALSE(logon.AutoLogin(input).loggedOn);
    EXPECT_TRUE(state.dsn.isEmpty());
    input.autoStart = true;
    EXPECT_TRUE(logon.AutoLogin(input).loggedOn);
    // The table stays empty, whereas LogonFromWindow adds the company row for the same input.
    odbc::Recordset rows = db->connection().query(QStringLiteral("SELECT * FROM tsparameters"));
    EXPECT_FALSE(rows.next());
}

TEST_F(DataSourceLogon, ASchemaThatIsNoIdentifierEndsTheAutomaticLogonWithAnError)
{
    input.autoStart = true;
    input.platform = DatabasePlatform::Oracle;
    input.database = QStringLiteral("vtx;drop");
    // The schema error must come back in the result, not as an exception, so that an unattended
    // start can report it as its reason.
    const ServerLogon::AutoLoginResult result = logon.AutoLogin(input);
    EXPECT_FALSE(result.loggedOn);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_TRUE(result.error->contains(QStringLiteral("not a plain identifier")));
}

class LogonValues : public ::testing::Test
{
protected:
    // The folder is declared before key and store because members are built in that order and both
    // need its path. Both files lie there, so the user's own settings and password are left alone.
    LogonValues()
        : key(QString::fromLatin1(kLogonKey), dir.filePath(QStringLiteral("registry.ini")))
        , store(secrets::PasswordStore::atFile(dir.filePath(QStringLiteral("logon.password"))))
    {
    }

    QTemporaryDir dir;
    settings::RegistryKey key;
    secrets::PasswordStore store;
};

TEST_F(LogonValues, AFirstStartGivesTheDefaults)
{
    EXPECT_EQ(ReadLogonSettings(key, store), LogonSettings{});
}

TEST_F(LogonValues, ASavedPasswordLivesInTheStoreAndNeverInTheRegistry)
{
    LogonSettings values = ValidInput(QStringLiteral("/var/log/vtx"));
    values.platform = DatabasePlatform::Oracle;
    values.database = QStringLiteral("VTX");
    values.savePassword = true;
    values.autoStart = true;
    values.password = QStringLiteral("geheim-123");
    SaveLogonSettings(key, store, values);
    EXPECT_EQ(ReadLogonSettings(key, store), values);
    // Asking with the default "x" and getting empty text shows that the value exists and is blank;
    // a missing value would give "x".
    EXPECT_EQ(key.readString(QStringLiteral("PWD"), QStringLiteral("x")), QString());
    // Searches the raw file, which would also find the password under some other value name.
    QFile hive(key.hiveFile());
    ASSERT_TRUE(hive.open(QIODevice::ReadOnly));
    EXPECT_FALSE(hive.readAll().contains("geheim"));

    values.savePassword = false;
    values.autoStart = false;
    // The password is still in values, so it is savePassword being off that must remove the copy
    // stored earlier.
    SaveLogonSettings(key, store, values);
    EXPECT_FALSE(store.read().has_value());
    EXPECT_TRUE(ReadLogonSettings(key, store).password.isEmpty());
}

class LoginWindow : public ::testing::Test
{
protected:
    // Widgets need a QApplication, and it has to exist before the first window is built; once for
    // the whole suite is enough.
    static void SetUpTestSuite() { vtxtest::EnsureApplication<QApplication>("test_serverlogon"); }
};

TEST_F(LoginWindow, AFirstStartShowsTheDefaults)
{
    frmLogin window;
    window.LoadSettings(LogonSettings{});
    EXPECT_EQ(window.windowTitle(), "Login - Ostrel Tarvex - Server Application");
    EXPECT_EQ(window.ComboPlatform->currentText(), "Microsoft SQL Server");
    EXPECT_EQ(window.txtconnection->text(), "cn=<MyComponent>, o=<MyRoot>");
    EXPECT_EQ(window.txtlog->text(), QDir::tempPath() + "/");
    EXPECT_FALSE(window.ChkAutoLogin->isChecked());
    // Auto Login depends on a saved password, and the defaults do not save one, so the box is
    // disabled as well as clear.
    EXPECT_FALSE(window.ChkAutoLogin->isEnabled());
    EXPECT_EQ(window.Label2->text(), "Database ");
    EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);
}

TEST_F(LoginWindow, OracleShowsTheSchemaAndAutoLoginFollowsSavePassword)
{
    LogonSettings stored = ValidInput(QStringLiteral("/logs"));
    stored.platform = DatabasePlatform::Oracle;
    stored.savePassword = true;
    stored.autoStart = true;
    frmLogin window;
    window.LoadSettings(stored);
    EXPECT_EQ(window.Label2->text(), "Schema ");
    EXPECT_EQ(window.txtdatabase->toolTip(), "The Oracle Ostrel Tarvex database schema.");
    EXPECT_TRUE(window.ChkAutoLogin->isEnabled());
    // Clearing Save Password must both untick and disable Auto Login; otherwise a logon without a
    // password could be left set to start by itself.
    window.ChkSavePass->setChecked(false);
    EXPECT_FALSE(window.ChkAutoLogin->isChecked());
    EXPECT_FALSE(window.ChkAutoLogin->isEnabled());

    // Stays empty unless the closing signal arrives, so the test can tell a missing signal from
    // one with default values.
    std::optional<LogonSettings> saved;
    bool cancelled = false;
    QObject::connect(&window, &frmLogin::closing, [&](const LogonSettings &values) { saved = values; });
    QObject::connect(&window, &frmLogin::cancelPressed, [&] { cancelled = true; });
    // Typed after loading, so finding it in the saved values shows that they are read from the
    // window at closing and are not the ones loaded before.
    window.txtdsn->setText(QStringLiteral("typed"));
    window.show();
    window.close();
    ASSERT_TRUE(saved.has_value()) << "the close box saves the typed values";
    EXPECT_EQ(saved->dsn, "typed");
    EXPECT_EQ(saved->platform, DatabasePlatform::Oracle);
    EXPECT_FALSE(cancelled) << "closing is not cancelling";
}

} // namespace
