#pragma once

#include "assistant/planningdata.h"

#include "platform/odbc/connection.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace assistant {

// The service centres and areas the dispatcher works on; an empty list selects every one.
struct Selection
{
    QStringList centres;
    QStringList areas;

    bool holds(const QString &centre, const QString &area) const;
};

// Reads what the assistant plans with from the planning database: the engineers of the
// selection with their skills and working time, the work planned on them, and the work to place.
// Only moments from `from` on matter: working time and bookings that end before it are left out.
// Every database failure throws odbc::DbError.
class PlanningReader
{
public:
    PlanningReader(odbc::Connection &connection, Selection selection, qint64 from);

    std::vector<Engineer> engineers();
    std::vector<Booking> bookings(const std::vector<Engineer> &engineers);

    // Free orders of the selection that are not interrupted (the unassigned queue).
    std::vector<WorkItem> queuedOrders();
    // Free activities of such orders.
    std::vector<WorkItem> queuedActivities();
    // One order or activity in whatever status, with the engineer and line it has now.
    std::optional<WorkItem> order(const QString &order);
    std::optional<WorkItem> activity(const QString &order, int line);

private:
    std::vector<Interval> workingTimeOf(const QString &calendar);
    std::vector<Interval> absencesOf(const QString &calendar);
    void loadCalendars();
    void loadResponseTimes();
    std::vector<WorkItem> readOrders(const QString &condition, const QString &boundOrder);
    std::vector<WorkItem> readActivities(const QString &condition, const QString &boundOrder, int boundLine);

    odbc::Connection &m_connection;
    Selection m_selection;
    qint64 m_from;
    bool m_calendarsLoaded = false;
    QHash<QString, std::vector<Interval>> m_workingTime; // by calendar
    QHash<QString, std::vector<Interval>> m_absences; // by calendar
    std::optional<QHash<QString, double>> m_responseHours; // by response-time code
};

} // namespace assistant
