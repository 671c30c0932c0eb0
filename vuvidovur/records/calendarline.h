#pragma once

#include "platform/odbc/boundrow.h"
#include "platform/odbc/oledatetime.h"
#include "vuvidovur/records/recordlist.h"

#include <QString>

// One availability period of a calendar (tcccp030).
struct CalendarLineRec
{
    QString ccal;
    QString ract; // availability type
    odbc::OleDateTime ustm;
    odbc::OleDateTime uftm;
    QString ahrs; // available hours as text

    // Columns ccal, ract, ustm, uftm, ahrs; a NULL ahrs reads "0 hrs".
    void FillFromBinding(const odbc::BoundRow &row);
};

using CCalendarLineList = RecordList<CalendarLineRec>;
