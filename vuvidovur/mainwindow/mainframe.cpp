/*
 * Builds the window of the planning board, with the chart above the queue of unassigned work, and
 * switches both between the view types. The constructor wires up helpers, menus and bars but opens
 * no view; ApplyUserSettings opens the first one. View commands and reloads lead to LoadView,
 * which fills chart and queue from the document. The view type, the timescale and the flags for
 * the shown rows are shared by these steps, and UpdateCommandStates carries them over to the menus
 * and the toolbar. Synchronisations run beside all this in workers of their own.
 */
#include "vuvidovur/mainwindow/mainframe.h"

#include "vuvidovur/actions/actionui.h"
#include "vuvidovur/mainwindow/aboutbox.h"
#include "vuvidovur/mainwindow/activeview.h"
#include "vuvidovur/mainwindow/analysiscommands.h"
#include "vuvidovur/mainwindow/assistantcommands.h"
#include "vuvidovur/mainwindow/chartmenus.h"
#include "vuvidovur/mainwindow/clipboardcommands.h"
#include "vuvidovur/mainwindow/commandkeys.h"
#include "vuvidovur/mainwindow/planningcommands.h"
#include "vuvidovur/mainwindow/planningtoolbar.h"
#include "vuvidovur/mainwindow/printcommands.h"
#include "vuvidovur/mainwindow/sessioncommands.h"
#include "vuvidovur/mainwindow/standardtoolbar.h"

#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/dlgsynchronize.h"
#include "vuvidovur/links/languages.h"
#include "vuvidovur/mainwindow/appmessage.h"
#include "vuvidovur/mainwindow/childboards.h"
#include "vuvidovur/mainwindow/framesyncui.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/optioncommands.h"
#include "vuvidovur/mainwindow/queuecontextmenu.h"
#include "vuvidovur/mainwindow/queuefiltercommands.h"
#include "vuvidovur/mainwindow/splashwindow.h"
#include "vuvidovur/records/commandline.h"
#include "vuvidovur/resources/stringtable.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <utility>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;
using namespace vuvidovur::resources;
using vuvidovur::actions::BusyScope;

namespace {

constexpr int kTitleText = 57344;
constexpr int kHostText = 59408;
constexpr int kCompanyText = 59409;
constexpr int kCloseQuestionText = 59544;
constexpr int kOrderNotFoundText = 59448;
// Command ids of the frame's own commands.
constexpr int kReloadAllData = 32772;
constexpr int kShowGantt = 32912;
constexpr int kShowUnassignedQueue = 32913;
constexpr int kViewPlannedProgress = 32932;
constexpr int kGetLatestData = 32935;
constexpr int kHelp = 57670;
constexpr int kAbout = 32813;
// A child that has not closed this long after the close request is ended.
constexpr std::chrono::seconds kChildCloseWait(10);

// A menu entry of the tables below. The position in the table is the view type or timescale code,
// so entries must not be reordered; the id only goes into the action's data.
struct MenuCommand
{
    int id;
    const char *text;
    QKeyCombination key;
};

// The view commands by view type.
constexpr MenuCommand kViewCommands[CMainFrame::ViewTypeCount] = {
    {32788, "Service &Orders by Engineer", {}},
    {32790, "Service Orders by &Configuration", {}},
    {32789, "&Activities by Engineer", {}},
    {32791, "Activities by O&bjects", {}},
    {32792, "&Planned Activities by Configuration", {}},
    {32819, "P&lanned Activities by Objects", {}},
    {32911, "Activities by Order", {}},
};

// The timescale commands by timescale code.
constexpr MenuCommand kTimescaleCommands[CMainFrame::TimescaleCount] = {
    {32794, "&Today", Qt::CTRL | Qt::Key_D},         {32795, "Current &Week", Qt::CTRL | Qt::Key_W},
    {32796, "Current &Month", Qt::CTRL | Qt::Key_M}, {32797, "Current &Quarter", Qt::CTRL | Qt::Key_Q},
    {32798, "Current &Year", Qt::CTRL | Qt::Key_Y},  {32799, "C&ustom Timescale...", Qt::CTRL | Qt::Key_U},
};

// The planning actions of the Edit and Start menus, by action code.
constexpr int kEditActions[] = {ActionDispatch::Cut, ActionDispatch::Copy, ActionDispatch::Paste};
constexpr int kPlanningActions[] = {ActionDispatch::Appointment, ActionDispatch::RemoveAppointment,
                                    ActionDispatch::Interrupt,   ActionDispatch::RemoveInterruption,
                                    ActionDispatch::Release,     ActionDispatch::Transfer,
                                    ActionDispatch::Unassign};
constexpr int kStartActions[] = {ActionDispatch::ServiceOrders,
                                 ActionDispatch::ServiceOrderActivities,
                                 ActionDispatch::OrderDetails,
                                 ActionDispatch::ActivityDetails,
                                 ActionDispatch::Engineers,
                                 ActionDispatch::MaterialRequirementLines,
                                 ActionDispatch::LaborRequirementLines,
                                 ActionDispatch::OtherRequirementLines};

} // namespace

