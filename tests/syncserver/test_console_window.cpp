// The console window over a real planning database (SQLite), offscreen: the tree,
// grid and details, the unsaved-settings question, the copy buttons, the menus and
// the close guard.

#include "syncserver/frmaboutvtx.h"
#include "syncserver/frmconsole.h"
#include "syncserver/frmschedule.h"
#include "syncserver/logonsettings.h"
#include "syncserver/serverconsole.h"
#include "syncserver/serverjournal.h"
#include "syncserver/serverlogon.h"

#include "tests/fixtures/app/testapplication.h"
#include "tests/fixtures/db/testdatabase.h"
#include "tests/syncserver/fakes.h"

#include "platform/odbc/recordset.h"
#include "platform/settings/registrykey.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

using namespace syncserver;
using syncserver::testing::CopyStartingParts;
using syncserver::testing::FixedTableUse;

namespace {

// Records every message and question; answers questions from a script (No when the
// script is empty) and may act while a question is open.
class ScriptedPrompter : public LogonPrompter
{
public:
    // The icon is ignored, so a test can check the text of a message but not its kind.
    void Show(const QString &text, Icon) override { shown << text; }
    bool AskYesNo(const QString &text) override
    {
        // Noted before anything else happens, so a test sees the question even when it is answered
        // with No.
        asked << text;
        // Runs before the answer is chosen. The code that asked then gets its answer in a world
        // that has already changed, which is how the close test lets a run attach while the
        // question is open.
        if (whileAsking)
            whileAsking();
        // With no answer left the reply is No, so a question that a test did not expect changes
        // nothing by itself; it still shows up in asked.
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QStringList shown;
    QStringList asked;
    // Used from the front, one for each question. Answers left over stay for the next question, so
    // a test has to queue exactly as many as it expects to use.
    std::deque<bool> answers;
    std::function<void()> whileAsking;
};

const QString kUiKeyPath = QString::fromLatin1(kUiKey);
const QString kLogonKeyPath = QString::fromLatin1(kLogonKey);
const QString kSettingsQuestion = QStringLiteral("Settings are changed. Do you want to save?");
const QString kCloseQuestion = QStringLiteral("Are you sure you want to close the Application?");

// Gives each test its own planning database, registry file and log directory, with the server's
// parts wired to them. The clock, the launcher, the queue and the starter come from
// CopyStartingParts; as a base class it is built before the members below that use them. Nothing
// is opened here: a test can still change the logon, the rows or the registry values before it
// calls Open().
class ConsoleWindow : public ::testing::Test, protected CopyStartingParts
{
protected:
    // Widgets need a QApplication before the first of them is created. The ScheduleEditor tests
    // inherit this and run it for their own suite.
    static void SetUpTestSuite() { vtxtest::EnsureApplication<QApplication>("test_console_window"); }

    // The logon is filled in after journal and console were built with it. They have to see these
    // later values, as the Oracle test does when it changes the logon just before opening.
    ConsoleWindow()
    {
        planning = vtxtest::TestDatabase::create(odbc::Engine::SQLite);
        planning->loadPlanningScript();
        logon.dsn = planning->registerDataSource();
        logon.userName.clear();
        logon.password.clear();
        logon.logDirectory = dir.path();
        logon.companyNumber = 812;
        hive = dir.filePath(QStringLiteral("registry.ini"));
        // DAY runs on Monday, Wednesday and Friday: changed data at 08:00, the full table every 2
        // hours and again at 18:30.
        Execute("INSERT INTO tssyncschedule (csch, dsca, rtyp, sttm, smet, rint, rinu, rmet, entm, emet) "
                "VALUES ('DAY', 'Office hours', -42, '08:00:00', 1, 2, 2, 0, '18:30:00', 0)");
        // NIGHT runs every day without repeats: the full table at 22:00 and changed data at 23:00.
        Execute("INSERT INTO tssyncschedule (csch, dsca, rtyp, sttm, smet, rint, rinu, rmet, entm, emet) "
                "VALUES ('NIGHT', 'Nights', 1, '22:00:00', 0, 0, 1, 0, '23:00:00', 1)");
        // The one table with settings. Its in-use mark is set as if a copy had been cut short, so
        // that the reset at the start has something to clear.
        Execute("INSERT INTO tstables (tablename, reqd, lutm, filterflag, csch, in_use) "
                "VALUES ('tssoc200', 1, '2026-03-02 09:15:00', 95, 'DAY', 1)");
    }

    // The window was given console, journal and prompter, so it has to go before these members do.
    // A test that deletes the window itself must set the pointer to null first.
    ~ConsoleWindow() override { delete window; }

    void Execute(const char *sql) { planning->connection().execute(QString::fromLatin1(sql), odbc::Dialect::Native); }

    qint32 Count(const char *sql)
    {
        odbc::Recordset rows = planning->connection().query(QString::fromLatin1(sql), odbc::Dialect::Native);
        rows.next();
        return rows.integer(1).value;
    }

    // Each call makes a new key object over the same file. A test can thus write values before
    // Open() and read what the window saved after it is gone.
    settings::RegistryKey UiKey() const { return settings::RegistryKey(kUiKeyPath, hive); }
    settings::RegistryKey LogonKey() const { return settings::RegistryKey(kLogonKeyPath, hive); }

