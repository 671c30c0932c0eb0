#pragma once

#include "vuvidovur/database/sqldialect.h"

#include <QString>

namespace vuvidovur::records {
struct ActivityRec;
struct PlannedActivityRec;
struct ServiceOrderRec;
} // namespace vuvidovur::records

namespace vuvidovur::database {

// Statements of the planning writes: orders, activities, planned activities and assignment
// lines. The same text serves both database types; only the literals differ. A builder whose
// statement would write a text longer than its column throws odbc::DbError naming the column.
namespace writesql {

// UPDATE of the order's 22 planning columns, by order number.
QString OrderUpdate(const SqlDialect &dialect, const records::ServiceOrderRec &order);
// UPDATE of the order's interrupted flag alone.
QString InterruptUpdate(const SqlDialect &dialect, const QString &orno, int interrupted);
// The order number of the order's row, when it exists.
QString OrderRow(const SqlDialect &dialect, const QString &orno);
// UPDATE of the activity's 26 columns, by order and activity line.
QString ActivityUpdate(const SqlDialect &dialect, const records::ActivityRec &activity);
// UPDATE of the activity's status and its earliest start, planned start and finish and latest
// finish, by order and activity line.
QString ActivityStatusAndTimesUpdate(const SqlDialect &dialect, const records::ActivityRec &activity);
// All columns of one activity row, by order and activity line.
QString ActivityRow(const SqlDialect &dialect, const QString &orno, qint32 acln);
// An UPDATE that writes the order's (activity's) key over itself: inside a transaction it holds
// the row, so that other writers of it wait for the transaction's end. 0 rows: the row is gone.
QString OrderHold(const SqlDialect &dialect, const QString &orno);
QString ActivityHold(const SqlDialect &dialect, const QString &orno, qint32 acln);

// A change made on a record as read earlier: the UPDATE of only those of the 22 (order) or 26
// (activity) columns whose written value differs from the one read, on the condition that
// each of them still holds the value read (compare-and-set: 0 rows changed means another
// writer changed one of them since, or the row is gone). The planned start and finish count
// as one change: when either differs, both are set and compared. The empty text when no
// column differs.
QString OrderChange(const SqlDialect &dialect, const records::ServiceOrderRec &order,
                    const records::ServiceOrderRec &asRead);
QString ActivityChange(const SqlDialect &dialect, const records::ActivityRec &activity,
                       const records::ActivityRec &asRead);
// Whether the activity's own planned start or finish would be written otherwise than read.
bool PlannedTimesChanged(const SqlDialect &dialect, const records::ActivityRec &activity,
                         const records::ActivityRec &asRead);

// The condition that a column still holds a value as the record fills read it: a NULL reads
// as the empty text, 0, flag 0 or a null date; a flag reads as 1 for any value but 0; a
// number matches within 1e-12 of its size; a date-time matches within its second.
QString StillAsRead(const SqlDialect &dialect, const QString &column, const QString &value);
QString StillAsRead(const SqlDialect &dialect, const QString &column, qint32 value);
QString StillAsRead(const SqlDialect &dialect, const QString &column, double value);
QString StillAsRead(const SqlDialect &dialect, const QString &column, quint8 flag);
QString StillAsRead(const SqlDialect &dialect, const QString &column, const core::OleDateTime &value);

// tsspc200: the planned activity's row, and the UPDATE of its 19 columns, by ccfg, crac, aseq.
QString PlannedActivityRow(const SqlDialect &dialect, const records::PlannedActivityRec &plan);
QString PlannedActivityUpdate(const SqlDialect &dialect, const records::PlannedActivityRec &plan);

// Assignment lines (tssoc206) of one activity: the first line's number; the UPDATE of every
// line's planned start and finish (the record's assignment times); the keys of those lines.
QString AssignmentLineNumber(const SqlDialect &dialect, const QString &orno, qint32 acln);
QString AssignmentTimesUpdate(const SqlDialect &dialect, const records::ActivityRec &activity);
QString AssignmentLineKeys(const SqlDialect &dialect, const QString &orno, qint32 acln);

// One whole line from the record's assignment members: UPDATE by order, activity line and
// line number, and the INSERT of all 13 columns.
QString AssignmentLineUpdate(const SqlDialect &dialect, const records::ActivityRec &line);
QString AssignmentLineInsert(const SqlDialect &dialect, const records::ActivityRec &line);
// A line named by order and line number: set its engineer and activity line; insert it with
// the activity's planned start and finish (NULL when not known).
QString AssignmentEngineerUpdate(const SqlDialect &dialect, const QString &orno, qint32 asln, qint32 acln,
                                 const QString &emno);
QString AssignmentEngineerInsert(const SqlDialect &dialect, const QString &orno, qint32 asln, qint32 acln,
                                 const QString &emno, const core::OleDateTime &pstm, const core::OleDateTime &pftm);
// One line, by order, activity line and line number.
QString AssignmentLineDelete(const SqlDialect &dialect, const records::ActivityRec &line);

// The lines of an order (activity line 0 or less) or of one of its activities, optionally of
// one engineer only: the condition, the SELECT of their keys and their DELETE.
QString OrderLinesCondition(const SqlDialect &dialect, const QString &orno, qint32 acln);
QString EngineerLinesCondition(const SqlDialect &dialect, const QString &orno, qint32 acln, const QString &emno);
// The line of that number while it belongs to another activity than `acln`: a line number
// the ERP gave anew.
QString LineOnOtherActivityCondition(const SqlDialect &dialect, const QString &orno, qint32 asln, qint32 acln);
QString AssignmentLinesKeys(const QString &condition);
QString AssignmentLinesDelete(const QString &condition);

} // namespace writesql

} // namespace vuvidovur::database