// The document is kept by reference and must outlive the frame. A null `children` marks a child
// board, which can open no further boards and closes without a question. The command helpers are
// created before CreateMenusAndToolbar, because that function dereferences them to add their menu
// entries.
CMainFrame::CMainFrame(CVuvidovurDoc &document, ChildBoards *children, QWidget *parent)
    : QMainWindow(parent)
    , m_document(document)
    , m_children(children)
    , m_splitter(new QSplitter(Qt::Vertical, this))
    , m_refreshTimer(new QTimer(this))
    , m_flashTimer(new QTimer(this))
    , m_flashStepTimer(new QTimer(this))
    , m_syncUi(new FrameSyncUi([this](const QString &text) { SetStatusText(text); }, this))
{
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { OnTimer(RefreshTimer); });
    connect(m_flashTimer, &QTimer::timeout, this, [this] { OnTimer(FlashTimer); });
    connect(m_flashStepTimer, &QTimer::timeout, this, [this] { OnTimer(FlashStepTimer); });
    setObjectName(children ? QStringLiteral("TSVTX21") : QStringLiteral("TSVTX21CHILD"));
    m_openHelp = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    m_confirmClose = [] {
        return ShowAppMessageId(kCloseQuestionText, appmessage::Question, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    m_pVuvidovurView = new vuvidovur::board::CVuvidovurView(m_splitter, &document);
    m_pVuvidovurView->setObjectName(QStringLiteral("planningView"));
    m_pListView = new CListCtrlView(document, m_splitter);
    m_activeView = new ActiveViewTracker(*m_pVuvidovurView, *m_pListView, this);
    // The view type is handed over as a function, not as a number, because LoadView changes it
    // during the life of the frame.
    m_pFilterCommands = new CQueueFilterCommands(
        document, *m_pListView, [this] { return m_nViewType; }, [this] { OnReloadAllData(); },
        [this](const QString &text) { QMessageBox::information(this, windowTitle(), text); });
    m_pQueueMenu = new CQueueContextMenu(*this, *m_pListView, *m_pFilterCommands);
    m_splitter->addWidget(m_pVuvidovurView);
    m_splitter->addWidget(m_pListView);
    // Dragging the splitter cannot shrink a row to nothing. A row disappears only by being hidden,
    // so m_bGanttShown and m_bQueueShown stay true to what is seen.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(ChartRow, 1);
    m_splitter->setStretchFactor(QueueRow, 1);
    setCentralWidget(m_splitter);
    m_planningCommands = std::make_unique<PlanningCommands>(*this, document);
    // The entry sits in a chart menu of the planning commands, but the work is the frame's: it
    // starts a synchronisation worker.
    m_planningCommands->Menus().SetCommand(ChartContextMenus::UpdateCalendar, [this] { OnUpdateCalendar(); });
    m_pQueueMenu->m_hoursAccounting = [this] { m_planningCommands->Sessions().OnHoursAccountingByOrder(); };
    m_assistantCommands = std::make_unique<AssistantCommands>(
        *this, document, [this](const vuvidovur::actions::ActionResult &result) { m_planningCommands->Show(result); });
    m_pOptionCommands = new COptionCommands(*this, document);
    m_analysisCommands =
        new AnalysisCommands(*this, document, [this] { return m_planningCommands->CurrentSelection(); });
    m_printCommands = new PrintCommands(*this, document);
    CreateMenusAndToolbar();
    new CommandKeys(*this);
    CreateBars();
    CreateStatusPanes();
    setWindowTitle(LoadResourceString(kTitleText));
    setWindowIcon(CDlgAbout::BoardIcon());
}

CMainFrame::~CMainFrame()
{
    // A worker waiting for an answer is told No; the ones still polling end after their next poll.
    m_syncUi->Detach();
    // Waits in slices of 50 ms and runs the event loop in between, so that what a worker has
    // queued for this thread is still handled. One long wait could block both sides: the worker
    // waiting for this thread and this thread for the worker.
    for (const auto &worker : m_syncWorkers)
        while (!worker->wait(50))
            QCoreApplication::processEvents();
}

// The text is kept in the document as well as in the pane: OnReloadAllData compares the stored
// copy to see whether a synchronisation message is showing.
void CMainFrame::SetStatusText(const QString &text)
{
    m_document.m_strStatusText = text;
    m_panes[2]->setText(text);
}

void CMainFrame::OnSynchronizePlanningData()
{
    BusyScope busy(m_bBusy);
    CDlgSynchronize dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        StartSynchronization(dialog.Tables());
}

void CMainFrame::StartSynchronization(const SyncTables &tables)
{
    StartSyncWorker(std::make_unique<SynchronizationWorker>(*m_syncUi, tables));
}

// The engineer is read from the selected chart row, and only the employee number goes on to the
// worker, which makes this a synchronisation for one engineer instead of for chosen tables.
void CMainFrame::OnUpdateCalendar()
{
    EmployeeRec engineer;
    m_pVuvidovurView->Gantt().GetRowColumns(m_pVuvidovurView->SelectedRow(), engineer);
    StartSyncWorker(std::make_unique<SynchronizationWorker>(*m_syncUi, engineer.emno));
}

// Takes over the worker and starts it without waiting for it. Workers that have ended are dropped
// here, not when they end, so the list may hold finished ones until the next start. Running ones
// must stay in it, since erasing an entry destroys its worker; several may run side by side.
void CMainFrame::StartSyncWorker(std::unique_ptr<SynchronizationWorker> worker)
{
    std::erase_if(m_syncWorkers, [](const auto &running) { return running->isFinished(); });
    m_syncWorkers.push_back(std::move(worker));
    m_syncWorkers.back()->start();
}

bool CMainFrame::IsSynchronizing() const
{
    return std::any_of(m_syncWorkers.begin(), m_syncWorkers.end(),
                       [](const auto &worker) { return worker->isRunning(); });
}

// Opens another board with the same connection, settings code and ERP configuration path. The
// arguments only say whether there is a password; the password itself is passed to Open
// separately, and the child reads it from its standard input.
void CMainFrame::OnNewView(int viewType)
{
    if (!m_children)
        return;
    const ClientIniValues &connection = m_document.m_connection;
    const UserSettingsRec &settings = m_document.m_settings;
    m_children->Open(CSchedCommandLineInfo::BuildArguments(connection.login, connection.dsn, connection.database,
                                                           !m_document.m_strPassword.isEmpty(), viewType, settings.seco,
                                                           settings.rzpa, connection.platform),
                     m_document.m_strPassword);
}

// A help path that is empty or only blanks makes the command do nothing.
void CMainFrame::OnHelp()
{
    const QString path = GetHelpFilePath().trimmed();
    if (!path.isEmpty())
        m_openHelp(QUrl::fromLocalFile(path));
}

void CMainFrame::OnAppAbout()
{
    CDlgAbout about(this);
    about.exec();
}

// Only a board that can have children asks before closing. On No the event is ignored and nothing
// has been closed yet; on Yes the child boards are closed first, with a limited wait. A child
// board skips all this, so it does not ask again when its parent tells it to close.
void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (m_children) {
        if (!m_confirmClose()) {
            event->ignore();
            return;
        }
        m_children->CloseAll(kChildCloseWait);
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The rows are sized at the first show only, so hiding and showing the frame again keeps the
    // split the user has dragged.
    if (m_bRowsSized)
        return;
    m_bRowsSized = true;
    // Once the frame has its size: half the height for each row.
    QTimer::singleShot(0, this, [this] {
        // A height of 701 gives 350 for each row; the splitter shares out the pixel left over.
        const int half = m_splitter->height() / 2;
        m_splitter->setSizes({half, half});
    });
}

// Creates the menus from left to right and the toolbar around them: its bar is added first and
// filled last. Action codes and command ids travel in the data of the actions, while the handlers
// capture their code or type by value and do not read it back.
void CMainFrame::CreateMenusAndToolbar()
{
    QToolBar *toolbar = addToolBar(tr("Standard"));
    toolbar->setObjectName(QStringLiteral("standardToolbar"));

    QMenu *file = menuBar()->addMenu(tr("&File"));
    m_printCommands->AddCommands(*file);
    file->addSeparator();
    // No key of its own: Ctrl+Q is the Current Quarter timescale's.
    file->addAction(tr("E&xit"), this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    QMenu *planning = menuBar()->addMenu(tr("&Actions"));
    QMenu *start = menuBar()->addMenu(tr("&Start"));
    // An entry that is also a toolbar button runs only while offered: the button's state may lag
    // behind a selection that changed without a signal.
    enum class Trigger { Always, WhileOffered };
    // Adds one entry per action code. The enabled state is brought up to date only when the menu
    // is about to open, so a shortcut or toolbar button can reach an entry whose state is old;
    // with WhileOffered the handler asks m_actions once more before it executes.
    const auto addActions = [this](QMenu *menu, std::span<const int> codes, Trigger trigger = Trigger::Always) {
        for (int code : codes) {
            QAction *action = menu->addAction(ActionDispatch::MenuText(code));
            action->setData(code);
            connect(action, &QAction::triggered, this, [this, code, trigger] {
                if (trigger == Trigger::Always || m_actions.IsEnabled(code))
                    ExecuteActionCode(code);
            });
        }
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            for (QAction *action : menu->actions()) {
                // An entry or separator without data reads as 0 here, so 0 must not become an
                // action code.
                const int code = action->data().toInt();
                if (ActionDispatch::IndexOf(code) >= 0) // entries without an action code keep their state
                    action->setEnabled(m_actions.IsEnabled(code));
            }
        });
    };
    addActions(edit, kEditActions);
    // The helpers below are handed menus that must already hold their action entries, so they
    // follow addActions for the menu concerned. The planning toolbar takes both menus and
    // therefore comes after both.
    m_clipboardCommands = std::make_unique<ClipboardCommands>(*this, m_document, *m_planningCommands, *edit);
    addActions(planning, kPlanningActions, Trigger::WhileOffered);
    m_planningCommands->InstallAccelerators(*planning);
    m_planningToolbar = new PlanningToolbar(*this, *edit, *planning);
    addActions(start, kStartActions);
    m_planningCommands->Sessions().AddStartMenuEntries(*start);

    QMenu *view = menuBar()->addMenu(tr("&View"));
    // The group is exclusive: checking one entry unchecks the others. Qt has already moved the
    // check mark when a handler runs, so a command that is given up must set it back to the view
    // or timescale still in force. Calling setChecked does not trigger the action, so this starts
    // no second command.
    auto *viewGroup = new QActionGroup(this);
    for (int type = 0; type < ViewTypeCount; ++type) {
        QAction *action = view->addAction(tr(kViewCommands[type].text));
        action->setCheckable(true);
        action->setData(kViewCommands[type].id);
        viewGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, type] { OnViewCommand(type); });
        m_viewActions[type] = action;
    }
    view->addSeparator();
    auto *timescaleGroup = new QActionGroup(this);
    for (int code = 0; code < TimescaleCount; ++code) {
        QAction *action = view->addAction(tr(kTimescaleCommands[code].text));
        action->setCheckable(true);
        action->setShortcut(kTimescaleCommands[code].key);
        action->setData(kTimescaleCommands[code].id);
        timescaleGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, code] {
            BusyScope busy(m_bBusy);
            // When the custom timescale is not confirmed, SetTimescale has not run and
            // m_nTimescale still names the former entry, which gets its check mark back.
            if (code == CustomTimescale && !m_pOptionCommands->OnCustomTimescale()) {
                m_timescaleActions[m_nTimescale]->setChecked(true);
                return;
            }
            SetTimescale(code);
        });
        m_timescaleActions[code] = action;
    }
    view->addSeparator();
    QMenu *newView = view->addMenu(tr("New &View"));
    for (int type = 0; type < NewViewCount; ++type) {
        QAction *action = newView->addAction(tr(kViewCommands[type].text));
        // Greyed in a child board, where OnNewView would return without opening anything.
        action->setEnabled(m_children != nullptr);
        connect(action, &QAction::triggered, this, [this, type] { OnNewView(type); });
        m_newViewActions[type] = action;
    }
    view->addSeparator();
    QAction *reload = view->addAction(tr("&Reload All Data"), this, &CMainFrame::OnReloadAllData);
    reload->setData(kReloadAllData);
    reload->setShortcut(Qt::Key_F5);
    reload->setObjectName(QStringLiteral("reloadAction"));
    m_reloadCalendar = view->addAction(tr("Reload &Calendar"), this, &CMainFrame::OnReloadCalendar);
    m_reloadCalendar->setShortcut(Qt::Key_F6);
    m_reloadCalendar->setObjectName(QStringLiteral("reloadCalendarAction"));
    m_flashing = view->addAction(tr("&Flashing"), this, &CMainFrame::OnFlashing);
    m_flashing->setCheckable(true);
    m_latestData = view->addAction(tr("&Get Latest Data"), this, &CMainFrame::OnGetLatestData);
    m_latestData->setData(kGetLatestData);
    m_latestData->setShortcut(Qt::Key_F8);
    m_latestData->setObjectName(QStringLiteral("latestDataAction"));
    connect(view, &QMenu::aboutToShow, this, [this] {
        // Activities by Order opens on the selected bar or queue row of an engineer view.
        const bool engineerView = m_nViewType == OrdersByEngineer || m_nViewType == ActivitiesByEngineer;
        // Inside the Activities by Order view this entry is greyed too, since that is no engineer
        // view, but the call below keeps it checked.
        m_viewActions[ActivitiesByOrder]->setEnabled(engineerView
                                                     && m_planningCommands->Sessions().ActiveViewHasSelection());
        UpdateViewTypeEntries();
    });

    // The next three actions go into no menu here; they are handed to the toolbar at the end.
    // Clicking one flips its own check mark at once, and UpdateCommandStates then sets the mark
    // from the frame's flags.
    m_showGantt = new QAction(tr("Show Gantt"), this);
    m_showGantt->setData(kShowGantt);
    m_showGantt->setCheckable(true);
    connect(m_showGantt, &QAction::triggered, this, &CMainFrame::OnShowGantt);
    m_showQueue = new QAction(tr("Show Unassigned Queue"), this);
    m_showQueue->setData(kShowUnassignedQueue);
    m_showQueue->setCheckable(true);
    connect(m_showQueue, &QAction::triggered, this, &CMainFrame::OnShowUnassignedQueue);
    m_viewPlannedProgress = new QAction(tr("View Planned Progress"), this);
    m_viewPlannedProgress->setData(kViewPlannedProgress);
    m_viewPlannedProgress->setCheckable(true);
    connect(m_viewPlannedProgress, &QAction::triggered, this, &CMainFrame::OnViewPlannedProgress);

    QMenu *general = menuBar()->addMenu(tr("&General"));
    m_pOptionCommands->AddGeneralCommands(*general);
    QAction *synchronize =
        general->addAction(tr("Synchronize &Planning Data"), this, &CMainFrame::OnSynchronizePlanningData);
    synchronize->setShortcut(Qt::Key_F7);
    m_pOptionCommands->AddOptionCommands(*menuBar()->addMenu(tr("&Options")));

    QMenu *assistant = menuBar()->addMenu(tr("Tarvex &Assistant"));
    assistant->addAction(tr("Global Schedule - Service Orders"), m_assistantCommands.get(),
                         &AssistantCommands::OnGlobalScheduleOrders);
    assistant->addAction(tr("Global Schedule - Activities"), m_assistantCommands.get(),
                         &AssistantCommands::OnGlobalScheduleActivities);
    assistant->addSeparator();
    assistant->addAction(tr("Schedule New Order"), m_assistantCommands.get(), &AssistantCommands::OnScheduleNewOrder);
    assistant->addAction(tr("Schedule New Engineer"), m_assistantCommands.get(),
                         &AssistantCommands::OnScheduleNewEngineer);

    m_analysisCommands->Install(*menuBar());

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    QAction *helpTopics = help->addAction(tr("&Help"), this, &CMainFrame::OnHelp);
    helpTopics->setShortcut(QKeySequence::HelpContents);
    helpTopics->setData(kHelp);
    help->addSeparator();
    QAction *about = help->addAction(tr("About Ostrel Tarvex"), this, &CMainFrame::OnAppAbout);
    about->setData(kAbout);
    // Comes last so that the menu bar handed over is complete.
    FillStandardToolbar(*toolbar, *menuBar(), {m_showGantt, m_showQueue, m_viewPlannedProgress});
}

