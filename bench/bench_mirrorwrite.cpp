// Writing a full copy of the mirror tables: 300 000 rows (100 000 each of service orders, their
// activities and their assignment lines, with their column mix of texts, numbers and date-times,
// some NULL) in one transaction through prepared statements of platform/odbc, against the engine's
// own fastest way in the same run: a bare SQLite C-API insert loop, and on PostgreSQL a COPY of the
// same rows through libpq. PostgreSQL runs when VTX_TEST_PG_HOST/PORT/USER/PASSWORD name a server
// (scripts/pg-cluster.sh start prints them).

#include "bench/benchsupport.h"
#include "bench/planningfile.h"
#include "bench/postgrestarget.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/connectiontext.h"
#include "platform/odbc/statement.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Feeds the row walk, the items-processed counters and the rows per second printed at the end, so
// the figures stay consistent when it changes. The "SO%07d" keys have room for seven digits; with
// 100 000 rows the highest order is SO0099999.
constexpr int kRowsPerTable = 100000;
// Rows pick their values by row % kPoolRows, so row 1024 carries the values of row 0 again under
// another key.
constexpr int kPoolRows = 1024; // distinct value sets per table; keys differ on every row

// Key and Line are worked out from the row number by orderNumber and lineNumber; the other kinds
// take their content from the value pool. Each writer has its own switch over these, so a new kind
// has to be handled in all of them and in valuePool.
enum class Kind { Key, Line, Text, Integer, Real, Moment };

// A column's index in its table plus one is also its parameter position in the INSERT statement.
struct Column
{
    const char *name;
    Kind kind;
    // Counted in QString characters, not bytes. A Text column left at 0 would get empty strings,
    // because valuePool cuts with left(width).
    int width = 0; // texts
};

struct Table
{
    const char *name;
    // Divides the row number, so it must be at least 1. With 2, the 100 000 rows spread over 50
    // 000 orders.
    int linesPerOrder; // rows of one order: its activities or assignment lines
    std::vector<Column> columns;
};

// Built on the first call and kept for the whole process. The index of a table in this list is the
// index t that forEachRow takes and that selects its pool in mirrorRows, so the two lists share
// one order.
const std::vector<Table> &mirrorTables()
{
    // The column order here drives the SQL text, the bound positions and the COPY fields alike.
    // The TRUNCATE statements of the two PostgreSQL benchmarks name the tables separately, so a
    // table added here has to be added there too, or its keys from the last round would still be
    // present.
    static const std::vector<Table> tables = {
        {"tssoc200",
         1,
         {{"orno", Kind::Key},     {"ccfg", Kind::Text, 8}, {"ofbp", Kind::Text, 9}, {"stna", Kind::Text, 80},
          {"lcad", Kind::Text, 9}, {"cprj", Kind::Text, 9}, {"ordt", Kind::Moment},  {"osta", Kind::Integer},
          {"cwoc", Kind::Text, 6}, {"csar", Kind::Text, 3}, {"emno", Kind::Text, 6}, {"blyn", Kind::Integer},
          {"ityn", Kind::Integer}, {"crit", Kind::Text, 6}, {"ordu", Kind::Real},    {"tvdu", Kind::Real},
          {"pstm", Kind::Moment},  {"pftm", Kind::Moment},  {"estm", Kind::Moment},  {"lftm", Kind::Moment},
          {"otim", Kind::Integer}, {"appo", Kind::Integer}, {"rsrp", Kind::Integer}, {"tstm", Kind::Moment},
          {"astm", Kind::Moment},  {"aftm", Kind::Moment},  {"csco", Kind::Text, 9}, {"csqu", Kind::Text, 9},
          {"stbp", Kind::Text, 9}, {"emer", Kind::Integer}, {"minu", Kind::Integer}, {"ract", Kind::Moment}}},
        {"tssoc210",
         2,
         {{"orno", Kind::Key},     {"acln", Kind::Line},    {"crac", Kind::Text, 8},  {"dsca", Kind::Text, 30},
          {"cstp", Kind::Text, 3}, {"cagr", Kind::Text, 3}, {"ccfg", Kind::Text, 8},  {"crob", Kind::Text, 50},
          {"oseq", Kind::Integer}, {"ccll", Kind::Text, 9}, {"crtc", Kind::Text, 3},  {"prpr", Kind::Integer},
          {"cupr", Kind::Integer}, {"obpr", Kind::Integer}, {"cprl", Kind::Text, 10}, {"cstn", Kind::Text, 10},
          {"asta", Kind::Integer}, {"skla", Kind::Text, 4}, {"sklb", Kind::Text, 4},  {"sklc", Kind::Text, 4},
          {"acdu", Kind::Real},    {"appo", Kind::Integer}, {"pstm", Kind::Moment},   {"pftm", Kind::Moment},
          {"estm", Kind::Moment},  {"lftm", Kind::Moment},  {"astm", Kind::Moment},   {"aftm", Kind::Moment}}},
        {"tssoc206",
         2,
         {{"orno", Kind::Key},
          {"asln", Kind::Line},
          {"acln", Kind::Integer},
          {"emno", Kind::Text, 6},
          {"dltm", Kind::Moment},
          {"actm", Kind::Moment},
          {"rjtm", Kind::Moment},
          {"pstm", Kind::Moment},
          {"pftm", Kind::Moment},
          {"astm", Kind::Moment},
          {"aftm", Kind::Moment},
          {"jctm", Kind::Moment},
          {"ltct", Kind::Moment}}},
    };
    return tables;
}