    // Opens the console as the server does after its logon, and shows its window.
    frmConsole &Open()
    {
        console.Open();
        // The close guard counts from here: with this one handler the window may ask to close, and
        // a second one stands for a running copy.
        journal.HandlerCreated(); // the console's own handler
        window = new frmConsole(console, journal, logon, prompter, UiKey(), LogonKey());
        window->show();
        // Clicks and column widths need a window that is on screen and laid out, so nothing goes
        // on before it is exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }

    // Finds a node by its exact text at any depth of the tree. The texts have to be unique; if
    // none matches, the expectation fails and the result is null.
    QTreeWidgetItem *Node(const QString &text)
    {
        const QList<QTreeWidgetItem *> found =
            window->TreeTables->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.value(0);
    }

    void Click(const QString &nodeText)
    {
        QApplication::processEvents(); // lay out what the last action showed
        QTreeWidgetItem *node = Node(nodeText);
        // The rectangle of a node that is scrolled out of view lies outside the viewport, and a
        // click there would hit nothing.
        window->TreeTables->scrollToItem(node);
        // A real mouse click, not a change of the current item, so the window's own handling of
        // node clicks runs.
        QTest::mouseClick(window->TreeTables->viewport(), Qt::LeftButton, {},
                          window->TreeTables->visualItemRect(node).center());
    }

    void DoubleClickGridRow(int row)
    {
        QApplication::processEvents();
        // Column 0 is hidden and has no width to click on, so the click goes to column 1. Rows
        // count from 0 within the grid as it is shown now.
        const QRect cell = window->GridInfo->visualRect(window->GridInfo->model()->index(row, 1));
        QWidget *viewport = window->GridInfo->viewport();
        // The events follow the order of a real double-click: a full click first, then the second
        // press as a double-click, then its release.
        QTest::mousePress(viewport, Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell.center());
    }

    // The texts of one column from top to bottom. Column 0 can be read too: it is hidden but holds
    // the table codes.
    QStringList GridColumn(int column) const
    {
        QStringList cells;
        for (int row = 0; row < window->GridInfo->rowCount(); ++row)
            cells << window->GridInfo->item(row, column)->text();
        return cells;
    }

    // Asks whether each widget itself was hidden, which does not depend on the state of the window
    // around it. Both halves must agree: grid gone and details there.
    bool ShowsDetails() const { return window->GridInfo->isHidden() && !window->FrameDetails->isHidden(); }

    QTemporaryDir dir;
    QString hive;
    std::unique_ptr<vtxtest::TestDatabase> planning;
    // The clock is read at each call, so a test that changes clock.now moves the time for journal
    // and console together.
    ServerJournal journal{logon, [this] { return clock(); }};
    FixedTableUse tableUse;
    // Takes journal and tableUse from above. Members are built in the order they are declared, so
    // this line has to stay below both.
    ServerConsole console{logon, journal, starter, tableUse, [this] { return clock(); }};
    ScriptedPrompter prompter;
    // Null until Open() runs, so the helpers that use it must come after that call.
    frmConsole *window = nullptr;
};

TEST_F(ConsoleWindow, StartsOnTheGridOfEveryTableWithTheRegistryDefaults)
{
    frmConsole &console = Open();
    EXPECT_EQ(console.windowTitle(), "Ostrel Tarvex - Server Application Console");
    EXPECT_FALSE(console.GridInfo->isHidden());
    EXPECT_TRUE(console.FrameDetails->isHidden());
    // One row for each table, though the database holds settings for only one of them.
    ASSERT_EQ(console.GridInfo->rowCount(), 19);
    EXPECT_EQ(GridColumn(5), QStringList(19, QStringLiteral("------")));
    // Rows count from 0 and table ids from 1, so row 11 is table 12.
    EXPECT_EQ(console.GridInfo->item(11, 1)->text(), "Service Orders");
    EXPECT_EQ(console.GridInfo->item(11, 2)->text(), "Yes");
    EXPECT_EQ(console.GridInfo->item(11, 3)->text(), "DAY");
    EXPECT_EQ(console.GridInfo->item(0, 2)->text(), "No");
    EXPECT_EQ(console.GridInfo->item(0, 4)->text(), "No Update Yet");
    EXPECT_EQ(console.CurrentTable(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE in_use <> 0"), 0) << "in-use marks are reset at start";

    // No UI key yet: the design size at 0, 0; pane ratio 0.4; both monitors off;
    // Auto Login disabled while the password is not saved.
    EXPECT_EQ(console.pos(), QPoint(0, 0));
    // The same size is saved as 7710 by 10635 when the window closes: 514 and 709 pixels times 15,
    // height first.
    EXPECT_EQ(console.size(), QSize(709, 514));
    EXPECT_DOUBLE_EQ(console.PaneRatio(), 0.4);
    EXPECT_FALSE(console.mSync->isChecked());
    EXPECT_FALSE(console.mSerial->isChecked());
    EXPECT_FALSE(console.mLogin->isEnabled());
    EXPECT_EQ(console.StatusPanes[0]->text(), dir.path());
    EXPECT_EQ(console.StatusPanes[1]->text(), "VTX");
    EXPECT_EQ(console.StatusPanes[1]->toolTip(), "Connected to Database : VTX");
    EXPECT_EQ(console.StatusPanes[2]->text(), "812");
    EXPECT_EQ(console.StatusPanes[3]->text(), "Auto Sync : OFF");
    EXPECT_EQ(console.StatusPanes[4]->text(), "Serial Sync : OFF");
}

TEST_F(ConsoleWindow, TheGridShowsEveryNameWholeAndTheStatusPanesTakeTheirShares)
{
    frmConsole &console = Open();
    // Lets the layout finish; before that the column widths would still be provisional.
    QApplication::processEvents();
    const QFontMetrics cellFont = console.GridInfo->fontMetrics();
    for (int row = 0; row < console.GridInfo->rowCount(); ++row) {
        const QString name = console.GridInfo->item(row, 1)->text();
        // Strictly smaller, so a name that just fills its column already fails.
        EXPECT_LT(cellFont.horizontalAdvance(name), console.GridInfo->columnWidth(1)) << name.toStdString();
    }
    const QHeaderView *header = console.GridInfo->horizontalHeader();
    // Starts at 1 because the code column is hidden and its width is 0.
    for (int column = 1; column < console.GridInfo->columnCount(); ++column) {
        const QString heading = console.GridInfo->horizontalHeaderItem(column)->text();
        EXPECT_LT(header->fontMetrics().horizontalAdvance(heading), header->sectionSize(column))
            << heading.toStdString();
    }
    EXPECT_EQ(console.GridInfo->verticalScrollBar()->maximum(), 0) << "every table's row shows";

    // The log directory's pane takes 55 % of the window at start and 40 % after a resize.
    const auto share = [&console](int pane) {
        // In percent of the window's width, which is how the panes' sizes are defined.
        return console.StatusPanes[static_cast<std::size_t>(pane)]->width() * 100.0 / console.width();
    };
    EXPECT_NEAR(share(0), 55, 0.5);
    EXPECT_NEAR(share(1), 15, 0.5);
    console.resize(900, 600);
    QApplication::processEvents();
    // At 40 % the five panes add up to the whole width, 40 + 4 * 15 = 100, so the last one still
    // fits and is visible.
    EXPECT_NEAR(share(0), 40, 0.5);
    for (int pane = 1; pane < 5; ++pane)
        EXPECT_NEAR(share(pane), 15, 0.5) << pane;
    EXPECT_TRUE(console.StatusPanes[4]->isVisible());
}

TEST_F(ConsoleWindow, ARowOfNoTableIsSkippedWithAnAlert)
{
    // Added before Open(), because the alert comes from reading the list at the start.
    Execute("INSERT INTO tstables (tablename, reqd, in_use) VALUES ('tsxyz999', 1, 0)");
    frmConsole &console = Open();
    EXPECT_TRUE(journal.AlertBox().Text().contains("tsxyz999")) << journal.AlertBox().Text().toStdString();
    EXPECT_EQ(console.GridInfo->item(11, 2)->text(), "Yes") << "the other rows are read";
}

TEST_F(ConsoleWindow, AnOracleSchemaNameMustBeAPlainIdentifier)
{
    logon.platform = DatabasePlatform::Oracle;
    logon.database = QStringLiteral("vtx; DROP TABLE tstables");
    // Here console is the server's part, not a window. Opening fails with a LogonError, and the
    // seeded row is still there afterwards, so no part of the name ran as a statement.
    EXPECT_THROW(console.Open(), LogonError);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables"), 1);
}

TEST_F(ConsoleWindow, TheRegistryTurnsTheMonitorsOnAndPlacesTheWindow)
{
    // All values are written before Open(), which hands the keys to the window.
    settings::RegistryKey ui = UiKey();
    // The last two numbers are height and width in units of 1/15 pixel: 9000 / 15 = 600 and 12000
    // / 15 = 800.
    ui.writeString(QStringLiteral("Screen"), QStringLiteral(" 1500, 750, 9000, 12000"));
    ui.writeInt(QStringLiteral("Timer"), 1);
    ui.writeInt(QStringLiteral("Table Queue Timer"), 1);
    ui.writeInt(QStringLiteral("Pane Ratio"), 25);
    // Of these, 0 and 150 are out of range and the fifth is missing, so the shares become 10, 20,
    // 20, 30, 20, the numbers compared below.
    ui.writeString(QStringLiteral("Grid Cols"), QStringLiteral(" 10, 0, 150, 30"));
    settings::RegistryKey logonKey = LogonKey();
    // Auto Login can be used only while the password is saved, so both values are needed for the
    // menu item to be enabled and checked.
    logonKey.writeInt(QStringLiteral("Save Pass"), 1);
    logonKey.writeInt(QStringLiteral("Auto Start"), 1);

    frmConsole &console = Open();
    EXPECT_EQ(console.size(), QSize(800, 600));
    EXPECT_TRUE(console.mSync->isChecked());
    EXPECT_TRUE(console.mSerial->isChecked());
    EXPECT_TRUE(console.mLogin->isEnabled());
    EXPECT_TRUE(console.mLogin->isChecked());
    // The local reference named console hides the fixture's member; this-> reaches the server's
    // part instead of the window.
    EXPECT_TRUE(this->console.SyncMonitorRunning());
    EXPECT_TRUE(starter.SerialCopying());
    EXPECT_EQ(console.StatusPanes[3]->text(), "Auto Sync : ON");
    EXPECT_DOUBLE_EQ(console.PaneRatio(), 0.25);
    const double gridWidth = console.GridInfo->viewport()->width();
    const std::vector<int> shares{10, 20, 20, 30, 20};
    // Grid columns run one ahead of the shares, because column 0 is the hidden code: column 2 has
    // shares[1]. Column 1 is checked apart since it does not keep its share.
    for (int column = 2; column <= 5; ++column)
        EXPECT_NEAR(console.GridInfo->columnWidth(column), gridWidth * shares[column - 1] / 100, 1.0) << column;
    EXPECT_GT(console.GridInfo->columnWidth(1), gridWidth * shares[0] / 100) << "widened to show the table names";
    EXPECT_EQ(console.GridInfo->columnWidth(0), 0) << "the code column is hidden";
    EXPECT_TRUE(journal.MessageBox().Text().contains("Auto Sync is turned ON"));
    EXPECT_TRUE(journal.MessageBox().Text().contains("Serial Sync is turned ON"));
}

TEST_F(ConsoleWindow, DraggingTheSplitterStopsAtATenthAndNineTenths)
{
    frmConsole &console = Open();
    auto *splitter = console.findChild<QSplitter *>();
    ASSERT_TRUE(splitter);
    // QSplitter numbers handles by the widget to their right, so handle 1 is the one between the
    // tree and the right pane.
    QSplitterHandle *handle = splitter->handle(1);
    // The target is measured from the handle, not from the window: -2000 pulls far past the left
    // edge and 5000 far past the right one.
    const auto drag = [&](int to) {
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 10));
        QTest::mouseMove(handle, QPoint(to, 10));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(to, 10));
    };
    drag(-2000);
    EXPECT_DOUBLE_EQ(console.PaneRatio(), 0.1);
    // The ratio applies to the width without the handle, and a pixel of rounding is allowed.
    EXPECT_NEAR(splitter->sizes()[0], 0.1 * (splitter->width() - splitter->handleWidth()), 1.0);
    // Wide enough that a tenth still holds the right pane's controls.
    console.resize(3000, console.height());
    QApplication::processEvents();
    drag(5000);
    EXPECT_DOUBLE_EQ(console.PaneRatio(), 0.9);
    EXPECT_NEAR(splitter->sizes()[0], 0.9 * (splitter->width() - splitter->handleWidth()), 1.0);
    // From nine tenths, moving left by half the left pane ends near 0.45, well between the stops.
    // It shows that the handle still moves freely after it has hit both ends.
    drag(-splitter->sizes()[0] / 2);
    EXPECT_GT(console.PaneRatio(), 0.1);
    EXPECT_LT(console.PaneRatio(), 0.9);
}

TEST_F(ConsoleWindow, TreeGridAndDetailsFollowEachOther)
{
    frmConsole &console = Open();
    // A group node narrows the grid to its own tables; this group has a single one, table 16.
    Click(QStringLiteral("Planned Activity Data"));
    EXPECT_EQ(console.GridRange(), std::make_pair(16, 16));
    EXPECT_EQ(GridColumn(1), QStringList{"Planned Activities"});

    // A table node shows its details.
    Click(QStringLiteral("Service Orders"));
    EXPECT_TRUE(ShowsDetails());
    EXPECT_EQ(console.CurrentTable(), 12);
    EXPECT_EQ(console.lblTableCode->text(), "tssoc200");
    EXPECT_EQ(console.lblTableDesc->text(), "Service Orders");
    EXPECT_TRUE(console.CheckAutoSync->isChecked());
    EXPECT_EQ(console.ComboSchedule->currentText(), "DAY");
    EXPECT_EQ(console.lblInfoCaption[0]->text(), "Begin  at ");
    EXPECT_EQ(console.lblInfoValue[0]->text(), "08:00 AM");
    // smet is 1 in the DAY schedule, so the first sync copies changed data, while emet 0 gives the
    // full table for the last one.
    EXPECT_EQ(console.lblInfoMethod[0]->text(), "with Changed Data sync ");
    EXPECT_EQ(console.lblInfoValue[1]->text(), "2  Hours");
    EXPECT_EQ(console.lblInfoValue[2]->text(), "06:30 PM");
    EXPECT_EQ(console.lblInfoMethod[2]->text(), "with Full Table sync ");
    EXPECT_EQ(console.lblRecurrence->text(), "Recurs on Monday, Wednesday, Friday");
    ASSERT_EQ(console.TSConfig->count(), 2);
    // The Filters tab is hidden and shown, not removed and added, so count() stays 2 and the
    // visibility has to be asked for.
    EXPECT_TRUE(console.TSConfig->isTabVisible(1));
    EXPECT_EQ(console.TSConfig->tabText(1), "Filters");
    EXPECT_EQ(console.TSConfig->currentIndex(), 0);
    EXPECT_EQ(console.FrameOrderStatus->title(), "Service Order Status");
    EXPECT_EQ(console.OptionStatus[1]->text(), "Exclude Closed Orders");
    // Follows from the stored flag 95, which is 127 without bit 32 and belongs to option 1.
    EXPECT_TRUE(console.OptionStatus[1]->isChecked());

    Click(QStringLiteral("Service Order Activities"));
    EXPECT_EQ(console.FrameOrderStatus->title(), "Service Order Activities Status");
    EXPECT_EQ(console.OptionStatus[2]->text(), "Exclude Costed and Closed Activities");
    EXPECT_EQ(console.lblLastSync->text(), "No Update Yet");
    Click(QStringLiteral("Skills"));
    EXPECT_FALSE(console.TSConfig->isTabVisible(1)) << "only orders and activities have filters";

    // A group click shows its grid again and re-reads the list; a status reported
    // since shows at that redraw.
    Execute("UPDATE tstables SET reqd = 0 WHERE tablename = 'tssoc200'");
    journal.UpdateSyncStatus(13, SyncFailed);
    Click(QStringLiteral("Service Order Data"));
    EXPECT_FALSE(console.GridInfo->isHidden());
    EXPECT_EQ(GridColumn(0), (QStringList{"tssoc200", "tssoc205", "tssoc206", "tssoc210"}));
    EXPECT_EQ(GridColumn(2)[0], "No");
    // The group's rows are tables 12 to 15, so table 13 is row 1 here and no longer row 12.
    EXPECT_EQ(GridColumn(5)[1], "Failed");

    // A double-click on a row opens that table and selects its node.
    DoubleClickGridRow(2);
    EXPECT_TRUE(ShowsDetails());
    EXPECT_EQ(console.CurrentTable(), 14);
    EXPECT_EQ(console.TreeTables->currentItem()->text(0), "Service Execution Assignments");

    // Collapsing a group shows its grid without reading the list again.
    Execute("UPDATE tstables SET reqd = 1 WHERE tablename = 'tssoc200'");
    Node(QStringLiteral("Service Order Data"))->setExpanded(false);
    EXPECT_FALSE(console.GridInfo->isHidden());
    EXPECT_EQ(GridColumn(2)[0], "No");
}

TEST_F(ConsoleWindow, TheSaveQuestionIsAskedOncePerNodeClick)
{
    frmConsole &console = Open();
    Click(QStringLiteral("Skills"));
    // The click on the node armed the check and this makes a difference to find. Both are needed
    // for the question to come.
    console.CheckAutoSync->setChecked(true);
    Click(QStringLiteral("Service Types"));
    EXPECT_EQ(prompter.asked, QStringList{kSettingsQuestion});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE tablename = 'tsmdm130'"), 0) << "No saves nothing";

    // The check that ran disarmed it: further actions ask nothing until the next node click.
    console.CheckAutoSync->setChecked(true);
    // A copy button runs the same check as leaving the node does. It uses up the arming, so the
    // next change and the two actions after it pass without a question.
    console.cmdFullTable->click();
    EXPECT_EQ(prompter.asked.size(), 2) << "the click on Service Types armed it again";
    console.CheckAutoSync->setChecked(false);
    console.cmdFullTable->click();
    console.mRefresh->trigger();
    EXPECT_EQ(prompter.asked.size(), 2);

    // Details opened by a double-click are never armed.
    Click(QStringLiteral("Master Data"));
    // Row 3 of this group is table 4. The details open without a click on the node, which is what
    // would have armed the check.
    DoubleClickGridRow(3);
    ASSERT_TRUE(ShowsDetails());
    EXPECT_EQ(console.CurrentTable(), 4);
    console.CheckAutoSync->setChecked(!console.CheckAutoSync->isChecked());
    Click(QStringLiteral("Common Data"));
    EXPECT_EQ(prompter.asked.size(), 2);

    // Yes saves the change.
    Click(QStringLiteral("Addresses"));
    console.CheckAutoSync->setChecked(true);
    // The text is typed, not picked from the list, so saving has to work from the box's text.
    console.ComboSchedule->setEditText(QStringLiteral("NIGHT"));
    prompter.answers = {true};
    Click(QStringLiteral("Calendars"));
    EXPECT_EQ(prompter.asked.size(), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE tablename = 'tccom130' AND reqd = 1 AND csch = 'NIGHT' "
                    "AND in_use = 0"),
              1);
    // Saving also loads the chosen schedule into the list in memory; no refresh is needed to see
    // it.
    EXPECT_EQ(this->console.Tables()[19].schedule.description, "Nights");
}

TEST_F(ConsoleWindow, AFilterFlagOutsideTheOptionsCountsAsAChange)
{
    // 63 has bits 0 to 5 set and bit 6 clear, which matches none of the three options.
    Execute("INSERT INTO tstables (tablename, reqd, filterflag, in_use) VALUES ('tssoc210', 0, 63, 0)");
    frmConsole &console = Open();
    Click(QStringLiteral("Service Order Activities"));
    for (QRadioButton *option : console.OptionStatus)
        EXPECT_FALSE(option->isChecked());
    EXPECT_TRUE(console.CheckStatus[5]->isChecked()) << "the hidden boxes hold the flag bit by bit";
    EXPECT_FALSE(console.CheckStatus[6]->isChecked());
    prompter.answers = {true};
    Click(QStringLiteral("Service Orders"));
    EXPECT_EQ(prompter.asked, QStringList{kSettingsQuestion});
    // With no option chosen the flag to save is 0, and that differs from the stored 63. So the
    // table counts as changed though nobody touched it, and Yes stores the 0.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE tablename = 'tssoc210' AND filterflag = 0"), 1);

    // Choosing an option stores its flag.
    console.OptionStatus[2]->setChecked(true);
    console.cmdSave->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE tablename = 'tssoc200' AND filterflag = 79"), 1);
}

TEST_F(ConsoleWindow, PickingAScheduleShowsItAndEmptyingItRemovesIt)
{
    frmConsole &console = Open();
    Click(QStringLiteral("Service Orders"));
    const int night = console.ComboSchedule->findText(QStringLiteral("NIGHT"));
    ASSERT_GE(night, 0);
    console.ComboSchedule->setCurrentIndex(night);
    // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test
    // sends it itself.
    emit console.ComboSchedule->activated(night);
    EXPECT_EQ(console.lblScheduleDesc->text(), "Nights");
    EXPECT_EQ(console.lblInfoValue[0]->text(), "10:00 PM");
    EXPECT_EQ(console.lblRecurrence->text(), "Recurs Everyday");
    EXPECT_EQ(this->console.Tables()[12].scheduleCode, "DAY") << "nothing changes before Save";

    console.ComboSchedule->setEditText(QString());
    console.cmdSave->click();
    // An emptied box is stored as an empty text, and the list in memory drops the whole schedule,
    // not just its code.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tstables WHERE tablename = 'tssoc200' AND csch = ''"), 1);
    EXPECT_EQ(this->console.Tables()[12].schedule, ScheduleRecord{});
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join('|').toStdString();
}

TEST_F(ConsoleWindow, CopyButtonsStartCopiesAndQueuedTablesShowBold)
{
    frmConsole &console = Open();
    Click(QStringLiteral("Service Orders"));
    console.cmdOnlyChanged->click();
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(launcher.launched[0].tableId, 12);
    // 2 stands for changed data, the same number the schedule monitor passes on for such a copy.
    EXPECT_EQ(launcher.launched[0].method, 2);
    EXPECT_EQ(launcher.launched[0].taskId, -1);

    // With Serial Sync on, the copy waits in the queue and its table shows bold.
    queue.SetWaitingChanged(
        [&](std::int32_t tableId, bool waiting) { console.HandleBoldingOfVtxTree(tableId, waiting); });
    console.mSerial->trigger();
    EXPECT_EQ(console.StatusPanes[4]->text(), "Serial Sync : ON");
    console.cmdFullTable->click();
    // Still the one launch from before: the new copy waits and does not start.
    EXPECT_EQ(launcher.launched.size(), 1u);
    EXPECT_TRUE(Node(QStringLiteral("Service Orders"))->font(0).bold());
    // The groups above a waiting table turn bold too, up to the root, so it can be noticed while
    // the group is closed. Groups without a waiting table stay as they are.
    EXPECT_TRUE(Node(QStringLiteral("Service Order Data"))->font(0).bold());
    EXPECT_TRUE(Node(QStringLiteral("Tarvex Data"))->font(0).bold());
    EXPECT_FALSE(Node(QStringLiteral("Master Data"))->font(0).bold());

    // Serial Sync off drops the waiting copy without starting it.
    console.mSerial->trigger();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(launcher.launched.size(), 1u);
    EXPECT_FALSE(Node(QStringLiteral("Tarvex Data"))->font(0).bold());
    EXPECT_TRUE(journal.MessageBox().Text().contains("Serial Sync is turned OFF"));

    // A run that cannot be started is said in the alert box.
    launcher.failNext = true;
    console.cmdFullTable->click();
    EXPECT_TRUE(journal.AlertBox().Text().contains("could not be started"));
}

TEST_F(ConsoleWindow, TheMonitorStartsScheduledCopiesWhileAutoSyncIsOn)
{
    // One minute before the DAY schedule's first sync; Monday is among its days.
    clock.now = QDateTime(QDate(2026, 3, 2), QTime(7, 59)); // a Monday
    Open();
    // The test calls the tick itself and sets the clock, so it neither waits for a timer nor
    // depends on the real time.
    console.SyncMonitorTick();
    EXPECT_TRUE(launcher.launched.empty());
    clock.now = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
    console.SyncMonitorTick();
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(launcher.launched[0].tableId, 12);
    EXPECT_EQ(launcher.launched[0].method, 2) << "the first sync copies changed data";

    // The menu item switches the monitor on at the first trigger and off at the second.
    window->mSync->trigger();
    EXPECT_TRUE(console.SyncMonitorRunning());
    EXPECT_EQ(window->StatusPanes[3]->text(), "Auto Sync : ON");
    window->mSync->trigger();
    EXPECT_FALSE(console.SyncMonitorRunning());
    EXPECT_TRUE(journal.MessageBox().Text().contains("Auto Sync is turned OFF"));
}

TEST_F(ConsoleWindow, TheCloseGuardRefusesWhileACopyRuns)
{
    frmConsole &console = Open();
    console.mSync->trigger();
    // The second handler beside the console's own. The guard refuses at once, without asking the
    // question.
    journal.HandlerCreated(); // a data-copy run attaches
    EXPECT_EQ(console.txtRefCount->text(), "2");
    EXPECT_FALSE(console.close());
    EXPECT_TRUE(console.isVisible());
    EXPECT_EQ(prompter.shown.last(), "One or More Data Copy Jobs are in Progress\r\nCannot close Application!");
    EXPECT_TRUE(prompter.asked.isEmpty());
    // The menu's Exit goes through the same guard as closing the window, so a second message
    // appears.
    console.mExit->trigger();
    EXPECT_TRUE(console.isVisible());
    EXPECT_EQ(prompter.shown.size(), 2);

    // A run that attaches while the question is open still stops the close, and the
    // schedule monitor goes back to running.
    journal.HandlerReleased();
    prompter.answers = {true};
    // The answer is Yes, but the count is 2 again by the time it arrives. The handlers are
    // therefore checked once before the question and once after it.
    prompter.whileAsking = [&] { journal.HandlerCreated(); };
    EXPECT_FALSE(console.close());
    EXPECT_EQ(prompter.asked, QStringList{kCloseQuestion});
    EXPECT_EQ(prompter.shown.size(), 3);
    // Refusing at this late point must leave the monitor as it was, or scheduled copies would stop
    // although the window stays open.
    EXPECT_TRUE(this->console.SyncMonitorRunning());

    // No keeps the window.
    journal.HandlerReleased();
    prompter.whileAsking = nullptr;
    // No answers are left, so the prompter says No.
    EXPECT_FALSE(console.close());
    EXPECT_TRUE(console.isVisible());

    // Yes closes it and keeps the window values.
    Click(QStringLiteral("Skills"));
    prompter.answers = {true};
    EXPECT_TRUE(console.close());
    // Cleared before the delete, so that the fixture's destructor does not delete the window a
    // second time.
    window = nullptr;
    delete &console;
    const settings::RegistryKey ui = UiKey();
    EXPECT_EQ(ui.readInt(QStringLiteral("Current Table")), 7);
    EXPECT_EQ(ui.readInt(QStringLiteral("Timer")), 1);
    EXPECT_EQ(ui.readInt(QStringLiteral("Table Queue Timer")), 0);
    EXPECT_EQ(ui.readInt(QStringLiteral("Pane Ratio")), 40);
    // Height and width in units of 1/15 pixel again: 514 * 15 = 7710 and 709 * 15 = 10635.
    EXPECT_EQ(ui.readString(QStringLiteral("Screen")), " 0, 0, 7710, 10635");
    EXPECT_EQ(ParseGridCols(ui.readString(QStringLiteral("Grid Cols"))), (GridColumnShares{20, 20, 20, 20, 20}));
    // The console's own handler has been released as well: 1, 2, 1, 2, 1 and now 0.
    EXPECT_EQ(journal.LiveHandlers(), 0);
    // The log lands in the temporary directory because the fixture set it as the logon's log
    // directory.
    QFile log(dir.filePath(QStringLiteral("MessageBoxLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Auto Sync is turned ON"));
}

TEST_F(ConsoleWindow, ClearingAuditTablesWaitsForCopiesOfOrders)
{
    frmConsole &console = Open();
    Execute("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('ORD1', '2026-03-01 10:00:00', 'U')");
    // Has to come after Open(), which resets the in-use marks.
    Execute("UPDATE tstables SET in_use = 1 WHERE tablename = 'tssoc200'");
    prompter.answers = {true};
    console.mAudit->trigger();
    EXPECT_EQ(prompter.asked.last(), "Are you sure you want to empty the Audit tables ?");
    // The message names the table whose copy is in the way, and the audit row is still there.
    EXPECT_TRUE(prompter.shown.last().contains("tssoc200")) << prompter.shown.last().toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tssoc200_audit"), 1);

    // Two answers, one for resetting the tables and one for emptying the audit tables. The reset
    // clears the in-use mark, and that lets the second attempt through.
    prompter.answers = {true, true};
    console.mReset->trigger();
    EXPECT_EQ(prompter.shown.last(), "Ostrel Tarvex tables are reset !");
    console.mAudit->trigger();
    EXPECT_EQ(prompter.shown.last(), "Audit tables are emptied !");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tssoc200_audit"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tsfullsyncs WHERE finishtime IS NOT NULL"), 3);
}