// The first pane takes the spare width, the second shows the ERP host and company, and the third
// the status text. SetStatusText writes to the third pane, so it may be called only after this
// function has created the labels.
void CMainFrame::CreateStatusPanes()
{
    for (QLabel *&pane : m_panes) {
        pane = new QLabel(this);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString(20, u'0')));
    }
    statusBar()->addWidget(m_panes[0], 1);
    statusBar()->addPermanentWidget(m_panes[1]);
    statusBar()->addPermanentWidget(m_panes[2]);
    // The first arg call fills %1 to %3 together; the company is a number and needs its own call,
    // which finds %4 as the lowest marker left.
    m_panes[1]->setText(
        QStringLiteral("%1 %2  ,  %3 %4")
            .arg(LoadResourceString(kHostText), m_document.m_strErpHost, LoadResourceString(kCompanyText))
            .arg(m_document.m_nCompany));
}

bool CMainFrame::IsListViewActive() const
{
    return m_activeView->IsQueueActive();
}

QString CMainFrame::StatusPaneText(int pane) const
{
    return m_panes.at(pane)->text();
}

// True for view types 0, 2 and 6, the views by engineer and the activities of one order. The
// others show the chart alone.
bool CMainFrame::HasQueue(int viewType)
{
    return viewType == OrdersByEngineer || viewType == ActivitiesByEngineer || viewType == ActivitiesByOrder;
}

