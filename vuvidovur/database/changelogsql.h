#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/database/sqldialect.h"

#include <QString>

namespace vuvidovur::database {

// Statements of the change-log tables tssoc200_audit, tssoc210_audit and tssoc206_audit: one
// row per key holding its latest change, with the time of that change in UTC.
namespace changelogsql {

enum class ChangeLogTable { Orders, Activities, AssignmentLines };

// The key of one change-log row. Assignment lines are keyed by order, line number and activity
// line: the ERP gives a removed line's number anew, and the removal from the one activity must
// not be overwritten by the insertion on another.
struct ChangeLogKey
{
    ChangeLogTable table = ChangeLogTable::Orders;
    QString orno;
    qint32 acln = 0;
    qint32 asln = 0;

    static ChangeLogKey Order(const QString &orno) { return {ChangeLogTable::Orders, orno, 0, 0}; }
    static ChangeLogKey Activity(const QString &orno, qint32 acln)
    {
        return {ChangeLogTable::Activities, orno, acln, 0};
    }
    static ChangeLogKey AssignmentLine(const QString &orno, qint32 asln, qint32 acln)
    {
        return {ChangeLogTable::AssignmentLines, orno, acln, asln};
    }
};

QString TableName(ChangeLogTable table);

// The UTC text "%Y-%m-%d %H:%M:%S" of a local date-time (read as local time, to the second).
QString UtcText(const core::OleDateTime &local);
// The change time of one write: the current local time as UTC text.
QString CurrentChangeTime();
// The change time as the dialect's date-time literal.
QString ChangeTimeLiteral(const SqlDialect &dialect, const QString &utcText);

// One statement that inserts the key's row or, when the key has one, replaces its time and
// action, so that two writers racing on one key never both insert it nor lose it. Type 1:
// INSERT ... ON CONFLICT; type 2: MERGE from dual.
QString Upsert(const SqlDialect &dialect, const ChangeLogKey &key, QChar action, const QString &utcText);

} // namespace changelogsql

} // namespace vuvidovur::database
