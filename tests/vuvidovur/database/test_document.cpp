/*
 * Runs the planning document against real database engines, with the dialogs and the ERP client
 * replaced by scripted ones. The first tests cover reading and writing the client ini file. The
 * start-up tests then follow one chain: ini file or child values, logon, settings code, ERP
 * configuration and ERP connection, and check at which step a start ends and what the user was
 * shown. The last group loads seeded orders and activities and checks how they are merged into the
 * chart lists, coloured and refreshed from the ERP. Document, ERP script and dialog counters are
 * shared within a test, so later starts see what earlier ones left.
 */
#include "tests/fixtures/app/testapplication.h"
#include "tests/fixtures/board/seededdocument.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/resources/stringtable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;
using namespace vuvidovur::resources;

using core::OleDateTime;
using vtxtest::ScriptedConnector;
using vtxtest::ScriptedErp;
using vtxtest::SeededDocumentTest;
using vtxtest::WindowEnd;
using vtxtest::WindowStart;

namespace {

// Character 1 separates records and character 2 the fields inside one, both in the stored colour
// lists and in the ERP's answers. Neither can be typed easily, so keys and texts need no escaping.
const QChar kRecord(1);
const QChar kField(2);

// The dispatcher's answers to the start-up dialogs, and what the start-up showed.
struct ScriptedUi : DocumentStartupUi
{
    QString password;
    bool cancelLogin = false;
    bool cancelSettings = false;
    QString chosenPlatform; // what the login dialog's platform list gives back, when set
    QString chosenSetting = QStringLiteral("DISP");
    QString chosenConfigFile;

    int logins = 0;
    int settingDialogs = 0;
    int fileDialogs = 0;
    QStringList messages;
    QList<ClientIniValues> loginValuesShown;

