// Keeping bars in step with their records: refreshes after a record changed, new looks after
// the colour procedure changed, Get Latest Data's removal and merge, and View Planned Progress.
#include "vuvidovur/board/planninggantt.h"

namespace vuvidovur::board {

using namespace records;

namespace {

// Text that is not a whole number gives 0.
int WholeNumber(const QString &text)
{
    return text.trimmed().toInt();
}

} // namespace

void CPlanningGantt::SetBarTimes(qint16 bar, const BarTimes &times)
{
    SetBarStart(bar, ChartTimeText(times.start));
    SetBarFinish(bar, ChartTimeText(times.finish));
}

// When no times can be worked out, the bar stays where it is and only its look is updated. The
// planned progress setting is read from the source each time, so the same call serves for
// switching that display on and off.
void CPlanningGantt::RefreshOrderBar(qint16 bar, const ServiceOrderRec &order)
{
    SetRedraw(false);
    if (const auto times = OrderBarTimes(order, m_source.ViewType(), m_source.ShowPlannedProgress()))
        SetBarTimes(bar, *times);
    UpdateOrderBar(bar, order);
    SetRedraw(true);
}

// An activity can have several bars, one per assignment line. The given bar is placed first, then
// its start and finish are copied to the others, so they line up even when no new times were
// worked out.
void CPlanningGantt::RefreshActivityBar(qint16 bar, const ActivityRec &activity)
{
    SetRedraw(false);
    if (const auto times = ActivityBarTimes(activity, m_source.ViewType(), m_source.ShowPlannedProgress()))
        SetBarTimes(bar, *times);
    UpdateActivityBar(bar, activity);
    const std::vector<qint16> others = FindOtherBarsOfActivity(bar);
    for (const qint16 other : others) {
        SetBarStart(other, BarStart(bar));
        SetBarFinish(other, BarFinish(bar));
        UpdateActivityBar(other, activity);
    }
    SetRedraw(true);
}

void CPlanningGantt::RefreshPlannedActivityBar(qint16 bar, const PlannedActivityRec &plannedActivity)
{
    SetRedraw(false);
    if (const auto times = PlannedActivityBarTimes(plannedActivity))
        SetBarTimes(bar, *times);
    UpdatePlannedActivityBar(bar, plannedActivity);
    SetRedraw(true);
}

// Changes looks only: each bar's record is read back and its update run again, while start and
// finish stay untouched. The view type must be the one the chart was filled for, as it decides
// which kind of record a bar is read as.
void CPlanningGantt::RecolorBars(int viewType)
{
    const qint16 count = BarCount();
    for (qint16 bar = 0; bar < count; ++bar) {
        switch (viewType) {
        case kViewOrdersByEngineer:
        case kViewOrdersByConfiguration: {
            ServiceOrderRec order;
            GetOrderFromBar(bar, order);
            UpdateOrderBar(bar, order);
            break;
        }
        case kViewPlansByConfiguration:
        case kViewPlansByObject: {
            PlannedActivityRec plannedActivity;
            GetPlannedActivityFromBar(bar, plannedActivity);
            UpdatePlannedActivityBar(bar, plannedActivity);
            break;
        }
        default: {
            ActivityRec activity;
            GetActivityFromBar(bar, activity);
            UpdateActivityBar(bar, activity);
            break;
        }
        }
    }
}

// First half of Get Latest Data: takes away each bar whose record is among the changed rows,
// together with its record in the chart's list, so that the merge can add the new state. The views
// of planned activities are left alone.
void CPlanningGantt::RemoveChangedBars(int viewType)
{
    const bool orders = viewType == kViewOrdersByEngineer || viewType == kViewOrdersByConfiguration;
    const bool activities = ShowsAssignmentLines(viewType) || viewType == kViewActivitiesByObject;
    if (!orders && !activities)
        return;
    // Deleting a bar moves every later bar down one place: the same index is examined again.
    qint16 bar = 0;
    // BarCount is asked again on each pass because it shrinks. With bars A, B, C and B deleted at
    // index 1, C moves to index 1 and is examined next.
    while (bar < BarCount()) {
        AuditRec probe;
        probe.orno = BarKey1(bar);
        // Orders are looked up by order number alone; activities also need the activity line and
        // the assignment line, held in the second and fourth bar keys.
        if (activities) {
            probe.acln = WholeNumber(BarKey2(bar));
            probe.asln = WholeNumber(BarKey4(bar));
        }
        if (!(orders ? m_source.ChangedOrderRows() : m_source.ChangedActivityRows()).Find(probe)) {
            ++bar;
            continue;
        }
        if (orders) {
            ServiceOrderRec order;
            order.orno = BarKey1(bar);
            if (m_source.ChartOrders().Find(order))
                m_source.ChartOrders().Remove(order);
        } else {
            // In the engineer views each bar is one assignment line with a record of its own.
            ActivityRec activity;
            activity.orno = BarKey1(bar);
            activity.acln = WholeNumber(BarKey2(bar));
            activity.asln = WholeNumber(BarKey4(bar));
            // Removing just the one assignment keeps the records of the activity's other lines,
            // whose bars are examined in their own turn.
            if (ShowsAssignmentLines(viewType))
                m_source.ChartActivities().RemoveAssignment(activity);
            else
                m_source.ChartActivities().Remove(activity);
        }
        // The bar goes last, because the record's keys are read from it.
        DeleteBar(bar);
    }
}

// Second half of Get Latest Data. A bar is added without looking for an existing one, so
// RemoveChangedBars has to run first or an order would appear twice.
void CPlanningGantt::MergeChangedOrders(const CServiceOrderList &orders, int viewType)
{
    SetRedraw(false);
    for (const ServiceOrderRec &order : orders) {
        // The row is found by engineer or by configuration. An order whose row is not on the chart
        // is skipped and does not enter the chart's list either.
        m_nCurrentRow = viewType == kViewOrdersByEngineer ? FindRowByKey(order.emno) : FindRowByKey(order.ccfg);
        if (m_nCurrentRow < 0)
            continue;
        AddOrderBar(order);
        // The search works on a copy, so the record added is the one that came in. An order
        // already listed is not added a second time.
        ServiceOrderRec listed = order;
        if (!m_source.ChartOrders().Find(listed))
            m_source.ChartOrders().Add(order);
    }
    EndFill();
}

void CPlanningGantt::MergeChangedActivities(const CActivityList &activities, int viewType)
{
    // The changed activities come one row per assignment line. The engineer views show each
    // line as a bar with its own record; the object view shows one bar per activity.
    const bool perLine = ShowsAssignmentLines(viewType);
    SetRedraw(false);
    for (const ActivityRec &activity : activities) {
        ActivityRec listed = activity;
        // Asked before anything is added: per line, whether this very assignment is listed; in the
        // object view, whether the activity is listed at all.
        const bool shown =
            perLine ? m_source.ChartActivities().FindAssignment(listed) : m_source.ChartActivities().Find(listed);
        ObjectRec object;
        object.ccfg = activity.ccfg;
        object.crob = activity.crob;
        object.oseq = activity.oseq;
        m_nCurrentRow = perLine ? FindRowByKey(activity.assignmentEmno) : FindObjectRow(object);
        // In the object view an activity with three assignment lines comes three times. The first
        // adds the bar and the record, and the other two find it listed and are skipped.
        if (m_nCurrentRow < 0 || (shown && !perLine))
            continue;
        if (perLine) {
            AddActivityBar(activity);
            // A listed assignment has its record replaced, so the list holds one record per line
            // and the newest data.
            if (!shown)
                m_source.ChartActivities().Add(activity);
            else
                m_source.ChartActivities().ReplaceAssignment(activity, activity);
            continue;
        }
        // The object view shows the activity itself, as its load reads it: without a line.
        ActivityRec whole = activity;
        // Clearing the assignment keeps one engineer's line from standing for the whole activity,
        // both in the bar and in the chart's list.
        whole.ClearAssignment();
        AddActivityBar(whole);
        m_source.ChartActivities().Add(whole);
    }
    EndFill();
}

// Walks the records and not the bars, so a listed order without a bar is passed over.
void CPlanningGantt::ShowPlannedProgressOrders()
{
    for (const ServiceOrderRec &order : m_source.ChartOrders()) {
        const qint16 bar = FindOrderBar(order);
        if (bar >= 0)
            RefreshOrderBar(bar, order);
    }
}

// Each record is matched to the bar of its own assignment line, but RefreshActivityBar carries the
// times over to the activity's other bars as well.
void CPlanningGantt::ShowPlannedProgressActivities()
{
    for (const ActivityRec &activity : m_source.ChartActivities()) {
        const qint16 bar = FindAssignmentBar(activity);
        if (bar >= 0)
            RefreshActivityBar(bar, activity);
    }
}

// Rebuilds the stacking row by row from the spans of the bars there now. The span list is made
// anew for each row, so levels in one row do not affect the next, and rows without bars are
// skipped.
void CPlanningGantt::RestackAllRows()
{
    for (qint16 row = 0; row < m_nRowCount; ++row) {
        CSpanLevelList spans;
        for (const SpanRec &span : RowSpans(row))
            spans.AddSpan(span);
        if (!spans.IsEmpty())
            StackBars(spans, true);
    }
}

} // namespace vuvidovur::board
