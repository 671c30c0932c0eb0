// Cut on one planning board, Paste on another: two board programs as a dispatcher runs them, on
// an X server of the test's own, driven only by keys and mouse clicks through that server. The
// order moves in the ERP and in the planning database that both boards share.

#include "actionflow.h"
#include "boardkeys.h"

#include "erp/clientconfig.h"
#include "erp/row.h"
#include "erp/store.h"
#include "erp/tables.h"
#include "vuvidovur/mainwindow/childboards.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/records/commandline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace actionflow;

namespace {

const QString kBoard = QStringLiteral(VUVIDOVUR_PATH);
const QString SO1 = QStringLiteral("SO9000001"), SO2 = QStringLiteral("SO9000002");

using Dispatcher = vtxtest::DisplayDispatcher;

// The board programs this process starts while it lives run on the display; this process
// itself stays on its own platform.
class EnvironmentFor
{
public:
    explicit EnvironmentFor(const vtxtest::XvfbDisplay &display)
    {
        const QProcessEnvironment environment = display.Environment(QProcessEnvironment());
        for (const QString &name : environment.keys()) {
            const QByteArray variable = name.toUtf8();
            m_previous.append({variable, qEnvironmentVariableIsSet(variable.constData())
                                             ? std::optional(qgetenv(variable.constData()))
                                             : std::nullopt});
            qputenv(variable.constData(), environment.value(name).toUtf8());
        }
    }
    ~EnvironmentFor()
    {
        for (const auto &[variable, value] : m_previous) {
            if (value)
                qputenv(variable.constData(), *value);
            else
                qunsetenv(variable.constData());
        }
    }
    EnvironmentFor(const EnvironmentFor &) = delete;
    EnvironmentFor &operator=(const EnvironmentFor &) = delete;

private:
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_previous;
};

class ClipboardBetweenBoards : public ActionFlow
{
protected:
    void SetUp() override
    {
        ActionFlow::SetUp();
        if (!doc)
            return;
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing: scripts/install-deps.sh installs it";
        QString error;
        ASSERT_TRUE(display.Start(error, QStringLiteral("1280x1024x24"))) << error.toStdString();

        // SO1 goes to B, so that the second board's Find can put its selection on B's row.
        InQueue(Order(SO1));
        ASSERT_EQ(actions->AssignFromQueue(QueueRow(0, Order(SO1)), B, At(13, 0)).outcome, Outcome::Done);
        // The boards' settings: the planning window holds the scenario's day.
        UserSettingsRec settings;
        settings.seco = QStringLiteral("DISP");
        settings.pbst = core::OleDateTime(At(0, 0).days() - 3);
        settings.pbet = core::OleDateTime(At(0, 0).days() + 5);
        ASSERT_TRUE(doc->m_db.Insert(settings));
        ASSERT_TRUE(work.isValid());
        erp::ClientConfig config;
        config.store = erp->storePath;
        configPath = work.filePath(QStringLiteral("board.rzc"));
        ASSERT_TRUE(config.save(configPath));
    }
    void TearDown() override
    {
        children.CloseAll(std::chrono::milliseconds(10000));
        display.Stop();
        ActionFlow::TearDown();
    }

    // Starts a board program in view type 0 on the test's display, in a folder of its own;
    // its process id.
    qint64 StartBoard(const QString &name)
    {
        const EnvironmentFor environment(display);
        const QString folder = work.filePath(name);
        QDir().mkpath(folder);
        QFile ini(QDir(folder).filePath(QStringLiteral("vtx.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return -1;
        ini.write("platform = 1\n");
        ini.close();
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder);
        const QList<qint64> before = children.RunningProcessIds();
        const bool opened =
            children.Open(CSchedCommandLineInfo::BuildArguments(
                              Database().login(), DataSource(), QString(), !Database().password().isEmpty(),
                              CMainFrame::OrdersByEngineer, QStringLiteral("DISP"), configPath, QStringLiteral("1")),
                          Database().password());
        QDir::setCurrent(previous);
        if (!opened)
            return -1;
        for (const qint64 pid : children.RunningProcessIds())
            if (!before.contains(pid))
                return pid;
        return -1;
    }

    vtxtest::XvfbDisplay display;
    QTemporaryDir work;
    QString configPath;
    ChildBoards children{kBoard};
};

TEST_P(ClipboardBetweenBoards, AnOrderCutOnOneBoardIsPastedOntoAnEngineerOfAnother)
{
    ASSERT_EQ(Describe(QStringLiteral("order ") + SO2).section(u' ', 0, 1), Filled(QStringLiteral("osta=10 emno={A}")));
    const qint64 first = StartBoard(QStringLiteral("first")), second = StartBoard(QStringLiteral("second"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const Dispatcher dispatcher(display);
    const QString cutting = dispatcher.AwaitWindow(first, {}, QStringLiteral("Tarvex"), 120000),
                  pasting = dispatcher.AwaitWindow(second, {}, QStringLiteral("Tarvex"), 120000);
    ASSERT_FALSE(cutting.isEmpty()) << "the first board does not show";
    ASSERT_FALSE(pasting.isEmpty()) << "the second board does not show";

    // The first board cuts SO2 from A's row; the cut itself changes nothing.
    ASSERT_TRUE(FindOnChart(dispatcher, first, cutting, SO2));
    ASSERT_TRUE(dispatcher.Keys({QStringLiteral("ctrl+x")}));
    // The second board pastes it where its selection is: on B's row, where it found SO1.
    ASSERT_TRUE(FindOnChart(dispatcher, second, pasting, SO1));
    const double pasted = core::OleDateTime::currentLocal().days();
    ASSERT_TRUE(dispatcher.Keys({QStringLiteral("ctrl+v")}));
    // "Save Order?" is answered Yes.
    const QString question = dispatcher.AwaitWindow(second, {pasting});
    ASSERT_FALSE(question.isEmpty()) << "the paste asked nothing: " << dispatcher.Shown(second).toStdString();
    ASSERT_TRUE(dispatcher.Activate(question));
    ASSERT_TRUE(dispatcher.Keys({QStringLiteral("Return")}));

    EXPECT_TRUE(vtxtest::WaitFor(
        [&] {
            return Describe(QStringLiteral("order ") + SO2).section(u' ', 0, 1)
                   == Filled(QStringLiteral("osta=10 emno={B}"));
        },
        30000))
        << Describe(QStringLiteral("order ") + SO2).toStdString();
    EXPECT_EQ(erp->store->find(erp::table::orders(), {SO2})->text("emno"), B);
    // It starts when it was selected on the second board, and keeps its two hours.
    ServiceOrderRec order = Order(SO2);
    EXPECT_NEAR(order.pstm.days(), pasted, 5.0 / (24 * 60)) << order.pstm.toLocal().toString().toStdString();
    EXPECT_NEAR(order.pftm.days() - order.pstm.days(), 2.0 / 24, 1.0 / (24 * 3600));
}

const FlowCase kNoCase[] = {{"Scenario", nullptr, Outcome::Done, {}, {}, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Boards, ClipboardBetweenBoards,
                         ::testing::Combine(vtxtest::bothEngines(), ::testing::ValuesIn(kNoCase)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == odbc::Engine::SQLite ? "SQLite"
                                                                                                : "PostgreSQL");
                         });

} // namespace
