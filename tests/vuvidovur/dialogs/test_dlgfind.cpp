// Find: the queue search's two passes, and the dialog per view type, offscreen.

#include "tests/fixtures/app/testapplication.h"
#include "vuvidovur/dialogs/dlgfind.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using vuvidovur::dialogs::CDlgFind;
using vuvidovur::dialogs::FindQueueRow;
using vuvidovur::dialogs::QueueKey;

namespace {

TEST(FindQueueRowTest, OnlyTheRowOfTheKeyAskedFor)
{
    // A queue sorted by configuration: order numbers and lines in no order.
    const std::vector<QueueKey> rows = {
        {"SO0300", 5}, {"SO0100", 5}, {"SO0200", 7}, {"SO0100", 2}, {"SO0200", 1}, {"SO0300", 3},
    };
    const struct
    {
        const char *order;
        const char *line;
        int row;
    } cases[] = {
        {"SO0200", "", 2}, // the order's first row
        {"SO0100", "2", 3},
        {"SO0200", "1", 4}, // the order's line
        // A key the queue does not hold finds nothing: never a neighbouring order or line.
        {"SO0150", "", -1},
        {"SO0050", "", -1},
        {"SO0999", "", -1},
        {"SO0200", "5", -1},
        {"SO0100", "6", -1},
        {"SO0300", "9", -1},
        {"SO0300", "x", -1}, // a line that is no number counts as 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.order << " / " << c.line);
        EXPECT_EQ(FindQueueRow(rows, QLatin1String(c.order), QLatin1String(c.line)), c.row);
    }
    EXPECT_EQ(FindQueueRow({}, QStringLiteral("SO0100"), QString()), -1);
}

class FindDialogTest : public ::testing::Test
{
protected:
    // Qt needs its application object before the first widget is made, so each test makes sure of
    // it.
    void SetUp() override { vtxtest::EnsureApplication<QApplication>("test_dlgfind"); }

    // A board whose chart finds nothing and whose queue holds `rows`; it keeps what was asked.
    CDlgFind::Board board(std::vector<QueueKey> rows)
    {
        CDlgFind::Board b;
        // The callbacks hold on to the fixture, so a dialog must not outlive its test. As
        // chartShows is read at the moment of the call, a test may set it before or after building
        // the board.
        b.locateInChart = [this](const QString &a, const QString &b2, const QString &c) {
            // The bars keep empty keys visible: an order without further keys is noted as
            // "SO0200||".
            located << QStringList{a, b2, c}.join(u'|');
            return chartShows;
        };
        // The rows are copied into the callback, because the parameter is gone once board() has
        // returned.
        b.queueRows = [rows] { return rows; };
        b.selectQueueRow = [this](int row) { selected = row; };
        b.showOrderActivities = [this](const QString &order, bool queue) {
            activitiesOf = order + (queue ? QStringLiteral(" +queue") : QString());
        };
        b.tell = [this](const QString &text) { told << text; };
        return b;
    }

    // GoogleTest makes a new fixture for each test but not for each case of a loop, so a loop that
    // reads these has to reset them itself.
    QStringList located, told;
    int selected = -1;
    bool chartShows = false;
    QString activitiesOf;
};

TEST_F(FindDialogTest, LabelsLimitsAndButtonsFollowTheViewType)
{
    // caption (or "-" when hidden) and limit (0 when hidden) of the three fields, the queue
    // box and "Order Activities".
    const struct
    {
        int viewType;
        const char *captions[3];
        int limits[3];
        bool queueBox, orderActivities;
    } cases[] = {
        {0, {"Service Order", "", "-"}, {9, 0, 0}, true, true},
        {1, {"Service Order", "", ""}, {9, 0, 0}, false, false},
        {2, {"Order Number", "Activity Line", "-"}, {9, 3, 0}, true, true},
        {3, {"Order Number", "Activity Line", ""}, {9, 3, 0}, false, false},
        {4, {"Configuration", "Reference Activity", "Activity Line"}, {8, 8, 4}, false, false},
        {5, {"Configuration", "Reference Activity", "Activity Line"}, {8, 8, 4}, false, false},
        {6, {"Order Number", "Activity Line", "-"}, {9, 3, 0}, true, false},
    };
    // The object names of captions and edits start with these words. They tie the dialog to this
    // test, so renaming a widget there breaks the lookup here.
    const char *const names[3] = {"first", "second", "third"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.viewType);
        CDlgFind dialog(c.viewType, board({}));
        // A child widget counts as visible only while its window is shown, so without this each
        // visibility check below would see false.
        dialog.show();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[i]);
            const auto *caption = dialog.findChild<QLabel *>(QStringLiteral("%1Caption").arg(QLatin1String(names[i])));
            const auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("%1Edit").arg(QLatin1String(names[i])));
            ASSERT_TRUE(caption && edit);
            // A hidden caption and an empty one are different results: with "" the label is shown
            // without text.
            const bool hiddenCaption = QLatin1String(c.captions[i]) == QLatin1String("-");
            EXPECT_EQ(caption->isVisible(), !hiddenCaption);
            if (!hiddenCaption) {
                EXPECT_EQ(caption->text(), QLatin1String(c.captions[i]));
            }
            EXPECT_EQ(edit->isVisible(), c.limits[i] != 0);
            if (c.limits[i] != 0) {
                EXPECT_EQ(edit->maxLength(), c.limits[i]);
            }
        }
        EXPECT_EQ(dialog.findChild<QCheckBox *>(QStringLiteral("unassignedQueue"))->isVisible(), c.queueBox);
        EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("orderActivities"))->isVisible(), c.orderActivities);
        dialog.close();
    }
}

