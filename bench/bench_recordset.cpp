// Reading service orders: the recordset layer (a SQLite3 data source, which platform/odbc opens through
// the SQLite C API; a Binding per row) against a bare loop over the SQLite C API on the same file, in
// the same run.

#include "bench/benchsupport.h"
#include "bench/planningfile.h"
#include "platform/odbc/boundrow.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/recordset.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

// Used to fill the file and again to check each pass, so a loop that stops early is reported
// instead of looking fast.
constexpr int kRows = 100000;

// The column order must match the ordinals in serviceOrderBinding, 1 for orno up to 30 for crit.
// Moving a column here without changing its ordinal there would read it as the wrong field.
const char *const kSelect = "SELECT orno, ccfg, cprj, ordt, osta, cwoc, csar, emno, blyn, emer, ityn, ordu, tvdu, "
                            "pstm, pftm, estm, lftm, otim, appo, rsrp, ract, tstm, astm, aftm, csco, csqu, stbp, "
                            "stna, lcad, crit FROM tssoc200";

// Describes the result columns by name, position, kind and, for texts, maximum width. It is shared
// and constant, so a row and a query can both hold it without a copy.
std::shared_ptr<const odbc::Binding> serviceOrderBinding()
{
    using odbc::FieldKind;
    // The widths are wide enough for the texts that fillOrders writes: the customer name has 30
    // characters against 35, the order number exactly 9. The truncation branch is therefore tested
    // but not taken on this data.
    return std::make_shared<const odbc::Binding>(odbc::Binding{
        {"orno", 1, FieldKind::Text, 9},   {"ccfg", 2, FieldKind::Text, 8},   {"cprj", 3, FieldKind::Text, 9},
        {"ordt", 4, FieldKind::DateTime},  {"osta", 5, FieldKind::Integer},   {"cwoc", 6, FieldKind::Text, 6},
        {"csar", 7, FieldKind::Text, 3},   {"emno", 8, FieldKind::Text, 6},   {"blyn", 9, FieldKind::Flag},
        {"emer", 10, FieldKind::Flag},     {"ityn", 11, FieldKind::Flag},     {"ordu", 12, FieldKind::Double},
        {"tvdu", 13, FieldKind::Double},   {"pstm", 14, FieldKind::DateTime}, {"pftm", 15, FieldKind::DateTime},
        {"estm", 16, FieldKind::DateTime}, {"lftm", 17, FieldKind::DateTime}, {"otim", 18, FieldKind::Flag},
        {"appo", 19, FieldKind::Flag},     {"rsrp", 20, FieldKind::Flag},     {"ract", 21, FieldKind::DateTime},
        {"tstm", 22, FieldKind::DateTime}, {"astm", 23, FieldKind::DateTime}, {"aftm", 24, FieldKind::DateTime},
        {"csco", 25, FieldKind::Text, 9},  {"csqu", 26, FieldKind::Text, 9},  {"stbp", 27, FieldKind::Text, 9},
        {"stna", 28, FieldKind::Text, 35}, {"lcad", 29, FieldKind::Text, 9},  {"crit", 30, FieldKind::Text, 6}});
}

using bench::sqliteCheck;

