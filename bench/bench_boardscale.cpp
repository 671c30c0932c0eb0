// The planning board of a large service organisation: the generated demo data of 100 000 orders
// (1 666 engineers), copied into a planning database by the data copy, on SQLite and on
// PostgreSQL. The main window's first view (orders by engineer with the unassigned queue) and its
// switches between the engineer views, each with its first paint, against a bare read of the rows
// the views show (orders, activities and assignment lines, one statement each) in the same run;
// then the peak memory of a board that opens and switches through the views, in a process of its
// own. PostgreSQL runs when VTX_TEST_PG_HOST/PORT/USER/PASSWORD name a server (scripts/pg-cluster.sh
// start prints them); its database gets the same rows as the SQLite file, by COPY.

#include "bench/benchsupport.h"
#include "bench/planningfile.h"
#include "bench/postgrestarget.h"
#include "datacopy/copyengine.h"
#include "datacopy/copyhelpers.h"
#include "erp/businessobjects.h"
#include "erp/demodata.h"
#include "erp/directoryservice.h"
#include "erp/store.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/recordset.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace vuvidovur::database;

namespace {

constexpr int kOrders = 100000;
const QString kBus = QStringLiteral("cn=erp, o=velm");
const char kPeakMemoryOption[] = "--board-peak-memory";

enum Engine { SQLite = 0, PostgreSQL = 1 };

struct NoEvents : datacopy::CopyEvents
{
    void DataCopyStarted(const QTime &, int) override { }
    void DataCopyError(const QTime &, int id, int, const QString &text) override
    {
        throw std::runtime_error(QStringLiteral("copy of %1 failed: %2").arg(id).arg(text).toStdString());
    }
    void DataCopyComplete(const QTime &, int, qint32, qint32, qint32) override { }
    void DataCopyAlreadyInProgress(const QTime &, int) override { }
    void DataCopydone() override { }
};

// COPY text format: tab-separated, \N for NULL, backslash, tab and line ends escaped.
void AppendCopyValue(QByteArray &line, sqlite3_stmt *row, int column)
{
    if (sqlite3_column_type(row, column) == SQLITE_NULL) {
        line += "\\N";
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
    for (const char *c = text; *c; ++c) {
        switch (*c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += *c;
        }
    }
}

// The generated ERP data copied into a planning SQLite file by the data copy, and, with a
// PostgreSQL server, the same rows in a database of their own there. Made once per process; a
// child process measuring the peak memory is given the connection string.
class ScalePlanning
{
public:
    ScalePlanning()
    {
        const QString store = m_dir.filePath(QStringLiteral("erp.db"));
        {
            erp::Store erpStore(store);
            erp::loadDemoData(erpStore, 1, erp::DemoSizes::forOrders(kOrders), QDate::currentDate());
        }
        CopyInto(store);
        if (const bench::PostgresTarget *target = bench::PostgresTarget::instance())
            MirrorIntoPostgres(*target);
    }

    QString ConnectionString(int engine) const
    {
        if (engine == PostgreSQL) {
            const bench::PostgresTarget *target = bench::PostgresTarget::instance();
            return target ? target->connectionString() : QString();
        }
        return QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(m_planning);
    }

private:
    void CopyInto(const QString &store)
    {
        const QString directory = m_dir.filePath(QStringLiteral("directory.ini"));
        erp::WriteDirectoryFile(directory, kBus, store);
        m_planning = m_dir.filePath(QStringLiteral("planning.db"));
        QFile::copy(QString::fromStdString(bench::copyTargetPlanning().path()), m_planning);
        QFile odbcIni(m_dir.filePath(QStringLiteral("odbc.ini")));
        odbcIni.open(QIODevice::WriteOnly);
        odbcIni.write(QStringLiteral("[benchscale]\nDriver = SQLite3\nDatabase = %1\n").arg(m_planning).toUtf8());
        odbcIni.close();
        qputenv("ODBCINI", odbcIni.fileName().toLocal8Bit());
        const QString current = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        NoEvents events;
        const erp::ComponentFactory components(directory);
        for (int id = 1; id <= 19; ++id) {
            datacopy::CopyArguments a;
            a.connectionText = QStringLiteral("DSN=benchscale;UID=bench;");
            a.tableId = id;
            a.method = 1;
            a.logDirectory = m_dir.path();
            a.busComponent = kBus;
            datacopy::DataCopyEngine(events, components, directory).StartDataCopy(a, QString());
        }
        QDir::setCurrent(current);
    }

    // The planning tables on the server, filled by COPY with every row of the file.
    void MirrorIntoPostgres(const bench::PostgresTarget &target) const
    {
        PGconn *pg = target.connectLibpq();
        sqlite3 *file = nullptr;
        bench::sqliteCheck(sqlite3_open_v2(m_planning.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr),
                           file);
        sqlite3_stmt *tables = nullptr;
        bench::sqliteCheck(
            sqlite3_prepare_v2(file, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1, &tables, nullptr), file);
        while (sqlite3_step(tables) == SQLITE_ROW)
            CopyTable(file, target, pg, reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)));
        sqlite3_finalize(tables);
        sqlite3_close(file);
        PQfinish(pg);
        target.execute(QStringLiteral("ANALYZE"));
    }