// Opens the board in the state the settings describe. A view type or timescale code outside its
// range, such as -1, falls back to Service Orders by Engineer or to timescale 0. The timescale is
// set before LoadView because that function passes m_nTimescale on to the chart.
void CMainFrame::ApplyUserSettings()
{
    UserSettingsRec &settings = m_document.m_settings;
    // Only the first call may move the settings' window to the present; later calls skip the test
    // altogether and leave the window as the user has set it. The settings are stored only when
    // the move reports true.
    if (m_bFirstApply && settings.MoveWindowToPresent(QDateTime::currentDateTime()))
        m_document.StoreSettings(settings);
    m_bFirstApply = 0;
    m_bRefreshTimerOn = 0;
    const int timescale = settings.vitt >= 0 && settings.vitt < TimescaleCount ? settings.vitt : 0;
    const int viewType = settings.vidt >= 0 && settings.vidt < ViewTypeCount ? settings.vidt : OrdersByEngineer;
    SetTimescale(timescale);
    LoadView(viewType);
    CSplashWindow::Hide();
}

// An unknown code counts as 0. The document's custom start date is put into the chart state before
// the chart gets its timescale, and the shading follows, because it applies to the timescale just
// set.
void CMainFrame::SetTimescale(int code)
{
    if (code < 0 || code >= TimescaleCount)
        code = 0;
    m_nTimescale = code;
    m_timescaleActions[code]->setChecked(true);
    m_pVuvidovurView->State().customTimescale.firstDate = m_document.m_customTimescaleStart.toLocal();
    m_pVuvidovurView->SetTimescale(code);
    m_pVuvidovurView->ShadeNonAvailability();
    ShowTimescalePeriod(code);
}

