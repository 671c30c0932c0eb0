/*
 * Runs the main window: a tree of table groups and tables on the left, and on the right either a
 * grid of tables or the details of one table. m_currentTable picks the entry of the console's
 * shared table list that the details show and Save writes; m_lower and m_upper bound the grid.
 * Tree clicks, refreshes and copy starts first call CheckPendingChanges, which compares the fields
 * with the values kept by RememberSavedSettings and offers to save them. Closing goes through
 * MayClose unless CloseWithoutQuestions was used, and the window's settings are stored at the end.
 */
#include "syncserver/frmconsole.h"

#include "syncserver/statuspanestrip.h"

#include "syncserver/copyargumenttext.h"
#include "syncserver/frmaboutvtx.h"
#include "syncserver/frmschedule.h"
#include "syncserver/logonstate.h"
#include "syncserver/serverconsole.h"
#include "syncserver/serverjournal.h"
#include "syncserver/serverlogon.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace syncserver {

namespace {

using Icon = LogonPrompter::Icon;

// Window size for a stored placement without a usable width or height, in twips like the placement
// itself.
constexpr int kDesignWidthTwips = 10635;
constexpr int kDesignHeightTwips = 7710;
// Limits for dragging the splitter: neither pane gets less than a tenth of the usable width.
constexpr double kMinDraggedRatio = 0.1;
constexpr double kMaxDraggedRatio = 0.9;
// The log directory's pane starts wider than the window leaves room for; the first resize narrows it.
const std::vector<int> kStatusSharesAtStart{55, 15, 15, 15, 15};
// One share for each of the five status panes, together 100.
const std::vector<int> kStatusSharesAfterResize{40, 15, 15, 15, 15};

const QString kSettingsQuestion = QStringLiteral("Settings are changed. Do you want to save?");
const QString kCopiesInProgress = QStringLiteral("One or More Data Copy Jobs are in Progress") + QStringLiteral("\r\n")
                                  + QStringLiteral("Cannot close Application!");

// Twips to pixels and back, rounding halves to even.
int Pixels(int twips)
{
    return static_cast<int>(std::nearbyint(twips / static_cast<double>(kTwipsPerPixel)));
}

// Whole pixels survive the way to twips and back, so a window that is not moved does not drift
// between sessions.
int Twips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

QString MethodCaption(bool changedData)
{
    return changedData ? QStringLiteral("with Changed Data sync ") : QStringLiteral("with Full Table sync ");
}

// Filter option captions by table: service orders, then activities.
constexpr std::array<std::array<const char *, 3>, 2> kFilterCaptions{{
    {"All Orders", "Exclude Closed Orders", "Exclude Costed and Closed Orders"},
    {"All Activities", "Exclude Closed Activities", "Exclude Costed and Closed Activities"},
}};

// The position of a name is its bit number in the filter flag, so the order must not change.
constexpr std::array<const char *, 7> kStatusNames{"Free",   "Planned", "Released", "Completed",
                                                   "Costed", "Closed",  "Cancelled"};

} // namespace

