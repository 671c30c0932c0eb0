/*
 * Turns the chart's signals into a selection with command flags, and runs the view's filling,
 * rescaling, shading, refresh and tooltip work. A mouse press is stored first; the bar or row
 * click that follows takes its time from it, and a chosen bar goes through SelectBar, which works
 * out the flags from the records behind the bar. Bar numbers can change in a refresh, so the
 * selection is carried across it by record keys. A tooltip takes several mouse moves, which share
 * the last bar, the last position and a timer flag; filling, rescaling, scrolling and refreshing
 * hide it and start the delay over.
 */
#include "vuvidovur/board/vuvidovurview.h"

#include "vuvidovur/board/documentsource.h"
#include "vuvidovur/board/tooltipfields.h"
#include "vuvidovur/board/viewtypes.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace vuvidovur::board {

using namespace records;

namespace {

// How long the mouse must rest on a bar before its next move opens the tooltip.
constexpr int kToolTipDelayMs = 500;

// True for view types 0, 2 and 6; shading of non-available time is skipped for the others.
bool ShowsEngineerRows(int viewType)
{
    return viewType == kViewOrdersByEngineer || ShowsAssignmentLines(viewType);
}

// The view's own progress window: modal to the main window while the engineer rows load.
class ProgressWindow : public LoadProgress
{
public:
    explicit ProgressWindow(QWidget *owner) : m_dialog(owner) { }

    void Start(int steps, const QString &text) override
    {
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        // A range of 0 to 0 would turn the dialog into a busy indicator without steps, so a load
        // with nothing to count still gets a maximum of 1.
        m_dialog.setRange(0, std::max(steps, 1));
        m_dialog.setLabelText(text);
        m_dialog.setValue(0);
    }

    bool Step(const QString &text) override
    {
        m_dialog.setLabelText(text);
        // Extra steps stay at the maximum, so a load that reports more steps than it announced
        // cannot leave the range.
        m_dialog.setValue(std::min(m_dialog.value() + 1, m_dialog.maximum()));
        // The load runs on the GUI thread, so without this the window would not repaint and a
        // click on Cancel would not arrive. Other pending events are handled here too, in the
        // middle of the load.
        QApplication::processEvents();
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

// The document is dereferenced at once and must not be null. The chart source made over it belongs
// to the view.
CVuvidovurView::CVuvidovurView(QWidget *parent, CVuvidovurDoc *document)
    : CVuvidovurView(parent, nullptr, std::make_unique<DocumentChartSource>(*document))
{
}

CVuvidovurView::CVuvidovurView(QWidget *parent, ChartSource *source) : CVuvidovurView(parent, source, nullptr)
{
}

// Both public constructors end here: a given source wins, otherwise `owned` must be set. The
// members' declaration order matters: m_ownedSource comes before the m_source reference, and both
// before m_gantt, which is built on the source and destroyed before it.
CVuvidovurView::CVuvidovurView(QWidget *parent, ChartSource *source, std::unique_ptr<ChartSource> owned)
    : QWidget(parent)
    , m_ownedSource(std::move(owned))
    , m_source(source ? *source : *m_ownedSource)
    , m_gantt(m_source, this)
    , m_toolTip(new CWndToolTip(this))
    , m_tipTimer(new QTimer(this))
    , m_selTime(0.0)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&m_gantt);
    m_progressFactory = [](QWidget *owner) { return std::make_unique<ProgressWindow>(owner); };
    m_tipTimer->setInterval(kToolTipDelayMs);
    // The timer opens no box itself; it sets the flag that the next mouse move over the same bar
    // looks at. It repeats until stopped, and further firings change nothing.
    connect(m_tipTimer, &QTimer::timeout, this, [this] { m_bTipTimerFired = true; });

