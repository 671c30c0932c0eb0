/*
 * Answers the chart's questions from the planning document. Settings and record lists are handed
 * out as references to the document's own members, so the chart sees later changes and its own
 * edits land in the document. Calendars, descriptions and names are instead asked of the
 * document's database on each call and returned as fresh values or through an output argument.
 * Nothing is cached here, so a caller that needs the same answer for many rows should keep it.
 */
#include "vuvidovur/board/documentsource.h"

#include "vuvidovur/database/vuvidovurdoc.h"

namespace vuvidovur::board {

using namespace records;

// The board state is not set here and starts from its defaults; rowsChanged is therefore true,
// which makes the first ShadeVisibleRange shade the calendars.
DocumentChartSource::DocumentChartSource(CVuvidovurDoc &document, QString fontFace)
    : m_document(document)
    , m_fontFace(std::move(fontFace))
{
}

const UserSettingsRec &DocumentChartSource::Settings() const
{
    return m_document.m_settings;
}

const CPriorityTimeScaleList &DocumentChartSource::PriorityScales() const
{
    return m_document.m_priorityTimeScales;
}

core::OleDateTime DocumentChartSource::Now() const
{
    // Read anew on each call, so steps that must agree on one moment should share a single result.
    return core::OleDateTime::currentLocal();
}

int DocumentChartSource::PlanningMethod() const
{
    return m_document.m_nPlanningMethod;
}

CEmployeeList &DocumentChartSource::Engineers()
{
    return m_document.m_engineers;
}

CConfigurationList &DocumentChartSource::Configurations()
{
    return m_document.m_configurations;
}

CObjectList &DocumentChartSource::Objects()
{
    return m_document.m_objects;
}

CServiceOrderList &DocumentChartSource::ChartOrders()
{
    return m_document.m_ganttOrders;
}

CActivityList &DocumentChartSource::ChartActivities()
{
    return m_document.m_ganttActivities;
}

CPlannedActivityList &DocumentChartSource::ChartPlannedActivities()
{
    return m_document.m_plannedActivities;
}

void DocumentChartSource::AssignedOrdersOfEngineers(const CEmployeeList &engineers, OrdersByEngineer &out)
{
    m_document.GetAssignedOrdersOfEngineers(engineers, out);
}

void DocumentChartSource::AssignedActivitiesOfEngineers(const CEmployeeList &engineers, ActivitiesByEngineer &out)
{
    m_document.GetAssignedActivitiesOfEngineers(engineers, out);
}

void DocumentChartSource::KeepAssignedOrders(CServiceOrderList &&orders)
{
    // The list is passed on as an rvalue, so the caller must not count on its contents afterwards.
    m_document.KeepAssignedOrders(std::move(orders));
}

void DocumentChartSource::KeepAssignedActivities(CActivityList &&activities)
{
    m_document.KeepAssignedActivities(std::move(activities));
}

void DocumentChartSource::CalendarLines(const QString &calendar, const core::OleDateTime &from,
                                        const core::OleDateTime &to, CCalendarLineList &out)
{
    // ShadeEngineerCalendars passes the same list for each calendar in turn. Without clearing it,
    // lines of the previous calendar could be painted on the next calendar's rows.
    out.RemoveAll();
    m_document.m_db.LoadCalendarLines(calendar, m_document.m_settings, out, from, to);
}

QHash<QString, QString> DocumentChartSource::ServiceCenterCalendars()
{
    // The chart's shading asks for this only when some engineer has neither an own calendar nor
    // one joined from the centre.
    QHash<QString, QString> calendars;
    m_document.m_db.LoadServiceCenterCalendars(calendars);
    return calendars;
}

CAuditList &DocumentChartSource::ChangedOrderRows()
{
    return m_document.m_changedOrders;
}

CAuditList &DocumentChartSource::ChangedActivityRows()
{
    return m_document.m_changedActivities;
}

QHash<QString, QString> DocumentChartSource::ConfigurationDescriptions()
{
    QHash<QString, QString> descriptions;
    m_document.m_db.LoadConfigurationDescriptions(descriptions);
    return descriptions;
}

QHash<QString, QString> DocumentChartSource::ObjectDescriptions()
{
    QHash<QString, QString> descriptions;
    m_document.m_db.LoadObjectDescriptions(descriptions);
    return descriptions;
}

QString DocumentChartSource::ConfigurationDescription(const QString &ccfg)
{
    QString description;
    // An empty code gives an empty description without a database call.
    if (!ccfg.isEmpty())
        m_document.m_db.GetConfigurationDesc(ccfg, description);
    return description;
}

QString DocumentChartSource::ObjectDescription(const QString &ccfg, const QString &crob, qint32 oseq)
{
    QString description;
    // Only ccfg is required; an empty crob or an oseq of 0 still goes to the database.
    if (ccfg.isEmpty())
        return description;
    // The lookup takes an activity record, so a temporary one carries the three key values; its
    // other fields keep their defaults.
    ActivityRec activity;
    activity.ccfg = ccfg;
    activity.crob = crob;
    activity.oseq = oseq;
    m_document.m_db.GetObjectDesc(activity, description);
    return description;
}

QString DocumentChartSource::ActivityEngineerName(const ActivityRec &activity)
{
    // The name starts empty and stays so unless the lookup fills it, which is how the chart learns
    // that no engineer is named.
    QString name;
    m_document.m_db.GetActivitySpecificEngineer(activity, name);
    return name;
}

QString DocumentChartSource::OrderEngineerName(const QString &orno)
{
    // Only orno is filled in, as the search starts from the order and no particular activity is
    // meant.
    ActivityRec activity;
    activity.orno = orno;
    QString name;
    m_document.m_db.GetEngineerFromOrder(activity, name);
    return name;
}

bool DocumentChartSource::LoadAssignedOrder(ServiceOrderRec &order)
{
    // The order is both the key and the place for the details, so the caller must fill in its key
    // first; a result of 0 becomes false.
    return m_document.m_db.LoadAssignedOrder(order) != 0;
}

QString DocumentChartSource::PreferredEngineerForActivity(const ActivityRec &activity)
{
    QString name;
    m_document.m_db.GetPreferredEngineerForActivity(activity, name);
    return name;
}

void DocumentChartSource::LogProblem(const QString &tag, const QString &text)
{
    m_document.m_db.ErrorLogFile().Append(tag, text);
}

} // namespace vuvidovur::board