// The journal, console, logon state and prompter are held by reference and must outlive the
// window. Widgets created here without a parent get one when a layout, the splitter or the status
// bar takes them.
frmConsole::frmConsole(ServerConsole &console, ServerJournal &journal, const LogonState &logon, LogonPrompter &prompter,
                       settings::RegistryKey uiKey, settings::RegistryKey logonKey, QWidget *parent)
    : QMainWindow(parent)
    , TreeTables(new QTreeWidget)
    , PicHolder(new QWidget)
    , GridInfo(new QTableWidget(0, kGridColumns))
    , FrameMess(new QGroupBox(QStringLiteral("Message Box")))
    , txtMessageBox(new QPlainTextEdit)
    , txtRefCount(new QLabel)
    , DefineSchedules(new frmSchedule(logon, prompter, this))
    , m_console(console)
    , m_journal(journal)
    , m_logon(logon)
    , m_prompter(prompter)
    , m_uiKey(std::move(uiKey))
    , m_logonKey(std::move(logonKey))
    , m_splitter(new QSplitter(Qt::Horizontal))
{
    setObjectName(QStringLiteral("frmConsole"));
    setWindowTitle(QStringLiteral("Ostrel Tarvex - Server Application Console"));
    // CurrentUiSettings starts from this copy when the window closes, so values the window does
    // not change are written back as they were read.
    m_ui = ReadConsoleUiSettings(m_uiKey, m_logonKey);
    m_paneRatio = m_ui.paneRatio;

    TreeTables->setObjectName(QStringLiteral("TreeTables"));
    TreeTables->setHeaderHidden(true);
    TreeTables->setUniformRowHeights(true);

    GridInfo->setObjectName(QStringLiteral("GridInfo"));
    GridInfo->setHorizontalHeaderLabels({QStringLiteral("Table"), QStringLiteral("Table Name"),
                                         QStringLiteral("Auto Sync"), QStringLiteral("Schedule"),
                                         QStringLiteral("Last Update Time"), QStringLiteral("Status")});
    // The hidden column holds the table code, which OnGridDoubleClick needs to find the table of a
    // row.
    GridInfo->setColumnHidden(0, true);
    GridInfo->verticalHeader()->hide();
    GridInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    GridInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridInfo->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    GridInfo->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // FitGridHeight makes the grid as tall as its rows, so there is nothing to scroll vertically.
    GridInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum is lowered first so that it cannot hold the rows above the font height plus two
    // pixels.
    GridInfo->verticalHeader()->setMinimumSectionSize(1);
    GridInfo->verticalHeader()->setDefaultSectionSize(GridInfo->fontMetrics().height() + 2);

    txtMessageBox->setObjectName(QStringLiteral("txtMessageBox"));
    txtMessageBox->setReadOnly(true);
    txtMessageBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMessageBox->setPlainText(journal.MessageBox().Text());
    txtMessageBox->setMinimumHeight(txtMessageBox->fontMetrics().height() * 2);
    txtRefCount->setObjectName(QStringLiteral("txtRefCount"));
    txtRefCount->setText(QString::number(journal.LiveHandlers()));
    txtRefCount->setToolTip(QStringLiteral("Message handlers in use"));
    auto *messLayout = new QVBoxLayout(FrameMess);
    messLayout->addWidget(txtMessageBox);
    FrameMess->setObjectName(QStringLiteral("FrameMess"));

    FrameDetails = BuildDetails();
    PicHolder->setObjectName(QStringLiteral("PicHolder"));
    auto *rightPane = new QVBoxLayout(PicHolder);
    rightPane->setContentsMargins(0, 0, 0, 0);
    rightPane->addWidget(GridInfo);
    rightPane->addWidget(FrameDetails);
    // The message box alone has a stretch factor; it takes the height that the grid or the details
    // leave over.
    rightPane->addWidget(FrameMess, 1);

    m_splitter->addWidget(TreeTables);
    m_splitter->addWidget(PicHolder);
    m_splitter->setChildrenCollapsible(false);
    setCentralWidget(m_splitter);
    // splitterMoved comes from dragging and not from setSizes, so the LayoutPanes call below does
    // not lead back here.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = m_splitter->sizes();
        const int usable = sizes.value(0) + sizes.value(1);
        if (usable <= 0)
            return;
        // With panes of 30 and 570 pixels the raw ratio of 0.05 is raised to 0.1. That stands for
        // 60 pixels, 30 away from the dragged position, so LayoutPanes moves the divider back to
        // 60.
        const double ratio =
            std::clamp(sizes.value(0) / static_cast<double>(usable), kMinDraggedRatio, kMaxDraggedRatio);
        // The tolerance of one pixel keeps floating-point noise from counting as a clamped drag.
        const bool clamped = std::abs(ratio * usable - sizes.value(0)) >= 1.0;
        m_paneRatio = ratio;
        if (clamped)
            LayoutPanes();
    });

    connect(&journal.MessageBox(), &ConsoleBox::textChanged, txtMessageBox, &QPlainTextEdit::setPlainText);
    connect(&journal, &ServerJournal::liveHandlersChanged, txtRefCount,
            [this](int count) { txtRefCount->setText(QString::number(count)); });
    // Both signals end in ShowSyncModes, so the panes and menu marks also follow changes that were
    // not made in the menu.
    connect(&console, &ServerConsole::autoSyncChanged, this, &frmConsole::ShowSyncModes);
    connect(&console, &ServerConsole::serialSyncChanged, this, &frmConsole::ShowSyncModes);

    // The menus must exist before the status bar is built, because BuildStatusBar ends in
    // ShowSyncModes, which sets the menu marks. ApplyMenuSettings comes after both, since
    // switching a mode can signal ShowSyncModes again.
    BuildMenus();
    BuildStatusBar();
    RestoreWindowPlacement();
    ApplyMenuSettings();
    BuildTableTree();
    // The tree is connected only after it has been filled and expanded, so building it cannot run
    // the handlers that switch pages and refill the grid.
    connect(TreeTables, &QTreeWidget::itemClicked, this, &frmConsole::OnNodeClick);
    connect(TreeTables, &QTreeWidget::itemCollapsed, this, &frmConsole::OnNodeCollapsedOrExpanded);
    connect(TreeTables, &QTreeWidget::itemExpanded, this, &frmConsole::OnNodeCollapsedOrExpanded);
    connect(GridInfo, &QTableWidget::cellDoubleClicked, this, &frmConsole::OnGridDoubleClick);

    m_currentTable = 1;
    m_lower = dbschema::kFirstTableId;
    m_upper = dbschema::kLastTableId;
    m_savedAutoSync = false;
    m_savedSchedule.clear();
    // Clicking a table node arms the check; until then DetectChanges reports no change, whatever
    // the still empty fields hold.
    m_checkArmed = false;
    m_changed = false;
    ShowGrid(true);
    ShowGridInfo(m_lower, m_upper);
    m_console.ResetScheduleMonitor();
}

frmConsole::~frmConsole() = default;

// --- building -------------------------------------------------------------------

