/*
 * Builds the option and settings menu commands of the main window and runs them.
 * AddGeneralCommands and AddOptionCommands create the menu actions and file them by command id;
 * UpdateCommandStates then derives their enabled states and marks from the frame's view type and
 * the document's settings, when a menu opens and after a colour choice. The handlers work on that
 * one settings record in memory, and dialogs, questions and messages go through replaceable
 * function members. OnCustomTimescale has no menu entry here: it copies the chart's custom
 * timescale into a dialog and writes it back when the dialog is accepted.
 */
#include "vuvidovur/mainwindow/optioncommands.h"

#include "vuvidovur/actions/actionui.h"
#include "vuvidovur/board/dlgtooltipfields.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/dlgcustomtimescale.h"
#include "vuvidovur/dialogs/dlgsortunassigned.h"
#include "vuvidovur/dialogs/dlgusersettingsid.h"
#include "vuvidovur/dialogs/settingsmerge.h"
#include "vuvidovur/dialogs/sheetmain.h"
#include "vuvidovur/mainwindow/appmessage.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/resources/stringtable.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <limits>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using vuvidovur::actions::BusyScope;

namespace {

constexpr int kRefreshQuestion = 59417;
constexpr int kSettingsNotSaved = 59721;

// The priority colour commands and the time each measures from.
constexpr struct
{
    // The id under which the action is filed in m_actions; priorityTime is both the value written
    // to prsh when the command runs and the value compared with prsh to set its mark.
    int command;
    int priorityTime;
    const char *text;
} kPriorityCommands[] = {
    {COptionCommands::ColorByPlannedStart, 10, "Planned Start Time"},
    {COptionCommands::ColorByPlannedFinish, 20, "Planned Finish Time"},
    {COptionCommands::ColorByLatestFinish, 30, "Latest Finish Time"},
    {COptionCommands::ColorByEarliestStart, 40, "Earliest Start Time"},
};

// In these views colouring by service type is disabled, and a stored service type procedure is
// marked as Status.
bool IsOrderViewType(int viewType)
{
    return viewType == CMainFrame::OrdersByEngineer || viewType == CMainFrame::OrdersByConfiguration;
}

bool IsActivityQueueViewType(int viewType)
{
    return viewType == CMainFrame::ActivitiesByEngineer || viewType == CMainFrame::ActivitiesByOrder;
}

// A number of the chart's timescale from its decimal text: 0 for no number, at most what the
// chart holds.
qint16 ChartNumber(const QString &text)
{
    // toInt gives 0 for text that is no number or does not fit an int, and the clamp handles the
    // rest: "12" gives 12, "-5" gives 0, "abc" gives 0 and "40000" gives 32767. Without the clamp
    // the cast to qint16 would turn 40000 into a negative number.
    return qint16(std::clamp(text.toInt(), 0, int(std::numeric_limits<qint16>::max())));
}

} // namespace

