#pragma once

#include "platform/dbschema/tables.h"
#include "platform/odbc/boundrow.h"

#include <string>
#include <string_view>

// Bound columns made from the table description: the column's kind and width as the planning
// database holds them, so the reading methods and the table scripts never disagree.
namespace vuvidovur::database::schemacolumns {

// How a described column is read: texts with their width, flags, integers (small codes too),
// doubles, date-times (days too); a time of day comes as its "HH:MM:SS" text.
odbc::FieldKind BoundKind(dbschema::Kind kind);

// The column `column` of `table` at `ordinal` (0: by name), bound under `name` (empty: the
// column's own name). A column the table does not have is a programming error (std::logic_error).
odbc::BoundColumn Bind(const dbschema::Table &table, std::string_view column, int ordinal = 0, std::string name = {});

} // namespace vuvidovur::database::schemacolumns