// Fills the file with kRows service orders.
void fillOrders(sqlite3 *db)
{
    sqlite3_stmt *insert = nullptr;
    // Most columns are fixed literals; only the order number, engineer, start and finish change
    // per row. tstm, astm, aftm and ract are NULL, so 4 of the 30 columns read take the NULL path
    // in each row.
    sqliteCheck(sqlite3_prepare_v2(db,
                                   "INSERT INTO tssoc200 (orno, ccfg, ofbp, stna, lcad, cprj, ordt, osta, cwoc, csar, "
                                   "emno, blyn, ityn, crit, ordu, tvdu, pstm, pftm, estm, lftm, otim, appo, rsrp, "
                                   "tstm, astm, aftm, csco, csqu, stbp, emer, minu, ract) VALUES (?1, 'CFG00012', "
                                   "'BP0000001', 'Customer name of a fair length', 'ADR000012', 'PRJ000001', "
                                   "'2024-01-02 08:00:00', 10, 'SC001', 'A01', ?2, 0, 0, '', 2.5, 0.75, ?3, ?4, "
                                   "'2024-01-01 00:00:00', '2024-12-31 23:59:59', 0, 1, 0, NULL, NULL, NULL, "
                                   "'CON000001', '', 'BP0000002', 0, 0, NULL)",
                                   -1, &insert, nullptr),
                db);
    // The date-times need 19 characters and the terminator, the order number 9 and the terminator.
    char orno[16], emno[16], start[32], finish[32];
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(orno, sizeof orno, "SO%07d", i);
        std::snprintf(emno, sizeof emno, "E%05d", i % 500);
        // Days run from 1 to 28, which every month has. Row 1234 starts at 2024-11-03 10:34:00.
        std::snprintf(start, sizeof start, "2024-%02d-%02d %02d:%02d:00", 1 + i % 12, 1 + i % 28, i % 24, i % 60);
        std::snprintf(finish, sizeof finish, "2024-%02d-%02d %02d:%02d:00", 1 + i % 12, 1 + i % 28, (i + 2) % 24,
                      i % 60);
        // The buffers are rewritten for the next row, so SQLite is told to take its own copy.
        sqlite3_bind_text(insert, 1, orno, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, emno, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, start, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, finish, -1, SQLITE_TRANSIENT);
        sqliteCheck(sqlite3_step(insert), db);
        // Makes the statement ready for the next row; binding to a stepped statement that was not
        // reset fails.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

// A planning database file holding the orders, made once per run.
const bench::PlanningFile &ordersFile()
{
    static const bench::PlanningFile file(fillOrders);
    return file;
}

// The baseline: the same columns stepped with the SQLite C API into plain C values.
void BM_BareSqliteLoop(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    // The call to ordersFile fills the file on first use, before any timing. Read-only access is
    // enough for the loop.
    sqliteCheck(sqlite3_open_v2(ordersFile().path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        // Prepared anew in each pass, so the baseline carries the cost of parsing the query, as
        // the recordset does when it is given the SQL text.
        sqliteCheck(sqlite3_prepare_v2(db, kSelect, -1, &statement, nullptr), db);
        int rows = 0;
        size_t textBytes = 0;
        qint64 integers = 0;
        double numbers = 0.0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                // Asked before the value is read, since SQLite leaves the type undefined once a
                // read has converted the value.
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER: integers += sqlite3_column_int(statement, c); break;
                case SQLITE_FLOAT: numbers += sqlite3_column_double(statement, c); break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                    textBytes += size_t(sqlite3_column_bytes(statement, c));
                    break;
                // NULL columns end here and add nothing.
                default: break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
        // Joins the sums into one value that the compiler must keep, so the reads feeding them
        // cannot be dropped.
        benchmark::DoNotOptimize(textBytes + size_t(integers) + size_t(numbers));
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Reads count decimal digits starting at from, so digits of "2024-03-05 ..." from 5 with count 2
// gives 3. It checks neither the length nor the characters; the caller has to make sure that the
// range lies within the text.
int digits(const unsigned char *text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// The same loop doing the layer's job by hand: every column into a bound row of Qt values (texts
// decoded, date-time texts parsed).
void BM_BareSqliteIntoBoundRow(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqliteCheck(sqlite3_open_v2(ordersFile().path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    const auto binding = serviceOrderBinding();
    // One row is reused for all records and passes, so its strings are assigned over and over
    // instead of a new row being built each time.
    odbc::BoundRow row(binding);
    const std::vector<odbc::BoundColumn> &columns = binding->columns();
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        sqliteCheck(sqlite3_prepare_v2(db, kSelect, -1, &statement, nullptr), db);
        int rows = 0;
        qint64 check = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < int(columns.size()); ++i) {
                const odbc::BoundColumn &column = columns[size_t(i)];
                // Binding ordinals count from 1, SQLite columns from 0.
                const int c = column.ordinal - 1;
                odbc::BoundField &field = row.fieldAt(i);
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    // Only the status changes; the field keeps the value of an earlier record, so
                    // the status has to be looked at before the value.
                    field.status = odbc::FieldStatus::Null;
                    continue;
                }
                // Set again for each record, because the reused field may still be marked Null or
                // Truncated.
                field.status = odbc::FieldStatus::Ok;
                switch (column.kind) {
                case odbc::FieldKind::Text: {
                    // Copies the text, which is needed because SQLite's pointer is valid only
                    // until the next step.
                    field.text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                                   sqlite3_column_bytes(statement, c));
                    // A width of 0 means no limit. The length is counted in QString characters
                    // after decoding, not in UTF-8 bytes.
                    if (column.width > 0 && field.text.size() > column.width) {
                        field.text.truncate(column.width);
                        field.status = odbc::FieldStatus::Truncated;
                    }
                    break;
                }
                case odbc::FieldKind::Integer: field.integer = sqlite3_column_int(statement, c); break;
                case odbc::FieldKind::Double: field.number = sqlite3_column_double(statement, c); break;
                // Flags are stored as integers, and anything but 0 counts as true.
                case odbc::FieldKind::Flag: field.flag = sqlite3_column_int(statement, c) != 0; break;
                case odbc::FieldKind::DateTime: {
                    // Expects the form "2024-01-02 08:00:00", with its parts at offsets 0, 5, 8,
                    // 11, 14 and 17.
                    const unsigned char *t = sqlite3_column_text(statement, c);
                    field.date =
                        sqlite3_column_bytes(statement, c) >= 19
                            ? core::OleDateTime::fromParts(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2),
                                                           digits(t, 11, 2), digits(t, 14, 2), digits(t, 17, 2))
                            : core::OleDateTime::invalid();
                    break;
                }
                }
            }
            // Reads two fields back by name, exactly as the recordset benchmark does, so both pay
            // for the same lookups and the filled row counts as used.
            check += row.integer("osta") + row.text("orno").size();
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(check);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The recordset layer as the loaders use it: one query, every row filled into the binding's row.
void BM_RecordsetWithBinding(benchmark::State &state)
{
    // Connected before the loop, like the open calls of the bare loops, so the timing covers the
    // query and its rows.
    odbc::Connection connection = odbc::Connection::openConnectionString(
        QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(QString::fromStdString(ordersFile().path())));
    const auto binding = serviceOrderBinding();
    for (auto _ : state) {
        // Runs the query from its text in each pass, the counterpart of preparing the statement in
        // the bare loops.
        odbc::Recordset recordset = connection.query(QString::fromLatin1(kSelect), binding);
        int rows = 0;
        qint64 check = 0;
        while (recordset.next()) {
            const odbc::BoundRow &row = recordset.row();
            check += row.integer("osta") + row.text("orno").size();
            ++rows;
        }
        // Fails the benchmark if the recordset ended early or returned extra rows, by the same
        // rule as in the bare loops.
        if (rows != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(check);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Five repetitions give a median that one disturbed run cannot shift much.
BENCHMARK(BM_BareSqliteLoop)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BareSqliteIntoBoundRow)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RecordsetWithBinding)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

// Prints the usual table, then the ratio of the recordset to the bare loops.
int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        // The first baseline shows the cost over raw reading, the second the cost over
        // hand-written code that produces the same Qt values. A baseline left out of the run gives
        // no ratio and no line.
        for (const char *baseline : {"BM_BareSqliteLoop", "BM_BareSqliteIntoBoundRow"})
            if (const auto ratio = times.ratio("BM_RecordsetWithBinding", baseline))
                std::printf("Recordset / %s: %.2f (goal: under 1.5)\n", baseline, *ratio);
    });
}