    connect(&m_gantt, &gantt::GanttControl::BarClicked, this, [this](qint16 bar) { OnGanttBarSelected(bar, true); });
    connect(&m_gantt, &gantt::GanttControl::BarSelected, this, [this](qint16 bar) { OnGanttBarSelected(bar, false); });
    connect(&m_gantt, &gantt::GanttControl::RowClicked, this,
            [this](qint16 row, qint16) { OnGanttRowClicked(row, true); });
    connect(&m_gantt, &gantt::GanttControl::RowSelected, this,
            [this](qint16 row, qint16) { OnGanttRowClicked(row, false); });
    connect(&m_gantt, &gantt::GanttControl::RowHeightChanged, this, &CVuvidovurView::OnGanttRowHeightChanged);
    connect(&m_gantt, &gantt::GanttControl::MouseDown, this, &CVuvidovurView::OnGanttMouseDown);
    connect(&m_gantt, &gantt::GanttControl::MouseMove, this, &CVuvidovurView::OnGanttMouseMove);
    connect(&m_gantt, &gantt::GanttControl::RangeMoved, this, &CVuvidovurView::OnGanttRangeMoved);
    connect(&m_gantt, &gantt::GanttControl::ActionEnded, this, [this] { emit busyChanged(false); });
    connect(&m_gantt, &gantt::GanttControl::ActionAborted, this, [this] { emit busyChanged(false); });
}

CVuvidovurView::~CVuvidovurView() = default;

// Clears the view's own fields and leaves the chart's selected bar and its mark alone, so a caller
// that wants those gone clears them as well, as ApplyLatestData does. The selection time and the
// marked style keep their values.
void CVuvidovurView::ResetSelection()
{
    m_nSelRow = -1;
    m_nSelBar = -1;
    m_flags = {};
    emit commandFlagsChanged();
}

void CVuvidovurView::DisableCut()
{
    m_flags.canCut = false;
    emit commandFlagsChanged();
}

void CVuvidovurView::RefreshCommandFlags()
{
    // The upper bound matters because the action may have removed bars, leaving m_nSelBar past the
    // end.
    if (m_nSelBar >= 0 && m_nSelBar < m_gantt.BarCount()) {
        UpdateCommandFlags();
        return;
    }
    // A selected row without a bar offers no planning command; the row stays the paste target.
    m_nSelBar = -1;
    m_flags = {};
    emit commandFlagsChanged();
}

int CVuvidovurView::TimeGridMinutes() const
{
    // The namespace is needed: inside the class the plain name finds this method, not the free
    // function that takes the grid setting.
    return board::TimeGridMinutes(m_source.Settings().grid);
}

void CVuvidovurView::SetColumns()
{
    m_gantt.SetColumns(State().viewType);
}

void CVuvidovurView::Fill()
{
    HideToolTip();
    // Held until the method ends, so the progress window lasts through the whole fill and closes
    // when the pointer goes out of scope.
    const std::unique_ptr<LoadProgress> progress = m_progressFactory(this);
    m_gantt.Fill(State().viewType, *progress);
    // Activities by Order opens on the order's first activity.
    if (State().viewType == kViewActivitiesByOrder)
        LocateActivityInGantt(m_gantt.FirstFilledOrder(), m_gantt.FirstFilledLine());
}

void CVuvidovurView::SetTimescale(int code)
{
    SetTimescale(code, QDate::currentDate());
}

void CVuvidovurView::SetTimescale(int code, const QDate &today)
{
    const UserSettingsRec &settings = m_source.Settings();
    BoardState &state = State();
    // Stored so that State() agrees with what the chart shows after this call.
    state.timescale = code;
    HideToolTip(); // the bar it was about has moved or left the chart
    m_gantt.ApplyTimescale(
        TimescaleFor(code, today, {settings.uset != 0, settings.tost, settings.toet}, state.customTimescale));
}

void CVuvidovurView::ShadeNonAvailability()
{
    if (!ShowsEngineerRows(State().viewType))
        return;
    // Brings the shading days up to date before ShadeDays() is read for the range below.
    m_gantt.UpdateShadingDays();
    const core::OleDateTime first = ChartTimeFromText(m_gantt.FirstVisibleDate(0));
    m_gantt.PaintRange(ViewShadeRange(m_gantt.KeptFirstVisible(), first, m_gantt.ShadeDays(), m_gantt.DateWindow()));
}

void CVuvidovurView::OnGanttRangeMoved(const QString &firstVisibleDate, qint16, qint16 kind)
{
    HideToolTip(); // the bars moved under it
    // Leaves before busyChanged(true) is sent, so that each busy signal from here has its matching
    // end.
    if (!ShowsEngineerRows(State().viewType))
        return;
    emit busyChanged(true);
    const core::OleDateTime first = ChartTimeFromText(m_gantt.FirstVisibleDate(0));
    const core::OleDateTime last = ChartTimeFromText(m_gantt.LastVisibleDate(0));
    m_gantt.UpdateShadingDays();
    // The range starts at the date the signal brings; the chart's first and last dates give only
    // the visible length, so 10 March to 24 March passes 14 days. What is already painted is taken
    // into account, and without a resulting range nothing is painted.
    if (const auto range = ScrollShadeRange(ChartTimeFromText(firstVisibleDate), last.days() - first.days(), kind,
                                            m_gantt.ShadeDays(), m_gantt.DateWindow(), m_gantt.Painted()))
        m_gantt.PaintRange(*range);
    emit busyChanged(false);
}

void CVuvidovurView::RecolorBars()
{
    // Redrawing is held back so the bars change colour in one repaint instead of one by one.
    m_gantt.SetRedraw(false);
    m_gantt.RecolorBars(State().viewType);
    m_gantt.SetRedraw(true);
}

// --- selection ---------------------------------------------------------------------------------

void CVuvidovurView::OnGanttBarSelected(qint16 bar, bool clicked)
{
    // Set before SelectBar, whose commandFlagsChanged signal lets listeners read SelectionTime()
    // at once.
    m_selTime = clicked ? TimeUnderMouse() : m_source.Now();
    SelectBar(bar);
}

core::OleDateTime CVuvidovurView::TimeUnderMouse()
{
    // Only the press that made this click counts.
    const std::optional<QPoint> press = std::exchange(m_ptClickPress, std::nullopt);
    const QString text = press ? m_gantt.DateAtPoint(press->x(), press->y()) : QString();
    return text.isEmpty() ? m_source.Now() : ChartTimeFromText(text);
}

void CVuvidovurView::SelectBar(qint16 bar)
{
    // Bar and row are set before UpdateCommandFlags, which reads the bar and then signals
    // listeners that may ask for either. GetSelectedItemDuration also works on m_nSelBar.
    m_nSelBar = bar;
    m_nSelRow = m_gantt.BarRow(bar);
    const qint16 newStyle = m_gantt.BarStyle(bar);
    UpdateCommandFlags();
    // An item of zero length gets no selection marking, but it still becomes the selected bar and
    // its style is still remembered for the next call.
    if (GetSelectedItemDuration() != 0.0)
        m_gantt.MarkSelectedStyle(m_nMarkedStyle, newStyle);
    m_nMarkedStyle = newStyle;
    m_gantt.SetSelectedBar(m_nSelBar);
}

// Changes row and time only; the selected bar and the command flags stay as they were.
void CVuvidovurView::OnGanttRowClicked(qint16 row, bool clicked)
{
    m_nSelRow = row;
    m_selTime = clicked ? TimeUnderMouse() : m_source.Now();
}

void CVuvidovurView::OnGanttRowHeightChanged(qint16 row, qint16 height)
{
    // Without a percentage for this height the row keeps its present bar size.
    if (const auto percent = RowBarPercent(height))
        m_gantt.SetRowBarPercent(row, qint16(*percent));
}

void CVuvidovurView::OnGanttMouseDown(qint16 button, qint16 shift, int x, int y)
{
    m_ptMouseDown = QPoint(x, y);
    // Kept for TimeUnderMouse, which uses it up with the click that follows.
    m_ptClickPress = m_ptMouseDown;
    m_flags = FlagsAfterMouseDown(m_flags, button, shift);
    emit commandFlagsChanged();
}

void CVuvidovurView::UpdateCommandFlags()
{
    // Both records are requested whatever the view type is, and CommandFlagsFor decides with the
    // view type beside them. m_nSelBar must name an existing bar.
    SelectedWork selected;
    selected.viewType = m_source.ViewType();
    selected.planningMethod = m_source.PlanningMethod();
    selected.showPlannedProgress = m_source.ShowPlannedProgress();
    m_gantt.GetOrderFromBar(m_nSelBar, selected.order);
    m_gantt.GetActivityFromBar(m_nSelBar, selected.activity);
    m_flags = CommandFlagsFor(selected);
    emit commandFlagsChanged();
}

double CVuvidovurView::GetSelectedItemDuration()
{
    if (m_nSelBar < 0)
        return 0.0;
    const int viewType = m_source.ViewType();
    const bool planned = m_source.ShowPlannedProgress();
    // Times count in days, so a start of 45000.25 and a finish of 45000.75 give 0.5, which is
    // twelve hours.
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
        // Actual times come from the assignment in all three activity views. Planned times differ:
        // the view by object takes those of the activity itself, the other two those of the
        // assignment.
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
        // The record carries its duration, so no times are subtracted here.
        return plannedActivity.adur;
    }
    default: return 0.0;
    }
}

