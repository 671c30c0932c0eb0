/*
 * Copies bound rows into filters and their conditions; the filter name and the compared value are
 * read with textEvenIfTruncated, the numbers as integers.
 */
#include "vuvidovur/records/filter.h"

#include "vuvidovur/records/memberfields.h"

namespace vuvidovur::records {

void FilterRec::FillFromBinding(const odbc::BoundRow &row)
{
    cflt = row.integer("cflt");
    fltr = row.textEvenIfTruncated("fltr");
}

void FilterConditionRec::FillFromBinding(const odbc::BoundRow &row)
{
    using R = FilterConditionRec;
    FillMembers<R>(*this, row, {{"seqn", &R::seqn}, {"cfld", &R::cfld}, {"oper", &R::oper}});
    valu = row.textEvenIfTruncated("valu");
}

} // namespace vuvidovur::records
