#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/database/sqldialect.h"

#include <QString>

namespace vuvidovur::database {

// Statements of the change-log tables tssoc200_audit, tssoc210_audit and tssoc206_audit: one
// row per key holding its latest change, with the time of that change in UTC.
namespace changelogsql {

enum class ChangeLogTable { Orders, Activities, AssignmentLines };

// The key of one change-log row. Assignment lines are keyed by order and line number; their
// activity line is stored with the row (it may change when a line moves to another activity).
struct ChangeLogKey
{
    ChangeLogTable table = ChangeLogTable::Orders;
    QString orno;
    qint32 acln = 0;
    qint32 asln = 0;

    static ChangeLogKey Order(const QString &orno) { return {ChangeLogTable::Orders, orno, 0, 0}; }
    static ChangeLogKey Activity(const QString &orno, qint32 acln) { return {ChangeLogTable::Activities, orno, acln, 0}; }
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

// Type 1: one statement that inserts the key's row or, when the key has one, replaces its time,
// action (and, for assignment lines, activity line). Safe when two writers race on one key.
QString Upsert(const SqlDialect &dialect, const ChangeLogKey &key, QChar action, const QString &utcText);

// Type 2, read-then-write: the lookup of the key's row, the UPDATE of an existing row and the
// INSERT of a new one. `withActivityLine` false keys an assignment line by order and line
// number only (the engineer write, where the line may have moved to another activity).
QString Lookup(const SqlDialect &dialect, const ChangeLogKey &key, bool withActivityLine = true);
QString UpdateExisting(const SqlDialect &dialect, const ChangeLogKey &key, QChar action, const QString &utcText,
                       bool withActivityLine = true);
QString InsertNew(const SqlDialect &dialect, const ChangeLogKey &key, QChar action, const QString &utcText);

} // namespace changelogsql

} // namespace vuvidovur::database
