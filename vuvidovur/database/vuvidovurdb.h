#pragma once

#include "platform/odbc/boundrow.h"
#include "platform/odbc/connection.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/oledatetime.h"
#include "platform/odbc/recordset.h"
#include "vuvidovur/database/errorlog.h"
#include "vuvidovur/database/keytextlist.h"
#include "vuvidovur/database/ordersql.h"
#include "vuvidovur/database/rowreader.h"
#include "vuvidovur/database/sqldialect.h"

#include <QString>
#include <QStringList>

#include <memory>

#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/calendarline.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/reference.h"
#include "vuvidovur/records/serviceorder.h"
#include "vuvidovur/records/usersettings.h"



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
    bool OpenCommunication(const QString &login, const QString &password, const QString &dsn,
                           const QString &database);
    // Takes an already open connection (DSN-less connections of tools and tests).
    void AttachConnection(odbc::Connection connection);
    odbc::Connection &Connection() { return m_connection; }

    void SetDbType(int dbType) { m_nDbType = dbType; }
    int DbType() const { return m_nDbType; }
    const SqlDialect &Dialect() const { return m_dialect; }

    // Sets the dialect fragments from the database type, selects the database or schema when one
    // is named, and on type 1 switches ANSI warnings off.
    bool ChangeSettingsForDatabase(const QString &database);
    bool GetCompany(int &company);

    const ErrorLog &ErrorLogFile() const { return m_errorLog; }

    // --- Reference data ---

    int LoadServiceTypes(CServiceTypeList &list);
    int LoadPriorityTimeScales(CPriorityTimeScaleList &list);
    int LoadResponseTimes(CResponseTimeList &list);
    int LoadSkills(CSkillList &list);
    // Logged as "LoadAvailability Type".
    int LoadAvailabilityType(CCodeDescList &list);
    int LoadConfigurations(const UserSettingsRec &settings, CConfigurationList &list);
    int LoadObjects(const UserSettingsRec &settings, const ConfigurationRec &configuration, CObjectList &list);
    int LoadServiceCenters(CServiceCenterList &list);
    int LoadServiceAreas(CServiceAreaList &list);
    int LoadServiceCentersofEngineers(QStringList &centres, const QString &order);
    int LaodServiceEmployees(const UserSettingsRec &settings, CEmployeeList &list, const odbc::OleDateTime &windowStart,
                             const odbc::OleDateTime &windowEnd);

    // --- Orders and activities ---
    // The selection kind (30 for the queues, 10 for the planned orders) does not change the
    // statement; it is kept for the callers that pass it.

    int LoadServiceOrders(int kind, const UserSettingsRec &settings, CServiceOrderList &list,
                          const odbc::OleDateTime &from, const odbc::OleDateTime &to);
    int LoadServiceOrdersByConfiguration(int kind, const UserSettingsRec &settings, CServiceOrderList &list,
                                         const odbc::OleDateTime &from, const odbc::OleDateTime &to);
    // `scope` is the main frame's view type and, for the activities-by-order view, its order.
    int LaodServiceActivities(int kind, const UserSettingsRec &settings, CActivityList &list,
                              const odbc::OleDateTime &from, const odbc::OleDateTime &to,
                              const ActivityViewScope &scope);
    int LoadServiceActivitiesByObjects(const UserSettingsRec &settings, const ConfigurationRec &configuration,
                                       CActivityList &list, const odbc::OleDateTime &from,
                                       const odbc::OleDateTime &to);
    int LoadAssignedServiceOrders(const EmployeeRec &engineer, const UserSettingsRec &settings,
                                  CServiceOrderList &list, const odbc::OleDateTime &from,
                                  const odbc::OleDateTime &to);
    int LoadAssignedServiceActivities(const EmployeeRec &engineer, const UserSettingsRec &settings,
                                      CActivityList &list, const odbc::OleDateTime &from,
                                      const odbc::OleDateTime &to);

    // --- Planned activities and calendars ---

    int LoadSPCPlans(const UserSettingsRec &settings, CPlannedActivityList &list, const odbc::OleDateTime &from,
                     const odbc::OleDateTime &to);
    int LoadSPCPlansByObjects(const UserSettingsRec &settings, const ConfigurationRec &configuration,
                              CPlannedActivityList &list, const odbc::OleDateTime &from,
                              const odbc::OleDateTime &to);
    int LoadCalendarLines(const QString &calendar, const UserSettingsRec &settings, CCalendarLineList &list,
                          const odbc::OleDateTime &from, const odbc::OleDateTime &to);

    // --- Single-record lookups ---

    int GetPreferrredEngineerForOrder(const ServiceOrderRec &order, QString &name);
    int GetPreferredEngineerForActivity(const ActivityRec &activity, QString &name);
    int GetActivitiesForOrder(const ServiceOrderRec &order, QString &lines);
    int GetSkillCountOfEngineer(const UserSettingsRec &settings, const EmployeeRec &engineer, int &count);
    int GetOrder(ServiceOrderRec &order);
    int LoadAssignedOrder(ServiceOrderRec &order);
    int GetObjectDesc(const ActivityRec &activity, QString &description);
    int GetConfigurationDesc(const QString &configuration, QString &description);
    int GetActivitySpecificEngineer(const ActivityRec &activity, QString &name);
    int GetEngineerFromOrder(const ActivityRec &activity, QString &name);
    int LoadActivity(ActivityRec &activity);

    // --- Per-row completion (type 2 rows) ---

    // The completion modes: everything, or (orders) the engineer names only and (activities)
    // everything but the assignment line.
    static constexpr int FullCompletion = 1;
    static constexpr int PartialCompletion = 2;

    // Mode 1: address, configuration description and engineer names; mode 2: the engineer
    // names only; any other mode changes nothing.
    int GetRemainingOrderFields(ServiceOrderRec &order, int mode);
    // Mode 1: everything including the assignment line; mode 2: all but the assignment line.
    int GetRemainingActyFields(ActivityRec &activity, int mode);
    int GetAddressDetails(const QString &code, KeyTextRec &address);
    const CKeyTextList &AddressCache() const { return m_keyTextCache; }

