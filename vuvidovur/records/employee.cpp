/*
 * Fills engineer records from bound rows and picks engineers out of a list by their own calendar.
 * The service centre's calendar is loaded beside it but plays no part in that selection.
 */
#include "vuvidovur/records/employee.h"

#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/joinedcolumns.h"
#include "vuvidovur/records/memberfields.h"

#include <algorithm>

namespace vuvidovur::records {

using R = EmployeeRec;

void EmployeeRec::FillFromBinding(const odbc::BoundRow &row)
{
    FillMembers<R>(*this, row,
                   {{"emno", &R::emno},
                    {"dsca", &R::dsca},
                    {"cwoc", &R::cwoc},
                    {"csar", &R::csar},
                    {"frmn", &R::frmn},
                    {"mpod", &R::mpod},
                    {"ccal", &R::ccal}});
    const bool joinedServiceCenter =
        row.binding().columns().end()
        != std::find_if(row.binding().columns().begin(), row.binding().columns().end(),
                        [](const odbc::BoundColumn &c) { return c.name == joined::kServiceCenterCalendar; });
    // Assigned in both cases, so a record filled again from a row without the join does not keep
    // an earlier calendar.
    serviceCenterCalendar = joinedServiceCenter ? row.text(joined::kServiceCenterCalendar) : QString();
}

int CEmployeeList::CollectByCalendar(const QString &calendar, CEmployeeList &out)
{
    // Trimmed once before the loop; a blank code becomes empty and so collects the engineers who
    // have no calendar of their own.
    const QString code = TrimTrailingBlanks(calendar);
    for (const R *engineer = ListCursorFirstInPlace(); engineer; engineer = ListCursorNextInPlace())
        if (TrimTrailingBlanks(engineer->ccal) == code)
            out.Add(*engineer);
    return 0;
}

} // namespace vuvidovur::records