QWidget *frmConsole::BuildDetails()
{
    // Creates the page for a single table but fills in no table data; show_Framedetails_info does
    // that each time a table is opened.
    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("FrameDetails"));
    lblTableCode = new QLabel;
    lblTableDesc = new QLabel;
    lblLastSync = new QLabel;
    auto *header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Table")), 0, 0);
    header->addWidget(lblTableCode, 0, 1);
    header->addWidget(lblTableDesc, 0, 2);
    header->addWidget(new QLabel(QStringLiteral("Last sync time")), 1, 0);
    header->addWidget(lblLastSync, 1, 1, 1, 2);
    header->setColumnStretch(2, 1);

    FrameSettings = new QWidget;
    FrameSettings->setObjectName(QStringLiteral("FrameSettings"));
    CheckAutoSync = new QCheckBox;
    CheckAutoSync->setObjectName(QStringLiteral("CheckAutoSync"));
    ComboSchedule = new QComboBox;
    ComboSchedule->setObjectName(QStringLiteral("ComboSchedule"));
    // The box is editable so that a stored code missing from the list can still be shown; NoInsert
    // keeps typed text from becoming a list entry.
    ComboSchedule->setEditable(true);
    ComboSchedule->setInsertPolicy(QComboBox::NoInsert);
    ComboSchedule->setMinimumContentsLength(8);
    lblScheduleDesc = new QLabel;
    lblRecurrence = new QLabel;
    auto *settingsLayout = new QGridLayout(FrameSettings);
    settingsLayout->addWidget(new QLabel(QStringLiteral("Auto Synchronize")), 0, 0);
    settingsLayout->addWidget(CheckAutoSync, 0, 1);
    settingsLayout->addWidget(new QLabel(QStringLiteral("Use Schedule")), 1, 0);
    settingsLayout->addWidget(ComboSchedule, 1, 1);
    settingsLayout->addWidget(lblScheduleDesc, 1, 2);
    // Grid rows 2 to 4 hold begin, repeat and end of the schedule; the recurrence text follows in
    // row 5.
    for (int row = 0; row < 3; ++row) {
        lblInfoCaption[row] = new QLabel;
        lblInfoValue[row] = new QLabel;
        lblInfoMethod[row] = new QLabel;
        settingsLayout->addWidget(lblInfoCaption[row], row + 2, 0);
        settingsLayout->addWidget(lblInfoValue[row], row + 2, 1);
        settingsLayout->addWidget(lblInfoMethod[row], row + 2, 2);
    }
    settingsLayout->addWidget(lblRecurrence, 5, 0, 1, 3);
    settingsLayout->setColumnStretch(2, 1);

    FrameFilter = new QWidget;
    FrameFilter->setObjectName(QStringLiteral("FrameFilter"));
    FrameOrderStatus = new QGroupBox;
    FrameOrderStatus->setObjectName(QStringLiteral("FrameOrderStatus"));
    m_optionGroup = new QButtonGroup(this);
    auto *options = new QVBoxLayout(FrameOrderStatus);
    for (int i = 0; i < 3; ++i) {
        OptionStatus[i] = new QRadioButton;
        // The ids 0 to 2 are the filter option numbers, which ReadFilterFlag gets back from
        // checkedId.
        m_optionGroup->addButton(OptionStatus[i], i);
        options->addWidget(OptionStatus[i]);
    }
    // The status check boxes hold the flag bit by bit; the option buttons set it.
    for (std::size_t i = 0; i < CheckStatus.size(); ++i) {
        CheckStatus[i] = new QCheckBox(QString::fromLatin1(kStatusNames[i]));
        CheckStatus[i]->setVisible(false);
    }
    auto *filterLayout = new QVBoxLayout(FrameFilter);
    filterLayout->addWidget(FrameOrderStatus);
    filterLayout->addStretch();

    TSConfig = new QTabWidget;
    TSConfig->setObjectName(QStringLiteral("TSConfig"));
    TSConfig->addTab(FrameSettings, QStringLiteral("Settings"));
    TSConfig->addTab(FrameFilter, QStringLiteral("Filters"));
    auto *configuration = new QGroupBox(QStringLiteral("Configuration"));
    auto *configurationLayout = new QVBoxLayout(configuration);
    configurationLayout->addWidget(TSConfig);

    cmdSave = new QPushButton(QStringLiteral("Save"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdFullTable = new QPushButton(QStringLiteral("Do Full Table Sync "));
    cmdFullTable->setObjectName(QStringLiteral("cmdFullTable"));
    cmdOnlyChanged = new QPushButton(QStringLiteral("Do Changed Data Sync"));
    cmdOnlyChanged->setObjectName(QStringLiteral("cmdOnlyChanged"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdFullTable);
    buttons->addWidget(cmdOnlyChanged);
    buttons->addStretch();
    buttons->addWidget(cmdSave);

    // The fixed vertical policy keeps the page at its natural height and leaves the rest to the
    // message box.
    details->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(details);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(configuration);
    layout->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, &frmConsole::Save);
    connect(cmdFullTable, &QPushButton::clicked, this, [this] { StartCopy(kFullTableCopy); });
    connect(cmdOnlyChanged, &QPushButton::clicked, this, [this] { StartCopy(kChangedDataCopy); });
    // activated is sent for a user's choice only, so filling the list or setting its text does not
    // come here. The choice is just displayed; the table list changes on Save.
    connect(ComboSchedule, &QComboBox::activated, this,
            [this](int index) { ShowChosenSchedule(ComboSchedule->itemText(index)); });
    return details;
}

void frmConsole::BuildMenus()
{
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };
    QMenu *application = menuBar()->addMenu(QStringLiteral("&Application"));
    mExit = item(application, "mExit", QStringLiteral("&Exit"), QKeySequence(QStringLiteral("Ctrl+X")));
    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    mSchedules = item(view, "mSchedules", QStringLiteral("&Sync Schedules"), QKeySequence(QStringLiteral("Ctrl+S")));
    view->addSeparator();
    mRefresh = item(view, "mRefresh", QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5));
    mAlerts = item(view, "mAlerts", QStringLiteral("&Alerts"), QKeySequence(QStringLiteral("Ctrl+A")));
    QMenu *settingsMenu = menuBar()->addMenu(QStringLiteral("&Settings"));
    mSync = item(settingsMenu, "mSync", QStringLiteral("Auto &Sync"), {});
    mSerial = item(settingsMenu, "mSerial", QStringLiteral("Serial &Sync"), {});
    mLogin = item(settingsMenu, "mLogin", QStringLiteral("Auto &Login"), {});
    // A checkable action passes its new state along with triggered, which the connections for Auto
    // Sync and Serial Sync hand on to the console.
    for (QAction *toggle : {mSync, mSerial, mLogin})
        toggle->setCheckable(true);
    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mReset = item(tools, "mReset", QStringLiteral("&Reset Tables"), QKeySequence(QStringLiteral("Ctrl+R")));
    mAudit = item(tools, "mAudit", QStringLiteral("Clear Audit Tables"), QKeySequence(QStringLiteral("Ctrl+L")));
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    mVelmTX = item(help, "mVelmTX", QStringLiteral("About ..."), QKeySequence(Qt::Key_F1));

    // close() leads to closeEvent, where MayClose repeats these checks and asks for confirmation.
    // The first CheckPendingChanges has disarmed the comparison by then, so the settings question
    // does not come twice.
    connect(mExit, &QAction::triggered, this, [this] {
        CheckPendingChanges();
        if (DataCopyConnected()) {
            m_prompter.Show(kCopiesInProgress, Icon::Information);
            return;
        }
        close();
    });
    connect(mSchedules, &QAction::triggered, this, &frmConsole::ShowSchedules);
    // Signals of the schedule window re-read the tables, because each table entry carries a copy
    // of its schedule.
    for (auto event : {&frmSchedule::NewScheduleAdded, &frmSchedule::ScheduleUpdated})
        connect(DefineSchedules, event, this, &frmConsole::Refresh);
    connect(DefineSchedules, &frmSchedule::ScheduleClosed, this, &frmConsole::Refresh);
    connect(mRefresh, &QAction::triggered, this, &frmConsole::Refresh);
    connect(mAlerts, &QAction::triggered, this, &frmConsole::alertsRequested);
    // triggered is not sent by setChecked, so ShowSyncModes can set the marks without calling back
    // into the console.
    connect(mSync, &QAction::triggered, this, [this](bool on) { m_console.SetAutoSync(on); });
    connect(mSerial, &QAction::triggered, this, [this](bool on) { m_console.SetSerialSync(on); });
    connect(mReset, &QAction::triggered, this, &frmConsole::ResetTables);
    connect(mAudit, &QAction::triggered, this, &frmConsole::ClearAuditTables);
    connect(mVelmTX, &QAction::triggered, this, &frmConsole::ShowAbout);
}

