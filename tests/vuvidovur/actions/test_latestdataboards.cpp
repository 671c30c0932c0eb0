// Several dispatchers on one plan. One board plans (the planning actions against the ERP client
// program, each write with its change-log rows), the data copy brings the ERP's own changes;
// after each change every other board runs Get Latest Data in its view type and must show
// exactly what a board freshly loaded at that moment shows: the same chart rows, the same bars
// (keys, row, times, status, looks) and the same queue rows. The other boards are boards of
// this process, and board programs on an X server of the test's own, pressed F8 by keys.

#include "boardflow.h"
#include "boardkeys.h"

#include "erp/clientconfig.h"
#include "erp/row.h"
#include "erp/store.h"
#include "erp/tables.h"
#include "platform/secrets/handover.h"
#include "tests/fixtures/app/processwaits.h"
#include "tests/fixtures/app/programrun.h"
#include "tests/fixtures/app/xvfbdisplay.h"
#include "vuvidovur/actions/pasteactions.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/mainwindow/availabilitybar.h"
#include "vuvidovur/mainwindow/boardpicture.h"
#include "vuvidovur/mainwindow/childboards.h"
#include "vuvidovur/records/commandline.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <string_view>

using namespace actionflow;
using namespace actionflow::tables;
using vuvidovur::actions::CollectTransferData;
using vuvidovur::actions::PasteActions;

namespace {

// Every view type: the planned-activity views (4 and 5) take no part in Get Latest Data, and
// no planning change of the board or the data copy touches what they show.
const int kViewTypes[] = {CMainFrame::OrdersByEngineer,     CMainFrame::OrdersByConfiguration,
                          CMainFrame::ActivitiesByEngineer, CMainFrame::ActivitiesByObjects,
                          CMainFrame::PlansByConfiguration, CMainFrame::PlansByObjects,
                          CMainFrame::ActivitiesByOrder};

// Another planning board on the same planning database: a document of its own over a
// connection of its own, and its main window.
struct Board
{
    std::unique_ptr<CVuvidovurDoc> document;
    std::unique_ptr<CMainFrame> frame;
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
::testing::AssertionResult SamePicture(const BoardPicture &refreshed, const BoardPicture &loaded)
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

const QString kBoardProgram = QStringLiteral(VUVIDOVUR_PATH);

// A board program on the test's display, started as a child board is started, its standard
// input kept as the private channel that asks it for its picture.
class BoardProgram
{
public:
    BoardProgram() = default;
    BoardProgram(const BoardProgram &) = delete;
    BoardProgram &operator=(const BoardProgram &) = delete;
    ~BoardProgram() { Close(); }

