#pragma once

#include "platform/dbschema/tables.h"

#include <QString>

// The mirrored ERP tables as the server and the data copy number them. The same ids name a table
// in the copy requests of the planning boards, the server's console and schedules, and the
// argument text of a data-copy run: 1..19 the mirrored tables, 98 one calendar and 99 the
// calendar of one engineer. Both calendar requests copy into tcccp030, the table of id 18.
namespace dbschema {

constexpr int kFirstTableId = 1;
constexpr int kLastTableId = 19;
constexpr int kCalendarsTableId = 18;
constexpr int kCalendarTableId = 98;
constexpr int kEmployeeCalendarTableId = 99;

bool IsValidTableId(int tableId);
bool IsCalendarRequestId(int tableId);

// The table that a copy of the id writes: 1..19, 98 or 99; nullptr for any other id.
const Table *CopiedTable(int tableId);
// Code of the table a copy of the id writes; empty for an id that names none.
QString TableCodeFromId(int tableId);
// Description of that table ("Calendars" for 98 and 99); empty for an id that names none.
QString TableDescriptionFromId(int tableId);
// Id 1..19 of a table code by exact, case-sensitive comparison; 0 for any other text.
int TableIdFromCode(const QString &code);

} // namespace dbschema
