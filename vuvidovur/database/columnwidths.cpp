/*
 * Looks up how many characters a described text column takes and refuses a set of column values
 * whose text would overrun it. CheckFits walks the values of one write, asks TextWidth for each
 * text's column and compares the character count with it. The first text that is too long ends the
 * walk with an exception, so it has to run before the statement is sent.
 */
#include "vuvidovur/database/columnwidths.h"

#include "platform/dbschema/tables.h"
#include "platform/odbc/dberror.h"
#include "platform/odbc/textlength.h"
#include "vuvidovur/database/columnvalues.h"

#include <stdexcept>
#include <string>

namespace vuvidovur::database {

namespace columnwidths {

int TextWidth(const QString &table, const QString &column)
{
    const std::string tableName = table.toLower().toStdString();
    const std::string columnName = column.toLower().toStdString();
    if (const dbschema::Table *described = dbschema::FindTable(tableName))
        if (const dbschema::Column *found = described->find(columnName))
            if (found->kind == dbschema::Kind::Text || found->kind == dbschema::Kind::FixedText)
                return found->width;
    throw std::out_of_range("No width is known for the text column " + table.toStdString() + "."
                            + column.toStdString());
}

void CheckFits(const QString &table, const ColumnValues &values)
{
    for (const ColumnValue &value : values.Values()) {
        // Values that carry no text are skipped, because TextWidth throws for a column that is not
        // a described text.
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

} // namespace vuvidovur::database