    // Starts the program in `folder` (its HOME, runtime folder and odbc.ini are there); it
    // answers picture requests when asked to.
    bool Start(const vtxtest::XvfbDisplay &display, const QString &folder, const QStringList &arguments,
               const QString &password, bool answersPictures)
    {
        QDir().mkpath(folder + QStringLiteral("/runtime"));
        QFile::setPermissions(folder + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile ini(QDir(folder).filePath(QStringLiteral("vtx.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("platform = 1\n") < 0)
            return false;
        ini.close();
        QProcessEnvironment environment = display.Environment();
        const QString odbcIni = QDir(folder).filePath(QStringLiteral("odbc.ini"));
        if (!QFile::copy(qEnvironmentVariable("ODBCINI"), odbcIni))
            return false;
        environment.insert(QStringLiteral("ODBCINI"), odbcIni);
        environment.insert(QStringLiteral("HOME"), folder);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
        environment.remove(QLatin1String(BoardPicture::EnableVariable));
        if (answersPictures)
            environment.insert(QLatin1String(BoardPicture::EnableVariable), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(folder);
        m_process.setProgram(kBoardProgram);
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        return m_process.waitForStarted()
               && (password.isEmpty() || secrets::writeHandOverKeepingChannel(m_process, {password, QString()}));
    }

    qint64 Pid() const { return m_process.processId(); }

    // What the board shows now; nothing when it does not answer in time.
    std::optional<BoardPicture> Picture(int timeoutMs = 20000)
    {
        if (m_process.state() != QProcess::Running)
            return std::nullopt;
        m_process.write(BoardPicture::Request);
        QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
                return std::nullopt;
        }
        return BoardPicture::FromJson(m_process.readLine().trimmed());
    }

    // Its picture after a refresh that started after `moment`.
    std::optional<BoardPicture> PictureRefreshedAfter(double moment, int timeoutMs)
    {
        std::optional<BoardPicture> picture;
        vtxtest::WaitFor(
            [&] {
                picture = Picture();
                return !picture || picture->lastRefresh > moment;
            },
            timeoutMs);
        if (picture && picture->lastRefresh <= moment)
            return std::nullopt;
        return picture;
    }

    void Close()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write(ChildBoards::CloseRequest);
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcess m_process;
};

// One planning change of the dispatcher at the first board, made by the planning actions, or
// by the ERP and brought in by the data copy.
struct PlanningChange
{
    const char *name;
    std::function<void()> make;
};

class LatestDataBoards : public ActionFlow
{
protected:
    void SetUp() override
    {
        ActionFlow::SetUp();
        if (!doc)
            return;
        ASSERT_NO_FATAL_FAILURE(fresh = OpenBoard(CMainFrame::OrdersByEngineer));
    }
    void TearDown() override
    {
        programs.clear();
        timerBoard.reset();
        display.Stop();
        watching.clear();
        fresh = {};
        ActionFlow::TearDown();
    }

    // The settings every board reads: a planning window over the scenario's days and the
    // configuration of the view by object.
    UserSettingsRec BoardSettings(const QString &code) const
    {
        UserSettingsRec settings;
        settings.seco = code;
        settings.pbst = core::OleDateTime(At(0, 0).days() - 3);
        settings.pbet = core::OleDateTime(At(0, 0).days() + 5);
        settings.cfse = configuration;
        return settings;
    }

    // A board of this process showing the view type, loaded now.
    Board OpenBoard(int viewType)
    {
        Board board;
        board.document = std::make_unique<CVuvidovurDoc>(nullptr, ErrorLog(logs.path()));
        CVuvidovurDoc &document = *board.document;
        document.m_db.AttachConnection(Database().openConnection());
        document.m_db.SetDbType(1);
        document.m_settings = BoardSettings(QStringLiteral("DISP"));
        document.LoadReferenceData();
        board.frame = std::make_unique<CMainFrame>(document);
        board.frame->AvailabilityBar().SetPeriod(document.m_settings.pbst, document.m_settings.pbet);
        board.frame->m_strActivityViewOrder = SO5;
        board.frame->resize(1200, 800);
        board.frame->LoadView(viewType);
        return board;
    }

    // What a board freshly loaded now shows in the view type.
    BoardPicture FreshPicture(int viewType)
    {
        fresh.frame->m_strActivityViewOrder = SO5;
        fresh.frame->LoadView(viewType);
        return BoardPicture::Of(*fresh.frame, *fresh.document);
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

    // The data-copy program run by hand on one table: the records the ERP changed since the last
    // copy, into the planning database. It finds the ERP's directory file in a HOME of its own.
    void RunDataCopy(int tableId)
    {
        const QString home = work.filePath(QStringLiteral("datacopy"));
        const QString config = home + QStringLiteral("/.config");
        QDir().mkpath(config + QStringLiteral("/Velm"));
        const QString directory = config + QStringLiteral("/Velm/directory.ini");
        ASSERT_TRUE(QFile::exists(directory) || QFile::copy(erp->directoryFile, directory));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        constexpr int kChangedRecords = 2;
        const QString arguments = QStringList{QStringLiteral("DSN=%1;UID=%2;").arg(DataSource(), Database().login()),
                                              QString(),
                                              QString::number(tableId),
                                              QString::number(kChangedRecords),
                                              erp->dir.path(),
                                              copytest::kBusComponent,
                                              QStringLiteral("-1"),
                                              QString(),
                                              QStringLiteral("1"),
                                              QStringLiteral("latest data")}
                                      .join(QStringLiteral("{}"));
        QProcess copy;
        copy.setProcessEnvironment(environment);
        copy.setWorkingDirectory(erp->dir.path());
        copy.start(vtxtest::ProgramPath(QStringLiteral("VTXDbSync")), {arguments});
        copy.write((Database().password() + u'\n').toUtf8());
        copy.closeWriteChannel();
        ASSERT_TRUE(copy.waitForFinished(120000)) << "the data copy of table " << tableId << " did not end";
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy.exitCode(), 0) << copy.readAllStandardError().toStdString();
    }

    // The changes of the scenario, in order.
    std::vector<PlanningChange> Changes()
    {
        const auto done = [](const ActionResult &result) { return result.outcome == Outcome::Done; };
        return {
            {"assign from the queue",
             [=, this] {
                 InQueue(Order(SO1));
                 ASSERT_TRUE(
                     done(actions->AssignFromQueue(QueueRow(CMainFrame::OrdersByEngineer, Order(SO1)), B, At(10, 0))));
             }},
            {"move",
             [=, this] {
                 OnChart(Order(SO2));
                 ASSERT_TRUE(done(actions->MoveBar(OrderMove(SO2, A, B, 13))));
             }},
            {"stretch",
             [=, this] {
                 OnChart(Line(SO5, 1, 2));
                 ASSERT_TRUE(done(actions->MoveBar(ActivityStretch(Line(SO5, 1, 2), 1))));
             }},
            {"cut and paste onto another engineer",
             [=, this] {
                 OnChart(Line(SO5, 1, 1));
                 const CTransferData cut =
                     CollectTransferData(Bar(CMainFrame::ActivitiesByEngineer, Line(SO5, 1, 2), B), true, doc->m_db);
                 PasteActions paste(*doc, dispatcher, busy, *actions);
                 ASSERT_TRUE(done(paste.Paste(cut, false, {{C}, At(14, 0), false}).action));
             }},
            {"unassign one line of an activity",
             [=, this] {
                 ASSERT_TRUE(done(actions->Unassign(Bar(CMainFrame::ActivitiesByEngineer, Line(SO5, 1, 1), A))));
             }},
            {"unassign an order",
             [=, this] { ASSERT_TRUE(done(actions->Unassign(Bar(CMainFrame::OrdersByEngineer, Order(SO2), B)))); }},
            {"appointment",
             [=, this] {
                 OnChart(Order(SO1));
                 ASSERT_TRUE(done(actions->Appointment(Bar(CMainFrame::OrdersByEngineer, Order(SO1)), true)));
             }},
            {"interruption",
             [=, this] {
                 OnChart(Order(SO3));
                 ASSERT_TRUE(done(actions->Interrupt(Bar(CMainFrame::OrdersByEngineer, Order(SO3)))));
             }},
            {"release",
             [=, this] { ASSERT_TRUE(done(actions->Release(Bar(CMainFrame::OrdersByEngineer, Order(SO1), B)))); }},
            {"transfer", [=, this] { ASSERT_TRUE(done(actions->Transfer())); }},
            // The transfer's new orders, and an order the ERP moved itself, come with the data-copy
            // program.
            {"data copy",
             [this] {
                 std::optional<erp::Row> moved = erp->store->find(erp::table::orders(), {SO4});
                 ASSERT_TRUE(moved);
                 moved->set("pstm", SecondsAt(15, 0)).set("pftm", SecondsAt(16, 0));
                 erp->store->update(*moved);
                 for (const int table : {12, 15, 14})
                     ASSERT_NO_FATAL_FAILURE(RunDataCopy(table));
             }},
        };
    }
    // The change after which the refresh timer, not F8, brings the latest data.
    static constexpr std::string_view kTimerChange = "appointment";

    // The board programs: one per view type, and one more in Activities by Engineer whose refresh
    // timer runs; windows found, each showing what a fresh load shows.
    void StartBoardPrograms()
    {
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing: scripts/install-deps.sh installs it";
        QString error;
        ASSERT_TRUE(display.Start(error, QStringLiteral("1280x1024x24"))) << error.toStdString();
        ASSERT_TRUE(doc->m_db.Insert(BoardSettings(QStringLiteral("DISP"))));
        UserSettingsRec timed = BoardSettings(QStringLiteral("TIMR"));
        timed.aurf = 1;
        timed.rein = 1; // minutes
        ASSERT_TRUE(doc->m_db.Insert(timed));
        ASSERT_TRUE(work.isValid());
        erp::ClientConfig config;
        config.store = erp->storePath;
        const QString configPath = work.filePath(QStringLiteral("board.rzc"));
        ASSERT_TRUE(config.save(configPath));

        const auto start = [&](const QString &name, int viewType, const QString &settings,
                               bool answersPictures = true) {
            auto program = std::make_unique<BoardProgram>();
            const bool started =
                program->Start(display, work.filePath(name),
                               CSchedCommandLineInfo::BuildArguments(Database().login(), DataSource(), QString(),
                                                                     !Database().password().isEmpty(), viewType,
                                                                     settings, configPath, QStringLiteral("1")),
                               Database().password(), answersPictures);
            EXPECT_TRUE(started) << name.toStdString();
            return program;
        };
        // Activities by Order opens from a board's selected bar: that board starts in view type 0.
        for (const int viewType : kViewTypes)
            programs[viewType] =
                start(QStringLiteral("view%1").arg(viewType),
                      viewType == CMainFrame::ActivitiesByOrder ? CMainFrame::OrdersByEngineer : viewType,
                      QStringLiteral("DISP"));
        timerBoard = start(QStringLiteral("timer"), CMainFrame::ActivitiesByEngineer, QStringLiteral("TIMR"));
        const std::unique_ptr<BoardProgram> silent =
            start(QStringLiteral("silent"), CMainFrame::OrdersByEngineer, QStringLiteral("DISP"), false);
        ASSERT_FALSE(HasFailure());
        for (auto &[viewType, program] : programs) {
            windows[viewType] = keyboard.AwaitWindow(program->Pid(), {}, QStringLiteral("Tarvex"), 120000);
            ASSERT_FALSE(windows[viewType].isEmpty()) << "the board of view type " << viewType << " does not show";
        }
        ASSERT_FALSE(keyboard.AwaitWindow(timerBoard->Pid(), {}, QStringLiteral("Tarvex"), 120000).isEmpty());
        // Without VTX_BOARD_PICTURE in its environment a board keeps its picture to itself.
        ASSERT_FALSE(keyboard.AwaitWindow(silent->Pid(), {}, QStringLiteral("Tarvex"), 120000).isEmpty());
        EXPECT_FALSE(silent->Picture(3000)) << "a board answered without being started to";

        // Activities by Order: Find the order, then the View menu's seventh command.
        const QString &byOrder = windows[CMainFrame::ActivitiesByOrder];
        ASSERT_TRUE(FindOnChart(keyboard, programs[CMainFrame::ActivitiesByOrder]->Pid(), byOrder, SO5));
        QStringList keys{QStringLiteral("alt+v")};
        for (int down = 0; down < CMainFrame::ActivitiesByOrder; ++down)
            keys << QStringLiteral("Down");
        ASSERT_TRUE(keyboard.Keys(keys << QStringLiteral("Return")));

        for (auto &[viewType, program] : programs) {
            SCOPED_TRACE(testing::Message() << "view type " << viewType << " at start");
            std::optional<BoardPicture> shown;
            const BoardPicture loaded = FreshPicture(viewType);
            // The board answers once it has loaded its view.
            vtxtest::WaitFor(
                [&] {
                    shown = program->Picture();
                    return shown && shown->rows == loaded.rows;
                },
                30000);
            ASSERT_TRUE(shown) << "the board does not answer";
            ASSERT_TRUE(SamePicture(*shown, loaded));
        }
    }

    // F8 on the board program of the view type, and what it shows then. The planned-activity
    // views offer no Get Latest Data: there the key changes nothing.
    std::optional<BoardPicture> PressGetLatestData(int viewType)
    {
        BoardProgram &program = *programs.at(viewType);
        const std::optional<BoardPicture> before = program.Picture();
        if (!before)
            return std::nullopt;
        // The board keeps its refresh time to the second: the next second tells F8's refresh.
        vtxtest::WaitFor([&] { return core::OleDateTime::currentLocal().days() > before->lastRefresh; }, 2000);
        if (!keyboard.Activate(windows.at(viewType)) || !keyboard.Keys({QStringLiteral("F8")}))
            return std::nullopt;
        if (viewType == CMainFrame::PlansByConfiguration || viewType == CMainFrame::PlansByObjects)
            return program.Picture();
        return program.PictureRefreshedAfter(before->lastRefresh, 20000);
    }

    QTemporaryDir logs;
    std::map<int, Board> watching;
    Board fresh;
    MessageBoxAnswerer boxes;

    vtxtest::XvfbDisplay display;
    vtxtest::DisplayDispatcher keyboard{display};
    QTemporaryDir work;
    std::map<int, std::unique_ptr<BoardProgram>> programs;
    std::map<int, QString> windows;
    std::unique_ptr<BoardProgram> timerBoard;
};

// Boards of this process, one per view type: after each change every one gets the latest data
// (through its refresh timer after one change) and shows what a fresh load shows.
TEST_P(LatestDataBoards, EveryBoardShowsWhatAFreshLoadShowsAfterEachChange)
{
    for (const int viewType : kViewTypes) {
        ASSERT_NO_FATAL_FAILURE(watching.emplace(viewType, OpenBoard(viewType)));
        ASSERT_TRUE(SamePicture(BoardPicture::Of(*watching[viewType].frame, *watching[viewType].document),
                                FreshPicture(viewType)))
            << "view type " << viewType;
    }
    for (const PlanningChange &change : Changes()) {
        ASSERT_NO_FATAL_FAILURE(change.make()) << change.name;
        for (auto &[viewType, board] : watching) {
            SCOPED_TRACE(testing::Message() << change.name << ", view type " << viewType);
            if (change.name == kTimerChange)
                board.frame->OnTimer(CMainFrame::RefreshTimer);
            else
                board.frame->OnGetLatestData();
            EXPECT_TRUE(SamePicture(BoardPicture::Of(*board.frame, *board.document), FreshPicture(viewType)));
            EXPECT_EQ(board.frame->m_bBusy, 0);
        }
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join('\n').toStdString();
}

// The same with board programs as a dispatcher runs them, F8 pressed on the keyboard; one more
// board program gets the latest data through its refresh timer.
TEST_P(LatestDataBoards, EveryBoardProgramShowsWhatAFreshLoadShowsAfterEachChange)
{
    ASSERT_NO_FATAL_FAILURE(StartBoardPrograms());
    for (const PlanningChange &change : Changes()) {
        ASSERT_NO_FATAL_FAILURE(change.make()) << change.name;
        const double changed = core::OleDateTime::currentLocal().days();
        for (const int viewType : kViewTypes) {
            SCOPED_TRACE(testing::Message() << change.name << ", F8 on the board of view type " << viewType);
            const std::optional<BoardPicture> shown = PressGetLatestData(viewType);
            ASSERT_TRUE(shown) << "the board did not refresh";
            EXPECT_TRUE(SamePicture(*shown, FreshPicture(viewType)));
        }
        if (change.name == kTimerChange) {
            SCOPED_TRACE(testing::Message() << change.name << ", the refresh timer");
            // The timer runs every minute.
            const std::optional<BoardPicture> shown = timerBoard->PictureRefreshedAfter(changed, 90000);
            ASSERT_TRUE(shown) << "the refresh timer did not run";
            EXPECT_TRUE(SamePicture(*shown, FreshPicture(CMainFrame::ActivitiesByEngineer)));
        }
    }
}

const FlowCase kScenario[] = {{"Boards", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Boards, LatestDataBoards,
                         ::testing::Combine(vtxtest::bothEngines(), ::testing::ValuesIn(kScenario)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
