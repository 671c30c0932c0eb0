// The copy engine against the engines' own fastest ways of writing the same rows, in one run:
// - SQLite: a full copy of every table of a 50 000-order ERP store into an empty planning file,
//   against the same rows copied with INSERT ... SELECT between two attached SQLite files;
// - PostgreSQL: a full copy of every table of a 20 000-order store into emptied planning tables,
//   against a COPY of the rows that copy wrote (runs when VTX_TEST_PG_HOST/PORT/USER/PASSWORD name a
//   server; scripts/pg-cluster.sh start prints them);
// - a changed copy of the orders after every one of them changed, per row, against a full copy of
//   the orders, per row;
// - the peak memory of a full copy of the activities at 20 000 and at 50 000 orders.
// Every figure is the median of several single rounds.

#include "benchsupport.h"
#include "planningfile.h"
#include "postgrestarget.h"

#include "datacopy/copyengine.h"
#include "datacopy/copyhelpers.h"
#include "erp/businessobjects.h"
#include "erp/demodata.h"
#include "erp/directoryservice.h"
#include "erp/store.h"
#include "erp/tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace {

const QString kBus = QStringLiteral("cn=erp, o=velm");
constexpr int kOrders = 50000;
constexpr int kSmallerOrders = 20000; // the PostgreSQL copies and the smaller memory figure
constexpr int kOrdersTable = 12;
constexpr int kActivitiesTable = 15;
constexpr int kLastTable = 19;

// The rows the last copy of the orders' benchmarks wrote (inserted, updated and deleted), by the
// benchmark's name; the peak memory of the memory benchmark by its number of orders.
std::map<std::string, qint64> rowsCopied;
std::map<int, double> peakMiB;

struct CountingEvents : datacopy::CopyEvents
{
    void DataCopyStarted(const QTime &, int) override { }
    void DataCopyError(const QTime &, int id, int, const QString &text) override
    {
        throw std::runtime_error(QStringLiteral("copy of %1 failed: %2").arg(id).arg(text).toStdString());
    }
    void DataCopyComplete(const QTime &, int, qint32 inserted, qint32 updated, qint32 deleted) override
    {
        rows += qint64(inserted) + updated + deleted;
    }
    void DataCopyAlreadyInProgress(const QTime &, int id) override
    {
        throw std::runtime_error(QStringLiteral("table %1 is in use").arg(id).toStdString());
    }
    void DataCopydone() override { }

    qint64 rows = 0;
};

// The folder of the run: the planning file, the data sources' odbc.ini, the copy logs, and the
// working directory of the copies (where they look for VTX_CAL.INI).
struct Workspace
{
    static constexpr const char *kSqliteSource = "benchcopy";
    static constexpr const char *kPostgresSource = "benchcopypg";

    Workspace()
    {
        planning = dir.filePath(QStringLiteral("planning.db"));
        QString sections = QStringLiteral("[%1]\nDriver = SQLite3\nDatabase = %2\n").arg(kSqliteSource, planning);
        if (const bench::PostgresTarget *target = bench::PostgresTarget::instance())
            sections += QStringLiteral("[%1]\n%2").arg(kPostgresSource, target->dataSourceSection());
        QFile odbc(dir.filePath(QStringLiteral("odbc.ini")));
        if (!odbc.open(QIODevice::WriteOnly) || odbc.write(sections.toUtf8()) < 0)
            throw std::runtime_error("cannot write odbc.ini");
        odbc.close();
        qputenv("ODBCINI", odbc.fileName().toLocal8Bit());
        QDir::setCurrent(dir.path());
    }

    // A fresh, empty planning file at `planning`.
    void FreshPlanning() const
    {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(planning + suffix);
        QFile::copy(QString::fromStdString(bench::copyTargetPlanning().path()), planning);
    }

    QTemporaryDir dir;
    QString planning;
};

const Workspace &Work()
{
    static const Workspace workspace;
    return workspace;
}

// A demo ERP store of some orders and the directory file that names it for the bus component.
struct ErpStore
{
    explicit ErpStore(int orders)
    {
        store = dir.filePath(QStringLiteral("erp.db"));
        {
            erp::Store erpStore(store);
            erp::loadDemoData(erpStore, 1, erp::DemoSizes::forOrders(orders), QDate::currentDate());
        }
        directory = dir.filePath(QStringLiteral("directory.ini"));
        erp::WriteDirectoryFile(directory, kBus, store);
    }

    QTemporaryDir dir;
    QString store;
    QString directory;
};

const ErpStore &StoreOf(int orders)
{
    static std::map<int, std::unique_ptr<ErpStore>> stores;
    std::unique_ptr<ErpStore> &store = stores[orders];
    if (!store)
        store = std::make_unique<ErpStore>(orders);
    return *store;
}

