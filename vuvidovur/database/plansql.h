#pragma once

#include "vuvidovur/database/sqldialect.h"

#include <QString>

struct UserSettingsRec;

// Statements of the planned-activity and calendar loaders. The plan statements are empty
// when no plan-state flag is set: the loader then runs nothing.
namespace plansql {

QString SpcPlans(const SqlDialect &dialect, const UserSettingsRec &settings, const odbc::OleDateTime &from,
                 const odbc::OleDateTime &to);
QString SpcPlansByObjects(const SqlDialect &dialect, const UserSettingsRec &settings, const QString &configuration,
                          const odbc::OleDateTime &from, const odbc::OleDateTime &to);
QString CalendarLines(const SqlDialect &dialect, const QString &calendar, const UserSettingsRec &settings,
                      const odbc::OleDateTime &from, const odbc::OleDateTime &to);

} // namespace plansql
