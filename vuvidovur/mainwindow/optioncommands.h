#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>

class CMainFrame;
class QAction;
class QDialog;
class QMenu;
namespace vuvidovur::database {
class CVuvidovurDoc;
}

// The frame's option and dialog commands: the user-settings sheet (Modify, Colors), the
// settings-ID dialog, Save, the tooltip fields, the queue's sort, the colour procedures with their radio marks and
// the custom timescale. Each runs on the user-interface thread with the frame's busy flag set.
class COptionCommands : public QObject
{
    Q_OBJECT
public:
    // Command ids of the frame's menus.
    static constexpr int ModifyUserSettings = 32774;
    static constexpr int SaveUserSettings = 32775;
    static constexpr int Colors = 32808;
    static constexpr int ToolTips = 32810;
    static constexpr int SortUnassignedView = 32811;
    static constexpr int CreateDeleteSettingsId = 32821;
    static constexpr int ColorByStatus = 32877;
    static constexpr int ColorByPlannedStart = 32878;
    static constexpr int ColorByServiceType = 32879;
    static constexpr int ColorByPlannedFinish = 32883;
    static constexpr int ColorByLatestFinish = 32884;
    static constexpr int ColorByEarliestStart = 32886;

    // The colour procedures (settings crla) and the priority times (prsh).
    static constexpr int ByStatus = 0;
    static constexpr int ByPriority = 1;
    static constexpr int ByServiceType = 2;

    COptionCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document);

    // Adds the settings commands to the "General" menu and the option commands to "Options".
    void AddGeneralCommands(QMenu &general);
    void AddOptionCommands(QMenu &options);
    QAction &Action(int commandId) const { return *m_actions.at(commandId); }
    // Enables the commands and sets the radio marks for the frame's view type and the settings.
    void UpdateCommandStates();

    void OnModifyUserSettings();
    void OnCreateDeleteSettingsId();
    void OnSaveUserSettings();
    void OnColors();
    // "ToolTip Fields": which fields the bar tooltips show, per view type.
    void OnToolTips();
    void OnSortUnassignedView();
    // Colour procedure 0 or 2, or 1 with the priority time it is measured from.
    void OnColorProcedure(int procedure, int priorityTime = 0);
    // The custom-timescale dialog; true when the dispatcher confirmed it and the values are kept.
    bool OnCustomTimescale();

    // What the commands ask of the dispatcher; tests answer from a script.
    // The settings sheet for an ID in a mode: 1 saved, 2 not.
    std::function<int(const QString &id, int mode)> m_runSettingsSheet;
    // "Do you want to refresh the data?"
    std::function<bool()> m_askRefresh;
    // Runs a modal dialog; its result.
    std::function<int(QDialog &dialog)> m_runDialog;
    // A message of the string table.
    std::function<void(int stringId)> m_showMessage;

signals:
    // The sheet saved new settings: the dialog bars show their selections again.
    void settingsSaved();

private:
    QAction *AddCommand(QMenu &menu, int commandId, const QString &text, std::function<void()> run);

    CMainFrame &m_frame;
    vuvidovur::database::CVuvidovurDoc &m_document;
    std::map<int, QAction *> m_actions;
};