// Copies the tables firstId..lastId with the method, as the server's runs do one after the
// other; the rows the copies wrote.
qint64 Copy(const ErpStore &erpStore, const char *dataSource, int firstId, int lastId, int method)
{
    const bench::PostgresTarget *postgres =
        QLatin1String(dataSource) == QLatin1String(Workspace::kPostgresSource) ? bench::PostgresTarget::instance()
                                                                                : nullptr;
    CountingEvents events;
    const erp::ComponentFactory components(erpStore.directory);
    for (int id = firstId; id <= lastId; ++id) {
        datacopy::CopyArguments a;
        a.connectionText = QStringLiteral("DSN=%1;UID=%2;").arg(QLatin1String(dataSource),
                                                                postgres ? postgres->login() : QStringLiteral("bench"));
        a.tableId = id;
        a.method = method;
        a.logDirectory = Work().dir.path();
        a.busComponent = kBus;
        datacopy::DataCopyEngine(events, components, erpStore.directory)
            .StartDataCopy(a, postgres ? postgres->password() : QString());
    }
    return events.rows;
}

void BM_FullCopyOfEveryTable(benchmark::State &state)
{
    const ErpStore &store = StoreOf(kOrders);
    for (auto _ : state) {
        state.PauseTiming();
        Work().FreshPlanning();
        state.ResumeTiming();
        Copy(store, Workspace::kSqliteSource, 1, kLastTable, 1);
    }
}

void BM_InsertSelectBetweenAttachedFiles(benchmark::State &state)
{
    const ErpStore &store = StoreOf(kOrders);
    for (auto _ : state) {
        state.PauseTiming();
        Work().FreshPlanning();
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        bench::sqliteCheck(sqlite3_open(Work().planning.toUtf8().constData(), &db), db);
        QString sql = QStringLiteral("ATTACH '%1' AS erp; BEGIN;").arg(store.store);
        for (const erp::TableDef *table : erp::table::business()) {
            QStringList columns;
            for (const erp::ColumnDef &c : table->columns())
                columns << c.name;
            sql += QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM erp.%1;")
                       .arg(table->code(), columns.join(u','));
        }
        sql += QStringLiteral("COMMIT;");
        bench::sqliteCheck(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db);
        sqlite3_close(db);
    }
}

// Changes the duration of every order of the store in the ERP, and of every tenth order the sold-to
// partner too: a changed copy updates each, and reads those orders again in whole for their
// partner's name.
void ChangeEveryOrder(const ErpStore &erpStore)
{
    erp::Store store(erpStore.store);
    const std::vector<erp::Row> orders = store.select(erp::table::orders());
    erp::Store::Transaction transaction(store);
    for (std::size_t i = 0; i < orders.size(); ++i) {
        erp::Row order = orders[i];
        order.set(QStringLiteral("ordu"), order.real(QStringLiteral("ordu")) + 0.25);
        if (i % 10 == 0)
            order.set(QStringLiteral("ofbp"), orders[(i + 1) % orders.size()].text(QStringLiteral("ofbp")));
        store.update(order);
    }
    transaction.commit();
}

void BM_FullCopyOfOrders(benchmark::State &state)
{
    const ErpStore &store = StoreOf(kOrders);
    for (auto _ : state) {
        state.PauseTiming();
        Work().FreshPlanning();
        state.ResumeTiming();
        rowsCopied["BM_FullCopyOfOrders"] = Copy(store, Workspace::kSqliteSource, kOrdersTable, kOrdersTable, 1);
    }
}

void BM_ChangedCopyOfEveryOrder(benchmark::State &state)
{
    const ErpStore &store = StoreOf(kOrders);
    for (auto _ : state) {
        state.PauseTiming();
        Work().FreshPlanning();
        Copy(store, Workspace::kSqliteSource, kOrdersTable, kOrdersTable, 1);
        ChangeEveryOrder(store);
        state.ResumeTiming();
        rowsCopied["BM_ChangedCopyOfEveryOrder"] =
            Copy(store, Workspace::kSqliteSource, kOrdersTable, kOrdersTable, 2);
    }
}

// The mirror tables the copies write, emptied.
void EmptyPostgresMirror(const bench::PostgresTarget &target)
{
    QStringList tables{QStringLiteral("tsfullsyncs")};
    for (const erp::TableDef *table : erp::table::business())
        tables << table->code();
    for (const char *logged : {"tssoc200_audit", "tssoc206_audit", "tssoc210_audit"})
        tables << QLatin1String(logged);
    target.execute(QStringLiteral("TRUNCATE ") + tables.join(QStringLiteral(", ")));
}

void BM_PostgresFullCopyOfEveryTable(benchmark::State &state)
{
    const bench::PostgresTarget *target = bench::PostgresTarget::forBenchmark(state);
    if (!target)
        return;
    const ErpStore &store = StoreOf(kSmallerOrders);
    target->execute(QStringLiteral("DELETE FROM tstables; INSERT INTO tstables (tablename, filterflag) VALUES "
                                   "('tssoc200', 127), ('tssoc210', 127)"));
    for (auto _ : state) {
        state.PauseTiming();
        EmptyPostgresMirror(*target);
        state.ResumeTiming();
        Copy(store, Workspace::kPostgresSource, 1, kLastTable, 1);
    }
}

