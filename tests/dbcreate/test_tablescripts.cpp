// The table scripts of the planning database, run through each engine's own
// command-line tool as the database tool and the test fixtures run them.

#include "dbcreate/tablescript.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"
#include "tests/fixtures/db/testdatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

using odbc::Dialect;
using odbc::Engine;
using vtxtest::TestDatabase;

namespace {

const QStringList kEveryTable{
    "filterconditions", "filters",        "tcccp001",    "tcccp030",       "tccom130", "tscfg200",       "tscfg220",
    "tsclm020",         "tsclm024",       "tsfullsyncs", "tsmdm000",       "tsmdm030", "tsmdm100",       "tsmdm105",
    "tsmdm130",         "tsmdm135",       "tsmdm140",    "tsparameters",   "tssoc200", "tssoc200_audit", "tssoc205",
    "tssoc206",         "tssoc206_audit", "tssoc210",    "tssoc210_audit", "tsspc200", "tssyncschedule", "tstables",
    "tsvtx001",         "tsvtx002",       "tsvtx003"};

// Column names in table order, per table name.
using Catalogue = std::map<QString, QStringList>;

// The first field of every row of a query.
QStringList column(TestDatabase &db, const QString &sql)
{
    odbc::Recordset rs = db.connection().query(sql, Dialect::Native);
    QStringList values;
    while (rs.next())
        values.append(rs.text(1).value);
    return values;
}

Catalogue catalogue(TestDatabase &db)
{
    const QString sql = db.engine() == Engine::SQLite
                            ? "SELECT m.name, p.name FROM sqlite_schema m, pragma_table_info(m.name) p "
                              "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid"
                            : "SELECT table_name, column_name FROM information_schema.columns "
                              "WHERE table_schema = 'public' ORDER BY table_name, ordinal_position";
    odbc::Recordset rs = db.connection().query(sql, Dialect::Native);
    Catalogue tables;
    while (rs.next())
        tables[rs.text(1).value].append(rs.text(2).value);
    return tables;
}

QStringList tableNames(const Catalogue &catalogue)
{
    QStringList names;
    for (const auto &[name, columns] : catalogue)
        names.append(name);
    return names;
}

class TableScript : public vtxtest::DatabaseTest
{
protected:
    void loadScript()
    {
        QString output;
        ASSERT_NO_THROW(output = db->loadPlanningScript());
        ASSERT_EQ(output.trimmed(), "") << "the script reported problems";
    }

    void expectRuns(const QString &sql)
    {
        try {
            connection().execute(sql, Dialect::Native);
        } catch (const odbc::DbError &error) {
            ADD_FAILURE() << sql.toStdString() << ": " << error.what();
        }
    }