// Decides which rows are seen, by comparing the new view type with m_nPrevViewType, which LoadView
// must have set before. Going from view type 0 to 2 keeps the user's choice, even a hidden chart.
// Going from 0 to 1 shows the chart alone, and from there to 2 brings the queue back, with planned
// progress off.
void CMainFrame::ShowRowsFor(int viewType)
{
    if (!HasQueue(viewType)) {
        m_bGanttShown = 1;
        m_bQueueShown = 0;
        m_bPlannedProgress = 0;
    } else if (!HasQueue(m_nPrevViewType)) {
        m_bQueueShown = 1;
        m_bPlannedProgress = 0;
    }
    m_pVuvidovurView->setVisible(m_bGanttShown != 0);
    m_pListView->setVisible(m_bQueueShown != 0);
    UpdateCommandStates();
}

// Replaces the contents of chart and queue with those of a view type; a reload passes the current
// one. The order of steps matters: the timers stop first, the view types change next, the document
// loads before the chart is filled, and the queue comes last. An unknown type becomes Service
// Orders by Engineer.
void CMainFrame::LoadView(int viewType)
{
    if (viewType < 0 || viewType >= ViewTypeCount)
        viewType = OrdersByEngineer;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StopRefreshTimer();
    StopFlashTimers();
    // Orders whose planning database rows lag behind the ERP are read again first.
    m_planningCommands->Actions().ReadMarkedOrdersAgain();
    if (viewType != PlansByConfiguration && viewType != PlansByObjects)
        m_document.m_timeLastRefresh = core::OleDateTime::currentLocal();
    // Must run before m_nViewType changes: it compares the old view type with the new one to see
    // whether the order view is being entered, reloaded or left.
    ScopeActivitiesByOrder(viewType);
    m_nPrevViewType = m_nViewType;
    m_nViewType = viewType;
    if (m_nPrevViewType != viewType)
        m_document.m_nActiveFilter = -1; // the filters are those of the new view's kind
    m_viewActions[viewType]->setChecked(true);
    ShowRowsFor(viewType);
    // Read before the queue is filled, because a fill clears the flag. With it set, the chart part
    // below is skipped and only the queue part further down is done as usual.
    const bool queueOnly = HasQueue(viewType) && m_pListView->m_bQueueOnlyRefresh;
    if (queueOnly) {
        ReloadQueueOnly();
    } else {
        const bool objectsView = viewType == ActivitiesByObjects || viewType == PlansByObjects;
        // The configuration is taken only for the two views by objects; for the others the call is
        // not made and they load without it.
        const bool withConfiguration = objectsView && TakeConfigurationOfSettings();
        PrepareBars(viewType);
        if (objectsView && !withConfiguration) {
            m_document.ClearViewData(); // no configuration chosen: the chart gets its columns only
        } else {
            switch (viewType) {
            case OrdersByEngineer: m_document.LoadOrdersByEngineer(); break;
            case OrdersByConfiguration: m_document.LoadOrdersByConfiguration(); break;
            case ActivitiesByEngineer:
            case ActivitiesByOrder: m_document.LoadActivitiesByEngineer({viewType, m_strActivityViewOrder}); break;
            case ActivitiesByObjects: m_document.LoadActivitiesByObjects(); break;
            case PlansByConfiguration: m_document.LoadPlansByConfiguration(); break;
            case PlansByObjects: m_document.LoadPlansByObjects(); break;
            }
        }
        // The selection refers to bars and rows of the old contents, so it is dropped before the
        // chart is filled again. The chart state is then set completely before SetColumns and Fill
        // work with it.
        m_pVuvidovurView->ResetSelection();
        vuvidovur::board::BoardState &chart = m_pVuvidovurView->State();
        chart.viewType = viewType;
        if (HasQueue(viewType))
            chart.rowsChanged = true; // the engineers of the selection now in force get their rows
        chart.showPlannedProgress = m_bPlannedProgress != 0;
        chart.activitiesOrder = viewType == ActivitiesByOrder ? m_strActivityViewOrder : QString();
        chart.timescale = m_nTimescale;
        m_pVuvidovurView->SetColumns();
        m_pVuvidovurView->Fill();
        m_pVuvidovurView->SetTimescale(m_nTimescale);
        m_pVuvidovurView->ShadeNonAvailability();
    }
    m_clipboardCommands->ForgetLastCutOrCopy();
    // The list needs the view type and order before its columns are built, and its columns before
    // its rows. Views without a queue fill nothing here, as ShowRowsFor has already hidden the
    // list.
    m_pListView->SetViewContext(viewType, viewType == ActivitiesByOrder ? m_strActivityViewOrder : QString());
    m_pListView->ClearCommandStates();
    if (viewType == OrdersByEngineer) {
        m_pListView->BuildOrderColumns();
        m_pListView->FillOrders();
    } else if (HasQueue(viewType)) {
        m_pListView->BuildActivityColumns();
        m_pListView->FillActivities();
    }
    StartRefreshTimer();
    StartFlashTimer();
    QApplication::restoreOverrideCursor();
}