    static void CopyTable(sqlite3 *file, const bench::PostgresTarget &target, PGconn *pg, const QByteArray &table)
    {
        sqlite3_stmt *rows = nullptr;
        bench::sqliteCheck(sqlite3_prepare_v2(file, "SELECT * FROM " + table, -1, &rows, nullptr), file);
        QByteArrayList columns;
        for (int c = 0; c < sqlite3_column_count(rows); ++c)
            columns << sqlite3_column_name(rows, c);
        target.execute(QStringLiteral("TRUNCATE ") + QString::fromUtf8(table));
        bench::beginCopyIn(pg, QString::fromUtf8("COPY " + table + " (" + columns.join(',') + ") FROM STDIN"));
        QByteArray line;
        while (bench::sqliteCheck(sqlite3_step(rows), file), sqlite3_data_count(rows) > 0) {
            line.clear();
            for (int c = 0; c < columns.size(); ++c) {
                if (c > 0)
                    line += '\t';
                AppendCopyValue(line, rows, c);
            }
            line += '\n';
            if (PQputCopyData(pg, line.constData(), int(line.size())) != 1)
                throw std::runtime_error(PQerrorMessage(pg));
        }
        sqlite3_finalize(rows);
        bench::endCopyIn(pg);
    }

    QTemporaryDir m_dir;
    QString m_planning;
};

const ScalePlanning &Planning()
{
    static const ScalePlanning planning;
    return planning;
}

// The connection string of the engine, or nothing with the benchmark marked as skipped.
std::optional<QString> ConnectionFor(benchmark::State &state)
{
    const QString connection = Planning().ConnectionString(int(state.range(0)));
    if (connection.isEmpty()) {
        state.SkipWithError("no PostgreSQL server (VTX_TEST_PG_HOST/PORT/USER/PASSWORD)");
        return std::nullopt;
    }
    return connection;
}

// The board as the program opens it: the document over the planning database with a window from
// two weeks back to eight weeks ahead (the whole demo calendar), every centre, area and skill
// selected, and its main window.
class Board
{
public:
    explicit Board(const QString &connectionString) : m_document(std::make_unique<CVuvidovurDoc>())
    {
        m_document->m_db.AttachConnection(odbc::Connection::openConnectionString(connectionString));
        m_document->m_db.SetDbType(SqlDialect::SqlServer);
        if (!m_document->m_db.ChangeSettingsForDatabase(QString()))
            throw std::runtime_error("cannot set up the planning database");
        vuvidovur::records::UserSettingsRec &settings = m_document->m_settings;
        settings.scse.clear();
        settings.sase.clear();
        settings.skse.clear();
        settings.avse.clear();
        const QDate today = QDate::currentDate();
        settings.pbst = core::OleDateTime::fromLocal(today.addDays(-14).startOfDay());
        settings.pbet = core::OleDateTime::fromLocal(today.addDays(56).startOfDay());
        m_document->LoadReferenceData();
        m_document->m_settingsList.Add(settings);
        m_frame = std::make_unique<CMainFrame>(*m_document);
        m_frame->resize(1600, 1000);
        m_frame->show();
    }

    // Loads the view and paints the window once.
    void Show(int viewType)
    {
        m_frame->LoadView(viewType);
        QApplication::processEvents();
        const QImage paint = m_frame->grab().toImage();
        benchmark::DoNotOptimize(paint.constBits());
    }

    int QueueRows() { return m_frame->ListView().GetItemCount(); }
    // The records of the view's bars, and the bars the chart holds of them (it holds 32 765 at most).
    int Bars() const { return m_document->m_ganttOrders.GetCount() + m_document->m_ganttActivities.GetCount(); }
    int ChartBars() { return m_frame->PlanningView().Gantt().BarCount(); }

private:
    std::unique_ptr<CVuvidovurDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
};

void BM_BareReadOfTheViewsRows(benchmark::State &state)
{
    const auto connectionString = ConnectionFor(state);
    if (!connectionString)
        return;
    odbc::Connection connection = odbc::Connection::openConnectionString(*connectionString);
    qint64 values = 0;
    for (auto _ : state) {
        values = 0;
        for (const char *table : {"tssoc200", "tssoc210", "tssoc206"}) {
            odbc::Recordset rows = connection.query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            const int columns = rows.columnCount();
            std::vector<QString> row(static_cast<size_t>(columns));
            while (rows.next()) {
                for (int c = 0; c < columns; ++c)
                    row[size_t(c)] = rows.text(c + 1).value;
                values += columns;
            }
        }
    }
    state.counters["values"] = double(values);
}

