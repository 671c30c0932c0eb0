#pragma once

#include "vuvidovur/board/chartsource.h"

class CMainFrame;
class CVuvidovurDoc;

// What the planning chart reads, taken from the document and the main window at each call.
class FrameChartSource : public board::ChartSource
{
public:
    FrameChartSource(CVuvidovurDoc &document, const CMainFrame &frame);

    const UserSettingsRec &Settings() const override;
    const CPriorityTimeScaleList &PriorityScales() const override;
    QString FontFace() const override;
    int ViewType() const override;
    bool ShowPlannedProgress() const override;
    QString ActivitiesOrder() const override;
    odbc::OleDateTime Now() const override;
    int PlanningMethod() const override;

    CServiceOrderList &ChartOrders() override;
    CActivityList &ChartActivities() override;
    CPlannedActivityList &ChartPlannedActivities() override;

    QString ConfigurationDescription(const QString &ccfg) override;
    QString ObjectDescription(const QString &ccfg, const QString &crob, qint32 oseq) override;
    QString ActivityEngineerName(const ActivityRec &activity) override;
    QString OrderEngineerName(const QString &orno) override;

private:
    CVuvidovurDoc &m_document;
    const CMainFrame &m_frame;
};