// Activities by Order needs an order first. Without one the current view stays loaded, its entry
// gets the check mark back, and a message tells the user.
void CMainFrame::OnViewCommand(int viewType)
{
    BusyScope busy(m_bBusy);
    if (viewType == ActivitiesByOrder && !ChooseActivityViewOrder()) {
        m_viewActions[m_nViewType]->setChecked(true);
        ShowAppMessageId(kOrderNotFoundText, appmessage::Information);
        return;
    }
    LoadView(viewType);
}

// Handles the special timescale of Activities by Order for a change to `viewType`. Entering or
// reloading that view switches to the custom timescale; leaving it returns to the timescale Leave
// gives back. Changes between other views touch nothing.
void CMainFrame::ScopeActivitiesByOrder(int viewType)
{
    const bool shown = m_nViewType == ActivitiesByOrder;
    if (viewType == ActivitiesByOrder) {
        // Enter gets the timescale still in force, so m_nTimescale may be overwritten only
        // afterwards. `!shown` tells a first entry from a reload. The centre is taken out and
        // emptied by the exchange, so it counts for one entry only and a reload passes an empty
        // one.
        const std::optional<vuvidovur::board::CustomTimescale> orderSpan =
            m_activitiesByOrder.Enter(m_document, m_strActivityViewOrder, !shown, m_nTimescale,
                                      std::exchange(m_strActivityViewCentre, QString()));
        if (orderSpan) {
            // The first date goes to the document as well, because SetTimescale copies the
            // document's date into the chart state and would otherwise bring back an older start.
            m_pVuvidovurView->State().customTimescale = *orderSpan;
            m_document.m_customTimescaleStart = core::OleDateTime::fromLocal(orderSpan->firstDate);
        }
        m_nTimescale = CustomTimescale;
    } else if (shown) {
        m_nTimescale = m_activitiesByOrder.Leave(m_document);
        m_strActivityViewOrder.clear(); // the next entry names its order afresh
    } else {
        return;
    }
    m_timescaleActions[m_nTimescale]->setChecked(true);
}

