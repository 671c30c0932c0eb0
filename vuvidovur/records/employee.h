#pragma once

#include "platform/odbc/boundrow.h"
#include "vuvidovur/records/recordlist.h"

#include <QString>

namespace vuvidovur::records {

// One engineer (tsmdm140) with his own calendar and that of his service centre.
struct EmployeeRec
{
    QString emno;
    QString dsca; // name
    QString cwoc;
    QString csar;
    QString frmn; // foreman
    double mpod = 0.0; // maximum overtime per day
    QString ccal; // the engineer's own calendar; empty when he has none
    QString serviceCenterCalendar; // tsmdm100.ccal of his service centre

    // A tsmdm140 row; the service-centre calendar comes from the column "scen_ccal" when
    // the loader joined tsmdm100, and is empty otherwise.
    void FillFromBinding(const odbc::BoundRow &row);
};

class CEmployeeList : public RecordList<EmployeeRec>
{
public:
    // Appends to out (not emptied first) every engineer whose own calendar, without
    // trailing blanks, equals the code without trailing blanks. Returns 0.
    int CollectByCalendar(const QString &calendar, CEmployeeList &out);
};

} // namespace vuvidovur::records
