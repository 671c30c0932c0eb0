// Several dispatchers on one plan. One board plans (the planning actions against the ERP client
// program, each write with its change-log rows), the data copy brings the ERP's own changes;
// after each change every other board runs Get Latest Data in its view type and must show
// exactly what a board freshly loaded at that moment shows: the same chart rows, the same bars
// (keys, row, times, status, looks) and the same queue rows.

#include "boardflow.h"

#include "erp/row.h"
#include "erp/store.h"
#include "erp/tables.h"
#include "platform/gantt/ganttcodes.h"
#include "vuvidovur/actions/pasteactions.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/mainwindow/availabilitybar.h"

#include <algorithm>
#include <map>

using namespace actionflow;
using namespace actionflow::tables;
using vuvidovur::actions::CollectTransferData;
using vuvidovur::actions::PasteActions;

namespace {

// The view types Get Latest Data serves.
const int kRefreshedViews[] = {CMainFrame::OrdersByEngineer, CMainFrame::OrdersByConfiguration,
                               CMainFrame::ActivitiesByEngineer, CMainFrame::ActivitiesByObjects,
                               CMainFrame::ActivitiesByOrder};

// Another planning board on the same planning database: a document of its own over a
// connection of its own, and its main window.
struct Board
{
    std::unique_ptr<CVuvidovurDoc> document;
    std::unique_ptr<CMainFrame> frame;
};

// What a dispatcher sees of a board: its chart rows in order, its bars and its queue rows
// (bars and queue rows sorted: Get Latest Data appends where a load sorts).
struct Picture
{
    QStringList rows, bars, queue;
};

QStringList Missing(const QStringList &from, const QStringList &in)
{
    QStringList missing;
    for (const QString &line : from)
        if (!in.contains(line))
            missing << line;
    return missing;
}

// Equal pictures, or what tells them apart.
::testing::AssertionResult SamePicture(const Picture &refreshed, const Picture &loaded)
{
    QStringList differences;
    const auto compare = [&](const char *what, const QStringList &a, const QStringList &b) {
        if (a == b)
            return;
        differences << QStringLiteral("%1 only after Get Latest Data:\n  %2").arg(what, Missing(a, b).join("\n  "))
                    << QStringLiteral("%1 only after a load:\n  %2").arg(what, Missing(b, a).join("\n  "));
        if (Missing(a, b).isEmpty() && Missing(b, a).isEmpty())
            differences << QStringLiteral("%1 in another order or number").arg(what);
    };
    compare("rows", refreshed.rows, loaded.rows);
    compare("bars", refreshed.bars, loaded.bars);
    compare("queue rows", refreshed.queue, loaded.queue);
    if (differences.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences.join('\n').toStdString();
}

class LatestDataBoards : public ActionFlow
{
protected:
    void SetUp() override
    {
        ActionFlow::SetUp();
        if (!doc)
            return;
        for (const int viewType : kRefreshedViews)
            ASSERT_NO_FATAL_FAILURE(watching.emplace(viewType, OpenBoard(viewType)));
        ASSERT_NO_FATAL_FAILURE(fresh = OpenBoard(CMainFrame::OrdersByEngineer));
    }
    void TearDown() override
    {
        watching.clear();
        fresh = {};
        ActionFlow::TearDown();
    }

    // A board showing the view type, loaded now.
    Board OpenBoard(int viewType)
    {
        Board board;
        board.document = std::make_unique<CVuvidovurDoc>(nullptr, ErrorLog(logs.path()));
        CVuvidovurDoc &document = *board.document;
        document.m_db.AttachConnection(Database().openConnection());
        document.m_db.SetDbType(1);
        UserSettingsRec &settings = document.m_settings;
        settings.seco = QStringLiteral("DISP");
        settings.pbst = core::OleDateTime(At(0, 0).days() - 3);
        settings.pbet = core::OleDateTime(At(0, 0).days() + 5);
        document.LoadReferenceData();
        document.m_settingsList.Add(settings);
        settings.cfse = configuration; // the configuration of the view by object
        board.frame = std::make_unique<CMainFrame>(document);
        board.frame->AvailabilityBar().SetPeriod(settings.pbst, settings.pbet);
        board.frame->m_strActivityViewOrder = SO5;
        board.frame->resize(1200, 800);
        board.frame->LoadView(viewType);
        return board;
    }

    static Picture PictureOf(CMainFrame &frame)
    {
        Picture picture;
        vuvidovur::board::CPlanningGantt &chart = frame.PlanningView().Gantt();
        const auto rowName = [&](qint16 row) {
            return QStringList{chart.RowCell1(row), chart.RowCell2(row), chart.RowCell3(row), chart.RowCell4(row)}.join(
                u'|');
        };
        for (qint16 row = 0; row < chart.GetRowCount(); ++row)
            picture.rows << rowName(row);
        const bool orders =
            frame.m_nViewType == CMainFrame::OrdersByEngineer || frame.m_nViewType == CMainFrame::OrdersByConfiguration;
        for (qint16 bar = 0; bar < chart.BarCount(); ++bar) {
            QString status;
            if (orders) {
                ServiceOrderRec order;
                chart.GetOrderFromBar(bar, order);
                status = QStringLiteral("osta=%1 emno=%2").arg(order.osta).arg(order.emno.trimmed());
            } else {
                ActivityRec activity;
                chart.GetActivityFromBar(bar, activity);
                status = QStringLiteral("asta=%1 emno=%2").arg(activity.asta).arg(activity.assignmentEmno.trimmed());
            }
            // The selection's mark is the dispatcher's, not the plan's.
            const qint16 style = chart.BarStyle(bar);
            const qint16 pattern = chart.BodyPattern(style) == gantt::BarPattern::SelectionMark
                                       ? gantt::BarPattern::Plain
                                       : chart.BodyPattern(style);
            picture.bars << QStringList{QStringLiteral("%1/%2/%3/%4")
                                            .arg(chart.BarKey1(bar).trimmed(), chart.BarKey2(bar).trimmed(),
                                                 chart.BarKey3(bar).trimmed(), chart.BarKey4(bar).trimmed()),
                                        QStringLiteral("on ") + rowName(chart.BarRow(bar)),
                                        chart.BarStart(bar) + QStringLiteral(" - ") + chart.BarFinish(bar), status,
                                        QStringLiteral("look %1 %2 %3 %4 \"%5\"")
                                            .arg(chart.BodyColor(style))
                                            .arg(pattern)
                                            .arg(chart.FirstMarkColor(style))
                                            .arg(chart.SecondMarkColor(style))
                                            .arg(chart.BarText(bar))}
                                .join(u' ');
        }
        picture.bars.sort();
        CListCtrlView &queue = frame.ListView();
        if (queue.isVisibleTo(&frame)) {
            for (int row = 0; row < queue.GetItemCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < queue.GetColumnCount(); ++column)
                    cells << queue.CellText(row, column);
                picture.queue << cells.join(u'|');
            }
        }
        picture.queue.sort();
        return picture;
    }

    // Every watching board gets the latest data (through its refresh timer when asked) and
    // shows what a board loaded now shows.
    void ExpectEveryBoardCurrent(const char *change, bool byTimer = false)
    {
        for (auto &[viewType, board] : watching) {
            SCOPED_TRACE(testing::Message() << change << ", view type " << viewType);
            if (byTimer)
                board.frame->OnTimer(CMainFrame::RefreshTimer);
            else
                board.frame->OnGetLatestData();
            fresh.frame->m_strActivityViewOrder = board.frame->m_strActivityViewOrder;
            fresh.frame->LoadView(viewType);
            EXPECT_TRUE(SamePicture(PictureOf(*board.frame), PictureOf(*fresh.frame)));
            EXPECT_EQ(board.frame->m_bBusy, 0);
        }
    }

    BarMove ActivityStretch(const ActivityRec &line, double hours)
    {
        BarMove move;
        move.viewType = CMainFrame::ActivitiesByEngineer;
        move.activity = line;
        move.keptStart = move.start = line.assignmentPstm;
        move.keptFinish = line.assignmentPftm;
        move.activity.assignmentPftm = move.finish = core::OleDateTime(line.assignmentPftm.days() + hours / 24);
        move.keptRow = move.currentRow = {line.assignmentEmno.trimmed()};
        return move;
    }

    BarMove OrderMove(const QString &orno, const QString &from, const QString &to, int hour)
    {
        BarMove move;
        move.viewType = CMainFrame::OrdersByEngineer;
        move.order = Order(orno);
        move.keptStart = move.order.pstm;
        move.keptFinish = move.order.pftm;
        const double length = move.order.pftm.days() - move.order.pstm.days();
        move.order.pstm = move.start = At(hour, 0);
        move.order.pftm = move.finish = core::OleDateTime(move.start.days() + length);
        move.keptRow = {from};
        move.currentRow = {to};
        return move;
    }

    QTemporaryDir logs;
    std::map<int, Board> watching;
    Board fresh;
    MessageBoxAnswerer boxes;
};

TEST_P(LatestDataBoards, EveryBoardShowsWhatAFreshLoadShowsAfterEachChange)
{
    const auto done = [](const ActionResult &result) { return result.outcome == Outcome::Done; };
    for (auto &[viewType, board] : watching) {
        fresh.frame->LoadView(viewType);
        ASSERT_TRUE(SamePicture(PictureOf(*board.frame), PictureOf(*fresh.frame))) << "view type " << viewType;
    }

    InQueue(Order(SO1));
    ASSERT_TRUE(done(actions->AssignFromQueue(QueueRow(CMainFrame::OrdersByEngineer, Order(SO1)), B, At(10, 0))));
    ExpectEveryBoardCurrent("assign from the queue");

    OnChart(Order(SO2));
    ASSERT_TRUE(done(actions->MoveBar(OrderMove(SO2, A, B, 13))));
    ExpectEveryBoardCurrent("move");

    OnChart(Line(SO5, 1, 2));
    ASSERT_TRUE(done(actions->MoveBar(ActivityStretch(Line(SO5, 1, 2), 1))));
    ExpectEveryBoardCurrent("stretch");

    OnChart(Line(SO5, 1, 1));
    const CTransferData cut =
        CollectTransferData(Bar(CMainFrame::ActivitiesByEngineer, Line(SO5, 1, 2), B), true, doc->m_db);
    PasteActions paste(*doc, dispatcher, busy, *actions);
    ASSERT_TRUE(done(paste.Paste(cut, false, {{C}, At(14, 0), false}).action));
    ExpectEveryBoardCurrent("cut and paste onto another engineer");

    ASSERT_TRUE(done(actions->Unassign(Bar(CMainFrame::ActivitiesByEngineer, Line(SO5, 1, 1), A))));
    ExpectEveryBoardCurrent("unassign one line of an activity");

    ASSERT_TRUE(done(actions->Unassign(Bar(CMainFrame::OrdersByEngineer, Order(SO2), B))));
    ExpectEveryBoardCurrent("unassign an order");

    OnChart(Order(SO1));
    ASSERT_TRUE(done(actions->Appointment(Bar(CMainFrame::OrdersByEngineer, Order(SO1)), true)));
    ExpectEveryBoardCurrent("appointment", true);

    OnChart(Order(SO3));
    ASSERT_TRUE(done(actions->Interrupt(Bar(CMainFrame::OrdersByEngineer, Order(SO3)))));
    ExpectEveryBoardCurrent("interruption");

    ASSERT_TRUE(done(actions->Release(Bar(CMainFrame::OrdersByEngineer, Order(SO1), B))));
    ExpectEveryBoardCurrent("release");

    // The transfer's new orders, and an order the ERP moved itself, come with the data copy.
    ASSERT_TRUE(done(actions->Transfer()));
    std::optional<erp::Row> moved = erp->store->find(erp::table::orders(), {SO4});
    ASSERT_TRUE(moved);
    moved->set("pstm", SecondsAt(15, 0)).set("pftm", SecondsAt(16, 0));
    erp->store->update(*moved);
    for (const int table : {12, 15, 14})
        ASSERT_NO_FATAL_FAILURE(CopyTable(table, 2));
    ExpectEveryBoardCurrent("transfer and the data copy");
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join('\n').toStdString();
}

const FlowCase kScenario[] = {{"Boards", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Boards, LatestDataBoards,
                         ::testing::Combine(vtxtest::bothEngines(), ::testing::ValuesIn(kScenario)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
