// The frame's option and dialog commands on the real frame over the seeded planning database:
// radio marks and enabled states per view type, Save per view type, Modify and its question,
// the colour procedures, the sort dialog, the custom timescale, the settings-ID dialog, and the
// board's keys, of which none runs two commands and each obeys its menu entry when pressed.

#include "tests/fixtures/app/xvfbdisplay.h"
#include "tests/fixtures/board/queuetable.h"
#include "tests/fixtures/board/seededdocument.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/dlgcustomtimescale.h"
#include "vuvidovur/dialogs/dlgsortunassigned.h"
#include "vuvidovur/dialogs/dlgusersettingsid.h"
#include "vuvidovur/mainwindow/commandkeys.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/optioncommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;

namespace {

using C = COptionCommands;

// The frame shows on an X server of the binary's own, with the keys of the X11 desktops: a
// standard key such as Quit's Ctrl+Q, which the offscreen platform leaves unbound, clashes here
// as it does for a dispatcher.
class OwnXServer : public ::testing::Environment
{
public:
    // A display that does not start fails here, before this process is pointed at it, and
    // googletest runs no test after a fatal failure in an environment's SetUp. The screen of 1600
    // by 1000 leaves room for the frame, which the fixture sizes to 1200 by 800.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_display.Start(error, QStringLiteral("1600x1000x24"))) << error.toStdString();
        m_display.ServeThisProcess();
    }
    void TearDown() override { m_display.Stop(); }

private:
    vtxtest::XvfbDisplay m_display;
};

// The initialiser registers the environment before main runs, which is the reason for the
// variable; nothing reads it. googletest owns the object and deletes it, so it must not be deleted
// here.
[[maybe_unused]] const ::testing::Environment *const g_ownXServer = ::testing::AddGlobalTestEnvironment(new OwnXServer);

// Holds a frame over a freshly opened document, with messages collected instead of shown. Tests
// reach the commands through the frame and compare the settings in memory with the row that
// Stored() reads back.
class OptionCommandsTest : public vtxtest::SeededDocumentTest
{
protected:
    // The order matters: the scripted answer, the open document, the settings and their row, and
    // last the frame, which is built on that document.
    void SetUp() override
    {
        // Set before the document opens, so that the answer is already there for a call made
        // during the opening.
        erp.answers["tsintdll400021.get.parameter.data"] = {
            QStringLiteral("tsintdll400021.get.parameter.data(812,\"h\")"), "0"};
        // When this returns false, frame stays null; the reset in TearDown accepts that.
        if (!OpenDocument("test_optioncommands", ErpLink::Scripted))
            return;
        // A reference, so the ID and the time window below change the settings the document works
        // with, and the row inserted afterwards starts out equal to them.
        UserSettingsRec &settings = document->m_settings;
        settings.seco = QStringLiteral("DISP1");
        vtxtest::SelectEverythingBetween(settings, vtxtest::WindowStart(), vtxtest::WindowEnd());
        // This is the row DISP1 that Stored() reads and that the Save tests update.
        ASSERT_TRUE(document->m_db.Insert(settings));
        frame = std::make_unique<CMainFrame>(*document);
        frame->resize(1200, 800);
        frame->show();
        // Message numbers are collected because a real message box would wait for an answer and
        // hold up the test.
        commands().m_showMessage = [this](int id) { messages << id; };
    }
    void TearDown() override
    {
        // The frame holds on to the document, so it has to go before the base class takes the
        // document down.
        frame.reset();
        SeededDocumentTest::TearDown();
    }

    COptionCommands &commands() { return frame->OptionCommands(); }

    // Reads the row from the database into a new record, so a test sees what was really saved and
    // not what the document merely holds in memory.
    UserSettingsRec Stored()
    {
        UserSettingsRec settings;
        settings.seco = QStringLiteral("DISP1");
        document->m_db.LoadSettingCodeDetails(settings.seco, settings);
        return settings;
    }

    std::unique_ptr<CMainFrame> frame;
    // Numbers of the messages in the order they were asked for. The settings-ID dialog run from
    // the menu reports here too.
    QList<int> messages;
};

// A key and the menu entry it stands for.
struct KeyEntry
{
    QKeySequence key;
    // Null when no menu entry names the key; the tests treat that as a failure.
    QAction *entry;
};

