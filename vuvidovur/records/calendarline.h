#pragma once

#include "platform/core/oledatetime.h"
#include "platform/odbc/boundrow.h"
#include "vuvidovur/records/recordlist.h"

#include <QString>

namespace vuvidovur::records {

// One availability period of a calendar (tcccp030).
struct CalendarLineRec
{
    QString ccal;
    QString ract; // availability type
    core::OleDateTime ustm;
    core::OleDateTime uftm;
    QString ahrs; // available hours as text

    // Columns ccal, ract, ustm, uftm, ahrs; a NULL ahrs reads "0 hrs".
    void FillFromBinding(const odbc::BoundRow &row);
};

using CCalendarLineList = RecordList<CalendarLineRec>;

} // namespace vuvidovur::records
