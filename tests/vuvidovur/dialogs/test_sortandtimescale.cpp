// The sort dialog and the custom-timescale dialog, offscreen.

#include "tests/fixtures/app/testapplication.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/dlgcustomtimescale.h"
#include "vuvidovur/dialogs/dlgsortunassigned.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

namespace {

// Like a user's choice: setCurrentIndex() does not emit activated(), so it is emitted by hand.
// Index -1 is not used here.
void Choose(QComboBox &box, int index)
{
    box.setCurrentIndex(index);
    emit box.activated(index);
}

// Fixture for the sort dialog. The document gets a null database, so these tests see only what the
// dialog changes in m_settings and in the settings list.
class SortDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come first, since widgets cannot be created without a QApplication.
        vtxtest::EnsureApplication<QApplication>("test_sortandtimescale");
        document = std::make_unique<CVuvidovurDoc>(nullptr, ErrorLog(logFolder.path()));
        UserSettingsRec &settings = document->m_settings;
        settings.seco = QStringLiteral("DISP1");
        settings.dsuo = QStringLiteral("4");
        settings.dsua = QStringLiteral("7");
        settings.dspr = 1;
        UserSettingsRec other;
        other.seco = QStringLiteral("OTHER");
        document->m_settingsList.Add(other);
        // Added after its fields are set, so the list starts with the same values as m_settings.
        // OTHER keeps its defaults and shows whether a change hits the wrong record.
        document->m_settingsList.Add(settings);
    }

    // Looks the record up by its seco; Find() fills in the rest. An unknown code fails the test,
    // and the caller gets a record with default values. EXPECT is used because ASSERT cannot stand
    // in a function that returns a value.
    UserSettingsRec Listed(const QString &code)
    {
        UserSettingsRec found;
        found.seco = code;
        EXPECT_TRUE(document->m_settingsList.Find(found)) << code.toStdString();
        return found;
    }

    // Declared before the document, so it is destroyed after it and the log folder outlives the
    // log's owner.
    QTemporaryDir logFolder;
    std::unique_ptr<CVuvidovurDoc> document;
};

TEST_F(SortDialogTest, OrderViewStoresFieldAndDirection)
{
    CDlgSortUnassigned dialog(*document, 0);
    // The stored number is the index in the box: "4" selects Location, and 35 is the last of the
    // 36 entries.
    ASSERT_EQ(dialog.FieldBox().count(), 36);
    EXPECT_EQ(dialog.FieldBox().currentText(), QStringLiteral("Location"));
    EXPECT_EQ(dialog.DirectionBox().currentText(), QStringLiteral("Ascending"));
    Choose(dialog.FieldBox(), 35);
    Choose(dialog.DirectionBox(), 2);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const UserSettingsRec &settings = document->m_settings;
    EXPECT_EQ(settings.dsuo, QStringLiteral("35")) << "Sold-to BP Name";
    EXPECT_EQ(settings.dsua, QStringLiteral("7"));
    EXPECT_EQ(settings.dspr, 2);
    // The changed record takes the place of the old one in the list instead of being added as a
    // third.
    EXPECT_EQ(document->m_settingsList.GetCount(), 2);
    EXPECT_EQ(Listed("DISP1").dsuo, QStringLiteral("35")) << "the list holds the changed record";
    EXPECT_EQ(Listed("OTHER").dsuo, QStringLiteral("1"));
}

TEST_F(SortDialogTest, ActivityViewsShareTheDirection)
{
    // The index the next dialog must open on: 7 from set-up, then 22 as saved by view type 2. View
    // type 6 opening on 22 proves that both use dsua. It then stores 26.
    int stored = 7;
    for (int viewType : {2, 6}) {
        CDlgSortUnassigned dialog(*document, viewType);
        ASSERT_EQ(dialog.FieldBox().count(), 36);
        EXPECT_EQ(dialog.FieldBox().currentIndex(), stored);
        stored = 20 + viewType;
        // Location is 31 among the activity fields but 4 among the order fields, so numbers cannot
        // be carried from dsua to dsuo.
        EXPECT_EQ(dialog.FieldBox().itemText(31), QStringLiteral("Location"));
        Choose(dialog.FieldBox(), 20 + viewType);
        Choose(dialog.DirectionBox(), 0);
        dialog.accept();
        EXPECT_EQ(document->m_settings.dsua, QString::number(20 + viewType));
        EXPECT_EQ(document->m_settings.dsuo, QStringLiteral("4"));
        EXPECT_EQ(document->m_settings.dspr, 0);
    }
}

// View type 1 has no sort fields. The dialog still closes as accepted, but even the direction
// chosen in it is not stored.
TEST_F(SortDialogTest, OtherViewsChangeNothing)
{
    CDlgSortUnassigned dialog(*document, 1);
    EXPECT_EQ(dialog.FieldBox().count(), 0);
    Choose(dialog.DirectionBox(), 2);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(document->m_settings.dspr, 1);
    EXPECT_EQ(Listed("DISP1").dspr, 1);
}

TEST_F(SortDialogTest, WithoutAChosenFieldTheStoredFieldStays)
{
    // With 36 entries the last index is 35, so 36 selects nothing. Accepting must then keep the
    // stored field, while the direction is still saved.
    document->m_settings.dsuo = QStringLiteral("36"); // beyond the list
    CDlgSortUnassigned dialog(*document, 0);
    EXPECT_EQ(dialog.FieldBox().currentIndex(), -1);
    Choose(dialog.DirectionBox(), 2);
    dialog.accept();
    EXPECT_EQ(document->m_settings.dsuo, QStringLiteral("36")) << "never -1, which sorts nothing";
    EXPECT_EQ(document->m_settings.dspr, 2);
}

