#pragma once

#include <QString>

namespace odbc {

// The database engines a connection can reach.
enum class Engine { SQLite, PostgreSQL };

// Rewrites SQL text written in the T-SQL dialect (database type 1) for `engine`, the way an ODBC
// driver would, touching nothing inside string literals, quoted identifiers or comments:
//  - N'text' loses its N prefix;
//  - ODBC escapes {ts '...'}, {d '...'}, {t '...'} (any case, any blanks) become the engine's
//    literals; a date-only value means midnight, so {d '2004-01-02'} equals the date-time
//    2004-01-02 00:00:00. On SQLite, date-times are texts "YYYY-MM-DD HH:MM:SS" and the escapes
//    become such texts;
//  - ISNULL( becomes COALESCE( (any case);
//  - [name] becomes "name";
//  - on PostgreSQL, ORDER BY items get NULLS FIRST (ascending) or NULLS LAST (descending), so NULL
//    sorts below every value as it does in T-SQL and on SQLite.
// A T-SQL session statement such as "SET ANSI_WARNINGS OFF" has no counterpart: the result is then
// the empty text, and Connection runs nothing for it.
QString bridgeTSql(const QString &sql, Engine engine);

} // namespace odbc
