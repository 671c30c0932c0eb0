/*
 * Runs the real main window over a seeded planning database and checks what a dispatcher would see
 * after menu commands, header clicks, key presses and timer ticks. The MainFrameTest set-up opens
 * the document and builds the frame on it; each test then loads a view, changes the shared
 * settings or the tables, runs a command and reads back queue cells, chart bars, settings and the
 * busy state. The work of another board is imitated by direct SQL plus a change-log row dated a
 * minute ahead, which Get Latest Data then picks up. Rows and bars are looked up by order number
 * after a load, because their positions may shift. The last two tests cover the login dialog and
 * the single-instance guard and need no frame.
 */
#include "platform/ui/checkcombobox.h"
#include "tests/fixtures/app/testapplication.h"
#include "tests/fixtures/board/queuetable.h"
#include "tests/fixtures/board/seededdocument.h"
#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/dlgfilter.h"
#include "vuvidovur/dialogs/settingscodecs.h"
#include "vuvidovur/dialogs/sheetmain.h"
#include "vuvidovur/mainwindow/availabilitybar.h"
#include "vuvidovur/mainwindow/chartmenus.h"
#include "vuvidovur/mainwindow/clipboardcommands.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/logindialog.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/optioncommands.h"
#include "vuvidovur/mainwindow/planningcommands.h"
#include "vuvidovur/mainwindow/queuecontextmenu.h"
#include "vuvidovur/mainwindow/queuefiltercommands.h"
#include "vuvidovur/mainwindow/queuerowlooks.h"
#include "vuvidovur/mainwindow/selectionbar.h"
#include "vuvidovur/mainwindow/singleinstance.h"
#include "vuvidovur/mainwindow/splashwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;

namespace {

// Reads the cells from top to bottom, so a comparison of two results checks the sorting as well as
// the content. In the activity views an order comes back once for each of its rows; an empty queue
// gives an empty list.
QStringList QueueOrders(CListCtrlView &queue)
{
    QStringList orders;
    for (int row = 0; row < queue.GetItemCount(); ++row)
        orders << queue.CellText(row, queuelayouts::OrderNumberColumn);
    return orders;
}

// The real frame over a document on the seeded planning database.
class MainFrameTest : public vtxtest::SeededDocumentTest
{
protected:
    // The steps build on each other: the document must be open before its settings and reference
    // data are filled, and the frame comes last because it is built over that document. No view is
    // loaded here; each test chooses its own.
    void SetUp() override
    {
        // Scripted before the document opens its ERP link. The test with a second board copies
        // these answers, so that both boards get the same replies.
        erp.answers["tsintdll400021.get.parameter.data"] = {
            QStringLiteral("tsintdll400021.get.parameter.data(812,\"h\")"), "0"};
        // The steps below need an open document, so a failed open ends the set-up here and leaves
        // the frame null.
        if (!OpenDocument("test_mainframe", ErpLink::Scripted))
            return;
        // Chooses everything and sets the planning window, which the tests on the refresh period
        // show to be 11 to 15 March 2024. The dates written by the tests are picked to fall inside
        // or outside it.
        vtxtest::SelectEverythingBetween(document->m_settings, vtxtest::WindowStart(), vtxtest::WindowEnd());
        // What the start-up reads before the frame opens.
        document->LoadReferenceData();
        // Added only once the settings are filled in, because the list keeps its own copy: a later
        // change to m_settings alone does not reach it. The tests on the bars compare the two to
        // see whether a choice was stored.
        document->m_settingsList.Add(document->m_settings);
        frame = std::make_unique<CMainFrame>(*document);
        // The refresh window of Get Latest Data: the days of the planning window.
        frame->AvailabilityBar().SetPeriod(vtxtest::WindowStart(), vtxtest::WindowEnd());
        frame->resize(1200, 800);
        // Qt reports a child as visible only while its window is shown, so the many isVisible
        // checks depend on this call.
        frame->show();
    }
    void TearDown() override
    {
        // The frame works on the document of the base fixture, so it has to be gone before the
        // base class takes its own parts down.
        frame.reset();
        SeededDocumentTest::TearDown();
    }

    std::unique_ptr<CMainFrame> frame;
};

// Goes through the view types by number, so a type added below ViewTypeCount is covered without a
// change here. HasQueue decides which expectations apply to the queue row of the splitter; the
// chart has to be visible in each case.
TEST_P(MainFrameTest, EveryViewTypeLoadsItsQueueAndTheSplitterRulesHold)
{
    frame->m_strActivityViewOrder = "O1"; // the order view type 6 shows
    for (int type = 0; type < CMainFrame::ViewTypeCount; ++type) {
        frame->ViewAction(type).trigger();
        // Lets pending show, hide and layout events run before visibility is read.
        QApplication::processEvents();
        EXPECT_EQ(frame->m_nViewType, type);
        EXPECT_TRUE(frame->ViewAction(type).isChecked());
        CListCtrlView &queue = frame->ListView();
        EXPECT_TRUE(frame->PlanningView().isVisible()) << type;
        EXPECT_EQ(queue.isVisible(), CMainFrame::HasQueue(type)) << type;
        // Orders and activities use different column sets, 38 against 39 columns, and are counted
        // against different document lists.
        if (type == CMainFrame::OrdersByEngineer) {
            EXPECT_EQ(queue.GetColumnCount(), 38);
            EXPECT_GT(queue.GetItemCount(), 0);
            EXPECT_EQ(queue.GetItemCount(), document->m_queueOrders.GetCount());
            QStringList queued;
            for (const ServiceOrderRec &order : document->m_queueOrders)
                queued << order.orno;
            // The sizes are compared as well because the loop below only proves that no queued
            // order is missing; rows that are too many or repeated would pass it.
            EXPECT_EQ(QueueOrders(queue).size(), queued.size());
            for (const QString &orno : queued)
                EXPECT_TRUE(QueueOrders(queue).contains(orno)) << orno.toStdString();
        } else if (CMainFrame::HasQueue(type)) {
            EXPECT_EQ(queue.GetColumnCount(), 39);
            EXPECT_EQ(queue.GetItemCount(), document->m_queueActivities.GetCount());
        }
    }
    frame->ViewAction(CMainFrame::ActivitiesByEngineer).trigger();
    EXPECT_GT(frame->ListView().GetItemCount(), 0);
    EXPECT_EQ(frame->ListView().GetHeadingText(25), "Activity Durationh");

    frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
    const QImage shot = frame->grab().toImage();
    // The picture goes to the folder named by the environment variable, or to the temporary folder
    // when it is not set. The file name is the same for both database engines, so a later run
    // replaces the picture of an earlier one.
    const QString png = QDir(qEnvironmentVariable("VTX_BINARY_DIR", QDir::tempPath())).filePath("mainframe.png");
    EXPECT_TRUE(shot.save(png));
}

TEST_P(MainFrameTest, ReloadShowsAnOrderAnotherBoardAdded)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    const int before = frame->ListView().GetItemCount();
    // Written past the document, so the open board cannot know of the order before it reloads. The
    // row has neither an engineer nor a planned start, which makes it work for the queue.
    connection().execute("INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, "
                         "pstm, csco, csqu, stbp) VALUES ('NEW1', 'CFG1', 'AD1', 'New', 5, 'C01', 'A1', '', 0, 0, "
                         "0, NULL, '', '', '')");
    frame->activateWindow();
    // The shortcut belongs to the window, and Qt runs such shortcuts only in the active one.
    // Without the wait the key press could come too early and do nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_F5);
    EXPECT_EQ(frame->ListView().GetItemCount(), before + 1);
    // FindOrderItem takes the row it finds out of the list. That is why the same call answers true
    // the first time and false the second.
    EXPECT_TRUE(frame->ListView().FindOrderItem("NEW1"));
    EXPECT_FALSE(frame->ListView().FindOrderItem("NEW1"));
}

TEST_P(MainFrameTest, AnActivityRowLeavesTheQueueInBothActivityViews)
{
    for (int type : {CMainFrame::ActivitiesByEngineer, CMainFrame::ActivitiesByOrder}) {
        // Guards against reading the first element of an empty list on the first pass. By the
        // second pass, which needs a named order, the first load has filled the activities, as the
        // assertion after the load makes sure.
        frame->m_strActivityViewOrder =
            document->m_queueActivities.IsEmpty() ? QString() : document->m_queueActivities.begin()->orno;
        frame->LoadView(type);
        ASSERT_GT(document->m_queueActivities.GetCount(), 0) << type;
        // A copy rather than a reference, so the key stays valid whatever the search removes from
        // the lists.
        const ActivityRec first = *document->m_queueActivities.begin();
        const int rows = frame->ListView().GetItemCount();
        EXPECT_TRUE(frame->ListView().FindActivityItem(first));
        EXPECT_EQ(frame->ListView().GetItemCount(), rows - 1);
    }
}

// Both commands toggle their own row of the splitter, but refuse to hide it when the other row is
// hidden already. Changing between views with a queue keeps what the dispatcher hid, while coming
// back from a view without a queue shows both rows again.
TEST_P(MainFrameTest, OneSplitterRowAlwaysStaysVisible)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    vuvidovur::board::CVuvidovurView &chart = frame->PlanningView();
    CListCtrlView &queue = frame->ListView();
    frame->OnShowGantt();
    EXPECT_FALSE(chart.isVisible());
    EXPECT_TRUE(queue.isVisible());
    frame->OnShowUnassignedQueue(); // the chart is hidden: the queue stays
    EXPECT_TRUE(queue.isVisible());
    frame->OnShowGantt();
    EXPECT_TRUE(chart.isVisible());

    frame->OnShowUnassignedQueue();
    EXPECT_FALSE(queue.isVisible());
    // The hidden queue is a choice of the dispatcher, so loading another view that has a queue
    // must not bring it back.
    frame->LoadView(CMainFrame::ActivitiesByEngineer); // between queue views the rows stay
    EXPECT_FALSE(queue.isVisible());
    frame->LoadView(CMainFrame::PlansByConfiguration);
    EXPECT_TRUE(chart.isVisible());
    EXPECT_FALSE(queue.isVisible());
    frame->OnShowGantt(); // the only row shown
    EXPECT_TRUE(chart.isVisible());
    frame->LoadView(CMainFrame::OrdersByEngineer); // back from a view without a queue
    EXPECT_TRUE(chart.isVisible());
    EXPECT_TRUE(queue.isVisible());
}

TEST_P(MainFrameTest, TheQueueSortsByTheSettingsAndByHeaderClicks)
{
    UserSettingsRec &settings = document->m_settings;
    // The sort field is stored as the text of a number and the direction as a number, 1 for
    // ascending and 2 for descending. Both are read when the view loads.
    settings.dsuo = "0"; // the order number
    settings.dspr = 1;
    frame->LoadView(CMainFrame::OrdersByEngineer);
    CListCtrlView &queue = frame->ListView();
    QStringList ascending = QueueOrders(queue);
    // With fewer rows an unsorted queue could pass by chance.
    ASSERT_GT(ascending.size(), 2);
    QStringList expected = ascending;
    // The expected order uses the locale's comparison because the queue is held to the same one. A
    // plain comparison goes by code units and could disagree over upper and lower case or
    // punctuation.
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    EXPECT_EQ(ascending, expected);

    settings.dspr = 2; // descending
    // Applies the changed settings to the rows already shown, without loading the view again.
    queue.SortBySettings();
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(QueueOrders(queue), expected);

    // The header clicks carry on from the descending order set above: the first click gives
    // ascending, the second descending. The detour over another column then shows that the
    // direction is not remembered, since a remembered one would make the return click descending.
    queue.OnHeaderItemClick(queuelayouts::OrderNumberColumn); // the sort column again: reversed
    EXPECT_EQ(QueueOrders(queue), ascending);
    queue.OnHeaderItemClick(queuelayouts::OrderNumberColumn);
    EXPECT_EQ(QueueOrders(queue), expected);
    queue.OnHeaderItemClick(queuelayouts::OrderNumberColumn + 1); // another column: ascending
    queue.OnHeaderItemClick(queuelayouts::OrderNumberColumn); // and back: ascending again
    EXPECT_EQ(QueueOrders(queue), ascending);

    // Neither value names a field to sort by, so the queue has to keep the order in which the
    // document loaded the orders, although the direction asks for ascending.
    for (const char *noField : {"-1", "36"}) {
        settings.dsuo = noField;
        settings.dspr = 1;
        frame->LoadView(CMainFrame::OrdersByEngineer);
        QStringList loaded;
        for (const ServiceOrderRec &order : document->m_queueOrders)
            loaded << order.orno;
        EXPECT_EQ(QueueOrders(queue), loaded) << noField;
    }
}

