#pragma once

#include "platform/gantt/ganttcodes.h"
#include "platform/gantt/ganttcontrol.h"
#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/barlooks.h"
#include "vuvidovur/board/chartsource.h"
#include "vuvidovur/board/flashing.h"
#include "vuvidovur/board/shading.h"
#include "vuvidovur/board/timescalesetup.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/intervals.h"

#include <QHash>

#include <functional>
#include <optional>
#include <vector>

namespace vuvidovur::board {

// The progress of a long load: a window with a message, a bar and Cancel.
class LoadProgress
{
public:
    virtual ~LoadProgress() = default;
    virtual void Start(int steps, const QString &text) = 0;
    // Shows the text and advances one step; false when the dispatcher cancelled.
    virtual bool Step(const QString &text) = 0;
};

// The planning board's Gantt chart: rows of engineers, configurations or objects, and one bar per
// order, activity (assignment line) or planned activity, each with a style of its own whose looks
// follow the record and the settings. Rows and bars are found again by the texts they carry.
class CPlanningGantt : public gantt::GanttControl
{
    Q_OBJECT

public:
    explicit CPlanningGantt(ChartSource &source, QWidget *parent = nullptr);

    // Empties the bars (unless Get Latest Data keeps them) and, when the rows or their kind
    // changed, the rows and calendar periods; defines the shading style 1. Descriptions read
    // from the database are read again after this. Redraw stays off.
    void ClearChart(const QString &caption);
    // Sets the chart up for a view type: cleared, date range, colours, header and bar-table
    // columns, the time grid in the Today timescale.
    void SetColumns(int viewType);
    // The time grid of the settings' grid code; an unknown code leaves it.
    void ApplyGridInterval();

    // Writes a timescale set-up into the chart.
    void ApplyTimescale(const TimescaleSetup &setup);

    // Fills the rows and bars of the view type from the document's lists; the engineer views
    // load engineer by engineer and stop early when `progress` reports Cancel.
    void Fill(int viewType, LoadProgress &progress);
    void FillOrdersByEngineer(LoadProgress &progress);
    void FillActivitiesByEngineer(LoadProgress &progress);
    void FillOrdersByConfiguration();
    void FillActivitiesByObjects();
    void FillPlansByConfiguration();
    void FillPlansByObjects();
    // The first order (and activity line) the last activity fill met; "NoOrders" when none.
    const QString &FirstFilledOrder() const { return m_firstOrder; }
    const QString &FirstFilledLine() const { return m_firstLine; }

    // Calendar shading (engineer views).
    void UpdateShadingDays();
    int ShadeDays() const { return m_nShadeDays; }
    // After a fill: when the rows changed, the periods around the first visible date anew.
    void ShadeVisibleRange();
    // Paints what of `range` is not painted yet.
    void PaintRange(const records::IntervalRec &range);
    // The periods of every engineer row over [from, to]: one load per calendar code.
    void ShadeEngineerCalendars(const core::OleDateTime &from, const core::OleDateTime &to);
    void AddCalendarPeriods(qint16 row, const records::CCalendarLineList &lines);
    const PaintedRanges &Painted() const { return m_painted; }
    // The first visible date the shading keeps, inside the date window.
    const core::OleDateTime &KeptFirstVisible() const { return m_firstVisible; }
    records::IntervalRec DateWindow() const;
    // Reload Calendar: every period again over what was painted.
    void ReloadCalendars();

    // Rows. Every adder appends a row and makes it the current row.
    void AddEngineerRow(const records::EmployeeRec &engineer);
    void AddConfigurationRow(const records::ConfigurationRec &configuration);
    void AddObjectRow(const records::ObjectRec &object);
    void AddTextRow(const QString &text, const QString &key);
    qint16 FindRowByKey(const QString &code) const;
    qint16 FindConfigurationRow(const records::ConfigurationRec &configuration) const;
    qint16 FindObjectRow(const records::ObjectRec &object) const;
    qint16 GetRowCount() const { return m_nRowCount; }
    qint16 CurrentRow() const { return m_nCurrentRow; }
    void SetCurrentRow(qint16 row) { m_nCurrentRow = row; }
    // The readers write the row's texts into the record; a row that does not exist reads as
    // empty texts.
    void GetRowColumns(qint16 row, records::EmployeeRec &engineer) const;
    void GetRowConfiguration(qint16 row, records::ConfigurationRec &configuration) const;
    void GetRowObject(qint16 row, records::ObjectRec &object) const;

