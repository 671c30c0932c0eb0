// The loaders of one configuration's rows (the by-objects views) of CVuvidovurDb.

#include "vuvidovur/database/bindings.h"
#include "vuvidovur/database/ordersql.h"
#include "vuvidovur/database/plansql.h"
#include "vuvidovur/database/vuvidovurdb.h"

namespace vuvidovur::database {

using namespace records;

using core::OleDateTime;

// Appends the activities of one configuration to `list`, neither clearing it nor looking for
// duplicates. On type 1 the query already joins the order, object and address columns, so one fill
// completes the record. On type 2 the row holds tssoc210 columns alone and GetRemainingActyFields
// completes each record in turn.
int CVuvidovurDb::LoadServiceActivitiesByObjects(const UserSettingsRec &settings, const ConfigurationRec &configuration,
                                                 CActivityList &list, const OleDateTime &from, const OleDateTime &to)
{
    return Guarded(QStringLiteral("LoadServiceActivitiesByObjects"), [&] {
        const QString sql = ordersql::ServiceActivitiesByObjects(m_dialect, settings, configuration.ccfg, from, to);
        // No status flag is set, so nothing is read. The result is still 1, as after a read, and
        // `list` stays as it was.
        if (sql.isEmpty())
            return 1;
        const bool joined = m_dialect.isSqlServer();
        // The binding has to follow the same dialect test as the statement, because the two
        // dialects select different columns.
        ReadRows(sql, joined ? bindings::ActivityByObjects() : bindings::ActivityPlain(),
                 [&](const odbc::BoundRow &row) {
                     ActivityRec activity;
                     if (joined) {
                         activity.FillFromObjectBinding(row);
                     } else {
                         activity.FillFromBinding(row);
                         GetRemainingActyFields(activity, PartialCompletion);
                     }
                     list.Add(std::move(activity));
                 });
        return 1;
    });
}

int CVuvidovurDb::LoadSPCPlansByObjects(const UserSettingsRec &settings, const ConfigurationRec &configuration,
                                        CPlannedActivityList &list, const OleDateTime &from, const OleDateTime &to)
{
    // The statement text is built before LoadRecords is entered, and one binding serves both
    // dialects.
    return LoadRecords<PlannedActivityRec>(
        QStringLiteral("LoadSPCPlansByObjects"),
        plansql::SpcPlansByObjects(m_dialect, settings, configuration.ccfg, from, to), bindings::PlannedActivity(),
        list);
}

} // namespace vuvidovur::database
