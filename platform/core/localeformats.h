#pragma once

#include <QString>

namespace core {

// The one date format and the one date-time format of the programs' windows, from the user's
// locale: its short date with the year always in four digits (a two-digit year would read 2026
// back as 1926), and that date with the 24-hour time to the second.
QString ShortDatePattern();
QString DateTimePattern();

} // namespace core
