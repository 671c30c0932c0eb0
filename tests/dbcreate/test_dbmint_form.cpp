// The window "Create Database and DSN" on Qt's offscreen platform: its checks when the focus
// leaves an empty box, the checks of Create, the script chooser, and a run on a worker thread.

#include "dbcreate/formrunner.h"
#include "dbcreate/frmmain.h"

#include "tests/dbcreate/dbmintsupport.h"
#include "tests/dbcreate/recordingboxes.h"
#include "tests/fixtures/app/testapplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace dbcreate;
using dbmint_test::RecordingBoxes;

namespace {

// Holds one window per test, with boxes that record instead of blocking. The tests move the focus
// and click as a user would, then read the recorded messages, the focus and the request that
// Create handed over.
class Form : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { vtxtest::EnsureApplication<QApplication>("test_dbmint_form"); }

    void SetUp() override
    {
        window.show();
        window.activateWindow();
        // Qt gives the keyboard focus to a widget of the active window, so without this wait the
        // focus assertions would depend on how fast the window comes up.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        connect();
        // Each test starts in the password box, which has no check, with no warning shown.
        ASSERT_EQ(QApplication::focusWidget(), window.txtServer);
        // The text lets the focus leave the server box without a warning. Clearing it afterwards
        // triggers no check, because the focus is already in the password box.
        window.txtServer->setText("x");
        FocusInto(window.txtPassword);
        window.txtServer->clear();
        ASSERT_TRUE(boxes.shown.isEmpty());
    }

    void connect()
    {
        // Keeps the latest request. While `requested` is empty, Create has not accepted the boxes.
        QObject::connect(&window, &frmMain::createRequested,
                         [this](const DbCreateRequest &request) { requested = request; });
    }

    void FocusInto(QWidget *widget)
    {
        // Processing events here lets work that the focus change queued finish before the test
        // looks at the focus or the messages.
        widget->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // The key goes to whichever widget has the focus at that moment, so repeated calls walk the
    // window's real tab chain.
    void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    void FillAll()
    {
        // Each value has a blank at both ends, and "Plan Db" one inside as well, so a test can
        // tell trimming from removing blanks.
        window.txtServer->setText(" /srv/vtx ");
        window.txtDatabase->setText(" Plan Db ");
        window.txtUser->setText(" planner ");
        window.txtPassword->setText(" pw ");
        window.txtScriptFile->setText(" /opt/vtx/sqlite.sql ");
        window.txtDsn->setText(" VTX ");
    }

    // Declared before the window, which holds a pointer to it: members are destroyed in reverse
    // order, so the boxes outlive the window.
    RecordingBoxes boxes;
    frmMain window{&boxes};
    std::optional<DbCreateRequest> requested;
};

TEST_F(Form, OpensWithBothStepsTickedAndEveryBoxEmpty)
{
    EXPECT_EQ(window.windowTitle(), "Create Database and DSN");
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.size(), QSize(349, 408));
    EXPECT_TRUE(window.CheckDatabase->isChecked());
    EXPECT_TRUE(window.CheckDSN->isChecked());
    EXPECT_TRUE(window.txtScriptFile->isEnabled());
    EXPECT_TRUE(window.cmdBrowse->isEnabled());
    EXPECT_TRUE(window.txtDsn->isEnabled());
    for (QLineEdit *box : {window.txtServer, window.txtDatabase, window.txtUser, window.txtPassword,
                           window.txtScriptFile, window.txtDsn})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window.cmdCreate->text(), "&Create");
    EXPECT_EQ(window.cmdCancel->text(), "Cl&ose");
    EXPECT_EQ(window.FrameLogon->title(), "Logon Info");
    EXPECT_EQ(window.txtDsn->parentWidget(), window.FrameLogon);
    // The pixel values follow from the design units: 1920 twips / 15 = 128 for the left edge, 240
    // / 15 = 16 for the top, 1935 / 15 = 129 for the width and 345 / 15 = 23 for the height.
    EXPECT_EQ(window.txtScriptFile->geometry(), QRect(128, 16, 129, 23)) << "places in twips, 15 to a pixel";

    // The tab order of the design.
    FocusInto(window.txtServer);
    // The boxes with a check must hold text here, or a failed check would hold the focus and break
    // the walk. The password box has no check and stays empty.
    window.txtServer->setText("srv");
    window.txtDatabase->setText("db");
    window.txtUser->setText("user");
    window.txtScriptFile->setText("s.sql");
    window.txtDsn->setText("dsn");
    QStringList visited;
    // Ten steps from the server box reach each of the ten other controls once, and stop before the
    // chain wraps round.
    for (int i = 0; i < 10; ++i) {
        Tab();
        visited.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited.join(' '), "txtDatabase txtUser txtPassword CheckDatabase txtScriptFile cmdBrowse CheckDSN "
                                 "txtDsn cmdCreate cmdCancel");
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Form, CreateDsnHidesTheWholeCaptionOfItsFrame)
{
    // QGroupBox keeps its own initStyleOption() protected, so the test fills the option by hand.
    // The style then computes the caption's rectangle from the title, alignment and font it is
    // given.
    QStyleOptionGroupBox option;
    option.initFrom(window.FrameLogon);
    option.text = window.FrameLogon->title();
    option.textAlignment = window.FrameLogon->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect caption = window.FrameLogon->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                     QStyle::SC_GroupBoxLabel, window.FrameLogon);
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_TRUE(window.CheckDSN->geometry().contains(caption))
        << "no letter of \"Logon Info\" shows beside the check box";
    // Covering the caption by geometry is not enough: without a filled background the letters
    // would show through the check box.
    EXPECT_TRUE(window.CheckDSN->autoFillBackground());
}

