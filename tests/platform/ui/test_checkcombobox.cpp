// The check combo box on the offscreen platform: marks set by the program and by clicks in the
// open list, which stays open, and what the closed box shows.

#include "platform/ui/checkcombobox.h"
#include "tests/fixtures/app/testapplication.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(CheckComboBox, MarksBySetCheckAndByClicksInTheOpenList)
{
    vtxtest::EnsureApplication<QApplication>("test_checkcombobox");
    ui::CCheckComboBox box;
    box.addItems({"[  ALL  ]", "WORK", "HOLI"});
    QSignalSpy changed(&box, &ui::CCheckComboBox::CheckChanged);
    EXPECT_EQ(box.GetCheck(0), 0);
    EXPECT_EQ(box.GetCheck(7), 0);
    box.SetCheck(7, 1); // out of range: ignored
    box.SetCheck(0, 1);
    EXPECT_EQ(box.GetCheck(0), 1);
    box.SetCheck(0, 1); // no change, no signal
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().first().toInt(), 0);

    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    QAbstractItemView *list = box.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QRect work = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, work.center());
    EXPECT_EQ(box.GetCheck(1), 1);
    EXPECT_TRUE(list->isVisible()); // the list stays open for the next mark
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, work.center());
    EXPECT_EQ(box.GetCheck(1), 0);
    box.ToggleCheck(2);
    EXPECT_EQ(box.CheckedTexts(), QStringList({"[  ALL  ]", "HOLI"}));
    EXPECT_EQ(changed.size(), 4);
    box.hidePopup();

    box.clear();
    box.addItems({"A"});
    EXPECT_EQ(box.GetCheck(0), 0); // new items come unchecked
}

TEST(CheckComboBox, TheReleaseOfTheClickThatOpensTheListMarksNothing)
{
    vtxtest::EnsureApplication<QApplication>("test_checkcombobox");
    ui::CCheckComboBox box;
    box.addItems({"WORK", "HOLI"});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.showPopup(); // the press on the closed box opens the list over its current item ...
    QAbstractItemView *list = box.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QPoint work = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, work); // ... where the button comes up
    EXPECT_EQ(box.GetCheck(0), 0);
    EXPECT_TRUE(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, work);
    EXPECT_EQ(box.GetCheck(0), 1);
    box.hidePopup();
}
