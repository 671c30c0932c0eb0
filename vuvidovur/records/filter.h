#pragma once

#include "platform/odbc/boundrow.h"
#include "vuvidovur/records/recordlist.h"

#include <QString>

namespace vuvidovur::records {

// A named list filter (Filters). The records only hold, store and load the filters; the
// filter editor and evaluator give the field numbers and comparisons their meaning.
struct FilterRec
{
    qint32 reserved = 0; // no fill sets it
    qint32 cflt = 0; // filter id
    QString fltr; // filter name

    void FillFromBinding(const odbc::BoundRow &row);
};

using CFilterList = RecordList<FilterRec>;

// One condition of a filter (FilterConditions).
struct FilterConditionRec
{
    qint32 seqn = 0; // position of the condition in its filter
    qint32 cfld = 0; // the list field tested
    qint32 oper = 0; // the comparison
    QString valu; // the value compared with

    void FillFromBinding(const odbc::BoundRow &row);
};

using CFilterConditionList = RecordList<FilterConditionRec>;

} // namespace vuvidovur::records