// One non-key value in every form a writer holds it in.
struct Value
{
    // Set for Moment columns only. The writers test it before using moment or utf8, since
    // valuePool fills those even when this is true.
    bool null = false;
    qint64 integer = 0;
    double real = 0.0;
    std::string utf8; // texts and date-times as the SQLite script stores them
    // Already cut to the column width; utf8 is converted from it, so both forms hold the same
    // characters.
    QString text;
    core::OleDateTime moment;
};

// The value sets of one table: kPoolRows rows of its columns (key columns left empty).
std::vector<std::vector<Value>> valuePool(const Table &table)
{
    std::vector<std::vector<Value>> pool(kPoolRows);
    for (int r = 0; r < kPoolRows; ++r) {
        for (int c = 0; c < int(table.columns.size()); ++c) {
            const Column &column = table.columns[size_t(c)];
            Value v;
            switch (column.kind) {
            case Kind::Key:
            // Nothing is filled in, but the empty value is still pushed below, so that the index
            // in a row stays equal to the column index.
            case Kind::Line: break;
            case Kind::Text: {
                // The umlaut takes two bytes in UTF-8, so the writers also handle text whose byte
                // count differs from its character count. For r = 0 and c = 1 with width 8 the
                // result is "Välue 1 ", 8 characters in 9 bytes.
                const std::string full = "Välue " + std::to_string(r * 31 + c) + " of a mirror column";
                // Cutting the QString instead of the UTF-8 bytes keeps the umlaut whole. A width
                // of 3 leaves "Väl" for every row.
                v.text = QString::fromStdString(full).left(column.width);
                v.utf8 = v.text.toStdString();
                break;
            }
            // Stays within 0 to 999: row 1023, column 7 gives 7168 % 1000 = 168.
            case Kind::Integer: v.integer = (r * 7 + c) % 1000; break;
            // Quarter steps from 0 to 24.75 are exact in binary, so no writer loses digits through
            // rounding.
            case Kind::Real: v.real = (r % 100) * 0.25; break;
            case Kind::Moment: {
                // One row in four is NULL, shifted by the column so that neighbouring date columns
                // are not NULL in the same rows. Over 100 000 rows that makes 25 000 NULLs per
                // Moment column.
                v.null = (r + c) % 4 == 0;
                // Days stop at 28, so the date exists in every month. Row 13, column 6 gives
                // 2024-02-07 13:19:06.
                v.moment = core::OleDateTime::fromParts(2024, 1 + r % 12, 1 + c % 28, r % 24, (r + c) % 60, c % 60);
                // Formatted once here, so the bare loop and COPY bind or append ready text instead
                // of formatting a date per row.
                v.utf8 = v.moment.format(QStringLiteral("%Y-%m-%d %H:%M:%S")).toStdString();
                break;
            }
            }
            pool[size_t(r)].push_back(std::move(v));
        }
    }
    return pool;
}

struct MirrorRows
{
    // Addressed as pools[table][row % kPoolRows][column].
    std::vector<std::vector<std::vector<Value>>> pools; // per table
};

// The pools live in static storage and do not change after they are built. The SQLITE_STATIC binds
// in the bare loop depend on that.
const MirrorRows &mirrorRows()
{
    static const MirrorRows rows = [] {
        MirrorRows made;
        for (const Table &table : mirrorTables())
            made.pools.push_back(valuePool(table));
        return made;
    }();
    return rows;
}