TEST_P(MainFrameTest, EachClickOnTheColourHeaderReversesTheSortOfTheColumnItStandsFor)
{
    // Gives two orders different service types, so the case by service type has at least two texts
    // to tell apart.
    connection().execute(QStringLiteral("UPDATE tssoc210 SET cstp = 'RP' WHERE orno = 'O1'"));
    connection().execute(QStringLiteral("UPDATE tssoc210 SET cstp = 'MT' WHERE orno = 'O2'"));
    // The setting crla decides what the colour stands for, and with it which column a click on the
    // colour header sorts by. The last member names the column in which the test reads the effect,
    // since the colour cells themselves do not show the sort text.
    const struct
    {
        const char *name;
        int viewType, crla, column;
    } cases[] = {
        {"orders by status", CMainFrame::OrdersByEngineer, 0, queuelayouts::OrderStatusColumn},
        {"orders by service type, which orders show as status", CMainFrame::OrdersByEngineer, 2,
         queuelayouts::OrderStatusColumn},
        {"activities by status", CMainFrame::ActivitiesByEngineer, 0, queuelayouts::ActivityStatusColumn},
        {"activities by service type", CMainFrame::ActivitiesByEngineer, 2, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        document->m_settings.crla = c.crla;
        frame->LoadView(c.viewType);
        CListCtrlView &queue = frame->ListView();
        QHeaderView &header = *vtxtest::QueueTable(queue).horizontalHeader();
        // The position is worked out anew for each click, because a load can change the sections.
        // Half the section's width added to its left edge gives the middle, away from the borders,
        // where a press would start resizing the column.
        const auto clickColourHeader = [&] {
            const int x = header.sectionViewportPosition(queuelayouts::ColourColumn)
                          + header.sectionSize(queuelayouts::ColourColumn) / 2;
            QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(x, header.height() / 2));
        };
        const auto column = [&] {
            QStringList texts;
            for (int row = 0; row < queue.GetItemCount(); ++row)
                texts << queue.CellText(row, c.column);
            return texts;
        };
        // Takes its list by value, so reversing it leaves the caller's list as it was.
        const auto reversed = [](QStringList texts) {
            std::reverse(texts.begin(), texts.end());
            return texts;
        };

        // The direction of the first click is left open; the test fixes only that each further
        // click turns it round.
        clickColourHeader();
        const QStringList first = column();
        // A column whose texts read the same in both directions, for example one with equal texts
        // throughout, could not show a reversal. The test stops here rather than pass without
        // proof.
        ASSERT_NE(first, reversed(first)) << "rows to tell the directions apart";
        clickColourHeader();
        EXPECT_EQ(column(), reversed(first)) << "the second click reverses";
        clickColourHeader();
        EXPECT_EQ(column(), first) << "the third click reverses again";
    }
}

TEST_P(MainFrameTest, TheColumnOrderOfTheSettingsIsShownAndReadBack)
{
    QString order = document->m_settings.orpo;
    // Each column takes two digits in this text, so characters 4 to 7 are the third and fourth
    // places. Writing 0302 there puts column 3 at visual index 2, which the header is asked for
    // below.
    order.replace(4, 4, "0302"); // columns 2 and 3 change places
    document->m_settings.orpo = order;
    frame->LoadView(CMainFrame::OrdersByEngineer);
    CListCtrlView &queue = frame->ListView();
    EXPECT_EQ(vtxtest::QueueTable(queue).horizontalHeader()->visualIndex(3), 2);
    EXPECT_EQ(queue.GetOrderColumnOrderText(), order);
    // While the orders are shown there is no activity column order to read, so the text for the
    // other kind of view stays empty.
    EXPECT_TRUE(queue.GetActivityColumnOrderText().isEmpty());

    // moveSection counts visual places. Only places 2 and 3 were exchanged above, so place 5 still
    // holds column 5, and the text read back has to start with 05.
    vtxtest::QueueTable(queue).horizontalHeader()->moveSection(5, 0); // the dispatcher drags a column
    const QString dragged = queue.GetOrderColumnOrderText();
    EXPECT_TRUE(dragged.startsWith("05"));
    document->m_settings.orpo = dragged;
    // The activity view has a different set of columns. Going through it makes the queue set up
    // its order columns again from the settings instead of just keeping what it shows.
    frame->LoadView(CMainFrame::ActivitiesByEngineer);
    frame->LoadView(CMainFrame::OrdersByEngineer);
    EXPECT_EQ(queue.GetOrderColumnOrderText(), dragged);
}

// A change another board writes: the order row and its change-log row, a minute from now.
void WriteOrderChange(odbc::Connection &connection, const QString &orno, const QString &assignments)
{
    // The assignments go into the statement as they are, so callers pass finished SQL with its own
    // quotes. Both values are filled in by one call, so a percent sign with a digit inside the
    // first is not taken for a placeholder.
    connection.execute(QString("UPDATE tssoc200 SET %1 WHERE orno = '%2'").arg(assignments, orno));
    // Dated ahead so the change counts as newer than the load that ran just before it. The text
    // holds whole seconds only, and without the shift both could fall into the same second.
    const QString when = QDateTime::currentDateTime().addSecs(60).toString("yyyy-MM-dd HH:mm:ss");
    // Leaves one log row for each order, even when a test changes the same order several times, as
    // the one on the refresh period does.
    connection.execute(QString("DELETE FROM tssoc200_audit WHERE orno = '%1'").arg(orno));
    connection.execute(
        QString("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('%1', '%2', 'U')").arg(orno, when));
}

TEST_P(MainFrameTest, GetLatestDataMovesTheChangedOrdersWhereTheyNowBelong)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    ASSERT_TRUE(QueueOrders(frame->ListView()).contains("O1"));
    ASSERT_FALSE(QueueOrders(frame->ListView()).contains("O2"));

    // No change has been logged yet, so this first call has to report that in the status bar and
    // leave the queue as it is.
    frame->OnGetLatestData();
    EXPECT_EQ(frame->StatusPaneText(0), "There is no changed data at the moment.");

    WriteOrderChange(connection(), "O2", "ityn = 1"); // interrupted: back to the queue
    // Assigned and planned: leaves the queue (an order without a planned start stays there).
    WriteOrderChange(connection(), "O1",
                     "emno = 'E01', ityn = 0, pstm = '2024-03-13 08:00:00', pftm = '2024-03-13 09:00:00'");
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_F8);
    const QStringList queue = QueueOrders(frame->ListView());
    EXPECT_TRUE(queue.contains("O2")) << queue.join(',').toStdString();
    EXPECT_FALSE(queue.contains("O1")) << queue.join(',').toStdString();
    // The earlier check would also accept an order listed twice. The count makes sure the changed
    // order was moved into the queue once and not added again.
    EXPECT_EQ(queue.count("O2"), 1);
    EXPECT_EQ(frame->ListView().GetItemCount(), document->m_queueOrders.GetCount());
    // Both marks have to be back at zero when the command ends. A busy mark left behind would make
    // the frame drop its later timer ticks.
    EXPECT_EQ(frame->m_bBusy, 0);
    EXPECT_EQ(document->m_bKeepQueue, 0);
}

// Searches the bars one by one for their first key and returns the first match, or -1. In the
// activity views an order can have several bars, and only the first is found. The index holds
// until the chart changes, so callers ask again after each load or refresh.
qint16 BarOfOrder(vuvidovur::board::CVuvidovurView &view, const QString &orno)
{
    gantt::GanttControl &chart = view.Gantt();
    for (qint16 bar = 0; bar < chart.BarCount(); ++bar)
        if (chart.BarKey1(bar) == orno)
            return bar;
    return -1;
}

TEST_P(MainFrameTest, GetLatestDataMovesABarAnotherBoardChangedAndKeepsItSelected)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    vuvidovur::board::CVuvidovurView &view = frame->PlanningView();
    const qint16 bar = BarOfOrder(view, "O2");
    ASSERT_GE(bar, 0);
    // Emitting the chart's own signal selects the bar as a click would, without the need to work
    // out its place on the screen.
    emit view.Gantt().BarClicked(bar);
    ASSERT_EQ(view.SelectedBar(), bar);
    ASSERT_EQ(view.Gantt().BarStart(bar),
              vuvidovur::board::ChartTimeText(core::OleDateTime::fromParts(2024, 3, 12, 10)));

    WriteOrderChange(connection(), "O2", "pstm = '2024-03-13 14:00:00', pftm = '2024-03-13 16:00:00'");
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_F8);

    // The refresh may have numbered the bars anew, so the old index is not used again.
    const qint16 moved = BarOfOrder(view, "O2");
    ASSERT_GE(moved, 0);
    EXPECT_EQ(view.Gantt().BarStart(moved),
              vuvidovur::board::ChartTimeText(core::OleDateTime::fromParts(2024, 3, 13, 14)));
    // The selection has to follow the order, not the number: it is compared with the new index,
    // and the key below confirms that the selected bar still belongs to O2.
    EXPECT_EQ(view.SelectedBar(), moved);
    EXPECT_EQ(view.Gantt().BarKey1(view.SelectedBar()), "O2");
    EXPECT_FALSE(QueueOrders(frame->ListView()).contains("O2")) << "planned with an engineer: not queued";
}

// Changes another board writes to an activity: its row with its change-log row, and the
// removal of one of its lines with that line's change-log row, a minute from now.
QString InAMinute()
{
    // Uses the same shift and the same text form as the log rows for orders, for the activity and
    // assignment logs below.
    return QDateTime::currentDateTime().addSecs(60).toString("yyyy-MM-dd HH:mm:ss");
}

void WriteActivityChange(odbc::Connection &connection, const QString &orno, int acln, const QString &assignments)
{
    // The first call fills the assignments and the order number together; the second fills the
    // placeholder that is left, the line number.
    connection.execute(
        QString("UPDATE tssoc210 SET %1 WHERE orno = '%2' AND acln = %3").arg(assignments, orno).arg(acln));
    connection.execute(QString("DELETE FROM tssoc210_audit WHERE orno = '%1' AND acln = %2").arg(orno).arg(acln));
    connection.execute(QString("INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('%1', %2, '%3', 'U')")
                           .arg(orno)
                           .arg(acln)
                           .arg(InAMinute()));
}

void RemoveAssignmentLine(odbc::Connection &connection, const QString &orno, int asln, int acln)
{
    // The line itself is deleted, so the log row with action D is the only trace of it. It has to
    // name the activity as well, because the activity can no longer be looked up through the
    // deleted line.
    connection.execute(QString("DELETE FROM tssoc206 WHERE orno = '%1' AND asln = %2").arg(orno).arg(asln));
    connection.execute(
        QString("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('%1', %2, %3, '%4', 'D')")
            .arg(orno)
            .arg(asln)
            .arg(acln)
            .arg(InAMinute()));
}

// Needs both keys, since the activities of one order share the first. The second key is text that
// may carry blanks, so it is trimmed and compared as a number. Returns -1 when no bar matches.
qint16 BarOfActivity(vuvidovur::board::CVuvidovurView &view, const QString &orno, int acln)
{
    gantt::GanttControl &chart = view.Gantt();
    for (qint16 bar = 0; bar < chart.BarCount(); ++bar)
        if (chart.BarKey1(bar) == orno && chart.BarKey2(bar).trimmed().toInt() == acln)
            return bar;
    return -1;
}

// Gives each row as order and line, for example O2/10, in the order shown. The line number is
// trimmed so that padding in the cell does not spoil the comparison.
QStringList QueueActivities(CListCtrlView &queue)
{
    QStringList activities;
    for (int row = 0; row < queue.GetItemCount(); ++row)
        activities << queue.CellText(row, queuelayouts::OrderNumberColumn) + "/"
                          + queue.CellText(row, queuelayouts::ActivityLineColumn).trimmed();
    return activities;
}