// The window keeps a flag that a failed check flips. Trace: the server box fails with the flag
// clear, so the flag is set and the focus held; it fails again with the flag set, so the flag is
// cleared and the focus moves on to the database box; that box fails with the flag clear and holds
// again.
TEST_F(Form, EveryOtherFailedCheckHoldsTheFocus)
{
    FocusInto(window.txtServer);
    Tab();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "SQL Server cannot be Empty.");
    EXPECT_EQ(boxes.shown[0].title, "Database Creation Utility");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(QApplication::focusWidget(), window.txtServer) << "the first failed check holds the focus";

    Tab();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text, "SQL Server cannot be Empty.");
    EXPECT_EQ(QApplication::focusWidget(), window.txtDatabase) << "the second one lets it go";

    // Database fails now: the flag is clear again, so it holds.
    Tab();
    ASSERT_EQ(boxes.shown.size(), 3);
    EXPECT_EQ(boxes.shown[2].text, "Database cannot be Empty.");
    EXPECT_EQ(QApplication::focusWidget(), window.txtDatabase);
}

// A check that passes leaves the flag alone. The database box fails and sets it, then passes once
// it holds "db"; the user box fails next, finds the flag still set, clears it and lets the focus
// go on to the password box.
TEST_F(Form, TheHoldFlagIsSharedByTheBoxes)
{
    FocusInto(window.txtDatabase);
    Tab(); // held in the database box
    ASSERT_EQ(QApplication::focusWidget(), window.txtDatabase);
    window.txtDatabase->setText("db");
    Tab(); // leaves: no check fails
    ASSERT_EQ(QApplication::focusWidget(), window.txtUser);
    Tab(); // the user box fails, and the flag set by the database box lets it go
    EXPECT_EQ(boxes.texts(), (QStringList{"Database cannot be Empty.", "User Name cannot be Empty."}));
    EXPECT_EQ(QApplication::focusWidget(), window.txtPassword);
}

TEST_F(Form, ChecksTheScriptAndDataSourceBoxesWithTheirOwnTexts)
{
    FocusInto(window.txtScriptFile);
    FocusInto(window.CheckDSN); // a check box causes the check
    ASSERT_EQ(boxes.texts(), QStringList{"SQLScript File cannot be Empty."});
    EXPECT_EQ(QApplication::focusWidget(), window.txtScriptFile);

    // This empties the record but not the window's hold flag, which the script box has just set.
    // The data-source box therefore lets the focus go when it fails, and the test compares its
    // text alone.
    boxes.shown.clear();
    window.txtScriptFile->setText("s.sql");
    FocusInto(window.txtDsn);
    FocusInto(window.txtServer);
    // Create warns about the same box with a period at the end, so the two texts must stay
    // separate.
    EXPECT_EQ(boxes.texts(), QStringList{"System DSN Name cannot be Empty"}) << "no period for the data source";
}

TEST_F(Form, ThePasswordAndTheButtonsRunNoCheck)
{
    FocusInto(window.txtPassword);
    FocusInto(window.txtServer);
    EXPECT_TRUE(boxes.shown.isEmpty()) << "the password may be empty";

    // The server box is empty on each round, so a check would show its warning here. A move to a
    // check box does run the check, a move to one of these buttons does not.
    for (QPushButton *button : {window.cmdBrowse, window.cmdCreate, window.cmdCancel}) {
        FocusInto(window.txtServer);
        FocusInto(button);
        EXPECT_TRUE(boxes.shown.isEmpty()) << button->objectName().toStdString();
    }
}