// Row r of a table belongs to order "SO%07d" of r / linesPerOrder and has line r % linesPerOrder + 1.
void orderNumber(char (&buffer)[16], const Table &table, int row)
{
    // Taking the array by reference keeps sizeof at 16; with a plain pointer it would be the size
    // of the pointer. Row 5 of a table with 2 lines per order gives SO0000002, nine characters and
    // the terminator.
    std::snprintf(buffer, sizeof buffer, "SO%07d", row / table.linesPerOrder);
}
int lineNumber(const Table &table, int row)
{
    return row % table.linesPerOrder + 1;
}

// Walks the rows of mirror table `t`: value(position, kind, value, row) for every column of a row
// (key and line columns come with an empty value: they follow from the row number), then endRow().
template<typename OnValue, typename OnRowEnd>
void forEachRow(size_t t, OnValue value, OnRowEnd endRow)
{
    // The callbacks are template parameters rather than std::function, so the compiler can inline
    // them and the walk adds little to the per-value cost being measured.
    const Table &table = mirrorTables()[t];
    const std::vector<std::vector<Value>> &pool = mirrorRows().pools[t];
    for (int r = 0; r < kRowsPerTable; ++r) {
        const std::vector<Value> &values = pool[size_t(r % kPoolRows)];
        // Positions count from 1, as SQL parameters do, while the vectors count from 0.
        for (int c = 0; c < int(table.columns.size()); ++c)
            value(c + 1, table.columns[size_t(c)].kind, values[size_t(c)], r);
        // Comes after the last column, when the row is complete and can be executed or closed with
        // a newline.
        endRow();
    }
}

