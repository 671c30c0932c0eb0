// The icon lists of the bar symbols: items named by their icon's resource id, the choice by id
// with the first item for an unknown one, and the Order page, whose stored values are the
// icons' indexes as the settings rows have always held them.

#include "tests/fixtures/app/testapplication.h"
#include "vuvidovur/dialogs/pageorder.h"
#include "vuvidovur/dialogs/symbolcombobox.h"
#include "vuvidovur/resources/iconresources.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QStyle>

#include <gtest/gtest.h>

using namespace vuvidovur::resources;
using vuvidovur::records::UserSettingsRec;

namespace {

// Renders the icon to a bitmap of one fixed format. QIcon has no comparison of its own, while two
// QImages of the same format compare pixel by pixel.
QImage Picture(const QIcon &icon, int size)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(SymbolComboBox, ItemsAreTheIconsOfTheirResourceIdsChosenById)
{
    vtxtest::EnsureApplication<QApplication>("test_symbolcombobox");
    CSymbolComboBox box;
    EXPECT_EQ(box.AddIcon(kFirstSymbolIcon), 0);
    EXPECT_EQ(box.AddIcon(kFirstSymbolIcon + 2), 1);
    // The first id past the last symbol. A refused id adds no item, which the count of 4 below
    // confirms.
    EXPECT_EQ(box.AddIcon(kFirstSymbolIcon + kSymbolIconCount), -1) << "no icon of that id";
    EXPECT_EQ(box.AddIcon(0), -1);
    // Inserting at 1 pushes 186 to index 2, so the box holds 184, 185, 186 and, after the next
    // line, 191.
    EXPECT_EQ(box.InsertIcon(kFirstSymbolIcon + 1, 1), 1);
    EXPECT_EQ(box.InsertIcon(kFirstSymbolIcon + 7, -1), 3) << "-1 appends";
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(1), QStringLiteral("185"));
    EXPECT_EQ(Picture(box.itemIcon(2), 16), Picture(LoadIconResource(186), 16));

    box.SelectIcon(191);
    EXPECT_EQ(box.currentIndex(), 3);
    box.SelectIcon(999);
    EXPECT_EQ(box.currentIndex(), 0) << "an unknown id chooses the first item";
    // Deletion goes by resource id, not by index: the item 185 goes, and 999, which no item
    // carries, leaves the list as it is.
    box.DeleteIcon(185);
    box.DeleteIcon(999);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.findText(QStringLiteral("185")), -1);

    const int iconSize = box.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &box);
    EXPECT_EQ(box.IconHeight(), iconSize);
    EXPECT_EQ(box.view()->sizeHintForRow(0), iconSize + 2);

    // With no items there is no first one to fall back to, so the index stays at -1.
    CSymbolComboBox empty;
    empty.SelectIcon(184);
    EXPECT_EQ(empty.currentIndex(), -1);
}

TEST(SymbolComboBox, TheClosedBoxShowsTheChosenIconAndNoText)
{
    vtxtest::EnsureApplication<QApplication>("test_symbolcombobox");
    CSymbolComboBox box;
    for (int id = kFirstSymbolIcon; id < kFirstSymbolIcon + kSymbolIconCount; ++id)
        box.AddIcon(id);
    box.resize(120, 30);
    // Counts the dark pixels of the painted box (grey below 40 of 255). The frame and arrow may be
    // dark too and are in every shot, so the test compares counts and never expects an exact
    // number. The box is captured by reference, so each call paints the current choice.
    const auto blackPixels = [&box] {
        const QImage shot = box.grab().toImage();
        int black = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                black += qGray(shot.pixel(x, y)) < 40 ? 1 : 0;
        return black;
    };
    box.setCurrentIndex(2); // the square
    const int square = blackPixels();
    box.setCurrentIndex(4); // the cross
    const int cross = blackPixels();
    EXPECT_GT(square, cross) << "the square covers more of its icon than the cross";
    box.setCurrentIndex(-1);
    EXPECT_LT(blackPixels(), cross) << "no choice, no icon";
}

TEST(SymbolComboBox, TheOrderPageShowsTheStoredIndexesAndStoresTheChosenOne)
{
    vtxtest::EnsureApplication<QApplication>("test_symbolcombobox");
    // The page needs a function that asks for a colour; this one returns none, so no dialog can
    // open during the test.
    CPageOrder page([](const QColor &, QWidget *) { return std::optional<QColor>(); });
    UserSettingsRec stored;
    stored.sybl = 0;
    stored.syem = 3;
    stored.syap = 7;
    stored.syaa = 9; // no symbol: the chart draws none either
    page.SetValues(stored);
    page.Activate();
    // A stored index counts from the first icon, 184: 0 gives 184, 3 gives 187 and 7 gives 191. An
    // index past the last item, such as 9, leaves the box without a choice.
    EXPECT_EQ(page.SymbolBox(0).currentText(), QStringLiteral("184"));
    EXPECT_EQ(page.SymbolBox(1).currentText(), QStringLiteral("187"));
    EXPECT_EQ(page.SymbolBox(2).currentText(), QStringLiteral("191"));
    EXPECT_EQ(page.SymbolBox(3).currentIndex(), -1);
    for (int row = 0; row < CPageOrder::SymbolCount; ++row)
        EXPECT_EQ(page.SymbolBox(row).count(), kSymbolIconCount);

    page.SymbolBox(3).setCurrentIndex(5);
    // Qt sends activated only when a user picks an item, not for setCurrentIndex, so the signal is
    // sent by hand to make the change count as the user's.
    emit page.SymbolBox(3).activated(5);
    UserSettingsRec saved = stored;
    page.GetValues(saved);
    EXPECT_EQ(saved.syaa, 5);
    EXPECT_EQ(saved.syem, 3);
    EXPECT_TRUE(page.IsModified());
}

} // namespace
