/*
 * Turns a described table column into a bound column for reading: Bind looks the column up and
 * takes its width, and BoundKind chooses how its values are read.
 */
#include "vuvidovur/database/schemacolumns.h"

namespace vuvidovur::database::schemacolumns {

odbc::FieldKind BoundKind(dbschema::Kind kind)
{
    using K = odbc::FieldKind;
    switch (kind) {
    case dbschema::Kind::Text:
    case dbschema::Kind::FixedText:
    case dbschema::Kind::TimeOfDay: return K::Text;
    case dbschema::Kind::Flag: return K::Flag;
    case dbschema::Kind::SmallInt:
    case dbschema::Kind::Integer: return K::Integer;
    case dbschema::Kind::Double: return K::Double;
    case dbschema::Kind::DateTime:
    case dbschema::Kind::Date: return K::DateTime;
    }
    // A kind without a case above is read as text.
    return K::Text;
}

odbc::BoundColumn Bind(const dbschema::Table &table, std::string_view column, int ordinal, std::string name)
{
    const dbschema::Column &described = table.column(column);
    // An empty name falls back to the column's own.
    return {name.empty() ? std::string(column) : std::move(name), ordinal, BoundKind(described.kind), described.width};
}

} // namespace vuvidovur::database::schemacolumns