// The board's keys, pressed on the real frame: every key obeys the rule of its menu entry at the
// moment it is pressed, whatever state a menu last left the entry in.
class FrameKeysTest : public OptionCommandsTest
{
protected:
    // The base class goes first because it builds the frame. The timer then keeps firing inside
    // the event loop of a modal message box, which is how a box gets closed while the command that
    // opened it is still waiting.
    void SetUp() override
    {
        OptionCommandsTest::SetUp();
        // A message a command shows is noted and closed, so that a key that runs where it must
        // not ends the test with a difference instead of waiting for an answer.
        QObject::connect(&m_boxCloser, &QTimer::timeout, &m_boxCloser, [this] {
            // The cast gives null for other modal windows, so a dialog such as Find stays open for
            // the test that expects it.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // The text is noted before the box closes, so Board() shows a difference even
                // though the box is gone.
                shownMessages << box->text();
                // No is the answer given, so a question that appears unexpectedly is not agreed
                // to.
                box->done(QMessageBox::No);
            }
        });
        m_boxCloser.start(20);
    }

    // Sends the key as a user would, through the shortcut handling of the active window, instead
    // of triggering the action. An action's enabled state and the frame's own key handling
    // therefore both take part.
    void Press(const QKeySequence &key)
    {
        // Qt runs a window's shortcuts only while that window is active, so without this a key
        // could do nothing and a test that expects nothing would pass for the wrong reason. The
        // assertion below guards the same point.
        QApplication::setActiveWindow(frame.get());
        QWidget &chart = frame->PlanningView().Gantt();
        chart.setFocus();
        ASSERT_EQ(QApplication::activeWindow(), frame.get());
        QTest::keySequence(&chart, key);
        // Delivers what the key left queued before the caller looks at the result.
        QApplication::processEvents();
    }

    // The menu bar's entry of a key that is not the entry's own shortcut: its text names it.
    QAction *EntryNamingKey(const QKeySequence &key)
    {
        // Qt shows the part of an action's text after a tab in the shortcut column without binding
        // the key. Including the tab in the suffix keeps the match exact: for F6 the suffix is a
        // tab and "F6", which an entry ending in a tab and "Ctrl+F6" does not match.
        const QString suffix = u'\t' + key.toString(QKeySequence::NativeText);
        for (QAction *action : frame->menuBar()->findChildren<QAction *>())
            if (action->text().endsWith(suffix))
                return action;
        return nullptr;
    }

    // Every key of the frame with the entry it runs.
    std::vector<KeyEntry> Keys()
    {
        // Keys come from two places: shortcuts set on actions, and separate QShortcut objects that
        // are matched to an entry by its text. A key bound in both places appears twice, which is
        // what the clash test looks for.
        std::vector<KeyEntry> keys;
        // An action with several shortcuts gives one element per shortcut.
        for (QAction *action : frame->findChildren<QAction *>())
            for (const QKeySequence &key : action->shortcuts())
                keys.push_back({key, action});
        for (QShortcut *shortcut : frame->findChildren<QShortcut *>())
            keys.push_back({shortcut->key(), EntryNamingKey(shortcut->key())});
        return keys;
    }

    // What a command could change: the stored settings, the board's view, timescale and last
    // load, the ERP calls, the clipboard and the status panes.
    QStringList Board()
    {
        // The state is flattened to strings so that two snapshots compare with one EXPECT_EQ and a
        // failure prints which part changed. Nine decimals of a day are steps of about 0.09
        // milliseconds, fine enough to tell two loads apart that follow closely.
        const UserSettingsRec stored = Stored();
        // The clipboard can return null, which is handled below as an empty text. Of its contents
        // the formats are compared, not the data.
        const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
        return {QStringLiteral("stored view %1 timescale %2 orders %3 activities %4")
                    .arg(stored.vidt)
                    .arg(stored.vitt)
                    .arg(stored.orpo, stored.acpo),
                QStringLiteral("view %1 timescale %2").arg(frame->m_nViewType).arg(frame->m_nTimescale),
                QStringLiteral("loaded %1").arg(document->m_timeLastRefresh.days(), 0, 'f', 9),
                erp.calls.join(u'|'),
                clipboard ? clipboard->formats().join(u'|') : QString(),
                frame->StatusPaneText(0) + u'|' + frame->StatusPaneText(2),
                shownMessages.join(u'|')};
    }

    // Texts of the message boxes the timer closed. Being part of Board(), a box that pops up
    // counts as a change.
    QStringList shownMessages;

private:
    // Runs until the fixture is destroyed, after TearDown has released the frame; its handler
    // touches the list of texts and not the frame.
    QTimer m_boxCloser;
};

// Writes view type, colour choice and procedure straight into the fields and asks for an update,
// so that the rule is tested without loading a view.
TEST_P(OptionCommandsTest, RadioMarksAndStatesFollowTheViewTypeAndTheProcedure)
{
    const struct
    {
        // crla is the colour choice: 0 status, 2 service type, 1 one of the procedures. prsh picks
        // the procedure and counts only when crla is 1, so the rows with crla 0 and prsh 10 mark
        // no procedure.
        int viewType, crla, prsh;
        // The expected marks and enabled states. In view types 0 and 1 service type is disabled
        // and a crla of 2 marks status instead; view type 6 is the one row where Save is off; Sort
        // is off in 1, 3 and 5.
        bool status, serviceType, serviceTypeEnabled, plannedStart, latestFinish, save, sort;
    } cases[] = {
        {0, 0, 10, true, false, false, false, false, true, true},
        {0, 2, 10, true, false, false, false, false, true, true}, // service type shows as status
        {1, 2, 10, true, false, false, false, false, true, false},
        {2, 2, 10, false, true, true, false, false, true, true},
        {6, 2, 10, false, true, true, false, false, false, true},
        {3, 0, 10, true, false, true, false, false, true, false},
        {2, 1, 10, false, false, true, true, false, true, true},
        {0, 1, 30, false, false, false, false, true, true, true},
        {5, 1, 40, false, false, true, false, false, true, false},
    };
    for (const auto &c : cases) {
        frame->m_nViewType = c.viewType;
        document->m_settings.crla = c.crla;
        document->m_settings.prsh = c.prsh;
        // Needed after the fields change, because writing them does not touch the actions.
        commands().UpdateCommandStates();
        const auto checked = [this](int id) { return commands().Action(id).isChecked(); };
        const auto enabled = [this](int id) { return commands().Action(id).isEnabled(); };
        SCOPED_TRACE(testing::Message() << "view " << c.viewType << " crla " << c.crla << " prsh " << c.prsh);
        EXPECT_EQ(checked(C::ColorByStatus), c.status);
        EXPECT_EQ(checked(C::ColorByServiceType), c.serviceType);
        EXPECT_EQ(enabled(C::ColorByServiceType), c.serviceTypeEnabled);
        EXPECT_EQ(checked(C::ColorByPlannedStart), c.plannedStart);
        EXPECT_EQ(checked(C::ColorByLatestFinish), c.latestFinish);
        // No row selects this procedure, so it must stay unmarked throughout.
        EXPECT_FALSE(checked(C::ColorByPlannedFinish));
        // Worked out here instead of in the table: the last row, crla 1 with prsh 40, is the one
        // where it is marked.
        EXPECT_EQ(checked(C::ColorByEarliestStart), c.crla == 1 && c.prsh == 40);
        EXPECT_EQ(enabled(C::SaveUserSettings), c.save);
        EXPECT_EQ(enabled(C::SortUnassignedView), c.sort);
    }
}

