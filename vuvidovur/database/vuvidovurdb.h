#pragma once

#include "platform/core/oledatetime.h"
#include "platform/odbc/boundrow.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/recordset.h"
#include "platform/odbc/statement.h"
#include "vuvidovur/database/changelogsql.h"
#include "vuvidovur/database/errorlog.h"
#include "vuvidovur/database/keytextlist.h"
#include "vuvidovur/database/ordersql.h"
#include "vuvidovur/database/rowreader.h"
#include "vuvidovur/database/sqldialect.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/audit.h"
#include "vuvidovur/records/calendarline.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/filter.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/reference.h"
#include "vuvidovur/records/serviceorder.h"
#include "vuvidovur/records/usersettings.h"

// The names of the board's classes, methods and members in vuvidovur::records, ::database,
// ::links, ::resources and ::board are the design's own and stay as they are, spellings included
// (LaodServiceEmployees, LaodServiceActivities, GetPreferrredEngineerForOrder,
// LoadServiceCentersofEngineers): error-log tags, documents and the other programs know them by
// these names. Do not correct them.
namespace vuvidovur::database {

// The planning board's only way into the local planning database: one connection, the SQL
// dialect of the database type, the error log and the address cache of the per-row completion.
//
// Every reading or writing method builds its SQL text by the dialect's literal rules, runs it,
// appends what it read to the caller's list (without emptying it) and returns 1. A database
// error (odbc::DbError, nothing else) is caught: nothing is shown, one line tagged with the
// method's name goes to errlog.txt, and the method returns 0; rows appended before the error
// stay in the list. Type 1 text runs through the connection's T-SQL bridge; type 2 (Oracle) text
// is built but cannot run here, as no Oracle engine is reachable: running it is a database
// error. The per-row completion's plain statements run on either type.
class CVuvidovurDb
{
public:
    explicit CVuvidovurDb(ErrorLog errorLog = ErrorLog());

    // --- Connection and dialect ---

    // Opens the data source with login and password (never logged or kept). A ';', '=' or brace
    // in the DSN or login is refused by the connection layer; the password cannot add attributes.
    bool OpenCommunication(const QString &login, const QString &password, const QString &dsn, const QString &database);
    // Takes an already open connection (DSN-less connections of tools and tests).
    void AttachConnection(odbc::Connection connection);
    odbc::Connection &Connection() { return m_connection; }

    // The database type is kept once, as the dialect it selects.
    void SetDbType(int dbType) { m_dialect = SqlDialect::forType(dbType); }
    int DbType() const { return m_dialect.dbType(); }
    const SqlDialect &Dialect() const { return m_dialect; }

    // Selects the database or schema when one is named, and on type 1 switches ANSI warnings off.
    bool ChangeSettingsForDatabase(const QString &database);
    bool GetCompany(int &company);

    const ErrorLog &ErrorLogFile() const { return m_errorLog; }
    // The text of the last database error caught and logged (empty before the first), for a
    // caller that tells the dispatcher why something could not be read.
    const QString &LastErrorText() const { return m_lastErrorText; }

    // --- Reference data ---

    int LoadServiceTypes(records::CServiceTypeList &list);
    int LoadPriorityTimeScales(records::CPriorityTimeScaleList &list);
    int LoadResponseTimes(records::CResponseTimeList &list);
    int LoadSkills(records::CSkillList &list);
    // Logged as "LoadAvailability Type".
    int LoadAvailabilityType(records::CCodeDescList &list);
    int LoadConfigurations(const records::UserSettingsRec &settings, records::CConfigurationList &list);
    int LoadObjects(const records::UserSettingsRec &settings, const records::ConfigurationRec &configuration,
                    records::CObjectList &list);
    int LoadServiceCenters(records::CServiceCenterList &list);
    int LoadServiceAreas(records::CServiceAreaList &list);
    int LoadServiceCentersofEngineers(QStringList &centres, const QString &order);
    int LaodServiceEmployees(const records::UserSettingsRec &settings, records::CEmployeeList &list,
                             const core::OleDateTime &windowStart, const core::OleDateTime &windowEnd);

    // --- Orders and activities ---
    // The selection kind (30 for the queues, 10 for the planned orders) does not change the
    // statement; it is kept for the callers that pass it.

