#pragma once

#include "vuvidovur/records/recordlist.h"

#include <QString>

namespace vuvidovur::records {

// One assignment line as the ERP returns it when the engineers of an order are read.
struct AssignmentRec
{
    QString orno;
    qint32 asln = 0; // assignment line number
    qint32 acln = 0; // activity line
    QString emno; // engineer

    // Fields orno, asln, emno, acln; a blank text changes nothing. False, nothing changed, for a
    // record holding a number a field cannot hold.
    bool Parse(const QString &text);
};

using CAssignmentList = RecordList<AssignmentRec>;

} // namespace vuvidovur::records
