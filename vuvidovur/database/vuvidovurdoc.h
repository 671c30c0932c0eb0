#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/database/clientini.h"
#include "vuvidovur/database/plannedstartmerge.h"
#include "vuvidovur/database/vuvidovurdb.h"
#include "vuvidovur/links/erpcommand.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/assignment.h"
#include "vuvidovur/records/audit.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/filter.h"
#include "vuvidovur/records/intervals.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/reference.h"
#include "vuvidovur/records/serviceorder.h"
#include "vuvidovur/records/usersettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vuvidovur::database {

class CVuvidovurDoc;

// What the start-up asks of the dispatcher. The program answers with its dialogs; tests answer
// from a script.
class DocumentStartupUi
{
public:
    virtual ~DocumentStartupUi() = default;
    // The login dialog, opened with the values given; false when it was cancelled. On a retry
    // the password still holds what was typed before.
    virtual bool AskLogin(ClientIniValues &values, QString &password) = 0;
    // A message box (exclamation icon, OK) with the application's title.
    virtual void ShowStartupMessage(const QString &text) = 0;
    // The settings-ID dialog in start-up mode; it stores and loads the chosen code into the
    // document. False when it was cancelled.
    virtual bool ChooseSettingCode(CVuvidovurDoc &document) = 0;
    // The open-file dialog for an ERP client configuration file; empty when cancelled.
    virtual QString ChooseErpConfigFile(const QString &filter) = 0;
};

// What a valid ERP client configuration file names.
struct ErpConfiguration
{
    QString progId;
    QString host;
};
// Loads a client configuration file; nothing when it is not valid.
using ErpConfigLoader = std::function<std::optional<ErpConfiguration>(const QString &path)>;
// The loader over the ERP client's configuration object.
std::optional<ErpConfiguration> LoadErpConfigurationFile(const QString &path);

// The values a child board is started with: its parent's login, data source, database type
// and password, and the view, settings code and ERP configuration file it opens with.
struct ChildStartValues
{
    QString login;
    QString dsn;
    QString database;
    QString password;
    QString platform;
    qint32 viewNumber = 0;
    QString settingsCode;
    QString erpConfigPath;
};

struct DocumentStartup
{
    DocumentStartupUi *ui = nullptr;
    std::optional<ChildStartValues> child; // set in a child board
    // The password the dispatcher kept for an automatic logon. When it is set, a parent board
    // first logs on with it and the login and data source the ini file names, without the login
    // dialog, and works under the ini file's settings code when that code exists; when either
    // fails, the dialog asks as usual.
    std::optional<QString> savedPassword;
    QString iniFileName = QStringLiteral("vtx.ini");
    ErpConfigLoader loadErpConfig = LoadErpConfigurationFile;
};

// The planning board's document: it runs the start-up data sequence, then owns every piece of
// planning data of the process. The frame, the views and the dialogs reach the planning
// database and the ERP system through it, on the user-interface thread.
class CVuvidovurDoc
{
public:
    // The start-up ended: the program exits with this code.
    static constexpr int StartupExitCode = 1;
    static constexpr int LoginAttempts = 3;
    // The mode of RefreshActivityListFromErp that also looks in the unassigned queue.
    static constexpr int RefreshQueueToo = 10;
    // The mode arguments of the loaders.
    static constexpr int QueueSelection = 30;
    static constexpr int PlannedSelection = 10;
    // The filter view types of the order and activity views.
    static constexpr int OrderFilters = 1;
    static constexpr int ActivityFilters = 2;

    static inline const QString DatabaseNotUsableText = QStringLiteral(
        "The VTX Client cannot use the planning database (its database, schema or company cannot be read). "
        "Please contact your system administrator.");

    // The ERP connector reaches the ERP client (the remote-object layer when none is given).
    explicit CVuvidovurDoc(std::unique_ptr<links::ErpConnector> erpConnector = {}, ErrorLog errorLog = ErrorLog());
    // Keeps the settings code in the ini file and ends the ERP session.
    ~CVuvidovurDoc();
    CVuvidovurDoc(const CVuvidovurDoc &) = delete;
    CVuvidovurDoc &operator=(const CVuvidovurDoc &) = delete;

