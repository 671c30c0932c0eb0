// Loading the planning board's two engineer views (orders by engineer, activities by engineer)
// from a planning database with 500 engineers and 50 000 service orders: the document's loads,
// the chart's set-up and fill with its calendar shading and the first paint, offscreen, against
// the bare loaders of the same rows (the engineers, the queue and each engineer's orders or
// activities read through CVuvidovurDb into lists), in the same run.

#include "bench/benchsupport.h"
#include "bench/planningfile.h"
#include "platform/odbc/connection.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
namespace board = vuvidovur::board;

namespace {

// The fill relies on these sizes dividing one another. Order i goes to engineer i % 500, centre i
// % 20 and configuration i % 1000, and as 20 divides 500 and 1000, all three name the same centre:
// order 1234 has engineer 234, configuration 234 and centre 14. A size that breaks this puts
// orders in another centre than their engineer's.
constexpr int kOrders = 50000;
constexpr int kEngineers = 500;
constexpr int kCentres = 20;
constexpr int kConfigurations = 1000;
// As kDays divides kEngineers, the orders of one engineer share a day: those of engineer 37 start
// on 7 April, spread over the eight hours.
constexpr int kDays = 100; // the orders' planned starts spread over this many days from 1 March 2024

using bench::sqliteCheck;

using bench::fill;
using bench::text;

// A planned time of order i: its day of the spread, at one of eight hours.
void PlannedTime(sqlite3_stmt *statement, int index, int i, int hourOffset)
{
    char text[32];
    const QDate day = QDate(2024, 3, 1).addDays(i % kDays);
    // The day moves on with each order, the hour after a full round of kDays. Order 250 falls on
    // day 50 at hour 8 + 2, so 2024-04-20 10:00:00, and with an hourOffset of 2 at 12:00:00. Hours
    // don't carry into the next day; as starts reach 15, the offset must not exceed 8.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:00:00", day.year(), day.month(), day.day(),
                  8 + (i / kDays) % 8 + hourOffset);
    // SQLITE_TRANSIENT makes SQLite copy the text at once, as the buffer is gone when this
    // function returns.
    sqlite3_bind_text(statement, index, text, -1, SQLITE_TRANSIENT);
}

