// The engineer loaders of CVuvidovurDb.

#include "vuvidovur/database/bindings.h"
#include "vuvidovur/database/referencesql.h"
#include "vuvidovur/database/sqlparts.h"
#include "vuvidovur/database/vuvidovurdb.h"

namespace vuvidovur::database {

using namespace records;

using core::OleDateTime;

// Appends the engineers of the settings and time window to the list without clearing it first, so
// a caller that wants a fresh list empties it beforehand.
int CVuvidovurDb::LaodServiceEmployees(const UserSettingsRec &settings, CEmployeeList &list,
                                       const OleDateTime &windowStart, const OleDateTime &windowEnd)
{
    return Guarded(QStringLiteral("LaodServiceEmployees"), [&] {
        // The binding has to fit the columns that the statement returns for these settings, so the
        // variant with the centre calendar is taken only when the settings give an availability
        // part.
        const bool withCentreCalendar = !sqlparts::Availability(settings).isEmpty();
        ReadRows(referencesql::ServiceEmployees(m_dialect, settings, windowStart, windowEnd),
                 withCentreCalendar ? bindings::EngineerWithCentreCalendar() : bindings::Engineer(),
                 [&](const odbc::BoundRow &row) {
                     EmployeeRec engineer;
                     engineer.FillFromBinding(row);
                     list.Add(std::move(engineer));
                 });
        return 1;
    });
}

// Appends one centre per row to what the list already holds; an order without rows adds nothing
// and still returns 1.
int CVuvidovurDb::LoadServiceCentersofEngineers(QStringList &centres, const QString &order)
{
    return Guarded(QStringLiteral("LoadServiceCentersofEngineers"), [&] {
        odbc::Recordset recordset = Query(referencesql::ServiceCentersOfEngineers(m_dialect, order));
        while (recordset.next())
            centres << recordset.text(1, 6).value;
        return 1;
    });
}

} // namespace vuvidovur::database
