// The board's keys on the real frame over the seeded planning database: no key is bound to two
// commands, and every key obeys the rule of its menu entry at the moment it is pressed, whatever
// state a menu last left the entry in.

#include "tests/fixtures/board/seededdocument.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/commandkeys.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/optioncommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

namespace {

// A key and the menu entry it stands for.
struct KeyEntry
{
    QKeySequence key;
    QAction *entry;
};

class FrameKeysTest : public vtxtest::SeededDocumentTest
{
protected:
    void SetUp() override
    {
        erp.answers["tsintdll400021.get.parameter.data"] = {
            QStringLiteral("tsintdll400021.get.parameter.data(812,\"h\")"), "0"};
        if (!OpenDocument("test_framekeys", ErpLink::Scripted))
            return;
        UserSettingsRec &settings = document->m_settings;
        settings.seco = QStringLiteral("DISP1");
        vtxtest::SelectEverythingBetween(settings, vtxtest::WindowStart(), vtxtest::WindowEnd());
        ASSERT_TRUE(document->m_db.Insert(settings));
        frame = std::make_unique<CMainFrame>(*document);
        frame->resize(1200, 800);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        QApplication::processEvents();
        // A message a command shows is noted and closed, so that a key that runs where it must
        // not ends the test with a difference instead of waiting for an answer.
        QObject::connect(&m_boxCloser, &QTimer::timeout, &m_boxCloser, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shownMessages << box->text();
                box->done(QMessageBox::No);
            }
        });
        m_boxCloser.start(20);
    }
    void TearDown() override
    {
        frame.reset();
        SeededDocumentTest::TearDown();
    }

    UserSettingsRec Stored()
    {
        UserSettingsRec settings;
        document->m_db.LoadSettingCodeDetails(QStringLiteral("DISP1"), settings);
        return settings;
    }

    void Press(const QKeySequence &key)
    {
        QApplication::setActiveWindow(frame.get());
        QWidget &chart = frame->PlanningView().Gantt();
        chart.setFocus();
        ASSERT_EQ(QApplication::activeWindow(), frame.get());
        QTest::keySequence(&chart, key);
        QApplication::processEvents();
    }

    // The menu bar's entry of a key that is not the entry's own shortcut: its text names it.
    QAction *EntryNamingKey(const QKeySequence &key)
    {
        const QString suffix = u'\t' + key.toString(QKeySequence::NativeText);
        for (QAction *action : frame->menuBar()->findChildren<QAction *>())
            if (action->text().endsWith(suffix))
                return action;
        return nullptr;
    }

    // Every key of the frame with the entry it runs.
    std::vector<KeyEntry> Keys()
    {
        std::vector<KeyEntry> keys;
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
        const UserSettingsRec stored = Stored();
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

    std::unique_ptr<CMainFrame> frame;
    QStringList shownMessages;

private:
    QTimer m_boxCloser;
};

TEST_P(FrameKeysTest, NoKeyOfTheBoardRunsTwoCommandsAndCtrlQShowsTheCurrentQuarter)
{
    std::map<QString, QStringList> commandsOfKey;
    for (const KeyEntry &key : Keys())
        commandsOfKey[key.key.toString()] << (key.entry ? key.entry->text() : QStringLiteral("(no entry)"));
    for (const auto &[key, commands] : commandsOfKey) {
        EXPECT_EQ(commands.size(), 1) << key.toStdString() << ": " << commands.join(", ").toStdString();
    }
    EXPECT_EQ(commandsOfKey.count(QStringLiteral("Ctrl+Q")), 1u);

    frame->TimescaleAction(1).trigger();
    Press(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(frame->m_nTimescale, 3);
    EXPECT_TRUE(frame->TimescaleAction(3).isChecked());
    EXPECT_TRUE(frame->isVisible()) << "the board stays open";
}

TEST_P(FrameKeysTest, CtrlSInActivitiesByOrderStoresNothingAndSavesAgainOnceLeft)
{
    frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
    frame->m_strActivityViewOrder = QStringLiteral("O1");
    frame->OnViewCommand(CMainFrame::ActivitiesByOrder);
    ASSERT_EQ(frame->m_nViewType, CMainFrame::ActivitiesByOrder);
    // The General menu was last opened in another view: Save stood offered.
    frame->OptionCommands().Action(COptionCommands::SaveUserSettings).setEnabled(true);
    const QStringList before = Board();
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(Stored().vidt, 0) << "the temporary view is not stored";
    EXPECT_FALSE(frame->OptionCommands().Action(COptionCommands::SaveUserSettings).isEnabled());

    // The entry was last greyed in view 6; back in an engineer view the key saves again.
    frame->ViewAction(CMainFrame::ActivitiesByEngineer).trigger();
    frame->OptionCommands().Action(COptionCommands::SaveUserSettings).setEnabled(false);
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Stored().vidt, CMainFrame::ActivitiesByEngineer);
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(FrameKeysTest, EachKeyDoesNothingWhereItsEntryIsGreyed)
{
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
            CommandKeys::UpdateEntry(*key.entry);
            if (!key.entry->isEnabled())
                greyed.push_back(key);
        }
        for (const KeyEntry &key : greyed) {
            SCOPED_TRACE(key.key.toString().toStdString());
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

INSTANTIATE_TEST_SUITE_P(Engines, FrameKeysTest, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
