/*
 * Draws planning records as rows and bars on a Gantt control and reads the bars back into records.
 * SetColumns prepares a load and clears the old one through ClearChart; rows are then appended,
 * and the bar adders turn a record into times, description, keys and look before AddBarOnRow gives
 * the bar a style of its own. Bars carry their identity as key texts, which the finders compare
 * and the readers use to look up the full record in the source's chart lists. Bar indexes shift on
 * DeleteBar, and the collecting finders share one result buffer.
 */
#include "vuvidovur/board/planninggantt.h"

#include "platform/gantt/ganttcodes.h"
#include "vuvidovur/board/barstacking.h"
#include "vuvidovur/board/chartcolumns.h"
#include "vuvidovur/board/viewtypes.h"

namespace vuvidovur::board {

using namespace records;

namespace {

constexpr qint16 kShadingStyle = 1;
constexpr qint16 kFirstBarStyle = 2;
constexpr qint16 kRowHeight = 20;
constexpr qint16 kRowFontSize = 90;
constexpr QStringView kNamelessEngineer = u"   ";

// Style text properties shared by every bar: position, alignment, visibility, size, bold, italic.
constexpr qint16 kTextPosition = 5;
constexpr qint16 kTextAlignment = 14;
constexpr qint16 kTextSize = 90;
constexpr qint32 kBarTextColor = 0;
constexpr qint32 kPlannedBarTextColor = kColorWhite;

// Cuts trailing blanks but keeps leading ones, so a code padded to a fixed width and the same code
// without padding compare equal.
QString Trimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

// Text that is not a number, an empty cell included, reads as 0 and so matches a record whose
// number is 0.
int WholeNumber(const QString &text)
{
    return text.trimmed().toInt();
}

} // namespace

// The source is kept by reference and must outlive the chart. The lookup functions capture this
// and run later, so building them here reads nothing.
CPlanningGantt::CPlanningGantt(ChartSource &source, QWidget *parent)
    : gantt::GanttControl(parent)
    , m_source(source)
    , m_descriptionLookup(MakeDescriptionLookup())
{
}

void CPlanningGantt::ClearChart(const QString &caption)
{
    BoardState &state = m_source.State();
    if (!state.keepChart)
        ResetChart();
    // Either flag empties the rows, the key index and the current row together; a leftover index
    // entry would send bars to rows that are gone.
    if (state.rowsChanged || state.rowKindChanged) {
        ClearRows();
        ClearPeriods();
        m_nRowCount = 0;
        m_rowsByKey.clear();
        m_nCurrentRow = 0;
        // The rows are gone: the engineer fills add them again and shade them anew.
        state.rowsChanged = true;
        state.rowKindChanged = false;
    }
    SetRedraw(false);
    SetHeaderColumnCaption(1, caption);
    m_nBarCount = 0;
    m_nLastBar = 0;
    SetBarCount(0);
    m_nStyleCount = kFirstBarStyle;
    SetStyleCount(kFirstBarStyle);
    m_nLastStyle = kShadingStyle;
    // Numbers freed during the last load lie at or above the new style count; if kept, they would
    // be handed out for styles outside it.
    m_freeStyles.clear();
    m_chartFullLogged = false;
    m_descriptions = {};
    const qint32 shade = m_source.Settings().bcna;
    SetBarStyle(kShadingStyle, QString(), 100, 0, shade, gantt::BarPattern::Hatched, kShapeOutlined, 0, 0, QString(),
                false, 0, m_source.FontFace(), 100, false, false, 0, 0, shade, 100, 0, 0, 0, shade, 100, 0);
}

// The row kind must be settled before ClearChart, which decides by it whether the rows go.
// ClearChart leaves redraw off, and the last call here turns it on again, so the set-up is painted
// as a whole.
void CPlanningGantt::SetColumns(int viewType)
{
    const UserSettingsRec &settings = m_source.Settings();
    BoardState &state = m_source.State();
    const ChartColumns columns =
        ColumnsFor(viewType, settings.obdc.toInt(), settings.abdc.toInt(), state.durationUnit, kChartDateFormat);
    // Configuration and object rows are built anew for every load; engineer rows stay while
    // the chart holds engineers.
    const bool engineerRows = viewType == kViewOrdersByEngineer || ShowsAssignmentLines(viewType);
    // The member still holds the kind of the previous load here. Going from one engineer view to
    // another leaves rowKindChanged alone; coming from a configuration view sets it.
    if (!engineerRows || !m_bEngineerRows)
        state.rowKindChanged = true;
    m_bEngineerRows = engineerRows;
    ClearChart(columns.header[0].caption);
    if (viewType != kViewPlansByConfiguration && viewType != kViewPlansByObject)
        StopFlashing();
    SetDateFormat(kChartDateFormat);
    SetRangeStart(0, ChartTimeText(settings.pbst));
    SetRangeEnd(0, ChartTimeText(settings.pbet));
    SetWeekSetting(qint16(state.weekSetting));
    SetFirstDayOfWeek(qint16(state.firstDayOfWeek));
    SetScheduleAreaColor(engineerRows ? settings.bcna : settings.bcsa);
    SetRowHeaderColor(settings.bcrs);
    SetRowAreaColor(settings.bcrv);
    SetTimescaleColor(0, settings.bctv);
    // The control counts header columns from 1 and the set-up from 0; the bar columns further down
    // count from 0 in both.
    for (qint16 column = 1; column <= 5; ++column) {
        const HeaderColumnSetup &header = columns.header[column - 1];
        SetHeaderColumnVisible(column, header.visible);
        SetHeaderColumnCaption(column, header.caption);
        if (header.visible)
            SetHeaderColumnWidth(column, qint16(header.width));
    }
    for (qint16 column = 0; column < qint16(columns.bars.size()); ++column) {
        const BarColumnSetup &bar = columns.bars[column];
        if (bar.kind != 0)
            SetBarColumnKind(column, qint16(bar.kind));
        SetBarColumnVisible(column, bar.visible);
        SetBarColumnCaption(column, bar.caption);
        if (!bar.format.isEmpty())
            SetBarColumnFormat(column, bar.format);
    }
    SetSecondDateFormat(DateFormat());
    if (state.timescale == int(TimescaleCode::Today))
        ApplyGridInterval();
    SetRedraw(true);
}

void CPlanningGantt::ApplyGridInterval()
{
    if (const auto interval = GridIntervalText(m_source.Settings().grid))
        SetGridInterval(*interval);
}

void CPlanningGantt::ApplyTimescale(const TimescaleSetup &setup)
{
    // Redraw is off while units, formats and ticks change one by one, so no half-changed scale is
    // painted. It ends switched on whatever it was before, so a caller holding it off must switch
    // it off again.
    SetRedraw(false);
    SetFirstVisibleDate(0, ChartTimeText(core::OleDateTime::fromLocal(setup.firstVisible)));
    SetTickCount(0, setup.tickCount);
    SetTickStep(0, setup.tickStep);
    SetMajorUnit(0, qint16(setup.majorUnit));
    SetMajorFormat(0, setup.majorFormat);
    if (!setup.majorFormatText.isEmpty())
        SetMajorFormatText(0, setup.majorFormatText);
    SetMinorUnit(0, qint16(setup.minorUnit));
    SetMinorFormat(0, setup.minorFormat);
    SetRedraw(true);
}

// --- rows --------------------------------------------------------------------------------------

qint16 CPlanningGantt::AddRow(const QString &text1, const QString &key, const QString &text3, const QString &text4,
                              const QString &text5)
{
    // The count grows before LastRow is asked, so the answer is the row just made. FindObjectRow
    // scans up to this count.
    ++m_nRowCount;
    SetRowCount(m_nRowCount);
    m_nCurrentRow = GanttControl::LastRow();
    SetRow(m_nCurrentRow, text1, 0, key, text3, text4, text5, kRowHeight, m_source.Settings().bcrv, 0,
           m_source.FontFace(), kRowFontSize, false, false);
    const QString trimmedKey = Trimmed(key);
    if (!m_rowsByKey.contains(trimmedKey)) // the first row of a key is the one found
        m_rowsByKey.insert(trimmedKey, m_nCurrentRow);
    return m_nCurrentRow;
}

void CPlanningGantt::AddEngineerRow(const EmployeeRec &engineer)
{
    const QString name = engineer.dsca.isEmpty() ? kNamelessEngineer.toString() : engineer.dsca;
    AddRow(name, engineer.emno, engineer.cwoc, engineer.csar, engineer.ccal);
}

void CPlanningGantt::AddConfigurationRow(const ConfigurationRec &configuration)
{
    AddRow(configuration.dsca, configuration.ccfg, QString(), QString(), QString());
}

// The key is the configuration code alone, so objects of one configuration share it and
// FindRowByKey gives the first of them. FindObjectRow tells them apart.
void CPlanningGantt::AddObjectRow(const ObjectRec &object)
{
    AddRow(object.dsca, object.ccfg, object.crob, QString::number(object.oseq), object.cusc);
}

void CPlanningGantt::AddTextRow(const QString &text, const QString &key)
{
    AddRow(text, key, QString(), QString(), QString());
}

qint16 CPlanningGantt::FindRowByKey(const QString &code) const
{
    return m_rowsByKey.value(Trimmed(code), -1);
}

qint16 CPlanningGantt::FindConfigurationRow(const ConfigurationRec &configuration) const
{
    return FindRowByKey(configuration.ccfg);
}

// Compares the cells row by row, since the key index knows the configuration code alone. The
// sequence stands in its cell as text and is compared as a number.
qint16 CPlanningGantt::FindObjectRow(const ObjectRec &object) const
{
    const QString ccfg = Trimmed(object.ccfg);
    const QString crob = Trimmed(object.crob);
    for (qint16 row = 0; row < m_nRowCount; ++row) {
        if (Trimmed(RowCell2(row)) == ccfg && Trimmed(RowCell3(row)) == crob
            && WholeNumber(RowCell4(row)) == object.oseq)
            return row;
    }
    return -1;
}

// The calendar code that AddEngineerRow puts in the fifth column is not read back; the record
// keeps its own ccal.
void CPlanningGantt::GetRowColumns(qint16 row, EmployeeRec &engineer) const
{
    engineer.emno = RowCell2(row);
    engineer.dsca = RowCell1(row);
    engineer.cwoc = RowCell3(row);
    engineer.csar = RowCell4(row);
}

void CPlanningGantt::GetRowConfiguration(qint16 row, ConfigurationRec &configuration) const
{
    configuration.ccfg = RowCell2(row);
    configuration.dsca = RowCell1(row);
}

void CPlanningGantt::GetRowObject(qint16 row, ObjectRec &object) const
{
    object.ccfg = RowCell2(row);
    object.crob = RowCell3(row);
    object.oseq = WholeNumber(RowCell4(row));
}

// --- bars --------------------------------------------------------------------------------------

LookContext CPlanningGantt::Looks() const
{
    // During a fill the stored context serves, so the bars are judged against the same moment.
    // Otherwise each call builds a new one with the source's current time.
    if (m_fillLooks)
        return *m_fillLooks;
    return {m_source.Settings(), m_source.PriorityScales(),      m_source.Now(),
            m_source.ViewType(), m_source.ShowPlannedProgress(), m_source.ActivitiesOrder()};
}

DescriptionLookup CPlanningGantt::MakeDescriptionLookup()
{
    // Each description is read from the database once per load, however many bars show it: the
    // configurations' and objects' tables at the first bar that shows one (a table of thousands
    // costs less in one read than a read per bar), anything else one by one.
    return {
        [this](const QString &ccfg) {
            // A flag, not an empty hash, tells that the table was read, so a table without rows is
            // not read again at each bar.
            if (!m_descriptions.configurationsRead) {
                m_descriptions.configurations = m_source.ConfigurationDescriptions();
                m_descriptions.configurationsRead = true;
            }
            return Cached(m_descriptions.configurations, ccfg, [&] { return m_source.ConfigurationDescription(ccfg); });
        },
        [this](const ActivityRec &a) {
            if (!m_descriptions.objectsRead) {
                m_descriptions.objects = m_source.ObjectDescriptions();
                m_descriptions.objectsRead = true;
            }
            return Cached(m_descriptions.objects, ObjectKey(a.ccfg, a.crob, a.oseq),
                          [&] { return m_source.ObjectDescription(a.ccfg, a.crob, a.oseq); });
        },
        [this](const ActivityRec &a) {
            return Cached(m_descriptions.activityEngineers, a.orno + u'\x01' + QString::number(a.acln),
                          [&] { return m_source.ActivityEngineerName(a); });
        },
        [this](const QString &orno) {
            return Cached(m_descriptions.orderEngineers, orno, [&] { return m_source.OrderEngineerName(orno); });
        },
    };
}

// An empty result is stored too, so a key without a description costs one read and not one per
// bar.
template<typename Read>
QString CPlanningGantt::Cached(QHash<QString, QString> &texts, const QString &key, Read read)
{
    const auto found = texts.constFind(key);
    if (found != texts.constEnd())
        return *found;
    const QString text = read();
    texts.insert(key, text);
    return text;
}

// Gives the style freed last, or else a new one at the end: with a count of 2 the new style is 2
// and the count becomes 3. HasRoomForBar must have agreed first, since the limit is not checked
// here.
qint16 CPlanningGantt::TakeStyle()
{
    if (!m_freeStyles.empty()) {
        const qint16 style = m_freeStyles.back();
        m_freeStyles.pop_back();
        return style;
    }
    const qint16 style = qint16(m_nStyleCount);
    ++m_nStyleCount;
    SetStyleCount(qint16(m_nStyleCount));
    return style;
}

// One colour serves the body and both end marks. A recycled style still has the deleted bar's
// caption and looks, so all of them are passed again.
void CPlanningGantt::DefineStyle(qint16 style, const QString &caption, const BarLook &look, qint32 textColor)
{
    SetBarStyle(style, caption, 60, 20, look.color, 0, qint16(look.shape), kTextPosition, kTextAlignment, QString(),
                true, textColor, m_source.FontFace(), kTextSize, false, false, qint16(look.firstMark), 0, look.color,
                60, 20, qint16(look.secondMark), 0, look.color, 60, 20);
}

// New styles run out before bars do, because the style count starts at 2 and each bar takes one:
// were the limit 10, eight bars would fill the chart. After a deletion the freed style makes room
// again although the style count stays at the limit.
bool CPlanningGantt::HasRoomForBar()
{
    const bool styleFree = !m_freeStyles.empty() || m_nStyleCount < gantt::ChartModel::kMaxItems;
    if (m_nBarCount < gantt::ChartModel::kMaxItems && styleFree)
        return true;
    if (!m_chartFullLogged) {
        m_source.LogProblem(QStringLiteral("AddBarOnRow"),
                            QStringLiteral("The chart is full at %1 bars: further bars are not shown").arg(m_nBarCount));
        m_chartFullLogged = true;
    }
    return false;
}

// The bar adders all end here. Room is checked before anything is counted, so a refusal leaves
// counts and styles as they were.
qint16 CPlanningGantt::AddBarOnRow(qint16 row, const BarTimes &times, const QString &caption, const BarKeys &keys,
                                   const BarLook &look, qint32 textColor)
{
    if (!HasRoomForBar())
        return -1;
    ++m_nBarCount;
    SetBarCount(m_nBarCount);
    // The qualification is needed: this class's own LastBar() returns m_nLastBar, which still
    // names the previous bar at this point.
    m_nLastBar = GanttControl::LastBar();
    m_nLastStyle = TakeStyle();
    DefineStyle(m_nLastStyle, caption, look, textColor);
    const QString start = ChartTimeText(times.start);
    const QString finish = ChartTimeText(times.finish);
    AddBar(m_nLastBar, row, start, finish, QString(), m_nLastStyle, m_nLastBar, keys.key1, keys.key2, keys.key3,
           keys.key4);
    SetBarEnabled(m_nLastBar, true);
    return m_nLastBar;
}

// The result is -1 for an order without times and also when the chart is full.
qint16 CPlanningGantt::InsertOrderBar(qint16 row, const ServiceOrderRec &order)
{
    const auto times = OrderBarTimes(order, m_source.ViewType(), m_source.ShowPlannedProgress());
    if (!times)
        return -1;
    const QString description = OrderDescription(order, m_source.Settings().obdc.toInt(), m_descriptionLookup);
    return AddBarOnRow(row, *times, description, OrderKeys(order, description), OrderLook(order, Looks()),
                       kBarTextColor);
}

qint16 CPlanningGantt::InsertActivityBar(qint16 row, const ActivityRec &activity)
{
    const auto times = ActivityBarTimes(activity, m_source.ViewType(), m_source.ShowPlannedProgress());
    if (!times)
        return -1;
    // Unlike InsertOrderBar, this makes the row current, so a later AddActivityBar or
    // AddPlannedActivityBar goes on the same row.
    m_nCurrentRow = row;
    const QString description = ActivityDescription(activity, m_source.Settings().abdc.toInt(), m_descriptionLookup);
    return AddBarOnRow(row, *times, description, ActivityKeys(activity, description), ActivityLook(activity, Looks()),
                       kBarTextColor);
}

qint16 CPlanningGantt::AddPlannedActivityBar(const PlannedActivityRec &plannedActivity)
{
    const auto times = PlannedActivityBarTimes(plannedActivity);
    if (!times)
        return -1;
    return AddBarOnRow(m_nCurrentRow, *times, plannedActivity.dsca, PlannedActivityKeys(plannedActivity),
                       PlannedActivityLook(plannedActivity, Looks()), kPlannedBarTextColor);
}

// Later bars move down one index. A list of indexes taken earlier, FoundBars() included, is not
// renumbered here, so several bars are best deleted from the highest index down.
void CPlanningGantt::DeleteBar(qint16 bar)
{
    if (bar < 0 || bar >= BarCount())
        return;
    // Read before the deletion, because afterwards the index names another bar or none, and the
    // wrong style would be freed.
    const qint16 style = BarStyle(bar);
    SetBarDeleted(bar, true);
    --m_nBarCount;
    if (style >= kFirstBarStyle)
        m_freeStyles.push_back(style);
    m_flashingBars.BarDeleted(bar);
    m_acknowledgedBars.BarDeleted(bar);
    // With bar 3 deleted, a selection of 3 becomes none, 5 becomes 4 and 2 stays.
    if (m_nSelectedBar == bar)
        m_nSelectedBar = -1;
    else if (m_nSelectedBar > bar)
        --m_nSelectedBar;
}

// Changes the style in place, leaving its height and top alone, so the stacking of the row still
// holds. Shapes are written in every case, colours as the flags say.
void CPlanningGantt::WriteLooks(qint16 bar, const BarLook &look, bool bodyColor, bool markColors)
{
    const qint16 style = BarStyle(bar);
    if (bodyColor)
        SetBodyColor(style, look.color);
    if (markColors) {
        SetFirstMarkColor(style, look.color);
        SetSecondMarkColor(style, look.color);
    }
    SetFirstMarkShape(style, qint16(look.firstMark));
    SetSecondMarkShape(style, qint16(look.secondMark));
    SetBodyShape(style, qint16(look.shape));
}

// The body keeps its old colour when ordu and tvdu are both 0; the marks are recoloured
// regardless.
void CPlanningGantt::UpdateOrderBar(qint16 bar, const ServiceOrderRec &order)
{
    WriteLooks(bar, OrderLook(order, Looks(), LookFor::ExistingBar), order.ordu != 0.0 || order.tvdu != 0.0, true);
}

// With acdu at 0 neither the body nor the marks change colour, but the shapes still follow the
// record.
void CPlanningGantt::UpdateActivityBar(qint16 bar, const ActivityRec &activity)
{
    const bool colours = activity.acdu != 0.0;
    WriteLooks(bar, ActivityLook(activity, Looks()), colours, colours);
}

void CPlanningGantt::UpdatePlannedActivityBar(qint16 bar, const PlannedActivityRec &plannedActivity)
{
    WriteLooks(bar, PlannedActivityLook(plannedActivity, Looks()), plannedActivity.adur != 0.0, true);
}

// --- reading and finding -----------------------------------------------------------------------

BarTimes CPlanningGantt::ReadBarTimes(qint16 bar) const
{
    return {ChartTimeFromText(BarStart(bar)), ChartTimeFromText(BarFinish(bar))};
}

// Identity comes first and times last. Find needs the keys, and the choice between actual and
// planned fields is made on the order as it stands after the lookup. Writing the bar's times after
// Find lets a moved bar override the times from the list.
void CPlanningGantt::GetOrderFromBar(qint16 bar, ServiceOrderRec &order)
{
    const int viewType = m_source.ViewType();
    if (viewType == kViewOrdersByEngineer || viewType == kViewOrdersByConfiguration) {
        order.orno = BarKey1(bar);
        order.emno = BarKey2(bar);
        m_source.ChartOrders().Find(order);
    } else if (viewType == kViewActivitiesByEngineer) {
        order.orno = BarKey1(bar);
    }
    const BarTimes times = ReadBarTimes(bar);
    if (OrderShowsActualTimes(order, viewType, m_source.ShowPlannedProgress())) {
        order.astm = times.start;
        order.aftm = times.finish;
    } else {
        order.pstm = times.start;
        order.pftm = times.finish;
    }
}

void CPlanningGantt::GetActivityFromBar(qint16 bar, ActivityRec &activity)
{
    const int viewType = m_source.ViewType();
    activity.orno = BarKey1(bar);
    activity.acln = WholeNumber(BarKey2(bar));
    activity.asln = WholeNumber(BarKey4(bar));
    // Where assignment lines are shown, the lookup goes by the assignment, for which key 4 was
    // read above; other views look up the activity itself.
    if (ShowsAssignmentLines(viewType))
        m_source.ChartActivities().FindAssignment(activity);
    else
        m_source.ChartActivities().Find(activity);
    const BarTimes times = ReadBarTimes(bar);
    // Picks the one pair of fields the bar was drawn from: actual times, the activity's own plan
    // in the object view, or the assignment's plan. The other pairs are left as they are.
    if (ActivityShowsActualTimes(activity, viewType, m_source.ShowPlannedProgress())) {
        activity.assignmentAstm = times.start;
        activity.assignmentAftm = times.finish;
    } else if (viewType == kViewActivitiesByObject) {
        activity.pstm = times.start;
        activity.pftm = times.finish;
    } else {
        activity.assignmentPstm = times.start;
        activity.assignmentPftm = times.finish;
    }
}

void CPlanningGantt::GetPlannedActivityFromBar(qint16 bar, PlannedActivityRec &plannedActivity)
{
    plannedActivity.ccfg = BarKey1(bar);
    plannedActivity.crac = BarKey2(bar);
    plannedActivity.aseq = WholeNumber(BarKey3(bar));
    m_source.ChartPlannedActivities().Find(plannedActivity);
    const BarTimes times = ReadBarTimes(bar);
    plannedActivity.psct = times.start;
    plannedActivity.pfct = times.finish;
}

// Walks the row from -1 until NextBarInRow gives -1 again. What is compared is key 1, whatever it
// holds: FindPlannedActivityBarOnRow passes a configuration code as orno.
template<typename Matches>
qint16 CPlanningGantt::FirstBarOnRow(qint16 row, const QString &orno, Matches matches) const
{
    const QString wanted = Trimmed(orno);
    for (qint16 bar = NextBarInRow(row, -1); bar != -1; bar = NextBarInRow(row, bar)) {
        if (Trimmed(BarKey1(bar)) == wanted && matches(bar))
            return bar;
    }
    return -1;
}

qint16 CPlanningGantt::FindOrderBarOnRow(qint16 row, const ServiceOrderRec &order) const
{
    return FirstBarOnRow(row, order.orno, [](qint16) { return true; });
}

qint16 CPlanningGantt::FindActivityBarOnRow(qint16 row, const ActivityRec &activity) const
{
    // With assignment lines, bars can agree in order and activity line and differ in key 4 alone,
    // so that key must match too.
    const bool byLine = ShowsAssignmentLines(m_source.ViewType());
    return FirstBarOnRow(row, activity.orno, [&](qint16 bar) {
        return WholeNumber(BarKey2(bar)) == activity.acln && (!byLine || WholeNumber(BarKey4(bar)) == activity.asln);
    });
}

// The result lives in m_foundBars and is overwritten by the next collecting finder, so copy it if
// it must last. The sameActivity test suits activity bars, since order bars carry the engineer in
// key 2.
const std::vector<qint16> &CPlanningGantt::CollectOtherBars(qint16 bar, bool sameActivity)
{
    m_foundBars.clear();
    const QString orno = Trimmed(BarKey1(bar));
    const int acln = WholeNumber(BarKey2(bar));
    const qint16 count = BarCount();
    for (qint16 other = 0; other < count; ++other) {
        if (other == bar || Trimmed(BarKey1(other)) != orno)
            continue;
        if (!sameActivity || WholeNumber(BarKey2(other)) == acln)
            m_foundBars.push_back(other);
    }
    return m_foundBars;
}

const std::vector<qint16> &CPlanningGantt::FindOtherBarsOfOrder(qint16 bar)
{
    return CollectOtherBars(bar, false);
}

const std::vector<qint16> &CPlanningGantt::FindOtherBarsOfActivity(qint16 bar)
{
    return CollectOtherBars(bar, true);
}

// Stops at the first overlapping bar of the row and leaves the text untouched when there is none.
// The bar itself is skipped, or it could be reported as overlapping itself.
bool CPlanningGantt::CheckOverlap(qint16 bar, QString &text) const
{
    const BarTimes own = ReadBarTimes(bar);
    const qint16 row = BarRow(bar);
    for (qint16 other = NextBarInRow(row, -1); other != -1; other = NextBarInRow(row, other)) {
        if (other == bar)
            continue;
        const BarTimes theirs = ReadBarTimes(other);
        if (IntervalsOverlap(own.start, own.finish, theirs.start, theirs.finish)) {
            text = QStringLiteral("Overlapped with  %1").arg(BarKey1(other));
            return true;
        }
    }
    return false;
}

// Uses the same buffer as CollectOtherBars, so `matches` must not call a collecting finder.
template<typename Matches>
const std::vector<qint16> &CPlanningGantt::CollectBars(Matches matches)
{
    m_foundBars.clear();
    const qint16 count = BarCount();
    for (qint16 bar = 0; bar < count; ++bar) {
        if (matches(bar))
            m_foundBars.push_back(bar);
    }
    return m_foundBars;
}

// Gives the lowest-numbered bar of the order on any row; an order drawn on several rows has more,
// which FindAllBarsOfOrder collects.
qint16 CPlanningGantt::FindOrderBar(const ServiceOrderRec &order) const
{
    const QString orno = Trimmed(order.orno);
    const qint16 count = BarCount();
    for (qint16 bar = 0; bar < count; ++bar) {
        if (Trimmed(BarKey1(bar)) == orno)
            return bar;
    }
    return -1;
}

const std::vector<qint16> &CPlanningGantt::FindAllBarsOfOrder(const ServiceOrderRec &order)
{
    const QString orno = Trimmed(order.orno);
    return CollectBars([&](qint16 bar) { return Trimmed(BarKey1(bar)) == orno; });
}

const std::vector<qint16> &CPlanningGantt::FindAllBarsOfActivity(const ActivityRec &activity)
{
    const QString orno = Trimmed(activity.orno);
    return CollectBars(
        [&](qint16 bar) { return Trimmed(BarKey1(bar)) == orno && WholeNumber(BarKey2(bar)) == activity.acln; });
}

qint16 CPlanningGantt::FindPlannedActivityBarOnRow(qint16 row, const PlannedActivityRec &plannedActivity) const
{
    const QString crac = Trimmed(plannedActivity.crac);
    return FirstBarOnRow(row, plannedActivity.ccfg, [&](qint16 bar) {
        return Trimmed(BarKey2(bar)) == crac && WholeNumber(BarKey3(bar)) == plannedActivity.aseq;
    });
}

qint16 CPlanningGantt::FindAssignmentBar(const ActivityRec &activity) const
{
    const QString orno = Trimmed(activity.orno);
    const qint16 count = BarCount();
    for (qint16 bar = 0; bar < count; ++bar) {
        if (Trimmed(BarKey1(bar)) == orno && WholeNumber(BarKey2(bar)) == activity.acln
            && WholeNumber(BarKey4(bar)) == activity.asln)
            return bar;
    }
    return -1;
}

// Reads the bars back one by one and compares order numbers as they stand, without cutting
// trailing blanks. A new record per bar keeps one bar's values out of the next.
bool CPlanningGantt::IsOrderOnRow(qint16 row, const ServiceOrderRec &order)
{
    for (qint16 bar = NextBarInRow(row, -1); bar != -1; bar = NextBarInRow(row, bar)) {
        ServiceOrderRec shown;
        GetOrderFromBar(bar, shown);
        if (shown.orno == order.orno)
            return true;
    }
    return false;
}

// The assignment line is not compared, so a bar of any line of the activity counts.
bool CPlanningGantt::IsActivityOnRow(qint16 row, const ActivityRec &activity)
{
    for (qint16 bar = NextBarInRow(row, -1); bar != -1; bar = NextBarInRow(row, bar)) {
        ActivityRec shown;
        GetActivityFromBar(bar, shown);
        if (shown.orno == activity.orno && shown.acln == activity.acln)
            return true;
    }
    return false;
}

// The old mark comes off before the new one is set, so the mark survives when both styles are the
// same.
void CPlanningGantt::MarkSelectedStyle(qint16 previousStyle, qint16 newStyle)
{
    SetSelectionMarked(true);
    // The previous style may lie beyond the count after a new load, hence the range check. Testing
    // the pattern leaves a style without the mark alone, such as the hatched shading.
    if (previousStyle >= 1 && previousStyle < StyleCount()
        && BodyPattern(previousStyle) == gantt::BarPattern::SelectionMark)
        SetBodyPattern(previousStyle, gantt::BarPattern::Plain);
    SetBodyPattern(newStyle, gantt::BarPattern::SelectionMark);
    SetRedraw(true);
}

// --- stacking ----------------------------------------------------------------------------------

void CPlanningGantt::SetBand(qint16 style, qint16 height, qint16 top)
{
    SetBodyHeight(style, height);
    SetFirstMarkHeight(style, height);
    SetSecondMarkHeight(style, height);
    SetBodyTop(style, top);
    SetFirstMarkTop(style, top);
    SetSecondMarkTop(style, top);
}

// The band is written into the style, which moves a single bar because no two bars share one.
// Where StackedBand gives nothing, the bar keeps its band.
void CPlanningGantt::StackBars(const CSpanLevelList &spans, bool reset)
{
    for (const SpanRec &span : spans) {
        if (const auto band = StackedBand(span, reset))
            SetBand(BarStyle(span.barNumber), qint16(band->height), qint16(band->top));
    }
}

std::vector<SpanRec> CPlanningGantt::RowSpans(qint16 row) const
{
    std::vector<SpanRec> spans;
    for (qint16 bar = NextBarInRow(row, -1); bar != -1; bar = NextBarInRow(row, bar)) {
        const BarTimes times = ReadBarTimes(bar);
        SpanRec span;
        span.start = times.start;
        span.end = times.finish;
        span.barNumber = bar;
        spans.push_back(span);
    }
    // The stable sort keeps bars with equal starts in the order the row gave them, so their places
    // do not depend on the sort.
    std::stable_sort(spans.begin(), spans.end(), [](const SpanRec &a, const SpanRec &b) { return a.start < b.start; });
    return spans;
}

void CPlanningGantt::RestackRow(qint16 row)
{
    // Bands are worked out from the times now on the chart, so a moved bar must have its new times
    // before this runs.
    for (const BarPlacement &placement : RowBands(RowSpans(row)))
        SetBand(BarStyle(qint16(placement.bar)), qint16(placement.band.height), qint16(placement.band.top));
}

// A move changes the row that gained the bar and the row that lost it; a move within one row is
// laid out once.
void CPlanningGantt::RestackRows(qint16 sourceRow, qint16 targetRow)
{
    RestackRow(targetRow);
    if (sourceRow != targetRow)
        RestackRow(sourceRow);
}

} // namespace vuvidovur::board
