#pragma once

#include "syncserver/consoletables.h"
#include "syncserver/syncschedule.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace odbc {
class Connection;
}

namespace syncserver {

// The console's work on tstables and the change-log tables, over the console's
// connection. Every value reaches SQL as a bound parameter. Database errors raise
// odbc::DbError.
class TableSettingsStore
{
public:
    explicit TableSettingsStore(odbc::Connection &connection);

    // Reads every tstables row with its schedule (none when its code names no
    // schedule) into the table list. A row whose name is not one of the 19 table
    // codes is skipped; the names skipped are returned for the caller to report.
    QStringList FillTableList(TableList &tables);

    // Writes the entry's auto-synchronize flag, schedule code and filter flag into its
    // row, adding the row (not in use, last copy at the zero day) when there is none.
    void SaveTableSettings(const TableEntry &entry);

    // Marks every table as not in use.
    void ResetTablesInUse();

    // Empties the change logs of orders, activities and assignments, and records a
    // full copy of the three tables finished now (UTC) in tsfullsyncs, so that every
    // board reloads them instead of waiting for changes that are gone. Refused while
    // a copy of one of them holds its in-use mark: the codes in use are returned and
    // nothing is changed; an empty list means the logs were emptied.
    QStringList ClearAuditTables(const QDateTime &nowUtc);

    // The tables whose change logs "Clear Audit Tables" empties.
    static const QStringList &AuditedTables();

private:
    odbc::Connection &m_connection;
};

// The rows of tssyncschedule, over a connection of the console or the editor.
// Codes and times travel as bound parameters; times of day are stored as times.
class ScheduleStore
{
public:
    explicit ScheduleStore(odbc::Connection &connection);

    // Every schedule code in code order.
    QStringList ScheduleCodes();

    // The schedule of a code; nothing when it has no row.
    std::optional<ScheduleRecord> ReadSchedule(const QString &code);

    // Adds a schedule with the editor's starting values (every day, first and last
    // sync at `timeOfDay`, full-table methods, no repeat) unless the code has a row.
    // Returns whether a row was added.
    bool InsertSchedule(const QString &code, const QString &description, const QTime &timeOfDay);

    // Writes every field of the record into the row of its code (the description
    // trimmed). Returns false, writing nothing, when the code has no row.
    bool UpdateSchedule(const ScheduleRecord &schedule);

private:
    odbc::Connection &m_connection;
};

} // namespace syncserver
