// The user-settings sheet, offscreen, over a seeded planning database on each engine: every
// page's values through OK, Apply and Cancel after Apply, the merge with what is stored, the
// colour-pages mode, switching the settings ID, a failed save, and a second board that loads
// what the sheet saved.

#include "tests/fixtures/board/seededdocument.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/pageflashingbackground.h"
#include "vuvidovur/dialogs/pageorder.h"
#include "vuvidovur/dialogs/pageplan.h"
#include "vuvidovur/dialogs/pageprioritysevicetype.h"
#include "vuvidovur/dialogs/pageselection.h"
#include "vuvidovur/dialogs/pagesetting.h"
#include "vuvidovur/dialogs/settingscodecs.h"
#include "vuvidovur/dialogs/sheetmain.h"
#include "vuvidovur/dialogs/symbolcombobox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::settingsui;

namespace {

// Delimiters of the colour-map text in csrp and cavb: character 1 opens and closes an entry,
// character 2 stands between code and colour number. The seeded cavb is thus 1, AV2, 2, 77, 1,
// which gives AV2 the colour number 77.
const QString kOne(QChar(1));
const QString kTwo(QChar(2));
// The sheet's clock and the time stamp of new records. Fixed, because the General case checks day
// offsets counted from this date.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

// Chooses an entry as a user would. setCurrentIndex() alone does not emit activated(), which Qt
// keeps for user choices, so it is emitted by hand. The text must match an entry in full. A
// missing entry fails the test, but the assertion leaves only this helper and the caller carries
// on.
void Choose(QComboBox &box, const QString &text)
{
    const int index = box.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box.setCurrentIndex(index);
    emit box.activated(index);
}

// setText() emits textChanged() but not textEdited(), so the signal of a user's typing is added by
// hand.
void Type(QLineEdit &edit, const QString &text)
{
    edit.setText(text);
    emit edit.textEdited(text);
}

// setChecked() emits toggled() but not clicked(), so the click is emitted as well.
void Tick(QCheckBox &box, bool ticked)
{
    box.setChecked(ticked);
    emit box.clicked(ticked);
}

// Finds the entry by the code that SelectionEntryCode() takes out of its text, so the description
// need not be known here. An empty code finds the blank entry. Without a match the test is marked
// failed and goes on.
void TickEntry(QListWidget &list, const QString &code)
{
    for (int row = 0; row < list.count(); ++row)
        if (SelectionEntryCode(list.item(row)->text()) == code) {
            list.item(row)->setCheckState(Qt::Checked);
            return;
        }
    ADD_FAILURE() << "no entry " << code.toStdString();
}

// Picks a colour through a grid's colour button.
void PickGridColor(CPropertyGrid &grid, int row, int column)
{
    // The cell has to be current first, since the button shows for the current cell only when that
    // is a colour cell. Visibility is asserted because click() would also work on a hidden button.
    // The click ends in the chooseColor hook, so the caller sets nextColor beforehand.
    grid.setCurrentCell(row, column);
    ASSERT_TRUE(grid.ColorButton().isVisible());
    grid.ColorButton().click();
}

// Fixture for the sheet tests, run once per database engine. It seeds two settings IDs, opens the
// sheet with hooks in place of message boxes, dialogs and the clock, and reads records back from
// the database to compare them with the document in memory.
class SettingsSheetTest : public vtxtest::SeededDocumentTest
{
protected:
    void SetUp() override
    {
        // Everything below uses the open document, so set-up ends here without one.
        if (!OpenDocument("test_settingssheet", ErpLink::None))
            return;
        document->LoadReferenceData();
        // DISP1 is the ID under test; DISP2 is there to be switched to, and to show that a save
        // touches one ID only.
        for (const char *code : {"DISP1", "DISP2"}) {
            UserSettingsRec settings(kNow);
            settings.seco = QString::fromLatin1(code);
            settings.dsca = QStringLiteral("Stored ") + settings.seco;
            settings.orpo = QStringLiteral("0100");
            // Each code follows a "^". C01 is offered by the Selection page and GONE is not, so
            // GONE tells whether the text was rebuilt from the page's entries or passed through
            // unchanged.
            settings.scse = QStringLiteral("^C01^GONE");
            settings.cavb = kOne + "AV2" + kTwo + "77" + kOne;
            ASSERT_TRUE(document->m_db.Insert(settings));
        }
        // Makes DISP1 the settings in force, read from the row just inserted, so memory and
        // database agree when a test starts.
        document->m_settings.seco = QStringLiteral("DISP1");
        document->m_db.LoadSettingCodeDetails(QStringLiteral("DISP1"), document->m_settings);
    }