// --- refresh -----------------------------------------------------------------------------------

QStringList CVuvidovurView::SelectedKeys() const
{
    // An index past the last bar counts as no selection, which protects the key lookups below.
    if (m_nSelBar < 0 || m_nSelBar >= m_gantt.BarCount())
        return {};
    const qint16 bar = m_nSelBar;
    switch (m_source.State().viewType) {
    case kViewOrdersByEngineer:
    case kViewOrdersByConfiguration: return {m_gantt.BarKey1(bar).trimmed()};
    case kViewPlansByConfiguration:
    case kViewPlansByObject:
        return {m_gantt.BarKey1(bar).trimmed(), m_gantt.BarKey2(bar).trimmed(), m_gantt.BarKey3(bar).trimmed()};
    // Activity bars are told apart by their fourth key, where planned activities use the third.
    // FindBarByKeys has to build its candidates from the same keys in the same order.
    default: return {m_gantt.BarKey1(bar).trimmed(), m_gantt.BarKey2(bar).trimmed(), m_gantt.BarKey4(bar).trimmed()};
    }
}

// Goes through the bars from 0 and returns the first match, so of several bars with equal keys the
// lowest number wins; -1 means none. The keys must come from SelectedKeys under the same view
// type, and both sides are trimmed, so padding does not matter.
qint16 CVuvidovurView::FindBarByKeys(const QStringList &keys) const
{
    const qint16 count = m_gantt.BarCount();
    for (qint16 bar = 0; bar < count; ++bar) {
        const QStringList candidate = [&] {
            const QStringList all = {m_gantt.BarKey1(bar).trimmed(), m_gantt.BarKey2(bar).trimmed(),
                                     m_gantt.BarKey3(bar).trimmed(), m_gantt.BarKey4(bar).trimmed()};
            // One key means an order view and compares the order number alone. Otherwise the view
            // type picks the third key, as in SelectedKeys.
            switch (keys.size()) {
            case 1: return QStringList{all[0]};
            default:
                return ShowsAssignmentLines(m_source.State().viewType)
                               || m_source.State().viewType == kViewActivitiesByObject
                           ? QStringList{all[0], all[1], all[3]}
                           : QStringList{all[0], all[1], all[2]};
            }
        }();
        if (candidate == keys)
            return bar;
    }
    return -1;
}

