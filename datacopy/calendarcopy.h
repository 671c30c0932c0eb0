#pragma once

#include "datacopy/copycontext.h"

namespace datacopy {

// The calendar lines of tcccp030: only the calendars the planning database uses (those
// of engineers and service centres), only from the horizon of VTX_CAL.INI on, fetched in
// batches of 750 continued by call id. A calendar is replaced as a whole by the changed
// copy and by the copies of one calendar.
void CopyCalendars(CopyContext &context, int method); // table id 18
void CopyOneCalendar(CopyContext &context, const QString &code); // id 98
void CopyEmployeeCalendar(CopyContext &context, const QString &engineer); // id 99

inline constexpr int kCalendarBatchSize = 750;

// The distinct non-empty calendar codes of the engineers and service centres, ascending.
// A failure is raised: an empty list read from a failing query would copy nothing and
// report success.
QStringList EmployeeCalendarList(CopyDatabase &db, int platform);

} // namespace datacopy
