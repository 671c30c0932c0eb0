#pragma once

#include "vuvidovur/database/sqldialect.h"

#include <QString>

namespace vuvidovur::database {

// Statements of the single-record lookups.
namespace lookupsql {

// Type 1: the object engineer's and the three configuration engineers' names (each '' when
// missing) of an order, by its first activity's object.
QString PreferredEngineersOfOrder(const SqlDialect &dialect, const QString &order);
// Type 1: the same four names for one activity, by its own object.
QString PreferredEngineersOfActivity(const SqlDialect &dialect, const QString &order, qint32 line);
QString ActivityLines(const SqlDialect &dialect, const QString &order);
// Empty when the skill selection (trimmed) is empty.
QString SkillCount(const SqlDialect &dialect, const QString &engineer, const QString &skills);
QString Order(const SqlDialect &dialect, const QString &order);
QString AssignedOrderDetails(const SqlDialect &dialect, const QString &order);
QString ObjectDescription(const SqlDialect &dialect, const QString &configuration, const QString &object,
                          qint32 sequence);
QString ConfigurationDescription(const SqlDialect &dialect, const QString &configuration);
// Every configuration's code and description (empty for none); every object's configuration,
// object, number and description.
QString ConfigurationDescriptions(const SqlDialect &dialect);
QString ObjectDescriptions();
QString ActivitySpecificEngineer(const SqlDialect &dialect, const QString &order, qint32 line);
QString EngineerOfOrder(const SqlDialect &dialect, const QString &order);
// Type 1 only: one activity with everything the board shows of it.
QString Activity(const SqlDialect &dialect, const QString &order, qint32 line);

} // namespace lookupsql

} // namespace vuvidovur::database