    // Bars. Each adder returns the new bar, or -1 when the record has no bar (no planned start);
    // then nothing is added or counted.
    qint16 AddOrderBar(const records::ServiceOrderRec &order) { return InsertOrderBar(m_nCurrentRow, order); }
    qint16 InsertOrderBar(qint16 row, const records::ServiceOrderRec &order);
    qint16 AddActivityBar(const records::ActivityRec &activity) { return InsertActivityBar(m_nCurrentRow, activity); }
    qint16 InsertActivityBar(qint16 row, const records::ActivityRec &activity);
    qint16 AddPlannedActivityBar(const records::PlannedActivityRec &plannedActivity);
    qint16 LastBar() const { return m_nLastBar; }
    qint16 LastStyle() const { return m_nLastStyle; }
    // Removes a bar; its style is used again by a later bar, and the flashing lists keep
    // naming the same bars.
    void DeleteBar(qint16 bar);

    // New looks into an existing bar's style after its record changed (the caption stays).
    void UpdateOrderBar(qint16 bar, const records::ServiceOrderRec &order);
    void UpdateActivityBar(qint16 bar, const records::ActivityRec &activity);
    void UpdatePlannedActivityBar(qint16 bar, const records::PlannedActivityRec &plannedActivity);

    // Reading a bar back into its record: from the chart list when the record is there, with the
    // bar's (possibly moved) times written into the fields it was drawn from.
    void GetOrderFromBar(qint16 bar, records::ServiceOrderRec &order);
    void GetActivityFromBar(qint16 bar, records::ActivityRec &activity);
    void GetPlannedActivityFromBar(qint16 bar, records::PlannedActivityRec &plannedActivity);
    qint16 FindOrderBarOnRow(qint16 row, const records::ServiceOrderRec &order) const;
    qint16 FindActivityBarOnRow(qint16 row, const records::ActivityRec &activity) const;
    // The other bars of the bar's order (or order activity), in index order, any row.
    const std::vector<qint16> &FindOtherBarsOfOrder(qint16 bar);
    const std::vector<qint16> &FindOtherBarsOfActivity(qint16 bar);
    const std::vector<qint16> &FoundBars() const { return m_foundBars; }
    // Whether the bar overlaps another bar of its row; `text` then names that bar's key 1.
    bool CheckOverlap(qint16 bar, QString &text) const;

    // Stacking: overlapping bars of a row share the row's band.
    void StackBars(const records::CSpanLevelList &spans, bool reset);
    void RestackRows(qint16 sourceRow, qint16 targetRow);
    // Every row laid out again from its bars' levels (after View Planned Progress).
    void RestackAllRows();

    // Finders over the whole chart; the all-bars finders fill FoundBars().
    qint16 FindOrderBar(const records::ServiceOrderRec &order) const;
    const std::vector<qint16> &FindAllBarsOfOrder(const records::ServiceOrderRec &order);
    const std::vector<qint16> &FindAllBarsOfActivity(const records::ActivityRec &activity);
    qint16 FindPlannedActivityBarOnRow(qint16 row, const records::PlannedActivityRec &plannedActivity) const;
    qint16 FindAssignmentBar(const records::ActivityRec &activity) const;
    bool IsOrderOnRow(qint16 row, const records::ServiceOrderRec &order);
    bool IsActivityOnRow(qint16 row, const records::ActivityRec &activity);

    // New times and looks for a bar after its record changed; an activity's other bars (its
    // other engineers) take the same times.
    void RefreshOrderBar(qint16 bar, const records::ServiceOrderRec &order);
    void RefreshActivityBar(qint16 bar, const records::ActivityRec &activity);
    void RefreshPlannedActivityBar(qint16 bar, const records::PlannedActivityRec &plannedActivity);
    // New looks for every bar after the colour procedure changed.
    void RecolorBars(int viewType);
    // Get Latest Data: the bars (and chart-list entries) of records named by the change log go;
    // the current rows of the changed records come back as bars on their rows.
    void RemoveChangedBars(int viewType);
    void MergeChangedOrders(const records::CServiceOrderList &orders, int viewType);
    void MergeChangedActivities(const records::CActivityList &activities, int viewType);
    // View Planned Progress switched: the bars of the chart's orders (activities) take the times
    // the switch now asks for.
    void ShowPlannedProgressOrders();
    void ShowPlannedProgressActivities();

