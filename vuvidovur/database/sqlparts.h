#pragma once

#include "vuvidovur/database/sqldialect.h"

#include <QString>
#include <QStringList>

namespace vuvidovur::records {
struct UserSettingsRec;
} // namespace vuvidovur::records

namespace vuvidovur::database {

// Pieces that several loaders' statements share.
namespace sqlparts {

// The settings' selection texts, trimmed at both ends as every loader uses them.
QString Centres(const records::UserSettingsRec &settings);
QString Areas(const records::UserSettingsRec &settings);
QString Skills(const records::UserSettingsRec &settings);
QString Availability(const records::UserSettingsRec &settings);

// " AND <column> IN ('A','B')", or nothing for an empty selection.
QString InCondition(const QString &column, const QString &selection);

// The terms of the set order/activity status flags ("<column> = 5" ...), in the fixed order
// Free, Planned, Released, Completed, Costed, Canceled, Closed; empty when no flag is set.
QStringList StatusTerms(const records::UserSettingsRec &settings, const QString &column);
// " (" + terms joined by " OR " + " )", preceded by `opening` (" AND" or nothing).
QString StatusGroup(const QStringList &terms, const QString &opening = QStringLiteral(" AND"));

// A day window "column >= start day 00:00:00 / column <= end day 23:59:59", each end only
// when it is set. Type 1 compares the column with date-time literals; type 2 compares the
// column's TO_CHAR text with quoted texts.
QString DayWindow(const SqlDialect &dialect, const QString &column, const core::OleDateTime &from,
                  const core::OleDateTime &to);

// Each set end of the window as a date-time literal in both dialects.
QString LiteralWindow(const SqlDialect &dialect, const QString &column, const core::OleDateTime &from,
                      const core::OleDateTime &to);

// " AND (" + the conditions + ")"; nothing when the list is empty.
QString AndGroup(const QStringList &conditions);

} // namespace sqlparts

} // namespace vuvidovur::database