void frmConsole::BuildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBarVtx"));
    // The loop variable refers to the array element itself, so the new label is stored in
    // StatusPanes.
    for (QLabel *&pane : StatusPanes) {
        pane = new QLabel;
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
    }
    const QString database = m_logon.database.toUpper();
    const QString company = QString::number(m_logon.companyNumber);
    StatusPanes[0]->setText(m_logon.logDirectory);
    StatusPanes[0]->setToolTip(QStringLiteral("Log Directory : ") + m_logon.logDirectory);
    StatusPanes[1]->setText(database);
    StatusPanes[1]->setToolTip(QStringLiteral("Connected to Database : ") + database);
    StatusPanes[2]->setText(company);
    StatusPanes[2]->setToolTip(QStringLiteral("Connected to ERP Company : ") + company);
    m_statusPanes = new StatusPaneStrip;
    for (QLabel *pane : StatusPanes)
        m_statusPanes->AddPane(pane);
    m_statusPanes->SetShares(kStatusSharesAtStart);
    statusBar()->addWidget(m_statusPanes, 1);
    // A permanent widget sits at the right end and is not covered by temporary status messages.
    statusBar()->addPermanentWidget(txtRefCount);
    // Panes 3 and 4 get their text here, so the labels must have been created before.
    ShowSyncModes();
}

void frmConsole::BuildTableTree()
{
    TreeTables->clear();
    m_root = new QTreeWidgetItem(TreeTables, {QString::fromLatin1(kRootGroup.text)});
    m_root->setData(0, Qt::UserRole, QString::fromLatin1(kRootGroup.key));
    for (std::size_t g = 0; g < kTableGroups.size(); ++g) {
        m_groupNodes[g] = new QTreeWidgetItem(m_root, {QString::fromLatin1(kTableGroups[g].text)});
        m_groupNodes[g]->setData(0, Qt::UserRole, QString::fromLatin1(kTableGroups[g].key));
    }
    const TableList &tables = m_console.Tables();
    for (int id = dbschema::kFirstTableId; id <= dbschema::kLastTableId; ++id) {
        const TableGroup &group = GroupOfTable(id);
        // The distance from the start of kTableGroups is the group's index, 2 for the third group.
        // This needs GroupOfTable to return a reference into that array; a copy would make the
        // distance meaningless.
        const auto g = static_cast<std::size_t>(&group - kTableGroups.data());
        QTreeWidgetItem *node = new QTreeWidgetItem(m_groupNodes[g], {tables[id].description});
        node->setData(0, Qt::UserRole, TableNodeKey(id));
        // Nodes are stored from index 0 for the first table id; GetTableNode and
        // HandleBoldingOfVtxTree subtract the same offset.
        m_tableNodes[id - dbschema::kFirstTableId] = node;
    }
    TreeTables->expandAll();
    TreeTables->setCurrentItem(m_root);
}

// --- registry and layout ----------------------------------------------------------

void frmConsole::RestoreWindowPlacement()
{
    // Without a stored placement a default one stands in. Width and height fall back to the design
    // size separately when they are not above 0.
    const WindowPlacement placement = m_ui.screen.value_or(WindowPlacement{});
    resize(Pixels(placement.width > 0 ? placement.width : kDesignWidthTwips),
           Pixels(placement.height > 0 ? placement.height : kDesignHeightTwips));
    move(Pixels(placement.left), Pixels(placement.top));
}

void frmConsole::ApplyMenuSettings()
{
    // setChecked does not send triggered, so the console has to be told separately about each mode
    // that is switched on.
    mSync->setChecked(false);
    mSerial->setChecked(false);
    mLogin->setChecked(false);
    if (m_ui.autoSync) {
        mSync->setChecked(true);
        m_console.SetAutoSync(true);
    }
    if (m_ui.serialSync) {
        mSerial->setChecked(true);
        m_console.SetSerialSync(true);
    }
    // Automatic login needs a saved password. Without one the action stays disabled and unchecked,
    // and that unchecked state is also what gets stored on closing.
    mLogin->setEnabled(m_ui.savePassword);
    if (m_ui.savePassword && m_ui.autoLogin)
        mLogin->setChecked(true);
}

void frmConsole::ShowSyncModes()
{
    const auto mode = [](const char *name, bool on) {
        return QString::fromLatin1(name) + (on ? QStringLiteral(" ON") : QStringLiteral(" OFF"));
    };
    StatusPanes[3]->setText(mode("Auto Sync :", m_console.AutoSync()));
    StatusPanes[4]->setText(mode("Serial Sync :", m_console.SerialSync()));
    // The tool tip repeats the text for a pane too narrow to show it whole.
    for (int pane : {3, 4})
        StatusPanes[pane]->setToolTip(StatusPanes[pane]->text());
    mSync->setChecked(m_console.AutoSync());
    mSerial->setChecked(m_console.SerialSync());
}