// Work another board took off its engineer leaves this board's chart and enters its queue.
TEST_P(MainFrameTest, GetLatestDataQueuesWorkUnassignedOnAnotherBoard)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    ASSERT_GE(BarOfOrder(frame->PlanningView(), "O2"), 0);
    ASSERT_FALSE(QueueOrders(frame->ListView()).contains("O2"));
    // Takes away the engineer only and leaves the planned times alone, so it is the missing
    // engineer that has to move the order from the chart to the queue.
    WriteOrderChange(connection(), "O2", "emno = '', osta = 5");
    frame->OnGetLatestData();
    EXPECT_LT(BarOfOrder(frame->PlanningView(), "O2"), 0);
    EXPECT_EQ(QueueOrders(frame->ListView()).count("O2"), 1) << QueueOrders(frame->ListView()).join(',').toStdString();

    frame->LoadView(CMainFrame::ActivitiesByEngineer);
    // The order lost its engineer above, yet its activity is still on the chart: the activity is
    // assigned through its own line in tssoc206, which is removed next.
    ASSERT_GE(BarOfActivity(frame->PlanningView(), "O2", 10), 0);
    ASSERT_FALSE(QueueActivities(frame->ListView()).contains("O2/10"));
    // Only the line's removal is logged: its activity changed all the same.
    RemoveAssignmentLine(connection(), "O2", 1, 10);
    frame->OnGetLatestData();
    EXPECT_LT(BarOfActivity(frame->PlanningView(), "O2", 10), 0);
    EXPECT_EQ(QueueActivities(frame->ListView()).count("O2/10"), 1)
        << QueueActivities(frame->ListView()).join(',').toStdString();
    // The rows shown and the document's list are changed in separate places, so their sizes are
    // compared to catch one being updated without the other.
    EXPECT_EQ(frame->ListView().GetItemCount(), document->m_queueActivities.GetCount());
}

// The views by configuration and by object show no engineers: the bars of changed work come
// back all the same, where they now belong.
TEST_P(MainFrameTest, GetLatestDataPutsChangedBarsBackInTheConfigurationAndObjectViews)
{
    document->m_settings.cfse = "CFG1"; // the configuration of the view by object
    frame->LoadView(CMainFrame::OrdersByConfiguration);
    vuvidovur::board::CVuvidovurView &view = frame->PlanningView();
    ASSERT_GE(BarOfOrder(view, "O2"), 0);
    WriteOrderChange(connection(), "O2", "pstm = '2024-03-13 14:00:00', pftm = '2024-03-13 16:00:00'");
    frame->OnGetLatestData();
    qint16 bar = BarOfOrder(view, "O2");
    ASSERT_GE(bar, 0) << "the moved order's bar is gone";
    EXPECT_EQ(view.Gantt().BarStart(bar),
              vuvidovur::board::ChartTimeText(core::OleDateTime::fromParts(2024, 3, 13, 14)));

    frame->LoadView(CMainFrame::ActivitiesByObjects);
    ASSERT_GT(view.Gantt().BarCount(), 0);
    // Any bar of the view will do, so the first is taken. Its keys are read before the refresh,
    // because afterwards index 0 may belong to another activity.
    const QString orno = view.Gantt().BarKey1(0).trimmed();
    const int acln = view.Gantt().BarKey2(0).trimmed().toInt();
    WriteActivityChange(connection(), orno, acln, "pstm = '2024-03-13 09:00:00', pftm = '2024-03-13 11:00:00'");
    frame->OnGetLatestData();
    bar = BarOfActivity(view, orno, acln);
    ASSERT_GE(bar, 0) << "the moved activity's bar is gone";
    EXPECT_EQ(view.Gantt().BarStart(bar),
              vuvidovur::board::ChartTimeText(core::OleDateTime::fromParts(2024, 3, 13, 9)));
}

TEST_P(MainFrameTest, TheRefreshTimerGetsTheLatestDataUnlessTheBoardIsBusy)
{
    // Switches the automatic refresh on and gives it an interval; loading the view then starts the
    // timer. The test asks only whether the timer runs and delivers the ticks itself through
    // OnTimer, so it does not have to wait for the interval.
    document->m_settings.aurf = 1;
    document->m_settings.rein = 5;
    frame->LoadView(CMainFrame::OrdersByEngineer);
    EXPECT_TRUE(frame->IsTimerRunning(CMainFrame::RefreshTimer));
    WriteOrderChange(connection(), "O2", "ityn = 1");

    frame->m_bBusy = 1; // a command runs: the tick is dropped
    frame->OnTimer(CMainFrame::RefreshTimer);
    EXPECT_FALSE(QueueOrders(frame->ListView()).contains("O2"));
    frame->m_bBusy = 0;
    // The tick dropped above must not use up the change: O2 is still waiting in the log and enters
    // the queue with the first tick after the frame is free.
    frame->OnTimer(CMainFrame::RefreshTimer);
    EXPECT_TRUE(QueueOrders(frame->ListView()).contains("O2"));

    document->m_settings.aurf = 0;
    // The changed setting takes effect with the next load, which stops the timer.
    frame->LoadView(CMainFrame::OrdersByEngineer);
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::RefreshTimer));
}

// Gives the first row that shows the order, or -1 when it is not listed. Rows move with each sort,
// so callers look the row up again instead of keeping the number.
int QueueRowOf(CListCtrlView &queue, const QString &orno)
{
    return int(QueueOrders(queue).indexOf(orno));
}

// Reads one pixel a little inside the swatch, so that an outline along its edge would not be taken
// for its colour. A cell without an image gives an invalid colour, which fails a comparison with a
// real one.
QColor SwatchColour(CListCtrlView &queue, int row)
{
    const QIcon swatch = vtxtest::QueueCellImage(queue, row, queuelayouts::ColourColumn);
    return swatch.isNull() ? QColor() : swatch.pixmap(queuerowlooks::ImageSize).toImage().pixelColor(4, 4);
}

TEST_P(MainFrameTest, QueueRowsShowTheirColourByStatusOrPriority)
{
    UserSettingsRec &settings = document->m_settings;
    settings.crla = queuerowlooks::ByStatus;
    frame->LoadView(CMainFrame::OrdersByEngineer);
    CListCtrlView &queue = frame->ListView();
    EXPECT_EQ(queue.GetHeadingText(queuelayouts::ColourColumn), "Color - Status");
    struct Expected
    {
        const char *orno;
        qint32 colour;
    };
    // Each of the four orders is meant to show a different colour of the settings. Expecting the
    // settings' own values keeps the test right when the seeded colours change.
    for (const Expected &row : {Expected{"O1", settings.cfro}, Expected{"O3", settings.cplo},
                                Expected{"O4", settings.crlo}, Expected{"O9", settings.ccoo}}) {
        const int at = QueueRowOf(queue, row.orno);
        ASSERT_GE(at, 0) << row.orno;
        // The settings keep colours as Windows colour numbers, which hold red in the lowest byte,
        // so they are converted before they are compared with a Qt colour.
        EXPECT_EQ(SwatchColour(queue, at), queuerowlooks::FromWindowsColour(row.colour)) << row.orno;
        EXPECT_EQ(queue.CellText(at, queuelayouts::ColourColumn), " ") << row.orno;
    }

    settings.crla = queuerowlooks::ByPriority;
    // Recolours the rows already shown. The heading has to change along with them, though no view
    // is loaded.
    queue.RecolorItems();
    EXPECT_EQ(queue.GetHeadingText(queuelayouts::ColourColumn), "Color - Priority");
    const int costed = QueueRowOf(queue, "O9");
    EXPECT_EQ(queue.CellText(costed, queuelayouts::ColourColumn), "NA") << "no priority for costed work";
    // Costed work keeps its own colour whichever way the rows are coloured; only the cell text
    // tells that it has no priority.
    EXPECT_EQ(SwatchColour(queue, costed), queuerowlooks::FromWindowsColour(settings.ccoo));
}

TEST_P(MainFrameTest, InTheActivitiesByOrderViewOtherOrdersAreGrey)
{
    frame->m_strActivityViewOrder = "O1";
    frame->LoadView(CMainFrame::ActivitiesByOrder);
    CListCtrlView &queue = frame->ListView();
    ASSERT_GT(queue.GetItemCount(), 0);
    bool sawOther = false;
    for (int row = 0; row < queue.GetItemCount(); ++row) {
        const bool other = queue.CellText(row, queuelayouts::OrderNumberColumn) != "O1";
        sawOther |= other;
        // Compares two truth values, so the check works both ways: a grey row of O1 fails just as
        // a coloured row of another order does.
        EXPECT_EQ(SwatchColour(queue, row) == QColor(130, 130, 130), other) << row;
    }
    // Only the two key fields are filled in, which is enough for the search by activity.
    ActivityRec listed;
    listed.orno = queue.CellText(0, queuelayouts::OrderNumberColumn);
    listed.acln = queue.CellText(0, queuelayouts::ActivityLineColumn).toInt();
    EXPECT_TRUE(queue.IsActivityListed(listed));
    // The activity is taken from row 0, so a search that starts at row 1 must miss it.
    EXPECT_FALSE(queue.IsActivityListed(listed, 1)) << "rows before the first row given do not count";
    // Same order, but with a line number far above those seeded, to show that the line counts in
    // the comparison and not the order alone.
    listed.acln += 1000;
    EXPECT_FALSE(queue.IsActivityListed(listed));
}

// Two timers work together: the slow one marks the rows that are due and starts the fast one,
// whose steps show and hide the icons in turn. The test delivers the ticks by hand, so each state
// can be checked without waiting.
TEST_P(MainFrameTest, TheFlashTimersBlinkDueRowsUntilFlashingIsSwitchedOff)
{
    document->m_settings.flyn = 1;
    document->m_settings.flin = 5;
    document->m_settings.ftna = 0;
    frame->LoadView(CMainFrame::OrdersByEngineer);
    EXPECT_TRUE(frame->IsTimerRunning(CMainFrame::FlashTimer));
    // Nothing is marked yet, so there is nothing to blink: the step timer has to wait for the
    // first tick of the flash timer.
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::FlashStepTimer));

    frame->OnTimer(CMainFrame::FlashTimer);
    EXPECT_TRUE(frame->IsTimerRunning(CMainFrame::FlashStepTimer));
    CListCtrlView &queue = frame->ListView();
    QStringList flashing;
    for (const queueflashing::FlashRow &row : queue.FlashRows()) {
        flashing << queue.CellText(row.row, queuelayouts::OrderNumberColumn);
        EXPECT_EQ(row.image, queuerowlooks::DueImage);
    }
    flashing.sort();
    // Planned work whose start has passed; free work without a start and released work do not.
    EXPECT_EQ(flashing, (QStringList{"O3"}));
    // Looks the row up by its order on each call, so the same check still holds after the header
    // click below has moved the rows.
    const auto flashIcon = [&queue](const QString &orno) {
        return !vtxtest::QueueCellImage(queue, QueueRowOf(queue, orno), queuelayouts::FlashColumn).isNull();
    };
    EXPECT_TRUE(flashIcon("O3"));
    EXPECT_FALSE(flashIcon("O1"));
    frame->OnTimer(CMainFrame::FlashStepTimer); // the first step shows what the marking showed
    EXPECT_TRUE(flashIcon("O3"));
    // From here the steps alternate: the first showed the icon, this one hides it and the third
    // shows it again.
    frame->OnTimer(CMainFrame::FlashStepTimer);
    EXPECT_FALSE(flashIcon("O3"));
    frame->OnTimer(CMainFrame::FlashStepTimer);
    EXPECT_TRUE(flashIcon("O3"));

    frame->m_bBusy = 1;
    frame->OnTimer(CMainFrame::FlashStepTimer); // dropped
    // The last step showed the icon, so a step that counted would have hidden it now. That it is
    // still there proves the tick was dropped.
    EXPECT_TRUE(flashIcon("O3"));
    frame->m_bBusy = 0;

    queue.OnHeaderItemClick(queuelayouts::OrderNumberColumn); // rows move: marked where they stand now
    EXPECT_TRUE(flashIcon("O3"));
    EXPECT_FALSE(flashIcon("O1"));

    // The command has to do three things at once: store the setting, stop both timers and take
    // away the icons already shown. Otherwise a row could stay marked with no timer left to clear
    // it.
    frame->OnFlashing(); // off
    EXPECT_EQ(document->m_settings.flyn, 0);
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::FlashTimer));
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::FlashStepTimer));
    EXPECT_FALSE(flashIcon("O3"));
    frame->OnFlashing(); // on again
    EXPECT_EQ(document->m_settings.flyn, 1);
    // Switching on again starts the timer at once, without loading the view.
    EXPECT_TRUE(frame->IsTimerRunning(CMainFrame::FlashTimer));
}

