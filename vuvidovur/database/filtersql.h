#pragma once

#include "platform/odbc/boundrow.h"
#include "vuvidovur/database/sqldialect.h"

#include <QString>

#include <memory>

namespace vuvidovur::records {
struct FilterConditionRec;
} // namespace vuvidovur::records

namespace vuvidovur::database {

// Statements of the list filters (Filters) and their conditions (FilterConditions). A builder
// whose statement would write a text longer than its column throws odbc::DbError.
namespace filtersql {

// The filters of a settings code and view type, by id.
QString Filters(const SqlDialect &dialect, const QString &code, int viewType);
const std::shared_ptr<const odbc::Binding> &FilterBinding();
QString Conditions(qint32 cflt);
const std::shared_ptr<const odbc::Binding> &ConditionBinding();

// The id of the filter of that name, settings code and view type.
QString FilterId(const SqlDialect &dialect, const QString &code, int viewType, const QString &name);
QString InsertFilter(const SqlDialect &dialect, const QString &code, int viewType, const QString &name);
QString RenameFilter(const SqlDialect &dialect, qint32 cflt, const QString &name);
QString DeleteFilter(qint32 cflt);
QString DeleteConditions(qint32 cflt);
QString InsertCondition(const SqlDialect &dialect, qint32 cflt, const records::FilterConditionRec &condition);

} // namespace filtersql

} // namespace vuvidovur::database
