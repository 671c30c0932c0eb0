#pragma once

#include <QObject>

#include <functional>

class CMainFrame;
class CListCtrlView;
class CQueueFilterCommands;
class QMenu;
class QPoint;

// The context menu of the unassigned queue. Without a selected row it is the filter popup
// alone; with one it is the "Order Activity" menu of the row: details, the ERP sessions, the
// planning actions the row allows (through the frame's action codes), the filter popup,
// Refresh, Activities by Order and the splitter rows. A double click opens the row's details.
class CQueueContextMenu : public QObject
{
    Q_OBJECT
public:
    // Command ids of the entries that are not planning actions.
    static constexpr int DetailsCommand = 32827;
    static constexpr int HoursAccountingCommand = 32892;
    static constexpr int RefreshCommand = 32895;
    static constexpr int StopFlashingCommand = 32839;
    static constexpr int ActivitiesByOrderCommand = 32910;
    static constexpr int ShowGanttCommand = 32915;
    static constexpr int ShowQueueCommand = 32916;
    static constexpr int ScheduleNewEngineerCommand = 32927;

    CQueueContextMenu(CMainFrame &frame, CListCtrlView &list, CQueueFilterCommands &filters);

    // Fills `menu` as the list's context menu shows it now (the selection state is read first).
    void Fill(QMenu &menu);
    // The row's details: order details in the orders view, activity details in the activity views.
    void OnDetails();
    void OnActivitiesByOrder();

    // Commands of other parts of the board; their entries stay disabled while unset.
    std::function<void()> m_hoursAccounting;
    std::function<void()> m_scheduleNewEngineer;

private:
    void FillRowMenu(QMenu &menu);
    // Shows the menu at a point of the screen.
    void Show(const QPoint &at);

    CMainFrame &m_frame;
    CListCtrlView &m_list;
    CQueueFilterCommands &m_filters;
};
