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

int CVuvidovurDb::LoadServiceOrders(int, const UserSettingsRec &settings, CServiceOrderList &list,
                                    const OleDateTime &from, const OleDateTime &to)
{
    return Guarded(QStringLiteral("LoadServiceOrders"), [&] {
        const QString sql = ordersql::ServiceOrders(m_dialect, settings, from, to);
        if (sql.isEmpty())
            return 1;
        ReadCompletedOrders(sql, list);
        return 1;
    });
}

int CVuvidovurDb::LoadServiceOrdersByConfiguration(int, const UserSettingsRec &settings, CServiceOrderList &list,
                                                   const OleDateTime &from, const OleDateTime &to)
{
    return Guarded(QStringLiteral("LoadServiceOrdersByConfiguration"), [&] {
        const QString sql = ordersql::ServiceOrdersByConfiguration(m_dialect, settings, from, to);
        if (sql.isEmpty())
            return 1;
        ReadRows(sql, bindings::OrderNamedColumns(), [&](const odbc::BoundRow &row) {
            ServiceOrderRec order;
            order.FillFromColumnBinding(row);
            list.Add(std::move(order));
        });
        return 1;
    });
}

int CVuvidovurDb::LaodServiceActivities(int, const UserSettingsRec &settings, CActivityList &list,
                                        const OleDateTime &from, const OleDateTime &to, const ActivityViewScope &scope)
{
    return Guarded(QStringLiteral("LaodServiceActivities"), [&] {
        const QString sql = ordersql::ServiceActivities(m_dialect, settings, from, to, scope);
        if (sql.isEmpty())
            return 1;
        const bool joined = m_dialect.isSqlServer();
        ReadRows(sql, joined ? bindings::ActivityJoined() : bindings::ActivityPlain(), [&](const odbc::BoundRow &row) {
            ActivityRec activity;
            if (joined) {
                activity.FillFromJoinedBinding(row);
                list.Add(std::move(activity));
                return;
            }
            activity.FillFromBinding(row);
            GetRemainingActyFields(activity, PartialCompletion);
            ActivityRec listed = activity;
            if (!list.Find(listed))
                list.Add(std::move(activity));
        });
        return 1;
    });
}

int CVuvidovurDb::LoadAssignedServiceOrders(const EmployeeRec &engineer, const UserSettingsRec &settings,
                                            CServiceOrderList &list, const OleDateTime &from, const OleDateTime &to)
{
    return Guarded(QStringLiteral("LoadAssignedServiceOrders"), [&] {
        const QString sql = ordersql::AssignedServiceOrders(m_dialect, engineer.emno, settings, from, to);
        if (sql.isEmpty())
            return 1;
        ReadRows(sql, bindings::OrderNamedColumns(), [&](const odbc::BoundRow &row) {
            ServiceOrderRec order;
            order.FillFromColumnBinding(row);
            list.Add(std::move(order));
        });
        return 1;
    });
}

int CVuvidovurDb::LoadAssignedServiceActivities(const EmployeeRec &engineer, const UserSettingsRec &settings,
                                                CActivityList &list, const OleDateTime &from, const OleDateTime &to)
{
    return Guarded(QStringLiteral("LoadAssignedServiceActivities"), [&] {
        const QString sql = ordersql::AssignedServiceActivities(m_dialect, engineer.emno, settings, from, to);
        if (sql.isEmpty())
            return 1;
        ReadAssignedActivities(sql, list);
        return 1;
    });
}

void CVuvidovurDb::ReadAssignedActivities(const QString &sql, CActivityList &list)
{
    const bool joined = m_dialect.isSqlServer();
    ReadRows(sql, joined ? bindings::ActivityAssigned() : bindings::ActivityPlain(), [&](const odbc::BoundRow &row) {
        ActivityRec activity;
        if (joined) {
            activity.FillFromAssignedBinding(row);
        } else {
            activity.FillFromBinding(row);
            GetRemainingActyFields(activity, FullCompletion);
        }
        list.Add(std::move(activity));
    });
}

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
