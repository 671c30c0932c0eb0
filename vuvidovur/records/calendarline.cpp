/*
 * Fills an availability period from a database row by column name.
 */
#include "vuvidovur/records/calendarline.h"

#include "vuvidovur/records/memberfields.h"

namespace vuvidovur::records {

void CalendarLineRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = CalendarLineRec;
    FillMembers<R>(*this, row, {{"ccal", &R::ccal}, {"ract", &R::ract}, {"ustm", &R::ustm}, {"uftm", &R::uftm}});
    // Only NULL gets the substitute; otherwise the column's text is taken.
    ahrs = row.status("ahrs") == odbc::FieldStatus::Null ? QStringLiteral("0 hrs") : row.text("ahrs");
}

} // namespace vuvidovur::records