void BM_FirstViewOrdersByEngineer(benchmark::State &state)
{
    const auto connectionString = ConnectionFor(state);
    if (!connectionString)
        return;
    std::optional<Board> board;
    for (auto _ : state) {
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
        board.emplace(*connectionString);
        board->Show(CMainFrame::OrdersByEngineer);
    }
    state.counters["queue"] = board->QueueRows();
    state.counters["bars"] = board->Bars();
    state.counters["chart"] = board->ChartBars();
}

// Switches from the view `from` to `to`, timing the switch only.
void Switch(benchmark::State &state, int from, int to)
{
    const auto connectionString = ConnectionFor(state);
    if (!connectionString)
        return;
    Board board(*connectionString);
    for (auto _ : state) {
        state.PauseTiming();
        board.Show(from);
        state.ResumeTiming();
        board.Show(to);
    }
    state.counters["queue"] = board.QueueRows();
    state.counters["bars"] = board.Bars();
    state.counters["chart"] = board.ChartBars();
}

void BM_SwitchToActivitiesByEngineer(benchmark::State &state)
{
    Switch(state, CMainFrame::OrdersByEngineer, CMainFrame::ActivitiesByEngineer);
}

void BM_SwitchToOrdersByEngineer(benchmark::State &state)
{
    Switch(state, CMainFrame::ActivitiesByEngineer, CMainFrame::OrdersByEngineer);
}

void Engines(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgName("engine")->Arg(SQLite)->Arg(PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_BareReadOfTheViewsRows)->Apply(Engines)->Iterations(5);
BENCHMARK(BM_FirstViewOrdersByEngineer)->Apply(Engines)->Iterations(3);
BENCHMARK(BM_SwitchToActivitiesByEngineer)->Apply(Engines)->Iterations(3);
BENCHMARK(BM_SwitchToOrdersByEngineer)->Apply(Engines)->Iterations(3);

// The peak resident memory of this process in KiB (VmHWM), or -1.
long PeakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The child process: a board that opens, switches to the activities and back; prints its peak.
int MeasurePeakMemory(const QString &connectionString)
{
    Board board(connectionString);
    board.Show(CMainFrame::OrdersByEngineer);
    board.Show(CMainFrame::ActivitiesByEngineer);
    board.Show(CMainFrame::OrdersByEngineer);
    std::printf("%ld\n", PeakResidentKiB());
    return 0;
}

std::optional<long> PeakMemoryOfABoard(const QString &program, int engine)
{
    const QString connection = Planning().ConnectionString(engine);
    if (connection.isEmpty())
        return std::nullopt;
    QProcess child;
    child.start(program, {QString::fromLatin1(kPeakMemoryOption), connection});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    return child.readAllStandardOutput().trimmed().toLong();
}

} // namespace

// Prints the usual table, each engine's view times against its bare read and PostgreSQL against
// SQLite, then the peak memory of a board per order.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], kPeakMemoryOption) == 0)
        return MeasurePeakMemory(QString::fromLocal8Bit(argv[2]));
    const QString program = QCoreApplication::applicationFilePath();
    return bench::runBenchmarks(argc, argv, [&](const bench::RunTimes &times) {
        const char *views[] = {"BM_FirstViewOrdersByEngineer", "BM_SwitchToActivitiesByEngineer",
                               "BM_SwitchToOrdersByEngineer"};
        for (const char *view : views) {
            const std::string sqlite = std::string(view) + "/engine:0";
            const std::string postgres = std::string(view) + "/engine:1";
            if (const auto t = times.of(sqlite))
                std::printf("%s SQLite: %.0f ms (goal under 2000), %.1f x the bare read\n", view, *t,
                            times.ratio(sqlite, "BM_BareReadOfTheViewsRows/engine:0").value_or(0));
            if (const auto r = times.ratio(postgres, sqlite))
                std::printf("%s PostgreSQL: %.0f ms, %.2f x SQLite (goal under 1.5), %.1f x its bare read\n", view,
                            *times.of(postgres), *r,
                            times.ratio(postgres, "BM_BareReadOfTheViewsRows/engine:1").value_or(0));
        }
        for (const int engine : {SQLite, PostgreSQL})
            if (const auto peak = PeakMemoryOfABoard(program, engine))
                std::printf("Peak memory of a board, %s: %.0f MiB, %.2f KiB per order (goal under 3)\n",
                            engine == SQLite ? "SQLite" : "PostgreSQL", double(*peak) / 1024.0,
                            double(*peak) / kOrders);
    });
}
