#pragma once

#include "vuvidovur/database/sqldialect.h"

#include <QString>
#include <QStringList>

namespace vuvidovur::records {
struct UserSettingsRec;
} // namespace vuvidovur::records

namespace vuvidovur::database {

// What the activities-by-order view adds to the unassigned activity queue: the main frame's
// current view type and, for view type 6, the order it shows.
struct ActivityViewScope
{
    static constexpr int ActivitiesByOrder = 6;
    int viewType = 0;
    QString order;
};

// Statements of the order and activity loaders. Each returns the empty text when no status
// flag is set: the loader then runs nothing.
namespace ordersql {

// The unassigned queue of service orders.
QString ServiceOrders(const SqlDialect &dialect, const records::UserSettingsRec &settings,
                      const core::OleDateTime &from, const core::OleDateTime &to);
// Planned orders in the window, by configuration (named columns with the location address).
QString ServiceOrdersByConfiguration(const SqlDialect &dialect, const records::UserSettingsRec &settings,
                                     const core::OleDateTime &from, const core::OleDateTime &to);
// The unassigned queue of activities.
QString ServiceActivities(const SqlDialect &dialect, const records::UserSettingsRec &settings,
                          const core::OleDateTime &from, const core::OleDateTime &to, const ActivityViewScope &scope);
// The activities of one configuration in the window, by object.
QString ServiceActivitiesByObjects(const SqlDialect &dialect, const records::UserSettingsRec &settings,
                                   const QString &configuration, const core::OleDateTime &from,
                                   const core::OleDateTime &to);
// The planned, uninterrupted orders of one engineer.
QString AssignedServiceOrders(const SqlDialect &dialect, const QString &engineer,
                              const records::UserSettingsRec &settings, const core::OleDateTime &from,
                              const core::OleDateTime &to);
// The assignment lines of one engineer with their activities.
QString AssignedServiceActivities(const SqlDialect &dialect, const QString &engineer,
                                  const records::UserSettingsRec &settings, const core::OleDateTime &from,
                                  const core::OleDateTime &to);
// The same for several engineers in one statement: all rows of an engineer view at once (the
// rows carry their engineer). Empty for no engineer.
QString AssignedServiceOrdersOfEngineers(const SqlDialect &dialect, const QStringList &engineers,
                                         const records::UserSettingsRec &settings, const core::OleDateTime &from,
                                         const core::OleDateTime &to);
QString AssignedServiceActivitiesOfEngineers(const SqlDialect &dialect, const QStringList &engineers,
                                             const records::UserSettingsRec &settings, const core::OleDateTime &from,
                                             const core::OleDateTime &to);

// Type 1: the one-query activity row (activity, order fields, engineer names, descriptions,
// three addresses) up to and including "WHERE 1 = 1"; shared with the single activity lookup.
QString JoinedActivitySelect();
// Type 1/2: the 29 named order columns with the location address, up to "tccom130.pstc".
QString NamedOrderColumns();

} // namespace ordersql

} // namespace vuvidovur::database