// Leaves out separators, so the first text and the positions in the list are those of real
// entries. The texts keep their ampersands and the shortcut after the tab.
QStringList MenuTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// The text has to match to the letter, with ampersand, tab and shortcut. Gives null when no entry
// does.
const QAction *MenuItem(const QMenu &menu, const QString &text)
{
    for (const QAction *action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST_P(MainFrameTest, TheQueueRowMenuHoldsWhatTheRowAllowsAndTheFilterPopup)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    CListCtrlView &queue = frame->ListView();
    // Loading may leave a row selected, so the selection is cleared to see the menu as it is
    // without one.
    vtxtest::QueueTable(queue).clearSelection();
    QMenu bare;
    frame->QueueMenu().Fill(bare);
    EXPECT_EQ(MenuTexts(bare).first(), "&New...") << "without a row: the filter popup alone";
    EXPECT_EQ(queue.CommandStates().cut, 0);

    document->m_nPlanningMethod = 10;
    struct Case
    {
        const char *orno;
        int cut;
        int appointment;
    };
    for (const Case &c : {Case{"O1", 1, 1}, Case{"O9", 0, 0}}) {
        ASSERT_GE(QueueRowOf(queue, c.orno), 0) << c.orno;
        // The row is selected before the menu is filled, because filling works out the command
        // states from the selected row.
        queue.SelectRow(QueueRowOf(queue, c.orno));
        QMenu menu;
        frame->QueueMenu().Fill(menu);
        EXPECT_EQ(queue.m_nSelectedRow, QueueRowOf(queue, c.orno));
        EXPECT_EQ(queue.CommandStates().cut, c.cut) << c.orno;
        EXPECT_EQ(queue.CommandStates().appointment, c.appointment) << c.orno;
        EXPECT_EQ(queue.CommandStates().activitiesByOrder, 1) << c.orno;
        const QStringList texts = MenuTexts(menu);
        // Asserted first because indexOf gives -1 for a missing entry, and the sum below would
        // then compare position 0.
        ASSERT_TRUE(texts.contains("Filter")) << c.orno;
        EXPECT_EQ(texts.indexOf("Filter") + 1, texts.indexOf("Refresh")) << "the filter popup stands before Refresh";
        for (const char *never : {"&Interrupt\tCTRL+I", "Unassi&gn\tCTRL+G", "Re&lease\tCTRL+L", "Stop Flashing"})
            EXPECT_FALSE(MenuItem(menu, never)->isEnabled()) << never;
        EXPECT_TRUE(MenuItem(menu, "Show Gantt")->isChecked());
        EXPECT_TRUE(MenuItem(menu, "Activities by &Order\tCTRL+O")->isEnabled());
        const QMenu *filters = MenuItem(menu, "Filter")->menu();
        ASSERT_NE(filters, nullptr);
        EXPECT_EQ(MenuTexts(*filters).first(), "&New...");
    }

    // The clipboard takes ownership of this object, so it is not deleted here. It has to be
    // offered before the menu is filled, as that is when the paste state is worked out.
    auto *offered = new QMimeData; // an order another board copied
    offered->setData(QStringLiteral("VTX 2.1 OBE"), QByteArray(8, '\0'));
    QApplication::clipboard()->setMimeData(offered);
    queue.SelectRow(QueueRowOf(queue, "O1"));
    QMenu menu;
    frame->QueueMenu().Fill(menu);
    EXPECT_EQ(queue.CommandStates().paste, 1) << "an order on the clipboard can be pasted in the orders view";
    // The clipboard is shared by the whole process, so it is emptied for the tests that follow.
    QApplication::clipboard()->clear();
    // The lookup returns a const action, while triggering needs one that can be changed; hence the
    // cast.
    const_cast<QAction *>(MenuItem(menu, "Activities by &Order\tCTRL+O"))->trigger();
    EXPECT_EQ(frame->m_nViewType, CMainFrame::ActivitiesByOrder);
    EXPECT_EQ(frame->m_strActivityViewOrder, "O1");
}

TEST_P(MainFrameTest, RefreshFromTheQueueReloadsTheQueueAloneAndAFilterSortsItsRows)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    vuvidovur::board::CVuvidovurView &view = frame->PlanningView();
    const qint16 bar = BarOfOrder(view, "O2");
    ASSERT_GE(bar, 0);
    // The selected bar serves as a mark on the chart: when the same index is still selected after
    // the refresh, the chart was left alone.
    emit view.Gantt().BarClicked(bar);
    connection().execute("INSERT INTO tssoc200 (orno, ccfg, lcad, stna, osta, cwoc, csar, emno, blyn, ityn, emer, "
                         "pstm, csco, csqu, stbp) VALUES ('NEW1', 'CFG1', 'AD1', 'New', 5, 'C02', 'A1', '', 0, 0, "
                         "0, NULL, '', '', '')");
    frame->FilterCommands().OnRefresh();
    EXPECT_TRUE(QueueOrders(frame->ListView()).contains("NEW1"));
    EXPECT_EQ(view.SelectedBar(), bar) << "the chart was not loaded again";
    // The mark that limits the refresh to the queue has to be cleared again, or the next full load
    // would be limited too.
    EXPECT_EQ(frame->ListView().m_bQueueOnlyRefresh, 0);

    document->m_settings.dsuo = "0"; // the order number
    document->m_settings.dspr = 2; // descending
    FilterRec filter;
    // A filter with a name and no conditions lets all rows through, so applying it can change only
    // their order.
    filter.fltr = "Centre C02";
    document->m_filters.Add(filter);
    frame->FilterCommands().OnCascadingFilter(CQueueFilterCommands::FirstFilterCommand); // no conditions: all
    // Takes the rows from the queue itself and sorts them, so this part checks the order and not
    // which orders are listed.
    QStringList expected = QueueOrders(frame->ListView());
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) > 0; });
    EXPECT_EQ(QueueOrders(frame->ListView()), expected);
}

// Runs `act` on the modal dialog of type Dialog once the command under test has opened it.
template<typename Dialog, typename Act>
void WhenModal(Act act, int triesLeft = 200)
{
    // A modal dialog holds up the command that opened it, so this has to be called before the
    // command; the timer then fires inside the dialog's own event loop. It looks every 10 ms, 201
    // times with the default, so a dialog that does not open is reported after about two seconds.
    QTimer::singleShot(10, [act, triesLeft] {
        // A modal widget of another type gives a null pointer here and counts as not opened yet.
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
            act(*dialog);
        else if (triesLeft > 0)
            WhenModal<Dialog>(act, triesLeft - 1);
        else
            ADD_FAILURE() << "no modal dialog opened";
    });
}

// The popup belongs to the caller, so the action found can still be triggered after the return; a
// menu local to this function would take its own entries with it. Gives null when no entry has the
// text.
QAction *PopupItem(CMainFrame &frame, QMenu &popup, const QString &text)
{
    frame.FilterCommands().FillFilterMenu(popup);
    for (QAction *action : popup.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST_P(MainFrameTest, AFilterMadeInTheEditorIsAppliedFromThePopupOutlivesReloadAndReachesASecondBoard)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    CListCtrlView &queue = frame->ListView();
    const QStringList all = QueueOrders(queue);
    // Worked out from the document instead of being written down, so the test stays right when the
    // seeded orders change.
    QStringList expected; // in the queue's order: a filtered queue is sorted as the whole one
    for (const QString &orno : all) {
        ServiceOrderRec order;
        order.orno = orno;
        // Find looks the order up by its number and fills in the rest of the record, so the centre
        // can be read from the same variable afterwards.
        if (document->m_queueOrders.Find(order) && order.cwoc == QLatin1String("C02"))
            expected << order.orno;
    }
    ASSERT_FALSE(expected.isEmpty());
    // The filter has to keep some rows and drop some, or applying it would prove nothing.
    ASSERT_LT(expected.size(), all.size());

    // Queued before the command below, which does not return until the editor is closed.
    WhenModal<CDlgFilter>([](CDlgFilter &editor) {
        editor.NameBox().setText(QStringLiteral("Centre C02"));
        const QStringList cells{QStringLiteral("Service Center"), QStringLiteral("Is exactly"), QStringLiteral("C02")};
        // The three cells of one grid row make up a condition: the field, the comparison and the
        // value. The grid takes ownership of the items.
        for (int column = 0; column < cells.size(); ++column)
            editor.Grid().setItem(0, column, new QTableWidgetItem(cells.at(column)));
        editor.accept();
    });
    frame->FilterCommands().OnNewFilter();
    ASSERT_EQ(document->m_filters.GetCount(), 1);
    EXPECT_EQ(document->m_nActiveFilter, -1) << "OK stores the filter without applying it";
    EXPECT_EQ(QueueOrders(queue), all);

    QMenu popup;
    QAction *item = PopupItem(*frame, popup, QStringLiteral("&1 Centre C02"));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_EQ(document->m_nActiveFilter, 0);
    EXPECT_EQ(QueueOrders(queue), expected);

    frame->OnReloadAllData();
    // The reload fetches the filters and orders again, yet the filter applied has to stay in force
    // and its popup entry checked.
    EXPECT_EQ(document->m_nActiveFilter, 0);
    EXPECT_EQ(QueueOrders(queue), expected);
    QMenu again;
    QAction *checked = PopupItem(*frame, again, QStringLiteral("&1 Centre C02"));
    ASSERT_NE(checked, nullptr);
    EXPECT_TRUE(checked->isChecked());

    // A second board with its own document and frame on the same database. It is given the first
    // board's settings but not its filters, so the entry in its popup has to come from what the
    // first board stored.
    vtxtest::ScriptedErp secondErp;
    secondErp.answers = erp.answers;
    CVuvidovurDoc secondDocument(std::make_unique<vtxtest::ScriptedConnector>(secondErp), ErrorLog(logFolder.path()));
    attachPlanningDatabase(secondDocument.m_db);
    // A fatal failure inside a helper ends only the helper, so the test has to ask for it here
    // before it goes on with the second document.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(secondDocument.m_erp.Connect("Velm.Application"), ErpConnector::Connected);
    secondDocument.m_settings = document->m_settings;
    // Declared after its document, so it is destroyed before it.
    CMainFrame second(secondDocument);
    second.LoadView(CMainFrame::OrdersByEngineer);
    QMenu secondPopup;
    QAction *secondItem = PopupItem(second, secondPopup, QStringLiteral("&1 Centre C02"));
    ASSERT_NE(secondItem, nullptr);
    secondItem->trigger();
    EXPECT_EQ(QueueOrders(second.ListView()), expected);

    frame->FilterCommands().OnUndoFilter();
    EXPECT_EQ(document->m_nActiveFilter, -1);
    EXPECT_EQ(QueueOrders(queue), all);
}

TEST_P(MainFrameTest, ThePopupListsFifteenFiltersThenMore)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    // Fills a new menu on each call, so entries of an earlier call cannot add to the count.
    const auto popupTexts = [this] {
        QMenu popup;
        frame->FilterCommands().FillFilterMenu(popup);
        QStringList texts;
        for (QAction *action : popup.actions())
            if (!action->isSeparator())
                texts << action->text();
        return texts;
    };
    EXPECT_FALSE(popupTexts().contains(QStringLiteral("&More...")));
    for (int n = 1; n <= 16; ++n) {
        FilterRec filter;
        filter.fltr = QStringLiteral("F%1").arg(n);
        document->m_filters.Add(filter);
        const QStringList texts = popupTexts();
        EXPECT_EQ(texts.contains(QStringLiteral("&More...")), n >= 15) << n;
        // Four entries are fixed, each filter adds one up to fifteen, and the entry for more comes
        // with the fifteenth. So 14 filters give 18 entries, 15 give 4 + 15 + 1 = 20, and the
        // sixteenth changes nothing.
        EXPECT_EQ(texts.size(), 4 + qMin(n, 15) + (n >= 15 ? 1 : 0)) << n;
    }
}