TEST_F(ConsoleWindow, AFailedRefreshSaysSoAndLeavesTheGrid)
{
    frmConsole &console = Open();
    // Without this table the list cannot be read, which makes the refresh fail on a connection
    // that still works.
    Execute("DROP TABLE tssyncschedule");
    console.mRefresh->trigger();
    // Two messages: one from the failure itself, not checked for its text, and then the refresh's
    // own.
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[1], "Error during refresh");
    EXPECT_EQ(console.GridInfo->rowCount(), 19);
    // No override cursor may be left behind after the failure, or the whole application would keep
    // showing it.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(ConsoleWindow, AboutBoxSaysThereIsNoSystemInformationTool)
{
    // Set before the box is built, since its version label is checked below. The value belongs to
    // the whole application and stays set for later tests.
    QApplication::setApplicationVersion(QStringLiteral("2.1.0"));
    frmAboutVTX about(prompter);
    EXPECT_EQ(about.windowTitle(), "About " + QApplication::applicationName());
    about.cmdSysInfo->click();
    EXPECT_EQ(prompter.shown, QStringList{"System Information Is Unavailable At This Time"});
    const QList<QLabel *> labels = about.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](const QLabel *label) { return label->text() == "Version 2.1.0"; }));
}

TEST_F(ConsoleWindow, GrabsToAPicture)
{
    frmConsole &console = Open();
    journal.UpdateSyncStatus(12, SyncCompleted);
    journal.MessageBox().Write(QTime(8, 0), QStringLiteral("Service Orders (tssoc200) : Completed"));
    console.mRefresh->trigger();
    // Names the start of the picture files. Without it the pictures are made and compared in
    // memory only, so a normal run leaves no files.
    const QString target = qEnvironmentVariable("VTX_CONSOLE_GRAB");
    QApplication::processEvents();
    const QImage grid = console.grab().toImage();
    Click(QStringLiteral("Service Orders"));
    QApplication::processEvents();
    const QImage details = console.grab().toImage();
    console.mSchedules->trigger();
    QApplication::processEvents();
    const QImage schedules = console.DefineSchedules->grab().toImage();
    EXPECT_FALSE(grid.isNull());
    // The two pictures must differ; equal ones would mean that the click did not switch from grid
    // to details.
    EXPECT_NE(grid, details);
    EXPECT_FALSE(schedules.isNull());
    if (!target.isEmpty()) {
        grid.save(target + QStringLiteral("-grid.png"));
        details.save(target + QStringLiteral("-details.png"));
        schedules.save(target + QStringLiteral("-schedules.png"));
    }
}