// The stored choice of service type survives a change to a view that cannot show it; the menu
// falls back to the status mark there without the choice being given up by the user.
TEST_P(OptionCommandsTest, ServiceTypeChosenInActivitiesShowsAsStatusInOrders)
{
    frame->ViewAction(CMainFrame::ActivitiesByEngineer).trigger();
    commands().UpdateCommandStates(); // as the menu does when it opens
    commands().Action(C::ColorByServiceType).trigger();
    EXPECT_EQ(document->m_settings.crla, C::ByServiceType);
    EXPECT_TRUE(commands().Action(C::ColorByServiceType).isChecked());
    EXPECT_EQ(frame->ListView().GetHeadingText(0), QStringLiteral("Color - S.Type"));

    // crla is not chosen anew here; the mark moves to status because of the view type alone.
    frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
    commands().UpdateCommandStates();
    EXPECT_TRUE(commands().Action(C::ColorByStatus).isChecked());
    EXPECT_FALSE(commands().Action(C::ColorByServiceType).isChecked());
    EXPECT_FALSE(commands().Action(C::ColorByServiceType).isEnabled());

    commands().Action(C::ColorByLatestFinish).trigger();
    // One command sets both fields: 1 for colouring by procedure and 30 for this procedure. The
    // queue heading then reads Priority whatever the procedure is called in the menu.
    EXPECT_EQ(std::tie(document->m_settings.crla, document->m_settings.prsh), std::make_tuple(1, 30));
    EXPECT_EQ(frame->ListView().GetHeadingText(0), QStringLiteral("Color - Priority"));
    EXPECT_TRUE(commands().Action(C::ColorByLatestFinish).isChecked());
    EXPECT_FALSE(commands().Action(C::ColorByStatus).isChecked());
    // The row still has the value it was inserted with, as nothing has called Save.
    EXPECT_EQ(Stored().crla, 0) << "in memory until saved";
}

// Moves a column in the queue, saves, and checks which of the two order fields changed: orpo for
// the orders queue, acpo for the activities queue, neither for view type 1.
TEST_P(OptionCommandsTest, SaveStoresTheColumnOrderOfTheQueueShown)
{
    const UserSettingsRec defaults;
    const struct
    {
        int viewType;
        bool orders, activities;
    } cases[] = {{0, true, false}, {1, false, false}, {2, false, true}, {6, false, true}};
    frame->m_strActivityViewOrder = "O1"; // the order view type 6 shows
    for (const auto &c : cases) {
        SCOPED_TRACE(c.viewType);
        // Each round starts from the default orders both in the row and in memory; otherwise an
        // order saved in the round before would look like a change made by this one.
        UserSettingsRec reset = Stored();
        reset.orpo = defaults.orpo;
        reset.acpo = defaults.acpo;
        ASSERT_TRUE(document->m_db.Update(reset));
        document->m_settings.orpo = defaults.orpo;
        document->m_settings.acpo = defaults.acpo;
        frame->ViewAction(c.viewType).trigger();
        // Moves the column at position 4 to position 1 once the view is shown. The order becomes
        // 0, 4, 1 and so on, and with two digits per column the saved text starts with 000401.
        if (CMainFrame::HasQueue(c.viewType))
            vtxtest::QueueTable(frame->ListView()).horizontalHeader()->moveSection(4, 1);
        frame->TimescaleAction(3).trigger();
        // Called directly because a greyed action ignores trigger(), and Save is greyed for view
        // type 6, which is one of the cases.
        commands().OnSaveUserSettings();
        const UserSettingsRec stored = Stored();
        EXPECT_EQ(stored.vidt, c.viewType);
        EXPECT_EQ(stored.vitt, 3);
        EXPECT_EQ(stored.orpo != defaults.orpo, c.orders) << stored.orpo.toStdString();
        EXPECT_EQ(stored.acpo != defaults.acpo, c.activities) << stored.acpo.toStdString();
        if (c.orders) {
            EXPECT_EQ(stored.orpo.left(6), QStringLiteral("000401"));
        }
        if (c.activities) {
            EXPECT_EQ(stored.acpo.left(6), QStringLiteral("000401"));
        }
    }
    // A successful save shows no message.
    EXPECT_TRUE(messages.isEmpty());
}

