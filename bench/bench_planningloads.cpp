// Loading the unassigned order queue and the engineer rows of a demo planning database with
// 50 000 service orders through CVuvidovurDb, against a bare loop of the SQLite C API running the
// same statement (as the dialect bridge hands it to SQLite) over the same rows, in the same run.

#include "bench/benchsupport.h"
#include "bench/planningfile.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/dialectbridge.h"
#include "vuvidovur/database/ordersql.h"
#include "vuvidovur/database/referencesql.h"
#include "vuvidovur/database/vuvidovurdb.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

namespace {

// A multiple of five, so that the queue size derived below is exact: 50 000 / 5 * 3 = 30 000.
constexpr int kOrders = 50000;
// Also the row count the engineer benchmarks demand, so the statement has to give one row per
// engineer although each has three skills.
constexpr int kEngineers = 500;
// The codes are written with two digits, and engineers, configurations and orders are dealt out to
// the centres by remainder.
constexpr int kCentres = 20;
constexpr int kConfigurations = 1000;
constexpr int kAddresses = 2000;
// Every order whose number ends in 0, 1 or 2 (of five) is queued: no start, interrupted or
// without engineer.
constexpr int kQueuedOrders = kOrders / 5 * 3;

using bench::sqliteCheck;

using bench::fill;
using bench::text;

// The demo database: centres, engineers with skills, addresses, configurations with an object
// each, and the orders with one activity each.
void FillDemo(sqlite3 *db)
{
    // ?1 appears twice, so one bind fills both the code and the description.
    fill(db, "INSERT INTO tsmdm100 (cwoc, dsca, ccal, wctp) VALUES (?1, ?1, ?2, 1)", kCentres,
         [](sqlite3_stmt *s, int i) { text(s, 1, "C%02d", i), text(s, 2, "CAL_C%02d", i); });
    // 7919 shares no factor with 500, so the names are a shuffled but complete set: engineer 1 is
    // called "Engineer 00419". Name order therefore differs from number order.
    fill(db, "INSERT INTO tsmdm140 (emno, dsca, cwoc, ccal, csar, frmn, mpod) VALUES (?1, ?2, ?3, ?4, 'A1', 'F1', 1)",
         kEngineers, [](sqlite3_stmt *s, int i) {
             text(s, 1, "E%05d", i), text(s, 2, "Engineer %05d", (i * 7919) % kEngineers);
             text(s, 3, "C%02d", i % kCentres), text(s, 4, "CAL_E%05d", i);
         });
    // Three rows per engineer: i / 3 is the engineer and i % 3 the step to the next skill. Row 5
    // gives E00001 skill SK3.
    fill(db, "INSERT INTO tsmdm135 (emno, skll, cogr) VALUES (?1, ?2, 'G')", kEngineers * 3,
         [](sqlite3_stmt *s, int i) { text(s, 1, "E%05d", i / 3), text(s, 2, "SK%d", (i / 3 + i % 3) % 10); });
    fill(db,
         "INSERT INTO tccom130 (cadr, nama, namc, hono, name, pstc) VALUES (?1, 'Site', 'Street', '12', 'Town', "
         "'1234')",
         kAddresses, [](sqlite3_stmt *s, int i) { text(s, 1, "AD%05d", i); });
    // Three consecutive engineers per configuration, wrapping at the end: CFG0499 gets E00499,
    // E00000 and E00001.
    fill(db,
         "INSERT INTO tscfg220 (ccfg, dsca, cwoc, csar, teca, tecb, tecr, cadr) VALUES (?1, 'Configuration', ?2, "
         "'A1', ?3, ?4, ?5, ?6)",
         kConfigurations, [](sqlite3_stmt *s, int i) {
             text(s, 1, "CFG%04d", i), text(s, 2, "C%02d", i % kCentres), text(s, 3, "E%05d", i % kEngineers);
             text(s, 4, "E%05d", (i + 1) % kEngineers), text(s, 5, "E%05d", (i + 2) % kEngineers);
             text(s, 6, "AD%05d", i % kAddresses);
         });
    // The object takes the next address and a fourth engineer, so its values differ from those of
    // its configuration. Orders' activities refer to it by configuration, 'OBJ' and 1.
    fill(db, "INSERT INTO tscfg200 (ccfg, crob, oseq, dsca, emno, cdel) VALUES (?1, 'OBJ', 1, 'Object', ?2, ?3)",
         kConfigurations, [](sqlite3_stmt *s, int i) {
             text(s, 1, "CFG%04d", i), text(s, 2, "E%05d", (i + 3) % kEngineers);
             text(s, 3, "AD%05d", (i + 1) % kAddresses);
         });
    // The remainder of i by 5 decides the state: 0 has no start, 1 is interrupted, 2 has no
    // engineer, 3 and 4 are fully planned. The first three make up kQueuedOrders, so a change to
    // these tests must be carried over to that constant. ?7 fills pstm and pftm alike.
    fill(db,
         "INSERT INTO tssoc200 (orno, ccfg, ofbp, stna, lcad, ordt, osta, cwoc, csar, emno, blyn, ityn, crit, "
         "ordu, tvdu, pstm, pftm, otim, appo, rsrp, csco, csqu, stbp, emer) VALUES (?1, ?2, 'BP1', "
         "'Customer name of a fair length', ?3, '2024-01-02 08:00:00', 10, ?4, 'A1', ?5, 0, ?6, '', 2.5, 0.5, "
         "?7, ?7, 0, 0, 0, '', '', '', 0)",
         kOrders, [](sqlite3_stmt *s, int i) {
             text(s, 1, "SO%07d", i), text(s, 2, "CFG%04d", i % kConfigurations), text(s, 3, "AD%05d", i % kAddresses);
             text(s, 4, "C%02d", i % kCentres);
             // An empty string, not NULL, marks an order without engineer.
             if (i % 5 == 2)
                 sqlite3_bind_text(s, 5, "", -1, SQLITE_STATIC);
             else
                 text(s, 5, "E%05d", i % kEngineers);
             sqlite3_bind_int(s, 6, i % 5 == 1 ? 1 : 0);
             if (i % 5 == 0)
                 sqlite3_bind_null(s, 7);
             else
                 text(s, 7, "2024-03-%02d 09:00:00", 1 + i % 28);
         });
    // One activity per order, with the same i % kConfigurations as the order, so both name the
    // same configuration.
    fill(db,
         "INSERT INTO tssoc210 (orno, acln, dsca, ccfg, crob, oseq, asta) VALUES (?1, 10, 'Activity', ?2, 'OBJ', "
         "1, 10)",
         kOrders, [](sqlite3_stmt *s, int i) { text(s, 1, "SO%07d", i), text(s, 2, "CFG%04d", i % kConfigurations); });
}

// Filled on the first call and shared by all four benchmarks, so loaders and bare loops read the
// same rows.
const bench::PlanningFile &Demo()
{
    static const bench::PlanningFile demo(FillDemo);
    return demo;
}

// The statements are produced in the SQL Server dialect and then translated for SQLite. OpenBoard
// sets the same type, so that the loaders start from the same dialect.
const SqlDialect kServer = SqlDialect::forType(SqlDialect::SqlServer);
// Default-constructed and passed for both date arguments, to the statement builders and the
// loaders alike, so both sides ask for the same period.
const core::OleDateTime kOpen;

UserSettingsRec EverySelection()
{
    return UserSettingsRec(); // every status shown, no centre, area, skill or availability selected
}

QString QueueStatement()
{
    return ordersql::ServiceOrders(kServer, EverySelection(), kOpen, kOpen);
}

QString EngineerStatement()
{
    return referencesql::ServiceEmployees(kServer, EverySelection(), kOpen, kOpen);
}

// The baseline: the statement's rows stepped with the SQLite C API, every column touched.
void BareLoop(benchmark::State &state, const QString &typeOneSql, int expectedRows)
{
    sqlite3 *db = nullptr;
    sqliteCheck(sqlite3_open_v2(Demo().path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    // Translated once before the loop, so the bridge does not count in the baseline; preparing the
    // statement does.
    const std::string sql = odbc::bridgeTSql(typeOneSql, odbc::Engine::SQLite).toStdString();
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        sqliteCheck(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), db);
        int rows = 0;
        size_t touched = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // The text is fetched before its length, because the fetch may convert a number to
                // text and the length then refers to that text. DoNotOptimize keeps the otherwise
                // unused read.
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                touched += size_t(sqlite3_column_bytes(statement, c));
            }
            ++rows;
        }
        sqlite3_finalize(statement);
        // The stepping loop also ends on an error, which shows up here as too few rows.
        if (rows != expectedRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(touched);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * expectedRows);
}

