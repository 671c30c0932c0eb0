#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/board/timescalesetup.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/audit.h"
#include "vuvidovur/records/calendarline.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/reference.h"
#include "vuvidovur/records/serviceorder.h"
#include "vuvidovur/records/usersettings.h"

#include <QHash>
#include <QString>

namespace vuvidovur::board {

// What the main window decides for the chart and the flags of its load cycle. The main window
// writes it; the chart reads it at every call.
struct BoardState
{
    int viewType = kViewOrdersByEngineer;
    bool showPlannedProgress = false;
    // The order the activities-by-order view shows; empty in the other views.
    QString activitiesOrder;
    // The unassigned queue's rows are marked for flashing: tooltips show without delay.
    bool listFlashing = false;
    // The timescale code (TimescaleCode) and the dispatcher's own timescale.
    int timescale = int(TimescaleCode::Today);
    CustomTimescale customTimescale;
    // The row selection changed: the next set-up clears rows and calendar periods, and the
    // engineer fills add their rows again.
    bool rowsChanged = true;
    // The view's kind of row changed (configurations and objects are always rebuilt).
    bool rowKindChanged = false;
    // Get Latest Data runs: the next set-up keeps the chart's bars until the merge.
    bool keepChart = false;
    // The week numbering and first day of the week the ERP system uses.
    int weekSetting = 0;
    int firstDayOfWeek = 0;
    // The unit the ERP system gives durations in, shown in the column captions.
    QString durationUnit = QStringLiteral("Hours");
};

// What the chart reads of its document and main window at the time of each call: the user
// settings, the view state, the chart's record lists and the planning data it loads row by
// row. The view provides it over the document; tests may provide it over a fixture.
class ChartSource
{
public:
    virtual ~ChartSource() = default;

    virtual BoardState &State() = 0;
    virtual const records::UserSettingsRec &Settings() const = 0;
    virtual const records::CPriorityTimeScaleList &PriorityScales() const = 0;
    virtual QString FontFace() const = 0;
    virtual core::OleDateTime Now() const = 0;
    virtual int PlanningMethod() const = 0;

    int ViewType() { return State().viewType; }
    bool ShowPlannedProgress() { return State().showPlannedProgress; }
    QString ActivitiesOrder() { return State().activitiesOrder; }

    // The rows of the views.
    virtual records::CEmployeeList &Engineers() = 0;
    virtual records::CConfigurationList &Configurations() = 0;
    virtual records::CObjectList &Objects() = 0;

    // The chart's record lists: what the bars stand for.
    virtual records::CServiceOrderList &ChartOrders() = 0;
    virtual records::CActivityList &ChartActivities() = 0;
    virtual records::CPlannedActivityList &ChartPlannedActivities() = 0;

    // The bars of the engineer rows, loaded for the date window in one go, by engineer code.
    using OrdersByEngineer = QHash<QString, records::CServiceOrderList>;
    using ActivitiesByEngineer = QHash<QString, records::CActivityList>;
    virtual void AssignedOrdersOfEngineers(const records::CEmployeeList &engineers, OrdersByEngineer &out) = 0;
    virtual void AssignedActivitiesOfEngineers(const records::CEmployeeList &engineers, ActivitiesByEngineer &out) = 0;
    // One engineer row's records, once the row has their bars, join the chart's list (moved).
    virtual void KeepAssignedOrders(records::CServiceOrderList &&orders) = 0;
    virtual void KeepAssignedActivities(records::CActivityList &&activities) = 0;
    // The calendar lines of one calendar that overlap [from, to], of the availability types the
    // settings select, ordered by type and start.
    virtual void CalendarLines(const QString &calendar, const core::OleDateTime &from, const core::OleDateTime &to,
                               records::CCalendarLineList &out) = 0;
    // Each service centre's calendar by centre code (both without trailing blanks).
    virtual QHash<QString, QString> ServiceCenterCalendars() = 0;

    // The change-log rows read by Get Latest Data.
    virtual records::CAuditList &ChangedOrderRows() = 0;
    virtual records::CAuditList &ChangedActivityRows() = 0;

    // Every configuration's description by code and every object's by ObjectKey, read in one go.
    virtual QHash<QString, QString> ConfigurationDescriptions() = 0;
    virtual QHash<QString, QString> ObjectDescriptions() = 0;
    virtual QString ConfigurationDescription(const QString &ccfg) = 0;
    virtual QString ObjectDescription(const QString &ccfg, const QString &crob, qint32 oseq) = 0;
    // The engineer named on the activity itself; empty when none.
    virtual QString ActivityEngineerName(const records::ActivityRec &activity) = 0;
    virtual QString OrderEngineerName(const QString &orno) = 0;
    // The order's details with its address, names and descriptions; false when it cannot be read.
    virtual bool LoadAssignedOrder(records::ServiceOrderRec &order) = 0;
    virtual QString PreferredEngineerForActivity(const records::ActivityRec &activity) = 0;

    // A line in the board's error log.
    virtual void LogProblem(const QString &tag, const QString &text) = 0;
};

} // namespace vuvidovur::board
