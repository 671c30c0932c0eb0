// Find on the chart: the bar of an order, activity or planned activity by its keys.

#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/board/vuvidovurview.h"

#include <optional>

namespace vuvidovur::board {

namespace {

using BarMatch = std::function<bool(qint16 bar)>;

// The key is captured by value because the matcher outlives this call, while the chart is held by
// reference and must outlive the matcher. Only the bar's side is trimmed here, so callers pass a
// key that is already trimmed.
BarMatch OrderNumbered(CPlanningGantt &gantt, const QString &orno)
{
    return [&gantt, orno](qint16 bar) {
        records::ServiceOrderRec order;
        gantt.GetOrderFromBar(bar, order);
        return order.orno.trimmed() == orno;
    };
}

BarMatch ActivityLine(CPlanningGantt &gantt, const QString &orno, qint32 line)
{
    return [&gantt, orno, line](qint16 bar) {
        records::ActivityRec activity;
        gantt.GetActivityFromBar(bar, activity);
        return activity.orno.trimmed() == orno && activity.acln == line;
    };
}

// The `crac` key is compared without regard to case, by raising both sides to upper case; `ccfg`
// must match exactly apart from surrounding blanks.
BarMatch PlannedActivity(CPlanningGantt &gantt, const QString &ccfg, const QString &crac, qint32 sequence)
{
    return [&gantt, ccfg, crac = crac.toUpper(), sequence](qint16 bar) {
        records::PlannedActivityRec plan;
        gantt.GetPlannedActivityFromBar(bar, plan);
        return plan.ccfg.trimmed() == ccfg && plan.crac.trimmed().toUpper() == crac && plan.aseq == sequence;
    };
}

// A key that names a line or sequence number: a whole number, nothing else.
std::optional<qint32> NumberKey(const QString &text)
{
    bool ok = false;
    const qint32 number = text.toInt(&ok);
    return ok ? std::optional<qint32>(number) : std::nullopt;
}

} // namespace

// The view type decides which keys count: the first for orders, the first two for activities, all
// three for planned activities. A missing or non-numeric key returns false before the chart is
// moved or the selection changed.
bool CVuvidovurView::LocateOrderInGantt(const QString &key1, const QString &key2, const QString &key3)
{
    const QString first = key1.trimmed(), second = key2.trimmed(), third = key3.trimmed();
    const StartOf barStart = [this](qint16 bar) { return m_gantt.BarStart(bar); };
    switch (State().viewType) {
    case kViewOrdersByEngineer:
    case kViewOrdersByConfiguration:
        // An empty key would match the first bar whose order number is blank.
        if (first.isEmpty())
            return false;
        return LocateBar(OrderNumbered(m_gantt, first), barStart);
    case kViewActivitiesByEngineer:
    case kViewActivitiesByObject:
    case kViewActivitiesByOrder: {
        const auto line = NumberKey(second);
        if (first.isEmpty() || !line)
            return false;
        return LocateBar(ActivityLine(m_gantt, first, *line), barStart);
    }
    case kViewPlansByConfiguration:
    case kViewPlansByObject: {
        // Here the number is the third key; the second is text and is passed on as it stands.
        const auto sequence = NumberKey(third);
        if (first.isEmpty() || second.isEmpty() || !sequence)
            return false;
        return LocateBar(PlannedActivity(m_gantt, first, second, *sequence), barStart);
    }
    default: return false;
    }
}

// Covers fewer views than LocateOrderInGantt: the configuration and object views fall to the
// default and return false. The line text is read only in the activity views, so the order view
// finds its bar whatever it holds.
bool CVuvidovurView::LocateActivityInGantt(const QString &orderNumber, const QString &lineText)
{
    const QString orno = orderNumber.trimmed();
    if (orno.isEmpty())
        return false;
    // The chart moves to the planned start (of the order, or of the activity's assignment line);
    // work without one is shown where its bar starts.
    const auto plannedStart = [this](qint16 bar, const core::OleDateTime &pstm) {
        // A valid date of 0.0 days counts as no planned start, as an invalid one does; otherwise
        // the chart would scroll back to the very beginning of the date scale.
        return pstm.isValid() && pstm.days() != 0.0 ? ChartTimeText(pstm) : m_gantt.BarStart(bar);
    };
    switch (State().viewType) {
    case kViewOrdersByEngineer:
        return LocateBar(OrderNumbered(m_gantt, orno), [this, plannedStart](qint16 bar) {
            records::ServiceOrderRec order;
            m_gantt.GetOrderFromBar(bar, order);
            return plannedStart(bar, order.pstm);
        });
    case kViewActivitiesByEngineer:
    case kViewActivitiesByOrder: {
        const auto line = NumberKey(lineText.trimmed());
        if (!line)
            return false;
        // The record is read again for the matching bar, since the matcher returns only yes or no.
        return LocateBar(ActivityLine(m_gantt, orno, *line), [this, plannedStart](qint16 bar) {
            records::ActivityRec activity;
            m_gantt.GetActivityFromBar(bar, activity);
            return plannedStart(bar, activity.assignmentPstm);
        });
    }
    default: return false;
    }
}

// The first matching bar in index order wins, and `firstVisible` is evaluated for that bar alone.
// When nothing matches, the date, the selection and the top row all stay as they were.
bool CVuvidovurView::LocateBar(const BarMatch &matches, const StartOf &firstVisible)
{
    const qint16 count = m_gantt.BarCount();
    for (qint16 bar = 0; bar < count; ++bar) {
        if (!matches(bar))
            continue;
        m_gantt.SetFirstVisibleDate(0, firstVisible(bar));
        // Shading follows the change of the first visible date, so that it is made for the period
        // now in sight.
        ShadeNonAvailability();
        // Selected as a click selects it, at this moment: a paste afterwards lands there.
        m_selTime = m_source.Now();
        SelectBar(bar);
        // m_nSelRow is read after SelectBar, so that the row brought to the top is that of the bar
        // just selected.
        m_gantt.SetTopRow(m_nSelRow);
        return true;
    }
    return false;
}

} // namespace vuvidovur::board
