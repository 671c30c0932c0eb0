#include "erptestsupport.h"

#include "erp/bulkloader.h"
#include "erp/demodata.h"
#include "erp/erpdate.h"
#include "erp/localtimetext.h"
#include "erp/tables.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/connectiontext.h"
#include "platform/odbc/recordset.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <vector>

using namespace erptest;
namespace table = erp::table;

namespace {

const QDate kToday(2030, 1, 7);

// The journal as what it says per table: each row's key and action, in the order written.
using JournalByTable = std::map<QString, std::vector<QString>>;

JournalByTable journalByTable(erp::Store &store, qint64 from, qint64 to)
{
    JournalByTable byTable;
    for (const erp::JournalEntry &e : store.journal()) {
        EXPECT_GE(e.time, from);
        EXPECT_LE(e.time, to);
        byTable[e.table].push_back(e.key.join(u'|') + u' ' + e.action);
    }
    return byTable;
}

// What a store file holds: its schema, and every row of every business table in rowid order with
// each value's type as the engine keeps it (quote() writes 'text', 12, 1.5 or NULL).
QStringList contentOf(const QString &path)
{
    odbc::Connection connection = odbc::Connection::openConnectionString(
        QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(odbc::braceQuoted(path)));
    QStringList content;
    const auto collect = [&](const QString &sql) {
        odbc::Recordset rows = connection.query(sql, odbc::Dialect::Native);
        while (rows.next())
            content << rows.text(1).value;
    };
    collect(QStringLiteral("SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master ORDER BY name"));
    for (const erp::TableDef *t : table::business()) {
        QStringList values;
        for (const erp::ColumnDef &c : t->columns())
            values << QStringLiteral("quote(%1)").arg(c.name);
        collect(QStringLiteral("SELECT '%1: ' || %2 FROM %1 ORDER BY rowid")
                    .arg(t->code(), values.join(QStringLiteral(" || '|' || "))));
    }
    return content;
}

// Whether the store file is in write-ahead-log mode, as its header says (opening a connection
// would turn the log on).
bool fileIsInWalMode(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header[18] == 2 && header[19] == 2;
}

// Runs `body` with the process's local time zone set to a POSIX zone text, then restores it.
template<typename Body>
void inZone(const char *zone, Body body)
{
    const QByteArray before = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    tzset();
    body();
    if (hadZone)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace

const char *const kZones[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "ACST-9:30ACDT,M10.1.0,M4.1.0/3",
                              "NST3:30NDT,M3.2.0,M11.1.0", "<+0545>-5:45"};

// In the process's current zone: every hour of two years, every minute around each change of
// offset among them, and moments around 1970 and at the ends of the four-digit years.
std::vector<qint64> MomentsToCompare()
{
    const auto offsetAt = [](qint64 t) { return QDateTime::fromSecsSinceEpoch(t, Qt::LocalTime).offsetFromUtc(); };
    std::vector<qint64> moments;
    const qint64 start = QDateTime(QDate(2029, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (qint64 t = start; t < start + 2 * 366 * 86400; t += 3600) {
        moments.push_back(t);
        if (offsetAt(t) != offsetAt(t - 3600))
            for (qint64 near = t - 5400; near < t + 1800; near += 59)
                moments.push_back(near);
    }
    for (qint64 t : {qint64(-1), qint64(-86400 * 400 - 1), qint64(1), qint64(-30610224000 - 1), qint64(253402300800),
                     qint64(253402300799)})
        moments.push_back(t);
    return moments;
}

// The store keeps moments as local wall-clock texts; the fast conversion gives the texts of
// Qt's own local time in every zone: with and without summer time, offsets of half an hour,
// around the changes of offset, before 1970 and outside the four-digit years. One converter
// serves every zone in turn, and each moment is asked twice (the second text is a remembered one).
TEST(LocalTimeTexts, GiveTheTextsOfQtLocalTime)
{
    erp::LocalTimeTexts texts;
    for (const char *zone : kZones) {
        SCOPED_TRACE(zone);
        inZone(zone, [&texts] {
            for (qint64 t : MomentsToCompare()) {
                const QString expected =
                    QDateTime::fromSecsSinceEpoch(t, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                ASSERT_EQ(texts.text(t), expected) << t;
                ASSERT_EQ(texts.text(t), expected) << t;
            }
        });
    }
}

// Reading a stored moment back and handing it out as the ERP's date object give what Qt's
// own local time gives, in every zone, by one zone object that follows each change of zone:
// a local time that two moments show (or none) is left to Qt.
TEST(LocalZone, ReadsMomentsAndDatesAsQtLocalTime)
{
    erp::LocalZone zone;
    for (const char *zoneText : kZones) {
        SCOPED_TRACE(zoneText);
        inZone(zoneText, [&zone] {
            const std::vector<qint64> moments = MomentsToCompare();
            std::size_t answered = 0;
            for (qint64 t : moments) {
                const QDateTime local = QDateTime::fromSecsSinceEpoch(t, Qt::LocalTime);
                const QDate d = local.date();
                const QTime h = local.time();
                const qint64 wall = erp::wallClockOf(d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second());
                const std::optional<qint64> moment = zone.momentOf(wall);
                if (moment) {
                    ++answered;
                    ASSERT_EQ(*moment, QDateTime(d, h, Qt::LocalTime).toSecsSinceEpoch()) << t;
                }
                const erp::ErpDate date = erp::ErpDate::fromEpochSeconds(t);
                ASSERT_EQ(QDateTime(QDate(1900 + date.getYear(), date.getMonth() + 1, date.getDate()),
                                    QTime(date.getHours(), date.getMinutes(), date.getSeconds())),
                          QDateTime(d, h))
                    << t;
                ASSERT_EQ(date.getTimezoneOffset(), -local.offsetFromUtc() / 60) << t;
                ASSERT_EQ(date.epochSeconds(), t);
            }
            EXPECT_GT(answered, moments.size() / 2) << "the zone answers away from changes of offset";
        });
    }
}

// A bulk load journals every row it writes as an insert, as the per-row triggers do: the same
// entries per table in the same order, stamped with the time of the load. Afterwards the
// triggers journal again.
TEST(BulkLoader, JournalsEveryRowAsTheInsertTriggersDo)
{
    const erp::DemoSizes sizes = erp::DemoSizes::forOrders(60);
    const qint64 from = QDateTime::currentSecsSinceEpoch();

    TempStore byTriggers;
    {
        erp::Store::Transaction transaction(*byTriggers.store);
        erp::DemoGenerator(3, sizes, kToday).generate([&](const erp::Row &row) { byTriggers.store->insert(row); });
        transaction.commit();
    }
    TempStore byLoader;
    qint64 loaded = 0;
    {
        erp::BulkLoader loader(byLoader.store->path());
        erp::DemoGenerator(3, sizes, kToday).generate([&](const erp::Row &row) { loader.add(row); });
        loader.commit();
        loaded = loader.rows();
    }
    const qint64 to = QDateTime::currentSecsSinceEpoch();

    const JournalByTable expected = journalByTable(*byTriggers.store, from, to);
    const JournalByTable written = journalByTable(*byLoader.store, from, to);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(qint64(byLoader.store->journal().size()), loaded);
    EXPECT_GT(written.size(), size_t(10));

    // The insert trigger is back, and the others never left.
    const qint64 before = qint64(byLoader.store->journal().size());
    erp::Row order = byLoader.store->select(table::orders()).front();
    order.set("orno", QStringLiteral("SO9999999"));
    byLoader.store->insert(order);
    order.set("osta", 25);
    byLoader.store->update(order);
    byLoader.store->remove(table::orders(), {order.text("orno")});
    const std::vector<erp::JournalEntry> after = byLoader.store->journal(QStringLiteral("tssoc200"));
    ASSERT_EQ(qint64(byLoader.store->journal().size()), before + 3);
    EXPECT_EQ(after[after.size() - 3].action, u'I');
    EXPECT_EQ(after[after.size() - 2].action, u'U');
    EXPECT_EQ(after[after.size() - 1].action, u'D');
}

// The demo load (the loader's inserts, the journal written per table at the end, the first load
// outside the write-ahead log) leaves the same schema and the same values, typed alike, as
// inserting each row through the store.
TEST(BulkLoader, TheDemoLoadWritesWhatTheStoresOwnInsertsWrite)
{
    const erp::DemoSizes sizes = erp::DemoSizes::forOrders(200);
    TempStore byInserts;
    {
        erp::Store::Transaction transaction(*byInserts.store);
        erp::DemoGenerator(9, sizes, kToday).generate([&](const erp::Row &row) { byInserts.store->insert(row); });
        transaction.commit();
    }
    TempStore byLoad;
    erp::loadDemoData(*byLoad.store, 9, sizes, kToday);

    EXPECT_TRUE(fileIsInWalMode(byLoad.store->path())); // back in the log after the first load
    const QStringList expected = contentOf(byInserts.store->path());
    const QStringList loaded = contentOf(byLoad.store->path());
    EXPECT_GT(loaded.size(), 1000);
    ASSERT_EQ(loaded.size(), expected.size());
    for (qsizetype i = 0; i < loaded.size(); ++i)
        ASSERT_EQ(loaded[i], expected[i]) << i;
}

// The first load of an empty store runs outside the write-ahead log: when it fails halfway it
// still leaves the store empty, sound, and in the log again. The load is larger than the page
// cache, so it has written pages into the file before it fails.
TEST(BulkLoader, AFailedFirstLoadLeavesAnEmptyStoreInTheLog)
{
    TempStore temp;
    erp::Store &s = *temp.store;
    s.scalar(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tssoc200 WHEN NEW.orno = 'SO0002500' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(erp::loadDemoData(s, 4, erp::DemoSizes::forOrders(3000), kToday), erp::StoreError);
    EXPECT_TRUE(fileIsInWalMode(s.path()));
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'")), 0);
    for (const erp::TableDef *t : table::business())
        EXPECT_EQ(s.count(*t), 0) << t->code().toStdString();
    EXPECT_TRUE(s.journal().empty());

    s.scalar(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_GT(erp::loadDemoData(s, 4, erp::DemoSizes::forOrders(3000), kToday), 3000);
    EXPECT_EQ(s.count(table::orders()), 3000);
}

// While another connection has the store open, the first load stays in the write-ahead log.
TEST(BulkLoader, AFirstLoadBesideAnotherConnectionStaysInTheLog)
{
    TempStore temp;
    erp::Store other(temp.store->path());
    EXPECT_GT(erp::loadDemoData(*temp.store, 4, erp::DemoSizes::forOrders(50), kToday), 50);
    EXPECT_EQ(other.count(table::orders()), 50);
    EXPECT_TRUE(fileIsInWalMode(temp.store->path()));
}

// A load that is not committed leaves the store as it was, its journal triggers included; a
// table without an insert trigger gets its rows and no journal entries.
TEST(BulkLoader, UncommittedLoadsLeaveNothingAndUnjournalledTablesStaySo)
{
    TempStore temp;
    seedFixture(*temp.store);
    const qint64 journalled = qint64(temp.store->journal().size());
    const qint64 orders = temp.store->count(table::orders());
    {
        erp::BulkLoader loader(temp.store->path());
        erp::DemoGenerator(5, erp::DemoSizes::forOrders(5), kToday).generate([&](const erp::Row &row) {
            if (row.table().code() == QLatin1String("tssoc200"))
                loader.add(row);
        });
    }
    EXPECT_EQ(temp.store->count(table::orders()), orders);
    EXPECT_EQ(qint64(temp.store->journal().size()), journalled);

    erp::Row order = temp.store->select(table::orders()).front();
    order.set("orno", QStringLiteral("SO-AFTER"));
    temp.store->insert(order);
    EXPECT_EQ(qint64(temp.store->journal().size()), journalled + 1);

    temp.store->scalar(QStringLiteral("DROP TRIGGER tssoc210_ji")); // activities no longer journal their inserts
    {
        erp::BulkLoader loader(temp.store->path());
        erp::DemoGenerator(5, erp::DemoSizes::forOrders(5), kToday).generate([&](const erp::Row &row) {
            if (row.table().code() == QLatin1String("tssoc210"))
                loader.add(row);
        });
        loader.commit();
    }
    EXPECT_GT(temp.store->count(table::activities()), 5);
    EXPECT_EQ(qint64(temp.store->journal().size()), journalled + 1);
}

// The loader writes a table's rows in batches. A key taken twice fails the load when the batch
// holding it is written: in add() once the batch is full, in commit() for a last, partial batch.
// Either way the error names the table, the store keeps nothing of the load, and the loader
// takes no more rows.
TEST(BulkLoader, AKeyTakenTwiceFailsTheLoadAtItsBatchAndLeavesNothing)
{
    struct Case
    {
        int orders;
        bool failsInAdd;
    };
    for (const Case c : {Case{5, false}, Case{100, true}}) {
        SCOPED_TRACE(c.orders);
        TempStore temp;
        std::vector<erp::Row> orders;
        erp::DemoGenerator(6, erp::DemoSizes::forOrders(c.orders), kToday).generate([&](const erp::Row &row) {
            if (&row.table() == &table::orders())
                orders.push_back(row);
        });
        orders.insert(orders.begin() + 1, orders.front());

        erp::BulkLoader loader(temp.store->path());
        bool failedInAdd = true;
        try {
            for (const erp::Row &order : orders)
                loader.add(order);
            failedInAdd = false;
            loader.commit();
            ADD_FAILURE() << "the load was committed";
        } catch (const erp::StoreError &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String("tssoc200"))) << error.what();
        }
        EXPECT_EQ(failedInAdd, c.failsInAdd);
        EXPECT_THROW(loader.add(orders.back()), erp::StoreError);
        EXPECT_THROW(loader.commit(), erp::StoreError);
        EXPECT_EQ(temp.store->count(table::orders()), 0);
        EXPECT_TRUE(temp.store->journal().empty());
    }
}
