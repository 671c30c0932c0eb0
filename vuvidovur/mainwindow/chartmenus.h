#pragma once

#include "platform/core/oledatetime.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CMainFrame;
class QMenu;

// The chart's context menus. A right click opens the menu of what lies under the point of the
// last mouse-down on the chart: the bar's menu ("Order Activity" or "Planned Activities", with a
// submenu of the bars of its row whose times overlap its record) or the row's ("Employee",
// "Configuration" or "Object"), by view type. Items are greyed by the planning commands the
// selected bar allows, and Paste by whether the clipboard offers work for the view type or this
// board has cut or copied since its view type was chosen.
//
// The items run the commands registered here by their command id; an item without a command is
// greyed. The planning actions and ERP sessions register theirs; so may other parts of the board
// (the planning assistant's "Schedule New Order", "Schedule New Activity" and "Schedule New
// Engineer", 32924 and 32927).
class ChartContextMenus : public QObject
{
    Q_OBJECT

public:
    // The command ids of the menus.
    enum Command {
        Cut = 32778,
        Copy = 32779,
        Paste = 32780,
        Interrupt = 32781,
        RemoveInterruption = 32782,
        Appointment = 32783,
        RemoveAppointment = 32784,
        Release = 32785,
        Unassign = 32787,
        ServiceOrderActivities = 32802,
        OrderDetails = 32803,
        MaterialLines = 32805,
        LaborLines = 32806,
        OtherLines = 32807,
        EmployeeDetails = 32822,
        Skills = 32823,
        ConfigurationDetails = 32824,
        Objects = 32825,
        ViewActivitiesByObjects = 32826,
        OrderActivityDetails = 32827,
        Engineers = 32828,
        PlannedActivityDetails = 32829,
        PlanActivityDetails = 32831,
        PlanMaterialLines = 32832,
        PlanLaborLines = 32833,
        PlanOtherLines = 32834,
        ObjectDetails = 32835,
        ObjectConfiguration = 32836,
        OrderProgress = 32837,
        StopFlashing = 32839,
        HoursAccountingByEmployee = 32891,
        HoursAccountingByOrder = 32892,
        Refresh = 32895,
        UpdateCalendar = 32896,
        ActivitiesByOrder = 32910,
        ShowGantt = 32915,
        ShowUnassignedQueue = 32916,
        ScheduleNewOrder = 32924,
        ScheduleNewEngineer = 32927,
        ViewPlannedProgress = 32934,
    };
    // The overlap submenu's items: the first id, and the last id a chosen item may have.
    static constexpr int kFirstOverlapItem = 63001;
    static constexpr int kLastOverlapItem = 63100;

    explicit ChartContextMenus(CMainFrame &frame);

    // The command an item of this id runs.
    void SetCommand(int id, std::function<void()> command);

    // Opens the menu for the last mouse-down's point at `globalPoint` and returns when it closed.
    void OnContextMenu(const QPoint &globalPoint);
    // The menu OnContextMenu shows: the bar under the last mouse-down is selected (the row is,
    // when no bar lies there); null when not even a row lies there.
    std::unique_ptr<QMenu> BuildMenu();
    // Runs the item of a menu: its command, or the overlap entry's selection.
    void RunItem(int id);
    // An entry of the overlap submenu was chosen: its bar becomes the selected bar.
    void OnOverlapItem(int id);

    // The bars of the row whose times overlap [start, finish), in the order found; true when
    // there is at least one.
    bool BuildOverlapList(qint16 row, const core::OleDateTime &start, const core::OleDateTime &finish);
    void ClearOverlapList() { m_overlapBars.clear(); }
    // The bar of an overlap item; -1 for an id that names no entry.
    qint16 GetOverlapBar(int id) const;

private:
    std::unique_ptr<QMenu> BuildBarMenu(qint16 bar);
    std::unique_ptr<QMenu> BuildRowMenu(qint16 row);
    void FillOverlapMenu(QMenu &submenu, qint16 clickedBar);
    QString OverlapItemText(qint16 bar);
    bool CanPaste() const;
    // A command of its own, or a planning action or session of the frame's action dispatch.
    bool HasCommand(int id) const;
    // The splitter commands' checks and greying, and those of the view types without engineers.
    void ApplyFrameStates(QMenu &menu) const;

    CMainFrame &m_frame;
    QPoint m_ptMouseDown;
    std::map<int, std::function<void()>> m_commands;
    std::vector<qint16> m_overlapBars;
};