void frmConsole::LayoutPanes()
{
    // The handle takes part of the width and belongs to neither pane. A splitter 605 wide with a
    // handle of 5 and a ratio of 0.3 gives 180 to the tree and 420 to the right side.
    const int usable = m_splitter->width() - m_splitter->handleWidth();
    if (usable <= 0)
        return;
    const int tree = static_cast<int>(std::nearbyint(usable * m_paneRatio));
    m_splitter->setSizes({tree, usable - tree});
}

void frmConsole::LayoutGridColumns()
{
    const int width = GridInfo->viewport()->width();
    // The hidden column 0 has no stored share, so shares are found at column - 1.
    for (int column = 1; column < kGridColumns; ++column) {
        const int share = m_ui.gridColumns[static_cast<std::size_t>(column - 1)];
        // The shares were chosen for a narrower font: a column still shows its heading and
        // every table's name, date and status whole; the grid scrolls sideways when they need more.
        GridInfo->resizeColumnToContents(column);
        const int fitting = GridInfo->columnWidth(column);
        // In a grid 800 wide a share of 20 gives 160 pixels; when the contents need 190, the
        // column gets 190.
        GridInfo->setColumnWidth(column, std::max(static_cast<int>(std::nearbyint(width * share / 100.0)), fitting));
        // The width is read back after setting it, so that CurrentUiSettings can tell a column the
        // user dragged from one left alone.
        m_laidOutColumnWidths[static_cast<std::size_t>(column)] = GridInfo->columnWidth(column);
    }
}

void frmConsole::FitGridHeight()
{
    // Every row shows without scrolling.
    int height = GridInfo->horizontalHeader()->height() + 2 * GridInfo->frameWidth();
    for (int row = 0; row < GridInfo->rowCount(); ++row)
        height += GridInfo->rowHeight(row);
    // A horizontal scroll bar would cover the last row, so its height is added when the columns
    // are wider than the view.
    if (GridInfo->horizontalHeader()->length() > GridInfo->viewport()->width())
        height += GridInfo->horizontalScrollBar()->sizeHint().height();
    GridInfo->setFixedHeight(height);
}

void frmConsole::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The first layout waits for the window to be shown, when the panes have their real widths.
    // The flag also tells resizeEvent and CurrentUiSettings that the layout values can be used.
    if (!m_layoutApplied) {
        m_layoutApplied = true;
        LayoutPanes();
        LayoutGridColumns();
        FitGridHeight();
    }
}

void frmConsole::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A minimized window has no useful size, and before the first show there is no layout to
    // adapt. Column widths are not touched on a resize, so the user's widths stay.
    if (isMinimized() || !m_layoutApplied)
        return;
    LayoutPanes();
    m_statusPanes->SetShares(kStatusSharesAfterResize);
}

ConsoleUiSettings frmConsole::CurrentUiSettings() const
{
    ConsoleUiSettings values = m_ui;
    // The size of a minimized window says nothing about the wanted placement, so none is handed
    // over then. Note that height comes before width in the initialiser.
    if (!isMinimized())
        values.screen = WindowPlacement{Twips(x()), Twips(y()), Twips(height()), Twips(width())};
    else
        values.screen.reset();
    values.currentTable = m_currentTable;
    values.autoSync = m_console.AutoSync();
    values.serialSync = m_console.SerialSync();
    const int gridWidth = GridInfo->viewport()->width();
    // Before the first layout there are no widths to compare with, and a width of zero would be a
    // division by zero below.
    if (m_layoutApplied && gridWidth > 0) {
        // A column the user left as laid out keeps its stored share, even where it was widened to fit.
        for (int column = 1; column < kGridColumns; ++column) {
            // A column dragged to 200 pixels in a grid 800 wide is stored as a share of 25.
            const int shown = GridInfo->columnWidth(column);
            if (shown != m_laidOutColumnWidths[static_cast<std::size_t>(column)])
                values.gridColumns[static_cast<std::size_t>(column - 1)] =
                    static_cast<int>(std::nearbyint(shown * 100.0 / gridWidth));
        }
    }
    // The remembered ratio is stored rather than one measured from the panes, so rounding to
    // pixels does not add up over sessions.
    values.paneRatio = m_paneRatio;
    values.autoLogin = mLogin->isChecked();
    return values;
}

// --- tree and grid ------------------------------------------------------------------

int frmConsole::ShowGridInfo(int lower, int upper)
{
    const TableList &tables = m_console.Tables();
    // Both bounds belong to the range: 4 to 6 gives three rows, with table 6 in row 2.
    GridInfo->setRowCount(upper - lower + 1);
    for (int id = lower; id <= upper; ++id) {
        const TableEntry &entry = tables[id];
        // The cells follow the order of the header labels, starting with the hidden code. The
        // status comes from the journal, the other values from the table list.
        const QStringList cells{entry.code,
                                entry.description,
                                entry.autoSynchronize ? QStringLiteral("Yes") : QStringLiteral("No"),
                                entry.scheduleCode,
                                LastCopyText(entry.lastCopyTime),
                                CopyStatusText(m_journal.SyncStatus(id))};
        // setItem takes ownership of the new item and deletes the one it replaces, so refilling
        // the grid leaks nothing.
        for (int column = 0; column < kGridColumns; ++column)
            GridInfo->setItem(id - lower, column, new QTableWidgetItem(cells[column]));
    }
    FitGridHeight();
    return 0;
}

void frmConsole::ShowGrid(bool grid)
{
    // Exactly one of the two pages is shown; Refresh tells from the grid being hidden which one to
    // redraw.
    GridInfo->setVisible(grid);
    FrameDetails->setVisible(!grid);
}

