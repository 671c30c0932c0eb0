#pragma once

#include "platform/odbc/boundrow.h"
#include "vuvidovur/database/sqldialect.h"

#include <QString>

#include <memory>

namespace vuvidovur::records {
struct UserSettingsRec;
} // namespace vuvidovur::records

namespace vuvidovur::database {

// Statements of the settings tables tsvtx001, tsvtx002 and tsvtx003: one row per settings code
// in each, with the columns in the tables' physical order.
namespace settingssql {

constexpr int kTableCount = 3;
QString TableName(int table);

QString CodeList();
// The joined row of the three tables for one code.
QString Details(const QString &code);
// The 87 columns of the joined row (the key once), bound by name.
const std::shared_ptr<const odbc::Binding> &DetailsBinding();
const std::shared_ptr<const odbc::Binding> &CodeListBinding();
// The time-of-day columns tost and toet come as texts "HH:MM:SS": a time on day 0 (30 December
// 1899), or a null value for a text that holds no time.
core::OleDateTime TimeOfDay(const QString &text);
void FillTimesOfDay(records::UserSettingsRec &settings, const odbc::BoundRow &row);

// The INSERT of the record's row into table 0, 1 or 2 (all columns, texts as given) and the
// UPDATE of its non-key columns (texts that are kept as a blank when empty lose their trailing
// blanks).
QString Insert(const SqlDialect &dialect, const records::UserSettingsRec &settings, int table);
QString Update(const SqlDialect &dialect, const records::UserSettingsRec &settings, int table);
// The six tooltip-field columns of tsvtx002.
QString UpdateTooltipFields(const SqlDialect &dialect, const records::UserSettingsRec &settings);
QString Delete(const SqlDialect &dialect, const QString &code, int table);

} // namespace settingssql

} // namespace vuvidovur::database