TEST_P(MainFrameTest, ReloadsSayWhenATableTheyReadIsBeingCopied)
{
    const QString incomplete = "Dataset might be incomplete due to the last Synchronization.";
    frame->LoadView(CMainFrame::OrdersByEngineer);
    // Removes rows already there for the two tables, so the insert below decides their state
    // alone. Only one table is marked as in use at a time, which shows which reload looks at which
    // table.
    connection().execute("DELETE FROM tstables WHERE tablename IN ('tssoc206', 'tcccp030')");
    connection().execute("INSERT INTO tstables (tablename, in_use) VALUES ('tssoc206', 1), ('tcccp030', 0)");
    frame->OnReloadAllData();
    EXPECT_EQ(frame->StatusPaneText(0), incomplete);
    EXPECT_GT(frame->ListView().GetItemCount(), 0) << "the load goes on";

    connection().execute("UPDATE tstables SET in_use = 0 WHERE tablename = 'tssoc206'");
    connection().execute("UPDATE tstables SET in_use = 1 WHERE tablename = 'tcccp030'");
    frame->LoadView(CMainFrame::OrdersByConfiguration);
    frame->OnReloadCalendar(); // not an engineer view: nothing
    frame->LoadView(CMainFrame::OrdersByEngineer);
    // The status bar may still show the warning from before. This refresh replaces it, and the
    // assertion below confirms that, so the text found after F6 must come from the calendar
    // reload.
    frame->OnGetLatestData();
    ASSERT_NE(frame->StatusPaneText(0), incomplete);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_F6);
    EXPECT_EQ(frame->StatusPaneText(0), incomplete);
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(MainFrameTest, TheSplashShowsUntilTheFirstViewIsLoadedOrAKeyIsPressed)
{
    // Whether the splash may show is kept for the whole class, not for each frame. The test
    // therefore switches it off again at the end, so that later tests open without one.
    CSplashWindow::Enable(false);
    CSplashWindow::Show(frame.get());
    EXPECT_EQ(CSplashWindow::Current(), nullptr) << "a child board shows none";

    CSplashWindow::Enable(true);
    CSplashWindow::Show(frame.get());
    ASSERT_NE(CSplashWindow::Current(), nullptr);
    EXPECT_TRUE(CSplashWindow::Current()->isVisible());
    EXPECT_EQ(CSplashWindow::Current()->size(), CSplashWindow::PictureSize);
    // Applying the user's settings loads the first view, and that is what closes the splash.
    frame->ApplyUserSettings();
    EXPECT_EQ(CSplashWindow::Current(), nullptr);

    CSplashWindow::Show(frame.get());
    ASSERT_NE(CSplashWindow::Current(), nullptr);
    // F5 would normally trigger this action, so counting its signal shows whether the key press
    // that closed the splash got through to the frame.
    QSignalSpy reloads(frame->findChild<QAction *>("reloadAction"), &QAction::triggered);
    frame->activateWindow();
    QTest::keyClick(frame.get(), Qt::Key_F5);
    EXPECT_EQ(CSplashWindow::Current(), nullptr);
    EXPECT_EQ(reloads.count(), 0) << "the press that closes the splash goes no further";
    CSplashWindow::Hide(); // closed already: nothing happens
    CSplashWindow::Enable(false);
}

// ----- The selection and availability bars -----

// The combo item whose entry shows the code ("[code] - ..."); -1 when there is none.
int ItemOfCode(const QComboBox &combo, const QString &code)
{
    // The closing bracket is part of the comparison, so SK1 does not match an entry that begins
    // with [SK10]. The blank code is not found this way, because its entry has a blank between the
    // brackets.
    for (int item = 0; item < combo.count(); ++item)
        if (combo.itemText(item).startsWith('[' + code + ']'))
            return item;
    return -1;
}

// The codes come in the order of the list, whatever the order in which they were checked. The
// blank entry comes back as an empty text.
QStringList CheckedCodes(const ui::CCheckComboBox &combo)
{
    QStringList codes;
    for (int item = 0; item < combo.count(); ++item)
        if (combo.GetCheck(item))
            codes << vuvidovur::settingsui::SelectionEntryCode(combo.itemText(item));
    return codes;
}

// The codes are trimmed because the database may pad them, and sorted so the tests do not depend
// on the load order. Sorting goes by character code, which puts E'6 before E03, as the apostrophe
// comes before the digits.
QStringList ShownEngineers(const CVuvidovurDoc &document)
{
    QStringList codes;
    for (const EmployeeRec &engineer : document.m_engineers)
        codes << engineer.emno.trimmed();
    codes.sort();
    return codes;
}

// Find fills in the record whose key is set, so the result shows what the list holds rather than
// the live settings. It is checked with EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
UserSettingsRec ListedSettings(CVuvidovurDoc &document)
{
    UserSettingsRec listed;
    listed.seco = document.m_settings.seco;
    EXPECT_TRUE(document.m_settingsList.Find(listed));
    return listed;
}

TEST_P(MainFrameTest, ACheckOnTheSelectionBarIsStoredAndDecidesTheEngineersOfTheNextLoad)
{
    using Field = QString UserSettingsRec::*;
    // Pointers to the combo's accessor and to the settings field let one loop test centres, areas
    // and skills in the same way.
    const struct
    {
        const char *name;
        ui::CCheckComboBox &(CBarSelection::*combo)();
        Field field;
        QStringList checked;
        QString text;
        QStringList engineers;
    } cases[] = {
        {"one centre", &CBarSelection::ServiceCenters, &UserSettingsRec::scse, {"C02"}, "^C02", {"E'6", "E03", "E07"}},
        {"one area", &CBarSelection::ServiceAreas, &UserSettingsRec::sase, {"A2"}, "^A2", {"E02"}},
        {"the blank area alone", &CBarSelection::ServiceAreas, &UserSettingsRec::sase, {""}, "^", {}},
        // The settings ask for engineers with every skill checked.
        {"two skills", &CBarSelection::Skills, &UserSettingsRec::skse, {"SK3", "SK2"}, "^SK2^SK3", {"E01"}},
    };
    frame->LoadView(CMainFrame::OrdersByEngineer);
    CBarSelection &bar = frame->SelectionBar();
    EXPECT_EQ(bar.LabelText(0), "Service Centers");
    EXPECT_EQ(bar.LabelText(1), "Service Areas");
    EXPECT_EQ(bar.LabelText(2), "Skills");
    ASSERT_EQ(bar.ServiceCenters().count(), document->m_serviceCenters.GetCount());
    EXPECT_EQ(bar.ServiceAreas().itemText(0), "[ ] - ");
    EXPECT_EQ(bar.Skills().itemText(ItemOfCode(bar.Skills(), "SK1")), "[SK1] - Hydraulics");
    EXPECT_EQ(ShownEngineers(*document).size(), 7) << "nothing chosen: every engineer";

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the choices of the previous case, so each case starts from all seven engineers.
        vtxtest::SelectEverythingBetween(document->m_settings, vtxtest::WindowStart(), vtxtest::WindowEnd());
        frame->LoadView(CMainFrame::OrdersByEngineer);
        ui::CCheckComboBox &combo = (bar.*c.combo)();
        // The blank area has to be toggled by its place, item 0, as it cannot be found by code. In
        // the case with two skills SK3 is checked first, yet the stored text is ^SK2^SK3: it
        // follows the list and not the clicks.
        for (const QString &code : c.checked)
            combo.ToggleCheck(c.checked.size() == 1 && code.isEmpty() ? 0 : ItemOfCode(combo, code));
        EXPECT_EQ(document->m_settings.*c.field, c.text);
        EXPECT_EQ(ListedSettings(*document).*c.field, c.text) << "the settings list holds the change too";
        EXPECT_EQ(ShownEngineers(*document).size(), 7) << "nothing is loaded before the next view command";

        frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
        EXPECT_EQ(ShownEngineers(*document), c.engineers);
        // The chart has one row for each engineer, so the blank area alone, which no engineer has,
        // leaves it without rows.
        EXPECT_EQ(frame->PlanningView().Gantt().RowCount(), c.engineers.size());
        QStringList expected = c.checked;
        expected.sort();
        QStringList shown = CheckedCodes((bar.*c.combo)());
        shown.sort();
        EXPECT_EQ(shown, expected) << "the bar prepared again shows the stored checks";
    }

    // Unchecking the last centre leaves an empty text: every centre again.
    ui::CCheckComboBox &centres = bar.ServiceCenters();
    document->m_settings.scse = "^C01";
    frame->LoadView(CMainFrame::OrdersByEngineer);
    EXPECT_EQ(CheckedCodes(centres), QStringList{"C01"});
    centres.ToggleCheck(ItemOfCode(centres, "C01"));
    EXPECT_TRUE(document->m_settings.scse.isEmpty());
}

TEST_P(MainFrameTest, TheSkillsOfTheSettingsAreCheckedWhereverTheyStandAndUnknownCodesCheckNothing)
{
    // The codes stand out of list order on purpose, and SK is only the beginning of real codes.
    // Whole codes have to be compared, or SK would check SK2 as well.
    document->m_settings.skse = "^SK3^SK1^SK";
    document->m_settings.scse = "^C0";
    frame->LoadView(CMainFrame::ActivitiesByEngineer);
    CBarSelection &bar = frame->SelectionBar();
    EXPECT_EQ(CheckedCodes(bar.Skills()), (QStringList{"SK1", "SK3"}));
    EXPECT_TRUE(CheckedCodes(bar.ServiceCenters()).isEmpty()) << "^C0 holds no centre C01 or C02";
    EXPECT_EQ(document->m_settings.skse, "^SK3^SK1^SK") << "preparing the bar writes nothing";
}

TEST_P(MainFrameTest, TheAvailabilityTypesAreCheckedByExactCodeAndChooseTheEngineersAvailable)
{
    CBarAvailability &bar = frame->AvailabilityBar();
    // This text also begins with ^AV1, so a plain search for that code would wrongly check the
    // type.
    document->m_settings.avse = "^AV10"; // holds neither AV1 nor any other type
    frame->LoadView(CMainFrame::OrdersByEngineer);
    EXPECT_EQ(bar.LabelText(), "Availability Types");
    ASSERT_EQ(bar.Types().count(), document->m_availabilityTypes.GetCount());
    EXPECT_TRUE(CheckedCodes(bar.Types()).isEmpty());

    // The steps build on each other: AV1 on, AV2 on as well, AV1 off again. Two types together
    // give the engineers of either, so one and then two more make three; with skills, by contrast,
    // an engineer needs all those checked.
    const struct
    {
        const char *type;
        QString text;
        QStringList engineers;
    } steps[] = {
        {"AV1", "^AV1", {"E01"}}, // Anna's own calendar; Eva's centre has no row
        {"AV2", "^AV1^AV2", {"E01", "E02", "E04"}}, // Bert through his centre's calendar
        {"AV1", "^AV2", {"E02", "E04"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.type);
        bar.Types().ToggleCheck(ItemOfCode(bar.Types(), step.type));
        EXPECT_EQ(document->m_settings.avse, step.text);
        EXPECT_EQ(ListedSettings(*document).avse, step.text);
        frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
        EXPECT_EQ(ShownEngineers(*document), step.engineers);
    }

    // The views without engineers hide the types; an engineer view shows them again.
    frame->LoadView(CMainFrame::OrdersByConfiguration);
    QApplication::processEvents(); // the bar lays its entries out
    EXPECT_EQ(bar.Types().count(), 0);
    EXPECT_FALSE(bar.Types().isVisible());
    EXPECT_TRUE(bar.LabelText().isEmpty());
    // The list was emptied for the view without engineers, so the check on AV2 has to come back
    // from the settings.
    frame->LoadView(CMainFrame::ActivitiesByEngineer);
    EXPECT_EQ(CheckedCodes(bar.Types()), QStringList{"AV2"});

    // Reload All Data takes the engineers available in the bar's period: only Dirk's standby
    // runs through the 13th and 14th, Bert's ended on the 11th.
    frame->LoadView(CMainFrame::OrdersByEngineer);
    bar.SetPeriod(core::OleDateTime::fromParts(2024, 3, 13), core::OleDateTime::fromParts(2024, 3, 14));
    frame->OnReloadAllData();
    EXPECT_EQ(ShownEngineers(*document), QStringList{"E04"});
    EXPECT_EQ(document->m_refreshFrom, core::OleDateTime::fromParts(2024, 3, 13));
    // The end of the period is a day in the bar but a moment in the document. It is carried to the
    // last second, so the whole last day counts.
    EXPECT_EQ(document->m_refreshTo, core::OleDateTime::fromParts(2024, 3, 14, 23, 59, 59));
    frame->LoadView(CMainFrame::OrdersByEngineer);
    EXPECT_EQ(ShownEngineers(*document), (QStringList{"E02", "E04"})) << "a view command reads the planning window";
}

TEST_P(MainFrameTest, TheTimescaleCommandsSetTheBarsPeriodFromTheChartsFirstDay)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    CBarAvailability &bar = frame->AvailabilityBar();
    // The days added to the first day shown, by the code of the timescale. Both ends count, so
    // adding 6 makes a week of seven days and adding 0 a single day.
    const int days[] = {0, 6, 30, 90, 365};
    for (int code = 0; code < 5; ++code) {
        SCOPED_TRACE(code);
        frame->TimescaleAction(code).trigger();
        // Read after the command, since choosing a timescale may move the start of the chart.
        const QDate first =
            vuvidovur::board::ChartTimeFromText(frame->PlanningView().Gantt().FirstVisibleDate(0)).toLocal().date();
        EXPECT_EQ(bar.FromPicker().date(), first);
        EXPECT_EQ(bar.ToPicker().date(), first.addDays(days[code]));
        core::OleDateTime from, to;
        bar.GetPeriod(from, to);
        EXPECT_EQ(from.toLocal(), first.startOfDay());
        EXPECT_EQ(to.toLocal(), QDateTime(first.addDays(days[code]), QTime(23, 59, 59)));
    }
}