    // The start-up sequence: ini file, login (at most three attempts), dialect and company,
    // settings code and record, reference data, ERP configuration file and session, ERP
    // parameters, ini file written back. False when the start ended (the dispatcher cancelled,
    // or the database or the ERP client cannot be used): the program then exits with
    // StartupExitCode.
    bool StartUp(const DocumentStartup &startup);

    void LoadReferenceData();
    void ReloadSettingCodes();
    // Stores the settings record. A child board shows a view and a timescale of its own: what
    // it stores keeps the view and the timescale its dispatcher stored.
    bool StoreSettings(records::UserSettingsRec settings);
    // The ERP application's ProgID of the settings' configuration file, or of one the dispatcher
    // chooses; nothing when the start must end.
    std::optional<QString> CheckErpConfigFile(DocumentStartupUi &ui, const ErpConfigLoader &load);

    // The ini file, relative to the directory current when it was read.
    bool ReadClientIni(const QString &fileName);
    bool WriteClientIni(const QString &fileName);

    // --- View loaders ---
    void ClearViewData();
    void ReloadConfigurations();
    void LoadOrdersByEngineer();
    void LoadOrdersByConfiguration();
    // View types 2 and 6; the scope names the view type and, for 6, its order.
    void LoadActivitiesByEngineer(const ActivityViewScope &scope);
    void LoadActivitiesByObjects();
    void LoadPlansByConfiguration();
    void LoadPlansByObjects();
    // The bars of the engineer rows, read for the date window in one go: `out` gets each
    // engineer's orders (activities) by engineer code.
    void GetAssignedOrdersOfEngineers(const records::CEmployeeList &engineers, CVuvidovurDb::OrdersByEngineer &out);
    void GetAssignedActivitiesOfEngineers(const records::CEmployeeList &engineers,
                                          CVuvidovurDb::ActivitiesByEngineer &out);
    // One engineer row's bars join the Gantt list in planned-start order. An order (activity)
    // already there with the same planned start is not added again; one whose planned start
    // changed is replaced. The records taken move over from the row's list.
    void KeepAssignedOrders(records::CServiceOrderList &&orders);
    void KeepAssignedActivities(records::CActivityList &&activities);

    // --- Colours (Windows colour values; -1 when none is set) ---
    int ServiceTypeColor(const QString &code) const;
    int OrderPriorityColor(const core::OleDateTime &date, double &bound) const;
    int ActivityPriorityColor(const core::OleDateTime &date, const core::OleDateTime &reference, double &bound) const;

    // --- ERP refresh into the planning database ---
    // Each is true when every write it made succeeded (a failed write is logged by m_db). An ERP
    // record holding a number the board cannot keep is not written: the status text and the
    // error log say so (RefuseErpAnswer), and the result is false. So is an ERP read that
    // failed (ErpReply): its empty answer is no record, nor an order without activities.
    bool SaveOrderActivitiesFromErp(records::ServiceOrderRec order);
    bool SaveOrderAssignmentsFromErp(records::ServiceOrderRec order);
    bool SaveOrderEngineersFromErp(records::ServiceOrderRec order);
    // The order (or activity) as the ERP holds it now onto its planning row, changing only what
    // differs from the row. The row is held from its read until the write (other writers of it
    // wait), so the ERP's record read meanwhile is at least as new as any change the row holds:
    // what the ERP holds last wins, never an answer read before. False when the row is not there
    // or the write failed.
    bool RefreshOrderFromErp(records::ServiceOrderRec order);
    bool RefreshActivityFromErp(const records::ActivityRec &activity);
    // The output of the ERP call just made, or nothing when the ERP could not carry the call out
    // (its store busy, the connection lost): the blank output of a failed call would read as
    // a record that changes nothing. A failed call is logged for the order.
    std::optional<QString> ErpReply(const QString &output, const QString &orno);
    bool ReloadOrderFromErp(records::ServiceOrderRec order) { return RefreshOrderFromErp(std::move(order)); }
    // Only the activities that the ERP's list holds and the board shows are written.
    void RefreshActivityListFromErp(records::ServiceOrderRec order, int mode);

