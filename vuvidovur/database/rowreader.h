#pragma once

#include "platform/odbc/boundrow.h"
#include "platform/odbc/recordset.h"

#include <QSet>

#include <memory>
#include <vector>

namespace vuvidovur::database {

// Copies the rows of a forward-only recordset into one BoundRow, column by column, by the
// reading method's binding. The binding's ordinals say where each column stands in the result:
//   > 0  its 1-based position;
//   < 0  its position counted back from the last column (-1 is the last), for the computed
//        columns that joined statements append after one or more "table.*" lists;
//   = 0  the first result column whose name equals the binding's name (ignoring case).
// Positions are resolved once, after the statement ran; a name the result lacks is a database
// error (DbError), as a misspelt column is in the statement itself.
//
// Texts repeat down the columns of a view's rows (codes, names and addresses of tens of thousands
// of rows): a text met before in its column is handed out as the string read first, so that the
// records of one read hold each distinct text of a column once instead of once per row.
class RowReader
{
public:
    RowReader(odbc::Recordset &recordset, std::shared_ptr<const odbc::Binding> binding);

    // Moves to the next row and copies it; false after the last row.
    bool next();
    const odbc::BoundRow &row() const { return m_row; }

private:
    void copyColumn(int index);
    void shareRepeatedText(int index, QString &text);

    odbc::Recordset &m_recordset;
    odbc::BoundRow m_row;
    std::vector<int> m_positions;
    std::vector<QSet<QString>> m_textsSeen; // per column of the binding
};

} // namespace vuvidovur::database