TEST_F(Form, EnteringABoxSelectsItsText)
{
    window.txtDatabase->setText("Planning");
    // With the selection cleared first, a selection seen later can come only from entering the
    // box.
    window.txtDatabase->deselect();
    FocusInto(window.txtDatabase);
    QApplication::processEvents();
    EXPECT_EQ(window.txtDatabase->selectedText(), "Planning");
    window.txtPassword->setText("secret");
    FocusInto(window.txtPassword);
    QApplication::processEvents();
    EXPECT_TRUE(window.txtPassword->hasSelectedText());
}

TEST_F(Form, TheStepTicksEnableTheirBoxes)
{
    // Both steps start ticked, so the first click unticks and the second ticks again. click() also
    // emits clicked(), as a user's press does, where setChecked() would not.
    window.CheckDatabase->click();
    EXPECT_FALSE(window.txtScriptFile->isEnabled());
    EXPECT_FALSE(window.cmdBrowse->isEnabled());
    // The label keeps its look; the step's tick governs the box and the browse button.
    EXPECT_TRUE(window.lblFilePath->isEnabled());
    window.CheckDatabase->click();
    EXPECT_TRUE(window.txtScriptFile->isEnabled());
    EXPECT_TRUE(window.cmdBrowse->isEnabled());

    window.CheckDSN->click();
    EXPECT_FALSE(window.txtDsn->isEnabled());
    window.CheckDSN->click();
    EXPECT_TRUE(window.txtDsn->isEnabled());
}

// Each step fills the box the step before was refused for: with "x" in the server box, the
// database box becomes the first empty one. The password box is passed over, as it may be empty.
TEST_F(Form, CreateChecksTheBoxesInOrderAndPutsTheFocusIntoTheFirstEmptyOne)
{
    struct Step
    {
        QLineEdit *fill;
        const char *warning;
        QLineEdit *focus;
    };
    const Step steps[] = {
        {nullptr, "SQL Server cannot be Empty.", window.txtServer},
        {window.txtServer, "Database cannot be Empty.", window.txtDatabase},
        {window.txtDatabase, "User Name cannot be Empty.", window.txtUser},
        {window.txtUser, "SQLScript File cannot be Empty.", window.txtScriptFile},
        {window.txtScriptFile, "System DSN Name cannot be Empty.", window.txtDsn},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.warning);
        if (step.fill)
            step.fill->setText("x");
        boxes.shown.clear();
        // click() does not move the focus to the button. When Create then moves it, the box it
        // leaves is already filled or has no check, so the one recorded warning is Create's own.
        window.cmdCreate->click();
        EXPECT_EQ(boxes.texts(), QStringList{step.warning});
        EXPECT_EQ(QApplication::focusWidget(), step.focus);
        EXPECT_FALSE(requested.has_value());
    }
    window.txtDsn->setText("   ");
    boxes.shown.clear();
    window.cmdCreate->click();
    EXPECT_EQ(boxes.texts(), QStringList{"System DSN Name cannot be Empty."}) << "blanks count as empty";
}

// The blank inside "Plan Db" survives while the outer ones go. The password is trimmed like the
// rest: " pw " arrives as "pw".
TEST_F(Form, CreateHandsOverTrimmedValuesAndTheTicks)
{
    FillAll();
    window.cmdCreate->click();
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_TRUE(requested.has_value());
    EXPECT_EQ(requested->ServerName, "/srv/vtx");
    EXPECT_EQ(requested->DatabaseName, "Plan Db");
    EXPECT_EQ(requested->UserName, "planner");
    EXPECT_EQ(requested->PassWord, "pw");
    EXPECT_EQ(requested->SqlScript, "/opt/vtx/sqlite.sql");
    EXPECT_EQ(requested->DSNName, "VTX");
    EXPECT_TRUE(requested->CreateDb);
    EXPECT_TRUE(requested->CreateDsn);
}

TEST_F(Form, CreateSkipsTheBoxesOfUntickedStepsAndTakesAnEmptyPassword)
{
    window.txtServer->setText("srv");
    window.txtDatabase->setText("db");
    window.txtUser->setText("user");
    // One click unticks each step, so the empty script and data-source boxes must no longer stop
    // Create.
    window.CheckDatabase->click();
    window.CheckDSN->click();
    window.cmdCreate->click();
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_TRUE(requested.has_value());
    EXPECT_FALSE(requested->CreateDb);
    EXPECT_FALSE(requested->CreateDsn);
    EXPECT_EQ(requested->PassWord, "");
}