    // Builds the hooks through which the sheet reaches the outside. They record what was asked and
    // answer from the fixture's fields, so no test waits for a dialog. They capture the fixture,
    // so the editor must not outlive it.
    SettingsSheetUi Ui()
    {
        SettingsSheetUi ui;
        ui.general.showMessage = [this](int id) { messages << id; };
        ui.general.editErpConfigFile = [this](const QString &path) { editedConfigFiles << path; };
        ui.general.chooseErpConfigFile = [this](const QString &filter) {
            fileFilters << filter;
            return chosenConfigFile;
        };
        ui.chooseColor = [this](const QColor &initial, QWidget *) {
            colorDialogInitials << initial;
            return nextColor;
        };
        ui.now = [] { return kNow; };
        return ui;
    }

    // Runs the sheet for the document's settings ID; `drive` works it and ends it.
    int RunSheet(int mode, const std::function<void(CSheetMain &)> &drive)
    {
        // This callback runs the sheet in place of a modal loop: it shows the sheet, lets drive
        // work it and hands back the dialog's result. drive has to call accept() or reject()
        // itself. A failed ASSERT inside drive leaves only that lambda, and the sheet is still
        // hidden afterwards.
        CUserSettingsEditor editor(Ui(), [&](CSheetMain &sheet) {
            sheet.show();
            drive(sheet);
            const int result = sheet.result();
            sheet.hide();
            return result;
        });
        return editor.ShowSettingsSheet(document->m_settings.seco, mode, 0, *document);
    }