// ---------------------------------------------------------------------------
// The schedule editor and the New Schedule dialog

class ScheduleEditor : public ConsoleWindow
{
protected:
    // Builds and loads a new editor on the same database. A second call replaces the first editor,
    // so references to the old one end there.
    frmSchedule &LoadEditor()
    {
        editor = std::make_unique<frmSchedule>(logon, prompter);
        EXPECT_TRUE(editor->Load());
        editor->show();
        return *editor;
    }

    void Choose(const QString &code)
    {
        const int index = editor->ComboSchedule->findText(code);
        ASSERT_GE(index, 0);
        editor->ComboSchedule->setCurrentIndex(index);
        // As with the console's box, setting the index from code does not send activated, so it is
        // sent by hand.
        emit editor->ComboSchedule->activated(index);
    }

    // Monday first and Sunday last, the order of the editor's boxes.
    std::vector<bool> Days() const
    {
        std::vector<bool> days;
        for (const QCheckBox *day : editor->CheckDays)
            days.push_back(day->isChecked());
        return days;
    }

    // A member of the derived class, so it is destroyed before the logon and the prompter it was
    // given.
    std::unique_ptr<frmSchedule> editor;
};

TEST_F(ScheduleEditor, ShowsTheFirstScheduleAndSwitchesItsDays)
{
    frmSchedule &schedule = LoadEditor();
    EXPECT_EQ(schedule.windowTitle(), "Ostrel Tarvex - Synchronization Schedule");
    ASSERT_EQ(schedule.ComboSchedule->count(), 2);
    EXPECT_EQ(schedule.ComboSchedule->currentText(), "DAY");
    EXPECT_EQ(schedule.txtDesc->text(), "Office hours");
    EXPECT_EQ(schedule.DTPickerStart->time(), QTime(8, 0));
    EXPECT_EQ(schedule.DTPickerEnd->time(), QTime(18, 30));
    EXPECT_EQ(schedule.txtInterval->text(), "2");
    EXPECT_EQ(schedule.ComboIntType->currentText(), "Hours");
    EXPECT_EQ(schedule.ComboSMethod->currentText(), "Changed Data");
    EXPECT_EQ(schedule.ComboRMethod->currentText(), "Full Table");
    EXPECT_TRUE(schedule.OptionCustom->isChecked());
    EXPECT_EQ(Days(), (std::vector<bool>{true, false, true, false, true, false, false}));
    EXPECT_TRUE(schedule.CheckDays[1]->isEnabled());
    EXPECT_EQ(schedule.GetDayCode(), -42);

    // Weekdays and back to Custom shows the stored days again.
    schedule.OptionWeekDay->click();
    EXPECT_EQ(Days(), (std::vector<bool>{true, true, true, true, true, false, false}));
    // The boxes show the days of a fixed choice but can be changed only under Custom.
    EXPECT_FALSE(schedule.CheckDays[0]->isEnabled());
    EXPECT_EQ(schedule.GetDayCode(), 5);
    // The stored days return, not the five that Weekdays had just checked, so the editor keeps
    // them apart from the boxes.
    schedule.OptionCustom->click();
    EXPECT_EQ(schedule.GetDayCode(), -42);

    // A schedule stored as Everyday switched to Custom has no day checked.
    prompter.answers = {false};
    Choose(QStringLiteral("NIGHT"));
    EXPECT_TRUE(schedule.OptionEveryDay->isChecked());
    EXPECT_EQ(Days(), std::vector<bool>(7, true));
    schedule.OptionCustom->click();
    // A schedule stored as Everyday has no custom days to return to, so the boxes go from all
    // checked to none and the code becomes 0.
    EXPECT_EQ(Days(), std::vector<bool>(7, false));
    EXPECT_EQ(schedule.GetDayCode(), 0);
}