private:
    // Whether a statement's text depends on the dialect (and so cannot run on type 2 here) or is
    // plain SQL that every engine runs as written.
    enum class SqlKind { Dialect, Plain };

    // How the connection takes a statement of this kind; DbError when it cannot run here.
    odbc::Dialect RunnableDialect(SqlKind kind) const;
    odbc::Recordset Query(const QString &sql, SqlKind kind = SqlKind::Dialect);
    void Execute(const QString &sql, SqlKind kind = SqlKind::Dialect);

    // Runs `body`; a database error is logged under `tag` and gives 0.
    template<typename Body>
    int Guarded(const QString &tag, Body &&body);
    // Runs a reading statement and appends one record per row, filled from the bound row.
    template<typename Rec, typename List>
    int LoadRecords(const QString &tag, const QString &sql, const std::shared_ptr<const odbc::Binding> &binding,
                    List &list);
    // Runs a reading statement and hands every row, as bound, to `fill`.
    template<typename Fill>
    void ReadRows(const QString &sql, const std::shared_ptr<const odbc::Binding> &binding, Fill &&fill,
                  SqlKind kind = SqlKind::Dialect);

    // The address texts of a location address code, read once and cached.
    KeyTextRec CachedAddress(const QString &code);
    KeyTextRec DirectAddress(const QString &code);
    struct EngineerNames;
    EngineerNames ConfigurationEngineers(const QString &configuration);
    QString EngineerName(const QString &engineer);
    QString ObjectEngineerName(const QString &configuration, const QString &object, int sequence);

    odbc::Connection m_connection;
    int m_nDbType = 0;
    SqlDialect m_dialect;
    ErrorLog m_errorLog;
    CKeyTextList m_keyTextCache;
};

template<typename Body>
int CVuvidovurDb::Guarded(const QString &tag, Body &&body)
{
    try {
        return body();
    } catch (const odbc::DbError &error) {
        m_errorLog.Append(tag, error.text());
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

template<typename Rec, typename List>
int CVuvidovurDb::LoadRecords(const QString &tag, const QString &sql,
                              const std::shared_ptr<const odbc::Binding> &binding, List &list)
{
    return Guarded(tag, [&] {
        if (sql.isEmpty())
            return 1; // nothing selected: no statement to run
        ReadRows(sql, binding, [&](const odbc::BoundRow &row) {
            Rec record;
            record.FillFromBinding(row);
            list.Add(record);
        });
        return 1;
    });
}