TEST_F(Form, TheScriptChooserOpensInTheToolsFolderAndACancelKeepsTheBox)
{
    QFileDialog *dialog = window.CommonDialogSelectSQLFile;
    EXPECT_EQ(dialog->windowTitle(), "Choose SQL Script File");
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Sql Files (*.sql)"});
    EXPECT_EQ(dialog->defaultSuffix(), "sql");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);

    QTemporaryDir folder;
    const QString script = folder.filePath("planning tables.sql");
    ASSERT_TRUE(dbmint_test::WriteFile(script, {}));

    window.txtScriptFile->setText("typed.sql");
    // The click returns while the dialog is still open, so the test can drive the dialog from here
    // without a timer.
    window.cmdBrowse->click();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(QCoreApplication::applicationDirPath()).absolutePath());
    dialog->reject();
    EXPECT_EQ(window.txtScriptFile->text(), "typed.sql");

    window.cmdBrowse->click();
    dialog->setDirectory(folder.path());
    dialog->selectFile(script);
    // accept() is a protected slot of QFileDialog, so it is called by name through the
    // meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    EXPECT_EQ(window.txtScriptFile->text(), script);
}

TEST_F(Form, ARunGoesOnAWorkerAndItsMessagesComeUpOnTheWindowsThread)
{
    QTemporaryDir folder;
    const QString script = folder.filePath("one.sql");
    ASSERT_TRUE(dbmint_test::WriteFile(script, "CREATE TABLE tstables (tablename varchar(20));\n"));
    // An empty file is enough for the second run, which needs a database of that name to be there
    // already.
    ASSERT_TRUE(dbmint_test::WriteFile(folder.filePath("exists.db"), {}));

    FormRunner runner(window, {"", qEnvironmentVariable("PATH"), folder.path()});
    // The spy must exist before Create is clicked, so that no early end of the run is missed.
    QSignalSpy finished(&runner, &FormRunner::runFinished);
    window.txtServer->setText(folder.path());
    window.txtDatabase->setText("planning.db");
    window.txtUser->setText("nobody");
    window.txtScriptFile->setText(script);
    window.CheckDSN->click();
    window.cmdCreate->click();
    // Checked before the event loop runs again: the window has to be locked by the time the click
    // returns, or a second click could start another run.
    EXPECT_TRUE(window.IsBusy());
    EXPECT_FALSE(window.isEnabled());
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(window.close()) << "a run in progress keeps the window";
    // wait() runs this thread's event loop, which the worker's messages need to come up here.
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(finished.takeFirst().at(0).toBool());
    EXPECT_FALSE(window.IsBusy());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    // The whole run gives a single message: the lines of the steps done, joined into one summary.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Database 'planning.db' created on the Server '%1'\n\n"
                                                  "Tables inserted into the database 'planning.db'\n\n")
                                       .arg(folder.path()));
    EXPECT_EQ(boxes.shown[0].thread, QThread::currentThread());

    // A second run of the open window, on a database that is there: the question comes up
    // on the window's thread as well, and No runs nothing.
    window.txtDatabase->setText("EXISTS.DB");
    window.cmdCreate->click();
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_EQ(boxes.questions.size(), 1);
    EXPECT_EQ(boxes.questions[0].thread, QThread::currentThread());
    EXPECT_EQ(boxes.questions[0].title, "Database Creation");
    EXPECT_EQ(boxes.shown.size(), 1) << "nothing was done, so no summary";
}

TEST_F(Form, RealMessageBoxesCarryTheTitleTheIconAndTheAnswer)
{
    WidgetMessageBoxes real(&window);
    struct Seen
    {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool yesIsDefault = false;
    };
    // A real message box blocks its caller in an event loop of its own, so the answer must be
    // queued before the box is opened. The zero timer fires inside that loop, copies what the box
    // shows, and then clicks. `seen` is captured by reference and must live until then.
    const auto answer = [](Seen &seen, QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [&seen, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Read before the click, which closes the box and lets the blocked call return.
            seen = {box->windowTitle(), box->text(), box->icon(),
                    box->defaultButton() == box->button(QMessageBox::Yes)};
            box->button(button)->click();
        });
    };

    Seen question;
    answer(question, QMessageBox::Yes);
    EXPECT_TRUE(real.AskYesNo("Database Creation", "Do you still want to Create Tables in this Database?"));
    EXPECT_EQ(question.title, "Database Creation");
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_TRUE(question.yesIsDefault);
    answer(question, QMessageBox::No);
    EXPECT_FALSE(real.AskYesNo("Database Creation", "again?"));

    Seen warning;
    answer(warning, QMessageBox::Ok);
    real.Show(MessageIcon::Exclamation, kToolTitle, "SQL Server cannot be Empty.");
    EXPECT_EQ(warning.title, "Database Creation Utility");
    EXPECT_EQ(warning.text, "SQL Server cannot be Empty.");
    EXPECT_EQ(warning.icon, QMessageBox::Warning);

    Seen failure;
    answer(failure, QMessageBox::Ok);
    real.Show(MessageIcon::None, kToolTitle, "Database Creation Failed x");
    EXPECT_EQ(failure.icon, QMessageBox::NoIcon);
}

} // namespace
