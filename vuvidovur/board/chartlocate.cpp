// Find on the chart: the bar of an order, activity or planned activity by its keys.

#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/board/vuvidovurview.h"

#include <functional>

namespace vuvidovur::board {

bool CVuvidovurView::LocateOrderInGantt(const QString &key1, const QString &key2, const QString &key3)
{
    const QString first = key1.trimmed(), second = key2.trimmed(), third = key3.trimmed();
    std::function<bool(qint16)> matches;
    switch (State().viewType) {
    case kViewOrdersByEngineer:
    case kViewOrdersByConfiguration:
        if (first.isEmpty())
            return false;
        matches = [&](qint16 bar) {
            records::ServiceOrderRec order;
            m_gantt.GetOrderFromBar(bar, order);
            return order.orno.trimmed() == first;
        };
        break;
    case kViewActivitiesByEngineer:
    case kViewActivitiesByObject:
    case kViewActivitiesByOrder:
        if (first.isEmpty() || second.isEmpty())
            return false;
        matches = [&, line = second.toInt()](qint16 bar) {
            records::ActivityRec activity;
            m_gantt.GetActivityFromBar(bar, activity);
            return activity.orno.trimmed() == first && activity.acln == line;
        };
        break;
    case kViewPlansByConfiguration:
    case kViewPlansByObject:
        if (first.isEmpty() || second.isEmpty() || third.isEmpty())
            return false;
        matches = [&, sequence = third.toInt()](qint16 bar) {
            records::PlannedActivityRec plan;
            m_gantt.GetPlannedActivityFromBar(bar, plan);
            return plan.ccfg.trimmed() == first && plan.crac.trimmed().toUpper() == second.toUpper()
                   && plan.aseq == sequence;
        };
        break;
    default: return false;
    }
    const qint16 count = m_gantt.BarCount();
    for (qint16 bar = 0; bar < count; ++bar) {
        if (!matches(bar))
            continue;
        m_gantt.SetFirstVisibleDate(0, m_gantt.BarStart(bar));
        ShadeNonAvailability();
        SelectBar(bar);
        m_gantt.SetTopRow(m_nSelRow);
        return true;
    }
    return false;
}

} // namespace vuvidovur::board