// The row is given a view and timescale that differ from those on screen, so an overwrite by the
// child board would be seen.
TEST_P(OptionCommandsTest, AChildBoardsSaveKeepsTheStoredViewAndTimescale)
{
    // Set before the save, which depends on it to leave the two stored fields alone.
    document->m_bChildBoard = true; // as a board started for New View
    UserSettingsRec stored = Stored();
    stored.vidt = CMainFrame::OrdersByEngineer;
    stored.vitt = 1;
    ASSERT_TRUE(document->m_db.Update(stored));
    frame->ViewAction(CMainFrame::ActivitiesByEngineer).trigger();
    vtxtest::QueueTable(frame->ListView()).horizontalHeader()->moveSection(4, 1);
    frame->TimescaleAction(3).trigger();
    commands().OnSaveUserSettings();
    stored = Stored();
    EXPECT_EQ(stored.vidt, CMainFrame::OrdersByEngineer);
    EXPECT_EQ(stored.vitt, 1);
    // Shows that the save did run; without this check a save that did nothing would pass as well.
    EXPECT_EQ(stored.acpo.left(6), QStringLiteral("000401")) << "the rest is saved";
    EXPECT_TRUE(messages.isEmpty());
}

// Provokes a database error with a description of 300 characters and expects a single message.
TEST_P(OptionCommandsTest, AFailedSaveSaysSo)
{
    document->m_settings.dsca = QString(300, u'x'); // longer than its column
    commands().OnSaveUserSettings();
    EXPECT_EQ(messages, QList<int>{59721});
    // The busy count has to return to zero on the failing path too, or the frame would still count
    // as busy after the message.
    EXPECT_EQ(frame->m_bBusy, 0);
}

// Replaces the settings sheet and the refresh question with lambdas, then goes through cancel, OK
// with No, OK with Yes, and the Colors command.
TEST_P(OptionCommandsTest, ModifyAsksToRefreshOnlyAfterASave)
{
    QSignalSpy saved(&commands(), &COptionCommands::settingsSaved);
    int questions = 0;
    bool refresh = false;
    // Returns refresh by reference, so the test can change the answer between two runs without
    // setting a new function.
    commands().m_askRefresh = [&] {
        ++questions;
        return refresh;
    };
    QList<std::pair<QString, int>> runs;
    // The sheet's result: 2 stands for cancel and 1 for OK. It is captured by reference as well.
    int answer = 2;
    commands().m_runSettingsSheet = [&](const QString &id, int mode) {
        // The frame must count as busy exactly once while the sheet is open.
        EXPECT_EQ(frame->m_bBusy, 1);
        runs << std::make_pair(id, mode);
        return answer;
    };
    commands().Action(C::ModifyUserSettings).trigger();
    // The sheet gets the ID in use and a mode, 10 for Modify; Colors below passes 20.
    EXPECT_EQ(runs, (QList<std::pair<QString, int>>{{"DISP1", 10}}));
    EXPECT_EQ(questions, 0) << "cancelled: no question";
    EXPECT_EQ(saved.count(), 0);

    answer = 1;
    // Stands in for a change made in the sheet, so that a refresh has a different view to switch
    // to.
    document->m_settings.vidt = CMainFrame::ActivitiesByEngineer;
    commands().Action(C::ModifyUserSettings).trigger();
    EXPECT_EQ(questions, 1);
    // The signal belongs to the save and not to the refresh, so it comes even when the question is
    // answered with No.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(frame->m_nViewType, CMainFrame::OrdersByEngineer) << "No keeps the data shown";

    refresh = true;
    commands().Action(C::ModifyUserSettings).trigger();
    EXPECT_EQ(frame->m_nViewType, CMainFrame::ActivitiesByEngineer) << "Yes loads the settings' view";
    EXPECT_EQ(frame->m_bBusy, 0);

    commands().Action(C::Colors).trigger();
    EXPECT_EQ(runs.last(), std::make_pair(QStringLiteral("DISP1"), 20));
    // The sheet still returns 1 here, so the missing question is due to the Colors command and not
    // to a cancel.
    EXPECT_EQ(questions, 2) << "Colors asks nothing";
}

// Runs both commands with a function that operates the dialog in place of a user, then checks that
// the sort choice reaches the settings and the rows of the queue.
TEST_P(OptionCommandsTest, SortAndCreateDeleteRunTheirDialogs)
{
    frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
    QStringList dialogs;
    commands().m_runDialog = [&](QDialog &dialog) {
        EXPECT_EQ(frame->m_bBusy, 1);
        if (auto *sort = qobject_cast<CDlgSortUnassigned *>(&dialog)) {
            dialogs << "sort";
            // setCurrentIndex does not emit activated, which Qt sends for a user's choice, so the
            // signal is emitted by hand for the dialog to take note.
            sort->FieldBox().setCurrentIndex(7); // City
            emit sort->FieldBox().activated(7);
            sort->DirectionBox().setCurrentIndex(2);
            emit sort->DirectionBox().activated(2);
            sort->accept();
        } else if (qobject_cast<CDlgUserSettingsId *>(&dialog)) {
            dialogs << "settings id";
            dialog.reject();
        }
        return dialog.result();
    };
    commands().Action(C::SortUnassignedView).trigger();
    commands().Action(C::CreateDeleteSettingsId).trigger();
    EXPECT_EQ(dialogs, (QStringList{"sort", "settings id"}));
    // The field is kept as text and the direction as a number, 2 being descending.
    EXPECT_EQ(document->m_settings.dsuo, QStringLiteral("7"));
    EXPECT_EQ(document->m_settings.dspr, 2);
    CListCtrlView &queue = frame->ListView();
    // With a single row a sorted queue would prove nothing.
    ASSERT_GT(queue.GetItemCount(), 1);
    QStringList cities;
    for (int row = 0; row < queue.GetItemCount(); ++row)
        cities << queue.CellText(row, queue.m_nSettingsSortColumn);
    QStringList descending = cities;
    std::sort(descending.begin(), descending.end(), std::greater<>());
    EXPECT_EQ(cities, descending) << "the queue sorts by the new settings";
}