// Builds the text both SQLite writers and the PostgreSQL statement writer prepare, for example
// "INSERT INTO tssoc206 (orno, asln, ...) VALUES (?, ?, ...)", with one mark per column in list
// order.
std::string insertSql(const Table &table)
{
    std::string names, marks;
    for (const Column &column : table.columns) {
        names += (names.empty() ? "" : ", ") + std::string(column.name);
        marks += marks.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + std::string(table.name) + " (" + names + ") VALUES (" + marks + ")";
}

// A fresh planning file with empty tables.
std::string freshPlanningFile(const QTemporaryDir &folder, int round)
{
    // The round number keeps file names apart, because earlier files stay in the folder until the
    // folder object goes.
    const std::string path = folder.filePath(QStringLiteral("mirror%1.db").arg(round)).toStdString();
    sqlite3 *db = nullptr;
    bench::sqliteCheck(sqlite3_open(path.c_str(), &db), db);
    // The path is joined from string literals at compile time, so the source tree must still be
    // there when the benchmark runs.
    QFile script(VTX_SOURCE_DIR "/dbcreate/sql/sqlite.sql");
    if (!script.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the table script");
    // sqlite3_exec runs all statements of the script in turn, which a single prepare would not do.
    bench::sqliteCheck(sqlite3_exec(db, script.readAll().constData(), nullptr, nullptr, nullptr), db);
    // WAL mode is stored in the database file, so the connections the benchmarks open later use it
    // too, and both SQLite writers work under the same journal mode.
    bench::sqliteCheck(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return path;
}

// A fresh planning file for each round of a benchmark, made while the timing is paused.
class FreshPlanningFiles
{
public:
    std::string next(benchmark::State &state)
    {
        state.PauseTiming();
        // Counted up first, so the first file is mirror1.db.
        std::string path = freshPlanningFile(m_folder, ++m_round);
        state.ResumeTiming();
        return path;
    }

private:
    // Deletes the folder with its files when the benchmark function returns, after the connections
    // made inside its loop are gone.
    QTemporaryDir m_folder;
    int m_round = 0;
};

// The subject: every row through the table's prepared statement, in one transaction.
void writeThroughStatements(odbc::Connection &connection)
{
    // One transaction spans the three tables, matching the BEGIN and COMMIT of the bare loops.
    odbc::Transaction transaction(connection);
    for (size_t t = 0; t < mirrorTables().size(); ++t) {
        const Table &table = mirrorTables()[t];
        // Prepared once per table and then executed for each of its 100 000 rows, so the parsing
        // cost hardly counts.
        odbc::Statement insert = connection.prepare(QString::fromStdString(insertSql(table)), odbc::Dialect::Native);
        char orno[16];
        forEachRow(
            t,
            [&](int position, Kind kind, const Value &v, int r) {
                switch (kind) {
                case Kind::Key:
                    orderNumber(orno, table, r);
                    // fromLatin1 copies the characters, so orno can be overwritten for the next
                    // row.
                    insert.bindText(position, QString::fromLatin1(orno));
                    break;
                case Kind::Line: insert.bindInteger(position, lineNumber(table, r)); break;
                case Kind::Text: insert.bindText(position, v.text); break;
                case Kind::Integer: insert.bindInteger(position, v.integer); break;
                case Kind::Real: insert.bindDouble(position, v.real); break;
                case Kind::Moment: insert.bindDateTime(position, v.null ? core::OleDateTime::null() : v.moment); break;
                }
            },
            [&] { insert.execute(); });
    }
    transaction.commit();
}

void BM_SqliteBareInsertLoop(benchmark::State &state)
{
    FreshPlanningFiles files;
    for (auto _ : state) {
        const std::string path = files.next(state);
        sqlite3 *db = nullptr;
        bench::sqliteCheck(sqlite3_open(path.c_str(), &db), db);
        // Without this, SQLite would commit after each INSERT and the loop would measure commits
        // instead of inserts.
        bench::sqliteCheck(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        for (size_t t = 0; t < mirrorTables().size(); ++t) {
            const Table &table = mirrorTables()[t];
            sqlite3_stmt *insert = nullptr;
            bench::sqliteCheck(sqlite3_prepare_v2(db, insertSql(table).c_str(), -1, &insert, nullptr), db);
            char orno[16];
            forEachRow(
                t,
                [&](int position, Kind kind, const Value &v, int r) {
                    switch (kind) {
                    case Kind::Key:
                        orderNumber(orno, table, r);
                        // SQLITE_TRANSIENT makes SQLite copy the key at once, since the buffer is
                        // reused for the next row.
                        sqlite3_bind_text(insert, position, orno, -1, SQLITE_TRANSIENT);
                        break;
                    case Kind::Line: sqlite3_bind_int64(insert, position, lineNumber(table, r)); break;
                    case Kind::Integer: sqlite3_bind_int64(insert, position, v.integer); break;
                    case Kind::Real: sqlite3_bind_double(insert, position, v.real); break;
                    case Kind::Moment:
                        if (v.null) {
                            sqlite3_bind_null(insert, position);
                            break;
                        }
                        // A date that is not NULL is stored as its text, so it shares the bind of
                        // the Text case.
                        [[fallthrough]];
                    case Kind::Text:
                        // SQLITE_STATIC spares the copy; it is allowed because v refers into the
                        // static pool, which outlives the statement.
                        sqlite3_bind_text(insert, position, v.utf8.data(), int(v.utf8.size()), SQLITE_STATIC);
                        break;
                    }
                },
                [&] {
                    bench::sqliteCheck(sqlite3_step(insert), db);
                    // A stepped statement must be reset before it takes new binds. Old binds
                    // survive a reset, but every position is bound again for the next row.
                    sqlite3_reset(insert);
                });
            // Must come before sqlite3_close, which refuses to close a connection that still has
            // statements.
            sqlite3_finalize(insert);
        }
        bench::sqliteCheck(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRowsPerTable * int64_t(mirrorTables().size()));
}

void BM_SqlitePreparedStatements(benchmark::State &state)
{
    FreshPlanningFiles files;
    for (auto _ : state) {
        const std::string path = files.next(state);
        // Opening the connection is part of the timed round, as sqlite3_open is in the bare loop.
        // The quoting keeps special characters in the path from being read as part of the
        // connection string.
        odbc::Connection connection = odbc::Connection::openConnectionString(
            QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(odbc::braceQuoted(QString::fromStdString(path))));
        writeThroughStatements(connection);
    }
    state.SetItemsProcessed(state.iterations() * kRowsPerTable * int64_t(mirrorTables().size()));
}

void BM_PostgresPreparedStatements(benchmark::State &state)
{
    // A null target means there is no server to measure against, and the benchmark ends without a
    // round.
    bench::PostgresTarget *target = bench::PostgresTarget::forBenchmark(state);
    if (!target)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round writes the same keys, so the tables are emptied first, outside the timing.
        target->execute(QStringLiteral("TRUNCATE tssoc200, tssoc210, tssoc206"));
        odbc::Connection connection = target->connect();
        state.ResumeTiming();
        writeThroughStatements(connection);
    }
    state.SetItemsProcessed(state.iterations() * kRowsPerTable * int64_t(mirrorTables().size()));
}

// COPY text format: tab-separated, \N for NULL (the values hold no tab, newline or backslash).
void appendCopyValue(std::string &buffer, const Table &table, int position, Kind kind, const Value &v, int row)
{
    // The separator goes in front of every field but the first, so no tab is left at the end of
    // the row.
    if (position > 1)
        buffer += '\t';
    char orno[16];
    switch (kind) {
    case Kind::Key:
        orderNumber(orno, table, row);
        buffer += orno;
        break;
    case Kind::Line: buffer += std::to_string(lineNumber(table, row)); break;
    case Kind::Integer: buffer += std::to_string(v.integer); break;
    // Prints six decimals, for example 24.750000, which is enough for the quarter steps of the
    // pool.
    case Kind::Real: buffer += std::to_string(v.real); break;
    case Kind::Moment: buffer += v.null ? "\\N" : v.utf8; break;
    case Kind::Text: buffer += v.utf8; break;
    }
}

void BM_PostgresCopy(benchmark::State &state)
{
    bench::PostgresTarget *target = bench::PostgresTarget::forBenchmark(state);
    if (!target)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        target->execute(QStringLiteral("TRUNCATE tssoc200, tssoc210, tssoc206"));
        PGconn *pg = target->connectLibpq();
        state.ResumeTiming();
        PQclear(PQexec(pg, "BEGIN"));
        for (size_t t = 0; t < mirrorTables().size(); ++t) {
            const Table &table = mirrorTables()[t];
            std::string names;
            // The explicit column list ties the field order of the data to this list and not to
            // the order in which the table was created.
            for (const Column &column : table.columns)
                names += (names.empty() ? "" : ", ") + std::string(column.name);
            bench::beginCopyIn(pg, QString::fromStdString("COPY " + std::string(table.name) + " (" + names + ") FROM STDIN"));
            std::string buffer;
            forEachRow(
                t,
                [&](int position, Kind kind, const Value &v, int r) {
                    appendCopyValue(buffer, table, position, kind, v, r);
                },
                [&] {
                    buffer += '\n';
                    // Checked at row ends, so the buffer passes 65 536 bytes by at most one row
                    // and is then sent. Clearing it normally keeps its memory for the next batch.
                    if (buffer.size() > (1 << 16)) {
                        PQputCopyData(pg, buffer.data(), int(buffer.size()));
                        buffer.clear();
                    }
                });
            // Sends the rows left since the last full batch.
            PQputCopyData(pg, buffer.data(), int(buffer.size()));
            // The copy has to be ended before the connection accepts the next COPY or the COMMIT.
            bench::endCopyIn(pg);
        }
        PQclear(PQexec(pg, "COMMIT"));
        // The commit is still timed, the disconnect is not. The timing has to be resumed before
        // the next pass of the loop.
        state.PauseTiming();
        PQfinish(pg);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRowsPerTable * int64_t(mirrorTables().size()));
}

// Each round writes 300 000 rows: the median of several single rounds, not one long loop.
BENCHMARK(BM_SqliteBareInsertLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SqlitePreparedStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
// Real time matters here because the server works in another process, whose CPU time is not
// counted for this one.
BENCHMARK(BM_PostgresCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PostgresPreparedStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

// Runs the benchmarks, then condenses their times into one line per engine. The names looked up
// must match the benchmark functions letter for letter.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        const double rows = double(kRowsPerTable) * double(mirrorTables().size());
        if (const auto ratio = times.ratio("BM_SqlitePreparedStatements", "BM_SqliteBareInsertLoop"))
            std::printf("SQLite: prepared statements / bare insert loop: %.2f (goal: under 1.5)\n", *ratio);
        const auto copy = times.of("BM_PostgresCopy");
        const auto prepared = times.of("BM_PostgresPreparedStatements");
        // Without a server these times are missing and the line is left out; the tests for zero
        // protect the divisions below.
        if (copy && prepared && *copy > 0 && *prepared > 0)
            std::printf("PostgreSQL: prepared statements %.0f rows/s, COPY %.0f rows/s (ratio %.2f)\n",
                        rows / (*prepared / 1e3), rows / (*copy / 1e3), *prepared / *copy);
    });
}
