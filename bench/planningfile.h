// A planning database file for the benchmarks: made once from the SQLite table script in a
// temporary folder, then filled with the SQLite C API in one transaction.

#pragma once

#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <string>

namespace bench {

// Throws with SQLite's message unless `rc` reports success, a finished step or a row.
void sqliteCheck(int rc, sqlite3 *db);

// Runs one INSERT statement for each of `count` rows; `bind` binds row i's values.
template<typename Bind>
void fill(sqlite3 *db, const char *insert, int count, Bind bind)
{
    sqlite3_stmt *statement = nullptr;
    sqliteCheck(sqlite3_prepare_v2(db, insert, -1, &statement, nullptr), db);
    for (int i = 0; i < count; ++i) {
        bind(statement, i);
        sqliteCheck(sqlite3_step(statement), db);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

// Binds `value` written with the printf `format` as text.
void text(sqlite3_stmt *statement, int index, const char *format, int value);

class PlanningFile
{
public:
    explicit PlanningFile(const std::function<void(sqlite3 *)> &fill);

    const std::string &path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    std::string m_path;
};

// An empty planning file, made once per process, whose order and activity tables the data copy
// may fill (their `tstables` rows allow every range).
const PlanningFile &copyTargetPlanning();

} // namespace bench