// Takes the dialog through refused deletes, a real delete, refused new IDs, a real new ID and the
// two meanings of its Cancel button. The steps build on each other, as do the message list and the
// rows left in the tables.
TEST_P(OptionCommandsTest, FromTheMenuTheSettingsIdDialogCreatesAndDeletesIdsButNeverTheOneInUse)
{
    for (const char *code : {"OTHER", "ZED"}) {
        UserSettingsRec other;
        other.seco = QString::fromLatin1(code);
        ASSERT_TRUE(document->m_db.Insert(other));
    }
    frame->ViewAction(CMainFrame::ActivitiesByEngineer).trigger();
    // Differs from the stored row on purpose: if the dialog reloaded the settings in use, the
    // check at the end would find the choice gone.
    commands().Action(C::ColorByServiceType).trigger(); // in memory only
    // An ID has one row in each of three tables, so 3 means it is complete and 0 that nothing of
    // it is left behind.
    const auto rowsOf = [this](const QString &code) {
        qint64 rows = 0;
        for (const char *table : {"tsvtx001", "tsvtx002", "tsvtx003"})
            rows += vtxtest::countOf(connection(),
                                     QStringLiteral("SELECT COUNT(*) FROM %1 WHERE seco = '%2'").arg(table, code));
        return rows;
    };
    const auto listed = [](CDlgUserSettingsId &dialog) {
        QStringList codes;
        for (int item = 0; item < dialog.IdBox().count(); ++item)
            codes << dialog.IdBox().itemText(item);
        return codes;
    };
    bool ran = false;
    commands().m_runDialog = [&](QDialog &shown) {
        // A cast to a reference throws if another dialog is shown, instead of carrying on with a
        // null pointer.
        auto &dialog = dynamic_cast<CDlgUserSettingsId &>(shown);
        dialog.show();
        // Most expectations sit inside this function, so the test must know that it ran at all.
        ran = true;
        EXPECT_EQ(dialog.m_nOpener, CDlgUserSettingsId::MenuOpener);
        EXPECT_FALSE(dialog.OkButton().isVisible());
        EXPECT_TRUE(dialog.NewButton().isVisible());
        EXPECT_TRUE(dialog.DeleteButton().isVisible());
        EXPECT_EQ(dialog.CancelButton().text(), QStringLiteral("Close"));
        EXPECT_EQ(listed(dialog), (QStringList{"DISP1", "OTHER", "ZED"}));
        EXPECT_EQ(dialog.IdBox().currentText(), QStringLiteral("DISP1"));

        QTest::keyClick(&dialog, Qt::Key_Return); // no OK to press in this mode
        EXPECT_TRUE(dialog.isVisible());

        // No choice gives 59311 and the ID in use gives 59313. Both deletes are refused, so DISP1
        // keeps its three rows.
        dialog.IdBox().setCurrentIndex(-1);
        dialog.DeleteButton().click();
        dialog.IdBox().setCurrentIndex(0);
        dialog.DeleteButton().click();
        EXPECT_EQ(messages, (QList<int>{59311, 59313}));
        EXPECT_EQ(rowsOf("DISP1"), 3);

        dialog.IdBox().setCurrentIndex(dialog.IdBox().findText(QStringLiteral("OTHER")));
        dialog.DeleteButton().click();
        // Still the two messages from before: a successful delete shows none.
        EXPECT_EQ(messages.size(), 2);
        EXPECT_EQ(rowsOf("OTHER"), 0);
        EXPECT_EQ(listed(dialog), (QStringList{"DISP1", "ZED"}));
        EXPECT_EQ(dialog.IdBox().currentIndex(), -1) << "nothing chosen after a delete";

        // Item 1 is ZED, now that OTHER is gone. It is chosen so that the test can see whether the
        // choice survives adding an ID.
        dialog.IdBox().setCurrentIndex(1);
        dialog.NewButton().click();
        EXPECT_EQ(dialog.m_nMode, CDlgUserSettingsId::New);
        EXPECT_TRUE(dialog.OkButton().isVisible());
        EXPECT_FALSE(dialog.DeleteButton().isVisible());
        EXPECT_EQ(dialog.CancelButton().text(), QStringLiteral("Close"));
        EXPECT_EQ(dialog.NewIdBox().maxLength(), 10);
        EXPECT_EQ(dialog.DescriptionBox().maxLength(), 30);
        // An empty ID is refused with 59311, and "disp1" with 59312 because it differs from the
        // existing DISP1 only in case. The dialog stays in New mode after both.
        dialog.OkButton().click();
        QTest::keyClicks(&dialog.NewIdBox(), QStringLiteral("disp1"));
        dialog.OkButton().click();
        // Skips the two messages of the refused deletes.
        EXPECT_EQ(messages.mid(2), (QList<int>{59311, 59312}));
        EXPECT_EQ(dialog.m_nMode, CDlgUserSettingsId::New);

        // The trailing blanks stay visible in the list, yet the rows are found under NEW without
        // them, both by the count here and by the load at the end.
        dialog.NewIdBox().setText(QStringLiteral("NEW  "));
        dialog.DescriptionBox().setText(QStringLiteral("Night shift"));
        dialog.OkButton().click();
        EXPECT_EQ(dialog.m_nMode, CDlgUserSettingsId::Select);
        EXPECT_FALSE(dialog.OkButton().isVisible());
        EXPECT_EQ(listed(dialog), (QStringList{"DISP1", "NEW  ", "ZED"}));
        // NEW sorts between DISP1 and ZED, so ZED moves from item 1 to item 2; the choice has to
        // follow the ID and not the position.
        EXPECT_EQ(dialog.IdBox().currentText(), QStringLiteral("ZED")) << "the choice stays";
        EXPECT_EQ(rowsOf("NEW"), 3);

        // In New mode Cancel returns to Select mode and leaves the dialog open; pressed again in
        // Select mode it closes the dialog.
        dialog.NewButton().click();
        dialog.CancelButton().click(); // back to Select mode
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.m_nMode, CDlgUserSettingsId::Select);
        dialog.CancelButton().click();
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    };
    commands().Action(C::CreateDeleteSettingsId).trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(document->m_settings.seco, QStringLiteral("DISP1"));
    EXPECT_EQ(document->m_settings.crla, C::ByServiceType) << "the settings in use stay as they are";
    UserSettingsRec created;
    document->m_db.LoadSettingCodeDetails(QStringLiteral("NEW"), created);
    EXPECT_EQ(created.dsca, QStringLiteral("Night shift"));
}

