/*
 * Ties the chart's ChartSource interface to a live planning document. Settings, lists and planning
 * data come from the document, while the board state and the font face belong to this object. The
 * main window writes the state through State() and the chart reads it there on later calls, so
 * both must use the same instance.
 */
#pragma once

#include "vuvidovur/board/chartsource.h"

namespace vuvidovur::database {
// A forward declaration is enough because the class holds just a reference; members that look
// inside the document are defined in the source file.
class CVuvidovurDoc;
}

namespace vuvidovur::board {

using database::CVuvidovurDoc;

// The chart's view of the planning board's document: its settings, lists and database, with
// the main window's board state beside it.
class DocumentChartSource : public ChartSource
{
public:
    // The document is kept by reference and not owned, so it must outlive this object.
    explicit DocumentChartSource(CVuvidovurDoc &document, QString fontFace = QStringLiteral("MS Sans Serif"));

    CVuvidovurDoc &Document() { return m_document; }

    // Hands out a writable reference, which the chart uses too: ShadeVisibleRange sets rowsChanged
    // back to false once the calendars are shaded.
    BoardState &State() override { return m_state; }
    const records::UserSettingsRec &Settings() const override;
    const records::CPriorityTimeScaleList &PriorityScales() const override;
    QString FontFace() const override { return m_fontFace; }
    core::OleDateTime Now() const override;
    int PlanningMethod() const override;

    records::CEmployeeList &Engineers() override;
    records::CConfigurationList &Configurations() override;
    records::CObjectList &Objects() override;
    records::CServiceOrderList &ChartOrders() override;
    records::CActivityList &ChartActivities() override;
    records::CPlannedActivityList &ChartPlannedActivities() override;

    void AssignedOrdersOfEngineers(const records::CEmployeeList &engineers, OrdersByEngineer &out) override;
    void AssignedActivitiesOfEngineers(const records::CEmployeeList &engineers, ActivitiesByEngineer &out) override;
    void KeepAssignedOrders(records::CServiceOrderList &&orders) override;
    void KeepAssignedActivities(records::CActivityList &&activities) override;
    // Replaces the contents of out instead of adding to them.
    void CalendarLines(const QString &calendar, const core::OleDateTime &from, const core::OleDateTime &to,
                       records::CCalendarLineList &out) override;
    QHash<QString, QString> ServiceCenterCalendars() override;
    records::CAuditList &ChangedOrderRows() override;
    records::CAuditList &ChangedActivityRows() override;

    QHash<QString, QString> ConfigurationDescriptions() override;
    QHash<QString, QString> ObjectDescriptions() override;
    QString ConfigurationDescription(const QString &ccfg) override;
    QString ObjectDescription(const QString &ccfg, const QString &crob, qint32 oseq) override;
    QString ActivityEngineerName(const records::ActivityRec &activity) override;
    QString OrderEngineerName(const QString &orno) override;
    bool LoadAssignedOrder(records::ServiceOrderRec &order) override;
    QString PreferredEngineerForActivity(const records::ActivityRec &activity) override;
    void LogProblem(const QString &tag, const QString &text) override;

private:
    CVuvidovurDoc &m_document;
    // Held by value, so a second source over the same document would have its own view type and
    // load flags.
    BoardState m_state;
    QString m_fontFace;
};

} // namespace vuvidovur::board
