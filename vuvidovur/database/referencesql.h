#pragma once

#include "vuvidovur/database/sqldialect.h"

#include <QString>

namespace vuvidovur::records {
struct UserSettingsRec;
} // namespace vuvidovur::records

namespace vuvidovur::database {

// Statements of the reference-data loaders.
namespace referencesql {

QString ServiceTypes();
QString PriorityTimeScales();
QString ResponseTimes();
QString Skills();
QString AvailabilityTypes(const SqlDialect &dialect);
QString Configurations(const records::UserSettingsRec &settings);
QString Objects(const SqlDialect &dialect, const QString &configuration);
QString ServiceCenters();
QString ServiceAreas();
QString ServiceCentersOfEngineers(const SqlDialect &dialect, const QString &order);
// The engineers of the selected centres, areas and skills with, when availability types are
// selected, a calendar line of those types in the window (own calendar, else the centre's).
QString ServiceEmployees(const SqlDialect &dialect, const records::UserSettingsRec &settings,
                         const core::OleDateTime &windowStart, const core::OleDateTime &windowEnd);

} // namespace referencesql

} // namespace vuvidovur::database
