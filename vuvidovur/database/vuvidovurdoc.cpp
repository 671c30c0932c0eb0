/*
 * Holds the data behind one planning board: it logs on to the database and the ERP, fills the
 * lists the views show, and carries ERP replies back into the database. StartUp comes first,
 * because it sets the connection, settings and company that the other methods work with. Each view
 * loader empties the shared view lists before it reads, so a board holds one view's data at a
 * time. Engineer views take a further step: assigned work is fetched for a group of engineers and
 * then merged into the Gantt lists. ERP refreshes parse the reply, log what cannot be read, and
 * report failure as false.
 */
#include "vuvidovur/database/vuvidovurdoc.h"

#include "vuvidovur/links/erpconfigfile.h"
#include "vuvidovur/links/remoteerpclient.h"
#include "vuvidovur/records/codedlist.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/fieldtokenizer.h"
#include "vuvidovur/resources/stringtable.h"

#include <algorithm>

#include <QDir>

namespace vuvidovur::database {

using namespace records;
using namespace links;
using resources::LoadResourceString;

namespace {

constexpr int kVerifyLoginText = 59600;
constexpr int kCannotConnectText = 59601;
constexpr int kInvalidErpConfigText = 59407;
constexpr int kErpConfigFilterText = 59569;
constexpr int kUnreadableErpAnswerText = 59732;

// The platform text of Oracle; every other text is the database type as a number.
const QString kOraclePlatform = QStringLiteral("0");

// Maps the platform text from the ini file or the dialog to the dialect number SetDbType takes.
// "0" needs its own case because it stands for Oracle here, whatever number SqlDialect::Oracle
// has; other texts are converted as they are.
int DbTypeOfPlatform(const QString &platform)
{
    return platform == kOraclePlatform ? SqlDialect::Oracle : TextToInt(platform);
}

// The platform texts the login dialog offers. Where no dialog asks (a kept password, a child
// board), any other text would make the board speak a dialect no engine answers, and it would
// open empty.
bool IsKnownPlatform(const QString &platform)
{
    return platform == kOraclePlatform || platform == QString::number(SqlDialect::SqlServer);
}

QString UnknownPlatformText(const QString &platform)
{
    return QStringLiteral("The platform \"%1\" in vtx.ini is not known: 0 stands for Oracle, 1 for Microsoft SQL "
                          "Server.")
        .arg(platform);
}

QString UnreadableSettingsText(const QString &code, const QString &reason)
{
    return QStringLiteral("The settings \"%1\" cannot be read (%2). The board starts with the default settings.")
        .arg(code, reason);
}

// The records of an ERP reply: trimmed, split at the character 1; empty records vanish.
QStringList ErpRecords(const QString &reply)
{
    // Trimming comes before splitting, so blanks around the reply do not form a record. The loop
    // ends at the first empty token, and an empty reply gives an empty list.
    CFieldTokenizer tokenizer;
    tokenizer.SetText(reply.trimmed());
    tokenizer.SetDelimiters(CFieldTokenizer::ErpRecordDelimiter());
    QStringList records;
    for (QString record = tokenizer.NextToken(); !record.isEmpty(); record = tokenizer.NextToken())
        records << record;
    return records;
}

// Hands every record of an ERP reply to `save`, each in turn (one failing does not stop the
// rest); true when every one was saved. No reply (the call failed) saves nothing: false.
template<typename Save>
bool SaveEveryRecord(const std::optional<QString> &reply, Save &&save)
{
    if (!reply)
        return false;
    // Starts as true, so a successful reply without records counts as saved. The &= below always
    // runs its right side; a short-circuiting && would skip the records after the first failure.
    bool saved = true;
    for (const QString &record : ErpRecords(*reply))
        saved &= save(record);
    return saved;
}

// Hours from `from` to `to` (0 when `to` is not later): whole days times 24, plus the hours,
// plus the minutes as a fraction.
double HoursLeft(const core::OleDateTime &from, const core::OleDateTime &to)
{
    // A difference in days with the time of day as the fraction: 1.5 means 36 hours.
    const double days = to.days() - from.days();
    if (days <= 0)
        return 0.0;
    // Adding 0.5 before the cut to an integer rounds to the nearest minute, so a floating-point
    // result just under a full minute does not lose it.
    const qint64 minutes = qint64(days * 24 * 60 + 0.5);
    // For 1 day, 2 hours and 30 minutes there are 1590 minutes: 1590 / 1440 gives 1 day or 24
    // hours, 1590 / 60 % 24 gives 2, and 1590 % 60 gives 30 minutes or 0.5, together 26.5.
    return double(minutes / (24 * 60) * 24) + double(minutes / 60 % 24) + double(minutes % 60) / 60.0;
}

// Handed to m_ganttOrderMerge together with OrderStart: the order number is the identity, the
// planned start the time.
QString OrderKey(const ServiceOrderRec &order)
{
    return order.orno;
}

double OrderStart(const ServiceOrderRec &order)
{
    return order.pstm.days();
}

// An assignment line: order, activity line and line number.
QString AssignmentKey(const ActivityRec &activity)
{
    return activity.orno + QChar(1) + QString::number(activity.acln) + QChar(1) + QString::number(activity.asln);
}

double AssignmentStart(const ActivityRec &activity)
{
    return activity.assignmentPstm.days();
}

} // namespace

// Gives nullopt both for an empty path, which is never handed to the file reader, and for a file
// that does not load. The caller cannot tell the two apart.
std::optional<ErpConfiguration> LoadErpConfigurationFile(const QString &path)
{
    CErpConfigFile file;
    if (path.isEmpty() || !file.LoadConfigFile(path))
        return std::nullopt;
    return ErpConfiguration{file.GetApplicationProgId(), file.GetHost()};
}

// A null connector selects RemoteErpConnector; passing one in replaces the ERP side without any
// other change. The two merge objects get their key and start functions here and use them whenever
// assigned work is kept.
CVuvidovurDoc::CVuvidovurDoc(std::unique_ptr<ErpConnector> erpConnector, ErrorLog errorLog)
    : m_db(std::move(errorLog))
    , m_erp(erpConnector ? std::move(erpConnector) : std::make_unique<RemoteErpConnector>())
    , m_ganttOrderMerge(OrderKey, OrderStart)
    , m_ganttActivityMerge(AssignmentKey, AssignmentStart)
{
}

// A document whose StartUp did not finish leaves without writing the ini file or ending an ERP
// session. Otherwise the code of the settings in use at the end is stored, so the next start can
// offer it. Exceptions from Disconnect are caught because one that leaves a destructor ends the
// program.
CVuvidovurDoc::~CVuvidovurDoc()
{
    if (!m_started)
        return;
    m_connection.setting = m_settings.seco;
    WriteClientIni(m_iniFileName);
    try {
        m_erp.Disconnect();
    } catch (const std::exception &error) {
        // The ERP client's object refused to end its session: the connection is dropped all the same.
        m_db.ErrorLogFile().Append(QStringLiteral("Disconnect"), QString::fromUtf8(error.what()));
    }
}

// The order matters: the ini values feed the log-on, the log-on opens the database that company,
// settings and reference data are read from, and the settings name the ERP configuration file
// whose program id Connect needs. Each step that fails ends the start with false and leaves
// m_started unset.
bool CVuvidovurDoc::StartUp(const DocumentStartup &startup)
{
    DocumentStartupUi &ui = *startup.ui;
    const std::optional<ChildStartValues> &child = startup.child;

    m_iniFileName = startup.iniFileName;
    ReadClientIni(m_iniFileName);
    // Must come before both log-on paths, since they check and use m_connection.platform.
    if (child && !child->platform.isEmpty())
        m_connection.platform = child->platform;
    // A child board never takes this path, even with a saved password. When the automatic log-on
    // fails, LogOn follows and asks the user, so a failure here does not end the start.
    const bool automatic = !child && startup.savedPassword && LogOnAutomatically(ui, *startup.savedPassword);
    if (!automatic && !LogOn(ui, child))
        return false;
    if (!m_db.GetCompany(m_nCompany)) {
        ui.ShowStartupMessage(DatabaseNotUsableText);
        return false;
    }
    if (!ChooseSettings(ui, child, automatic))
        return false;
    LoadReferenceData();

    // The parent's path replaces the one in the stored settings before it is checked, so a child
    // board works with the same ERP configuration as its parent.
    if (child)
        m_settings.rzpa = child->erpConfigPath;
    m_settings.rzpa = m_settings.rzpa.trimmed();
    const std::optional<QString> progId = CheckErpConfigFile(ui, startup.loadErpConfig);
    if (!progId)
        return false;
    // Only NotAvailable stops the start; any other result goes on. The company and the parameters
    // are set and read after this, as they need the connection.
    if (m_erp.Connect(*progId) == ErpConnector::NotAvailable)
        return false;
    m_erp.SetCompany(m_nCompany);
    ReadErpParameters();
    m_customTimescaleStart = m_settings.pbst;
    WriteClientIni(m_iniFileName);

    QString parameters;
    m_erp.GetParameterData(parameters);
    CFieldTokenizer tokenizer;
    tokenizer.SetText(parameters);
    tokenizer.SetDelimiters(CFieldTokenizer::ErpRecordDelimiter());
    // Only the first record of the parameter text is kept.
    m_strParameterData = tokenizer.NextToken();
    // Set last, as the destructor takes it as the sign that there is a session to end and a state
    // worth storing.
    m_started = true;
    return true;
}

// Asks the dialog, or takes the parent's values for a child board, up to LoginAttempts times. Only
// a refused connection leads to another attempt; a cancelled dialog, an unknown platform or an
// unusable database ends the log-on at once.
bool CVuvidovurDoc::LogOn(DocumentStartupUi &ui, const std::optional<ChildStartValues> &child)
{
    for (int attempt = 0; attempt < LoginAttempts; ++attempt) {
        if (child) {
            if (!IsKnownPlatform(m_connection.platform)) {
                ui.ShowStartupMessage(UnknownPlatformText(m_connection.platform));
                return false;
            }
            m_connection.login = child->login;
            m_connection.dsn = child->dsn;
            m_connection.database = child->database;
            m_strPassword = child->password;
        } else if (!ui.AskLogin(m_connection, m_strPassword)) {
            return false;
        }
        if (m_db.OpenCommunication(m_connection.login, m_strPassword, m_connection.dsn, m_connection.database)) {
            // The dialect is set once the connection is open and before the database is selected.
            // LogOnAutomatically keeps the same order.
            m_db.SetDbType(DbTypeOfPlatform(m_connection.platform));
            if (m_db.ChangeSettingsForDatabase(m_connection.database))
                return true;
            ui.ShowStartupMessage(DatabaseNotUsableText);
            return false;
        }
        // The last failure gets the final "cannot connect" text, since no further attempt follows;
        // the earlier ones ask the user to check the login.
        const bool lastAttempt = attempt == LoginAttempts - 1;
        ui.ShowStartupMessage(LoadResourceString(lastAttempt ? kCannotConnectText : kVerifyLoginText));
    }
    return false;
}

// One attempt with the kept password and the ini values. False means that StartUp turns to the
// login dialog, so a refused connection shows no message here. Without a data source name there is
// nothing to connect to, and no attempt is made.
bool CVuvidovurDoc::LogOnAutomatically(DocumentStartupUi &ui, const QString &password)
{
    if (m_connection.dsn.isEmpty())
        return false;
    if (!IsKnownPlatform(m_connection.platform)) {
        // The login dialog asks for the platform instead.
        ui.ShowStartupMessage(UnknownPlatformText(m_connection.platform));
        return false;
    }
    if (!m_db.OpenCommunication(m_connection.login, password, m_connection.dsn, m_connection.database))
        return false;
    m_db.SetDbType(DbTypeOfPlatform(m_connection.platform));
    if (!m_db.ChangeSettingsForDatabase(m_connection.database))
        return false;
    // Kept only after the whole log-on has succeeded, so a saved password that no longer works
    // does not stay behind in the document.
    m_strPassword = password;
    return true;
}

// Accepts the code from the ini file only if the database still lists it. False leaves m_settings
// as it was, and ChooseSettings then asks the user.
bool CVuvidovurDoc::TakeIniSettingCode()
{
    ReloadSettingCodes();
    const auto found = std::find_if(m_settingCodes.cbegin(), m_settingCodes.cend(), [this](const QString &code) {
        return code.compare(m_connection.setting, Qt::CaseInsensitive) == 0;
    });
    if (found == m_settingCodes.cend())
        return false;
    // Takes the spelling of the database, not that of the ini file: "abc" in the ini file and
    // "ABC" in the list give "ABC", which later reads by code then use.
    m_settings.seco = *found;
    return true;
}

// Finds the settings code in one of three ways: from the parent, from the ini file after an
// automatic log-on, or from the dialog. A cancelled dialog is the only way to fail, because
// settings that cannot be read are replaced by defaults.
bool CVuvidovurDoc::ChooseSettings(DocumentStartupUi &ui, const std::optional<ChildStartValues> &child, bool automatic)
{
    if (child) {
        m_settings.seco = child->settingsCode;
    } else {
        m_settings.seco = m_connection.setting;
        // The ini code is already in m_settings.seco when the dialog opens. After a manual log-on
        // the dialog is always shown, because TakeIniSettingCode runs only when `automatic` is
        // true.
        if (!(automatic && TakeIniSettingCode()) && !ui.ChooseSettingCode(*this))
            return false;
    }
    m_connection.setting = m_settings.seco;
    if (!m_db.LoadSettingCodeDetails(m_settings.seco, m_settings)) {
        // Whatever the failed read filled in goes: the board works with the defaults it names.
        const QString code = m_settings.seco;
        m_settings = UserSettingsRec();
        m_settings.seco = code;
        ui.ShowStartupMessage(UnreadableSettingsText(code, m_db.LastErrorText()));
    }
    m_bChildBoard = child.has_value();
    // Has to follow the read above, which would otherwise overwrite the view the parent asked for.
    if (child)
        m_settings.vidt = child->viewNumber;
    m_settingCodes.clear();
    m_settingsList.Add(m_settings);
    return true;
}

// A child board shows the view its parent chose, which must not become the stored view of the
// settings. So vidt and vitt are taken back from the database before the update. The parameter is
// a copy, and the caller's settings keep the child's view.
bool CVuvidovurDoc::StoreSettings(UserSettingsRec settings)
{
    if (m_bChildBoard) {
        UserSettingsRec stored;
        m_db.LoadSettingCodeDetails(settings.seco, stored);
        settings.vidt = stored.vidt;
        settings.vitt = stored.vitt;
    }
    return m_db.Update(settings);
}

void CVuvidovurDoc::ReadErpParameters()
{
    m_erp.GetFirstDayOfWeek(m_nFirstDayOfWeek, m_nWeekValue2);
    m_erp.GetPlanningMethod(m_nPlanningMethod);
}

// Tries the path from the settings, then gives the user one choice of another file. A cancelled
// choice ends quietly with nullopt, an invalid file ends with a message. On success it returns the
// program id for Connect and keeps the host and the accepted path.
std::optional<QString> CVuvidovurDoc::CheckErpConfigFile(DocumentStartupUi &ui, const ErpConfigLoader &load)
{
    QString path = m_settings.rzpa;
    std::optional<ErpConfiguration> configuration;
    if (!path.isEmpty())
        configuration = load(path);
    if (!configuration) {
        path = ui.ChooseErpConfigFile(LoadResourceString(kErpConfigFilterText));
        if (path.isEmpty())
            return std::nullopt;
        configuration = load(path);
        if (!configuration) {
            ui.ShowStartupMessage(LoadResourceString(kInvalidErpConfigText));
            return std::nullopt;
        }
    }
    m_strErpHost = configuration->host;
    m_settings.rzpa = path;
    // ChooseSettings has already added these settings to the list. The entry is removed and added
    // again so that the list carries the accepted path without a second entry.
    m_settingsList.Remove(m_settings);
    m_settingsList.Add(m_settings);
    return configuration->progId;
}

// The lists are emptied first so that a repeated call does not add the same entries again.
// ActivityPriorityColor depends on the priority time scales read here.
void CVuvidovurDoc::LoadReferenceData()
{
    m_serviceCenters.RemoveAll();
    m_serviceAreas.RemoveAll();
    m_skills.RemoveAll();
    m_priorityTimeScales.RemoveAll();
    m_responseTimes.RemoveAll();
    m_serviceTypes.RemoveAll();
    m_availabilityTypes.RemoveAll();
    m_db.LoadServiceCenters(m_serviceCenters);
    m_db.LoadServiceAreas(m_serviceAreas);
    m_db.LoadSkills(m_skills);
    m_db.LoadPriorityTimeScales(m_priorityTimeScales);
    m_db.LoadResponseTimes(m_responseTimes);
    m_db.LoadServiceTypes(m_serviceTypes);
    m_db.LoadAvailabilityType(m_availabilityTypes);
}

// Empties the settings list as well as the codes. ChooseSettings therefore adds the chosen
// settings only after this has run; the other order would lose them.
void CVuvidovurDoc::ReloadSettingCodes()
{
    m_settingsList.RemoveAll();
    m_settingCodes.clear();
    m_db.LoadSettingCodeList(m_settingCodes);
}

bool CVuvidovurDoc::ReadClientIni(const QString &fileName)
{
    // Remembered because the working directory can change while the program runs. WriteClientIni
    // resolves a relative file name against this directory and so writes to the place the file was
    // read from.
    m_szStartDirectory = QDir::currentPath();
    return ReadClientIniFile(fileName, m_connection);
}

// Needs the start directory that ReadClientIni records. An empty name is refused without a log
// entry; a failed write is logged and reported as false, and StartUp and the destructor carry on
// regardless.
bool CVuvidovurDoc::WriteClientIni(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    if (WriteClientIniFile(QDir(m_szStartDirectory).filePath(fileName), m_connection))
        return true;
    m_db.ErrorLogFile().Append(QStringLiteral("WriteClientIni"),
                               QStringLiteral("%1 is left as it was: it cannot be written, or a value holds a control "
                                              "character")
                                   .arg(fileName));
    return false;
}

// ----- View loaders -----

core::OleDateTime CVuvidovurDoc::WindowFrom() const
{
    // During a window refresh the loaders read only the refreshed span; otherwise they read the
    // whole period of the settings, pbst to pbet. WindowTo tests the same flag, so both ends
    // belong to the same span.
    return m_bRefreshWindow ? m_refreshFrom : m_settings.pbst;
}

core::OleDateTime CVuvidovurDoc::WindowTo() const
{
    return m_bRefreshWindow ? m_refreshTo : m_settings.pbet;
}

// Engineers are dropped only if LoadEngineers is going to read them again; both test
// m_bReloadEngineers and must go on agreeing. Configurations are not touched here: the loaders by
// object keep them, and the others clear them on their own.
void CVuvidovurDoc::ClearViewData()
{
    if (m_bReloadEngineers)
        m_engineers.RemoveAll();
    m_orderActivities.RemoveAll();
    m_objects.RemoveAll();
    m_ganttActivities.RemoveAll();
    m_queueActivities.RemoveAll();
    m_ganttOrders.RemoveAll();
    m_queueOrders.RemoveAll();
    m_plannedActivities.RemoveAll();
    m_assignments.RemoveAll();
}

void CVuvidovurDoc::ReloadConfigurations()
{
    m_configurations.RemoveAll();
    m_db.LoadConfigurations(m_settings, m_configurations);
}

// Without m_bReloadEngineers the engineers already in the list stay, matching ClearViewData.
void CVuvidovurDoc::LoadEngineers()
{
    if (!m_bReloadEngineers)
        return;
    if (m_bEngineersUseRefreshWindow) {
        m_db.LaodServiceEmployees(m_settings, m_engineers, m_refreshFrom, m_refreshTo);
        // The refresh window applies to one load only; the next one reads the whole period of the
        // settings again.
        m_bEngineersUseRefreshWindow = 0;
    } else {
        m_db.LaodServiceEmployees(m_settings, m_engineers, m_settings.pbst, m_settings.pbet);
    }
}

// Reads the engineers and the queue but no assigned orders. Those come through
// GetAssignedOrdersOfEngineers and KeepAssignedOrders, which must follow this call, since
// ClearViewData empties the Gantt list. During a window refresh the queue is not read and stays
// empty.
void CVuvidovurDoc::LoadOrdersByEngineer()
{
    ClearViewData();
    m_configurations.RemoveAll();
    LoadEngineers();
    if (!m_bRefreshWindow)
        m_db.LoadServiceOrders(QueueSelection, m_settings, m_queueOrders, m_settings.pbst, m_settings.pbet);
    m_db.LoadFilters(m_settings, m_filters, OrderFilters);
}

// Unlike the view by engineer, this one reads the planned orders straight into the Gantt list, for
// the refresh window if one is set. No queue is read.
void CVuvidovurDoc::LoadOrdersByConfiguration()
{
    ClearViewData();
    m_configurations.RemoveAll();
    m_db.LoadConfigurations(m_settings, m_configurations);
    m_db.LoadServiceOrdersByConfiguration(PlannedSelection, m_settings, m_ganttOrders, WindowFrom(), WindowTo());
    m_db.LoadFilters(m_settings, m_filters, OrderFilters);
}

// Works like LoadOrdersByEngineer, with activities in place of orders. The scope narrows only the
// queue read here; the assigned activities are fetched separately and merged afterwards.
void CVuvidovurDoc::LoadActivitiesByEngineer(const ActivityViewScope &scope)
{
    ClearViewData();
    m_configurations.RemoveAll();
    LoadEngineers();
    if (!m_bRefreshWindow)
        m_db.LaodServiceActivities(QueueSelection, m_settings, m_queueActivities, m_settings.pbst, m_settings.pbet,
                                   scope);
    m_db.LoadFilters(m_settings, m_filters, ActivityFilters);
}

// Shows the objects of m_currentConfiguration, which has to be set before the call. The
// configuration list is left as it is.
void CVuvidovurDoc::LoadActivitiesByObjects()
{
    ClearViewData();
    m_db.LoadObjects(m_settings, m_currentConfiguration, m_objects);
    m_db.LoadServiceActivitiesByObjects(m_settings, m_currentConfiguration, m_ganttActivities, WindowFrom(),
                                        WindowTo());
    m_db.LoadFilters(m_settings, m_filters, ActivityFilters);
}

// The plan views fill m_plannedActivities and read no filters, so m_filters keeps what an earlier
// view loaded.
void CVuvidovurDoc::LoadPlansByConfiguration()
{
    ClearViewData();
    m_configurations.RemoveAll();
    m_db.LoadConfigurations(m_settings, m_configurations);
    m_db.LoadSPCPlans(m_settings, m_plannedActivities, WindowFrom(), WindowTo());
}

void CVuvidovurDoc::LoadPlansByObjects()
{
    ClearViewData();
    m_db.LoadObjects(m_settings, m_currentConfiguration, m_objects);
    m_db.LoadSPCPlansByObjects(m_settings, m_currentConfiguration, m_plannedActivities, WindowFrom(), WindowTo());
}

// The result goes to the caller's `out`, and the document's own lists stay unchanged until the
// orders are handed to KeepAssignedOrders. It reads the same window as the other loaders.
void CVuvidovurDoc::GetAssignedOrdersOfEngineers(const CEmployeeList &engineers, CVuvidovurDb::OrdersByEngineer &out)
{
    m_db.LoadAssignedServiceOrdersOfEngineers(engineers, m_settings, out, WindowFrom(), WindowTo());
}

void CVuvidovurDoc::GetAssignedActivitiesOfEngineers(const CEmployeeList &engineers,
                                                     CVuvidovurDb::ActivitiesByEngineer &out)
{
    m_db.LoadAssignedServiceActivitiesOfEngineers(engineers, m_settings, out, WindowFrom(), WindowTo());
}

// Adds a batch of assigned orders to those already in the Gantt list, using OrderKey and
// OrderStart. The batch is moved from, so the caller must not go on using its contents.
void CVuvidovurDoc::KeepAssignedOrders(CServiceOrderList &&orders)
{
    m_ganttOrderMerge.Merge(m_ganttOrders, std::move(orders));
}

void CVuvidovurDoc::KeepAssignedActivities(CActivityList &&activities)
{
    m_ganttActivityMerge.Merge(m_ganttActivities, std::move(activities));
}

// ----- Colours -----

int CVuvidovurDoc::ServiceTypeColor(const QString &code) const
{
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function of the same name.
    return records::ServiceTypeColor(code, m_settings);
}

// Measures against the present local time, so the same date can give another colour later on.
int CVuvidovurDoc::OrderPriorityColor(const core::OleDateTime &date, double &bound) const
{
    return ActivityPriorityColor(date, core::OleDateTime::currentLocal(), bound);
}

// Turns the hours from `reference` to `date` into a time scale, then looks up the colour listed
// for that scale's limit in the settings. A date 1.5 days ahead is searched as 36 hours, and a
// date already past as 0. The result is -1 if a date is invalid, in which case `bound` keeps its
// old value, or if no colour is listed for the limit, in which case `bound` is set.
int CVuvidovurDoc::ActivityPriorityColor(const core::OleDateTime &date, const core::OleDateTime &reference,
                                         double &bound) const
{
    if (!date.isValid() || !reference.isValid())
        return -1;
    bound = m_priorityTimeScales.FindInRange(HoursLeft(reference, date)).sltt;
    return LookupCodedNumber(m_settings.cpts, DoubleToText(bound)).value_or(-1);
}

// ----- ERP refresh -----

bool CVuvidovurDoc::RefuseErpAnswer(const QString &orno)
{
    // The text from the string table holds "%s" for the order number. The function always returns
    // false, so callers can refuse a record and report the failure in one expression.
    m_strStatusText = QString(LoadResourceString(kUnreadableErpAnswerText)).replace(QStringLiteral("%s"), orno);
    m_db.ErrorLogFile().Append(QStringLiteral("ErpAnswer"), m_strStatusText);
    return false;
}

// Judges the most recent ERP call, so no other call may come between fetching `output` and this
// check. Passing the ERP call as the argument is fine, because arguments are evaluated before the
// body runs. A failed call is logged and gives nullopt, which keeps it apart from a successful but
// empty reply.
std::optional<QString> CVuvidovurDoc::ErpReply(const QString &output, const QString &orno)
{
    if (m_erp.LastCallSucceeded())
        return output;
    m_db.ErrorLogFile().Append(QStringLiteral("ErpAnswer"), QStringLiteral("Velm could not be read for %1 (status %2)")
                                                                .arg(orno)
                                                                .arg(m_erp.GetStatus()));
    return std::nullopt;
}

template<typename Rec>
bool CVuvidovurDoc::TakeErpRecord(Rec &record, const std::optional<QString> &reply)
{
    // A failed call stops at the first test, as ErpReply has already logged it. A reply that does
    // not parse goes to RefuseErpAnswer, whose false becomes the result.
    return reply && (record.Parse(*reply) || RefuseErpAnswer(record.orno));
}

// Writes the times of every activity in the ERP's reply to the database. A record that cannot be
// parsed is logged and makes the result false, but the records after it are still saved.
bool CVuvidovurDoc::SaveOrderActivitiesFromErp(ServiceOrderRec order)
{
    ActivityRec activity;
    activity.orno = order.orno;
    return SaveEveryRecord(ErpReply(m_erp.GetAllActivitiesDetails(order), order.orno), [&](const QString &record) {
        if (!activity.ParseTimes(record))
            return RefuseErpAnswer(order.orno);
        return m_db.GetAndUpdate(activity);
    });
}

bool CVuvidovurDoc::SaveOrderAssignmentsFromErp(ServiceOrderRec order)
{
    ActivityRec line;
    line.orno = order.orno;
    return SaveEveryRecord(ErpReply(m_erp.GetAllAssignmentsDetails(order), order.orno), [&](const QString &record) {
        if (!line.ParseAssignment(record))
            return RefuseErpAnswer(order.orno);
        // The result is a number here, with 0 meaning that nothing was saved; the comparison turns
        // it into the bool that SaveEveryRecord collects.
        return m_db.GetAndUpdateAssignments(line) != 0;
    });
}

bool CVuvidovurDoc::SaveOrderEngineersFromErp(ServiceOrderRec order)
{
    AssignmentRec assignment;
    assignment.orno = order.orno;
    return SaveEveryRecord(ErpReply(m_erp.GetAllEngineerDetails(order), order.orno), [&](const QString &record) {
        if (!assignment.Parse(record))
            return RefuseErpAnswer(order.orno);
        return m_db.GetAndUpdate(assignment.orno, assignment.asln, assignment.acln, assignment.emno) != 0;
    });
}

// The ERP is asked inside the callback, so its reply is parsed into the record UpdateHeld supplies
// and not into the caller's copy. Any outcome other than Applied is reported as false.
bool CVuvidovurDoc::RefreshOrderFromErp(ServiceOrderRec order)
{
    return m_db.UpdateHeld(order,
                           [&](ServiceOrderRec &fresh) {
                               return TakeErpRecord(fresh, ErpReply(m_erp.GetFullOrderDetails(fresh), fresh.orno));
                           })
           == CVuvidovurDb::ChangeResult::Applied;
}

bool CVuvidovurDoc::RefreshActivityFromErp(const ActivityRec &activity)
{
    // Only order and activity line identify the record to update; the other fields of the caller's
    // activity, which may be out of date, are left out.
    ActivityRec key;
    key.orno = activity.orno;
    key.acln = activity.acln;
    return m_db.UpdateHeld(key,
                           [&](ActivityRec &fresh) {
                               // The ERP names the activity by its line too.
                               fresh.asln = activity.asln;
                               QString data;
                               m_erp.GetFullActivityDetails(fresh, data);
                               return TakeErpRecord(fresh, ErpReply(data, fresh.orno));
                           })
           == CVuvidovurDb::ChangeResult::Applied;
}

// Updates the activities on the board from one ERP reply for the whole order, then writes each to
// the database. The first field of a record is its activity line, used to find the entry in the
// lists. An activity in neither searched list is skipped.
void CVuvidovurDoc::RefreshActivityListFromErp(ServiceOrderRec order, int mode)
{
    for (const QString &record : ErpRecords(m_erp.GetAllActivitiesDetails(order))) {
        CFieldTokenizer fields;
        fields.SetText(record);
        fields.SetDelimiters(CFieldTokenizer::ErpDelimiters());
        ActivityRec activity;
        activity.orno = order.orno;
        activity.acln = TextToInt(fields.NextToken());
        // The list entry supplies the fields the reply does not carry; without one there is
        // nothing trustworthy to write.
        ActivityRec asShown = activity;
        // Find fills asShown with the entry as the board shows it. The new times go into a copy,
        // so asShown still holds the old state for the comparison in WriteErpTimes. If the times
        // do not parse, the list entry stays as it is.
        auto refreshIn = [&](CActivityList &list) {
            if (!list.Find(asShown))
                return false;
            ActivityRec refreshed = asShown;
            if (!refreshed.ParseTimes(record))
                return RefuseErpAnswer(order.orno);
            list.Replace(activity, refreshed);
            activity = refreshed;
            return true;
        };
        // The Gantt list is tried first, and the queue only if that did not succeed and the mode
        // asks for it. An activity is therefore written at most once per record.
        if (refreshIn(m_ganttActivities) || (mode == RefreshQueueToo && refreshIn(m_queueActivities)))
            WriteErpTimes(activity, asShown);
    }
}

// asShown is the state the database is expected to hold still. Only ChangedSinceRead leads to a
// second ERP request; after any other outcome there is nothing more to do here.
void CVuvidovurDoc::WriteErpTimes(const ActivityRec &refreshed, const ActivityRec &asShown)
{
    if (m_db.Update(refreshed, asShown) != CVuvidovurDb::ChangeResult::ChangedSinceRead)
        return;
    // Another board wrote the activity since it was shown: the list read from the ERP may be
    // older than that change, so the ERP is asked again.
    RefreshActivityFromErp(asShown);
}

} // namespace vuvidovur::database