// Answers every message box the command under test opens with OK, keeping the texts.
class MessageBoxAnswers
{
public:
    // The timer keeps firing inside the event loop of an open message box, so the box is answered
    // while the command under test waits for it. When no box is open, a tick does nothing.
    MessageBoxAnswers()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Skips a box that is not shown yet or is already closing, so its text is not recorded
            // twice.
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

TEST_P(MainFrameTest, GetLatestDataReadsOnlyWhenTheBarsPeriodLiesInThePlanningWindow)
{
    const QString tooEarly =
        "The Refresh From Date cannot be earlier than the Start Date. Please refer to the Settings.";
    const QString tooLate = "The Refresh To Date cannot be later than the End Date. Please refer to the Settings.";
    // Each end of the period is corrected by itself: a start before the window moves to the 11th,
    // an end after it to the 15th. Data is read only if both ends then lie in the window. So 1 to
    // 20 March becomes 11 to 15 and is read, while 1 to 5 March becomes 11 to 5 and is not, since
    // the 5th is still outside.
    const struct
    {
        const char *name;
        QDate from, to;
        bool reads;
        QStringList messages;
        QDate shownFrom, shownTo;
    } cases[] = {
        {"the window's own days", {2024, 3, 11}, {2024, 3, 15}, true, {}, {2024, 3, 11}, {2024, 3, 15}},
        {"inside", {2024, 3, 12}, {2024, 3, 13}, true, {}, {2024, 3, 12}, {2024, 3, 13}},
        {"around", {2024, 3, 1}, {2024, 3, 20}, true, {tooEarly, tooLate}, {2024, 3, 11}, {2024, 3, 15}},
        {"before", {2024, 3, 1}, {2024, 3, 5}, false, {tooEarly}, {2024, 3, 11}, {2024, 3, 5}},
        {"after", {2024, 3, 20}, {2024, 3, 25}, false, {tooLate}, {2024, 3, 20}, {2024, 3, 15}},
        {"reversed inside", {2024, 3, 14}, {2024, 3, 12}, true, {}, {2024, 3, 14}, {2024, 3, 12}},
    };
    CBarAvailability &bar = frame->AvailabilityBar();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes O2 out of the queue for the load, so that its presence after the refresh shows
        // whether the command read the change written below. Without this the result of an earlier
        // case could stand in for it.
        WriteOrderChange(connection(), "O2", "ityn = 0");
        frame->LoadView(CMainFrame::OrdersByEngineer);
        ASSERT_FALSE(QueueOrders(frame->ListView()).contains("O2"));
        WriteOrderChange(connection(), "O2", "ityn = 1");
        bar.FromPicker().setDate(c.from);
        bar.ToPicker().setDate(c.to);
        QStringList messages;
        {
            // Lives only in this block, so its timer stops as soon as the command has returned.
            MessageBoxAnswers answers;
            frame->OnGetLatestData();
            messages = answers.texts;
        }
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(QueueOrders(frame->ListView()).contains("O2"), c.reads);
        EXPECT_EQ(bar.FromPicker().date(), c.shownFrom);
        EXPECT_EQ(bar.ToPicker().date(), c.shownTo);
        // Matters for the reversed case: the bar keeps showing 14 to 12 March, but the document
        // gets a period whose start is not after its end.
        EXPECT_FALSE(document->m_refreshTo < document->m_refreshFrom) << "the window runs forward";
        EXPECT_EQ(frame->m_bBusy, 0);
        EXPECT_EQ(document->m_bKeepQueue, 0);
    }

    // Reload All Data corrects the period without a word.
    document->m_settings.avse = "^AV1";
    bar.FromPicker().setDate({2024, 3, 1});
    bar.ToPicker().setDate({2024, 3, 20});
    // Kept open until the end of the test: an unexpected message is then closed and recorded, and
    // fails the check below instead of blocking the run.
    MessageBoxAnswers answers;
    frame->OnReloadAllData();
    EXPECT_TRUE(answers.texts.isEmpty());
    EXPECT_EQ(document->m_refreshFrom, vtxtest::WindowStart());
    EXPECT_EQ(document->m_refreshTo, vtxtest::WindowEnd());
}

TEST_P(MainFrameTest, SavedSettingsShowOnBothBarsAndTheirCheckingWritesNothing)
{
    frame->LoadView(CMainFrame::OrdersByEngineer);
    COptionCommands &commands = frame->OptionCommands();
    // Answers no to the question whether to refresh, so no reload follows and the bars have to
    // show the new choices by themselves.
    commands.m_askRefresh = [] { return false; };
    // Stands in for the settings sheet: it changes the live settings as a dispatcher would and
    // reports them as saved, without opening a window.
    commands.m_runSettingsSheet = [this](const QString &, int) {
        UserSettingsRec &settings = document->m_settings;
        settings.scse = "^C02";
        // Each code follows a caret, so two carets in a row mean the blank area and then A3.
        settings.sase = "^^A3";
        settings.skse = "^SK1";
        settings.avse = "^AV2";
        return int(CUserSettingsEditor::Saved);
    };
    const UserSettingsRec listedBefore = ListedSettings(*document);
    commands.Action(COptionCommands::ModifyUserSettings).trigger();
    CBarSelection &selection = frame->SelectionBar();
    EXPECT_EQ(CheckedCodes(selection.ServiceCenters()), QStringList{"C02"});
    EXPECT_EQ(CheckedCodes(selection.ServiceAreas()), (QStringList{"", "A3"}));
    EXPECT_EQ(CheckedCodes(selection.Skills()), QStringList{"SK1"});
    EXPECT_EQ(CheckedCodes(frame->AvailabilityBar().Types()), QStringList{"AV2"});
    EXPECT_EQ(document->m_settings.sase, "^^A3");
    EXPECT_EQ(ListedSettings(*document).sase, listedBefore.sase) << "showing the choices stores nothing";
}

TEST_P(MainFrameTest, TheConfigurationComboFollowsTheAreasAndItsChoiceLoadsTheObjects)
{
    frame->LoadView(CMainFrame::ActivitiesByObjects);
    QApplication::processEvents(); // the bar lays its entries out
    CBarSelection &bar = frame->SelectionBar();
    QComboBox &configurations = bar.Configurations();
    EXPECT_EQ(bar.LabelText(2), "Configuration");
    EXPECT_TRUE(configurations.isVisible());
    EXPECT_FALSE(bar.Skills().isVisible());
    EXPECT_EQ(configurations.count(), 5);
    EXPECT_EQ(configurations.currentIndex(), -1) << "the settings name no configuration";
    EXPECT_TRUE(document->m_objects.IsEmpty());
    EXPECT_EQ(frame->PlanningView().Gantt().RowCount(), 1) << "no configuration: the all-objects row alone";

    // Checking an area offers only the configurations in it at once; a choice is taken from
    // the list shown.
    ui::CCheckComboBox &areas = bar.ServiceAreas();
    // Narrows the list from five entries to two. Checking a box elsewhere waits for the next view
    // command, but this list has to follow at once.
    areas.ToggleCheck(ItemOfCode(areas, "A3"));
    ASSERT_EQ(configurations.count(), 2);
    EXPECT_EQ(configurations.itemText(1), "[CFG4] - Weir");
    configurations.setCurrentIndex(1);
    // Qt emits this signal only when the user picks an entry, not when the index is set by code,
    // so the test emits it to complete the choice.
    emit configurations.activated(1);
    EXPECT_EQ(document->m_settings.cfse, "CFG4");
    EXPECT_EQ(ListedSettings(*document).cfse, "CFG4");
    EXPECT_EQ(document->m_currentConfiguration.dsca, "Weir");
    EXPECT_EQ(frame->m_bBusy, 0);

    // Replaces A3 by A1 in two clicks. The list is built again each time, and as CFG4 is no longer
    // in it, the combo must show no choice rather than the entry that took its place.
    areas.ToggleCheck(ItemOfCode(areas, "A3"));
    areas.ToggleCheck(ItemOfCode(areas, "A1"));
    ASSERT_EQ(configurations.count(), 2);
    EXPECT_EQ(configurations.currentIndex(), -1) << "CFG4 lies outside area A1";
    const int pumpingStation = ItemOfCode(configurations, "CFG1");
    configurations.setCurrentIndex(pumpingStation);
    emit configurations.activated(pumpingStation);
    EXPECT_EQ(document->m_objects.GetCount(), 2);
    // One row for all objects and two for the objects of CFG1 make three.
    EXPECT_EQ(frame->PlanningView().Gantt().RowCount(), 3) << "the all-objects row and the objects of CFG1";
    EXPECT_EQ(configurations.currentText(), "[CFG1] - Pumping station") << "the view prepared again keeps it";

    // The stored configuration is shown by the other view by objects too.
    frame->LoadView(CMainFrame::PlansByObjects);
    EXPECT_EQ(configurations.currentText(), "[CFG1] - Pumping station");
    EXPECT_EQ(document->m_currentConfiguration.ccfg, "CFG1");
}

// Runs each test of the fixture once for each database engine. The place of this line does not
// matter: gtest joins it with the tests when the program starts, so those defined further down are
// included too.
INSTANTIATE_TEST_SUITE_P(Engines, MainFrameTest, vtxtest::bothEngines(), vtxtest::engineName);

TEST_P(MainFrameTest, F1OpensTheHelpOfTheUsersLanguage)
{
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    // The help file is looked for under the current directory, so the test builds the folder in a
    // temporary one and makes that current. The file can stay empty, since it only has to exist.
    QDir(work.path()).mkdir("lang");
    QFile help(work.filePath("lang/hlpVTX20.html"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    QList<QUrl> opened;
    // Collects the address instead of handing it to the desktop, so no browser opens during the
    // test.
    frame->m_openHelp = [&opened](const QUrl &url) { opened << url; };
    // The language decides which help file is chosen, so it is fixed here and does not depend on
    // the machine the test runs on.
    QLocale::setDefault(QLocale("en_GB"));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_F1);
    // The temporary folder is removed at the end of the test, so the process has to leave it
    // first.
    QDir::setCurrent(previous);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(work.filePath("lang/hlpVTX20.html")));
}

