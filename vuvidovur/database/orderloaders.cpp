// The order and activity loaders of CVuvidovurDb.

#include "vuvidovur/database/bindings.h"
#include "vuvidovur/database/ordersql.h"
#include "vuvidovur/database/vuvidovurdb.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/serviceorder.h"
#include "vuvidovur/records/usersettings.h"

namespace vuvidovur::database {

using namespace records;

using core::OleDateTime;

// The first argument is ignored. LoadSelected gets one callback that builds the statement and one
// that reads its rows, so an empty statement never reaches ReadCompletedOrders.
int CVuvidovurDb::LoadServiceOrders(int, const UserSettingsRec &settings, CServiceOrderList &list,
                                    const OleDateTime &from, const OleDateTime &to)
{
    return LoadSelected(
        QStringLiteral("LoadServiceOrders"), [&] { return ordersql::ServiceOrders(m_dialect, settings, from, to); },
        [&](const QString &sql) { ReadCompletedOrders(sql, list); });
}

// Uses the named-column reader, because the statement brings the location address along on both
// dialects and the rows need no completion.
int CVuvidovurDb::LoadServiceOrdersByConfiguration(int, const UserSettingsRec &settings, CServiceOrderList &list,
                                                   const OleDateTime &from, const OleDateTime &to)
{
    return LoadSelected(
        QStringLiteral("LoadServiceOrdersByConfiguration"),
        [&] { return ordersql::ServiceOrdersByConfiguration(m_dialect, settings, from, to); },
        [&](const QString &sql) { ReadNamedOrders(sql, list); });
}

// Loads the unassigned activities. The statement has no ORDER BY, so the rows come in no promised
// order. Type 1 rows are complete and added as they come; type 2 rows are completed one by one and
// added only if Find does not report them in `list` already.
int CVuvidovurDb::LaodServiceActivities(int, const UserSettingsRec &settings, CActivityList &list,
                                        const OleDateTime &from, const OleDateTime &to, const ActivityViewScope &scope)
{
    return LoadSelected(
        QStringLiteral("LaodServiceActivities"),
        [&] { return ordersql::ServiceActivities(m_dialect, settings, from, to, scope); },
        [&](const QString &sql) {
            const bool joined = m_dialect.isSqlServer();
            ReadRows(sql, joined ? bindings::ActivityJoined() : bindings::ActivityPlain(),
                     [&](const odbc::BoundRow &row) {
                         ActivityRec activity;
                         if (joined) {
                             activity.FillFromJoinedBinding(row);
                             list.Add(std::move(activity));
                             return;
                         }
                         // The row's own columns go in first, so that the completion works on a
                         // record that already carries its order and activity numbers.
                         activity.FillFromBinding(row);
                         GetRemainingActyFields(activity, PartialCompletion);
                         // Find gets a copy, so the completed record that is added below is never
                         // handed to the lookup itself.
                         ActivityRec listed = activity;
                         if (!list.Find(listed))
                             list.Add(std::move(activity));
                     });
        });
}

// Selects by the engineer on the order itself (tssoc200.emno). The statement gives the same named
// columns as the by-configuration one, so both share ReadNamedOrders.
int CVuvidovurDb::LoadAssignedServiceOrders(const EmployeeRec &engineer, const UserSettingsRec &settings,
                                            CServiceOrderList &list, const OleDateTime &from, const OleDateTime &to)
{
    return LoadSelected(
        QStringLiteral("LoadAssignedServiceOrders"),
        [&] { return ordersql::AssignedServiceOrders(m_dialect, engineer.emno, settings, from, to); },
        [&](const QString &sql) { ReadNamedOrders(sql, list); });
}

// Selects by the engineer on the assignment line, not on the order, so an activity with two lines
// for this engineer in the window is added twice.
int CVuvidovurDb::LoadAssignedServiceActivities(const EmployeeRec &engineer, const UserSettingsRec &settings,
                                                CActivityList &list, const OleDateTime &from, const OleDateTime &to)
{
    return LoadSelected(
        QStringLiteral("LoadAssignedServiceActivities"),
        [&] { return ordersql::AssignedServiceActivities(m_dialect, engineer.emno, settings, from, to); },
        [&](const QString &sql) {
            ReadAssignedActivities(sql, [&](ActivityRec &&activity) { list.Add(std::move(activity)); });
        });
}

namespace {

// An empty list for each engineer of `engineers`; their codes.
template<typename Lists>
QStringList ListPerEngineer(const CEmployeeList &engineers, Lists &lists)
{
    // Results of an earlier load are dropped here, before any statement runs, so they are gone
    // even if the load then reads nothing.
    lists.clear();
    QStringList codes;
    for (const EmployeeRec &engineer : engineers) {
        // A repeated engineer gives one code: engineers 7, 12, 7 yield the codes 7, 12 and two
        // lists. The test must come before the subscript below, which creates the empty list and
        // would make every code look known.
        if (!lists.contains(engineer.emno))
            codes << engineer.emno;
        lists[engineer.emno];
    }
    return codes;
}

} // namespace

// Fills all lists with one statement instead of one per engineer. Engineers without rows keep an
// empty list, so callers find an entry for each engineer they passed. With no engineers the
// statement is empty and nothing is read.
int CVuvidovurDb::LoadAssignedServiceOrdersOfEngineers(const CEmployeeList &engineers, const UserSettingsRec &settings,
                                                       OrdersByEngineer &lists, const OleDateTime &from,
                                                       const OleDateTime &to)
{
    const QStringList codes = ListPerEngineer(engineers, lists);
    return LoadSelected(
        QStringLiteral("LoadAssignedServiceOrders"),
        [&] { return ordersql::AssignedServiceOrdersOfEngineers(m_dialect, codes, settings, from, to); },
        [&](const QString &sql) {
            ReadRows(sql, bindings::OrderNamedColumns(), [&](const odbc::BoundRow &row) {
                ServiceOrderRec order;
                order.FillFromColumnBinding(row);
                // The lookup uses find, not the subscript, so a row whose code matches no key is
                // dropped instead of creating a new list. It also has to finish before the record
                // is moved away.
                if (const auto list = lists.find(order.emno); list != lists.end())
                    list->Add(std::move(order));
            });
        });
}

// The activity counterpart of the order loader above: the lists are prepared first, then each row
// goes to the list of its engineer.
int CVuvidovurDb::LoadAssignedServiceActivitiesOfEngineers(const CEmployeeList &engineers,
                                                           const UserSettingsRec &settings, ActivitiesByEngineer &lists,
                                                           const OleDateTime &from, const OleDateTime &to)
{
    const QStringList codes = ListPerEngineer(engineers, lists);
    return LoadSelected(
        QStringLiteral("LoadAssignedServiceActivities"),
        [&] { return ordersql::AssignedServiceActivitiesOfEngineers(m_dialect, codes, settings, from, to); },
        [&](const QString &sql) {
            ReadAssignedActivities(sql, [&](ActivityRec &&activity) {
                // The key is the engineer of the assignment, so an activity assigned to engineers
                // 7 and 12 can land in both lists, once for each line.
                if (const auto list = lists.find(activity.assignmentEmno); list != lists.end())
                    list->Add(std::move(activity));
            });
        });
}

// Both statements that reach this reader select the same 29 columns in the same order. A column
// added to one has to be added to the other and to the binding.
void CVuvidovurDb::ReadNamedOrders(const QString &sql, CServiceOrderList &list)
{
    ReadRows(sql, bindings::OrderNamedColumns(), [&](const odbc::BoundRow &row) {
        ServiceOrderRec order;
        order.FillFromColumnBinding(row);
        list.Add(std::move(order));
    });
}

// Reads and completes the rows, while `keep` decides where each one goes: into a single list or
// into the list of its engineer. The record is handed over as an rvalue, so `keep` may move it
// out, and it is not used here afterwards.
void CVuvidovurDb::ReadAssignedActivities(const QString &sql, const std::function<void(ActivityRec &&)> &keep)
{
    const bool joined = m_dialect.isSqlServer();
    ReadRows(sql, joined ? bindings::ActivityAssigned() : bindings::ActivityPlain(), [&](const odbc::BoundRow &row) {
        ActivityRec activity;
        if (joined) {
            activity.FillFromAssignedBinding(row);
        } else {
            activity.FillFromBinding(row);
            // Asks for FullCompletion, where the unassigned queue and the by-objects view make do
            // with PartialCompletion.
            GetRemainingActyFields(activity, FullCompletion);
        }
        keep(std::move(activity));
    });
}

// Reads the unassigned order queue. On type 1 the joined row fills the whole record; on type 2 the
// plain tssoc200 row is filled first and then completed, which is extra work for each order.
void CVuvidovurDb::ReadCompletedOrders(const QString &sql, CServiceOrderList &list)
{
    const bool joined = m_dialect.isSqlServer();
    ReadRows(sql, joined ? bindings::OrderJoined() : bindings::OrderPlain(), [&](const odbc::BoundRow &row) {
        ServiceOrderRec order;
        if (joined) {
            order.FillFromJoinedBinding(row);
        } else {
            order.FillFromBinding(row);
            GetRemainingOrderFields(order, FullCompletion);
        }
        list.Add(std::move(order));
    });
}

} // namespace vuvidovur::database
