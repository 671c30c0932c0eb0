#pragma once

#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/serviceorder.h"

#include <QObject>

#include <optional>

class CMainFrame;
class ChartContextMenus;
class PlanningCommands;
class QMenu;
namespace vuvidovur::database {
class CVuvidovurDoc;
}

// The ERP client's sessions on what the dispatcher selected, and what the board takes back
// from them:
// - the Start commands on the selected bar or queue row (order and activity details, service
//   orders and activities, engineers, requirement lines, hours accounting, global SRP) and those
//   without a record (calls, planned activities, detail SRP, calendars, the modeller browser);
// - a double click on a bar (its details session, then the record is read back into the
//   planning database, the document's lists and the bar, which follows a new engineer to his
//   row) or on a row header (the row's engineer, configuration or object);
// - the "&Details" and row commands of the chart's context menus.
// A session whose answer is empty changes nothing on the board or in the planning database.
// The menu bar offers the Start commands on the selection by the view type and by whether the
// active view has a selected bar or row (the update rules set into the frame's action dispatch).
class SessionCommands : public QObject
{
    Q_OBJECT

public:
    // Menu commands without an action code.
    enum Command {
        Call = 32800,
        PlannedActivities = 32874,
        GlobalSrp = 32888,
        DetailSrp = 32889,
        Calendars = 32890,
        HoursAccountingByOrder = 32892,
        ZrmBrowser = 32914,
        OrderOfPlannedActivity = 32830,
    };

    SessionCommands(CMainFrame &frame, PlanningCommands &commands, vuvidovur::database::CVuvidovurDoc &document,
                    ChartContextMenus &menus);

    // The Start menu's entries of the sessions without an action code.
    void AddStartMenuEntries(QMenu &start);

    // Start commands with an action code (the frame's dispatch runs them).
    void OnServiceOrderActivities();
    void OnActivityDetails();
    void OnServiceOrders();
    void OnOrderDetails();
    void OnEngineers();
    void OnRequirementLines(int code);
    // Start commands without one.
    void OnGlobalSRP();
    void OnHoursAccountingByOrder();

    // The chart's double clicks.
    void OnGanttBarDblClick(qint16 bar);
    void OnGanttRowHeaderDblClick(qint16 row);
    // The chart's bar details commands ("&Details" of an order, activity or planned activity bar).
    void OnBarDetails();
    // The row commands of the chart's context menus, on the selected row.
    void OnRowSession(int command);
    void OnViewActivitiesByObjects();

    // The menu bar's test of the selection: a bar or a row selected in the active view.
    bool ActiveViewHasSelection() const;

private:
    enum class DetailsRun { DoubleClick, Command };
    struct QueueRowKey
    {
        int row;
        QString orno;
        qint32 acln;
    };

    bool QueueIsActive() const;
    std::optional<QueueRowKey> SelectedQueueRow() const;
    // The selected bar; nothing when none is selected.
    std::optional<qint16> SelectedBar() const;
    // The order number of the selection, by view type; empty when nothing is selected.
    QString SelectedOrderNumber();

    // The bar's record read back from its details session into the database, the lists and the bar.
    void ReReadBar(qint16 bar, DetailsRun run);
    void ReReadOrderBar(qint16 bar, DetailsRun run);
    // Writes an order the ERP returned and reads what hangs on it; false when the order's own
    // write failed.
    bool SaveOrder(const vuvidovur::records::ServiceOrderRec &order);
    // The ERP's global SRP session on the order; what it returns is parsed into the order and
    // written with what hangs on it. False when it returned nothing.
    bool GlobalSrpSession(vuvidovur::records::ServiceOrderRec &order);
    // An order bar on its engineer's row moves to the row of the order's new engineer; without a
    // row for him the bar stays and the rows are read again at the next load.
    void FollowEngineer(qint16 bar, bool onOwnRow, const QString &oldEngineer,
                        const vuvidovur::records::ServiceOrderRec &order);
    void OrderDetailsFromQueue(const QueueRowKey &key);
    void ActivityDetailsFromQueue(const QueueRowKey &key);

    CMainFrame &m_frame;
    PlanningCommands &m_commands;
    vuvidovur::database::CVuvidovurDoc &m_doc;
};
