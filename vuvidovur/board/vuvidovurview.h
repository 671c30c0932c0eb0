#pragma once

#include "vuvidovur/board/chartsource.h"
#include "vuvidovur/board/commandflags.h"
#include "vuvidovur/board/planninggantt.h"
#include "vuvidovur/board/timescalesetup.h"
#include "vuvidovur/board/tooltipbox.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace vuvidovur::database {
class CVuvidovurDoc;
}

namespace vuvidovur::board {

using database::CVuvidovurDoc;

// The planning view: the chart of the main window's upper row. It routes the chart's events,
// keeps the selection (row, bar, time) with the planning commands it allows, passes the main
// window's view, timescale, flashing and refresh calls on to the chart, and shows the bar
// tooltips.
//
// The main window writes its view type, View Planned Progress and the load cycle's flags into
// State() before it calls the view. Planning actions connect to Gantt()'s signals (moves,
// drops, stretches, double clicks) and read the selection here.
class CVuvidovurView : public QWidget
{
    Q_OBJECT

public:
    // The view over the board's document.
    CVuvidovurView(QWidget *parent, CVuvidovurDoc *document);
    // The view over another source of chart data (tests, tools); the source outlives the view.
    CVuvidovurView(QWidget *parent, ChartSource *source);
    ~CVuvidovurView() override;

    CPlanningGantt &Gantt() { return m_gantt; }
    ChartSource &Source() { return m_source; }
    BoardState &State() { return m_source.State(); }
    qint16 SelectedRow() const { return m_nSelRow; }
    qint16 SelectedBar() const { return m_nSelBar; }
    const core::OleDateTime &SelectionTime() const { return m_selTime; }
    const CommandFlags &Flags() const { return m_flags; }
    // A paste read a record: Cut stays off until a bar is selected again.
    void DisableCut();
    // After an action changed the selected bar's work: the planning commands it allows now; none
    // when no bar is selected.
    void RefreshCommandFlags();
    qint16 MarkedStyle() const { return m_nMarkedStyle; }

    // Back to no selection and no enabled planning command.
    void ResetSelection();
    // Find: brings the bar of the item the keys name into the visible range and selects it;
    // false when no bar shows it. Orders (view types 0 and 1): the order number; activities
    // (2, 3, 6): order number and activity line; planned activities (4, 5): configuration,
    // activity code (in any case) and sequence number.
    bool LocateOrderInGantt(const QString &key1, const QString &key2, const QString &key3);
    // As LocateOrderInGantt, in the engineer views only (0: the order number; 2 and 6: order
    // number and activity line, both needed), and the chart moves to the work's planned start.
    bool LocateActivityInGantt(const QString &orderNumber, const QString &lineText);
    // The minutes that drops, drags and pastes snap to.
    int TimeGridMinutes() const;

    // The window that shows the progress of the engineer views' loads; a progress window of
    // the view's own unless the main window gives one.
    using ProgressFactory = std::function<std::unique_ptr<LoadProgress>(QWidget *owner)>;
    void SetProgressFactory(ProgressFactory factory) { m_progressFactory = std::move(factory); }

    // A view-type command: the chart set up for the view type (State().viewType) and filled
    // from the document's lists, which the document loaded beforehand.
    void SetColumns();
    void Fill();
    // A timescale command; 5 shows State().customTimescale.
    void SetTimescale(int code);
    void SetTimescale(int code, const QDate &today);
    // Shades the engineers' non-available time around the visible range (engineer views).
    void ShadeNonAvailability();

    // Flashing (the main window's timers).
    void CollectFlashingBars() { m_gantt.CollectFlashingBars(State().viewType); }
    void FlashStep() { m_gantt.FlashStep(); }
    void StopFlashing() { m_gantt.StopFlashing(); }
    // "Stop Flashing" on the selected bar.
    void OnStopFlashing() { m_gantt.StopFlashingBar(m_nSelBar); }
    // The colour procedure changed.
    void RecolorBars();

    // Get Latest Data: the bars of the records the change log names go, the current rows of
    // the changed records come back; the selection follows its record by its keys.
    void ApplyLatestData(const records::CServiceOrderList &changedOrders,
                         const records::CActivityList &changedActivities);
    // "View Planned Progress": switches State().showPlannedProgress and redraws the bars.
    void OnViewPlannedProgress();

    // The length of the selected bar's item in days (a planned activity: its duration); 0 when
    // nothing is selected.
    double GetSelectedItemDuration();
    // The tooltip box (tests and placement).
    const CWndToolTip &ToolTip() const { return *m_toolTip; }
    // The lines the tooltip of a bar shows in the current view type.
    QStringList ToolTipLines(qint16 bar);

signals:
    // A chart action starts or ends (busy true) or a handler runs: the main window keeps its
    // timers quiet while busy.
    void busyChanged(bool busy);
    // The planning commands the selection allows have been worked out again.
    void commandFlagsChanged();

private:
    explicit CVuvidovurView(QWidget *parent, ChartSource *source, std::unique_ptr<ChartSource> owned);

    // A bar or row chosen with the mouse (`clicked`) takes the time under the mouse; chosen with
    // the keys, the time of the choice.
    void OnGanttBarSelected(qint16 bar, bool clicked);
    void OnGanttRowClicked(qint16 row, bool clicked);
    // The time under the last mouse-down, to the whole minute; now where the point shows no time.
    core::OleDateTime TimeUnderMouse();
    void OnGanttRowHeightChanged(qint16 row, qint16 height);
    void OnGanttMouseDown(qint16 button, qint16 shift, int x, int y);
    void OnGanttMouseMove(qint16 button, qint16 shift, int x, int y);
    void OnGanttRangeMoved(const QString &firstVisibleDate, qint16 timescale, qint16 kind);
    void UpdateCommandFlags();
    void SelectBar(qint16 bar);
    // Whether a bar shows the work a locate looks for; the first visible date a found bar moves
    // the chart to.
    using BarMatch = std::function<bool(qint16 bar)>;
    using StartOf = std::function<QString(qint16 bar)>;
    // Moves the chart to the first bar that matches and selects it; false when none does.
    bool LocateBar(const BarMatch &matches, const StartOf &firstVisible);
    // The keys by which the selected bar's record is found again; empty when none is selected.
    QStringList SelectedKeys() const;
    qint16 FindBarByKeys(const QStringList &keys) const;
    void HideToolTip();

    std::unique_ptr<ChartSource> m_ownedSource;
    ChartSource &m_source;
    CPlanningGantt m_gantt;
    CWndToolTip *m_toolTip;
    QTimer *m_tipTimer;
    ProgressFactory m_progressFactory;
    qint16 m_nSelRow = -1;
    qint16 m_nSelBar = -1;
    core::OleDateTime m_selTime;
    CommandFlags m_flags;
    qint16 m_nMarkedStyle = 1;
    QPoint m_ptMouseDown;
    // The press a bar or row click that follows takes its time from; none once taken.
    std::optional<QPoint> m_ptClickPress;
    // Tooltip state: the bar under the mouse at the last move, where the box shows, the
    // previous move's position and whether the delay has passed.
    qint16 m_nTipBar = -1;
    QPoint m_ptTip;
    QPoint m_ptLastMove;
    bool m_bTipTimerFired = false;
};

} // namespace vuvidovur::board
