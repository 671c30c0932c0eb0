// The planned-activity and calendar loaders of CVuvidovurDb.

#include "vuvidovur/database/bindings.h"
#include "vuvidovur/database/plansql.h"
#include "vuvidovur/database/vuvidovurdb.h"
#include "vuvidovur/records/calendarline.h"
#include "vuvidovur/records/plannedactivity.h"
#include "vuvidovur/records/usersettings.h"

namespace vuvidovur::database {

using namespace records;

using core::OleDateTime;

// The settings and the period go into the SQL text built for the current dialect;
// PlannedActivity() tells LoadRecords how a row maps onto a record. The result is the one
// LoadRecords gives.
int CVuvidovurDb::LoadSPCPlans(const UserSettingsRec &settings, CPlannedActivityList &list, const OleDateTime &from,
                               const OleDateTime &to)
{
    return LoadRecords<PlannedActivityRec>(QStringLiteral("LoadSPCPlans"),
                                           plansql::SpcPlans(m_dialect, settings, from, to),
                                           bindings::PlannedActivity(), list);
}

// The calendar goes in as parameter 1, so the SQL text depends on the settings and the period
// alone. Lines are added to what the list already holds, and a calendar without lines still gives
// 1.
int CVuvidovurDb::LoadCalendarLines(const QString &calendar, const UserSettingsRec &settings, CCalendarLineList &list,
                                    const OleDateTime &from, const OleDateTime &to)
{
    return Guarded(QStringLiteral("LoadCalendarLines"), [&] {
        odbc::Statement &statement = Prepared(plansql::CalendarLines(m_dialect, settings, from, to));
        statement.bindText(1, calendar);
        odbc::Recordset recordset = statement.query();
        RowReader reader(recordset, bindings::CalendarLine());
        while (reader.next()) {
            // A new record for each row, because the previous one was moved into the list.
            CalendarLineRec line;
            line.FillFromBinding(reader.row());
            list.Add(std::move(line));
        }
        return 1;
    });
}

// Maps column 1 to the calendar in column 2. Entries already in the hash stay unless a row has the
// same key; of two rows with one key the later wins.
int CVuvidovurDb::LoadServiceCenterCalendars(QHash<QString, QString> &calendars)
{
    // "AB  " becomes "AB", and a text of blanks alone becomes empty, which the isEmpty test below
    // then skips.
    const auto withoutTrailingBlanks = [](QString text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    return Guarded(QStringLiteral("LoadServiceCenterCalendars"), [&] {
        odbc::Recordset recordset = Query(plansql::ServiceCenterCalendars());
        while (recordset.next()) {
            const QString calendar = withoutTrailingBlanks(recordset.text(2).value);
            if (!calendar.isEmpty())
                calendars.insert(withoutTrailingBlanks(recordset.text(1).value), calendar);
        }
        return 1;
    });
}

} // namespace vuvidovur::database
