/*
 * Builds a SQLite file by running the table script and then the caller's fill function between
 * BEGIN and COMMIT. Failures of the C API become exceptions through sqliteCheck().
 */
#include "bench/planningfile.h"

#include <QFile>

#include <cstdio>
#include <stdexcept>

namespace bench {

void sqliteCheck(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void text(sqlite3_stmt *statement, int index, const char *format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because the buffer ends
    // with this function. Longer text is cut to 63 characters.
    sqlite3_bind_text(statement, index, text, -1, SQLITE_TRANSIENT);
}

PlanningFile::PlanningFile(const std::function<void(sqlite3 *)> &fill)
{
    m_path = m_folder.filePath("planning.db").toStdString();
    sqlite3 *db = nullptr;
    sqliteCheck(sqlite3_open(m_path.c_str(), &db), db);
    // The folder is fixed at build time, so the source tree must still be there when the benchmark
    // runs.
    QFile script(VTX_SOURCE_DIR "/dbcreate/sql/sqlite.sql");
    if (!script.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the table script");
    sqliteCheck(sqlite3_exec(db, script.readAll().constData(), nullptr, nullptr, nullptr), db);
    // Without a transaction each INSERT would be committed to disk on its own, which makes filling
    // many rows slow.
    sqliteCheck(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    fill(db);
    sqliteCheck(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

const PlanningFile &copyTargetPlanning()
{
    static const PlanningFile empty([](sqlite3 *db) {
        sqliteCheck(sqlite3_exec(db,
                                 "INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc200', 127), "
                                 "('tssoc210', 127)",
                                 nullptr, nullptr, nullptr),
                    db);
    });
    return empty;
}

} // namespace bench
