#include "vuvidovur/board/vuvidovurview.h"

#include "platform/gantt/ganttcodes.h"
#include "vuvidovur/board/viewtypes.h"

#include <QVBoxLayout>

namespace vuvidovur::board {

using namespace records;

CVuvidovurView::CVuvidovurView(QWidget *parent, ChartSource *source)
    : QWidget(parent), m_source(*source), m_gantt(*source, this), m_selTime(0.0)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&m_gantt);

    connect(&m_gantt, &gantt::GanttControl::BarClicked, this, &CVuvidovurView::OnGanttBarSelected);
    connect(&m_gantt, &gantt::GanttControl::BarSelected, this, &CVuvidovurView::OnGanttBarSelected);
    connect(&m_gantt, &gantt::GanttControl::RowClicked, this, [this](qint16 row, qint16) { OnGanttRowClicked(row); });
    connect(&m_gantt, &gantt::GanttControl::RowSelected, this, [this](qint16 row, qint16) { OnGanttRowClicked(row); });
    connect(&m_gantt, &gantt::GanttControl::RowHeightChanged, this, &CVuvidovurView::OnGanttRowHeightChanged);
    connect(&m_gantt, &gantt::GanttControl::MouseDown, this, &CVuvidovurView::OnGanttMouseDown);
    connect(&m_gantt, &gantt::GanttControl::ActionEnded, this, [this] { emit busyChanged(false); });
    connect(&m_gantt, &gantt::GanttControl::ActionAborted, this, [this] { emit busyChanged(false); });
}

void CVuvidovurView::ResetSelection()
{
    m_nSelRow = -1;
    m_nSelBar = -1;
    m_flags = {};
}

int CVuvidovurView::TimeGridMinutes() const { return board::TimeGridMinutes(m_source.Settings().grid); }

void CVuvidovurView::SetTimescale(int code, const QDate &today, const CustomTimescale &custom)
{
    const UserSettingsRec &settings = m_source.Settings();
    m_gantt.ApplyTimescale(TimescaleFor(code, today, {settings.uset != 0, settings.tost, settings.toet}, custom));
}

void CVuvidovurView::OnGanttBarSelected(qint16 bar)
{
    m_nSelBar = bar;
    m_selTime = m_source.Now();
    m_nSelRow = m_gantt.BarRow(bar);
    const qint16 newStyle = m_gantt.BarStyle(bar);
    UpdateCommandFlags();
    if (GetSelectedItemDuration() != 0.0)
        MarkSelectedStyle(m_nMarkedStyle, newStyle);
    m_nMarkedStyle = newStyle;
}

void CVuvidovurView::OnGanttRowClicked(qint16 row)
{
    m_nSelRow = row;
    m_selTime = m_source.Now();
}

void CVuvidovurView::OnGanttRowHeightChanged(qint16 row, qint16 height)
{
    if (const auto percent = RowBarPercent(height))
        m_gantt.SetRowBarPercent(row, qint16(*percent));
}

void CVuvidovurView::OnGanttMouseDown(qint16 button, qint16 shift, int x, int y)
{
    m_ptMouseDown = QPoint(x, y);
    m_flags = FlagsAfterMouseDown(m_flags, button, shift);
}

void CVuvidovurView::UpdateCommandFlags()
{
    SelectedWork selected;
    selected.viewType = m_source.ViewType();
    selected.planningMethod = m_source.PlanningMethod();
    selected.showPlannedProgress = m_source.ShowPlannedProgress();
    m_gantt.GetOrderFromBar(m_nSelBar, selected.order);
    m_gantt.GetActivityFromBar(m_nSelBar, selected.activity);
    m_flags = CommandFlagsFor(selected);
}

double CVuvidovurView::GetSelectedItemDuration()
{
    if (m_nSelBar < 0)
        return 0.0;
    const int viewType = m_source.ViewType();
    const bool planned = m_source.ShowPlannedProgress();
    const auto length = [](const core::OleDateTime &start, const core::OleDateTime &finish) {
        return finish.days() - start.days();
    };
    switch (viewType) {
    case kViewOrdersByEngineer:
    case kViewOrdersByConfiguration: {
        ServiceOrderRec order;
        m_gantt.GetOrderFromBar(m_nSelBar, order);
        if (OrderShowsActualTimes(order, viewType, planned))
            return length(order.astm, order.aftm);
        return length(order.pstm, order.pftm);
    }
    case kViewActivitiesByEngineer:
    case kViewActivitiesByObject:
    case kViewActivitiesByOrder: {
        ActivityRec activity;
        m_gantt.GetActivityFromBar(m_nSelBar, activity);
        if (ActivityShowsActualTimes(activity, viewType, planned))
            return length(activity.assignmentAstm, activity.assignmentAftm);
        if (viewType == kViewActivitiesByObject)
            return length(activity.pstm, activity.pftm);
        return length(activity.assignmentPstm, activity.assignmentPftm);
    }
    case kViewPlansByConfiguration:
    case kViewPlansByObject: {
        PlannedActivityRec plannedActivity;
        m_gantt.GetPlannedActivityFromBar(m_nSelBar, plannedActivity);
        return plannedActivity.adur;
    }
    default: return 0.0;
    }
}

void CVuvidovurView::MarkSelectedStyle(qint16 previousStyle, qint16 newStyle)
{
    m_gantt.SetSelectionMarked(true);
    using namespace gantt::BarPattern;
    if (previousStyle >= 1 && previousStyle < m_gantt.StyleCount() && m_gantt.BodyPattern(previousStyle) == SelectionMark)
        m_gantt.SetBodyPattern(previousStyle, Plain);
    m_gantt.SetBodyPattern(newStyle, SelectionMark);
    m_gantt.SetRedraw(true);
}

} // namespace vuvidovur::board