    int LoadServiceOrders(int kind, const records::UserSettingsRec &settings, records::CServiceOrderList &list,
                          const core::OleDateTime &from, const core::OleDateTime &to);
    int LoadServiceOrdersByConfiguration(int kind, const records::UserSettingsRec &settings,
                                         records::CServiceOrderList &list, const core::OleDateTime &from,
                                         const core::OleDateTime &to);
    // `scope` is the main frame's view type and, for the activities-by-order view, its order.
    int LaodServiceActivities(int kind, const records::UserSettingsRec &settings, records::CActivityList &list,
                              const core::OleDateTime &from, const core::OleDateTime &to,
                              const ActivityViewScope &scope);
    int LoadServiceActivitiesByObjects(const records::UserSettingsRec &settings,
                                       const records::ConfigurationRec &configuration, records::CActivityList &list,
                                       const core::OleDateTime &from, const core::OleDateTime &to);
    int LoadAssignedServiceOrders(const records::EmployeeRec &engineer, const records::UserSettingsRec &settings,
                                  records::CServiceOrderList &list, const core::OleDateTime &from,
                                  const core::OleDateTime &to);
    int LoadAssignedServiceActivities(const records::EmployeeRec &engineer, const records::UserSettingsRec &settings,
                                      records::CActivityList &list, const core::OleDateTime &from,
                                      const core::OleDateTime &to);
    // The assigned orders (assignment lines) of every engineer of `engineers`, by engineer code,
    // each engineer's in the order of the single-engineer loaders: the rows of an engineer view.
    // One statement for all of them.
    using OrdersByEngineer = QHash<QString, records::CServiceOrderList>;
    using ActivitiesByEngineer = QHash<QString, records::CActivityList>;
    int LoadAssignedServiceOrdersOfEngineers(const records::CEmployeeList &engineers,
                                             const records::UserSettingsRec &settings, OrdersByEngineer &lists,
                                             const core::OleDateTime &from, const core::OleDateTime &to);
    int LoadAssignedServiceActivitiesOfEngineers(const records::CEmployeeList &engineers,
                                                 const records::UserSettingsRec &settings, ActivitiesByEngineer &lists,
                                                 const core::OleDateTime &from, const core::OleDateTime &to);

    // --- Planned activities and calendars ---

    int LoadSPCPlans(const records::UserSettingsRec &settings, records::CPlannedActivityList &list,
                     const core::OleDateTime &from, const core::OleDateTime &to);
    int LoadSPCPlansByObjects(const records::UserSettingsRec &settings, const records::ConfigurationRec &configuration,
                              records::CPlannedActivityList &list, const core::OleDateTime &from,
                              const core::OleDateTime &to);
    int LoadCalendarLines(const QString &calendar, const records::UserSettingsRec &settings,
                          records::CCalendarLineList &list, const core::OleDateTime &from, const core::OleDateTime &to);
    // The calendar of every service centre that has one, by centre code (both without trailing
    // blanks): the calendar an engineer without one of his own works by.
    int LoadServiceCenterCalendars(QHash<QString, QString> &calendars);

    // --- Single-record lookups ---

    int GetPreferrredEngineerForOrder(const records::ServiceOrderRec &order, QString &name);
    int GetPreferredEngineerForActivity(const records::ActivityRec &activity, QString &name);
    int GetActivitiesForOrder(const records::ServiceOrderRec &order, QString &lines);
    int GetSkillCountOfEngineer(const records::UserSettingsRec &settings, const records::EmployeeRec &engineer,
                                int &count);
    int GetOrder(records::ServiceOrderRec &order);
    int LoadAssignedOrder(records::ServiceOrderRec &order);
    int GetObjectDesc(const records::ActivityRec &activity, QString &description);
    int GetConfigurationDesc(const QString &configuration, QString &description);
    // The descriptions of every configuration by code and of every object by ObjectKey, each
    // table read in one go (an object without a description is left out).
    int LoadConfigurationDescriptions(QHash<QString, QString> &descriptions);
    int LoadObjectDescriptions(QHash<QString, QString> &descriptions);
    int GetActivitySpecificEngineer(const records::ActivityRec &activity, QString &name);
    int GetEngineerFromOrder(const records::ActivityRec &activity, QString &name);
    int LoadActivity(records::ActivityRec &activity);

    // --- Per-row completion (type 2 rows) ---

    // The completion modes: everything, or (orders) the engineer names only and (activities)
    // everything but the assignment line.
    static constexpr int FullCompletion = 1;
    static constexpr int PartialCompletion = 2;

    // Mode 1: address, configuration description and engineer names; mode 2: the engineer
    // names only; any other mode changes nothing.
    int GetRemainingOrderFields(records::ServiceOrderRec &order, int mode);
    // Mode 1: everything including the assignment line; mode 2: all but the assignment line.
    int GetRemainingActyFields(records::ActivityRec &activity, int mode);
    int GetAddressDetails(const QString &code, KeyTextRec &address);
    const CKeyTextList &AddressCache() const { return m_keyTextCache; }

