// The fills of the seven view types: the rows of the view type and one bar per record of the
// document's list for it, stacked where bars of a row overlap.
#include "vuvidovur/board/planninggantt.h"

#include <type_traits>

namespace vuvidovur::board {

using namespace records;

namespace {

// Stands in m_firstOrder until a fill by engineer meets its first record, and is compared against
// to tell whether that has happened.
const QString kNoOrders = QStringLiteral("NoOrders");
const QString kTextRowName = QStringLiteral(" ");
const QString kEmptyConfiguration = QStringLiteral("Empty Configuration");
const QString kAllObjects = QStringLiteral("All Objects");
const QString kLoadingEngineers = QStringLiteral("Loading Engineers . . .");
const QString kLoadingOrders = QStringLiteral("Loading Orders for Engineer : %1");
const QString kLoadingActivities = QStringLiteral("Loading Activities for Engineer : %1");

// Ties the number of a bar to its times, so that the stacking can find the bar again.
SpanRec SpanOf(qint16 bar, const BarTimes &times)
{
    SpanRec span;
    span.start = times.start;
    span.end = times.finish;
    span.barNumber = bar;
    return span;
}

ObjectRec ObjectOf(const QString &ccfg, const QString &crob, qint32 oseq)
{
    ObjectRec object;
    object.ccfg = ccfg;
    object.crob = crob;
    object.oseq = oseq;
    return object;
}

// The separator keeps different objects apart: without it "A1" with 2 and "A" with 12 would both
// become "A12".
QString ObjectGroup(const QString &crob, qint32 oseq)
{
    return crob + u'\x01' + QString::number(oseq);
}

} // namespace

// Activities by engineer and by order share one fill. An unknown view type leaves the chart as it
// is.
void CPlanningGantt::Fill(int viewType, LoadProgress &progress)
{
    switch (viewType) {
    case kViewOrdersByEngineer: FillOrdersByEngineer(progress); break;
    case kViewOrdersByConfiguration: FillOrdersByConfiguration(); break;
    case kViewActivitiesByEngineer:
    case kViewActivitiesByOrder: FillActivitiesByEngineer(progress); break;
    case kViewActivitiesByObject: FillActivitiesByObjects(); break;
    case kViewPlansByConfiguration: FillPlansByConfiguration(); break;
    case kViewPlansByObject: FillPlansByObjects(); break;
    default: break;
    }
}

// Shared course of the fills by engineer. `load` reads the records of all engineers at once,
// `addBar` draws one record and returns its bar number or a negative value, `timesOf` gives the
// span for stacking, and `keep` takes over the records of a finished row.
template<typename Lists, typename Load, typename Keep, typename Adder, typename TimesOf>
void CPlanningGantt::FillByEngineer(LoadProgress &progress, const QString &stepFormat, Load load, Keep keep,
                                    Adder addBar, TimesOf timesOf)
{
    // Redrawing stays off until EndFill, so every way out of the loop below has to reach that
    // call.
    SetRedraw(false);
    BeginBars();
    m_firstOrder = kNoOrders;
    m_firstLine.clear();
    CEmployeeList &engineers = m_source.Engineers();
    progress.Start(engineers.GetCount(), kLoadingEngineers);
    const bool rowsChanged = m_source.State().rowsChanged;
    // Rows are added only when they have changed; otherwise the fill relies on the rows already in
    // the chart.
    if (rowsChanged) {
        for (const EmployeeRec &engineer : engineers)
            AddEngineerRow(engineer);
    }
    // One read for all rows; each row's bars join the chart's list as the row is filled.
    Lists lists;
    load(engineers, lists);
    for (const EmployeeRec &engineer : engineers) {
        // When the progress refuses to go on, the remaining engineers get no bars, but the rows
        // filled so far stay and the closing steps still run.
        if (!progress.Step(stepFormat.arg(engineer.emno)))
            break;
        // An engineer without a row is passed over, and the records read for that engineer are not
        // handed to `keep`.
        const qint16 row = FindRowByKey(engineer.emno);
        if (row < 0)
            continue;
        // Must be set before bars are added, because `addBar` is given the record but no row.
        m_nCurrentRow = row;
        auto &records = lists[engineer.emno];
        CSpanLevelList spans;
        for (const auto &record : records) {
            // Remembers the first record met, whether or not a bar comes of it.
            if (m_firstOrder == kNoOrders) {
                m_firstOrder = record.orno;
                // Orders have no `acln`, so the test has to be made at compile time for this
                // template to build with both lists.
                if constexpr (std::is_same_v<Lists, ChartSource::ActivitiesByEngineer>)
                    m_firstLine = QString::number(record.acln);
            }
            const qint16 bar = addBar(record);
            // The times are read without a check, which rests on `addBar` returning a negative
            // number whenever the record has no times to show.
            if (bar >= 0)
                spans.AddSpan(SpanOf(bar, *timesOf(record)));
        }
        if (!spans.IsEmpty())
            StackBars(spans, false);
        // Comes last for the row because the records are moved away and the loop above still reads
        // them.
        keep(std::move(records));
    }
    EndFill();
    if (rowsChanged)
        ShadeVisibleRange();
}

void CPlanningGantt::FillOrdersByEngineer(LoadProgress &progress)
{
    // Both values are captured by reference below; they outlive the callbacks, which are called
    // only within FillByEngineer.
    const int viewType = m_source.ViewType();
    const bool planned = m_source.ShowPlannedProgress();
    FillByEngineer<ChartSource::OrdersByEngineer>(
        progress, kLoadingOrders,
        [this](const CEmployeeList &engineers, ChartSource::OrdersByEngineer &out) {
            m_source.AssignedOrdersOfEngineers(engineers, out);
        },
        [this](CServiceOrderList &&orders) { m_source.KeepAssignedOrders(std::move(orders)); },
        [this](const ServiceOrderRec &order) { return AddOrderBar(order); },
        [&](const ServiceOrderRec &order) { return OrderBarTimes(order, viewType, planned); });
}

void CPlanningGantt::FillActivitiesByEngineer(LoadProgress &progress)
{
    const int viewType = m_source.ViewType();
    const bool planned = m_source.ShowPlannedProgress();
    FillByEngineer<ChartSource::ActivitiesByEngineer>(
        progress, kLoadingActivities,
        [this](const CEmployeeList &engineers, ChartSource::ActivitiesByEngineer &out) {
            m_source.AssignedActivitiesOfEngineers(engineers, out);
        },
        [this](CActivityList &&activities) { m_source.KeepAssignedActivities(std::move(activities)); },
        [this](const ActivityRec &activity) { return AddActivityBar(activity); },
        [&](const ActivityRec &activity) { return ActivityBarTimes(activity, viewType, planned); });
}

// Expects the rows to be in place and redrawing to be off already. Records of one group must
// follow each other in the list, since a change of key closes the group: the order A, B, A would
// stack the two parts of A separately.
template<typename List, typename RowOf, typename GroupOf, typename Adder, typename TimesOf>
void CPlanningGantt::FillGroupedBars(List &list, RowOf rowOf, GroupOf groupOf, Adder addBar, TimesOf timesOf)
{
    BeginBars();
    CSpanLevelList spans;
    QString group;
    for (const auto &record : list) {
        const qint16 row = rowOf(record);
        if (row < 0)
            continue;
        m_nCurrentRow = row;
        const qint16 bar = addBar(record);
        const QString key = groupOf(record);
        // The bars gathered so far belong to the previous group, so they are stacked before the
        // current bar joins a fresh list.
        if (key != group) {
            StackBars(spans, false);
            spans = CSpanLevelList();
            group = key;
        }
        if (bar >= 0)
            spans.AddSpan(SpanOf(bar, *timesOf(record)));
    }
    // No further record closes the last group, so it is stacked after the loop.
    StackBars(spans, false);
    EndFill();
}

void CPlanningGantt::BeginBars()
{
    // Cleared before Looks() is called, so that the looks of an earlier fill are gone when the new
    // ones are made.
    m_fillLooks.reset();
    m_fillLooks.emplace(Looks());
}

void CPlanningGantt::EndFill()
{
    // The looks serve a single fill and are dropped with it; redrawing comes back on last, once
    // the chart is complete.
    m_fillLooks.reset();
    m_source.State().keepChart = false;
    SetRedraw(true);
}

void CPlanningGantt::FillOrdersByConfiguration()
{
    SetRedraw(false);
    // Has to be the first row added: orders without a configuration, or with one that has no row,
    // are sent to row 0 below.
    AddTextRow(kTextRowName, kEmptyConfiguration);
    for (const ConfigurationRec &configuration : m_source.Configurations())
        AddConfigurationRow(configuration);
    const int viewType = m_source.ViewType();
    FillGroupedBars(
        m_source.ChartOrders(),
        [this](const ServiceOrderRec &order) {
            const qint16 row = order.ccfg.isEmpty() ? -1 : FindRowByKey(order.ccfg);
            return row < 0 ? qint16(0) : row;
        },
        [](const ServiceOrderRec &order) { return order.ccfg; },
        [this](const ServiceOrderRec &order) { return AddOrderBar(order); },
        [&](const ServiceOrderRec &order) { return OrderBarTimes(order, viewType, false); });
}

void CPlanningGantt::FillActivitiesByObjects()
{
    SetRedraw(false);
    // Takes row 0, where activities go that name no object or whose object has no row.
    AddTextRow(kTextRowName, kAllObjects);
    for (const ObjectRec &object : m_source.Objects())
        AddObjectRow(object);
    const int viewType = m_source.ViewType();
    FillGroupedBars(
        m_source.ChartActivities(),
        [this](const ActivityRec &activity) {
            // Both codes are needed to look for an object row; if either is empty the search is
            // skipped.
            if (activity.ccfg.isEmpty() || activity.crob.isEmpty())
                return qint16(0);
            const qint16 row = FindObjectRow(ObjectOf(activity.ccfg, activity.crob, activity.oseq));
            return row < 0 ? qint16(0) : row;
        },
        [](const ActivityRec &activity) { return ObjectGroup(activity.crob, activity.oseq); },
        [this](const ActivityRec &activity) { return AddActivityBar(activity); },
        [&](const ActivityRec &activity) { return ActivityBarTimes(activity, viewType, false); });
}

void CPlanningGantt::FillPlansByConfiguration()
{
    SetRedraw(false);
    // No catch-all row is added here, unlike in the other fills by configuration or object.
    for (const ConfigurationRec &configuration : m_source.Configurations())
        AddConfigurationRow(configuration);
    FillGroupedBars(
        m_source.ChartPlannedActivities(),
        [this](const PlannedActivityRec &plan) {
            const qint16 row = FindRowByKey(plan.ccfg);
            // A negative row makes FillGroupedBars leave the plan out, so the log entry is the
            // trace that remains of it.
            if (row < 0)
                m_source.LogProblem(QStringLiteral("FillPlansByConfiguration"),
                                    QStringLiteral("Planned activity %1 %2 %3 not shown: configuration %4 has no row")
                                        .arg(plan.ccfg, plan.crac)
                                        .arg(plan.aseq)
                                        .arg(plan.ccfg));
            return row;
        },
        [](const PlannedActivityRec &plan) { return plan.ccfg; },
        [this](const PlannedActivityRec &plan) { return AddPlannedActivityBar(plan); },
        [](const PlannedActivityRec &plan) { return PlannedActivityBarTimes(plan); });
}

void CPlanningGantt::FillPlansByObjects()
{
    SetRedraw(false);
    AddTextRow(kTextRowName, kAllObjects);
    for (const ObjectRec &object : m_source.Objects())
        AddObjectRow(object);
    FillGroupedBars(
        m_source.ChartPlannedActivities(),
        [this](const PlannedActivityRec &plan) {
            // Here the object code alone decides whether to search; an empty configuration code is
            // still passed on to the search.
            if (plan.crob.isEmpty())
                return qint16(0);
            const qint16 row = FindObjectRow(ObjectOf(plan.ccfg, plan.crob, plan.oseq));
            return row < 0 ? qint16(0) : row;
        },
        [](const PlannedActivityRec &plan) { return ObjectGroup(plan.crob, plan.oseq); },
        [this](const PlannedActivityRec &plan) { return AddPlannedActivityBar(plan); },
        [](const PlannedActivityRec &plan) { return PlannedActivityBarTimes(plan); });
}

} // namespace vuvidovur::board