    // Flashing bars.
    void CollectFlashingBars(int viewType);
    void AddFlashingBar(qint16 bar);
    void FlashStep();
    void StopFlashingBar(qint16 bar);
    void StopFlashing();
    bool IsFlashing(qint16 bar) const { return m_flashingBars.Contains(bar); }
    const BarSet &FlashingBars() const { return m_flashingBars; }
    const BarSet &AcknowledgedBars() const { return m_acknowledgedBars; }
    void SetSelectedBar(qint16 bar) { m_nSelectedBar = bar; }
    // Moves the selection mark from the previous style to the new one.
    void MarkSelectedStyle(qint16 previousStyle, qint16 newStyle);

private:
    LookContext Looks() const;
    DescriptionLookup MakeDescriptionLookup();
    template<typename Read>
    static QString Cached(QHash<QString, QString> &texts, const QString &key, Read read);
    qint16 AddRow(const QString &text1, const QString &key, const QString &text3, const QString &text4,
                  const QString &text5);
    qint16 AddBarOnRow(qint16 row, const BarTimes &times, const QString &caption, const BarKeys &keys,
                       const BarLook &look, qint32 textColor);
    // The control counts bars and styles in 16 bits and each bar has a style of its own: once
    // either count is full, further bars are left out (the error log hears of it once per load)
    // instead of the counts wrapping round, which emptied the chart.
    bool HasRoomForBar();
    qint16 TakeStyle();
    void DefineStyle(qint16 style, const QString &caption, const BarLook &look, qint32 textColor);
    void WriteLooks(qint16 bar, const BarLook &look, bool bodyColor, bool markColors);
    void SetBand(qint16 style, qint16 height, qint16 top);
    std::vector<records::SpanRec> RowSpans(qint16 row) const;
    void RestackRow(qint16 row);
    BarTimes ReadBarTimes(qint16 bar) const;
    const std::vector<qint16> &CollectOtherBars(qint16 bar, bool sameActivity);
    // The first bar of the row whose order number (trailing blanks cut) is `orno` and that `matches`.
    template<typename Matches>
    qint16 FirstBarOnRow(qint16 row, const QString &orno, Matches matches) const;
    template<typename Matches>
    const std::vector<qint16> &CollectBars(Matches matches);
    // Walks the bar list of a configuration or object view: each record goes on the row
    // `rowOf` gives, and the spans of each group of records with the same `groupOf` are stacked.
    template<typename List, typename RowOf, typename GroupOf, typename Adder, typename TimesOf>
    void FillGroupedBars(List &list, RowOf rowOf, GroupOf groupOf, Adder addBar, TimesOf timesOf);
    template<typename Lists, typename Load, typename Keep, typename Adder, typename TimesOf>
    void FillByEngineer(LoadProgress &progress, const QString &stepFormat, Load load, Keep keep, Adder addBar,
                        TimesOf timesOf);
    void BeginBars();
    void EndFill();
    void SetBarTimes(qint16 bar, const BarTimes &times);

    ChartSource &m_source;
    qint16 m_nRowCount = 0;
    qint16 m_nCurrentRow = 0;
    qint16 m_nBarCount = 0;
    qint16 m_nLastBar = 0;
    qint16 m_nLastStyle = 1;
    int m_nStyleCount = 2;
    std::vector<qint16> m_freeStyles;
    bool m_chartFullLogged = false;
    std::vector<qint16> m_foundBars;
    // Each row key without trailing blanks, with the first row that carries it.
    QHash<QString, qint16> m_rowsByKey;
    // Descriptions read from the database during one load, by kind and key.
    struct Descriptions
    {
        QHash<QString, QString> configurations;
        QHash<QString, QString> objects; // by ObjectKey
        bool configurationsRead = false;
        bool objectsRead = false;
        QHash<QString, QString> activityEngineers; // by order and activity line
        QHash<QString, QString> orderEngineers;
    };
    Descriptions m_descriptions;
    DescriptionLookup m_descriptionLookup;
    // The looks' context while a fill runs: the clock is read once per fill, not once per bar.
    std::optional<LookContext> m_fillLooks;
    QString m_firstOrder;
    QString m_firstLine;
    // The chart's rows are engineers (else configurations or objects, or none yet).
    bool m_bEngineerRows = false;
    // Calendar shading.
    int m_nShadeDays = 5;
    core::OleDateTime m_firstVisible;
    PaintedRanges m_painted;
    // Flashing.
    BarSet m_flashingBars;
    BarSet m_acknowledgedBars;
    qint16 m_nFlashPhase = gantt::BarPattern::Plain;
    qint16 m_nSelectedBar = -1;
};

} // namespace vuvidovur::board