void frmConsole::OnNodeClick(QTreeWidgetItem *node)
{
    // This has to come before m_currentTable changes, because a Yes to the question saves the
    // fields under the current table.
    CheckPendingChanges();
    const QString key = node->data(0, Qt::UserRole).toString();
    // An id of 0 means the node stands for a group rather than a table.
    if (const int id = TableIdFromNodeKey(key); id != 0) {
        // Armed after CheckPendingChanges, which disarms; the next one then compares the fields of
        // this table.
        m_checkArmed = true;
        m_currentTable = id;
        ShowGrid(false);
        show_Framedetails_info();
        return;
    }
    m_checkArmed = false;
    SetGridRangeFromNode(node);
    ShowGrid(true);
    // The tables are read again for the grid, while the details above use the list as it stands in
    // memory.
    m_console.RefreshTables();
    ShowGridInfo(m_lower, m_upper);
}

void frmConsole::OnNodeCollapsedOrExpanded(QTreeWidgetItem *node)
{
    CheckPendingChanges();
    SetGridRangeFromNode(node);
    ShowGrid(true);
    // Setting the current item does not send itemClicked, so OnNodeClick does not run as well.
    TreeTables->setCurrentItem(node);
    ShowGridInfo(m_lower, m_upper);
}

void frmConsole::SetGridRangeFromNode(QTreeWidgetItem *node)
{
    // A key that names no group leaves the range as it was.
    if (const std::optional<TableGroup> group = GroupFromNodeKey(node->data(0, Qt::UserRole).toString())) {
        m_lower = group->lower;
        m_upper = group->upper;
    }
}

void frmConsole::OnGridDoubleClick(int row, int /*column*/)
{
    // The row number alone does not identify the table, since the grid may start at any group; the
    // hidden code does. A missing cell or an id of 0 ends the handler without effect.
    const QTableWidgetItem *code = GridInfo->item(row, 0);
    const int id = code ? dbschema::TableIdFromCode(code->text()) : 0;
    if (id == 0)
        return;
    m_currentTable = id;
    TreeTables->setCurrentItem(GetTableNode(id));
    ShowGrid(false);
    show_Framedetails_info();
}

QTreeWidgetItem *frmConsole::GetTableNode(int tableId)
{
    if (!dbschema::IsValidTableId(tableId))
        return nullptr;
    QTreeWidgetItem *node = m_tableNodes[tableId - dbschema::kFirstTableId];
    // Opens each closed ancestor up to the root, so that the node can be scrolled into view.
    for (QTreeWidgetItem *parent = node->parent(); parent; parent = parent->parent()) {
        if (!parent->isExpanded()) {
            // Without the blocker itemExpanded would run OnNodeCollapsedOrExpanded, which switches
            // to the grid and makes the parent the current node.
            const QSignalBlocker quiet(TreeTables);
            parent->setExpanded(true);
        }
    }
    TreeTables->scrollToItem(node);
    return node;
}

void frmConsole::HandleBoldingOfVtxTree(int tableId, bool bold)
{
    if (dbschema::IsValidTableId(tableId)) {
        QTreeWidgetItem *node = m_tableNodes[tableId - dbschema::kFirstTableId];
        // The node's own font is changed and set back, so its other attributes are kept.
        QFont font = node->font(0);
        font.setBold(bold);
        node->setFont(0, font);
    }
    // Runs for an invalid id too; the groups are then recomputed from the tables as they are.
    UpdateGroupBolding();
}

void frmConsole::UpdateGroupBolding()
{
    const auto setBold = [](QTreeWidgetItem *node, bool bold) {
        QFont font = node->font(0);
        font.setBold(bold);
        node->setFont(0, font);
    };
    // A group is bold while any of its tables is, and the root while any group is. When one of two
    // bold tables in a group turns normal, the group therefore stays bold.
    bool anyGroup = false;
    for (QTreeWidgetItem *group : m_groupNodes) {
        bool anyTable = false;
        for (int child = 0; child < group->childCount(); ++child)
            anyTable = anyTable || group->child(child)->font(0).bold();
        setBold(group, anyTable);
        anyGroup = anyGroup || anyTable;
    }
    setBold(m_root, anyGroup);
}

bool frmConsole::DataCopyConnected() const
{
    // The console counts as one handler itself, which closeEvent gives back through
    // HandlerReleased. A count of 1 therefore means no copy is connected, and 2 means one is.
    return m_journal.LiveHandlers() >= 2;
}

// --- details --------------------------------------------------------------------------

int frmConsole::show_Framedetails_info()
{
    // Everything shown comes from the entry in memory, except the list of schedule codes, which is
    // read anew.
    const TableEntry &entry = m_console.Tables()[m_currentTable];
    lblTableCode->setText(entry.code);
    lblTableDesc->setText(entry.description);
    CheckAutoSync->setChecked(entry.autoSynchronize);
    ShowFilterFlag(entry.filterFlag);
    // Only orders and activities have a status filter.
    TSConfig->setTabVisible(TSConfig->indexOf(FrameFilter), HasStatusFilter(m_currentTable));
    if (HasStatusFilter(m_currentTable)) {
        const bool orders = m_currentTable == kServiceOrdersTableId;
        FrameOrderStatus->setTitle(orders ? QStringLiteral("Service Order Status")
                                          : QStringLiteral("Service Order Activities Status"));
        for (std::size_t i = 0; i < OptionStatus.size(); ++i)
            OptionStatus[i]->setText(QString::fromLatin1(kFilterCaptions[orders ? 0 : 1][i]));
    }
    // The Settings tab exists for every table, while the Filters tab may just have been hidden.
    TSConfig->setCurrentIndex(0);
    // Filling the list clears the box, so it must happen before the table's own code is put in.
    FillScheduleList();
    const QString code = entry.scheduleCode.trimmed();
    if (!code.isEmpty()) {
        const int index = ComboSchedule->findText(code);
        // A code that names no schedule any more shows as it is stored.
        ComboSchedule->setEditText(index >= 0 ? ComboSchedule->itemText(index) : entry.scheduleCode);
    } else {
        ComboSchedule->setEditText(QString());
    }
    lblScheduleDesc->setText(entry.schedule.description);
    ShowTableSchedule();
    lblLastSync->setText(LastCopyText(entry.lastCopyTime));
    // Comes last, so that the next comparison starts from the table now on display.
    RememberSavedSettings();
    return 0;
}

