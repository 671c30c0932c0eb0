#pragma once

#include "vuvidovur/database/sqldialect.h"

#include <QString>

struct ActivityRec;
struct PlannedActivityRec;
struct ServiceOrderRec;

// Statements of the planning writes: orders, activities, planned activities and assignment
// lines. The same text serves both database types; only the literals differ.
namespace writesql {

// UPDATE of the order's 22 planning columns, by order number.
QString OrderUpdate(const SqlDialect &dialect, const ServiceOrderRec &order);
// UPDATE of the order's interrupted flag alone.
QString InterruptUpdate(const SqlDialect &dialect, const QString &orno, int interrupted);
// UPDATE of the activity's 26 columns, by order and activity line.
QString ActivityUpdate(const SqlDialect &dialect, const ActivityRec &activity);
// All columns of one activity row, by order and activity line.
QString ActivityRow(const SqlDialect &dialect, const QString &orno, qint32 acln);
// tsspc200: the planned activity's row, and the UPDATE of its 19 columns, by ccfg, crac, aseq.
QString PlannedActivityRow(const SqlDialect &dialect, const PlannedActivityRec &plan);
QString PlannedActivityUpdate(const SqlDialect &dialect, const PlannedActivityRec &plan);

// Assignment lines (tssoc206) of one activity: the first line's number; the UPDATE of every
// line's planned start and finish (the record's assignment times); the keys of those lines.
QString AssignmentLineNumber(const SqlDialect &dialect, const QString &orno, qint32 acln);
QString AssignmentTimesUpdate(const SqlDialect &dialect, const ActivityRec &activity);
QString AssignmentLineKeys(const SqlDialect &dialect, const QString &orno, qint32 acln);

// One whole line from the record's assignment members: UPDATE by order, activity line and
// line number, and the INSERT of all 13 columns.
QString AssignmentLineUpdate(const SqlDialect &dialect, const ActivityRec &line);
QString AssignmentLineInsert(const SqlDialect &dialect, const ActivityRec &line);
// A line named by order and line number: set its engineer and activity line; insert it with
// the activity's planned start and finish (NULL when not known).
QString AssignmentEngineerUpdate(const SqlDialect &dialect, const QString &orno, qint32 asln, qint32 acln,
                                 const QString &emno);
QString AssignmentEngineerInsert(const SqlDialect &dialect, const QString &orno, qint32 asln, qint32 acln,
                                 const QString &emno, const odbc::OleDateTime &pstm, const odbc::OleDateTime &pftm);
// One line, by order, activity line and line number.
QString AssignmentLineDelete(const SqlDialect &dialect, const ActivityRec &line);

// The lines of an order (activity line 0 or less) or of one of its activities, optionally of
// one engineer only: the condition, the SELECT of their keys and their DELETE.
QString OrderLinesCondition(const SqlDialect &dialect, const QString &orno, qint32 acln);
QString EngineerLinesCondition(const SqlDialect &dialect, const QString &orno, qint32 acln, const QString &emno);
QString AssignmentLinesKeys(const QString &condition);
QString AssignmentLinesDelete(const QString &condition);

} // namespace writesql