// The dialog is built directly with the start-up opener and a message function of its own, so
// neither the frame's commands nor its collected messages are involved.
TEST_P(OptionCommandsTest, AtStartUpTheSettingsIdDialogChoosesTheIdToWorkUnder)
{
    UserSettingsRec other;
    other.seco = QStringLiteral("OTHER");
    other.crla = C::ByPriority;
    ASSERT_TRUE(document->m_db.Insert(other));
    // Shorter than the stored ID and in lower case; the dialog still finds OTHER by its beginning.
    document->m_settings.seco = QStringLiteral("oth"); // as the ini file names it
    QList<int> shown;
    CDlgUserSettingsId dialog(*document, CDlgUserSettingsId::StartupOpener, [&](int id) { shown << id; });
    dialog.show();
    EXPECT_TRUE(dialog.OkButton().isVisible());
    EXPECT_TRUE(dialog.NewButton().isVisible());
    EXPECT_FALSE(dialog.DeleteButton().isVisible());
    EXPECT_EQ(dialog.CancelButton().text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.IdBox().currentText(), QStringLiteral("OTHER")) << "the first ID the ini setting begins";
    dialog.OkButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(shown.isEmpty());
    // OK loads the whole record and not just the ID: the colour choice now comes from the OTHER
    // row.
    EXPECT_EQ(document->m_settings.seco, QStringLiteral("OTHER"));
    EXPECT_EQ(document->m_settings.crla, C::ByPriority);

    CDlgUserSettingsId cancelled(*document, CDlgUserSettingsId::StartupOpener, [&](int id) { shown << id; });
    cancelled.show();
    cancelled.CancelButton().click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected) << "the start ends";
}

// First cancels the dialog, where timescale 1 and its mark must come back, then accepts it with
// new values.
TEST_P(OptionCommandsTest, CustomTimescaleKeepsItsValuesOnlyAfterOk)
{
    frame->TimescaleAction(1).trigger();
    commands().m_runDialog = [](QDialog &dialog) {
        auto &custom = dynamic_cast<CDlgCustomTimescale &>(dialog);
        custom.reject();
        return custom.result();
    };
    frame->TimescaleAction(CMainFrame::CustomTimescale).trigger();
    EXPECT_EQ(frame->m_nTimescale, 1);
    // Choosing the custom entry may already have moved the mark, so a cancel has to leave it on
    // the timescale still in use.
    EXPECT_TRUE(frame->TimescaleAction(1).isChecked());

    document->m_customTimescaleStart = core::OleDateTime::fromParts(2026, 4, 1, 6, 15, 0);
    commands().m_runDialog = [](QDialog &dialog) {
        auto &custom = dynamic_cast<CDlgCustomTimescale &>(dialog);
        custom.show();
        EXPECT_EQ(custom.m_start, core::OleDateTime::fromParts(2026, 4, 1, 6, 15, 0));
        // Index 2 is Months, as the check on the major unit below shows.
        custom.MajorUnitBox().setCurrentIndex(2);
        emit custom.MajorUnitBox().activated(2);
        // More than the chart can hold; the value is cut to 32767, the largest signed 16-bit
        // number, and not refused.
        custom.TicksBox().setText(QStringLiteral("99999"));
        custom.CountBox().setText(QStringLiteral("3"));
        custom.accept();
        return custom.result();
    };
    frame->TimescaleAction(CMainFrame::CustomTimescale).trigger();
    EXPECT_EQ(frame->m_nTimescale, CMainFrame::CustomTimescale);
    const auto &custom = frame->PlanningView().State().customTimescale;
    EXPECT_EQ(custom.majorUnit, vuvidovur::board::ScaleUnit::Months);
    EXPECT_EQ(custom.majorFormat, 0);
    EXPECT_EQ(custom.tickCount, 32767) << "as many ticks as the chart holds";
    EXPECT_EQ(custom.tickStep, 3);
    // The start was not edited, so OK must hand back the same time to the minute.
    EXPECT_EQ(document->m_customTimescaleStart, core::OleDateTime::fromParts(2026, 4, 1, 6, 15, 0));
}