TEST_F(ScheduleEditor, SavingChecksTheTimesAndStoresTheSchedule)
{
    frmSchedule &schedule = LoadEditor();
    QSignalSpy updated(&schedule, &frmSchedule::ScheduleUpdated);
    // One minute before the first sync at 08:00. The save is refused before ScheduleUpdated is
    // sent.
    schedule.DTPickerEnd->setTime(QTime(7, 59));
    EXPECT_FALSE(schedule.Save());
    EXPECT_EQ(prompter.shown.last(), "Last Sync must be later then First Sync.");
    EXPECT_EQ(updated.count(), 0);

    schedule.DTPickerEnd->setTime(QTime(8, 0)); // equal to the first sync: accepted
    schedule.txtDesc->setText(QStringLiteral("  Mornings "));
    schedule.txtInterval->setText(QStringLiteral("15"));
    schedule.ComboIntType->setCurrentText(QStringLiteral("Minutes"));
    schedule.ComboEMethod->setCurrentText(QStringLiteral("Changed Data"));
    // Custom with no day checked is accepted and stored as rtyp 0, a schedule that does not recur.
    for (QCheckBox *day : schedule.CheckDays)
        day->setChecked(false);
    EXPECT_TRUE(schedule.Save());
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated[0][0].toString(), "DAY");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tssyncschedule WHERE csch = 'DAY' AND dsca = 'Mornings' AND rtyp = 0 "
                    "AND rint = 15 AND rinu = 1 AND emet = 1 AND smet = 1 AND sttm = entm"),
              1);

    // A schedule removed by someone else is not saved, and the editor says so.
    Execute("DELETE FROM tssyncschedule WHERE csch = 'DAY'");
    schedule.txtInterval->setText(QStringLiteral("20"));
    EXPECT_FALSE(schedule.Save());
    // An update that meets no row counts as a failure: the signal count stays at 1, so listeners
    // do not hear of a save that did not happen.
    EXPECT_EQ(prompter.shown.last(), "Schedule Not found!!");
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(ScheduleEditor, UnsavedEditsAreAskedAboutUnlessCancelled)
{
    frmSchedule &schedule = LoadEditor();
    schedule.txtInterval->setText(QStringLiteral("02")); // the texts are compared, not the numbers
    schedule.CheckChangedAndAsk();
    EXPECT_EQ(prompter.asked, QStringList{"Synchronization Schedule is changed. Do you want to save?"});
    // No keeps the edits, so they count as changed again; closing asks once more.
    schedule.close();
    EXPECT_EQ(prompter.asked.size(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tssyncschedule WHERE csch = 'DAY' AND rint = 2"), 1);

    // Replaces the editor, so the reference taken above is no longer valid; the lines below go
    // through editor.
    LoadEditor();
    QSignalSpy closed(editor.get(), &frmSchedule::ScheduleClosed);
    editor->txtDesc->setText(QStringLiteral("Changed"));
    editor->cmdCancel->click();
    EXPECT_EQ(closed.count(), 1);
    // The description was changed, so only the way of closing explains why no question came.
    EXPECT_EQ(prompter.asked.size(), 2) << "Cancel asks nothing";
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(ScheduleEditor, LeavingABoxWithAWrongValueSaysSo)
{
    frmSchedule &schedule = LoadEditor();
    // Spaces alone count as empty.
    schedule.txtDesc->setText(QStringLiteral("   "));
    EXPECT_FALSE(schedule.CheckDescription());
    EXPECT_EQ(prompter.shown.last(), "Fill description");
    schedule.txtInterval->setText(QString());
    EXPECT_FALSE(schedule.CheckInterval());
    EXPECT_EQ(prompter.shown.last(), "Invalid Value");
    // The keys go in one by one, so the box can refuse the letter and the dash. setText, used
    // elsewhere in these tests, would not show that.
    QTest::keyClicks(schedule.txtInterval, QStringLiteral("1x2-"));
    EXPECT_EQ(schedule.txtInterval->text(), "12") << "only digits are typed in";
    EXPECT_TRUE(schedule.CheckInterval());

    // Moving the focus out of a blank description brings it back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&schedule));
    schedule.txtDesc->setFocus();
    schedule.txtDesc->clear();
    schedule.DTPickerStart->setFocus();
    // Polls while events run, because the focus may come back only after setFocus has returned.
    QTRY_VERIFY(schedule.txtDesc->hasFocus());
    EXPECT_EQ(prompter.shown.last(), "Fill description");
}

TEST_F(ScheduleEditor, NewSchedulesAreStoredInUpperCaseOnce)
{
    frmSchedule &schedule = LoadEditor();
    QSignalSpy added(&schedule, &frmSchedule::NewScheduleAdded);
    // The dialog does not know the editor; it hands both texts to this function, whose result
    // tells it whether the schedule was added.
    frmSched dialog(prompter, [&](const QString &code, const QString &description) {
        return schedule.AddSchedule(code, description);
    });
    dialog.show();
    QTest::keyClicks(dialog.txtSchedule, QStringLiteral("o'ne"));
    EXPECT_EQ(dialog.txtSchedule->text(), "O'NE");
    // Spaces and small letters set from code, not typed. The stored code is O'NE all the same, so
    // OK cleans the text itself and does not rely on the typing.
    dialog.txtSchedule->setText(QStringLiteral(" o'ne "));
    dialog.cmdOk->click();
    // The first OK is refused for lack of a description, and the dialog stays usable for a second
    // try.
    EXPECT_EQ(prompter.shown.last(), "Fill description");
    dialog.txtDesc->setText(QStringLiteral(" Quoted code "));
    dialog.cmdOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].toString(), "O'NE");
    // The editor moves to the new schedule at once, with the values every new schedule starts
    // with.
    EXPECT_EQ(schedule.ComboSchedule->currentText(), "O'NE");
    EXPECT_EQ(schedule.txtDesc->text(), "Quoted code");
    EXPECT_TRUE(schedule.OptionEveryDay->isChecked());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tssyncschedule WHERE csch = 'O''NE' AND dsca = 'Quoted code' AND rtyp = 1 "
                    "AND rint = 0 AND rinu = 1 AND sttm = entm"),
              1);

    frmSched again(prompter, [&](const QString &code, const QString &description) {
        return schedule.AddSchedule(code, description);
    });
    // Becomes NIGHT, which exists already. The check thus works on the text in capitals, and two
    // codes cannot differ in letter case alone.
    again.txtSchedule->setText(QStringLiteral("night"));
    again.txtDesc->setText(QStringLiteral("Other nights"));
    again.cmdOk->click();
    EXPECT_EQ(prompter.shown.last(), "A schedule by this name exits. Choose a different name");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tssyncschedule WHERE dsca = 'Other nights'"), 0);
    EXPECT_EQ(added.count(), 1);
}