std::unique_ptr<CVuvidovurDb> OpenBoard()
{
    auto board = std::make_unique<CVuvidovurDb>();
    board->AttachConnection(odbc::Connection::openConnectionString(
        QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(QString::fromStdString(Demo().path()))));
    // The file behind the connection is SQLite, but the board is told SQL Server so that it builds
    // the same kind of statement as kServer.
    board->SetDbType(SqlDialect::SqlServer);
    // Follows the connection and the type, and a false result stops the run with an exception
    // before anything is timed.
    if (!board->ChangeSettingsForDatabase(QString()))
        throw std::runtime_error("cannot set up the planning database");
    return board;
}

void BM_BareQueueLoop(benchmark::State &state)
{
    BareLoop(state, QueueStatement(), kQueuedOrders);
}

void BM_LoadServiceOrders(benchmark::State &state)
{
    // Opened before the loop, so neither the connection nor the filling of the demo file is timed.
    const auto board = OpenBoard();
    for (auto _ : state) {
        // A new list per pass keeps orders from piling up; building and destroying it is part of
        // the measured time.
        CServiceOrderList queue;
        if (!board->LoadServiceOrders(30, EverySelection(), queue, kOpen, kOpen) || queue.GetCount() != kQueuedOrders)
            state.SkipWithError("the queue did not load");
    }
    state.SetItemsProcessed(state.iterations() * kQueuedOrders);
}