    bool AskLogin(ClientIniValues &values, QString &typed) override
    {
        ++logins;
        // The values are kept as they were offered, before the platform below is changed, and also
        // when the dialog is then cancelled.
        loginValuesShown << values;
        if (cancelLogin)
            return false;
        // The password goes back through its own argument and not through the ini values, which
        // are what gets written to disk.
        typed = password;
        if (!chosenPlatform.isEmpty())
            values.platform = chosenPlatform;
        return true;
    }
    void ShowStartupMessage(const QString &text) override { messages << text; }
    bool ChooseSettingCode(CVuvidovurDoc &document) override
    {
        ++settingDialogs;
        if (cancelSettings)
            return false;
        document.m_settings.seco = chosenSetting;
        // The outcome of the load is not looked at, so the dialog still answers true for a row
        // that cannot be read. The start-up itself has to notice that, which the test with the
        // unreadable settings row relies on.
        document.m_db.LoadSettingCodeDetails(chosenSetting, document.m_settings);
        return true;
    }
    QString ChooseErpConfigFile(const QString &) override
    {
        ++fileDialogs;
        // An empty path, the default, means the user cancelled the file dialog.
        return chosenConfigFile;
    }
};

// A colour list of the settings: each entry the character 1, the key, the character 2 and the
// colour; a character 1 closes the list.
QString ColourList(const QList<QPair<QString, int>> &entries)
{
    // RP1 with 255 and RP with 128 become 1 RP1 2 255 1 RP 2 128 1, where the single 1 and 2 stand
    // for the characters. No entries give just the closing character.
    QString list;
    for (const auto &[key, colour] : entries)
        list += kRecord + key + kField + QString::number(colour);
    return list + kRecord;
}

QString ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty text, so comparing two results does not prove
    // that the file exists.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteAll(const QString &path, const QString &text)
{
    QFile file(path);
    // Opened without text mode, so the line ends reach the disk as given and the \r\n case really
    // tests a carriage return. A failed ASSERT leaves this helper alone, not the test that called
    // it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// --- The client ini file ---

TEST(ClientIni, ReadsKeysAsTheFileHoldsThem)
{
    struct Case
    {
        const char *line;
        ClientIniValues expected;
    };
    // The expected values stand in the order login, dsn, database, setting, platform. Keys match
    // in either case, an unquoted value ends at the first blank, and the last of two equal keys
    // wins. Inside quotes a doubled quote stands for one, so "say ""hi"" = x" reads as say "hi" =
    // x, with the equals sign kept as text.
    const Case cases[] = {
        {"LOGIN=anna", {"anna", {}, {}, {}, {}}},
        {"login   =   anna", {"anna", {}, {}, {}, {}}},
        {"# login = anna", {}},
        {"login = anna maria", {"anna", {}, {}, {}, {}}},
        {"login = \"anna maria\"", {"anna maria", {}, {}, {}, {}}},
        {"dsn = \"say \"\"hi\"\" = x\"", {{}, "say \"hi\" = x", {}, {}, {}}},
        {"platform", {}},
        {"colour = red", {}},
        {"setting = A\nsetting = B", {{}, {}, {}, "B", {}}},
        {"database = db\r\nplatform = 0\r\n", {{}, {}, "db", {}, "0"}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath("vtx.ini");
        WriteAll(path, QString::fromUtf8(c.line));
        ClientIniValues values;
        ASSERT_TRUE(ReadClientIniFile(path, values)) << c.line;
        EXPECT_EQ(values.login, c.expected.login) << c.line;
        EXPECT_EQ(values.dsn, c.expected.dsn) << c.line;
        EXPECT_EQ(values.database, c.expected.database) << c.line;
        EXPECT_EQ(values.setting, c.expected.setting) << c.line;
        EXPECT_EQ(values.platform, c.expected.platform) << c.line;
    }
    // A file that is not there must leave the caller's values alone, not clear them.
    ClientIniValues untouched{"keep", {}, {}, {}, {}};
    EXPECT_FALSE(ReadClientIniFile(dir.filePath("missing.ini"), untouched));
    EXPECT_EQ(untouched.login, "keep");
}

TEST(ClientIni, WritesTheKeyLinesAndEveryValueReadsBackWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vtx.ini");
    // Each of the first four values would be misread without quotes: a blank would cut it short,
    // and an equals sign or a leading # could be taken for syntax. The plain 1 needs none.
    const ClientIniValues values{"anna maria", "Planning DB", "x=y", "#first", "1"};
    ASSERT_TRUE(WriteClientIniFile(path, values));
    // Compared to the last character, including the blank after "# database" and the uneven empty
    // lines, so a change of layout shows up here even if the values still read back.
    EXPECT_EQ(ReadAll(path), "# login\nlogin = \"anna maria\"\n\n# dsn\ndsn = \"Planning DB\"\n\n"
                             "# database \ndatabase = \"x=y\"\n# setting\nsetting = \"#first\"\n"
                             "# platform\nplatform = 1\n");
    ClientIniValues back;
    ASSERT_TRUE(ReadClientIniFile(path, back));
    EXPECT_EQ(back.login, values.login);
    EXPECT_EQ(back.dsn, values.dsn);
    EXPECT_EQ(back.database, values.database);
    EXPECT_EQ(back.setting, values.setting);
    EXPECT_EQ(back.platform, values.platform);
    EXPECT_FALSE(WriteClientIniFile(dir.filePath("no/such/folder/vtx.ini"), values));
}

TEST(ClientIni, AValueWithAControlCharacterLeavesTheFileAsItWas)
{
    // A settings code taken from the database may hold anything; written raw, a line break
    // would give the next start a key of its own choosing.
    QTemporaryDir dir;
    const QString path = dir.filePath("vtx.ini");
    const ClientIniValues kept{"anna", "Planning", "", "DISP", "1"};
    ASSERT_TRUE(WriteClientIniFile(path, kept));
    const QString before = ReadAll(path);
    // Besides line breaks the list holds a tab, an escape character and U+0085, the next-line
    // control, which is C2 85 in UTF-8. The literals are split before B because B is a hex digit
    // and would otherwise become part of the escape.
    const char *values[] = {"DISP\ndsn = Elsewhere", "DISP\r\ndsn = Elsewhere", "DISP\rdsn=x", "A\tB", "A\x1b" "B",
                            "A\xc2\x85" "B"};
    for (const char *value : values) {
        SCOPED_TRACE(value);
        // Pointers to members let one loop put each value into each field, six values times five
        // fields, with the other four fields valid. A refusal can then come only from the field
        // under test.
        for (QString ClientIniValues::*member : {&ClientIniValues::login, &ClientIniValues::dsn,
                                                 &ClientIniValues::database, &ClientIniValues::setting,
                                                 &ClientIniValues::platform}) {
            ClientIniValues changed = kept;
            changed.*member = QString::fromUtf8(value);
            EXPECT_FALSE(WriteClientIniFile(path, changed));
            EXPECT_EQ(ReadAll(path), before);
        }
    }
    ClientIniValues back;
    ASSERT_TRUE(ReadClientIniFile(path, back));
    EXPECT_EQ(back.dsn, "Planning");
    EXPECT_EQ(back.setting, "DISP");
}

// --- Start-up on a real data source ---

class DocumentStartupTest : public SeededDocumentTest
{
protected:
    void SetUp() override
    {
        if (!StartSeeded("test_database_document"))
            return;
        ASSERT_TRUE(workDir.isValid());
        previousDir = QDir::currentPath();
        // vtx.ini is looked for in the current directory, so every test works in a folder of its
        // own and cannot touch a real one.
        QDir::setCurrent(workDir.path());
        dsn = db->registerDataSource();
        ui.password = db->password();
        // The answer carries the arguments as the ERP leaves them: company 812, then 1 for the
        // first day of the week and 4 for the second week value. The planning method below arrives
        // as the return value "2" instead.
        erp.answers["tsintdll400021.get.firstday.week"] = {"tsintdll400021.get.firstday.week(812,1,4)", "0"};
        erp.answers["tsintdll400021.get.planning.method"] = {"tsintdll400021.get.planning.method(812)", "2"};
        // The text after character 1 must be dropped: "P1", the separator and "rest" are expected
        // to end up as P1 in the document.
        erp.answers["tsintdll400021.get.parameter.data"] = {
            QString("tsintdll400021.get.parameter.data(812,\"P1%1rest\")").arg(kRecord), "0"};
        WriteIni(QString("login = %1\ndsn = %2\nsetting = DISP\nplatform = 1\n").arg(db->login(), dsn));
    }
    void TearDown() override
    {
        // The document goes first, while workDir is still the current directory, because it writes
        // its ini file back when it ends. Restored earlier, the previous directory would receive
        // that file.
        document.reset();
        // Empty when SetUp returned before it changed the directory; there is then nothing to
        // restore.
        if (!previousDir.isEmpty())
            QDir::setCurrent(previousDir);
        SeededDocumentTest::TearDown();
    }

    void WriteIni(const QString &text) { WriteAll(workDir.filePath("vtx.ini"), text); }
    void StoreSettingCode(const QString &code)
    {
        // The settings of one code are spread over three tables, so a stored code needs a row in
        // each of them. The other columns keep their defaults.
        for (const char *table : {"tsvtx001", "tsvtx002", "tsvtx003"})
            connection().execute(QString("INSERT INTO %1 (seco) VALUES ('%2')").arg(table, code));
    }

    bool Start(std::optional<ChildStartValues> child = std::nullopt, std::optional<QString> savedPassword = {})
    {
        // Assigning the new document destroys the previous one, which then writes its ini file,
        // all before StartUp reads it. A test that starts twice and writes an ini file in between
        // must therefore reset the document first, or its text is overwritten.
        document =
            std::make_unique<CVuvidovurDoc>(std::make_unique<ScriptedConnector>(erp), ErrorLog(logFolder.path()));
        DocumentStartup startup;
        startup.ui = &ui;
        startup.child = std::move(child);
        startup.savedPassword = std::move(savedPassword);
        startup.loadErpConfig = [this](const QString &path) -> std::optional<ErpConfiguration> {
            // Refused paths are recorded too, so a test sees exactly what was asked for, blanks
            // included. A path outside validConfigFiles counts as a file that cannot be read.
            configPathsLoaded << path;
            if (!validConfigFiles.contains(path))
                return std::nullopt;
            return ErpConfiguration{"Velm.Application", "erp-host"};
        };
        return document->StartUp(startup);
    }

    ChildStartValues Child() const
    {
        ChildStartValues child;
        child.login = db->login();
        child.dsn = dsn;
        child.password = db->password();
        child.platform = "1";
        child.viewNumber = 4;
        child.settingsCode = "CHILD";
        // The blanks around the path are deliberate: the loader must be asked for the trimmed
        // path, since validConfigFiles holds it without them.
        child.erpConfigPath = "  /erp/board.rzc ";
        return child;
    }

    QTemporaryDir workDir;
    QString previousDir;
    QString dsn;
    ScriptedUi ui;
    QStringList validConfigFiles{"/erp/board.rzc"};
    QStringList configPathsLoaded;
};

TEST_P(DocumentStartupTest, AValidStartReadsTheDatabaseAndTheErpAndWritesTheIniBack)
{
    ui.chosenConfigFile = "/erp/board.rzc";
    // No password is passed, so both dialogs must open, although the ini file already names login,
    // data source and settings code.
    ASSERT_TRUE(Start());
    EXPECT_EQ(ui.logins, 1);
    EXPECT_EQ(ui.loginValuesShown[0].dsn, dsn);
    EXPECT_EQ(ui.loginValuesShown[0].setting, "DISP");
    EXPECT_EQ(ui.settingDialogs, 1);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(document->m_db.DbType(), SqlDialect::SqlServer);
    EXPECT_EQ(document->m_nCompany, 812);
    EXPECT_EQ(document->m_erp.GetCompany(), 812);
    EXPECT_EQ(erp.connectedProgIds, QStringList{"Velm.Application"});
    EXPECT_EQ(document->m_strErpHost, "erp-host");
    EXPECT_EQ(document->m_settings.rzpa, "/erp/board.rzc");
    EXPECT_EQ(document->m_nFirstDayOfWeek, 1);
    EXPECT_EQ(document->m_nWeekValue2, 4);
    EXPECT_EQ(document->m_nPlanningMethod, 2);
    EXPECT_EQ(document->m_strParameterData, "P1");
    EXPECT_EQ(document->m_skills.GetCount(), 3);
    EXPECT_EQ(document->m_settingsList.GetCount(), 1);
    EXPECT_TRUE(erp.calls.value(0).startsWith("tsintdll400021.get.firstday.week(812,"));

    const QString written = ReadAll(workDir.filePath("vtx.ini"));
    // The empty line after the dsn is missing from the ini file SetUp wrote, so finding it proves
    // that the file was written anew and not just left in place.
    EXPECT_TRUE(written.contains(QString("dsn = %1\n\n").arg(dsn))) << written.toStdString();
    EXPECT_TRUE(written.contains("setting = DISP\n"));
    EXPECT_FALSE(written.contains("pwd", Qt::CaseInsensitive));
    // Each text contains the empty string, so with an empty password the check would fail for no
    // reason.
    if (!db->password().isEmpty()) {
        EXPECT_FALSE(written.contains(db->password()));
    }
}

TEST_P(DocumentStartupTest, AKeptPasswordWithAValidIniOpensNoDialog)
{
    ui.chosenConfigFile = "/erp/board.rzc";
    StoreSettingCode("DISP");
    // The code is in small letters here and in capitals in the database. It has to be found all
    // the same, and the stored spelling is the one the settings take over.
    WriteIni(QString("login = %1\ndsn = %2\nsetting = disp\nplatform = 1\n").arg(db->login(), dsn));
    ASSERT_TRUE(Start(std::nullopt, db->password()));
    EXPECT_EQ(ui.logins, 0);
    EXPECT_EQ(ui.settingDialogs, 0);
    EXPECT_EQ(document->m_settings.seco, "DISP"); // the code as stored
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
}

TEST_P(DocumentStartupTest, AKeptPasswordThatFailsOrAnUnknownSettingCodeAsksAsUsual)
{
    ui.chosenConfigFile = "/erp/board.rzc";
    StoreSettingCode("DISP");
    if (!db->password().isEmpty()) { // SQLite takes any password
        ASSERT_TRUE(Start(std::nullopt, "not the password"));
        EXPECT_EQ(ui.logins, 1);
        EXPECT_EQ(ui.settingDialogs, 1);
        EXPECT_TRUE(ui.messages.isEmpty()) << "a failed automatic logon shows nothing";
        // It has to go before WriteIni below. Left to the next Start, it would be destroyed after
        // the new ini file was written and put its own values back over setting = NOSUCH.
        document.reset(); // it writes its ini file back
    }

    WriteIni(QString("login = %1\ndsn = %2\nsetting = NOSUCH\nplatform = 1\n").arg(db->login(), dsn));
    ui.logins = 0;
    ui.settingDialogs = 0;
    // The password is right this time, so the login dialog stays shut and the unknown code alone
    // brings up the settings dialog.
    ASSERT_TRUE(Start(std::nullopt, db->password()));
    EXPECT_EQ(ui.logins, 0);
    EXPECT_EQ(ui.settingDialogs, 1);
    EXPECT_EQ(document->m_settings.seco, "DISP");
}

TEST_P(DocumentStartupTest, ThreeFailedLoginsEndTheStartWithTwoRetriesAndOneFinalMessage)
{
    ui.password = "wrong";
    WriteIni("login = nobody\ndsn = NoSuchSource\nplatform = 1\n");
    EXPECT_FALSE(Start());
    EXPECT_EQ(ui.logins, 3);
    // Two failures invite another try with text 59600, and the third ends the start with 59601.
    // The order matters, so the whole list is compared.
    EXPECT_EQ(ui.messages,
              (QStringList{LoadResourceString(59600), LoadResourceString(59600), LoadResourceString(59601)}));
    EXPECT_TRUE(erp.connectedProgIds.isEmpty());
}

TEST_P(DocumentStartupTest, AChildTriesItsValuesThreeTimesWithoutADialog)
{
    ChildStartValues child = Child();
    // The rest of the child's values stay valid, so the data source alone makes the logon fail.
    // The three attempts repeat the same values, as there is no dialog to change them.
    child.dsn = "NoSuchSource";
    EXPECT_FALSE(Start(child));
    EXPECT_EQ(ui.logins, 0);
    EXPECT_EQ(ui.messages.size(), 3);
    EXPECT_EQ(ui.messages.last(), LoadResourceString(59601));
}

TEST_P(DocumentStartupTest, AChildTakesItsViewSettingsCodeAndTrimmedConfigurationPath)
{
    WriteIni(""); // a child never falls back on a missing ini file for its database type
    ASSERT_TRUE(Start(Child()));
    // The counters never go below zero, so a sum of 0 proves that none of the three dialogs
    // opened.
    EXPECT_EQ(ui.logins + ui.settingDialogs + ui.fileDialogs, 0);
    EXPECT_EQ(document->m_db.DbType(), SqlDialect::SqlServer);
    EXPECT_EQ(document->m_settings.seco, "CHILD");
    EXPECT_EQ(document->m_settings.vidt, 4);
    EXPECT_EQ(configPathsLoaded, QStringList{"/erp/board.rzc"});
}

TEST_P(DocumentStartupTest, CancellingADialogEndsTheStart)
{
    ui.cancelLogin = true;
    EXPECT_FALSE(Start());
    ui.cancelLogin = false;
    ui.cancelSettings = true;
    EXPECT_FALSE(Start());
    EXPECT_TRUE(erp.connectedProgIds.isEmpty());
    ui.cancelSettings = false;
    ui.chosenConfigFile.clear(); // no stored path and the file dialog cancelled
    EXPECT_FALSE(Start());
    // The counters run on over the three starts, so 1 also shows that the two cancelled starts
    // ended before they reached the file dialog.
    EXPECT_EQ(ui.fileDialogs, 1);
    EXPECT_TRUE(erp.connectedProgIds.isEmpty());
}

TEST_P(DocumentStartupTest, AnInvalidChosenConfigurationFileEndsTheStartWithItsMessage)
{
    // This path is not in validConfigFiles, so the loader returns nothing for it. Unlike a
    // cancelled dialog, that is reported to the user.
    ui.chosenConfigFile = "/erp/broken.rzc";
    EXPECT_FALSE(Start());
    EXPECT_EQ(ui.messages, QStringList{LoadResourceString(59407)});
    EXPECT_TRUE(erp.connectedProgIds.isEmpty());
}

TEST_P(DocumentStartupTest, AnErpClientThatCannotBeCreatedEndsTheStart)
{
    // The two failures are treated differently: NotAvailable ends the start, while UnknownClass
    // lets it finish without an application.
    erp.connectResult = ErpConnector::NotAvailable;
    EXPECT_FALSE(Start(Child()));
    erp.connectResult = ErpConnector::UnknownClass; // the board goes on without the ERP client
    EXPECT_TRUE(Start(Child()));
}

TEST_P(DocumentStartupTest, AnUnreadableCompanyStopsTheStartBeforeTheErpIsCalled)
{
    // The logon still succeeds. What fails is reading the company afterwards, which has to happen
    // before the ERP connection because the ERP calls carry the company number.
    connection().execute("DELETE FROM tsparameters");
    EXPECT_FALSE(Start(Child()));
    EXPECT_EQ(ui.messages, QStringList{CVuvidovurDoc::DatabaseNotUsableText});
    EXPECT_TRUE(erp.connectedProgIds.isEmpty());
    EXPECT_TRUE(erp.calls.isEmpty());
}

TEST_P(DocumentStartupTest, ADatabaseThatCannotBeSelectedStopsTheStart)
{
    ChildStartValues child = Child();
    // Login, data source and password stay valid, so the start gets past the logon and fails at
    // choosing the database.
    child.database = "no such; database";
    EXPECT_FALSE(Start(child));
    EXPECT_EQ(ui.messages, QStringList{CVuvidovurDoc::DatabaseNotUsableText});
    EXPECT_TRUE(erp.connectedProgIds.isEmpty());
}

TEST_P(DocumentStartupTest, AnUnknownPlatformIsNamedWhereNoDialogAsksForIt)
{
    const auto unknown = [](const QString &platform) {
        return QString("The platform \"%1\" in vtx.ini is not known: 0 stands for Oracle, 1 for Microsoft SQL Server.")
            .arg(platform);
    };
    ui.chosenConfigFile = "/erp/board.rzc";
    // The second half of the loop needs a stored code, so that the platform is the only thing left
    // to stop an automatic logon.
    StoreSettingCode("DISP");
    // Covers a word, a number outside 0 and 1, and an empty value; the message has to quote each
    // one as it stands, the empty one as "".
    for (const QString platform : {"abc", "2", ""}) {
        SCOPED_TRACE(platform.toStdString());
        // A child board has no dialog to ask: its start ends with the reason.
        WriteIni(QString("platform = %1\n").arg(platform));
        ChildStartValues child = Child();
        child.platform = platform;
        // Replacing the whole object clears the messages and counters of the previous round, but
        // also the password and chosen paths, which is why the second half sets them again.
        ui = ScriptedUi();
        erp.connectedProgIds.clear();
        EXPECT_FALSE(Start(child));
        EXPECT_EQ(ui.messages, QStringList{unknown(platform)});
        EXPECT_TRUE(erp.connectedProgIds.isEmpty());
        // Ended here so that its write-back comes before the next WriteIni and not over it; the
        // reset at the end of the loop does the same for the next round.
        document.reset();

        // A kept password logs on without the dialog: the dialog asks for the platform instead.
        WriteIni(QString("login = %1\ndsn = %2\nsetting = DISP\nplatform = %3\n").arg(db->login(), dsn, platform));
        ui = ScriptedUi();
        ui.password = db->password();
        ui.chosenConfigFile = "/erp/board.rzc";
        ui.chosenPlatform = "1";
        ASSERT_TRUE(Start(std::nullopt, db->password()));
        // The message comes once, and then the dialog supplies platform 1, with which the start
        // goes through although the password was right from the outset.
        EXPECT_EQ(ui.messages, QStringList{unknown(platform)});
        EXPECT_EQ(ui.logins, 1);
        EXPECT_EQ(document->m_db.DbType(), SqlDialect::SqlServer);
        document.reset();
    }
}

TEST_P(DocumentStartupTest, AnUnreadableSettingsRowIsNamedBeforeTheDefaultsAreUsed)
{
    ui.chosenConfigFile = "/erp/board.rzc";
    StoreSettingCode("DISP");
    // The stored path is a valid one, so the file dialog expected at the end can only come from
    // the row being given up for the defaults, not from an empty path.
    connection().execute("UPDATE tsvtx003 SET rzpa = '/erp/board.rzc' WHERE seco = 'DISP'");
    // One value the board cannot read: a text in a number column (a column PostgreSQL first
    // has to be told to take texts in, as a hand-edited database might).
    if (db->engine() == odbc::Engine::PostgreSQL)
        connection().execute("ALTER TABLE tsvtx001 ALTER COLUMN vers TYPE varchar(10)");
    connection().execute("UPDATE tsvtx001 SET vers = 'abc' WHERE seco = 'DISP'");
    ASSERT_TRUE(Start());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("The settings \"DISP\" cannot be read (")) << ui.messages[0].toStdString();
    EXPECT_TRUE(ui.messages[0].endsWith("). The board starts with the default settings."));
    EXPECT_EQ(document->m_settings.seco, "DISP");
    EXPECT_EQ(ui.fileDialogs, 1) << "the defaults name no ERP configuration file";
}

// Runs each start-up test once per engine, with the engine's name in the name of the test.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentStartupTest, vtxtest::bothEngines(), vtxtest::engineName);

// --- View loaders, merging, colours and ERP refresh on a seeded database ---

class DocumentDataTest : public SeededDocumentTest
{
protected:
    void SetUp() override
    {
        if (!OpenDocument("test_database_document", ErpLink::Scripted))
            return;
        // With the four selections empty, the window of 11 to 15 March 2024 is what limits the
        // loaded records, so it has to be set before a test loads a view.
        vtxtest::SelectEverythingBetween(document->m_settings, WindowStart(), WindowEnd());
    }

    static QStringList Orders(const CServiceOrderList &list)
    {
        QStringList keys;
        for (const ServiceOrderRec &order : list)
            keys << order.orno;
        return keys;
    }
};

TEST_P(DocumentDataTest, EngineerViewsLoadTheQueueUnlessTheRefreshWindowIsInUse)
{
    // The two engineer views exclude each other in the queue: loading orders fills the order
    // queue, and loading activities fills its own queue and empties the one for orders.
    document->LoadOrdersByEngineer();
    EXPECT_GT(document->m_engineers.GetCount(), 0);
    EXPECT_GT(document->m_queueOrders.GetCount(), 0);

    document->LoadActivitiesByEngineer({});
    EXPECT_GT(document->m_queueActivities.GetCount(), 0);
    EXPECT_EQ(document->m_queueOrders.GetCount(), 0);

    // In the refresh window both queues must end up empty, even though the loads above had just
    // filled them. The configuration view still loads its rows and bars, so the window itself is
    // not what leaves the lists empty.
    document->m_bRefreshWindow = 1;
    document->m_refreshFrom = WindowStart();
    document->m_refreshTo = WindowEnd();
    document->LoadOrdersByEngineer();
    EXPECT_EQ(document->m_queueOrders.GetCount(), 0);
    document->LoadActivitiesByEngineer({});
    EXPECT_EQ(document->m_queueActivities.GetCount(), 0);
    document->LoadOrdersByConfiguration();
    EXPECT_GT(document->m_configurations.GetCount(), 0);
    EXPECT_GT(document->m_ganttOrders.GetCount(), 0);
}

TEST_P(DocumentDataTest, EngineersUseTheRefreshWindowOnceAndOnlyWhenTheyAreReloaded)
{
    document->m_bEngineersUseRefreshWindow = 1;
    document->m_refreshFrom = WindowStart();
    document->m_refreshTo = WindowEnd();
    document->LoadOrdersByEngineer();
    // The load clears the flag itself, so the window applies once and the next load goes back to
    // the normal one.
    EXPECT_EQ(document->m_bEngineersUseRefreshWindow, 0);
    const int engineers = document->m_engineers.GetCount();
    // With reloading switched off the engineers stay as they are, while the orders are still
    // loaded for them.
    document->m_bReloadEngineers = 0;
    document->LoadOrdersByEngineer();
    EXPECT_EQ(document->m_engineers.GetCount(), engineers);
}

TEST_P(DocumentDataTest, MergingAnEngineersOrdersKeepsPlannedStartOrderAndNoTwins)
{
    EmployeeRec anna;
    anna.emno = "E01";
    // These two bars belong to no engineer's list, and each merge has to leave them in place. They
    // stand at 11 and 14 March, 09:00, so the position of O2 between or after them shows where it
    // was inserted.
    ServiceOrderRec early;
    early.orno = "EARLY";
    early.pstm = OleDateTime::fromParts(2024, 3, 11, 9);
    ServiceOrderRec late;
    late.orno = "LATE";
    late.pstm = OleDateTime::fromParts(2024, 3, 14, 9);
    document->m_ganttOrders.Add(early);
    document->m_ganttOrders.Add(late);

    CEmployeeList engineers;
    engineers.Add(anna);
    CVuvidovurDb::OrdersByEngineer lists;
    CServiceOrderList out;
    // What the chart does for the row: read every engineer's orders, then keep the row's.
    auto fillRow = [&] {
        document->GetAssignedOrdersOfEngineers(engineers, lists);
        out = lists.value("E01");
        // Passes a copy, so that out still holds the row's orders for the checks after the call.
        document->KeepAssignedOrders(CServiceOrderList(out));
    };
    fillRow();
    EXPECT_EQ(Orders(out), QStringList{"O2"});
    EXPECT_EQ(Orders(document->m_ganttOrders), (QStringList{"EARLY", "O2", "LATE"}));
    // The same orders merged again must find O2 already there and not add it a second time.
    fillRow();
    EXPECT_EQ(Orders(document->m_ganttOrders), (QStringList{"EARLY", "O2", "LATE"}));

    // A second board moved O2 to after LATE: the bar moves instead of showing twice.
    connection().execute("UPDATE tssoc200 SET pstm = '2024-03-15 08:00:00' WHERE orno = 'O2'");
    fillRow();
    EXPECT_EQ(Orders(document->m_ganttOrders), (QStringList{"EARLY", "LATE", "O2"}));

    // Changes made to the list between merges (an unassigned bar, a bar added by hand) count.
    document->m_ganttOrders.Remove(*out.begin());
    ServiceOrderRec middle;
    middle.orno = "MIDDLE";
    middle.pstm = OleDateTime::fromParts(2024, 3, 12, 9);
    // The list is EARLY, LATE at this point, so the place before the second entry puts MIDDLE
    // between them and keeps the order by planned start.
    document->m_ganttOrders.InsertBefore(std::next(document->m_ganttOrders.Head()), middle);
    fillRow();
    EXPECT_EQ(Orders(document->m_ganttOrders), (QStringList{"EARLY", "MIDDLE", "LATE", "O2"}));
    // 12 March 10:00 is one hour after MIDDLE and two days before LATE, so O2 has to move forward
    // past LATE and stop behind a bar that was added by hand.
    connection().execute("UPDATE tssoc200 SET pstm = '2024-03-12 10:00:00' WHERE orno = 'O2'");
    fillRow();
    EXPECT_EQ(Orders(document->m_ganttOrders), (QStringList{"EARLY", "MIDDLE", "O2", "LATE"}));
}

TEST_P(DocumentDataTest, MergingAnEngineersActivitiesReplacesAMovedLine)
{
    EmployeeRec anna;
    anna.emno = "E01";
    CEmployeeList engineers;
    engineers.Add(anna);
    CVuvidovurDb::ActivitiesByEngineer lists;
    auto fillRow = [&] {
        document->GetAssignedActivitiesOfEngineers(engineers, lists);
        document->KeepAssignedActivities(lists.value("E01"));
    };
    fillRow();
    const int shown = document->m_ganttActivities.GetCount();
    ASSERT_GT(shown, 0);
    fillRow();
    EXPECT_EQ(document->m_ganttActivities.GetCount(), shown);
    // One line of the order moves and the number of bars stays the same, so the old bar was
    // replaced and not joined by a second one.
    connection().execute("UPDATE tssoc206 SET pstm = '2024-03-14 16:00:00' WHERE orno = 'O2' AND acln = 10");
    fillRow();
    EXPECT_EQ(document->m_ganttActivities.GetCount(), shown);
    // Compares just the first and the last start, which is enough to notice a moved bar left at
    // the wrong end of the list.
    EXPECT_EQ(document->m_ganttActivities.begin()->assignmentPstm.days()
                  <= std::prev(document->m_ganttActivities.end())->assignmentPstm.days(),
              true);
}

TEST_P(DocumentDataTest, ColoursFindTheirKeyAsAWholeField)
{
    // RP1 stands before RP on purpose: a search for RP that did not include the field separator
    // would stop at RP1 and give 255 instead of 128. R is the start of two keys but a key itself
    // nowhere, so it gets -1, the value for no colour.
    document->m_settings.csrp = ColourList({{"RP1", 255}, {"RP", 128}, {"MT", 65280}});
    struct Case
    {
        const char *code;
        int colour;
    };
    for (const Case c : {Case{"RP", 128}, Case{"RP1", 255}, Case{"MT", 65280}, Case{"R", -1}, Case{"XX", -1}})
        EXPECT_EQ(document->ServiceTypeColor(c.code), c.colour) << c.code;

    document->m_db.LoadPriorityTimeScales(document->m_priorityTimeScales);
    // The keys are bounds in hours. They are written with DoubleToText because the lookup compares
    // texts, and a different spelling of 2.25 would not be found.
    document->m_settings.cpts = ColourList({{DoubleToText(2.25), 255}, {DoubleToText(8.5), 111}});
    double bound = -1;
    EXPECT_EQ(document->OrderPriorityColor(OleDateTime::null(), bound), -1);
    const OleDateTime now = OleDateTime::fromParts(2024, 3, 11, 8);
    // 09:00 is one hour after now and falls under the 2.25 bound; 13:00 is five hours after and
    // falls under 8.5. The bound that was used comes back in the last argument.
    EXPECT_EQ(document->ActivityPriorityColor(OleDateTime::fromParts(2024, 3, 11, 9), now, bound), 255);
    EXPECT_EQ(bound, 2.25);
    EXPECT_EQ(document->ActivityPriorityColor(OleDateTime::fromParts(2024, 3, 11, 13), now, bound), 111);
    EXPECT_EQ(bound, 8.5);
}

TEST_P(DocumentDataTest, RefreshingActivitiesWritesOnlyThoseTheBoardShows)
{
    // The ERP's list holds O2/10 (shown as a bar) and O2/20 (shown nowhere); each gets new times.
    auto record = [](int acln) {
        // The line number comes first, then four times two hours apart in seconds since 1970. The
        // second, 1710237600, is 12 March 2024 10:00 UTC and is the one expected as the planned
        // start.
        return QStringList{QString::number(acln), "1710230400", "1710237600", "1710244800", "1710252000", "10", "0"}
            .join(kField);
    };
    // The answer repeats the call with the list filled in. Two record characters in a row separate
    // the activities, where the fields inside one are separated by character 2.
    erp.answers["tsintdll400021.Get.All.Activities.Details"] = {
        "tsintdll400021.Get.All.Activities.Details(812,\"O2\", \"" + record(10) + kRecord + kRecord + record(20)
            + "\")",
        "0"};
    EmployeeRec anna;
    anna.emno = "E01";
    CEmployeeList engineers;
    engineers.Add(anna);
    CVuvidovurDb::ActivitiesByEngineer lists;
    document->GetAssignedActivitiesOfEngineers(engineers, lists);
    // Puts O2/10 on the chart before the refresh. Without this step neither activity would be
    // shown and nothing would be written.
    document->KeepAssignedActivities(lists.value("E01"));

    auto stored = [&](int acln) {
        ActivityRec activity;
        activity.orno = "O2";
        activity.acln = acln;
        // Reads the row afresh from the database, so the checks see what was stored and not what
        // the document holds in memory. A result of 1 means the row was found.
        EXPECT_EQ(document->m_db.LoadActivity(activity), 1);
        return activity;
    };
    const ActivityRec untouchedBefore = stored(20);
    ServiceOrderRec order;
    order.orno = "O2";
    document->RefreshActivityListFromErp(order, CVuvidovurDoc::RefreshQueueToo);

    const ActivityRec refreshed = stored(10);
    EXPECT_EQ(refreshed.pstm, TimeToOleDate(1710237600)) << "shown activity written";
    // The ERP's records hold numbers only, so the description has to survive the writing of the
    // new times.
    EXPECT_EQ(refreshed.dsca, "Service");
    const ActivityRec untouched = stored(20);
    EXPECT_EQ(untouched.pstm, untouchedBefore.pstm);
    EXPECT_EQ(untouched.dsca, untouchedBefore.dsca);
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentDataTest, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