// What a full copy wrote into the mirror tables, as COPY text per table; read once, after that
// copy's benchmark has run.
std::map<QString, QByteArray> CopiedRows(const bench::PostgresTarget &target)
{
    std::map<QString, QByteArray> rows;
    PGconn *pg = target.connectLibpq();
    for (const erp::TableDef *table : erp::table::business()) {
        QByteArray &text = rows[table->code()];
        PGresult *start = PQexec(pg, QStringLiteral("COPY %1 TO STDOUT").arg(table->code()).toUtf8().constData());
        if (PQresultStatus(start) != PGRES_COPY_OUT)
            throw std::runtime_error(PQerrorMessage(pg));
        PQclear(start);
        char *line = nullptr;
        int length = 0;
        while ((length = PQgetCopyData(pg, &line, 0)) > 0) {
            text.append(line, length);
            PQfreemem(line);
        }
        PQclear(PQgetResult(pg));
    }
    PQfinish(pg);
    return rows;
}

void BM_PostgresCopyOfTheSameRows(benchmark::State &state)
{
    const bench::PostgresTarget *target = bench::PostgresTarget::forBenchmark(state);
    if (!target)
        return;
    const std::map<QString, QByteArray> rows = CopiedRows(*target);
    for (auto _ : state) {
        state.PauseTiming();
        EmptyPostgresMirror(*target);
        PGconn *pg = target->connectLibpq();
        state.ResumeTiming();
        PQclear(PQexec(pg, "BEGIN"));
        for (const auto &[table, text] : rows) {
            bench::beginCopyIn(pg, QStringLiteral("COPY %1 FROM STDIN").arg(table));
            PQputCopyData(pg, text.constData(), int(text.size()));
            bench::endCopyIn(pg);
        }
        PQclear(PQexec(pg, "COMMIT"));
        state.PauseTiming();
        PQfinish(pg);
        state.ResumeTiming();
    }
}

qint64 StatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read /proc/self/status");
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
    throw std::runtime_error(std::string("no ") + field + " in /proc/self/status");
}

// The peak resident memory of the work above what the process held before it, in MiB.
double PeakMiBOf(const std::function<void()> &work)
{
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1) // resets the peak to now
        throw std::runtime_error("cannot reset the peak memory of the process");
    clearRefs.close();
    const qint64 before = StatusKiB("VmRSS:");
    work();
    return double(StatusKiB("VmHWM:") - before) / 1024.0;
}

void BM_PeakMemoryOfAFullCopyOfTheActivities(benchmark::State &state)
{
    const int orders = int(state.range(0));
    const ErpStore &store = StoreOf(orders);
    for (auto _ : state) {
        state.PauseTiming();
        Work().FreshPlanning();
        state.ResumeTiming();
        peakMiB[orders] =
            PeakMiBOf([&] { Copy(store, Workspace::kSqliteSource, kActivitiesTable, kActivitiesTable, 1); });
    }
    state.counters["peak_MiB"] = peakMiB[orders];
}

BENCHMARK(BM_FullCopyOfEveryTable)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_InsertSelectBetweenAttachedFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_FullCopyOfOrders)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_ChangedCopyOfEveryOrder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_PostgresFullCopyOfEveryTable)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_PostgresCopyOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_PeakMemoryOfAFullCopyOfTheActivities)
    ->Arg(kSmallerOrders)
    ->Arg(kOrders)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    datacopy::CacheLocalZone(); // as VTXDbSync does at start-up
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        if (auto r = times.ratio("BM_FullCopyOfEveryTable",
                                 "BM_InsertSelectBetweenAttachedFiles"))
            std::printf("SQLite full copy / INSERT ... SELECT: %.2f (goal: under 2.5)\n", *r);
        if (auto r = times.ratio("BM_PostgresFullCopyOfEveryTable",
                                 "BM_PostgresCopyOfTheSameRows"))
            std::printf("PostgreSQL full copy / COPY of the same rows: %.2f (goal: under 3)\n", *r);
        const auto full = times.of("BM_FullCopyOfOrders");
        const auto changed = times.of("BM_ChangedCopyOfEveryOrder");
        const qint64 fullRows = rowsCopied["BM_FullCopyOfOrders"];
        const qint64 changedRows = rowsCopied["BM_ChangedCopyOfEveryOrder"];
        if (full && changed && fullRows > 0 && changedRows > 0)
            std::printf("Changed copy per row / full copy per row: %.2f (%.1f us per changed row, %.1f us per row "
                        "of a full copy; goal: under 2)\n",
                        (*changed / double(changedRows)) / (*full / double(fullRows)),
                        *changed * 1e3 / double(changedRows), *full * 1e3 / double(fullRows));
        if (peakMiB.count(kSmallerOrders) && peakMiB.count(kOrders))
            std::printf("Peak memory of a full copy of the activities: %.0f MiB at %d orders, %.0f MiB at %d orders "
                        "(ratio %.2f; goal: independent of the size)\n",
                        peakMiB[kSmallerOrders], kSmallerOrders, peakMiB[kOrders], kOrders,
                        peakMiB[kOrders] / peakMiB[kSmallerOrders]);
    });
}