    // The date window of a load: the refresh window when it is in use, else the settings'.
    core::OleDateTime WindowFrom() const;
    core::OleDateTime WindowTo() const;

    CVuvidovurDb m_db;
    links::CErpCommand m_erp;
    records::CServiceCenterList m_serviceCenters;
    records::CServiceAreaList m_serviceAreas;
    records::CEmployeeList m_engineers;
    records::CSkillList m_skills;
    records::CCodeDescList m_availabilityTypes;
    records::CPriorityTimeScaleList m_priorityTimeScales;
    records::CResponseTimeList m_responseTimes;
    records::CServiceTypeList m_serviceTypes;
    records::CConfigurationList m_configurations;
    records::CObjectList m_objects;
    records::CServiceOrderList m_ganttOrders;
    records::CServiceOrderList m_queueOrders;
    records::CActivityList m_orderActivities;
    records::CActivityList m_queueActivities;
    records::CActivityList m_ganttActivities;
    records::CAssignmentList m_assignments;
    records::CPlannedActivityList m_plannedActivities;
    records::CUserSettingsList m_settingsList;
    QStringList m_settingCodes;
    records::CFilterList m_filters;
    int m_nActiveFilter = -1; // position in m_filters of the filter applied to the queue
    records::UserSettingsRec m_settings;
    // Started by a parent board for a view of its own.
    bool m_bChildBoard = false;
    records::ConfigurationRec m_currentConfiguration;
    core::OleDateTime m_customTimescaleStart;

    ClientIniValues m_connection; // login, DSN, database, setting, platform
    QString m_strPassword; // in memory only
    qint32 m_nPlanningMethod = 0;
    int m_bReloadEngineers = 1;
    int m_bEngineersUseRefreshWindow = 0;
    qint32 m_nCompany = 0;
    QString m_strErpHost;
    qint32 m_nWeekValue2 = 0;
    qint32 m_nFirstDayOfWeek = 0;
    QString m_szStartDirectory;
    records::CAuditList m_changedOrders;
    records::CAuditList m_changedActivities;
    // The start of the change-log window of the next Get Latest Data: the last full load or
    // refresh.
    core::OleDateTime m_timeLastRefresh;
    // 1 while a refresh leaves the unassigned queue as it is.
    int m_bKeepQueue = 0;
    records::UserSettingsRec m_savedSettings;
    QString m_strStatusText;
    records::CIntervalList m_freeIntervals;
    core::OleDateTime m_refreshTo;
    core::OleDateTime m_refreshFrom;
    int m_bRefreshWindow = 0;
    QString m_strParameterData;

private:
    bool LogOn(DocumentStartupUi &ui, const std::optional<ChildStartValues> &child);
    bool LogOnAutomatically(DocumentStartupUi &ui, const QString &password);
    bool ChooseSettings(DocumentStartupUi &ui, const std::optional<ChildStartValues> &child, bool automatic);
    // The ini file's settings code as stored, when it exists.
    bool TakeIniSettingCode();
    // Tells, in the status text and the error log, that an ERP answer for the order held a
    // number the board cannot keep and was not written; false.
    bool RefuseErpAnswer(const QString &orno);
    // The record over `record` from an ERP reply; false, the record unchanged, without a reply
    // or when the reply is refused (RefuseErpAnswer).
    template<typename Rec>
    bool TakeErpRecord(Rec &record, const std::optional<QString> &reply);
    void ReadErpParameters();
    void LoadEngineers();
    // Writes the times an ERP activity record gave the activity as the board showed it.
    void WriteErpTimes(const records::ActivityRec &refreshed, const records::ActivityRec &asShown);

    QString m_iniFileName;
    bool m_started = false;
    // The merges of each engineer's bars into the Gantt lists.
    PlannedStartMerge<records::CServiceOrderList, records::ServiceOrderRec> m_ganttOrderMerge;
    PlannedStartMerge<records::CActivityList, records::ActivityRec> m_ganttActivityMerge;
};

} // namespace vuvidovur::database