void BM_BareEngineerLoop(benchmark::State &state)
{
    BareLoop(state, EngineerStatement(), kEngineers);
}

void BM_LaodServiceEmployees(benchmark::State &state)
{
    const auto board = OpenBoard();
    for (auto _ : state) {
        // Starts empty on each pass, so the count below covers one load.
        CEmployeeList engineers;
        if (!board->LaodServiceEmployees(EverySelection(), engineers, kOpen, kOpen)
            || engineers.GetCount() != kEngineers)
            state.SkipWithError("the engineers did not load");
    }
    state.SetItemsProcessed(state.iterations() * kEngineers);
}

// No iteration count is fixed, so the library repeats each load until the time is stable enough to
// report.
BENCHMARK(BM_BareQueueLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadServiceOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEngineerLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaodServiceEmployees)->Unit(benchmark::kMillisecond);

} // namespace

// Prints the usual table, then each loader's time against its bare loop.
int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        // The strings must equal the function names exactly, spelling included, or the pair finds
        // no times and prints nothing.
        const std::pair<const char *, const char *> pairs[] = {{"BM_LoadServiceOrders", "BM_BareQueueLoop"},
                                                               {"BM_LaodServiceEmployees", "BM_BareEngineerLoop"}};
        for (const auto &[loader, bare] : pairs)
            if (const auto ratio = times.ratio(loader, bare))
                std::printf("%s: %.1f ms against %s: %.1f ms (ratio %.2f)\n", loader, *times.of(loader), bare,
                            *times.of(bare), *ratio);
    });
}