    // ===== Planning writes, change detection, user settings and filters =====
    // Each planning write runs with its change-log rows in one transaction: a failure leaves
    // neither. A write to a row that does not exist fails and writes no change-log row. Every
    // write refuses a text longer than its column (counted in characters) as a database error
    // naming the column, before anything is written.

    // --- Orders, activities and planned activities ---

    // What became of a change the dispatcher made on an order or activity as read earlier.
    enum class ChangeResult {
        Failed = 0, // a database error (logged), or the row no longer exists
        Applied = 1, // written with its change-log row, or nothing differed from the read
        ChangedSinceRead = 2, // another writer changed a field of this change since it was read:
                              // nothing written; read the record again and redo the change
    };

    // The whole order or activity as the ERP system hands it over: every planning column is
    // written. A change the board makes on a record it read goes through the overloads below.
    bool Update(const records::ServiceOrderRec &order);
    // The activity, then the planned times of its assignment lines (their outcome does not
    // change the result).
    bool Update(const records::ActivityRec &activity);
    // A change made on a record as read earlier (`asRead`, the record as the board read it):
    // only the fields in which `order`/`activity` differs from `asRead` are written, and only
    // while each of them still holds the value read, so that two boards changing one order or
    // activity never undo each other's change. The planned start and finish count as one
    // field. An applied activity change that moved the planned times gives them to every
    // assignment line of the activity, as Update(ActivityRec) does.
    ChangeResult Update(const records::ServiceOrderRec &order, const records::ServiceOrderRec &asRead);
    ChangeResult Update(const records::ActivityRec &activity, const records::ActivityRec &asRead);
    // The record that `readSource` reads elsewhere (the ERP) written over the row as it stands:
    // the row is read and held, its other writers waiting, until the write is committed, so no
    // change can reach it while the record is read. A compare-and-set after a read without the
    // hold cannot tell a field changed and changed back meanwhile from one left alone, and would
    // write an older record over the newer one. `readSource` fills the record over a copy of the
    // row; when it returns false nothing is written (Failed). Only the fields that differ from
    // the row are written, with the change-log row; an activity whose planned times moved gives
    // them to its assignment lines. `key` names the row (order number; and activity line).
    ChangeResult UpdateHeld(const records::ServiceOrderRec &key,
                            const std::function<bool(records::ServiceOrderRec &)> &readSource);
    ChangeResult UpdateHeld(const records::ActivityRec &key, const std::function<bool(records::ActivityRec &)> &readSource);
    // Every assignment line of the activity takes the record's assignment planned start and
    // finish, each with its change-log row.
    bool UpdateActivityAssignmentsTimes(const records::ActivityRec &activity);
    // Writes the argument's status, earliest start, planned start and finish and latest finish
    // into the stored activity (its other fields stay as stored); false when it does not exist.
    bool GetAndUpdate(const records::ActivityRec &activity);
    bool UpdateInterrupt(const records::ServiceOrderRec &order, int interrupted);
    // Writes no change-log row; false when the planned activity does not exist.
    bool Update(const records::PlannedActivityRec &plan);
    // 1 and the first line's number in the record's asln, or 0 when the activity has no line.
    int LoadAssignmentLine(records::ActivityRec &activity);

    // --- Assignment lines ---

    // Updates the record's line (and gives every line of the activity its planned times), or
    // inserts it.
    int GetAndUpdateAssignments(const records::ActivityRec &line);
    // Sets the engineer and activity of a line named by order and line number, or inserts it
    // with the activity's planned start and finish (NULL when the activity is not known).
    int GetAndUpdate(const QString &orno, qint32 asln, qint32 acln, const QString &emno);
    bool Delete(const records::ActivityRec &line);
    // Activity line 0 or less: every line of the order.
    bool DeleteAllAssignments(const QString &orno, qint32 acln);
    int DeleteEngineer(const QString &orno, qint32 acln, const QString &emno);

    // --- Change detection ---

    // 1 while a copy of the table runs; 0 otherwise, also for an unknown table (logged).
    int CheckInUse(const QString &table);
    // 1 when the change logs can tell what changed since the last refresh (local time); 0 when
    // a full copy (mode 1: of tssoc200; any other mode: of any table) runs or finished since.
    int CheckLogTableForChangedData(int mode, const core::OleDateTime &lastRefresh);
    // The change-log rows written after `since` (local time), oldest first; activity rows and
    // then assignment-line rows, both carrying order and activity line.
    int GetOrderAuditList(records::CAuditList &list, const core::OleDateTime &since);
    int GetActivityAuditList(records::CAuditList &list, const core::OleDateTime &since);
    int GetInterruptionFromOrder(const QString &orno);
    // The orders and activities changed at or after `since` of the listed engineers, within the
    // settings' status selection and window. No status or no engineer: nothing, result 1.
    int GetLatestOrders(records::CServiceOrderList &list, const records::UserSettingsRec &settings,
                        const core::OleDateTime &since, const QStringList &engineers);
    int GetLatestActivities(records::CActivityList &list, const records::UserSettingsRec &settings,
                            const core::OleDateTime &since, const QStringList &engineers);