// The dialog reads the timescale that Activities by Order set as that view does: an order over
// two days and five hours shows 12 ticks of 4 hours each, and OK gives the same timescale back.
TEST_P(OptionCommandsTest, CustomTimescaleShowsTheTicksAndCountOfActivitiesByOrder)
{
    // A reference to the board's own state: writing to it below sets what the dialog reads, and
    // the checks at the end see what OK wrote back.
    auto &custom = frame->PlanningView().State().customTimescale;
    const auto start = core::OleDateTime::fromParts(2026, 4, 1, 8, 0, 0);
    const auto order =
        vuvidovur::board::TimescaleForOrderSpan(start, core::OleDateTime::fromParts(2026, 4, 3, 13, 0, 0));
    ASSERT_TRUE(order);
    custom = *order;
    document->m_customTimescaleStart = start;
    QString ticks, count;
    commands().m_runDialog = [&](QDialog &dialog) {
        auto &shown = dynamic_cast<CDlgCustomTimescale &>(dialog);
        shown.show();
        // Copied out while the dialog is still open, since the checks come after it is gone.
        ticks = shown.TicksBox().text();
        count = shown.CountBox().text();
        shown.accept();
        return shown.result();
    };
    frame->TimescaleAction(CMainFrame::CustomTimescale).trigger();
    EXPECT_EQ(ticks, QStringLiteral("12"));
    EXPECT_EQ(count, QStringLiteral("4"));
    EXPECT_EQ(custom.tickCount, 12);
    EXPECT_EQ(custom.tickStep, 4);
    EXPECT_EQ(custom.minorUnit, vuvidovur::board::ScaleUnit::Hours);
}

// Groups the keys by their text and expects one command for each, then presses Ctrl+Q, which X11
// desktops use for Quit.
TEST_P(FrameKeysTest, NoKeyOfTheBoardRunsTwoCommandsAndCtrlQShowsTheCurrentQuarter)
{
    // On another platform the standard keys differ and a clash with Quit could not show up.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "the standard keys of the X11 desktops";
    std::map<QString, QStringList> commandsOfKey;
    // A key without an entry still adds a line to its group, so it counts towards a clash and is
    // named in the failure.
    for (const KeyEntry &key : Keys())
        commandsOfKey[key.key.toString()] << (key.entry ? key.entry->text() : QStringLiteral("(no entry)"));
    for (const auto &[key, commands] : commandsOfKey) {
        EXPECT_EQ(commands.size(), 1) << key.toStdString() << ": " << commands.join(", ").toStdString();
    }
    // Makes sure the key is bound before it is pressed.
    EXPECT_EQ(commandsOfKey.count(QStringLiteral("Ctrl+Q")), 1u);

    // Starts from another timescale so that the change to 3 is the key's doing.
    frame->TimescaleAction(1).trigger();
    Press(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(frame->m_nTimescale, 3);
    EXPECT_TRUE(frame->TimescaleAction(3).isChecked());
    EXPECT_TRUE(frame->isVisible()) << "the board stays open";
}

// Sets the Save entry to the wrong state twice, once enabled where Save is not allowed and once
// greyed where it is, and expects the key to follow the view and not the entry's last state.
TEST_P(FrameKeysTest, CtrlSInActivitiesByOrderStoresNothingAndSavesAgainOnceLeft)
{
    frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
    // Must be set before the view is opened, as that view shows the activities of this order.
    frame->m_strActivityViewOrder = QStringLiteral("O1");
    frame->OnViewCommand(CMainFrame::ActivitiesByOrder);
    ASSERT_EQ(frame->m_nViewType, CMainFrame::ActivitiesByOrder);
    // The General menu was last opened in another view: Save stood offered.
    frame->OptionCommands().Action(COptionCommands::SaveUserSettings).setEnabled(true);
    // Taken after the entry was enabled by hand, directly before the key, so that a difference can
    // come only from the key.
    const QStringList before = Board();
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(Stored().vidt, 0) << "the temporary view is not stored";
    // The key press itself worked out the state again and greyed the entry.
    EXPECT_FALSE(frame->OptionCommands().Action(COptionCommands::SaveUserSettings).isEnabled());

    // The entry was last greyed in view 6; back in an engineer view the key saves again.
    frame->ViewAction(CMainFrame::ActivitiesByEngineer).trigger();
    frame->OptionCommands().Action(COptionCommands::SaveUserSettings).setEnabled(false);
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Stored().vidt, CMainFrame::ActivitiesByEngineer);
    EXPECT_EQ(frame->m_bBusy, 0);
}

