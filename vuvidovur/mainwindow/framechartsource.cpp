/*
 * Answers the chart's questions from the document, the main window, the application font and the
 * clock. Nothing is cached: settings, lists and view state are read at the moment of the call, and
 * descriptions and names are looked up in the planning database each time they are asked for.
 */
#include "vuvidovur/mainwindow/framechartsource.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/mainframe.h"

#include <QApplication>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;


// Keeps references only, so the document and the frame must both outlive this object.
FrameChartSource::FrameChartSource(CVuvidovurDoc &document, const CMainFrame &frame)
    : m_document(document), m_frame(frame)
{
}

const UserSettingsRec &FrameChartSource::Settings() const { return m_document.m_settings; }
const CPriorityTimeScaleList &FrameChartSource::PriorityScales() const { return m_document.m_priorityTimeScales; }
QString FrameChartSource::FontFace() const { return QApplication::font().family(); }
int FrameChartSource::ViewType() const { return m_frame.m_nViewType; }
bool FrameChartSource::ShowPlannedProgress() const { return m_frame.m_bPlannedProgress != 0; }
QString FrameChartSource::ActivitiesOrder() const { return m_frame.m_strActivityViewOrder; }
core::OleDateTime FrameChartSource::Now() const { return core::OleDateTime::currentLocal(); }
int FrameChartSource::PlanningMethod() const { return m_document.m_nPlanningMethod; }

// These three return the document's own lists, not copies, so a change made through them changes
// the document.
CServiceOrderList &FrameChartSource::ChartOrders() { return m_document.m_ganttOrders; }
CActivityList &FrameChartSource::ChartActivities() { return m_document.m_ganttActivities; }
CPlannedActivityList &FrameChartSource::ChartPlannedActivities() { return m_document.m_plannedActivities; }

// The database's return value is not looked at; a lookup that leaves the text untouched therefore
// gives an empty string.
QString FrameChartSource::ConfigurationDescription(const QString &ccfg)
{
    QString description;
    m_document.m_db.GetConfigurationDesc(ccfg, description);
    return description;
}

// The lookup takes its key from an activity record, so one is filled with just the three parts
// that name the object.
QString FrameChartSource::ObjectDescription(const QString &ccfg, const QString &crob, qint32 oseq)
{
    ActivityRec activity;
    activity.ccfg = ccfg;
    activity.crob = crob;
    activity.oseq = oseq;
    QString description;
    m_document.m_db.GetObjectDesc(activity, description);
    return description;
}

QString FrameChartSource::ActivityEngineerName(const ActivityRec &activity)
{
    QString name;
    m_document.m_db.GetActivitySpecificEngineer(activity, name);
    return name;
}

// Only the order number is set in the record passed to the lookup; the other fields stay at their
// defaults.
QString FrameChartSource::OrderEngineerName(const QString &orno)
{
    ActivityRec activity;
    activity.orno = orno;
    QString name;
    m_document.m_db.GetEngineerFromOrder(activity, name);
    return name;
}