TEST_P(MainFrameTest, ActivitiesByOrderShowsTheOrdersSpanAndLeavingItGivesTheViewBack)
{
    using vuvidovur::board::ScaleUnit;
    // O2 now ends on 16 March, a day after the planning window. The view by order therefore has to
    // widen the window to show all of it.
    connection().execute("UPDATE tssoc200 SET pftm = '2024-03-16 15:00:00' WHERE orno = 'O2'");
    frame->TimescaleAction(1).trigger();
    frame->LoadView(CMainFrame::OrdersByEngineer);
    // A copy taken before the change of view, for comparing what leaving the view gives back.
    const UserSettingsRec before = document->m_settings;
    vuvidovur::board::CVuvidovurView &view = frame->PlanningView();
    const qint16 bar = BarOfOrder(view, "O2");
    ASSERT_GE(bar, 0);
    emit view.Gantt().BarClicked(bar);

    frame->ViewAction(CMainFrame::ActivitiesByOrder).trigger();
    ASSERT_EQ(frame->m_nViewType, CMainFrame::ActivitiesByOrder);
    EXPECT_EQ(frame->m_strActivityViewOrder, "O2") << "the selected bar's order";
    EXPECT_EQ(frame->m_nTimescale, CMainFrame::CustomTimescale);
    EXPECT_TRUE(frame->TimescaleAction(CMainFrame::CustomTimescale).isChecked());
    const vuvidovur::board::CustomTimescale fourDays{
        QDateTime(QDate(2024, 3, 12), QTime(10, 0)), 5, 1, ScaleUnit::Weeks, 6, ScaleUnit::Days, 1};
    EXPECT_EQ(view.State().customTimescale, fourDays);
    EXPECT_EQ(view.Gantt().FirstVisibleDate(0),
              vuvidovur::board::ChartTimeText(core::OleDateTime::fromParts(2024, 3, 12, 10)));
    EXPECT_EQ(document->m_settings.scse, "^C01") << "the centre of the order's engineer";
    // The order starts on the 12th, inside the window, so the start stays; only the end moves,
    // from the 15th to the end of the order.
    EXPECT_EQ(document->m_settings.pbst, before.pbst);
    EXPECT_EQ(document->m_settings.pbet, core::OleDateTime::fromParts(2024, 3, 16, 15))
        << "the window takes the order in";

    frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
    // Entering the view by order replaced the timescale, the centres and the end of the window for
    // a time. All three have to return to what the dispatcher had chosen.
    EXPECT_EQ(frame->m_nTimescale, 1);
    EXPECT_TRUE(frame->TimescaleAction(1).isChecked());
    EXPECT_EQ(document->m_settings.scse, before.scse);
    EXPECT_EQ(document->m_settings.pbet, before.pbet);

    QString told;
    WhenModal<QMessageBox>([&told](QMessageBox &box) {
        told = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    frame->ViewAction(CMainFrame::ActivitiesByOrder).trigger(); // no order named, no bar selected
    EXPECT_EQ(told, "Service Order was not found.");
    EXPECT_EQ(frame->m_nViewType, CMainFrame::OrdersByEngineer);
    // Triggering a checkable action marks it before the command has run. When the command is
    // refused, the mark has to go back to the view that is still shown.
    EXPECT_TRUE(frame->ViewAction(CMainFrame::OrdersByEngineer).isChecked());
}

TEST_P(MainFrameTest, TheObjectViewsShowTheObjectsOfTheSettingsConfiguration)
{
    struct Case
    {
        int viewType;
        const char *cfse;
        qint16 rows; // "All Objects" and the configuration's objects
        qint16 bars;
    };
    // Blanks around the configuration are ignored, so " CFG1 " gives the same three rows as CFG1,
    // and a text of blanks counts as none: one row and no bars. A bar count of -1 asks only that
    // there are some bars.
    const Case cases[] = {
        {CMainFrame::PlansByObjects, "CFG1", 3, 4},       {CMainFrame::PlansByObjects, " CFG1 ", 3, 4},
        {CMainFrame::ActivitiesByObjects, "CFG1", 3, -1}, {CMainFrame::PlansByObjects, "", 1, 0},
        {CMainFrame::ActivitiesByObjects, "  ", 1, 0},
    };
    vuvidovur::board::CPlanningGantt &chart = frame->PlanningView().Gantt();
    for (const Case &c : cases) {
        document->m_settings.cfse = c.cfse;
        frame->ViewAction(c.viewType).trigger();
        const std::string name = std::to_string(c.viewType) + " '" + c.cfse + "'";
        EXPECT_EQ(document->m_currentConfiguration.ccfg, QString(c.cfse).trimmed()) << name;
        EXPECT_EQ(chart.GetRowCount(), c.rows) << name;
        if (c.bars >= 0)
            EXPECT_EQ(chart.BarCount(), c.bars) << name;
        else
            EXPECT_GT(chart.BarCount(), 0) << name;
        // Goes back to another view, so the next case enters its view afresh.
        frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
    }
    document->m_settings.cfse = "CFG1";
    frame->ViewAction(CMainFrame::PlansByObjects).trigger();
    EXPECT_EQ(document->m_currentConfiguration.dsca, "Pumping station") << "the whole record of the configuration";
}

TEST_P(MainFrameTest, ActivitiesByOrderTakesTheOrderOfTheActiveViewsSelectionAndAQueueRowsCentre)
{
    // Gives O2 a centre other than that of its engineer, C01. Only then can the stored text show
    // both and their order, ^C02^C01.
    connection().execute("UPDATE tssoc200 SET cwoc = 'C02' WHERE orno = 'O2'");
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    struct Case
    {
        const char *name;
        int viewType;
        const char *bar;
        const char *queueRow;
        bool queueActive;
        const char *shown;
        // The centres: a queue row's order's own first, then those of the order's engineers.
        const char *centres;
    };
    // In each case a bar and a queue row of different orders are selected at the same time, so
    // only the focus can decide which order is taken. An order taken from the chart brings the
    // centres of its engineers alone.
    const Case cases[] = {
        {"orders, chart active", CMainFrame::OrdersByEngineer, "O2", "O4", false, "O2", "^C01"},
        {"orders, queue active", CMainFrame::OrdersByEngineer, "O2", "O4", true, "O4", "^C02"},
        {"activities, chart active", CMainFrame::ActivitiesByEngineer, "O1", "O2", false, "O1", "^C01"},
        {"activities, queue active", CMainFrame::ActivitiesByEngineer, "O1", "O2", true, "O2", "^C02^C01"},
    };
    vuvidovur::board::CVuvidovurView &view = frame->PlanningView();
    CListCtrlView &queue = frame->ListView();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frame->ViewAction(c.viewType).trigger();
        const UserSettingsRec before = document->m_settings;
        const qint16 bar = BarOfOrder(view, c.bar);
        const int row = QueueRowOf(queue, c.queueRow);
        ASSERT_GE(bar, 0);
        ASSERT_GE(row, 0);
        emit view.Gantt().BarClicked(bar);
        queue.SelectRow(row);
        if (c.queueActive)
            vtxtest::QueueTable(queue).setFocus();
        else
            view.Gantt().setFocus();
        // The focus change has to be worked through before the frame is asked which of its views
        // is active; the assertion below stops the case if it did not arrive.
        QApplication::processEvents();
        ASSERT_EQ(frame->IsListViewActive(), c.queueActive);

        frame->ViewAction(CMainFrame::ActivitiesByOrder).trigger();
        EXPECT_EQ(frame->m_nViewType, CMainFrame::ActivitiesByOrder);
        EXPECT_EQ(frame->m_strActivityViewOrder, c.shown);
        EXPECT_EQ(document->m_settings.scse, c.centres);
        frame->ViewAction(c.viewType).trigger();
        EXPECT_EQ(document->m_settings.scse, before.scse) << "leaving gives the selection back";
    }

    // A queue active without a selected row offers no order, even with a bar selected.
    frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
    emit view.Gantt().BarClicked(BarOfOrder(view, "O2"));
    vtxtest::QueueTable(queue).clearSelection();
    vtxtest::QueueTable(queue).setFocus();
    QApplication::processEvents();
    QString told;
    WhenModal<QMessageBox>([&told](QMessageBox &box) {
        told = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    frame->ViewAction(CMainFrame::ActivitiesByOrder).trigger();
    EXPECT_EQ(told, "Service Order was not found.");
    EXPECT_EQ(frame->m_nViewType, CMainFrame::OrdersByEngineer);
}

TEST_P(MainFrameTest, TheViewMenuOffersActivitiesByOrderOnlyOnTheSelectionOfAnEngineerView)
{
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // The last value is a bar selected on the chart while the focus is in the queue and no row is
    // selected there. It is apart from Bar because the active view decides what is offered.
    enum class Selected { Nothing, Bar, QueueRow, BarWithTheQueueActive };
    struct Case
    {
        int viewType;
        Selected selected;
        bool offered;
    };
    const Case cases[] = {
        {CMainFrame::OrdersByEngineer, Selected::Bar, true},
        {CMainFrame::OrdersByEngineer, Selected::QueueRow, true},
        {CMainFrame::OrdersByEngineer, Selected::Nothing, false},
        {CMainFrame::OrdersByEngineer, Selected::BarWithTheQueueActive, false},
        {CMainFrame::ActivitiesByEngineer, Selected::Bar, true},
        {CMainFrame::ActivitiesByEngineer, Selected::QueueRow, true},
        {CMainFrame::ActivitiesByEngineer, Selected::Nothing, false},
        {CMainFrame::ActivitiesByEngineer, Selected::BarWithTheQueueActive, false},
        {CMainFrame::OrdersByConfiguration, Selected::Bar, false},
        {CMainFrame::ActivitiesByObjects, Selected::Bar, false},
        {CMainFrame::PlansByObjects, Selected::Bar, false},
        {CMainFrame::ActivitiesByOrder, Selected::Bar, false},
        {CMainFrame::ActivitiesByOrder, Selected::QueueRow, false},
    };
    QMenu *viewMenu = nullptr;
    // The menu is needed itself, not just its actions, because its signal is emitted below. It is
    // found by its text, ampersand included.
    for (QAction *entry : frame->menuBar()->actions())
        if (entry->text() == "&View")
            viewMenu = entry->menu();
    ASSERT_NE(viewMenu, nullptr);
    QAction &activitiesByOrder = frame->ViewAction(CMainFrame::ActivitiesByOrder);
    vuvidovur::board::CVuvidovurView &view = frame->PlanningView();
    CListCtrlView &queue = frame->ListView();
    // The views by objects show bars only for a chosen configuration, and the cases with a
    // selected bar need at least one to click.
    document->m_settings.cfse = "CFG1";
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "view type " << c.viewType << ", selected " << int(c.selected));
        // Only the view by order needs a named order. For the other cases the name is cleared, so
        // one left over from an earlier case cannot influence what is offered.
        frame->m_strActivityViewOrder = c.viewType == CMainFrame::ActivitiesByOrder ? "O2" : "";
        // Calls the command directly, because Qt ignores a trigger on a disabled action, and an
        // earlier case may have left the action disabled.
        frame->OnViewCommand(c.viewType);
        ASSERT_EQ(frame->m_nViewType, c.viewType);
        // A slow load shows its progress window, which keeps the activation for a moment after
        // it closes; the queue and the chart take the focus only in the active window.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        // A load can keep a selection, so both are cleared before the case makes its own.
        view.ResetSelection();
        vtxtest::QueueTable(queue).clearSelection();
        if (c.selected == Selected::Bar || c.selected == Selected::BarWithTheQueueActive) {
            ASSERT_GT(view.Gantt().BarCount(), 0);
            emit view.Gantt().BarClicked(0);
        }
        if (c.selected == Selected::QueueRow)
            queue.SelectRow(0);
        if (c.selected == Selected::QueueRow || c.selected == Selected::BarWithTheQueueActive)
            vtxtest::QueueTable(queue).setFocus();
        else
            view.Gantt().setFocus();
        QApplication::processEvents();

        // The entries get their state when the menu is about to open. Emitting the signal does
        // that without showing the menu.
        emit viewMenu->aboutToShow();
        EXPECT_EQ(activitiesByOrder.isEnabled(), c.offered);
        EXPECT_EQ(activitiesByOrder.isChecked(), c.viewType == CMainFrame::ActivitiesByOrder);
        EXPECT_TRUE(frame->ViewAction(c.viewType).isChecked());
    }

    // A greyed entry keeps neither the queue's row menu nor Find from opening the view.
    struct Opener
    {
        const char *orno;
        std::function<void()> open;
    };
    const Opener openers[] = {
        {"O4",
         [&] {
             queue.SelectRow(QueueRowOf(queue, "O4"));
             QMenu rowMenu;
             frame->QueueMenu().Fill(rowMenu);
             const_cast<QAction *>(MenuItem(rowMenu, "Activities by &Order\tCTRL+O"))->trigger();
         }},
        {"O2", [&] { frame->Clipboard().ShowOrderActivities("O2", false); }},
    };
    for (const Opener &opener : openers) {
        SCOPED_TRACE(opener.orno);
        frame->OnViewCommand(CMainFrame::OrdersByEngineer);
        view.ResetSelection();
        vtxtest::QueueTable(queue).clearSelection();
        view.Gantt().setFocus();
        QApplication::processEvents();
        emit viewMenu->aboutToShow();
        // Makes sure the entry really is disabled before the other way is tried; otherwise the
        // case would prove nothing.
        ASSERT_FALSE(activitiesByOrder.isEnabled());
        opener.open();
        EXPECT_EQ(frame->m_nViewType, CMainFrame::ActivitiesByOrder);
        EXPECT_EQ(frame->m_strActivityViewOrder, opener.orno);
    }
    EXPECT_EQ(frame->m_bBusy, 0);
}

TEST_P(MainFrameTest, ALongConfigurationListWithNothingChosenOpensAtItsCombo)
{
    frame->LoadView(CMainFrame::ActivitiesByObjects);
    QApplication::processEvents(); // the bar lays its entries out
    QComboBox &configurations = frame->SelectionBar().Configurations();
    ASSERT_TRUE(configurations.isVisible());
    // Filled with 200 entries, far more than the seeded configurations, so the list is long and
    // its place matters.
    configurations.clear();
    for (int item = 0; item < 200; ++item)
        configurations.addItem(QStringLiteral("Configuration %1").arg(item));
    configurations.setCurrentIndex(-1);
    configurations.showPopup();
    // The list sits in a popup window of its own, whose geometry is in screen coordinates. The
    // combo's corner is therefore mapped to the screen before the two are compared.
    const QWidget *list = configurations.view()->window();
    ASSERT_TRUE(list->isVisible());
    const QRect combo(configurations.mapToGlobal(QPoint(0, 0)), configurations.size());
    EXPECT_GE(list->geometry().top(), combo.top()) << "the list starts at its combo, not higher up the screen";
    // QRect counts the last row inside as its bottom, hence the 1. A combo at 100 with a height of
    // 24 has its bottom at 123, and a list right below it starts at 124.
    EXPECT_LE(list->geometry().top(), combo.bottom() + 1);
    configurations.hidePopup();
}

TEST_P(MainFrameTest, WithoutItsTypesTheAvailabilityBarStartsWithItsPeriod)
{
    CBarAvailability &bar = frame->AvailabilityBar();
    for (int viewType : {CMainFrame::OrdersByEngineer, CMainFrame::OrdersByConfiguration}) {
        frame->LoadView(viewType);
        QApplication::processEvents();
        const QList<QAction *> shown = [&bar] {
            QList<QAction *> visible = bar.actions();
            // Hidden entries still belong to the bar's actions, so they are removed to find what
            // the dispatcher sees first.
            visible.removeIf([](const QAction *entry) { return !entry->isVisible(); });
            return visible;
        }();
        ASSERT_FALSE(shown.isEmpty());
        // A separator has a widget too, but not a label, so a bar that starts with one gives null
        // here and fails the assertion.
        const auto *first = qobject_cast<QLabel *>(bar.widgetForAction(shown.first()));
        ASSERT_NE(first, nullptr) << viewType;
        if (CMainFrame::HasQueue(viewType)) {
            EXPECT_EQ(first->text(), bar.LabelText());
            EXPECT_FALSE(first->text().isEmpty());
        } else {
            EXPECT_EQ(first->text(), "From") << "no empty label or separator before the period";
        }
    }
}

// Finds the button by the command number stored with its action, so the test does not depend on
// its place or text. Gives null when the toolbar has no such command.
QToolButton *ToolbarButton(CMainFrame &frame, int commandId)
{
    auto *toolbar = frame.findChild<QToolBar *>(QStringLiteral("standardToolbar"));
    for (QAction *action : toolbar->actions())
        if (action->data().toInt() == commandId)
            return qobject_cast<QToolButton *>(toolbar->widgetForAction(action));
    return nullptr;
}

// Has to equal the number the toolbar's action carries, or the button is not found.
constexpr int kViewPlannedProgressButton = 32932;

TEST_P(MainFrameTest, ThePlannedProgressButtonIsOfferedInTheEngineerViewsAndLeavingThemSwitchesItOff)
{
    enum class Switch { None, Button, RowMenu };
    struct Step
    {
        int viewType;
        Switch by;
        bool enabled;
        bool on;
    };
    // The state carries over from step to step. In the view by configuration the row menu can
    // still set the flag, while a click on the disabled button changes nothing; going back to an
    // engineer view then clears the flag, although it was on when that view was left.
    const Step steps[] = {
        {CMainFrame::OrdersByEngineer, Switch::Button, true, true},
        {CMainFrame::ActivitiesByEngineer, Switch::None, true, true}, // kept between engineer views
        {CMainFrame::ActivitiesByOrder, Switch::None, true, true},
        {CMainFrame::OrdersByEngineer, Switch::None, true, true},
        {CMainFrame::OrdersByConfiguration, Switch::None, false, false},
        {CMainFrame::OrdersByConfiguration, Switch::RowMenu, false, true}, // the flag alone changes
        {CMainFrame::OrdersByConfiguration, Switch::Button, false, true}, // a disabled button does nothing
        {CMainFrame::OrdersByEngineer, Switch::None, true, false}, // back from a view without engineers
        {CMainFrame::ActivitiesByEngineer, Switch::Button, true, true},
        {CMainFrame::ActivitiesByObjects, Switch::None, false, false},
        {CMainFrame::PlansByConfiguration, Switch::None, false, false},
        {CMainFrame::PlansByObjects, Switch::None, false, false},
        {CMainFrame::ActivitiesByOrder, Switch::Button, true, true},
        {CMainFrame::ActivitiesByOrder, Switch::RowMenu, true, false},
    };
    QToolButton *button = ToolbarButton(*frame, kViewPlannedProgressButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "View Planned Progress");
    EXPECT_EQ(button->defaultAction()->statusTip(), "View Planned Progress");
    EXPECT_TRUE(button->isCheckable());
    vuvidovur::board::CPlanningGantt &chart = frame->PlanningView().Gantt();
    const auto barTimes = [&chart] {
        QStringList times;
        for (qint16 bar = 0; bar < chart.BarCount(); ++bar)
            times << chart.BarStart(bar) + u'-' + chart.BarFinish(bar);
        return times;
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(testing::Message() << "view type " << step.viewType << ", switched by " << int(step.by));
        if (step.viewType == CMainFrame::ActivitiesByOrder)
            frame->m_strActivityViewOrder = "O2";
        // A step that uses a switch in the view already shown must not load that view again, since
        // loading can change the flag the step is about to test.
        if (frame->m_nViewType != step.viewType || step.by == Switch::None)
            frame->ViewAction(step.viewType).trigger();
        // Taken after the view has loaded, so a difference can come only from the switch.
        const QStringList before = barTimes();
        if (step.by == Switch::Button)
            QTest::mouseClick(button, Qt::LeftButton);
        else if (step.by == Switch::RowMenu)
            frame->Planning().Menus().RunItem(ChartContextMenus::ViewPlannedProgress);
        if (!CMainFrame::HasQueue(step.viewType)) {
            EXPECT_EQ(barTimes(), before) << "no bar moves outside the engineer views";
        }
        EXPECT_EQ(button->isEnabled(), step.enabled);
        EXPECT_EQ(button->isChecked(), step.on);
        EXPECT_EQ(frame->m_bPlannedProgress, step.on ? 1 : 0);
        EXPECT_EQ(frame->PlanningView().State().showPlannedProgress, step.on);
        EXPECT_EQ(frame->m_bBusy, 0);
        // The command may show a wait cursor while it works; none may be left behind, as it would
        // stay over the whole application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_P(MainFrameTest, ThePlannedProgressButtonMovesAnOrderWithBothActualTimesToItsPlannedTimesAndBack)
{
    using core::OleDateTime;
    using vuvidovur::board::ChartTimeText;
    // O2 gets both actual times and O3 below only an actual start. The actual times lie on the
    // 13th and the planned ones on the 12th, so the two positions cannot be confused.
    connection().execute("UPDATE tssoc200 SET pftm = '2024-03-12 12:00:00', astm = '2024-03-13 08:00:00', "
                         "aftm = '2024-03-13 11:00:00' WHERE orno = 'O2'");
    connection().execute("UPDATE tssoc200 SET ityn = 0, pftm = '2024-03-12 11:00:00', astm = '2024-03-13 08:00:00' "
                         "WHERE orno = 'O3'");
    frame->LoadView(CMainFrame::OrdersByEngineer);
    vuvidovur::board::CVuvidovurView &view = frame->PlanningView();
    // Gives start and finish as one text, or an empty text when the order has no bar, so a lost
    // bar shows as a failed comparison.
    const auto shown = [&view](const QString &orno) {
        const qint16 bar = BarOfOrder(view, orno);
        return bar < 0 ? QString() : view.Gantt().BarStart(bar) + u'-' + view.Gantt().BarFinish(bar);
    };
    const QString actual = ChartTimeText(OleDateTime::fromParts(2024, 3, 13, 8)) + u'-'
                           + ChartTimeText(OleDateTime::fromParts(2024, 3, 13, 11));
    const QString planned = ChartTimeText(OleDateTime::fromParts(2024, 3, 12, 10)) + u'-'
                            + ChartTimeText(OleDateTime::fromParts(2024, 3, 12, 12));
    // The bar of O3 is remembered as it is shown, without fixing where an order without an actual
    // finish ends. The test only needs to see that it does not move.
    const QString withoutFinish = shown("O3");
    ASSERT_FALSE(withoutFinish.isEmpty()) << "an order with an actual start only is on the chart";
    ASSERT_EQ(shown("O2"), actual);
    QToolButton *button = ToolbarButton(*frame, kViewPlannedProgressButton);
    ASSERT_NE(button, nullptr);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shown("O2"), planned);
    EXPECT_EQ(shown("O3"), withoutFinish) << "only an order with both actual times moves";
    // A load while the switch is on shows planned times too.
    frame->OnReloadAllData();
    EXPECT_EQ(shown("O2"), planned);
    EXPECT_TRUE(button->isChecked());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shown("O2"), actual);
    EXPECT_EQ(shown("O3"), withoutFinish);
    EXPECT_FALSE(button->isChecked());
}

TEST(LoginDialog, PlatformChoosesTheDatabaseLabelAndOkReadsEveryField)
{
    // Widgets need an application object, and this test has no fixture to provide one.
    vtxtest::EnsureApplication<QApplication>("test_mainframe");
    CDlgLogin login;
    login.SetValues("anna", "Planning", "db", "");
    EXPECT_EQ(login.PlatformBox().currentText(), "Microsoft SQL Server");
    EXPECT_EQ(login.m_strPlatform, "1");
    EXPECT_EQ(login.DatabaseLabel(), "Database");
    // The label follows the choice at once, while the members are read only when the dialog is
    // accepted. The platform is kept as the index in text form, so item 0 is stored as 0.
    login.PlatformBox().setCurrentIndex(0);
    EXPECT_EQ(login.DatabaseLabel(), "Schema");
    login.PasswordEdit().setText("secret");
    login.accept();
    EXPECT_EQ(login.m_strUser, "anna");
    EXPECT_EQ(login.m_strPassword, "secret");
    EXPECT_EQ(login.m_strPlatform, "0");
    EXPECT_EQ(login.PasswordEdit().echoMode(), QLineEdit::Password);
}

TEST(SingleInstanceTest, ASecondClaimAsksTheFirstToComeForward)
{
    vtxtest::EnsureApplication<QApplication>("test_mainframe");
    QTemporaryDir runtime;
    // A path in a temporary folder keeps the name apart from a board that is really running and
    // from other runs of this test.
    const QString name = QDir(runtime.path()).filePath("board");
    SingleInstance first(name);
    ASSERT_TRUE(first.Claim());
    // Connected before the second claim, so the request cannot arrive unnoticed.
    QSignalSpy activated(&first, &SingleInstance::activationRequested);
    SingleInstance second(name);
    EXPECT_FALSE(second.Claim());
    // The request reaches the first instance through the event loop, which wait keeps running. It
    // returns as soon as the signal comes; the five seconds are only the limit.
    EXPECT_TRUE(activated.wait(5000));
}

} // namespace