// Clipboard contents that count how often a paste check asks them for a format: on X11 each
// question goes to the program that owns the clipboard and waits for its answer.
class CountedClipboard : public QMimeData
{
public:
    // Keeps a reference to the caller's counter, which therefore has to outlive the clipboard
    // contents.
    explicit CountedClipboard(int &asked) : m_asked(asked) { }
    // The method is const, but the count lies outside the object and can still be raised.
    bool hasFormat(const QString &mimeType) const override
    {
        ++m_asked;
        return QMimeData::hasFormat(mimeType);
    }

private:
    int &m_asked;
};

TEST_P(FrameKeysTest, OnlyPasteAndTheOpeningEditMenuAskTheClipboard)
{
    int asked = 0;
    // The clipboard takes ownership and deletes the object when its contents are replaced or
    // cleared.
    QGuiApplication::clipboard()->setMimeData(new CountedClipboard(asked));
    QStringList dialogs;
    // Has to be called before the key is pressed: Find blocks in its own event loop, and the
    // waiting timer fires inside that loop and closes it.
    const auto closeDialog = [&] {
        QTimer::singleShot(0, frame.get(), [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialogs << dialog->windowTitle();
                dialog->reject();
            }
        });
    };
    QAction *find = frame->findChild<QAction *>(QStringLiteral("findAction"));
    ASSERT_NE(find, nullptr);
    // Takes the first object the action was added to as the Edit menu; if that is not a menu, the
    // cast gives null and the assertion stops the test.
    QMenu *edit = find->associatedObjects().isEmpty() ? nullptr : qobject_cast<QMenu *>(find->associatedObjects()[0]);
    ASSERT_NE(edit, nullptr);

    closeDialog();
    Press(QKeySequence::Find);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Find")}) << "Ctrl+F opens Find";
    Press(QKeySequence::Copy);
    Press(QKeySequence::Cut);
    EXPECT_EQ(asked, 0) << "Find, Copy and Cut leave the clipboard alone";

    // The signal is sent without popping up the menu, which is enough to run what it does on
    // opening.
    emit edit->aboutToShow();
    EXPECT_GT(asked, 0) << "the opening menu decides Paste";
    EXPECT_TRUE(find->isEnabled()) << "and leaves Find offered";
    // Reset so that the next count belongs to the Paste key alone.
    asked = 0;
    Press(QKeySequence::Paste);
    EXPECT_GT(asked, 0) << "Paste's key decides Paste";
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join(u'|').toStdString();
    // Clears the contents while the counter is still in scope, because the clipboard outlives this
    // test.
    QGuiApplication::clipboard()->clear();
}

// For each of four views, finds the entries that are greyed, enables them by hand and presses
// their keys; nothing in Board() may change.
TEST_P(FrameKeysTest, EachKeyDoesNothingWhereItsEntryIsGreyed)
{
    // With an empty clipboard Paste has nothing to offer, so it is among the greyed entries.
    QGuiApplication::clipboard()->clear();
    const struct
    {
        const char *name;
        int viewType;
    } states[] = {
        {"orders by engineer, nothing selected", CMainFrame::OrdersByEngineer},
        {"orders by configuration", CMainFrame::OrdersByConfiguration},
        {"planned activities by configuration", CMainFrame::PlansByConfiguration},
        {"activities by order", CMainFrame::ActivitiesByOrder},
    };
    // Collects keys over all four views, since no single view needs to grey every one of them.
    std::set<QString> pressed;
    for (const auto &state : states) {
        SCOPED_TRACE(state.name);
        if (state.viewType == CMainFrame::ActivitiesByOrder)
            frame->m_strActivityViewOrder = QStringLiteral("O1");
        frame->OnViewCommand(state.viewType);
        ASSERT_EQ(frame->m_nViewType, state.viewType);
        const std::vector<KeyEntry> keys = Keys();
        // What the menus grey now; then each entry stands as a menu left it elsewhere.
        std::vector<KeyEntry> greyed;
        for (const KeyEntry &key : keys) {
            ASSERT_NE(key.entry, nullptr) << key.key.toString().toStdString();
            // Works out the entry's state for the view now shown, as opening its menu would.
            CommandKeys::UpdateEntry(*key.entry);
            if (!key.entry->isEnabled())
                greyed.push_back(key);
        }
        for (const KeyEntry &key : greyed) {
            SCOPED_TRACE(key.key.toString().toStdString());
            // Creates the stale state: the entry looks available although its rule says no, so the
            // key must ask the rule again.
            key.entry->setEnabled(true);
            const QStringList before = Board();
            Press(key.key);
            EXPECT_EQ(Board(), before);
            EXPECT_EQ(frame->m_bBusy, 0);
            pressed.insert(key.key.toString());
        }
    }
    // Every key that can be greyed was pressed where it is.
    for (const char *key : {"Ctrl+S", "F6", "F8", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A", "Ctrl+E", "Ctrl+I", "Ctrl+R",
                            "Ctrl+G", "Ctrl+L"})
        EXPECT_TRUE(pressed.contains(QString::fromLatin1(key))) << key;
}

// Runs each test of this fixture once per database engine, with the engine in the test's name. The
// derived fixture needs its own line below, as an instantiation covers one suite.
INSTANTIATE_TEST_SUITE_P(Engines, OptionCommandsTest, vtxtest::bothEngines(), vtxtest::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, FrameKeysTest, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