    // --- User settings ---

    int LoadSettingCodeList(QStringList &codes);
    // A code missing from any of the three tables leaves the record as it was (result 1).
    int LoadSettingCodeDetails(const QString &code, records::UserSettingsRec &settings);
    // A failure after the first table takes the code's rows away again.
    bool Insert(const records::UserSettingsRec &settings);
    // All columns; true also when no row has the code.
    bool Update(const records::UserSettingsRec &settings);
    // The six tooltip-field columns (logged as "Update").
    int UpdateTooltipFields(const records::UserSettingsRec &settings);
    bool Delete(const QString &code);
    // Catches nothing: a database error reaches the caller.
    bool RemoveSettingCode(const records::UserSettingsRec &settings);

    // --- List filters ---

    static constexpr int FilterWritten = 0;
    static constexpr int FilterNameTaken = -1;
    static constexpr int FilterNotWritten = -2;

    // Empties the list first.
    int LoadFilters(const records::UserSettingsRec &settings, records::CFilterList &list, int viewType);
    int LoadFilterConditions(const records::FilterRec &filter, records::CFilterConditionList &list);
    // Stores the name trimmed; a new filter gets its id. FilterNameTaken when a new filter's
    // name is in use for the code and view type (or cannot be checked).
    int InsertUpdateFilter(const QString &code, int viewType, records::FilterRec &filter, bool isNew);
    // Non-zero when the name (as typed) is in use for the code and view type, or after an error.
    int AnotherFilterWithSameNameExists(const QString &code, int viewType, const QString &name);
    int DeleteFilterAndConditions(const records::FilterRec &filter);
    // Replaces the filter's conditions.
    int UpdateFilterConditions(const records::FilterRec &filter, records::CFilterConditionList conditions);

    // ===== end of planning writes, change detection, user settings and filters =====

private:
    // Whether a statement's text depends on the dialect (and so cannot run on type 2 here) or is
    // plain SQL that every engine runs as written.
    enum class SqlKind { Dialect, Plain };

    // How the connection takes a statement of this kind; DbError when it cannot run here.
    odbc::Dialect RunnableDialect(SqlKind kind) const;
    odbc::Recordset Query(const QString &sql, SqlKind kind = SqlKind::Dialect);
    // A statement with '?' parameters that runs again and again with other values: prepared once
    // on the connection (the engine plans it once) and kept with the last few others.
    odbc::Statement &Prepared(const QString &sql);
    void Execute(const QString &sql, SqlKind kind = SqlKind::Dialect);

    // Runs `body`; a database error is logged under `tag` and gives 0.
    template<typename Body>
    int Guarded(const QString &tag, Body &&body);
    // Builds a reading statement with `buildSql` and hands it to `read`, unless nothing is
    // selected (an empty statement); a database error is logged under `tag` and gives 0.
    template<typename BuildSql, typename Read>
    int LoadSelected(const QString &tag, BuildSql &&buildSql, Read &&read);
    // Runs a reading statement and appends one record per row, filled from the bound row.
    template<typename Rec, typename List>
    int LoadRecords(const QString &tag, const QString &sql, const std::shared_ptr<const odbc::Binding> &binding,
                    List &list);
    // Runs a reading statement and hands every row, as bound, to `fill`.
    template<typename Fill>
    void ReadRows(const QString &sql, const std::shared_ptr<const odbc::Binding> &binding, Fill &&fill,
                  SqlKind kind = SqlKind::Dialect);
    // Runs a statement of orders and appends them: joined in one row on SQL Server, completed row
    // by row elsewhere.
    void ReadCompletedOrders(const QString &sql, records::CServiceOrderList &list);
    // Runs a statement of orders by their named columns and appends them.
    void ReadNamedOrders(const QString &sql, records::CServiceOrderList &list);
    // Runs a statement of assigned activities (activity and assignment-line columns) and hands
    // each to `keep`: joined in one row on SQL Server, completed row by row elsewhere.
    void ReadAssignedActivities(const QString &sql, const std::function<void(records::ActivityRec &&)> &keep);

