// The planned-activity and calendar loaders of CVuvidovurDb.

#include "vuvidovur/database/bindings.h"
#include "vuvidovur/database/plansql.h"
#include "vuvidovur/database/vuvidovurdb.h"
#include "vuvidovur/records/calendarline.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/usersettings.h"

using odbc::OleDateTime;

int CVuvidovurDb::LoadSPCPlans(const UserSettingsRec &settings, CPlannedActivityList &list, const OleDateTime &from,
                               const OleDateTime &to)
{
    return Guarded(QStringLiteral("LoadSPCPlans"), [&] {
        const QString sql = plansql::SpcPlans(m_dialect, settings, from, to);
        if (sql.isEmpty())
            return 1;
        ReadRows(sql, bindings::PlannedActivity(), [&](const odbc::BoundRow &row) {
            PlannedActivityRec plan;
            plan.FillFromBinding(row);
            list.Add(plan);
        });
        return 1;
    });
}

int CVuvidovurDb::LoadCalendarLines(const QString &calendar, const UserSettingsRec &settings, CCalendarLineList &list,
                                    const OleDateTime &from, const OleDateTime &to)
{
    return Guarded(QStringLiteral("LoadCalendarLines"), [&] {
        ReadRows(plansql::CalendarLines(m_dialect, calendar, settings, from, to), bindings::CalendarLine(),
                 [&](const odbc::BoundRow &row) {
                     CalendarLineRec line;
                     line.FillFromBinding(row);
                     list.Add(line);
                 });
        return 1;
    });
}
