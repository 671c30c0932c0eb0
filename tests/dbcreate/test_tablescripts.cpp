// The table scripts of the planning database, run through each engine's own
// command-line tool as the database tool and the test fixtures run them.

#include "tests/dbcreate/clidatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dbcreate_test;

namespace {

const QStringList kEveryTable{
    "filterconditions", "filters",        "tcccp001",       "tcccp030",       "tccom130",       "tscfg200",
    "tscfg220",         "tsclm020",       "tsclm024",       "tsfullsyncs",    "tsmdm000",       "tsmdm030",
    "tsmdm100",         "tsmdm105",       "tsmdm130",       "tsmdm135",       "tsmdm140",       "tsparameters",
    "tssoc200",         "tssoc200_audit", "tssoc205",       "tssoc206",       "tssoc206_audit", "tssoc210",
    "tssoc210_audit",   "tsspc200",       "tssyncschedule", "tstables",       "tsvtx001",       "tsvtx002",
    "tsvtx003"};

QStringList tableNames(const Catalogue& catalogue)
{
    QStringList names;
    for (const auto& [name, columns] : catalogue)
        names.append(name);
    return names;
}

std::unique_ptr<CliDatabase> openScratchDatabase(Engine engine, QString& whyNot)
{
    if (engine == Engine::Sqlite)
        return std::make_unique<SqliteCliDatabase>();
    const auto server = PostgresServer::fromEnvironment();
    if (!server) {
        whyNot = "no PostgreSQL test cluster (VTX_TEST_PG_HOST/PORT/USER/PASSWORD)";
        return nullptr;
    }
    auto database = std::make_unique<PostgresCliDatabase>(*server);
    if (!database->created()) {
        whyNot = "cannot create a PostgreSQL database: " + database->creationError();
        return nullptr;
    }
    return database;
}

// Opens a scratch database of the engine; the test skips when PostgreSQL is not
// available and fails instead when the run demands it.
#define OPEN_OR_SKIP(var, engine)                                              \
    QString var##WhyNot;                                                       \
    auto var = openScratchDatabase(engine, var##WhyNot);                       \
    if (!var) {                                                                \
        if (PostgresServer::required())                                        \
            FAIL() << var##WhyNot.toStdString();                               \
        GTEST_SKIP() << var##WhyNot.toStdString();                             \
    }

class TableScript : public ::testing::TestWithParam<Engine>
{
protected:
    void loadScript(CliDatabase& db)
    {
        const CliResult result = db.loadScript(tableScript(GetParam()));
        ASSERT_TRUE(result.ok()) << result.err.toStdString();
        ASSERT_EQ(result.err.trimmed(), "") << "the script reported problems";
    }

    void expectRuns(CliDatabase& db, const QString& sql)
    {
        const CliResult result = db.run(sql);
        EXPECT_TRUE(result.ok()) << sql.toStdString() << ": " << result.err.toStdString();
    }

    void expectRefused(CliDatabase& db, const QString& sql)
    {
        EXPECT_FALSE(db.run(sql).ok()) << sql.toStdString();
    }
};

TEST_P(TableScript, CreatesEveryTableInAnEmptyDatabase)
{
    OPEN_OR_SKIP(db, GetParam());
    loadScript(*db);
    EXPECT_EQ(tableNames(db->catalogue()), kEveryTable);
}

TEST_P(TableScript, RunningItAgainKeepsTablesAndRows)
{
    OPEN_OR_SKIP(db, GetParam());
    loadScript(*db);
    const Catalogue before = db->catalogue();
    expectRuns(*db, "INSERT INTO tstables (tablename, reqd, filterflag, in_use) VALUES ('tssoc200', 1, 95, 0)");

    const CliResult again = db->loadScript(tableScript(GetParam()));
    ASSERT_TRUE(again.ok()) << again.err.toStdString();

    EXPECT_EQ(db->catalogue(), before);
    EXPECT_EQ(db->column("SELECT filterflag FROM tstables WHERE tablename = 'tssoc200'"), QStringList{"95"});
}

// The programs read these tables by column position; their order is part of
// the contract.
TEST_P(TableScript, KeepsTheColumnOrderOfTablesReadByPosition)
{
    OPEN_OR_SKIP(db, GetParam());
    loadScript(*db);
    const Catalogue catalogue = db->catalogue();

    const std::map<QString, QString> expected{
        {"tsvtx001", "seco dsca vers pbst pbet tost toet uset vidt vitt scse sase skse dspr aurf rein obdc abdc grid "
                     "plmd rlst rlen"},
        {"tsvtx002", "seco vfro vplo vrlo vcmo vcoo vcao vclo dsuo dsua flyn flin ftna fonr fonc bcna cfro cplo crlo "
                     "ccmo ccoo ccao cclo sybl syem syap syaa orpo acpo avse cavb fint tobe tobc tabe tabo tpbc "
                     "tpbo catm cdtm cctm cjtm crtm alsk"},
        {"tsvtx003", "seco cfse vfrp vrlp vfip vtrp vcmp crla cfrp crlp cflp ctrp ccmp cpts csrp bcrs bcrv bctv "
                     "bcsa prsh txapath txaenginemachine rzpa"},
        {"tssoc206", "orno asln acln emno dltm actm rjtm pstm pftm astm aftm jctm ltct upd_flag"},
        {"tccom130", "cadr nama namc hono name pstc upd_flag"},
        {"tssyncschedule", "csch dsca rtyp sttm smet rint rinu rmet entm emet"},
        {"tssoc206_audit", "orno asln acln time action"},
        {"tssoc210_audit", "orno acln time action"},
        {"tssoc200_audit", "orno time action"},
    };
    for (const auto& [table, columns] : expected) {
        ASSERT_TRUE(catalogue.count(table)) << table.toStdString();
        EXPECT_EQ(catalogue.at(table).join(' '), columns) << table.toStdString();
    }
    // Widths the settings load binds, spot-checked at the widest and narrowest.
    expectRuns(*db, "INSERT INTO tsvtx001 (seco, scse) VALUES ('0123456789', '" + QString(1200, 'C') + "')");
    expectRuns(*db, "INSERT INTO tsvtx003 (seco, txaenginemachine) VALUES ('S1', '" + QString(254, 'm') + "')");
}

TEST_P(TableScript, DatabaseAssignsFilterIds)
{
    OPEN_OR_SKIP(db, GetParam());
    loadScript(*db);
    expectRuns(*db, "INSERT INTO Filters (seco, tviw, fltr) VALUES ('DISP', 0, 'Urgent')");
    expectRuns(*db, "INSERT INTO Filters (seco, tviw, fltr) VALUES ('DISP', 0, 'Late')");

    const QStringList ids = db->column("SELECT cflt FROM filters ORDER BY cflt");
    ASSERT_EQ(ids.size(), 2);
    EXPECT_GT(ids[0].toInt(), 0);
    EXPECT_GT(ids[1].toInt(), ids[0].toInt());
    EXPECT_EQ(db->column("SELECT fltr FROM FILTERS WHERE cflt = " + ids[1]), QStringList{"Late"});
}

TEST_P(TableScript, ChangeLogsHoldOneRowPerKey)
{
    OPEN_OR_SKIP(db, GetParam());
    loadScript(*db);
    const QString t = "'2024-03-05 12:30:05'";

    expectRuns(*db, "INSERT INTO tssoc200_audit (orno, time, action) VALUES ('SO1', " + t + ", 'I')");
    expectRefused(*db, "INSERT INTO tssoc200_audit (orno, time, action) VALUES ('SO1', " + t + ", 'U')");

    expectRuns(*db, "INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('SO1', 10, " + t + ", 'I')");
    expectRuns(*db, "INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('SO1', 20, " + t + ", 'I')");
    expectRefused(*db, "INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('SO1', 10, " + t + ", 'U')");

    // An assignment line is its order and line number, whichever activity it
    // belongs to at the moment.
    expectRuns(*db, "INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('SO1', 1, 10, " + t + ", 'I')");
    expectRuns(*db, "INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('SO1', 2, 10, " + t + ", 'I')");
    expectRefused(*db,
                  "INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('SO1', 1, 20, " + t + ", 'U')");

    EXPECT_EQ(db->column("SELECT COUNT(*) FROM tssoc206_audit"), QStringList{"2"});
}

TEST_P(TableScript, ChangeTimesCompareWithTheReadersUtcText)
{
    OPEN_OR_SKIP(db, GetParam());
    loadScript(*db);
    expectRuns(*db, "INSERT INTO tssoc200_audit (orno, time, action) VALUES ('SO1', '2024-03-05 12:30:05', 'U')");
    expectRuns(*db, "INSERT INTO tssoc200_audit (orno, time, action) VALUES ('SO2', '2024-03-05 09:00:00', 'U')");

    EXPECT_EQ(db->column("SELECT orno FROM tssoc200_audit WHERE time > '2024-03-05 12:30:04' ORDER BY time"),
              QStringList{"SO1"});
    EXPECT_EQ(db->column("SELECT orno FROM tssoc200_audit WHERE time > '2024-03-05 12:30:05'"), QStringList{});
    EXPECT_EQ(db->column("SELECT orno FROM tssoc200_audit WHERE time >= '2024-03-05 09:00:00' ORDER BY time"),
              (QStringList{"SO2", "SO1"}));
}

TEST_P(TableScript, RowsWrittenWithoutUpdFlagStartUnmarked)
{
    OPEN_OR_SKIP(db, GetParam());
    loadScript(*db);
    // The planning board adds assignment lines naming only the columns it knows.
    expectRuns(*db, "INSERT INTO tssoc206 (orno,asln,acln,emno,pstm,pftm) "
                    "VALUES ('SO1', 1, 10, 'E1', '2024-03-05 08:00:00', '2024-03-05 10:00:00')");
    EXPECT_EQ(db->column("SELECT upd_flag FROM tssoc206"), QStringList{"0"});
    // A second line with the same number in that order is the same line.
    expectRefused(*db, "INSERT INTO tssoc206 (orno,asln,acln,emno) VALUES ('SO1', 1, 20, 'E2')");
}

INSTANTIATE_TEST_SUITE_P(Engines, TableScript, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

TEST(TableScripts, BothEnginesEndWithTheSameTablesAndColumns)
{
    OPEN_OR_SKIP(sqlite, Engine::Sqlite);
    OPEN_OR_SKIP(postgres, Engine::Postgres);
    ASSERT_TRUE(sqlite->loadScript(tableScript(Engine::Sqlite)).ok());
    ASSERT_TRUE(postgres->loadScript(tableScript(Engine::Postgres)).ok());

    const Catalogue fromSqlite = sqlite->catalogue();
    const Catalogue fromPostgres = postgres->catalogue();
    EXPECT_EQ(tableNames(fromSqlite), tableNames(fromPostgres));
    for (const auto& [table, columns] : fromSqlite) {
        const auto other = fromPostgres.find(table);
        if (other != fromPostgres.end()) {
            EXPECT_EQ(columns.join(' ').toStdString(), other->second.join(' ').toStdString()) << table.toStdString();
        }
    }
}

}  // namespace
