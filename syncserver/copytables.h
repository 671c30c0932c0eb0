#pragma once

#include <QString>

namespace syncserver {

// Copy table ids shared by the copy interface, the console, the schedules and the
// argument text of a data-copy run: 1..19 name the mirrored ERP tables, 98 one
// calendar and 99 the calendar of one engineer.
constexpr int kFirstTableId = 1;
constexpr int kLastTableId = 19;
constexpr int kCalendarTableId = 98;
constexpr int kEmployeeCalendarTableId = 99;

bool IsValidTableId(int tableId);
bool IsCalendarRequestId(int tableId);

// Code of a table id 1..19, 98 or 99 (the calendars share tcccp030); empty otherwise.
QString TableCodeFromId(int tableId);
// Description of a table id 1..19; empty otherwise.
QString TableDescriptionFromId(int tableId);
// Id 1..19 of a table code by exact, case-sensitive comparison; 0 for any other text.
int TableIdFromCode(const QString &code);

} // namespace syncserver