void CVuvidovurView::ApplyLatestData(const CServiceOrderList &changedOrders, const CActivityList &changedActivities)
{
    const int viewType = State().viewType;
    // Read before any bar is removed, while m_nSelBar still points at the right one.
    const QStringList selected = SelectedKeys();
    HideToolTip();
    m_gantt.RemoveChangedBars(viewType);
    // The views of planned activities (4 and 5) match neither branch and merge nothing.
    if (viewType == kViewOrdersByEngineer || viewType == kViewOrdersByConfiguration)
        m_gantt.MergeChangedOrders(changedOrders, viewType);
    else if (ShowsAssignmentLines(viewType) || viewType == kViewActivitiesByObject)
        m_gantt.MergeChangedActivities(changedActivities, viewType);
    if (selected.isEmpty())
        return;
    const qint16 found = FindBarByKeys(selected);
    // The selected record has no bar any more. ResetSelection covers the view's fields, and the
    // two chart calls take away the selected bar and its mark.
    if (found < 0) {
        ResetSelection();
        m_gantt.SetSelectedBar(-1);
        m_gantt.SetSelectionMarked(false);
        return;
    }
    // Renews bar number, row and flags from the merged data; the selection time stays that of the
    // user's choice.
    SelectBar(found);
}

void CVuvidovurView::OnViewPlannedProgress()
{
    emit busyChanged(true);
    BoardState &state = State();
    // Switched before the redraw, and in every view type; bars are redrawn and restacked in views
    // 0, 2 and 6.
    state.showPlannedProgress = !state.showPlannedProgress;
    if (state.viewType == kViewOrdersByEngineer) {
        m_gantt.ShowPlannedProgressOrders();
        m_gantt.RestackAllRows();
    } else if (ShowsAssignmentLines(state.viewType)) {
        m_gantt.ShowPlannedProgressActivities();
        m_gantt.RestackAllRows();
    }
    emit busyChanged(false);
}