// Centres with a calendar each (the engineers share them), engineers, configurations, and the
// orders, each planned for its engineer with one activity on one assignment line.
void FillPlanning(sqlite3 *db)
{
    fill(db, "INSERT INTO tsmdm100 (cwoc, dsca, ccal, wctp) VALUES (?1, ?1, ?2, 1)", kCentres,
         [](sqlite3_stmt *s, int i) { text(s, 1, "C%02d", i), text(s, 2, "CAL_C%02d", i); });
    // One row for each centre and day: the remainder is the centre and the quotient the day, so
    // row 45 is centre 5 on day 2. The quotient stays below kDays, which keeps the hours at 8 and
    // 10 throughout.
    fill(db, "INSERT INTO tcccp030 (ccal, ract, stdt, sttm, ustm, uftm, ahrs) VALUES (?1, 'AV1', ?2, 0, ?2, ?3, '8')",
         kCentres * kDays, [](sqlite3_stmt *s, int i) {
             text(s, 1, "CAL_C%02d", i % kCentres);
             PlannedTime(s, 2, i / kCentres, 0);
             PlannedTime(s, 3, i / kCentres, 2);
         });
    // The calendar names must be formatted just as in the calendar rows above, or the engineers
    // would refer to calendars that don't exist.
    fill(db, "INSERT INTO tsmdm140 (emno, dsca, cwoc, ccal, csar, frmn, mpod) VALUES (?1, ?2, ?3, ?4, 'A1', 'F1', 1)",
         kEngineers, [](sqlite3_stmt *s, int i) {
             text(s, 1, "E%05d", i), text(s, 2, "Engineer %05d", i), text(s, 3, "C%02d", i % kCentres);
             text(s, 4, "CAL_C%02d", i % kCentres);
         });
    fill(db, "INSERT INTO tscfg220 (ccfg, dsca, cwoc, csar) VALUES (?1, 'Configuration', ?2, 'A1')", kConfigurations,
         [](sqlite3_stmt *s, int i) { text(s, 1, "CFG%04d", i), text(s, 2, "C%02d", i % kCentres); });
    fill(db,
         "INSERT INTO tssoc200 (orno, ccfg, stna, osta, cwoc, csar, emno, blyn, ityn, emer, ordu, tvdu, pstm, "
         "pftm, otim, appo, rsrp) VALUES (?1, ?2, 'Customer', ?3, ?4, 'A1', ?5, 0, 0, 0, 2.0, 0.5, ?6, ?7, 0, 0, "
         "0)",
         kOrders, [](sqlite3_stmt *s, int i) {
             text(s, 1, "SO%07d", i), text(s, 2, "CFG%04d", i % kConfigurations);
             // The order status cycles through three values, a third of the orders each.
             sqlite3_bind_int(s, 3, i % 3 == 0 ? 5 : i % 3 == 1 ? 10 : 15);
             text(s, 4, "C%02d", i % kCentres), text(s, 5, "E%05d", i % kEngineers);
             PlannedTime(s, 6, i, 0), PlannedTime(s, 7, i, 2);
         });
    // The order number, configuration and times come from the same index as the order's, so row i
    // belongs to order i.
    fill(db,
         "INSERT INTO tssoc210 (orno, acln, dsca, ccfg, crob, oseq, asta, pstm, pftm, acdu) VALUES (?1, 10, "
         "'Activity', ?2, '', 0, 10, ?3, ?4, 2.0)",
         kOrders, [](sqlite3_stmt *s, int i) {
             text(s, 1, "SO%07d", i), text(s, 2, "CFG%04d", i % kConfigurations);
             PlannedTime(s, 3, i, 0), PlannedTime(s, 4, i, 2);
         });
    fill(db, "INSERT INTO tssoc206 (orno, asln, acln, emno, pstm, pftm) VALUES (?1, 1, 10, ?2, ?3, ?4)", kOrders,
         [](sqlite3_stmt *s, int i) {
             text(s, 1, "SO%07d", i), text(s, 2, "E%05d", i % kEngineers);
             PlannedTime(s, 3, i, 0), PlannedTime(s, 4, i, 2);
         });
}

// Built on the first call and then shared by the benchmarks of the process. That call comes from
// OpenDocument, ahead of the timed loops, so the fill isn't measured.
const bench::PlanningFile &Planning()
{
    static const bench::PlanningFile planning(FillPlanning);
    return planning;
}

// A document over the benchmark's database with the settings of a month's window.
std::unique_ptr<CVuvidovurDoc> OpenDocument()
{
    auto document = std::make_unique<CVuvidovurDoc>();
    document->m_db.AttachConnection(odbc::Connection::openConnectionString(
        QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(QString::fromStdString(Planning().path()))));
    document->m_db.SetDbType(SqlDialect::SqlServer);
    if (!document->m_db.ChangeSettingsForDatabase(QString()))
        throw std::runtime_error("cannot set up the planning database");
    UserSettingsRec &settings = document->m_settings;
    settings.scse.clear();
    settings.sase.clear();
    settings.skse.clear();
    settings.avse.clear();
    // Planned starts run on to 8 June, so the window covers only about the first third of them.
    settings.pbst = core::OleDateTime::fromParts(2024, 3, 1);
    settings.pbet = core::OleDateTime::fromParts(2024, 3, 31);
    return document;
}

// Never cancelled, never shown.
class SilentProgress : public board::LoadProgress
{
public:
    void Start(int, const QString &) override { }
    bool Step(const QString &) override { return true; }
};

