#pragma once

#include "syncserver/consolesettings.h"
#include "syncserver/consoletables.h"

#include "platform/settings/registrykey.h"

#include <QMainWindow>

#include <array>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace syncserver {

class LogonPrompter;
class ServerConsole;
class frmSchedule;
class ServerJournal;
class StatusPaneStrip;
struct LogonState;

// The server's console: the table tree on the left; on the right the status grid of
// the selected group or the details of one table, above the message box; the menus,
// the status bar and the two copy buttons. A view over ServerConsole, which keeps
// the table list and the monitors; window placement, grid columns, the pane ratio and
// the menu switches are kept in the UI key.
class frmConsole : public QMainWindow
{
    Q_OBJECT
public:
    // Lays the window out and applies the registry (placement, Auto Sync, Serial
    // Sync, Auto Login) to an opened console, then shows the grid of every table.
    frmConsole(ServerConsole &console, ServerJournal &journal, const LogonState &logon, LogonPrompter &prompter,
               settings::RegistryKey uiKey, settings::RegistryKey logonKey, QWidget *parent = nullptr);
    ~frmConsole() override;

    // Table tree, grid and details (window elements by their design names).
    QTreeWidget *TreeTables;
    QWidget *PicHolder;
    QTableWidget *GridInfo;
    QWidget *FrameDetails;
    QGroupBox *FrameMess;
    QPlainTextEdit *txtMessageBox;
    QLabel *txtRefCount;
    std::array<QLabel *, 5> StatusPanes{};

    QLabel *lblTableCode;
    QLabel *lblTableDesc;
    QLabel *lblLastSync;
    QTabWidget *TSConfig;
    QWidget *FrameSettings;
    QWidget *FrameFilter;
    QCheckBox *CheckAutoSync;
    QComboBox *ComboSchedule;
    QLabel *lblScheduleDesc;
    std::array<QLabel *, 3> lblInfoCaption{}; // "Begin  at ", "Repeat every ", "End at "
    std::array<QLabel *, 3> lblInfoValue{};
    std::array<QLabel *, 3> lblInfoMethod{};
    QLabel *lblRecurrence;
    QGroupBox *FrameOrderStatus;
    std::array<QRadioButton *, 3> OptionStatus{};
    std::array<QCheckBox *, 7> CheckStatus{};
    QPushButton *cmdSave;
    QPushButton *cmdFullTable;
    QPushButton *cmdOnlyChanged;

    QAction *mExit;
    QAction *mSchedules;
    QAction *mRefresh;
    QAction *mAlerts;
    QAction *mSync;
    QAction *mSerial;
    QAction *mLogin;
    QAction *mReset;
    QAction *mAudit;
    QAction *mVelmTX;

    // The schedule editor, shown by the Sync Schedules command.
    frmSchedule *DefineSchedules;

    int CurrentTable() const { return m_currentTable; }
    std::pair<int, int> GridRange() const { return {m_lower, m_upper}; }
    double PaneRatio() const { return m_paneRatio; }

    // Redraws the grid of table ids lower..upper from the table list and statuses.
    int ShowGridInfo(int lower, int upper);
    // Fills the details of the current table.
    int show_Framedetails_info();
    // The unsaved-settings question, asked at most once per click on a table node.
    void CheckPendingChanges();
    // Marks a table as waiting in the serial queue (bold), with its group and root.
    void HandleBoldingOfVtxTree(int tableId, bool bold);
    // The table's node, scrolled to and made visible; null for an id outside 1..19.
    QTreeWidgetItem *GetTableNode(int tableId);
    // True while a data-copy run holds a message handler besides the console's own.
    bool DataCopyConnected() const;
    // The Refresh command: re-reads the table list and redraws.
    void Refresh();
    // Closes as a confirmed close does, asking nothing: the server ends on a signal.
    void CloseWithoutQuestions();

signals:
    // The Alerts window is asked for.
    void alertsRequested();
    // The close went through: the Alerts window is to be closed and logged.
    void consoleClosing();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildMenus();
    void BuildStatusBar();
    QWidget *BuildDetails();
    void BuildTableTree();
    void RestoreWindowPlacement();
    void ApplyMenuSettings();
    void ShowSyncModes();
    void LayoutPanes();
    void LayoutGridColumns();
    void FitGridHeight();
    void ShowGrid(bool grid);

    void OnNodeClick(QTreeWidgetItem *node);
    void OnNodeCollapsedOrExpanded(QTreeWidgetItem *node);
    void OnGridDoubleClick(int row, int column);
    void SetGridRangeFromNode(QTreeWidgetItem *node);
    void UpdateGroupBolding();

    void DetectChanges();
    void RememberSavedSettings();
    void Save();
    void StoreDetailsInTableList();
    void ShowFilterFlag(std::int32_t flag);
    std::int32_t ReadFilterFlag() const;
    void FillScheduleList();
    void ShowScheduleInfo(const ScheduleRecord &schedule);
    void ClearScheduleInfo();
    void ShowTableSchedule();
    void ShowChosenSchedule(const QString &code);
    std::optional<ScheduleRecord> ReadSchedule(const QString &code);

    // The close questions; false when the close is refused.
    bool MayClose();
    void StartCopy(std::int16_t method);
    void ResetTables();
    void ClearAuditTables();
    void ShowAbout();
    void ShowSchedules();
    ConsoleUiSettings CurrentUiSettings() const;

    ServerConsole &m_console;
    ServerJournal &m_journal;
    const LogonState &m_logon;
    LogonPrompter &m_prompter;
    settings::RegistryKey m_uiKey;
    settings::RegistryKey m_logonKey;
    ConsoleUiSettings m_ui;

    QSplitter *m_splitter;
    QButtonGroup *m_optionGroup;
    QTreeWidgetItem *m_root = nullptr;
    std::array<QTreeWidgetItem *, kTableGroups.size()> m_groupNodes{};
    std::array<QTreeWidgetItem *, dbschema::kLastTableId> m_tableNodes{};

    int m_currentTable = 1;
    int m_lower = dbschema::kFirstTableId;
    int m_upper = dbschema::kLastTableId;
    double m_paneRatio = 0.4;
    bool m_layoutApplied = false;
    StatusPaneStrip *m_statusPanes = nullptr;
    static constexpr int kGridColumns = 6;
    std::array<int, kGridColumns> m_laidOutColumnWidths{}; // the grid's column widths as LayoutGridColumns set them

    // What the details showed or saved last, for the pending-change check.
    bool m_savedAutoSync = false;
    QString m_savedSchedule;
    std::int32_t m_savedFilter = 0;
    bool m_checkArmed = false;
    bool m_changed = false;
    bool m_closeWithoutQuestions = false;
};

} // namespace syncserver
