// A full copy of every table of a 50 000-order ERP store into an empty planning database by
// the copy engine, against the same rows copied with INSERT ... SELECT between two attached
// SQLite files; and a changed copy after 1% of the orders changed, against the full copy.

#include "benchsupport.h"
#include "planningfile.h"

#include "datacopy/copyengine.h"
#include "datacopy/copyhelpers.h"
#include "erp/businessobjects.h"
#include "erp/demodata.h"
#include "erp/store.h"
#include "erp/tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString kBus = QStringLiteral("cn=erp, o=velm");
constexpr int kOrders = 50000;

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

// The ERP store, its directory file and the data source of the planning file, made once.
struct Setup
{
    Setup()
    {
        store = dir.filePath(QStringLiteral("erp.db"));
        {
            erp::Store erpStore(store);
            erp::loadDemoData(erpStore, 1, erp::DemoSizes::forOrders(kOrders), QDate::currentDate());
        }
        directory = dir.filePath(QStringLiteral("directory.ini"));
        QSettings ini(directory, QSettings::IniFormat);
        ini.beginWriteArray(QStringLiteral("Components"));
        ini.setArrayIndex(0);
        ini.setValue(QStringLiteral("Name"), kBus);
        ini.setValue(QStringLiteral("Store"), store);
        ini.endArray();
        ini.sync();
        planning = dir.filePath(QStringLiteral("planning.db"));
        QFile odbc(dir.filePath(QStringLiteral("odbc.ini")));
        odbc.open(QIODevice::WriteOnly);
        odbc.write(QStringLiteral("[benchcopy]\nDriver = SQLite3\nDatabase = %1\n").arg(planning).toUtf8());
        odbc.close();
        qputenv("ODBCINI", odbc.fileName().toLocal8Bit());
        QDir::setCurrent(dir.path());
    }

    // A fresh, empty planning database at `planning`.
    void FreshPlanning() const
    {
        static const bench::PlanningFile empty([](sqlite3 *db) {
            bench::sqliteCheck(sqlite3_exec(db,
                                            "INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc200', 127), "
                                            "('tssoc210', 127)",
                                            nullptr, nullptr, nullptr),
                               db);
        });
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(planning + suffix);
        QFile::copy(QString::fromStdString(empty.path()), planning);
    }

    void Copy(int method) const
    {
        NoEvents events;
        const erp::ComponentFactory components(directory);
        for (int id = 1; id <= 19; ++id) {
            datacopy::CopyArguments a;
            a.connectionText = QStringLiteral("DSN=benchcopy;UID=bench;");
            a.tableId = id;
            a.method = method;
            a.logDirectory = dir.path();
            a.busComponent = kBus;
            datacopy::DataCopyEngine(events, components, directory).StartDataCopy(a, QString());
        }
    }

    QTemporaryDir dir;
    QString store;
    QString directory;
    QString planning;
};

const Setup &Once()
{
    static const Setup setup;
    return setup;
}

void BM_FullCopyOfEveryTable(benchmark::State &state)
{
    const Setup &setup = Once();
    for (auto _ : state) {
        state.PauseTiming();
        setup.FreshPlanning();
        state.ResumeTiming();
        setup.Copy(1);
    }
}

void BM_InsertSelectBetweenAttachedFiles(benchmark::State &state)
{
    const Setup &setup = Once();
    for (auto _ : state) {
        state.PauseTiming();
        setup.FreshPlanning();
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        bench::sqliteCheck(sqlite3_open(setup.planning.toUtf8().constData(), &db), db);
        QString sql = QStringLiteral("ATTACH '%1' AS erp; BEGIN;").arg(setup.store);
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

void BM_ChangedCopyAfterOnePercentOfOrders(benchmark::State &state)
{
    const Setup &setup = Once();
    setup.FreshPlanning();
    setup.Copy(1);
    for (auto _ : state) {
        state.PauseTiming();
        {
            erp::Store erpStore(setup.store);
            const std::vector<erp::Row> orders =
                erpStore.select(erp::table::orders(), QStringLiteral("rowid % 100 = 0"));
            erp::Store::Transaction transaction(erpStore);
            for (erp::Row order : orders) {
                order.set(QStringLiteral("ordu"), order.real(QStringLiteral("ordu")) + 0.25);
                erpStore.update(order);
            }
            transaction.commit();
        }
        state.ResumeTiming();
        setup.Copy(2);
    }
}

BENCHMARK(BM_FullCopyOfEveryTable)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_InsertSelectBetweenAttachedFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ChangedCopyAfterOnePercentOfOrders)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    datacopy::CacheLocalZone(); // as VTXDbSync does at start-up
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        if (auto r = times.ratio("BM_FullCopyOfEveryTable", "BM_InsertSelectBetweenAttachedFiles"))
            std::printf("Full copy / INSERT ... SELECT: %.2f (goal: under 3)\n", *r);
        if (auto r = times.ratio("BM_ChangedCopyAfterOnePercentOfOrders", "BM_FullCopyOfEveryTable"))
            std::printf("Changed copy after 1%% / full copy: %.3f (goal: under 0.1)\n", *r);
    });
}
