#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/reference.h"
#include "vuvidovur/records/serviceorder.h"
#include "vuvidovur/records/usersettings.h"

#include <QString>

namespace vuvidovur::board {

// What the chart reads of its document and main window at the time of each call: the user
// settings, the view type and its switches, the chart's record lists and the descriptions that
// live in the planning database. The view provides it over the document; tests over a fixture.
class ChartSource
{
public:
    virtual ~ChartSource() = default;

    virtual const records::UserSettingsRec &Settings() const = 0;
    virtual const records::CPriorityTimeScaleList &PriorityScales() const = 0;
    virtual QString FontFace() const = 0;
    virtual int ViewType() const = 0;
    virtual bool ShowPlannedProgress() const = 0;
    virtual QString ActivitiesOrder() const = 0;
    virtual core::OleDateTime Now() const = 0;
    virtual int PlanningMethod() const = 0;

    virtual records::CServiceOrderList &ChartOrders() = 0;
    virtual records::CActivityList &ChartActivities() = 0;
    virtual records::CPlannedActivityList &ChartPlannedActivities() = 0;

    virtual QString ConfigurationDescription(const QString &ccfg) = 0;
    virtual QString ObjectDescription(const QString &ccfg, const QString &crob, qint32 oseq) = 0;
    // The engineer named on the activity itself; empty when none.
    virtual QString ActivityEngineerName(const records::ActivityRec &activity) = 0;
    virtual QString OrderEngineerName(const QString &orno) = 0;
};

} // namespace vuvidovur::board