// An order chosen earlier is kept, so giving the command again inside the view stays with the same
// order. Otherwise the active half of the window decides: the selected queue row or the selected
// bar. The result of either is judged by the order number alone, and blanks count as none.
bool CMainFrame::ChooseActivityViewOrder()
{
    if (m_strActivityViewOrder.isEmpty()) {
        if (IsListViewActive())
            ChooseQueueRowOrder();
        else
            ChooseSelectedBarOrder();
    }
    return !m_strActivityViewOrder.trimmed().isEmpty();
}

// A negative bar number means no selection. In view types other than the two engineer views the
// order stays as it was.
void CMainFrame::ChooseSelectedBarOrder()
{
    const qint16 bar = m_pVuvidovurView->SelectedBar();
    if (bar < 0)
        return;
    if (m_nViewType == OrdersByEngineer) {
        ServiceOrderRec order;
        m_pVuvidovurView->Gantt().GetOrderFromBar(bar, order);
        m_strActivityViewOrder = order.orno;
    } else if (m_nViewType == ActivitiesByEngineer) {
        ActivityRec activity;
        m_pVuvidovurView->Gantt().GetActivityFromBar(bar, activity);
        m_strActivityViewOrder = activity.orno;
    }
}

// Takes order and centre from the first selected queue row. The selection state is updated first,
// since the selected row and its records are read from it. False means no row, an unsuitable view
// type or a blank order number.
bool CMainFrame::ChooseQueueRowOrder()
{
    m_pListView->UpdateSelectionState();
    if (m_pListView->m_nSelectedRow < 0)
        return false;
    ServiceOrderRec order;
    if (m_nViewType == OrdersByEngineer) {
        order = m_pListView->m_selOrder; // completed from the queue's orders
    } else if (m_nViewType == ActivitiesByEngineer) {
        // The activity supplies only the order number here; the order record is read from the
        // database because the centre below comes from it.
        order.orno = m_pListView->m_selActivity.orno;
        m_document.m_db.GetOrder(order);
    } else {
        return false;
    }
    m_strActivityViewOrder = order.orno;
    // A cwoc of " SC1 " becomes "^SC1", while a blank one gives an empty centre without the
    // prefix. ScopeActivitiesByOrder uses the value up at the next entry.
    m_strActivityViewCentre = order.cwoc.trimmed().isEmpty() ? QString() : u'^' + order.cwoc.trimmed();
    return !order.orno.trimmed().isEmpty();
}

