#pragma once

#include "vuvidovur/database/sqldialect.h"

#include <QString>

namespace vuvidovur::records {
struct UserSettingsRec;
} // namespace vuvidovur::records

namespace vuvidovur::database {

// Statements of the planned-activity and calendar loaders. The plan statements are empty
// when no plan-state flag is set: the loader then runs nothing.
namespace plansql {

QString SpcPlans(const SqlDialect &dialect, const records::UserSettingsRec &settings, const core::OleDateTime &from,
                 const core::OleDateTime &to);
QString SpcPlansByObjects(const SqlDialect &dialect, const records::UserSettingsRec &settings,
                          const QString &configuration, const core::OleDateTime &from, const core::OleDateTime &to);
// The lines of one calendar, its code the statement's parameter: run for calendar after calendar.
QString CalendarLines(const SqlDialect &dialect, const records::UserSettingsRec &settings,
                      const core::OleDateTime &from, const core::OleDateTime &to);
// Each service centre's code and calendar.
QString ServiceCenterCalendars();

} // namespace plansql

} // namespace vuvidovur::database
