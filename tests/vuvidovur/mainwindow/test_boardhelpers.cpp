/*
 * Tests the small widgets and hooks around the main window: progress dialogs, message boxes, the
 * cursor and messages of ERP calls, and a digits-only field. The progress dialog shows a
 * percentage of its range and keeps its owner disabled for as long as its holder lives. The ERP
 * test runs a real command object over a fake client and lets a timer read and close the modal box
 * that the failing call opens.
 */
#include "tests/fixtures/app/testapplication.h"
#include "tests/vuvidovur/links/fakeerpclient.h"
#include "vuvidovur/links/erpcommand.h"
#include "vuvidovur/mainwindow/appmessage.h"
#include "vuvidovur/mainwindow/digitedit.h"
#include "vuvidovur/mainwindow/erphooks.h"
#include "vuvidovur/mainwindow/progressdialog.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class BoardHelpers : public ::testing::Test
{
protected:
    void SetUp() override { vtxtest::EnsureApplication<QApplication>("test_boardhelpers"); }
};

TEST_F(BoardHelpers, ProgressPercentages)
{
    struct Case
    {
        int position, lower, upper;
        const char *text;
    };
    // A position is scaled within its range: 15 in 10..20 gives 5 of 10, so 50%. Past the end it
    // starts over, so 110 of 100 shows 10% and 200 shows 0%, while exactly 100 stays 100%. An
    // empty range shows 100% from its bound upwards and 0% below it.
    const Case cases[] = {
        {0, 0, 100, "0%"}, {50, 0, 100, "50%"}, {100, 0, 100, "100%"}, {110, 0, 100, "10%"}, {15, 10, 20, "50%"},
        {0, 0, 0, "100%"}, {-1, 0, 0, "0%"},    {30, 0, 0, "100%"},    {5, 5, 5, "100%"},    {200, 0, 100, "0%"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgressPercentText(c.position, c.lower, c.upper), c.text)
            << c.position << " in " << c.lower << ".." << c.upper;
}

TEST_F(BoardHelpers, ProgressDisablesItsOwnerAndCancelStopsOneStep)
{
    QMainWindow owner;
    owner.show();
    {
        CProgressHolder progress;
        progress.StartOwned(&owner, 2, 1, "Loading");
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_TRUE(progress.Dialog().isVisible());
        EXPECT_TRUE(progress.Step("first"));
        EXPECT_EQ(progress.Dialog().PercentText(), "50%");
        EXPECT_EQ(progress.Dialog().StatusText(), "first");

        QPushButton *cancel = progress.Dialog().findChild<QPushButton *>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        // Two clicks before the next step still stop only that step: the cancel is a flag that
        // Step reports once and clears.
        cancel->click();
        EXPECT_TRUE(progress.Dialog().isVisible()) << "Cancel only raises the flag";
        EXPECT_FALSE(progress.Step("second"));
        EXPECT_EQ(progress.Dialog().PercentText(), "100%");
        EXPECT_TRUE(progress.Step("third"));
        // The third step of a range of two is 150%, which wraps to 50%.
        EXPECT_EQ(progress.Dialog().PercentText(), "50%");
    }
    EXPECT_TRUE(owner.isEnabled());

    CProgressHolder empty;
    // With no steps planned the range is empty, so a step shows 100% instead of dividing by zero.
    empty.Start(0, 1, "Nothing to do");
    EXPECT_TRUE(empty.Step("done"));
    EXPECT_EQ(empty.Dialog().PercentText(), "100%");
}

TEST_F(BoardHelpers, MessageBoxesCarryTheSeverityIconAndTitle)
{
    struct Case
    {
        int severity;
        QMessageBox::Icon icon;
    };
    // Severities 0 to 3 each have an icon; values on either side of that range get none.
    for (const Case c :
         {Case{0, QMessageBox::Critical}, Case{1, QMessageBox::Warning}, Case{2, QMessageBox::Information},
          Case{3, QMessageBox::Question}, Case{5, QMessageBox::NoIcon}, Case{-1, QMessageBox::NoIcon}}) {
        QMessageBox box;
        // The trailing spaces must be gone from the text that is shown.
        appmessage::Configure(box, "Order moved   ", c.severity, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.icon(), c.icon) << c.severity;
        EXPECT_EQ(box.text(), "Order moved");
        EXPECT_EQ(box.windowTitle(), "Ostrel Tarvex");
        EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
    }
}

TEST_F(BoardHelpers, ErpCallsShowTheWaitCursorAndALostConnectionInTheBoardsMessageBox)
{
    using vuvidovur::links::CErpCommand;
    FakeErpClient client;
    CErpCommand erp(std::make_unique<FakeErpConnector>(client));
    SupplyErpHooks(erp);
    client.failingRuns = 5; // the call and its retry fail: the connection is lost

    QString shownText;
    QString shownTitle;
    // Starts as an icon other than the expected one, so the check passes only if the box was
    // really seen.
    QMessageBox::Icon shownIcon = QMessageBox::Critical;
    Qt::CursorShape cursorDuringCall = Qt::ArrowCursor;
    QTimer closer;
    // The failing call blocks in a modal box. The timer still fires in the box's event loop, where
    // it notes what is shown and closes the box; otherwise the test would never go on.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The timer may also fire before the box is up; it then tries again on its next tick.
        if (!box)
            return;
        shownText = box->text();
        shownTitle = box->windowTitle();
        shownIcon = box->icon();
        if (const QCursor *cursor = QGuiApplication::overrideCursor())
            cursorDuringCall = cursor->shape();
        box->accept();
    });
    closer.start(10);
    vuvidovur::records::ServiceOrderRec order;
    order.orno = QStringLiteral("SO1");
    erp.ShowOrders(order);

    EXPECT_EQ(shownText, CErpCommand::kLostConnectionText);
    EXPECT_EQ(shownTitle, "Ostrel Tarvex");
    EXPECT_EQ(shownIcon, QMessageBox::NoIcon);
    EXPECT_EQ(cursorDuringCall, Qt::WaitCursor);
    // The wait cursor was still set behind the box and has to be gone once the call returns.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(BoardHelpers, DigitEditTakesDigitsOnly)
{
    CDigitEdit edit;
    edit.show();
    QTest::keyClicks(&edit, "1a-2");
    EXPECT_EQ(edit.text(), "12");
    // Editing keys must get past the digit filter.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "1");
}

} // namespace