    void expectRefused(const QString &sql)
    {
        EXPECT_THROW(connection().execute(sql, Dialect::Native), odbc::DbError) << sql.toStdString();
    }
};

TEST_P(TableScript, CreatesEveryTableInAnEmptyDatabase)
{
    loadScript();
    EXPECT_EQ(tableNames(catalogue(*db)), kEveryTable);
}

TEST_P(TableScript, RunningItAgainKeepsTablesAndRows)
{
    loadScript();
    const Catalogue before = catalogue(*db);
    expectRuns("INSERT INTO tstables (tablename, reqd, filterflag, in_use) VALUES ('tssoc200', 1, 95, 0)");

    ASSERT_NO_THROW(db->loadPlanningScript());

    EXPECT_EQ(catalogue(*db), before);
    EXPECT_EQ(column(*db, "SELECT filterflag FROM tstables WHERE tablename = 'tssoc200'"), QStringList{"95"});
}

// The programs read these tables by column position; their order is part of
// the contract.
TEST_P(TableScript, KeepsTheColumnOrderOfTablesReadByPosition)
{
    loadScript();
    const Catalogue tables = catalogue(*db);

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
    for (const auto &[table, columns] : expected) {
        ASSERT_TRUE(tables.count(table)) << table.toStdString();
        EXPECT_EQ(tables.at(table).join(' '), columns) << table.toStdString();
    }
    // Widths the settings load binds, spot-checked at the widest and narrowest.
    expectRuns("INSERT INTO tsvtx001 (seco, scse) VALUES ('0123456789', '" + QString(1200, 'C') + "')");
    expectRuns("INSERT INTO tsvtx003 (seco, txaenginemachine) VALUES ('S1', '" + QString(254, 'm') + "')");
}

TEST_P(TableScript, DatabaseAssignsFilterIds)
{
    loadScript();
    expectRuns("INSERT INTO Filters (seco, tviw, fltr) VALUES ('DISP', 0, 'Urgent')");
    expectRuns("INSERT INTO Filters (seco, tviw, fltr) VALUES ('DISP', 0, 'Late')");

    const QStringList ids = column(*db, "SELECT cflt FROM filters ORDER BY cflt");
    ASSERT_EQ(ids.size(), 2);
    EXPECT_GT(ids[0].toInt(), 0);
    EXPECT_GT(ids[1].toInt(), ids[0].toInt());
    EXPECT_EQ(column(*db, "SELECT fltr FROM FILTERS WHERE cflt = " + ids[1]), QStringList{"Late"});
}

TEST_P(TableScript, ChangeLogsHoldOneRowPerKey)
{
    loadScript();
    const QString t = "'2024-03-05 12:30:05'";

    expectRuns("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('SO1', " + t + ", 'I')");
    expectRefused("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('SO1', " + t + ", 'U')");

    expectRuns("INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('SO1', 10, " + t + ", 'I')");
    expectRuns("INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('SO1', 20, " + t + ", 'I')");
    expectRefused("INSERT INTO tssoc210_audit (orno, acln, time, action) VALUES ('SO1', 10, " + t + ", 'U')");

    // An assignment line's row is keyed by its activity too: the ERP gives a removed line's
    // number anew, and the removal from one activity stays beside the line on another.
    expectRuns("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('SO1', 1, 10, " + t + ", 'D')");
    expectRuns("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('SO1', 2, 10, " + t + ", 'I')");
    expectRuns("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('SO1', 1, 20, " + t + ", 'I')");
    expectRefused("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('SO1', 1, 10, " + t + ", 'U')");
    expectRefused("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) VALUES ('SO1', 3, NULL, " + t
                  + ", 'U')");

    EXPECT_EQ(column(*db, "SELECT COUNT(*) FROM tssoc206_audit"), QStringList{"3"});
}

// A database made by an earlier script keyed assignment-line rows by order and line number
// only, with the activity optional. Running the script again gives the table its present key
// and keeps the rows; the boards' and the data copy's writes then find their key.
TEST_P(TableScript, AnEarlierAssignmentChangeLogGetsItsPresentKeyAndKeepsItsRows)
{
    expectRuns("CREATE TABLE tssoc206_audit (orno VARCHAR(9) NOT NULL, asln INTEGER NOT NULL, acln INTEGER, "
               "time TIMESTAMP, action CHAR(1), UNIQUE (orno, asln))");
    expectRuns("CREATE INDEX tssoc206_audit_time ON tssoc206_audit (time)");
    expectRuns("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) "
               "VALUES ('SO1', 2, 10, '2024-03-05 12:30:05', 'D')");
    expectRuns("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) "
               "VALUES ('SO1', 3, NULL, '2024-03-05 12:30:06', 'U')");

    // PostgreSQL notes each table that is there already.
    ASSERT_NO_THROW(db->loadPlanningScript());
    ASSERT_NO_THROW(db->loadPlanningScript()); // and once more: nothing lost, nothing doubled

    EXPECT_EQ(column(*db, "SELECT orno || '/' || asln || '/' || acln || '/' || action FROM tssoc206_audit "
                          "ORDER BY asln"),
              (QStringList{"SO1/2/10/D", "SO1/3/0/U"}));
    // Line 2 given anew to activity 20 stands beside the removal from activity 10.
    expectRuns("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) "
               "VALUES ('SO1', 2, 20, '2024-03-05 12:31:00', 'I') "
               "ON CONFLICT (orno, asln, acln) DO UPDATE SET time = excluded.time, action = excluded.action");
    expectRefused("INSERT INTO tssoc206_audit (orno, asln, acln, time, action) "
                  "VALUES ('SO1', 4, NULL, '2024-03-05 12:31:00', 'I')");
    EXPECT_EQ(column(*db, "SELECT COUNT(*) FROM tssoc206_audit"), QStringList{"3"});
    // The readers' index by time is back.
    EXPECT_EQ(column(*db, db->engine() == Engine::SQLite
                              ? "SELECT tbl_name FROM sqlite_schema WHERE name = 'tssoc206_audit_time'"
                              : "SELECT tablename FROM pg_indexes WHERE indexname = 'tssoc206_audit_time'"),
              QStringList{"tssoc206_audit"});
}

TEST_P(TableScript, ChangeTimesCompareWithTheReadersUtcText)
{
    loadScript();
    expectRuns("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('SO1', '2024-03-05 12:30:05', 'U')");
    expectRuns("INSERT INTO tssoc200_audit (orno, time, action) VALUES ('SO2', '2024-03-05 09:00:00', 'U')");

    EXPECT_EQ(column(*db, "SELECT orno FROM tssoc200_audit WHERE time > '2024-03-05 12:30:04' ORDER BY time"),
              QStringList{"SO1"});
    EXPECT_EQ(column(*db, "SELECT orno FROM tssoc200_audit WHERE time > '2024-03-05 12:30:05'"), QStringList{});
    EXPECT_EQ(column(*db, "SELECT orno FROM tssoc200_audit WHERE time >= '2024-03-05 09:00:00' ORDER BY time"),
              (QStringList{"SO2", "SO1"}));
}

TEST_P(TableScript, RowsWrittenWithoutUpdFlagStartUnmarked)
{
    loadScript();
    // The planning board adds assignment lines naming only the columns it knows.
    expectRuns("INSERT INTO tssoc206 (orno,asln,acln,emno,pstm,pftm) "
               "VALUES ('SO1', 1, 10, 'E1', '2024-03-05 08:00:00', '2024-03-05 10:00:00')");
    EXPECT_EQ(column(*db, "SELECT upd_flag FROM tssoc206"), QStringList{"0"});
    // A second line with the same number in that order is the same line.
    expectRefused("INSERT INTO tssoc206 (orno,asln,acln,emno) VALUES ('SO1', 1, 20, 'E2')");
}

INSTANTIATE_TEST_SUITE_P(Engines, TableScript, vtxtest::bothEngines(), vtxtest::engineName);

// The checked-in scripts are what the demo, the tools and the fixtures load: they must be the
// generator's output for the table description, to the byte.
TEST(TableScripts, CheckedInScriptsAreTheGeneratedOnes)
{
    for (const auto &[engine, generated] : {std::pair{Engine::SQLite, dbcreate::ScriptEngine::Sqlite},
                                            std::pair{Engine::PostgreSQL, dbcreate::ScriptEngine::Postgres}}) {
        QFile file(TestDatabase::planningScriptPath(engine));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_TRUE(file.readAll().toStdString() == dbcreate::TableScript(generated))
            << file.fileName().toStdString() << " differs from the table description: build update-tablescripts";
    }
}

TEST(TableScripts, BothEnginesEndWithTheSameTablesAndColumns)
{
    VTX_CREATE_TEST_DATABASE(sqlite, Engine::SQLite);
    VTX_CREATE_TEST_DATABASE(postgres, Engine::PostgreSQL);
    ASSERT_NO_THROW(sqlite->loadPlanningScript());
    ASSERT_NO_THROW(postgres->loadPlanningScript());

    const Catalogue fromSqlite = catalogue(*sqlite);
    const Catalogue fromPostgres = catalogue(*postgres);
    EXPECT_EQ(tableNames(fromSqlite), tableNames(fromPostgres));
    for (const auto &[table, columns] : fromSqlite) {
        const auto other = fromPostgres.find(table);
        if (other != fromPostgres.end()) {
            EXPECT_EQ(columns.join(' ').toStdString(), other->second.join(' ').toStdString()) << table.toStdString();
        }
    }
}

} // namespace