void CMainFrame::OnReloadAllData()
{
    BusyScope busy(m_bBusy);
    // The message of a synchronisation stays in place; any other status text is cleared.
    if (m_document.m_strStatusText != SynchronizationWorker::BusyText())
        SetStatusText(QString());
    m_document.LoadReferenceData();
    if (m_nViewType == OrdersByEngineer)
        ReportTablesInUse({QStringLiteral("tssoc200"), QStringLiteral("tssoc206")});
    else if (m_nViewType == ActivitiesByEngineer || m_nViewType == ActivitiesByOrder)
        ReportTablesInUse({QStringLiteral("tssoc210"), QStringLiteral("tssoc206"), QStringLiteral("tssoc200")});
    // The flag and the window check must precede LoadView, so that the engineers are loaded under
    // the current availability choice. A blank avse sets the flag to 0.
    if (HasQueue(m_nViewType)) {
        // With availability types chosen, the engineers shown are those available in the bar's period.
        m_document.m_bEngineersUseRefreshWindow = m_document.m_settings.avse.trimmed().isEmpty() ? 0 : 1;
        if (m_document.m_bEngineersUseRefreshWindow)
            CheckRefreshWindow();
    }
    // Reloading the same view type keeps m_nActiveFilter, but the queue has just been filled
    // afresh, so the filter is applied again afterwards.
    LoadView(m_nViewType);
    m_pFilterCommands->ReapplyActiveFilter();
}

// Hides the chart only while the queue is shown, so the two rows are never both hidden by this
// command. With the chart alone on screen nothing changes, and UpdateCommandStates puts the check
// mark back.
void CMainFrame::OnShowGantt()
{
    if (m_bGanttShown && m_bQueueShown)
        m_bGanttShown = 0;
    else if (!m_bGanttShown)
        m_bGanttShown = 1;
    m_pVuvidovurView->setVisible(m_bGanttShown != 0);
    UpdateCommandStates();
}

// The mirror image of OnShowGantt: the queue can be hidden only while the chart is shown.
void CMainFrame::OnShowUnassignedQueue()
{
    if (m_bQueueShown && m_bGanttShown)
        m_bQueueShown = 0;
    else if (!m_bQueueShown)
        m_bQueueShown = 1;
    m_pListView->setVisible(m_bQueueShown != 0);
    UpdateCommandStates();
}

void CMainFrame::OnViewPlannedProgress()
{
    BusyScope busy(m_bBusy);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pVuvidovurView->OnViewPlannedProgress();
    // The chart switches the display itself; the frame copies the outcome, because LoadView hands
    // m_bPlannedProgress back to the chart at the next load.
    m_bPlannedProgress = m_pVuvidovurView->State().showPlannedProgress ? 1 : 0;
    UpdateCommandStates();
    QApplication::restoreOverrideCursor();
}

// The toolbar is refreshed after the action, since carrying it out may change which actions are
// offered.
void CMainFrame::ExecuteActionCode(int code)
{
    m_actions.Execute(code);
    m_planningToolbar->RefreshSoon();
}

// Runs both when the View menu opens and from UpdateCommandStates, so the entries with shortcuts
// or toolbar buttons are also right while the menu stays closed.
void CMainFrame::UpdateViewTypeEntries()
{
    m_viewActions[m_nViewType]->setChecked(true);
    m_latestData->setEnabled(m_nViewType != PlansByConfiguration && m_nViewType != PlansByObjects);
    m_reloadCalendar->setEnabled(HasQueue(m_nViewType));
    m_flashing->setChecked(m_document.m_settings.flyn != 0);
}

void CMainFrame::UpdateCommandStates()
{
    // A record on the clipboard is for the view type it was taken in.
    m_clipboardCommands->UpdatePasteEntry();
    m_planningToolbar->RefreshSoon();
    // The toolbar's Save and Get Latest Data follow the view type, as their menu entries do.
    m_pOptionCommands->UpdateCommandStates();
    UpdateViewTypeEntries();
    const bool queueView = HasQueue(m_nViewType);
    // Show Gantt is enabled only while the queue is visible, and Show Unassigned Queue only while
    // the chart is, so the row that stands alone cannot be switched off. In views without a queue
    // both are greyed.
    m_showGantt->setEnabled(queueView && m_bQueueShown);
    m_showGantt->setChecked(m_bGanttShown != 0);
    m_showQueue->setEnabled(queueView && m_bGanttShown);
    m_showQueue->setChecked(m_bQueueShown != 0);
    m_viewPlannedProgress->setEnabled(queueView);
    m_viewPlannedProgress->setChecked(m_bPlannedProgress != 0);
}