    // The address texts of a location address code, read once and cached.
    KeyTextRec CachedAddress(const QString &code);
    KeyTextRec DirectAddress(const QString &code);
    struct EngineerNames;
    EngineerNames ConfigurationEngineers(const QString &configuration);
    QString EngineerName(const QString &engineer);
    QString ObjectEngineerName(const QString &configuration, const QString &object, int sequence);

    odbc::Connection m_connection;
    SqlDialect m_dialect;
    ErrorLog m_errorLog;
    QString m_lastErrorText;
    CKeyTextList m_keyTextCache;
    std::map<QString, odbc::Statement> m_prepared;

    // ===== Helpers of the planning writes and change detection =====
    // Runs `body` in a transaction, committed when it returns non-zero; a database error rolls
    // back, is logged under `tag` and gives 0.
    template<typename Body>
    int GuardedWrite(const QString &tag, Body &&body);
    // Runs a write; the number of rows it changed.
    qint64 ExecuteWrite(const QString &sql);
    void WriteChangeLog(const changelogsql::ChangeLogKey &key, QChar action, const QString &utcTime);
    std::vector<changelogsql::ChangeLogKey> ReadAssignmentLineKeys(const QString &sql);
    void WriteAssignmentTimes(const records::ActivityRec &activity);
    // Inside a write's transaction: runs an UPDATE and, when it changed a row, the change-log
    // row of `key`; 1 when it changed one, else 0.
    int UpdateLogged(const QString &update, const changelogsql::ChangeLogKey &key);
    // Runs the activity's UPDATE that `buildUpdate` makes, with its change-log row, in one
    // transaction; when it changed the row the assignment lines take the activity's times.
    using ActivityUpdateSql = QString (*)(const SqlDialect &, const records::ActivityRec &);
    bool UpdateActivity(const QString &tag, const records::ActivityRec &activity, ActivityUpdateSql buildUpdate);
    // Gives every assignment line of the activity the activity's planned start and finish.
    void GiveLinesActivityTimes(const records::ActivityRec &activity);
    // Inside a write's transaction: runs a change statement (compare-and-set; empty when nothing
    // changed) and the change-log row of `key`; `rowQuery` tells a row that changed since it
    // was read from one that is gone.
    ChangeResult WriteChange(const QString &change, const QString &rowQuery, const changelogsql::ChangeLogKey &key);
    int DeleteLines(const QString &tag, const QString &condition);
    // Inside a write's transaction: the keys of the lines that `condition` names, and their
    // deletion with a change-log row each.
    std::vector<changelogsql::ChangeLogKey> LineKeys(const QString &condition);
    void DeleteLinesLogged(const QString &condition, const QString &changeTime);
    void ReadChangeLog(const QString &table, const QString &since, records::CAuditList &list);
    void ReadChangeLogRows(const QString &sql, bool byActivity, records::CAuditList &list);
};

template<typename Body>
int CVuvidovurDb::Guarded(const QString &tag, Body &&body)
{
    try {
        return body();
    } catch (const odbc::DbError &error) {
        m_lastErrorText = error.text();
        m_errorLog.Append(tag, m_lastErrorText);
        return 0;
    }
}

template<typename Fill>
void CVuvidovurDb::ReadRows(const QString &sql, const std::shared_ptr<const odbc::Binding> &binding, Fill &&fill,
                            SqlKind kind)
{
    odbc::Recordset recordset = Query(sql, kind);
    RowReader reader(recordset, binding);
    while (reader.next())
        fill(reader.row());
}

template<typename BuildSql, typename Read>
int CVuvidovurDb::LoadSelected(const QString &tag, BuildSql &&buildSql, Read &&read)
{
    return Guarded(tag, [&] {
        const QString sql = buildSql();
        if (!sql.isEmpty())
            read(sql);
        return 1;
    });
}

template<typename Rec, typename List>
int CVuvidovurDb::LoadRecords(const QString &tag, const QString &sql,
                              const std::shared_ptr<const odbc::Binding> &binding, List &list)
{
    return LoadSelected(
        tag, [&] { return sql; },
        [&](const QString &statement) {
            ReadRows(statement, binding, [&](const odbc::BoundRow &row) {
                Rec record;
                record.FillFromBinding(row);
                list.Add(std::move(record));
            });
        });
}

template<typename Body>
int CVuvidovurDb::GuardedWrite(const QString &tag, Body &&body)
{
    return Guarded(tag, [&] {
        odbc::Transaction transaction(m_connection);
        const int result = body();
        if (result)
            transaction.commit();
        return result;
    });
}

} // namespace vuvidovur::database
