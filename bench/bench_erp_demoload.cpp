// How long a load of demo data takes (generation, inserts and the change journal) against
// the same rows without the journal, and against a bare bulk copy of the same rows inside
// the database engine. The full load also checks that every order arrived.

#include "bench/benchsupport.h"
#include "erp/bulkloader.h"
#include "erp/demodata.h"
#include "erp/store.h"
#include "erp/tables.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

const QDate kToday(2030, 1, 7);

void dropJournalTriggers(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    for (const erp::TableDef *t : erp::table::business())
        for (const char *suffix : {"ji", "ju", "jd"})
            sqlite3_exec(
                db, QStringLiteral("DROP TRIGGER %1_%2").arg(t->code(), QLatin1String(suffix)).toUtf8().constData(),
                nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Each load is timed from its start to its commit, like the bare copy: closing the store (the
// last connection's checkpoint) and removing its files are left out of both.
void BM_LoadDemoData(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto store = std::make_unique<erp::Store>(dir.filePath(QStringLiteral("erp.db")));
        state.ResumeTiming();
        const int orders = int(state.range(0));
        const qint64 rows = erp::loadDemoData(*store, 1, erp::DemoSizes::forOrders(orders), kToday);
        state.counters["rows"] = double(rows);
        state.PauseTiming();
        if (store->count(erp::table::orders()) != orders || store->count(erp::table::activities()) <= orders)
            state.SkipWithError("the store does not hold the orders and activities generated");
        store.reset();
        dir.remove();
        state.ResumeTiming();
    }
}

void BM_LoadWithoutJournal(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("erp.db"));
        {
            erp::Store store(path);
        }
        dropJournalTriggers(path);
        state.ResumeTiming();
        auto loader = std::make_unique<erp::BulkLoader>(path);
        erp::DemoGenerator(1, erp::DemoSizes::forOrders(int(state.range(0))), kToday)
            .generate([&](const erp::Row &row) { loader->add(row); });
        loader->commit();
        state.PauseTiming();
        loader.reset();
        dir.remove();
        state.ResumeTiming();
    }
}

// The floor: the same rows copied table by table inside SQLite, no journal.
void BM_BareBulkInsertOfSameRows(benchmark::State &state)
{
    // The source is made once for all rounds.
    static QTemporaryDir dir;
    static const QString source = [&] {
        const QString path = dir.filePath(QStringLiteral("source.db"));
        erp::Store store(path);
        erp::loadDemoData(store, 1, erp::DemoSizes::forOrders(int(state.range(0))), kToday);
        return path;
    }();
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = dir.filePath(QStringLiteral("bare%1.db").arg(++round));
        {
            erp::Store store(target);
        }
        dropJournalTriggers(target);
        sqlite3 *db = nullptr;
        sqlite3_open(target.toUtf8().constData(), &db);
        sqlite3_exec(db, QStringLiteral("ATTACH '%1' AS source").arg(source).toUtf8().constData(), nullptr, nullptr,
                     nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const erp::TableDef *t : erp::table::business())
            sqlite3_exec(
                db, QStringLiteral("INSERT INTO main.%1 SELECT * FROM source.%1").arg(t->code()).toUtf8().constData(),
                nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

} // namespace

// Each round is one load of 50 000 orders: the median of five.
BENCHMARK(BM_LoadDemoData)->Arg(50000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWithoutJournal)->Arg(50000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulkInsertOfSameRows)->Arg(50000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

// Prints the usual table, then each load's time against the bare bulk copy.
int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        const char *const bare = "BM_BareBulkInsertOfSameRows/50000";
        for (const char *load : {"BM_LoadDemoData/50000", "BM_LoadWithoutJournal/50000"})
            if (const auto ratio = times.ratio(load, bare))
                std::printf("%s: %.0f ms against %s: %.0f ms (ratio %.2f)\n", load, *times.of(load), bare,
                            *times.of(bare), *ratio);
    });
}
