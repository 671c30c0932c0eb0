#include "vuvidovur/database/columnwidths.h"

#include "platform/odbc/dberror.h"
#include "platform/odbc/textlength.h"
#include "vuvidovur/database/bindings.h"
#include "vuvidovur/database/columnvalues.h"
#include "vuvidovur/database/filtersql.h"
#include "vuvidovur/database/settingssql.h"

#include <stdexcept>
#include <string>

namespace columnwidths {

namespace {

// Where the bindings of the reading methods describe a table's texts (their names are in lower
// case).
const odbc::Binding *TableBinding(const std::string &table)
{
    const struct
    {
        const char *table;
        const bindings::BindingPtr &binding;
    } tables[] = {{"tssoc200", bindings::OrderPlain()},
                  {"tssoc210", bindings::ActivityPlain()},
                  {"tsspc200", bindings::PlannedActivity()},
                  {"tsvtx001", settingssql::DetailsBinding()},
                  {"tsvtx002", settingssql::DetailsBinding()},
                  {"tsvtx003", settingssql::DetailsBinding()},
                  {"filters", filtersql::FilterBinding()},
                  {"filterconditions", filtersql::ConditionBinding()}};
    for (const auto &entry : tables)
        if (table == entry.table)
            return entry.binding.get();
    return nullptr;
}

// Columns that no reading binding holds but that carry the same codes as one that does: the
// order and engineer numbers of assignment lines and change-log rows, and the settings code
// that owns a filter.
std::pair<std::string, std::string> SameCodesAs(const std::string &table, const std::string &column)
{
    const bool changeLog = table == "tssoc200_audit" || table == "tssoc210_audit" || table == "tssoc206_audit";
    if ((changeLog || table == "tssoc206") && column == "orno")
        return {"tssoc200", "orno"};
    if (table == "tssoc206" && column == "emno")
        return {"tssoc200", "emno"};
    if (table == "filters" && column == "seco")
        return {"tsvtx001", "seco"};
    return {table, column};
}

} // namespace

int TextWidth(const QString &table, const QString &column)
{
    const auto [described, name] = SameCodesAs(table.toLower().toStdString(), column.toLower().toStdString());
    if (const odbc::Binding *binding = TableBinding(described))
        for (const odbc::BoundColumn &bound : binding->columns())
            if (bound.kind == odbc::FieldKind::Text && bound.name == name)
                return bound.width;
    throw std::out_of_range("No width is known for the text column " + table.toStdString() + "."
                            + column.toStdString());
}

void CheckFits(const QString &table, const ColumnValues &values)
{
    for (const ColumnValue &value : values.Values()) {
        if (!value.text)
            continue;
        const int width = TextWidth(table, value.column);
        const int length = odbc::characterCount(*value.text);
        if (length > width)
            throw odbc::DbError(QStringLiteral("The text for %1.%2 holds %3 characters; the column takes %4")
                                    .arg(table, value.column)
                                    .arg(length)
                                    .arg(width));
    }
}

} // namespace columnwidths