class CustomTimescaleTest : public ::testing::Test
{
protected:
    void SetUp() override { vtxtest::EnsureApplication<QApplication>("test_sortandtimescale"); }

    // A dialog opened on a view start of 14 May 2028 at 07:30:15, major scale Days in format 3,
    // minor scale Hours in format 2.
    std::unique_ptr<CDlgCustomTimescale> Open()
    {
        // The message hook collects IDs in place of message boxes. The values are set after
        // construction and before show(), as an opener would do.
        auto dialog = std::make_unique<CDlgCustomTimescale>(nullptr, [this](int id) { messages << id; });
        dialog->m_nMajorUnit = 4;
        dialog->m_nMajorFormat = 3;
        dialog->m_nMinorUnit = 5;
        dialog->m_nMinorFormat = 2;
        dialog->m_date = core::OleDateTime::fromParts(2028, 5, 14);
        // 30 December 1899 is day zero of an OLE date, so this value carries only a time of day.
        // The dialog joins it with m_date in m_start.
        dialog->m_time = core::OleDateTime::fromParts(1899, 12, 30, 7, 30, 15);
        dialog->m_strTicks = QStringLiteral("1");
        dialog->m_strCount = QStringLiteral("2");
        dialog->show();
        return dialog;
    }

    QList<int> messages;
};

TEST_F(CustomTimescaleTest, ShowsTheOpenersValues)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->MajorUnitBox().count(), 7);
    EXPECT_EQ(dialog->MajorUnitBox().currentText(), QStringLiteral("Days"));
    EXPECT_EQ(dialog->MajorFormatBox().count(), 15);
    EXPECT_EQ(dialog->MajorFormatBox().currentText(), QStringLiteral("Fri Dec 31"));
    EXPECT_EQ(dialog->MinorUnitBox().currentText(), QStringLiteral("Hours"));
    EXPECT_EQ(dialog->MinorFormatBox().currentText(), QStringLiteral("12:00 AM"));
    EXPECT_EQ(dialog->TicksBox().text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->CountBox().text(), QStringLiteral("2"));
    EXPECT_EQ(dialog->m_start, core::OleDateTime::fromParts(2028, 5, 14, 7, 30, 15));
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Accepting without a change must give back the four numbers it was opened with.
    EXPECT_EQ(std::tie(dialog->m_nMajorUnit, dialog->m_nMajorFormat, dialog->m_nMinorUnit, dialog->m_nMinorFormat),
              std::make_tuple(4, 3, 5, 2));
}

// Each picker replaces its own part of m_start: the new date keeps 07:30:15, and the new time then
// keeps 2 January 2029.
TEST_F(CustomTimescaleTest, DateAndTimeChangeApart)
{
    auto dialog = Open();
    dialog->DatePicker().setDate(QDate(2029, 1, 2));
    EXPECT_EQ(dialog->m_start, core::OleDateTime::fromParts(2029, 1, 2, 7, 30, 15));
    dialog->TimePicker().setTime(QTime(18, 5, 9));
    EXPECT_EQ(dialog->m_start, core::OleDateTime::fromParts(2029, 1, 2, 18, 5, 9));
}

TEST_F(CustomTimescaleTest, AUnitChangeStoresTheFirstFormatUnlessAnotherIsChosen)
{
    auto dialog = Open();
    Choose(dialog->MinorUnitBox(), 2);
    EXPECT_EQ(dialog->MinorFormatBox().count(), 8);
    // A new unit refills the format box and leaves it without a choice, yet format 0 is what gets
    // stored. The major scale shows the other case: its format is chosen after the unit, so 2 is
    // stored and not 0.
    EXPECT_EQ(dialog->MinorFormatBox().currentIndex(), -1) << "no choice shown";
    Choose(dialog->MajorUnitBox(), 0);
    Choose(dialog->MajorFormatBox(), 2);
    dialog->accept();
    EXPECT_EQ(std::tie(dialog->m_nMajorUnit, dialog->m_nMajorFormat, dialog->m_nMinorUnit, dialog->m_nMinorFormat),
              std::make_tuple(0, 2, 2, 0));
}

TEST_F(CustomTimescaleTest, ATypedFormatIsNoFormat)
{
    auto dialog = Open();
    // setEditText() does not change the current index, so the -1 has to come from the text
    // matching no format.
    dialog->MinorFormatBox().setEditText(QStringLiteral("my own"));
    dialog->accept();
    EXPECT_EQ(dialog->m_nMinorFormat, -1);
    EXPECT_EQ(dialog->m_nMajorFormat, 3);
}

// The view's end is its start plus the count of minor units: from 14 May 2028, three years end in
// 2031 and are refused, two end in 2030 and pass.
TEST_F(CustomTimescaleTest, AViewEndingAfter2030IsRefused)
{
    auto dialog = Open();
    Choose(dialog->MinorUnitBox(), 0); // Years, from 2028
    dialog->CountBox().setText(QStringLiteral("3"));
    dialog->accept();
    EXPECT_EQ(messages, QList<int>{59434});
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->isVisible()) << "stays open";

    dialog->CountBox().setText(QStringLiteral("2"));
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->m_strCount, QStringLiteral("2"));
    // Still the one message from the first try; the accepted count brings no other.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(CustomTimescaleTest, TicksAndCountTakeDigitsOnly)
{
    auto dialog = Open();
    QLineEdit &ticks = dialog->TicksBox();
    // Cleared first, as the box opens with "1". Key strokes are used because setText() is not held
    // back by a validator.
    ticks.clear();
    QTest::keyClicks(&ticks, QStringLiteral("1x2-"));
    EXPECT_EQ(ticks.text(), QStringLiteral("12")) << "the letter is refused";
}

} // namespace
