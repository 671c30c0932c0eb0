/*
 * Adapts the document and the main window to the ChartSource interface, so that the chart can read
 * both through that interface alone. The object holds no chart data of its own, only the two
 * references each answer is drawn from.
 */
#pragma once

#include "vuvidovur/board/chartsource.h"

class CMainFrame;
namespace vuvidovur::database {
class CVuvidovurDoc;
}

// What the planning chart reads, taken from the document and the main window at each call.
class FrameChartSource : public vuvidovur::board::ChartSource
{
public:
    FrameChartSource(vuvidovur::database::CVuvidovurDoc &document, const CMainFrame &frame);

    // Settings and priority scales are returned by reference to the document's members, so a
    // caller that keeps the reference sees later changes.
    const vuvidovur::records::UserSettingsRec &Settings() const override;
    const vuvidovur::records::CPriorityTimeScaleList &PriorityScales() const override;
    QString FontFace() const override;
    int ViewType() const override;
    bool ShowPlannedProgress() const override;
    QString ActivitiesOrder() const override;
    core::OleDateTime Now() const override;
    int PlanningMethod() const override;

    vuvidovur::records::CServiceOrderList &ChartOrders() override;
    vuvidovur::records::CActivityList &ChartActivities() override;
    vuvidovur::records::CPlannedActivityList &ChartPlannedActivities() override;

    // These lookups go to the database on each call, so calling them once per bar costs one query
    // or more per bar.
    QString ConfigurationDescription(const QString &ccfg) override;
    QString ObjectDescription(const QString &ccfg, const QString &crob, qint32 oseq) override;
    QString ActivityEngineerName(const vuvidovur::records::ActivityRec &activity) override;
    QString OrderEngineerName(const QString &orno) override;

private:
    vuvidovur::database::CVuvidovurDoc &m_document;
    // Const, as the frame's state is only read here; the document is not, since its lists are
    // handed out for changing.
    const CMainFrame &m_frame;
};