    // Reads the record afresh from the database instead of from the document, so a test can tell a
    // saved value from one that only changed in memory.
    UserSettingsRec Stored(const QString &code = QStringLiteral("DISP1"))
    {
        UserSettingsRec settings(kNow);
        settings.seco = code;
        document->m_db.LoadSettingCodeDetails(code, settings);
        return settings;
    }

public:
    // The page cases set the colour the next colour dialog answers.
    QList<int> messages;
    QStringList editedConfigFiles;
    QStringList fileFilters;
    QString chosenConfigFile;
    // The colour each dialog was opened with, in the order of the calls.
    QList<QColor> colorDialogInitials;
    // Stays in force until a test changes it, so several dialogs in a row get the same answer. No
    // value stands for a cancelled dialog.
    std::optional<QColor> nextColor;
};

// One page: how the test edits it and what the saved record must then hold.
struct PageCase
{
    const char *name;
    int tab; // in the full mode
    // Gets the test as well as the sheet, because the colour pages must set nextColor before they
    // press a button.
    std::function<void(SettingsSheetTest &, CSheetMain &)> edit;
    // Looks only at columns the page edits, so it can be run on the stored record and on the
    // document's, whatever the other cases have saved before.
    std::function<void(const UserSettingsRec &)> check;
};

// In tab order. The cases run one after another on the same stored record and build on each other,
// so a new case must not change a column that another one checks.
const PageCase kPageCases[] = {
    {"General", 0,
     [](SettingsSheetTest &, CSheetMain &sheet) {
         CPageSetting &page = *sheet.GeneralPage();
         Type(page.DescriptionEdit(), QStringLiteral("Night shift"));
         Choose(page.HorizonBox(), QStringLiteral("Relative"));
         Choose(page.GridBox(), QStringLiteral("15"));
         Choose(page.ViewBox(), QStringLiteral("Activities by Engineer"));
         Choose(page.TimescaleBox(), QStringLiteral("Current Month"));
         Choose(page.VersionBox(), QStringLiteral("VelmERP (Orvan)"));
         page.StartDatePicker().setDate(QDate(2026, 3, 10));
         page.EndDatePicker().setDate(QDate(2026, 3, 17));
         // The 45 seconds are there to be lost: the stored time is 08:30:00.
         page.TodayStartPicker().setTime(QTime(8, 30, 45));
         Tick(page.UseTimesBox(), true);
         Type(page.EngineMachineEdit(), QStringLiteral("planner01"));
     },
     [](const UserSettingsRec &s) {
         EXPECT_EQ(s.dsca, QStringLiteral("Night shift"));
         EXPECT_EQ(s.plmd, 1);
         EXPECT_EQ(s.grid, 3);
         EXPECT_EQ(s.vidt, 2);
         EXPECT_EQ(s.vitt, 2);
         EXPECT_EQ(s.vers, 0);
         EXPECT_EQ(s.pbst, core::OleDateTime::fromParts(2026, 3, 10, 0, 0, 0));
         // The end date is taken through its last second, while the start date begins at midnight.
         EXPECT_EQ(s.pbet, core::OleDateTime::fromParts(2026, 3, 17, 23, 59, 59));
         // Counted in whole days from kNow: 10 March is day 0 and 17 March is 7 days on. That kNow
         // is at noon must not shift either number.
         EXPECT_EQ(std::tie(s.rlst, s.rlen), std::make_tuple(0, 7)) << "at 12:00 on the first day";
         EXPECT_EQ(s.tost.format(QStringLiteral("%H:%M:%S")), QStringLiteral("08:30:00"));
         EXPECT_EQ(s.uset, 1);
         EXPECT_EQ(s.txaEngineMachine, QStringLiteral("planner01"));
     }},
    {"Order", 1,
     [](SettingsSheetTest &test, CSheetMain &sheet) {
         CPageOrder &page = *sheet.OrderPage();
         Tick(page.ShownBox(6), false); // Closed
         // The boxes store a number, not the text. The same words can have different numbers:
         // "Object Location" is 31 as the activity sort field but 7 as the activity block field.
         Choose(page.OrderSortBox(), QStringLiteral("Sold-to BP Name"));
         Choose(page.ActivitySortBox(), QStringLiteral("Object Location"));
         Choose(page.ActivityBlockBox(), QStringLiteral("Object Location"));
         Choose(page.OrderBlockBox(), QStringLiteral("Customer Name"));
         // Driven by index, since Choose() looks entries up by their text; the activated() signal
         // therefore has to be emitted here.
         page.SymbolBox(0).setCurrentIndex(3);
         emit page.SymbolBox(0).activated(3);
         test.nextColor = QColor(Qt::black);
         PickGridColor(page.StatusGrid(), 1, CPageOrder::ColorColumn); // Free
     },
     [](const UserSettingsRec &s) {
         EXPECT_EQ(s.vclo, 0);
         // Free was not unticked, so hiding Closed must leave it shown.
         EXPECT_EQ(s.vfro, 1);
         EXPECT_EQ(s.dsuo, QStringLiteral("35"));
         EXPECT_EQ(s.dsua, QStringLiteral("31"));
         EXPECT_EQ(s.abdc, QStringLiteral("7"));
         EXPECT_EQ(s.obdc, QStringLiteral("2"));
         EXPECT_EQ(s.sybl, 3);
         // Black has the RGB value 0, so the stored 1 is a special case in the conversion. The
         // Plan and Colors cases check the same for cflp and csrp.
         EXPECT_EQ(s.cfro, 1) << "black is stored as 1";
     }},
    {"Plan", 2,
     [](SettingsSheetTest &test, CSheetMain &sheet) {
         CPagePlan &page = *sheet.PlanPage();
         Tick(page.ShownBox(3), false); // Transferred
         // Both grids of this page ask the same hook, so the answer is changed between the two
         // picks.
         test.nextColor = QColor(Qt::black);
         PickGridColor(page.StatusGrid(), 3, CPagePlan::StatusColorColumn); // Final
         test.nextColor = QColor(10, 20, 30);
         PickGridColor(page.TimesGrid(), 5, CPagePlan::TimeColorColumn); // Rejection
     },
     [](const UserSettingsRec &s) {
         EXPECT_EQ(s.vtrp, 0);
         EXPECT_EQ(s.cflp, 1);
         EXPECT_EQ(s.crtm, SettingsColor(10, 20, 30));
         // The seeded record never sets cjtm, so a fresh record's default is the value to expect.
         EXPECT_EQ(s.cjtm, UserSettingsRec().cjtm) << "only the chosen time changes";
     }},
    {"Selection", 3,
     [](SettingsSheetTest &, CSheetMain &sheet) {
         CPageSelection &page = *sheet.SelectionPage();
         // C01 is ticked already from the stored text; this adds C02 to it.
         TickEntry(page.CheckList(CPageSelection::Centers), QStringLiteral("C02"));
         // The empty code is an entry of its own, the blank area. It is stored as a bare "^",
         // which differs from an empty text with nothing chosen.
         TickEntry(page.CheckList(CPageSelection::Areas), QString());
         TickEntry(page.CheckList(CPageSelection::Skills), QStringLiteral("SK3"));
         TickEntry(page.CheckList(CPageSelection::AvailabilityTypes), QStringLiteral("AV2"));
         page.AnySkillButton().click();
     },
     [](const UserSettingsRec &s) {
         EXPECT_EQ(s.scse, QStringLiteral("^C01^C02")) << "GONE is in no list and is dropped";
         EXPECT_EQ(s.sase, QStringLiteral("^")) << "the blank area alone";
         EXPECT_EQ(s.skse, QStringLiteral("^SK3"));
         EXPECT_EQ(s.avse, QStringLiteral("^AV2"));
         EXPECT_EQ(s.alsk, 0);
     }},
    {"Refresh", 4,
     [](SettingsSheetTest &test, CSheetMain &sheet) {
         CPageFlashingBackGround &page = *sheet.RefreshPage();
         Tick(page.CheckBox(0), true);
         Type(page.Edit(1), QStringLiteral("1234"));
         // An emptied number field must come back as 0 and not keep its earlier value.
         Type(page.Edit(7), QString());
         test.nextColor = QColor(0, 0, 255);
         PickGridColor(page.Grid(), 8, 1);
     },
     [](const UserSettingsRec &s) {
         EXPECT_EQ(s.aurf, 1);
         EXPECT_EQ(s.rein, 1234);
         EXPECT_EQ(s.fint, 0);
         EXPECT_EQ(s.bcna, SettingsColor(0, 0, 255));
     }},
    {"Colors", 5,
     [](SettingsSheetTest &test, CSheetMain &sheet) {
         CPagePriorityServiceType &page = *sheet.ColorsPage();
         QListWidget &types = page.List(CPagePriorityServiceType::ServiceTypes);
         ASSERT_EQ(types.currentRow(), 0) << "the first entry is chosen when the page opens";
         // An exact match, so that a longer code containing MT cannot be picked instead. The
         // Change button works on the current entry, which is why MT is made current before the
         // click.
         const QList<QListWidgetItem *> found = types.findItems(QStringLiteral("MT"), Qt::MatchExactly);
         ASSERT_EQ(found.size(), 1);
         types.setCurrentItem(found.first());
         test.nextColor = QColor(Qt::black);
         page.ChangeButton(CPagePriorityServiceType::ServiceTypes).click();
         page.List(CPagePriorityServiceType::AvailabilityTypes).setCurrentRow(1);
         // The swatch follows the current row: row 1 is AV2, whose colour 77 comes from the seeded
         // cavb.
         EXPECT_EQ(page.SwatchColor(CPagePriorityServiceType::AvailabilityTypes), DisplayColor(77));
         test.nextColor = QColor(255, 0, 0);
         page.ChangeButton(CPagePriorityServiceType::AvailabilityTypes).click();
     },
     [](const UserSettingsRec &s) {
         // csrp started without entries, so only the changed type is written, with black as 1.
         EXPECT_EQ(s.csrp, kOne + "MT" + kTwo + "1" + kOne);
         // The entry for AV2 is replaced, not added a second time. Pure red becomes 255, so red
         // sits in the lowest byte of the stored number.
         EXPECT_EQ(s.cavb, kOne + "AV2" + kTwo + "255" + kOne);
     }},
};

// Each case opens a new sheet on what the case before it saved, and is checked both in the
// database and in the document's own settings.
TEST_P(SettingsSheetTest, EachPageRoundTripsThroughOk)
{
    for (const PageCase &c : kPageCases) {
        SCOPED_TRACE(c.name);
        const int result = RunSheet(kAllPages, [&](CSheetMain &sheet) {
            sheet.ShowPage(c.tab);
            c.edit(*this, sheet);
            // Shows that the edit marked its page as modified before OK is pressed.
            EXPECT_TRUE(sheet.ApplyButton().isEnabled());
            sheet.accept();
        });
        EXPECT_EQ(result, CUserSettingsEditor::Saved);
        c.check(Stored());
        c.check(document->m_settings);
        // The saved record replaces its entry in the document's list; six saves of DISP1 must not
        // leave six entries.
        EXPECT_EQ(document->m_settingsList.GetCount(), 1);
        EXPECT_EQ(Stored().orpo, QStringLiteral("0100")) << "no page edits orpo";
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Apply writes at once, so the record is checked while the sheet is still open and again after
// Cancel, which must not take it back. The result is still NotSaved: it tells how the sheet was
// closed, not whether Apply stored something earlier.
TEST_P(SettingsSheetTest, EachPageRoundTripsThroughApplyAndStaysAfterCancel)
{
    for (const PageCase &c : kPageCases) {
        SCOPED_TRACE(c.name);
        const int result = RunSheet(kAllPages, [&](CSheetMain &sheet) {
            sheet.ShowPage(c.tab);
            c.edit(*this, sheet);
            sheet.OnApplyNow();
            // Apply goes off again once nothing is left to save.
            EXPECT_FALSE(sheet.ApplyButton().isEnabled());
            EXPECT_TRUE(sheet.isVisible());
            c.check(Stored());
            sheet.reject();
        });
        EXPECT_EQ(result, CUserSettingsEditor::NotSaved);
        c.check(Stored());
        c.check(document->m_settings);
    }
}

TEST_P(SettingsSheetTest, CancelSavesNothing)
{
    const UserSettingsRec before = Stored();
    const int result = RunSheet(kAllPages, [&](CSheetMain &sheet) {
        // All pages are edited in one sheet, so Cancel has to drop the pending values of every
        // page together. One column each of the General, Order and Selection pages is then
        // compared.
        for (const PageCase &c : kPageCases) {
            sheet.ShowPage(c.tab);
            c.edit(*this, sheet);
        }
        sheet.reject();
    });
    EXPECT_EQ(result, CUserSettingsEditor::NotSaved);
    const UserSettingsRec after = Stored();
    EXPECT_EQ(after.dsca, before.dsca);
    EXPECT_EQ(after.cfro, before.cfro);
    EXPECT_EQ(after.scse, before.scse);
    EXPECT_EQ(document->m_settings.dsca, before.dsca);
}

// On saving, the sheet takes its own columns from the pages and the others from the row as it is
// in the database at that moment, not as it was when the sheet opened.
TEST_P(SettingsSheetTest, ColumnsNoPageEditsKeepWhatOthersStoredMeanwhile)
{
    const int result = RunSheet(kAllPages, [&](CSheetMain &sheet) {
        sheet.ShowPage(1);
        Choose(sheet.OrderPage()->OrderSortBox(), QStringLiteral("City"));
        // Another board saves its column order and a tooltip field while the sheet is open.
        UserSettingsRec other = Stored();
        other.orpo = QStringLiteral("0201");
        other.tobe = QStringLiteral("0304");
        // Has to happen before accept(), so that the sheet's loaded copy is out of date when it
        // saves.
        ASSERT_TRUE(document->m_db.Update(other));
        sheet.accept();
    });
    EXPECT_EQ(result, CUserSettingsEditor::Saved);
    const UserSettingsRec stored = Stored();
    EXPECT_EQ(stored.dsuo, QStringLiteral("7"));
    EXPECT_EQ(stored.orpo, QStringLiteral("0201"));
    EXPECT_EQ(stored.tobe, QStringLiteral("0304"));
    // The document takes over the merged record, including the other board's change, and not just
    // the sheet's own values.
    EXPECT_EQ(document->m_settings.orpo, QStringLiteral("0201"));
}

TEST_P(SettingsSheetTest, ColorModeShowsThreePagesAndSavesOnlyTheirColumns)
{
    // Put in memory but not in the database. If the save wrote the whole record from memory, this
    // text would turn up in the row; the check on dsca below shows it does not.
    document->m_settings.dsca = QStringLiteral("changed in memory only");
    const int result = RunSheet(kColorPages, [&](CSheetMain &sheet) {
        ASSERT_EQ(sheet.Tabs().count(), 3);
        EXPECT_EQ(sheet.Tabs().tabText(0), QStringLiteral("Order/Order Activity"));
        EXPECT_EQ(sheet.Tabs().tabText(1), QStringLiteral("Planned Activity/Assignment Times"));
        EXPECT_EQ(sheet.Tabs().tabText(2), QStringLiteral("Colors"));
        // A page outside the mode is not there at all, so its accessor gives null. Tab numbers
        // differ too: the Order page is tab 0 here and tab 1 in the full mode, so the tab values
        // in kPageCases do not fit this mode.
        EXPECT_EQ(sheet.GeneralPage(), nullptr);
        // Meanwhile another board changes a column of the General page.
        UserSettingsRec other = Stored();
        other.vitt = 4;
        ASSERT_TRUE(document->m_db.Update(other));
        Tick(sheet.OrderPage()->ShownBox(0), false);
        sheet.accept();
    });
    EXPECT_EQ(result, CUserSettingsEditor::Saved);
    const UserSettingsRec stored = Stored();
    EXPECT_EQ(stored.vfro, 0);
    EXPECT_EQ(stored.vitt, 4);
    EXPECT_EQ(stored.dsca, QStringLiteral("Stored DISP1"));
    // GONE survives because the Selection page, which would drop it, has no part in this mode.
    EXPECT_EQ(stored.scse, QStringLiteral("^C01^GONE"));
}

TEST_P(SettingsSheetTest, AnotherIdChosenOnTheGeneralPageIsSavedAndBecomesCurrent)
{
    const int result = RunSheet(kAllPages, [&](CSheetMain &sheet) {
        CPageSetting &general = *sheet.GeneralPage();
        EXPECT_EQ(general.IdBox().currentText(), QStringLiteral("DISP1"));
        // Choosing an ID loads that ID's record into the page and by itself counts as a change.
        // The description is typed afterwards, since the load would overwrite it.
        Choose(general.IdBox(), QStringLiteral("DISP2"));
        EXPECT_EQ(general.DescriptionEdit().text(), QStringLiteral("Stored DISP2"));
        EXPECT_TRUE(sheet.ApplyButton().isEnabled());
        Type(general.DescriptionEdit(), QStringLiteral("Second"));
        sheet.accept();
    });
    EXPECT_EQ(result, CUserSettingsEditor::Saved);
    EXPECT_EQ(Stored("DISP2").dsca, QStringLiteral("Second"));
    EXPECT_EQ(Stored("DISP1").dsca, QStringLiteral("Stored DISP1"));
    // The sheet was opened for DISP1, yet after OK the document works with the ID chosen in it.
    EXPECT_EQ(document->m_settings.seco, QStringLiteral("DISP2"));
    EXPECT_EQ(document->m_settings.dsca, QStringLiteral("Second"));
}

TEST_P(SettingsSheetTest, PagesNeverShownSaveTheirValuesAsLoaded)
{
    const int result = RunSheet(kAllPages, [&](CSheetMain &sheet) {
        Type(sheet.GeneralPage()->DescriptionEdit(), QStringLiteral("Only this"));
        sheet.OnApplyNow();
        // The page object exists, but its controls are made only when the tab is first shown.
        // Apply has just saved while this page had no controls to read from.
        EXPECT_FALSE(sheet.SelectionPage()->IsCreated());
        sheet.accept();
    });
    EXPECT_EQ(result, CUserSettingsEditor::Saved);
    const UserSettingsRec stored = Stored();
    EXPECT_EQ(stored.dsca, QStringLiteral("Only this"));
    // Compare the Selection case above, where showing the page and saving turns the same text into
    // "^C01^C02".
    EXPECT_EQ(stored.scse, QStringLiteral("^C01^GONE")) << "the Selection page was never shown";
    EXPECT_EQ(stored.cavb, kOne + "AV2" + kTwo + "77" + kOne);
}

TEST_P(SettingsSheetTest, AFailedSaveSaysSoAndKeepsTheSheetOpen)
{
    const int result = RunSheet(kAllPages, [&](CSheetMain &sheet) {
        Type(sheet.GeneralPage()->DescriptionEdit(), QStringLiteral("Lost?"));
        // Another dispatcher deletes the ID while the sheet is open.
        ASSERT_TRUE(document->m_db.Delete(QStringLiteral("DISP1")));
        sheet.OnApplyNow();
        EXPECT_EQ(messages, QList<int>{59720});
        EXPECT_TRUE(sheet.ApplyButton().isEnabled()) << "nothing was saved";
        sheet.accept();
        // The second message comes from OK, which tries again and leaves the sheet open on
        // failure. That is why the test has to end it with reject().
        EXPECT_EQ(messages.size(), 2);
        EXPECT_TRUE(sheet.isVisible()) << "the values stay in the sheet";
        EXPECT_EQ(sheet.GeneralPage()->DescriptionEdit().text(), QStringLiteral("Lost?"));
        sheet.reject();
    });
    EXPECT_EQ(result, CUserSettingsEditor::NotSaved);
    EXPECT_EQ(document->m_settings.dsca, QStringLiteral("Stored DISP1")) << "the document keeps what is in force";
}

// The button does one of two things, by the path field: with a path it opens that file for
// editing, without one it asks for a file.
TEST_P(SettingsSheetTest, ErpConfigurationFileButtonEditsOrBrowses)
{
    RunSheet(kAllPages, [&](CSheetMain &sheet) {
        CPageSetting &general = *sheet.GeneralPage();
        // The blanks around the path are trimmed before it is handed on.
        Type(general.PathEdit(), QStringLiteral("  /srv/velm/client.rzc "));
        general.BrowseButton().click();
        EXPECT_EQ(editedConfigFiles, QStringList{"/srv/velm/client.rzc"});
        EXPECT_TRUE(fileFilters.isEmpty());

        Type(general.PathEdit(), QString());
        // Saves the emptied path so that Apply is off. Otherwise the check after the cancelled
        // browse could not tell the button's mark from the one left by typing.
        sheet.OnApplyNow();
        general.BrowseButton().click();
        EXPECT_EQ(fileFilters, QStringList{"Velm Configuration Files(*.rzc)|*.rzc|"});
        EXPECT_TRUE(general.PathEdit().text().isEmpty()) << "cancelled";
        EXPECT_TRUE(sheet.ApplyButton().isEnabled()) << "still marked modified";

        chosenConfigFile = QStringLiteral("/home/disp/velm.rzc");
        general.BrowseButton().click();
        EXPECT_EQ(general.PathEdit().text(), chosenConfigFile);
        sheet.accept();
    });
    EXPECT_EQ(Stored().rzpa, QStringLiteral("/home/disp/velm.rzc"));
}

TEST_P(SettingsSheetTest, PropertyGridColourButtonsAndDialogs)
{
    RunSheet(kAllPages, [&](CSheetMain &sheet) {
        sheet.ShowPage(4);
        CPropertyGrid &refresh = sheet.RefreshPage()->Grid();
        // A row without a colour; row 9 below has one. Even there the button shows only in the
        // value column, not in column 0.
        refresh.setCurrentCell(3, 1);
        EXPECT_FALSE(refresh.ColorButton().isVisible());
        refresh.setCurrentCell(9, 1);
        EXPECT_TRUE(refresh.ColorButton().isVisible());
        const QRect cell = refresh.visualRect(refresh.model()->index(9, 1));
        // The button lies inside the cell at its right edge and takes a quarter of the width; in
        // the times grid further down it takes a third.
        EXPECT_EQ(refresh.ColorButton().geometry().right(), cell.right());
        EXPECT_EQ(refresh.ColorButton().width(), cell.width() / 4);
        nextColor.reset(); // cancelled
        refresh.ColorButton().click();
        EXPECT_EQ(colorDialogInitials.value(0), DisplayColor(UserSettingsRec().bcrs)) << "opens on the row's colour";
        EXPECT_FALSE(sheet.ApplyButton().isEnabled()) << "a cancelled colour changes nothing here";
        refresh.setCurrentCell(9, 0);
        EXPECT_FALSE(refresh.ColorButton().isVisible());

        sheet.ShowPage(2);
        CPagePlan &plan = *sheet.PlanPage();
        plan.StatusGrid().setCurrentCell(2, 1);
        EXPECT_FALSE(plan.StatusGrid().ColorButton().isVisible()) << "the check-box column";
        plan.StatusGrid().setCurrentCell(2, CPagePlan::StatusColorColumn);
        plan.StatusGrid().ColorButton().click();
        // The two grids treat a cancelled dialog differently. The status grid has to be tried
        // first, because the times grid switches Apply on and it would then stay on.
        EXPECT_FALSE(sheet.ApplyButton().isEnabled()) << "the status grid's cancel marks nothing";
        plan.TimesGrid().setCurrentCell(1, CPagePlan::TimeColorColumn);
        const QRect timeCell = plan.TimesGrid().visualRect(plan.TimesGrid().model()->index(1, 1));
        EXPECT_EQ(plan.TimesGrid().ColorButton().width(), timeCell.width() / 3);
        plan.TimesGrid().ColorButton().click();
        EXPECT_TRUE(sheet.ApplyButton().isEnabled()) << "the times grid's cancel marks the page";
        sheet.reject();
    });
}

// The list is emptied before the sheet opens, so the page has no current service type. The Change
// button then does nothing, even though a colour stands ready, and OK stores no entry.
TEST_P(SettingsSheetTest, ColorsPageWithoutEntriesMergesNothing)
{
    document->m_serviceTypes.RemoveAll();
    RunSheet(kAllPages, [&](CSheetMain &sheet) {
        sheet.ShowPage(5);
        nextColor = QColor(1, 2, 3);
        sheet.ColorsPage()->ChangeButton(CPagePriorityServiceType::ServiceTypes).click();
        EXPECT_FALSE(sheet.ApplyButton().isEnabled());
        sheet.accept();
    });
    EXPECT_TRUE(Stored().csrp.isEmpty());
}

// "^" separates the codes in the stored text, so "A^B" would be read back as the two codes A and
// B. Such an entry is shown but cannot be ticked.
TEST_P(SettingsSheetTest, SelectionCodesThatWouldBreakTheTextCannotBeChosen)
{
    ServiceAreaRec odd;
    odd.csar = QStringLiteral("A^B");
    // Added to the document's list only, which is where the page gets its entries; as the last one
    // added it is also the last in the list.
    document->m_serviceAreas.Add(odd);
    RunSheet(kAllPages, [&](CSheetMain &sheet) {
        sheet.ShowPage(3);
        QListWidget &areas = sheet.SelectionPage()->CheckList(CPageSelection::Areas);
        QListWidgetItem *entry = areas.item(areas.count() - 1);
        ASSERT_EQ(entry->text(), QStringLiteral("[A^B] - "));
        EXPECT_FALSE(entry->flags() & Qt::ItemIsUserCheckable);
        // setCheckState() works even without the checkable flag, so the save must leave the entry
        // out on its own account and not rely on the list to prevent the tick.
        entry->setCheckState(Qt::Checked); // even if forced
        sheet.accept();
    });
    EXPECT_EQ(Stored().sase, QString());
}

TEST_P(SettingsSheetTest, ASecondBoardLoadsWhatTheSheetSaved)
{
    for (const PageCase &c : kPageCases) {
        RunSheet(kAllPages, [&](CSheetMain &sheet) {
            sheet.ShowPage(c.tab);
            c.edit(*this, sheet);
            sheet.accept();
        });
    }
    // The reader is a separate process, so it shares no memory with this test and can only know
    // what reached the database.
    QProcess board;
    board.start(QStringLiteral(SETTINGS_READER_PATH), {QStringLiteral("DISP1")});
    ASSERT_TRUE(board.waitForStarted());
    // The connection string goes in as one line on standard input, not as an argument. Closing the
    // channel then tells the reader that no more follows.
    board.write(db->connectionString().toUtf8() + '\n');
    board.closeWriteChannel();
    ASSERT_TRUE(board.waitForFinished(60000));
    ASSERT_EQ(board.exitCode(), 0) << board.readAllStandardError().toStdString();
    QHash<QString, QString> loaded;
    for (const QString &line : QString::fromUtf8(board.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // Each line is a column name, a tab and the value. The split is at the first tab, so a
        // value may itself contain tabs.
        const qsizetype tab = line.indexOf(u'\t');
        loaded.insert(line.left(tab), line.mid(tab + 1));
    }
    UserSettingsRec expected = document->m_settings;
    EXPECT_EQ(loaded.value("dsca"), QStringLiteral("Night shift"));
    EXPECT_EQ(loaded.value("plmd"), QStringLiteral("1"));
    EXPECT_EQ(loaded.value("dsuo"), QStringLiteral("35"));
    EXPECT_EQ(loaded.value("abdc"), QStringLiteral("7"));
    EXPECT_EQ(loaded.value("cflp"), QStringLiteral("1"));
    EXPECT_EQ(loaded.value("sase"), QStringLiteral("^"));
    EXPECT_EQ(loaded.value("rein"), QStringLiteral("1234"));
    // Compared with the document's copy, as the text holds the control characters 1 and 2; the
    // Colors case has its exact form.
    EXPECT_EQ(loaded.value("csrp"), expected.csrp);
    EXPECT_EQ(loaded.value("pbet"), QStringLiteral("2026-03-17 23:59:59"));
    EXPECT_EQ(loaded.value("orpo"), QStringLiteral("0100"));
    // The hash keeps one value per name, so this count is reached only if the reader printed as
    // many different names as the record has columns.
    EXPECT_EQ(loaded.size(), int(UserSettingsRec::Columns().size()));
}

// Runs each test above once for every engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, SettingsSheetTest, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
