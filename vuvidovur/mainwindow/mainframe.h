#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/links/synchronization.h"
#include "vuvidovur/mainwindow/actiondispatch.h"
#include "vuvidovur/mainwindow/activitiesbyorder.h"
#include "vuvidovur/records/audit.h"
#include "vuvidovur/records/serviceorder.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ActiveViewTracker;
class AnalysisCommands;
class CBarAvailability;
class CBarSelection;
class ChildBoards;
class ClipboardCommands;
class FrameSyncUi;
class CListCtrlView;
class COptionCommands;
class CQueueFilterCommands;
class CQueueContextMenu;
class PlanningCommands;
class PlanningToolbar;
class PrintCommands;
class AssistantCommands;
namespace vuvidovur::database {
class CVuvidovurDoc;
}
class QAction;
class QActionGroup;
class QLabel;
class QSplitter;
class QTimer;
class QUrl;

namespace vuvidovur::board {
class CVuvidovurView;
}

// The planning board's main window: menus, toolbar and status panes over a two-row splitter,
// the planning chart above and the unassigned queue below. It keeps the board's run state (view
// type, timescale, timers, busy flag, shown rows) and runs the view commands, which are also the
// board's loaders.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    // The view types.
    enum ViewType {
        OrdersByEngineer = 0,
        OrdersByConfiguration = 1,
        ActivitiesByEngineer = 2,
        ActivitiesByObjects = 3,
        PlansByConfiguration = 4,
        PlansByObjects = 5,
        ActivitiesByOrder = 6,
    };
    static constexpr int ViewTypeCount = 7;
    static constexpr int TimescaleCount = 6;
    static constexpr int CustomTimescale = 5;

    // The splitter's rows.
    static constexpr int ChartRow = 0;
    static constexpr int QueueRow = 1;

    // A parent board opens its children ("New View") through `children`; a child board has none.
    CMainFrame(vuvidovur::database::CVuvidovurDoc &document, ChildBoards *children = nullptr,
               QWidget *parent = nullptr);
    ~CMainFrame() override;

    // The first application of the stored settings (relative window, timescale, view) and every
    // later one after the settings were changed.
    void ApplyUserSettings();
    // Loads the document's data of the view type and shows it: chart, bars and the queue.
    void LoadView(int viewType);
    // A View command: loads the view type. Activities by Order first needs an order (see
    // ChooseActivityViewOrder) and, without one, says so and keeps the view. The queue's row menu
    // and Find open Activities by Order through here, whatever the View menu offers.
    void OnViewCommand(int viewType);
    void SetTimescale(int code);
    // Reload All Data (F5).
    void OnReloadAllData();
    // Get Latest Data (F8): the changes the change logs name since the last load or refresh.
    void OnGetLatestData();
    // Reload Calendar (F6): the engineers' non-available time shaded anew (engineer views).
    void OnReloadCalendar();
    // Flashing: switches the settings' flashing on or off (in memory) with the flash timers.
    void OnFlashing();
    // The availability bar's period as the document's refresh window, kept within the planning
    // window (the dispatcher is told during Get Latest Data); false when it lies outside it.
    bool CheckRefreshWindow();

    // The frame's timers: flashing (1000), its steps (1001) and the automatic refresh (1002).
    static constexpr int FlashTimer = 1000;
    static constexpr int FlashStepTimer = 1001;
    static constexpr int RefreshTimer = 1002;
    void StartRefreshTimer();
    void StopRefreshTimer();
    void StartFlashTimer();
    void StopFlashTimers();
    // Marks the queue rows to flash as they stand now (the flash timer, and after rows moved).
    void MarkQueueFlashing();
    bool IsTimerRunning(int timerId) const;
    // A tick of a timer; dropped while the board is busy.
    void OnTimer(int timerId);

    // Show or hide a splitter row; one row always stays visible.
    void OnShowGantt();
    void OnShowUnassignedQueue();
    static bool HasQueue(int viewType);
    // View Planned Progress (toolbar and the engineer row's menu): the bars of the engineer views
    // switch between their actual and their planned times; other view types keep only the flag.
    void OnViewPlannedProgress();

    // Runs the planning action of an action code; any other code does nothing.
    void ExecuteActionCode(int code);
    ActionDispatch &Actions() { return m_actions; }
    // Cut, Copy, Paste and Find.
    ClipboardCommands &Clipboard() { return *m_clipboardCommands; }

    int m_nViewType = OrdersByEngineer;
    int m_nPrevViewType = OrdersByEngineer;
    int m_nTimescale = 0;
    int m_bBusy = 0;
    int m_bGanttShown = 1;
    int m_bQueueShown = 1;
    int m_bPlannedProgress = 0;
    int m_bFirstApply = 1;
    int m_bRefreshTimerOn = 0;
    int m_bListFlashing = 0;
    // The ERP's longest interruption in hours, read when flashing is switched on.
    double m_dMaxInterruptionHours = 0;
    QString m_strActivityViewOrder;
    // The centre selection Activities by Order starts with ("^" and the order's centre) when its
    // order came from a queue row; used once, by the next entry.
    QString m_strActivityViewCentre;

    CListCtrlView &ListView() { return *m_pListView; }
    // Whether the queue is the active view, whose selection the commands on the selection read;
    // else the chart is.
    bool IsListViewActive() const;
    CQueueFilterCommands &FilterCommands() { return *m_pFilterCommands; }
    CQueueContextMenu &QueueMenu() { return *m_pQueueMenu; }
    COptionCommands &OptionCommands() { return *m_pOptionCommands; }
    CBarSelection &SelectionBar() { return *m_pSelectionBar; }
    CBarAvailability &AvailabilityBar() { return *m_pAvailabilityBar; }
    AnalysisCommands &Analyses() { return *m_analysisCommands; }
    vuvidovur::board::CVuvidovurView &PlanningView() { return *m_pVuvidovurView; }
    PlanningCommands &Planning() { return *m_planningCommands; }
    AssistantCommands &Assistant() { return *m_assistantCommands; }
    QSplitter &Splitter() { return *m_splitter; }
    QAction &ViewAction(int viewType) { return *m_viewActions[viewType]; }
    QAction &TimescaleAction(int code) { return *m_timescaleActions[code]; }
    QString StatusPaneText(int pane) const;
    bool IsChildInstance() const { return m_children == nullptr; }
    QAction &NewViewAction(int viewType) { return *m_newViewActions[viewType]; }
    // New View: a child board showing the view type, logged on as this board is.
    void OnNewView(int viewType);
    // Activities by Order from the queue: the order of the first selected queue row (view types
    // 0 and 2) with its service centre; false when no row is selected.
    bool ChooseQueueRowOrder();
    // Asked before a parent board closes with its children; the question box by default.
    std::function<bool()> m_confirmClose;
    // Synchronize Planning Data (F7): the tables chosen are copied on a worker thread; the
    // status pane shows how the copy ended.
    void OnSynchronizePlanningData();
    void StartSynchronization(const vuvidovur::links::SyncTables &tables);
    // Update Calendar (the engineer row's menu): the calendar of the selected row's engineer is
    // copied on a worker thread, with its outcome in the status pane as above.
    void OnUpdateCalendar();
    bool IsSynchronizing() const;

    // Help (F1): the help file of the user's language in the user's browser.
    void OnHelp();
    // About Ostrel Tarvex: the About box.
    void OnAppAbout();
    // Print, direct print and print preview of the chart.
    PrintCommands &Printing() { return *m_printCommands; }
    std::function<void(const QUrl &)> m_openHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateMenusAndToolbar();
    void CreateStatusPanes();
    void CreateBars();
    void PrepareBars(int viewType);
    // The views by objects: the configuration of the settings out of those the selection
    // offers becomes the document's current one; false when the settings name none.
    bool TakeConfigurationOfSettings();
    // A timescale command's period on the availability bar, from the chart's first shown day.
    void ShowTimescalePeriod(int code);
    void ShowRowsFor(int viewType);
    // The selection, window and timescale of the Activities by Order view on entering or
    // leaving it for `viewType`.
    void ScopeActivitiesByOrder(int viewType);
    // The order the View menu's Activities by Order shows: the one named by the command that
    // opened it, else, in view type 0 or 2, that of the active view's selected bar or queue row;
    // false when there is none.
    bool ChooseActivityViewOrder();
    void ChooseSelectedBarOrder();
    // Takes the changed keys out of the queue, then appends the changed records that belong there.
    void RefreshQueueOrders(const vuvidovur::records::CAuditList &changes, const core::OleDateTime &since);
    void RefreshQueueActivities(const vuvidovur::records::CAuditList &changes, const core::OleDateTime &since);
    QStringList ShownEngineers() const;
    // Reports a table that a data copy is filling in status pane 0; true when one is.
    bool ReportTablesInUse(const QStringList &tables);
    void FlashTick();
    void ReloadQueueOnly();
    void SetStatusPane(int pane, int stringId);
    void SetStatusText(const QString &text);
    // Starts a synchronisation request's worker; the finished ones are let go.
    void StartSyncWorker(std::unique_ptr<vuvidovur::links::SynchronizationWorker> worker);
    void UpdateCommandStates();
    // The View menu's entries whose state follows the view type alone.
    void UpdateViewTypeEntries();

    vuvidovur::database::CVuvidovurDoc &m_document;
    ChildBoards *m_children;
    ActionDispatch m_actions;
    std::unique_ptr<PlanningCommands> m_planningCommands;
    std::unique_ptr<ClipboardCommands> m_clipboardCommands;
    std::unique_ptr<AssistantCommands> m_assistantCommands;
    AnalysisCommands *m_analysisCommands = nullptr;
    PrintCommands *m_printCommands = nullptr;
    QSplitter *m_splitter;
    vuvidovur::board::CVuvidovurView *m_pVuvidovurView;
    CListCtrlView *m_pListView;
    ActiveViewTracker *m_activeView;
    CQueueFilterCommands *m_pFilterCommands;
    CQueueContextMenu *m_pQueueMenu;
    COptionCommands *m_pOptionCommands;
    CBarSelection *m_pSelectionBar = nullptr;
    CBarAvailability *m_pAvailabilityBar = nullptr;
    std::array<QAction *, ViewTypeCount> m_viewActions{};
    std::array<QAction *, TimescaleCount> m_timescaleActions{};
    static constexpr int NewViewCount = 6; // view types 0 to 5
    std::array<QAction *, NewViewCount> m_newViewActions{};
    PlanningToolbar *m_planningToolbar = nullptr;
    QAction *m_showGantt = nullptr;
    QAction *m_showQueue = nullptr;
    QAction *m_viewPlannedProgress = nullptr;
    QAction *m_latestData = nullptr;
    QAction *m_reloadCalendar = nullptr;
    QAction *m_flashing = nullptr;
    std::array<QLabel *, 3> m_panes{};
    QTimer *m_refreshTimer;
    QTimer *m_flashTimer;
    QTimer *m_flashStepTimer;
    FrameSyncUi *m_syncUi;
    std::vector<std::unique_ptr<vuvidovur::links::SynchronizationWorker>> m_syncWorkers;
    bool m_bRowsSized = false;
    ActivitiesByOrderScope m_activitiesByOrder;
};
