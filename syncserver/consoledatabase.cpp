/*
 * Reads and writes the synchronization settings held in the database: the options of each table,
 * and the schedules that tables refer to by code. Both stores work on the connection they are
 * given. ScheduleFromRow() builds the schedule record for the table list as well as for a single
 * schedule, so both treat NULL alike. Clearing the audit tables runs in a transaction, because its
 * check, deletes and time stamps belong together.
 */
#include "syncserver/consoledatabase.h"

#include "platform/core/oledatetime.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/recordset.h"
#include "platform/odbc/statement.h"

namespace syncserver {

namespace {

using odbc::Dialect;

qint32 IntegerOrZero(odbc::Recordset &rows, std::string_view column)
{
    const odbc::Field<qint32> field = rows.integer(column);
    // NULL counts as 0, so an unset flag reads as false and an unset interval as 0.
    return field.isNull() ? 0 : field.value;
}

QTime TimeOrMidnight(odbc::Recordset &rows, std::string_view column)
{
    const odbc::Field<QString> field = rows.text(column);
    const QTime time = field.isNull() ? QTime() : ParseTimeOfDay(field.value);
    // NULL and text that does not parse both end as 00:00, so a schedule record never gets an
    // invalid time from here.
    return time.isValid() ? time : QTime(0, 0);
}

// The schedule columns of the current row (tssyncschedule's own, or joined).
ScheduleRecord ScheduleFromRow(odbc::Recordset &rows)
{
    ScheduleRecord schedule;
    schedule.code = rows.text("csch").value;
    schedule.description = rows.text("dsca").value;
    schedule.recurrenceType = static_cast<std::int16_t>(IntegerOrZero(rows, "rtyp"));
    schedule.startTime = TimeOrMidnight(rows, "sttm");
    // Any non-zero method code reads as true; UpdateSchedule() turns the flag back into one of the
    // ScheduleCodes values.
    schedule.startMethod = IntegerOrZero(rows, "smet") != 0;
    schedule.repeatInterval = IntegerOrZero(rows, "rint");
    schedule.intervalUnit = static_cast<std::int16_t>(IntegerOrZero(rows, "rinu"));
    // Derived from the two values read just above, so it must come after them. It is not stored:
    // UpdateSchedule() writes only the interval and its unit.
    schedule.repeatMinutes = RepeatMinutes(schedule.repeatInterval, schedule.intervalUnit);
    schedule.repeatMethod = IntegerOrZero(rows, "rmet") != 0;
    schedule.endTime = TimeOrMidnight(rows, "entm");
    schedule.endMethod = IntegerOrZero(rows, "emet") != 0;
    return schedule;
}

QString TimeValue(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

TableSettingsStore::TableSettingsStore(odbc::Connection &connection) : m_connection(connection)
{
}

QStringList TableSettingsStore::FillTableList(TableList &tables)
{
    // The outer join keeps tables that have no schedule. a.csch is not selected, so "csch" in the
    // result is the schedule's own column: it is NULL when the table names no schedule, and also
    // when it names one that does not exist.
    odbc::Recordset rows =
        m_connection.query(QStringLiteral("SELECT a.tablename, a.reqd, a.lutm, a.filterflag, b.* "
                                          "FROM tstables a LEFT OUTER JOIN tssyncschedule b ON a.csch = b.csch"),
                           Dialect::Native);
    QStringList skipped;
    while (rows.next()) {
        const QString name = rows.text("tablename").value;
        const int id = dbschema::TableIdFromCode(name);
        // The name has no table id: it is handed back to the caller and gets no entry in the list.
        if (id == 0) {
            skipped << name;
            continue;
        }
        // Fills the entry in place. A table without a row in tstables is not touched and keeps
        // what its entry held.
        TableEntry &entry = tables[id];
        entry.autoSynchronize = IntegerOrZero(rows, "reqd") != 0;
        entry.filterFlag = IntegerOrZero(rows, "filterflag");
        const odbc::Field<core::OleDateTime> lastCopy = rows.dateTime("lutm");
        // A NULL copy time leaves the entry's earlier value in place.
        if (!lastCopy.isNull())
            entry.lastCopyTime = lastCopy.value.toLocal();
        // Both schedule members are reset, or a refill would keep the schedule of an earlier read.
        if (rows.text("csch").isNull()) {
            entry.scheduleCode.clear();
            entry.schedule = ScheduleRecord{};
        } else {
            entry.schedule = ScheduleFromRow(rows);
            entry.scheduleCode = entry.schedule.code;
        }
    }
    return skipped;
}

void TableSettingsStore::SaveTableSettings(const TableEntry &entry)
{
    // Update first, insert only when no row was changed. The UPDATE leaves lutm and in_use alone,
    // so saving the settings of a known table does not lose its last copy time.
    odbc::Statement update = m_connection.prepare(
        QStringLiteral("UPDATE tstables SET reqd = ?, csch = ?, filterflag = ? WHERE tablename = ?"), Dialect::Native);
    update.bindInteger(1, entry.autoSynchronize ? 1 : 0);
    update.bindText(2, entry.scheduleCode);
    update.bindInteger(3, entry.filterFlag);
    update.bindText(4, entry.code);
    if (update.execute() > 0)
        return;
    odbc::Statement insert = m_connection.prepare(
        QStringLiteral(
            "INSERT INTO tstables (tablename, reqd, lutm, filterflag, csch, in_use) VALUES (?, ?, ?, ?, ?, 0)"),
        Dialect::Native);
    insert.bindText(1, entry.code);
    insert.bindInteger(2, entry.autoSynchronize ? 1 : 0);
    insert.bindDateTime(3, core::OleDateTime()); // the zero day: never copied
    insert.bindInteger(4, entry.filterFlag);
    insert.bindText(5, entry.scheduleCode);
    insert.execute();
}

void TableSettingsStore::ResetTablesInUse()
{
    // Without a WHERE clause this clears the mark of every table. A mark left on an audited table
    // would make ClearAuditTables() refuse its work.
    m_connection.execute(QStringLiteral("UPDATE tstables SET in_use = 0"), Dialect::Native);
}

const QStringList &TableSettingsStore::AuditedTables()
{
    // ClearAuditTables() depends on this list twice: its query has exactly three placeholders for
    // the codes, and each code with "_audit" appended must name a table.
    static const QStringList tables{QStringLiteral("tssoc200"), QStringLiteral("tssoc210"), QStringLiteral("tssoc206")};
    return tables;
}

QStringList TableSettingsStore::ClearAuditTables(const QDateTime &nowUtc)
{
    // Opened before the check, so that the check and the changes share one transaction.
    odbc::Transaction transaction(m_connection);
    odbc::Statement inUse = m_connection.prepare(
        QStringLiteral(
            "SELECT tablename FROM tstables WHERE in_use <> 0 AND tablename IN (?, ?, ?) ORDER BY tablename"),
        Dialect::Native);
    // Parameters count from 1, the list from 0.
    for (int i = 0; i < AuditedTables().size(); ++i)
        inUse.bindText(i + 1, AuditedTables()[i]);
    QStringList busy;
    odbc::Recordset rows = inUse.query();
    while (rows.next())
        busy << rows.text(1).value;
    // One busy table stops the whole operation. Nothing has been changed by then, so leaving
    // without a commit loses nothing.
    if (!busy.isEmpty())
        return busy;

    odbc::Statement stamp = m_connection.prepare(
        QStringLiteral("UPDATE tsfullsyncs SET starttime = ?, finishtime = ? WHERE tablename = ?"), Dialect::Native);
    odbc::Statement addStamp = m_connection.prepare(
        QStringLiteral("INSERT INTO tsfullsyncs (tablename, starttime, finishtime) VALUES (?, ?, ?)"), Dialect::Native);
    const QDateTime now = nowUtc.toUTC();
    // Built from whole seconds in UTC: 10:15:30.750 is stored as 10:15:30. The stamp is taken
    // once, so all the tables get the same time, as both start and finish.
    const core::OleDateTime stampTime =
        core::OleDateTime::fromParts(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                                     now.time().minute(), now.time().second());
    for (const QString &table : AuditedTables()) {
        // The table codes are this program's own constants.
        m_connection.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral("_audit"), Dialect::Native);
        // The table code is the third parameter here but the first in the INSERT below, as the two
        // statements order their columns differently.
        stamp.bindDateTime(1, stampTime);
        stamp.bindDateTime(2, stampTime);
        stamp.bindText(3, table);
        // No row was changed, so this table has no stamp yet and gets its first one.
        if (stamp.execute() == 0) {
            addStamp.bindText(1, table);
            addStamp.bindDateTime(2, stampTime);
            addStamp.bindDateTime(3, stampTime);
            addStamp.execute();
        }
    }
    // The deletes and stamps become permanent together here. The empty list returned next tells
    // the caller that no table was busy.
    transaction.commit();
    return {};
}

ScheduleStore::ScheduleStore(odbc::Connection &connection) : m_connection(connection)
{
}

QStringList ScheduleStore::ScheduleCodes()
{
    odbc::Recordset rows =
        m_connection.query(QStringLiteral("SELECT csch FROM tssyncschedule ORDER BY csch"), Dialect::Native);
    QStringList codes;
    while (rows.next())
        codes << rows.text(1).value;
    return codes;
}

std::optional<ScheduleRecord> ScheduleStore::ReadSchedule(const QString &code)
{
    // The columns are later read by name, so their order in the table does not matter to SELECT *.
    odbc::Statement read =
        m_connection.prepare(QStringLiteral("SELECT * FROM tssyncschedule WHERE csch = ?"), Dialect::Native);
    read.bindText(1, code);
    odbc::Recordset rows = read.query();
    if (!rows.next())
        return std::nullopt;
    return ScheduleFromRow(rows);
}

bool ScheduleStore::InsertSchedule(const QString &code, const QString &description, const QTime &timeOfDay)
{
    // An existing code is refused, never overwritten; changing a schedule is the task of
    // UpdateSchedule().
    if (ReadSchedule(code))
        return false;
    // The zeros in the statement set the repeat interval to 0 and the three method columns to 0,
    // which ScheduleFromRow() reads back as false.
    odbc::Statement insert = m_connection.prepare(
        QStringLiteral("INSERT INTO tssyncschedule (csch, dsca, rtyp, sttm, smet, rint, rinu, rmet, entm, emet) "
                       "VALUES (?, ?, ?, ?, 0, 0, ?, 0, ?, 0)"),
        Dialect::Native);
    // Seconds are dropped: 08:30:45 becomes 08:30:00. The same minute serves as start and end
    // time.
    const QTime minute(timeOfDay.hour(), timeOfDay.minute());
    insert.bindText(1, code);
    insert.bindText(2, description);
    insert.bindInteger(3, DayCode::kEveryday);
    insert.bindText(4, TimeValue(minute));
    insert.bindInteger(5, ScheduleCodes::kMinutes);
    insert.bindText(6, TimeValue(minute));
    insert.execute();
    return true;
}

bool ScheduleStore::UpdateSchedule(const ScheduleRecord &schedule)
{
    // The parameters are numbered in the order of the SET list, with the code last because it
    // selects the row. A schedule's code therefore cannot be changed through this method.
    odbc::Statement update = m_connection.prepare(
        QStringLiteral("UPDATE tssyncschedule SET dsca = ?, sttm = ?, smet = ?, rint = ?, rinu = ?, rmet = ?, "
                       "entm = ?, emet = ?, rtyp = ? WHERE csch = ?"),
        Dialect::Native);
    update.bindText(1, schedule.description.trimmed());
    // Times are stored as text to the second; unlike InsertSchedule(), this keeps the seconds.
    update.bindText(2, TimeValue(schedule.startTime));
    update.bindInteger(3, schedule.startMethod ? ScheduleCodes::kChangedData : ScheduleCodes::kFullTable);
    update.bindInteger(4, schedule.repeatInterval);
    update.bindInteger(5, schedule.intervalUnit);
    update.bindInteger(6, schedule.repeatMethod ? ScheduleCodes::kChangedData : ScheduleCodes::kFullTable);
    update.bindText(7, TimeValue(schedule.endTime));
    update.bindInteger(8, schedule.endMethod ? ScheduleCodes::kChangedData : ScheduleCodes::kFullTable);
    update.bindInteger(9, schedule.recurrenceType);
    update.bindText(10, schedule.code);
    // False means that no row was changed; a missing schedule is not inserted.
    return update.execute() > 0;
}

} // namespace syncserver