void frmConsole::RememberSavedSettings()
{
    const TableEntry &entry = m_console.Tables()[m_currentTable];
    // These copies are what DetectChanges compares with; they are renewed when details are shown
    // and after a successful save.
    m_savedAutoSync = entry.autoSynchronize;
    m_savedSchedule = entry.scheduleCode;
    m_savedFilter = entry.filterFlag;
}

void frmConsole::DetectChanges()
{
    if (!m_checkArmed) {
        m_changed = false;
        return;
    }
    m_changed = m_savedSchedule != ComboSchedule->currentText() || m_savedAutoSync != CheckAutoSync->isChecked()
                || ReadFilterFlag() != m_savedFilter;
    // Each arming is good for one comparison; a second call right after it reports no change, so
    // the user is not asked again.
    m_checkArmed = false;
}

void frmConsole::CheckPendingChanges()
{
    DetectChanges();
    if (m_changed) {
        // The fields reach the table list through Save only, so after a No the list still holds
        // the old values and the filter buttons are reset from it.
        if (m_prompter.AskYesNo(kSettingsQuestion))
            Save();
        else
            ShowFilterFlag(m_console.Tables()[m_currentTable].filterFlag);
    }
    m_changed = false;
}

void frmConsole::Save()
{
    try {
        // The list entry is updated first because SaveTableSettings is given that entry.
        // RememberSavedSettings runs only when both steps succeeded, so after a failure the
        // earlier values remain the ones to compare with.
        StoreDetailsInTableList();
        m_console.Settings().SaveTableSettings(m_console.Tables()[m_currentTable]);
        RememberSavedSettings();
    } catch (const std::exception &error) {
        m_prompter.Show(QStringLiteral("Failed to the save the changes ") + QString::fromUtf8(error.what()),
                        Icon::Exclamation);
    }
}

void frmConsole::StoreDetailsInTableList()
{
    TableEntry &entry = m_console.Tables()[m_currentTable];
    entry.autoSynchronize = CheckAutoSync->isChecked();
    const QString chosen = ComboSchedule->currentText();
    // The schedule is looked up again only when the code differs; otherwise the entry keeps the
    // record it has.
    if (entry.scheduleCode != chosen) {
        entry.scheduleCode = chosen;
        // A code without a schedule leaves the table without one: nothing to copy by.
        entry.schedule = m_console.Schedules().ReadSchedule(chosen.trimmed()).value_or(ScheduleRecord{});
    }
    entry.filterFlag = ReadFilterFlag();
}

void frmConsole::ShowFilterFlag(std::int32_t flag)
{
    const std::optional<int> option = FilterOptionOf(flag);
    // An exclusive group does not let its checked button be unchecked. Lifting the rule for the
    // loop allows a flag that matches no option to leave all three buttons off.
    m_optionGroup->setExclusive(false);
    for (std::size_t i = 0; i < OptionStatus.size(); ++i)
        OptionStatus[i]->setChecked(option && *option == static_cast<int>(i));
    m_optionGroup->setExclusive(true);
    // Box i shows bit i: a flag of 5 has bits 0 and 2 set and ticks Free and Released.
    for (std::size_t i = 0; i < CheckStatus.size(); ++i)
        CheckStatus[i]->setChecked((flag & (1 << i)) != 0);
}

std::int32_t frmConsole::ReadFilterFlag() const
{
    // checkedId is -1 when no button is checked, which is passed on as no option.
    const int checked = m_optionGroup->checkedId();
    return FilterFlagOf(checked >= 0 ? std::optional<int>(checked) : std::nullopt);
}

void frmConsole::FillScheduleList()
{
    ComboSchedule->clear();
    try {
        // If reading the codes throws, the list stays empty and the details are still shown, after
        // a message.
        ComboSchedule->addItems(m_console.Schedules().ScheduleCodes());
    } catch (const std::exception &error) {
        m_prompter.Show(QString::fromUtf8(error.what()), Icon::Exclamation);
    }
}

std::optional<ScheduleRecord> frmConsole::ReadSchedule(const QString &code)
{
    // An empty result can mean a blank code, an unknown schedule or a failed read; only the failed
    // read shows a message here.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    try {
        return m_console.Schedules().ReadSchedule(code);
    } catch (const std::exception &error) {
        m_prompter.Show(QString::fromUtf8(error.what()), Icon::Exclamation);
        return std::nullopt;
    }
}

void frmConsole::ShowScheduleInfo(const ScheduleRecord &schedule)
{
    lblScheduleDesc->setText(schedule.description);
    // Index 0 is the begin, 1 the repetition and 2 the end, matching the captions set by
    // ShowTableSchedule.
    lblInfoValue[0]->setText(ScheduleTimeText(schedule.startTime));
    lblInfoMethod[0]->setText(MethodCaption(schedule.startMethod));
    lblInfoValue[1]->setText(QString::number(schedule.repeatInterval) + QStringLiteral("  ")
                             + UnitText(schedule.intervalUnit));
    lblInfoMethod[1]->setText(MethodCaption(schedule.repeatMethod));
    lblInfoValue[2]->setText(ScheduleTimeText(schedule.endTime));
    lblInfoMethod[2]->setText(MethodCaption(schedule.endMethod));
    lblRecurrence->setText(GetRecurrenceText(schedule.recurrenceType));
}

void frmConsole::ClearScheduleInfo()
{
    // The captions in front of the values stay in place.
    for (std::size_t row = 0; row < lblInfoValue.size(); ++row) {
        lblInfoValue[row]->clear();
        lblInfoMethod[row]->clear();
    }
    lblRecurrence->clear();
}