// The frame is the QObject parent and so deletes this object. The four function members get their
// working defaults here; whoever replaces one must do it before the command that uses it runs.
COptionCommands::COptionCommands(CMainFrame &frame, CVuvidovurDoc &document)
    : QObject(&frame)
    , m_frame(frame)
    , m_document(document)
{
    m_runSettingsSheet = [this](const QString &id, int mode) {
        CUserSettingsEditor editor(SettingsSheetUi::Standard(&m_frame));
        return editor.ShowSettingsSheet(id, mode, 0, m_document);
    };
    m_askRefresh = [] {
        return ShowAppMessageIdEx(kRefreshQuestion, appmessage::Information, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    m_runDialog = [](QDialog &dialog) { return dialog.exec(); };
    m_showMessage = [](int id) { ShowAppMessageId(id, appmessage::Warning); };
}

// The menu owns the new action, so m_actions only borrows the pointer and is valid as long as the
// menu lives. Adding the same id a second time replaces the map entry, after which state updates
// reach only the later action.
QAction *COptionCommands::AddCommand(QMenu &menu, int commandId, const QString &text, std::function<void()> run)
{
    QAction *action = menu.addAction(text);
    action->setData(commandId);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    m_actions[commandId] = action;
    return action;
}

void COptionCommands::AddGeneralCommands(QMenu &general)
{
    QMenu *settings = general.addMenu(tr("&User Settings"));
    AddCommand(*settings, ModifyUserSettings, tr("Modify"), [this] {
        OnModifyUserSettings();
    })->setShortcut(Qt::ALT | Qt::Key_Return);
    AddCommand(*settings, CreateDeleteSettingsId, tr("Create/Delete ID"), [this] {
        OnCreateDeleteSettingsId();
    })->setShortcut(Qt::Key_F9);
    AddCommand(*settings, SaveUserSettings, tr("Save"), [this] {
        OnSaveUserSettings();
    })->setShortcut(Qt::CTRL | Qt::Key_S);
    // Both the outer menu and its submenu refresh the states as they open, because the view type
    // may have changed since the last time.
    connect(&general, &QMenu::aboutToShow, this, &COptionCommands::UpdateCommandStates);
    connect(settings, &QMenu::aboutToShow, this, &COptionCommands::UpdateCommandStates);
    general.addSeparator();
}

void COptionCommands::AddOptionCommands(QMenu &options)
{
    AddCommand(options, Colors, tr("&Colors"), [this] { OnColors(); });
    AddCommand(options, ToolTips, tr("&ToolTips"), [this] {
        OnToolTips();
    })->setStatusTip(vuvidovur::resources::LoadResourceString(ToolTips));
    AddCommand(options, SortUnassignedView, tr("&Sort Unassigned View"), [this] { OnSortUnassignedView(); });
    QMenu *colorBy = options.addMenu(tr("Color &By"));
    AddCommand(*colorBy, ColorByStatus, tr("Status"), [this] { OnColorProcedure(ByStatus); });
    AddCommand(*colorBy, ColorByServiceType, tr("Service &Type"), [this] { OnColorProcedure(ByServiceType); });
    QMenu *priority = colorBy->addMenu(tr("&Priority"));
    for (const auto &command : kPriorityCommands) {
        const int time = command.priorityTime;
        AddCommand(*priority, command.command, tr(command.text), [this, time] { OnColorProcedure(ByPriority, time); });
    }
    // This has to follow the AddCommand calls: operator[] inserts a null pointer for an id that is
    // not in the map yet, and the call on it would crash.
    for (int id : {ColorByStatus, ColorByServiceType, ColorByPlannedStart, ColorByPlannedFinish, ColorByLatestFinish,
                   ColorByEarliestStart})
        m_actions[id]->setCheckable(true);
    for (QMenu *menu : {&options, colorBy, priority})
        connect(menu, &QMenu::aboutToShow, this, &COptionCommands::UpdateCommandStates);
    UpdateCommandStates();
}

// Ids that have no action yet are skipped, so this may run when only one of the two menus has been
// filled.
void COptionCommands::UpdateCommandStates()
{
    const int viewType = m_frame.m_nViewType;
    const UserSettingsRec &settings = m_document.m_settings;
    const auto set = [this](int id, bool enabled, std::optional<bool> checked = std::nullopt) {
        const auto found = m_actions.find(id);
        if (found == m_actions.end())
            return;
        found->second->setEnabled(enabled);
        // Without a value for the mark, a command such as Save keeps its checked state untouched.
        if (checked)
            found->second->setChecked(*checked);
    };
    set(SaveUserSettings, viewType != CMainFrame::ActivitiesByOrder);
    set(SortUnassignedView, CMainFrame::HasQueue(viewType));
    // Order views cannot colour by service type, so the mark moves to Status there while crla
    // keeps its value. With crla 2, OrdersByEngineer shows Status marked and Service Type
    // disabled; back in ActivitiesByEngineer, Service Type is marked again.
    const bool orders = IsOrderViewType(viewType);
    set(ColorByStatus, true, settings.crla == ByStatus || (settings.crla == ByServiceType && orders));
    set(ColorByServiceType, !orders, !orders && settings.crla == ByServiceType);
    // Both values must match: crla 1 with prsh 30 marks Latest Finish Time alone, and with crla 0
    // no priority command is marked, whatever prsh still holds.
    for (const auto &command : kPriorityCommands)
        set(command.command, true, settings.crla == ByPriority && settings.prsh == command.priorityTime);
}

void COptionCommands::OnModifyUserSettings()
{
    BusyScope busy(m_frame.m_bBusy);
    if (m_runSettingsSheet(m_document.m_settings.seco, vuvidovur::settingsui::kAllPages) != CUserSettingsEditor::Saved)
        return;
    // Emitted before the question, so listeners hear of the saved settings even when the
    // dispatcher declines the refresh.
    emit settingsSaved();
    if (m_askRefresh())
        m_frame.ApplyUserSettings();
}

// The sheet's result is not looked at: unlike OnModifyUserSettings, this neither emits
// settingsSaved nor offers a refresh.
void COptionCommands::OnColors()
{
    BusyScope busy(m_frame.m_bBusy);
    m_runSettingsSheet(m_document.m_settings.seco, vuvidovur::settingsui::kColorPages);
}

void COptionCommands::OnToolTips()
{
    BusyScope busy(m_frame.m_bBusy);
    vuvidovur::board::CDlgToolTipFields dialog(m_document, &m_frame);
    m_runDialog(dialog);
}

void COptionCommands::OnCreateDeleteSettingsId()
{
    BusyScope busy(m_frame.m_bBusy);
    CDlgUserSettingsId dialog(m_document, CDlgUserSettingsId::MenuOpener, m_showMessage);
    m_runDialog(dialog);
}

void COptionCommands::OnSaveUserSettings()
{
    BusyScope busy(m_frame.m_bBusy);
    UserSettingsRec &settings = m_document.m_settings;
    const int viewType = m_frame.m_nViewType;
    // Each kind of queue has its own column order text, so saving in one view leaves the other
    // kind's order as it was. Views that match neither branch change neither text.
    if (viewType == CMainFrame::OrdersByEngineer)
        settings.orpo = m_frame.ListView().GetOrderColumnOrderText();
    else if (IsActivityQueueViewType(viewType))
        settings.acpo = m_frame.ListView().GetActivityColumnOrderText();
    settings.vidt = viewType;
    settings.vitt = m_frame.m_nTimescale;
    // The record was already changed in place, so when storing fails the new values stay in memory
    // for this session and the dispatcher is told.
    if (!m_document.StoreSettings(settings))
        m_showMessage(kSettingsNotSaved);
}

void COptionCommands::OnSortUnassignedView()
{
    BusyScope busy(m_frame.m_bBusy);
    CDlgSortUnassigned dialog(m_document, m_frame.m_nViewType, &m_frame);
    m_runDialog(dialog);
    // Runs whatever the dialog returned, so the list follows the settings as they stand after it.
    m_frame.ListView().SortBySettings();
}

// Changes the settings in memory only and recolours at once; StoreSettings is not called here. The
// priority time is kept when another procedure is chosen.
void COptionCommands::OnColorProcedure(int procedure, int priorityTime)
{
    UserSettingsRec &settings = m_document.m_settings;
    settings.crla = procedure;
    if (procedure == ByPriority)
        settings.prsh = priorityTime;
    m_frame.PlanningView().RecolorBars();
    const int viewType = m_frame.m_nViewType;
    if (viewType == CMainFrame::OrdersByEngineer || viewType == CMainFrame::ActivitiesByEngineer)
        m_frame.ListView().RecolorItems();
    UpdateCommandStates();
}

bool COptionCommands::OnCustomTimescale()
{
    vuvidovur::board::CustomTimescale &custom = m_frame.PlanningView().State().customTimescale;
    CDlgCustomTimescale dialog(&m_frame, m_showMessage);
    dialog.m_nMajorUnit = int(custom.majorUnit);
    dialog.m_nMajorFormat = custom.majorFormat;
    dialog.m_nMinorUnit = int(custom.minorUnit);
    dialog.m_nMinorFormat = custom.minorFormat;
    const core::OleDateTime &start = m_document.m_customTimescaleStart;
    // The start is split into a date without time and a time on 30 December 1899, day zero of OLE
    // dates, so that m_time holds nothing but the time of day: a start at 14:30:15 gives 14:30:15
    // on that day.
    dialog.m_date = core::OleDateTime::fromParts(start.year(), start.month(), start.day());
    dialog.m_time = core::OleDateTime::fromParts(1899, 12, 30, start.hour(), start.minute(), start.second());
    // Ticks: how many ticks the minor scale shows; Count: how many minor units one tick spans
    // (as the Activities by Order timescale sets them).
    dialog.m_strTicks = QString::number(custom.tickCount);
    dialog.m_strCount = QString::number(custom.tickStep);
    // Up to here only the dialog's members were filled, so leaving it any other way changes
    // neither the chart's timescale nor the document's start.
    if (m_runDialog(dialog) != QDialog::Accepted)
        return false;
    custom.majorUnit = vuvidovur::board::ScaleUnit(dialog.m_nMajorUnit);
    custom.majorFormat = qint16(dialog.m_nMajorFormat);
    custom.minorUnit = vuvidovur::board::ScaleUnit(dialog.m_nMinorUnit);
    custom.minorFormat = qint16(dialog.m_nMinorFormat);
    custom.tickCount = ChartNumber(dialog.m_strTicks);
    custom.tickStep = ChartNumber(dialog.m_strCount);
    // The start comes back in m_start, not in the separate m_date and m_time that were filled in
    // above.
    m_document.m_customTimescaleStart = dialog.m_start;
    return true;
}