// Makes one load call per engineer on top of those for the engineers and the queue. The lists are
// created inside the loop, so building and freeing them counts as part of the time.
void BareLoaders(benchmark::State &state, int viewType)
{
    const auto document = OpenDocument();
    CVuvidovurDb &db = document->m_db;
    const UserSettingsRec &settings = document->m_settings;
    qint64 rows = 0;
    for (auto _ : state) {
        CEmployeeList engineers;
        db.LaodServiceEmployees(settings, engineers, settings.pbst, settings.pbet);
        // Assigned, not added, so the counter gives the rows of one pass however many passes run.
        rows = engineers.GetCount();
        if (viewType == board::kViewOrdersByEngineer) {
            // Read for its cost only; the queue's rows don't enter the counter.
            CServiceOrderList queue;
            db.LoadServiceOrders(CVuvidovurDoc::QueueSelection, settings, queue, settings.pbst, settings.pbet);
            for (const EmployeeRec &engineer : engineers) {
                CServiceOrderList orders;
                db.LoadAssignedServiceOrders(engineer, settings, orders, settings.pbst, settings.pbet);
                rows += orders.GetCount();
            }
        } else {
            CActivityList queue;
            db.LaodServiceActivities(CVuvidovurDoc::QueueSelection, settings, queue, settings.pbst, settings.pbet, {});
            for (const EmployeeRec &engineer : engineers) {
                CActivityList activities;
                db.LoadAssignedServiceActivities(engineer, settings, activities, settings.pbst, settings.pbet);
                rows += activities.GetCount();
            }
        }
    }
    state.counters["rows"] = double(rows);
}

// Document and view are set up once, untimed, and each pass loads and fills them again. The view
// holds a plain pointer to the document, which is declared first so that it is destroyed last.
void BoardLoad(benchmark::State &state, int viewType)
{
    const auto document = OpenDocument();
    board::CVuvidovurView view(nullptr, document.get());
    view.SetProgressFactory([](QWidget *) { return std::make_unique<SilentProgress>(); });
    // The view is never shown, so this size fixes how much grab() has to paint.
    view.resize(1600, 900);
    qint64 bars = 0;
    for (auto _ : state) {
        board::BoardState &board = view.State();
        board.viewType = viewType;
        // Set on each pass because the view still holds the state of the pass before.
        board.rowsChanged = true;
        // The load comes before Fill, which is handed no rows itself.
        if (viewType == board::kViewOrdersByEngineer)
            document->LoadOrdersByEngineer();
        else
            document->LoadActivitiesByEngineer({});
        view.SetColumns();
        view.SetTimescale(int(board::TimescaleCode::Week), QDate(2024, 3, 12));
        view.Fill();
        view.ShadeNonAvailability();
        // grab() renders the widget right away, without a window on screen or an event loop, so
        // the paint falls inside the timed pass.
        const QImage firstPaint = view.grab().toImage();
        benchmark::DoNotOptimize(firstPaint.constBits());
        bars = view.Gantt().BarCount();
    }
    state.counters["bars"] = double(bars);
}

void BM_BareLoadersOrders(benchmark::State &state)
{
    BareLoaders(state, board::kViewOrdersByEngineer);
}
void BM_BoardOrdersByEngineer(benchmark::State &state)
{
    BoardLoad(state, board::kViewOrdersByEngineer);
}
void BM_BareLoadersActivities(benchmark::State &state)
{
    BareLoaders(state, board::kViewActivitiesByEngineer);
}
void BM_BoardActivitiesByEngineer(benchmark::State &state)
{
    BoardLoad(state, board::kViewActivitiesByEngineer);
}

// The benchmarks are registered under their function names, and main looks them up by the same
// strings; rename both together.
BENCHMARK(BM_BareLoadersOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardOrdersByEngineer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoadersActivities)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardActivitiesByEngineer)->Unit(benchmark::kMillisecond);

} // namespace

// Prints the usual table, then each view's load against the bare loaders of its rows.
int main(int argc, char **argv)
{
    // Must precede the QApplication, which picks its platform plugin when constructed; the views
    // are widgets and need that application to exist.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        // The board comes first in each pair, as the ratio is board time over bare time: 240 ms
        // against 100 ms prints 2.40.
        const std::pair<const char *, const char *> pairs[] = {
            {"BM_BoardOrdersByEngineer", "BM_BareLoadersOrders"},
            {"BM_BoardActivitiesByEngineer", "BM_BareLoadersActivities"}};
        // A pair without a ratio prints nothing, and the times are dereferenced only once a ratio
        // exists.
        for (const auto &[board, bare] : pairs)
            if (const auto ratio = times.ratio(board, bare))
                std::printf("%s: %.1f ms against %s: %.1f ms (ratio %.2f, goal under 3)\n", board, *times.of(board),
                            bare, *times.of(bare), *ratio);
    });
}
