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

class PlanningFile
{
public:
    explicit PlanningFile(const std::function<void(sqlite3 *)> &fill);

    const std::string &path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    std::string m_path;
};

} // namespace bench