TEST_F(ScheduleEditor, TabInTheNewScheduleDialogGoesThroughTheBoxesFirst)
{
    // OK is not pressed here, so the function is never called and its result does not matter.
    frmSched dialog(prompter, [](const QString &, const QString &) { return false; });
    // Reads the focus chain directly, so the test does not need an active window.
    EXPECT_EQ(dialog.txtSchedule->nextInFocusChain(), dialog.txtDesc);
    EXPECT_EQ(dialog.txtDesc->nextInFocusChain(), dialog.cmdOk);
}

TEST_F(ScheduleEditor, TheConsoleShowsTheEditorAndRefreshesOnItsEvents)
{
    frmConsole &console = Open();
    console.mSchedules->trigger();
    ASSERT_TRUE(console.DefineSchedules->isVisible());
    EXPECT_EQ(console.DefineSchedules->ComboSchedule->currentText(), "DAY");
    // Unrelated to the schedule being edited: it shows below that a save makes the console read
    // the table list again.
    Execute("UPDATE tstables SET reqd = 0 WHERE tablename = 'tssoc200'");
    console.DefineSchedules->txtInterval->setText(QStringLiteral("3"));
    EXPECT_TRUE(console.DefineSchedules->Save());
    EXPECT_EQ(console.GridInfo->item(11, 2)->text(), "No") << "the save refreshed the console";
    // The unit is still hours, so an interval of 3 becomes 180 minutes in the console's own list
    // too.
    EXPECT_EQ(this->console.Tables()[12].schedule.repeatMinutes, 180);
}

} // namespace