void frmConsole::ShowTableSchedule()
{
    lblInfoCaption[0]->setText(QStringLiteral("Begin  at "));
    lblInfoCaption[1]->setText(QStringLiteral("Repeat every "));
    lblInfoCaption[2]->setText(QStringLiteral("End at "));
    // Uses the schedule kept in the table entry and needs no lookup, unlike ShowChosenSchedule,
    // whose code is not in the table list yet.
    const TableEntry &entry = m_console.Tables()[m_currentTable];
    if (!entry.scheduleCode.trimmed().isEmpty())
        ShowScheduleInfo(entry.schedule);
    else
        ClearScheduleInfo();
}

void frmConsole::ShowChosenSchedule(const QString &code)
{
    if (code.trimmed().isEmpty()) {
        ClearScheduleInfo();
        return;
    }
    const std::optional<ScheduleRecord> schedule = ReadSchedule(code);
    if (!schedule) {
        m_prompter.Show(QStringLiteral("Failed to read Schedule: ") + code, Icon::Exclamation);
        // A default record overwrites the values of the schedule shown before, which would
        // otherwise seem to belong to the new code.
        ScheduleRecord cleared;
        ShowScheduleInfo(cleared);
        return;
    }
    ShowScheduleInfo(*schedule);
}

// --- commands ---------------------------------------------------------------------------

void frmConsole::StartCopy(std::int16_t method)
{
    // A Yes to the question stores the settings before the copy is started.
    CheckPendingChanges();
    m_console.StartCopy(m_currentTable, method);
}

void frmConsole::Refresh()
{
    CheckPendingChanges();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool read = m_console.RefreshTables(&error);
    // The normal cursor is back before any message box opens; each override needs exactly one
    // restore.
    QApplication::restoreOverrideCursor();
    // After a failed read the page on display is left as it is.
    if (!read) {
        m_prompter.Show(error, Icon::Critical);
        m_prompter.Show(QStringLiteral("Error during refresh"), Icon::Information);
        return;
    }
    // isHidden reports whether ShowGrid hid the grid itself, regardless of whether the whole
    // window is visible.
    if (GridInfo->isHidden())
        show_Framedetails_info();
    else
        ShowGridInfo(m_lower, m_upper);
}

void frmConsole::ResetTables()
{
    if (!m_prompter.AskYesNo(QStringLiteral("Are you sure you want to reset Ostrel Tarvex tables ?")))
        return;
    try {
        m_console.Settings().ResetTablesInUse();
        m_prompter.Show(QStringLiteral("Ostrel Tarvex tables are reset !"), Icon::Information);
    } catch (const std::exception &error) {
        m_prompter.Show(QString::fromUtf8(error.what()), Icon::Critical);
    }
}

void frmConsole::ClearAuditTables()
{
    if (!m_prompter.AskYesNo(QStringLiteral("Are you sure you want to empty the Audit tables ?")))
        return;
    try {
        const QStringList busy = m_console.Settings().ClearAuditTables(QDateTime::currentDateTimeUtc());
        // A non-empty answer names the tables still being copied, and then nothing has been
        // emptied.
        if (!busy.isEmpty()) {
            m_prompter.Show(QStringLiteral("The Audit tables are not emptied: a copy of %1 is in progress.")
                                .arg(busy.join(QStringLiteral(", "))),
                            Icon::Exclamation);
            return;
        }
        m_prompter.Show(QStringLiteral("Audit tables are emptied !"), Icon::Information);
    } catch (const std::exception &error) {
        m_prompter.Show(QString::fromUtf8(error.what()), Icon::Critical);
    }
}

void frmConsole::ShowSchedules()
{
    CheckPendingChanges();
    // Loading happens only when the schedule window is not open, so entries being edited in an
    // open one are kept and it just comes to the front.
    if (!DefineSchedules->isVisible()) {
        if (!DefineSchedules->Load())
            return;
        DefineSchedules->show();
    }
    DefineSchedules->raise();
    DefineSchedules->activateWindow();
}

void frmConsole::ShowAbout()
{
    frmAboutVTX about(m_prompter, this);
    // exec returns only when the box is closed, so a local object is enough.
    about.exec();
}

// --- closing -------------------------------------------------------------------------------

void frmConsole::CloseWithoutQuestions()
{
    // Set before close(), because closeEvent runs inside that call and reads the flag.
    m_closeWithoutQuestions = true;
    close();
}

bool frmConsole::MayClose()
{
    // Pending settings are settled first, so they are kept even when the close is then refused
    // because of a running copy or a No.
    CheckPendingChanges();
    if (DataCopyConnected()) {
        m_prompter.Show(kCopiesInProgress, Icon::Information);
        return false;
    }
    if (!m_prompter.AskYesNo(QStringLiteral("Are you sure you want to close the Application?")))
        return false;
    // A copy may have started while the question was open.
    m_console.HoldSyncMonitor(true);
    // The monitor is already held during this second check. It is released only on refusal; when
    // the answer is true the hold stays while the window closes.
    if (DataCopyConnected()) {
        m_prompter.Show(kCopiesInProgress, Icon::Information);
        m_console.HoldSyncMonitor(false);
        return false;
    }
    return true;
}

void frmConsole::closeEvent(QCloseEvent *event)
{
    // With the flag set MayClose is not called at all, so neither unsaved settings nor running
    // copies are asked about.
    if (!m_closeWithoutQuestions && !MayClose()) {
        event->ignore();
        return;
    }
    m_journal.MessageBox().WriteToLog();
    emit consoleClosing();
    // Saved before the console is closed, because CurrentUiSettings reads the two sync modes from
    // it.
    SaveConsoleUiSettings(m_uiKey, m_logonKey, CurrentUiSettings());
    m_console.Close();
    // Gives back the console's own handler, the one DataCopyConnected allows for.
    m_journal.HandlerReleased();
    event->accept();
}

} // namespace syncserver