TEST_F(FindDialogTest, TheChartFirstThenTheQueueWhenTickedElseTheViewTypesMessage)
{
    const std::vector<QueueKey> queue = {{"SO0100", 1}, {"SO0200", 1}, {"SO0200", 4}};
    // The first key is put in capitals and the second is left as typed: "cfg" and "insp" reach the
    // chart as "CFG|insp|". The message depends on the view type.
    const struct
    {
        const char *name;
        int viewType;
        bool chartShows, searchQueue;
        const char *first, *second;
        const char *located; // the keys the chart was asked for
        int selected; // the queue row selected, -1 none
        const char *told;
        bool closed;
    } cases[] = {
        {"chart finds the order", 0, true, true, "so0200", "", "SO0200||", -1, "", true},
        {"queue row of the order", 0, false, true, "so0200", "", "SO0200||", 1, "", true},
        {"queue not ticked", 0, false, false, "SO0200", "", "SO0200||", -1, "Service Order was not found.", false},
        {"activity line in the queue", 2, false, true, "SO0200", "4", "SO0200|4|", 2, "", true},
        {"another line of the order", 2, false, true, "SO0200", "3", "SO0200|3|", -1, "Activity was not found.", false},
        {"an order between two rows", 0, false, true, "SO0150", "", "SO0150||", -1, "Service Order was not found.",
         false},
        {"activity after every row", 6, false, true, "SO0300", "1", "SO0300|1|", -1, "Activity was not found.", false},
        {"no queue in view type 3", 3, false, true, "SO0200", "1", "SO0200|1|", -1, "Activity was not found.", false},
        {"empty key", 2, false, true, "", "", "||", -1, "Activity was not found.", false},
        {"planned activity", 4, false, true, "cfg", "insp", "CFG|insp|", -1, "Planned Activity was not found.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what the previous one left would otherwise count for
        // this one.
        located.clear();
        told.clear();
        selected = -1;
        chartShows = c.chartShows;
        CDlgFind dialog(c.viewType, board(queue));
        dialog.show();
        dialog.findChild<QLineEdit *>(QStringLiteral("firstEdit"))->setText(QLatin1String(c.first));
        dialog.findChild<QLineEdit *>(QStringLiteral("secondEdit"))->setText(QLatin1String(c.second));
        dialog.findChild<QCheckBox *>(QStringLiteral("unassignedQueue"))->setChecked(c.searchQueue);
        dialog.OnOK();
        // The chart is asked exactly once in every case, also for an empty key and also when the
        // queue is searched afterwards.
        EXPECT_EQ(located, QStringList{QLatin1String(c.located)});
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(told.join(u'/'), QLatin1String(c.told));
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closed);
        // A dialog that was never closed reports Rejected too, so only its visibility shows that a
        // failed search leaves it open for another try.
        EXPECT_EQ(dialog.isVisible(), !c.closed);
    }
}

TEST_F(FindDialogTest, OrderActivitiesShowsTheOrderTypedInCapitals)
{
    CDlgFind dialog(2, board({}));
    dialog.show();
    dialog.findChild<QLineEdit *>(QStringLiteral("firstEdit"))->setText(QStringLiteral("so0042"));
    dialog.findChild<QCheckBox *>(QStringLiteral("unassignedQueue"))->setChecked(true);
    // A click runs the handler before it returns, so the results can be read at once without an
    // event loop.
    dialog.findChild<QPushButton *>(QStringLiteral("orderActivities"))->click();
    EXPECT_EQ(activitiesOf, QStringLiteral("SO0042 +queue"));
    EXPECT_TRUE(located.isEmpty()) << "no search";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