// --- tooltips ----------------------------------------------------------------------------------

QStringList CVuvidovurView::ToolTipLines(qint16 bar)
{
    const int viewType = State().viewType;
    const UserSettingsRec &settings = m_source.Settings();
    const std::vector<int> fields = ToolTipFieldIndexes(ToolTipFieldList(settings, viewType));
    QStringList lines;
    switch (ToolTipTableFor(viewType)) {
    case ToolTipTable::Orders: {
        ServiceOrderRec order;
        m_gantt.GetOrderFromBar(bar, order);
        // The order counts as incomplete when the first four fields are all empty, or when the
        // engineer name or the configuration description is. With only `csco` filled, the first
        // group passes.
        const bool incomplete =
            (order.nama.isEmpty() && order.csco.isEmpty() && order.csqu.isEmpty() && order.stbp.isEmpty())
            || order.preferredEngineerName.isEmpty() || order.configurationDescription.isEmpty();
        // The load is tried only for an incomplete order, and a successful one is written back to
        // the chart's order list.
        if (incomplete && m_source.LoadAssignedOrder(order))
            m_source.ChartOrders().Replace(order.orno, order);
        // An order still without a valid `ordt` borrows it from the chart's list, looked up by
        // order number.
        if (!order.ordt.isValid()) {
            ServiceOrderRec listed;
            listed.orno = order.orno;
            if (m_source.ChartOrders().Find(listed))
                order.ordt = listed.ordt;
        }
        for (const int field : fields)
            lines << OrderToolTipText(field, order);
        break;
    }
    case ToolTipTable::PlannedActivities: {
        PlannedActivityRec plannedActivity;
        m_gantt.GetPlannedActivityFromBar(bar, plannedActivity);
        for (const int field : fields)
            lines << PlannedActivityToolTipText(field, plannedActivity);
        break;
    }
    // Serves both activity tables, which is why the table is passed on with each field.
    default: {
        ActivityRec activity;
        m_gantt.GetActivityFromBar(bar, activity);
        activity.preferredEngineerName = m_source.PreferredEngineerForActivity(activity);
        for (const int field : fields)
            lines << ActivityToolTipText(field, activity, ToolTipTableFor(viewType));
        break;
    }
    }
    return lines;
}

void CVuvidovurView::HideToolTip()
{
    // Flag and timer go together with the box; a flag left set would let the next bar's tooltip
    // open without its delay.
    m_toolTip->Hide();
    m_bTipTimerFired = false;
    m_tipTimer->stop();
}

void CVuvidovurView::OnGanttMouseMove(qint16, qint16, int x, int y)
{
    emit busyChanged(true);
    // The box is a child of this view, so it needs view coordinates, while the hit test and the
    // stored last position use the chart's.
    const QPoint at = m_gantt.mapTo(this, QPoint(x, y));
    qint16 bar = -1;
    if (m_gantt.HitTest(x, y, bar) <= 0 || bar < 0)
        bar = -1;
    const bool moved = QPoint(x, y) != m_ptLastMove;
    // Entering bar 7 only hides the old box and records the bar. The next move on it starts the
    // timer, and each further move before it fires starts the 500 ms again. Once the mouse has
    // rested that long, the next move to a new position shows the box, and later moves on bar 7
    // show it again at the new place.
    if (bar < 0 || bar != m_nTipBar) {
        HideToolTip();
    } else if (m_bTipTimerFired && moved) {
        m_toolTip->Show(at, ToolTipLines(bar), m_source.FontFace());
    } else if (State().listFlashing) {
        // While the list flashes the box comes without waiting for the delay.
        m_toolTip->Show(at, ToolTipLines(bar), m_source.FontFace());
    } else {
        m_tipTimer->start();
    }
    m_ptTip = at;
    m_ptLastMove = QPoint(x, y);
    // Updated last, because the comparisons above need the bar and position of the previous move.
    m_nTipBar = bar;
    emit busyChanged(false);
}

} // namespace vuvidovur::board
