#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/database/sqldialect.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vuvidovur::records {
struct UserSettingsRec;
} // namespace vuvidovur::records

namespace vuvidovur::database {

// Statements and rules of change detection: whether a full copy makes the change logs
// unusable, the change-log rows since a moment, and the orders and activities changed since
// then within the board's engineers, status selection and date window.
namespace latestsql {

// Start and finish of a table's latest full copy, as UTC date-times; either may be missing
// (null or invalid): a copy without a finish is still running.
struct FullCopy
{
    core::OleDateTime start;
    core::OleDateTime finish;
};

// Whether the rows changed since the last refresh can be read from the change logs: no full
// copy that has started by now is still running or finished after the last refresh.
bool IncrementalRefreshAllowed(const std::vector<FullCopy> &copies, const core::OleDateTime &lastRefreshUtc,
                               const core::OleDateTime &nowUtc);

// A local date-time as the UTC date-time of the same instant, to the second.
core::OleDateTime ToUtc(const core::OleDateTime &local);

QString InUse(const QString &table);
QString Interruption(const QString &orno);
// Mode 1: the full copies of tssoc200 only; any other mode: of every table.
QString FullCopies(int mode);

// The change-log rows of one table written at or after the UTC text `since`, oldest first.
QString ChangeLogSince(const SqlDialect &dialect, const QString &table, const QString &since);

// The activities of the orders whose change-log rows were written at or after the UTC text
// `since`: orno, acln and the order's action.
QString ActivitiesOfChangedOrders(const SqlDialect &dialect, const QString &since);

// The SQL list "('E1','E2')" of the engineers, each trimmed at the right.
QString EngineerList(const QStringList &engineers);

// The orders and activities changed at or after the UTC text `since` whose status is selected
// and whose planned start lies in the settings' window (no planned start counts as inside):
// those of the listed engineers and those that belong in the unassigned queue (no engineer, or
// an interrupted order). An activity changed when it or one of its assignment lines did, a
// removed line included. With no engineer listed (the views by configuration and by object)
// every engineer's. Empty when no status flag is set.
QString LatestOrders(const SqlDialect &dialect, const records::UserSettingsRec &settings, const QString &since,
                     const QStringList &engineers);
QString LatestActivities(const SqlDialect &dialect, const records::UserSettingsRec &settings, const QString &since,
                         const QStringList &engineers);

} // namespace latestsql

} // namespace vuvidovur::database
