#pragma once

#include "platform/core/oledatetime.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vuvidovur::records {

// Conversions between the forms a value takes in the database, in ERP return texts,
// in SQL texts and on screen.

// A point in time as seconds since 1 January 1970 00:00:00 UTC. ERP return texts carry
// dates this way. 64 bits wide, so dates after January 2038 survive.
using EpochSeconds = qint64;

// --- Date-time ---

// The six fields of the value taken as local time. A year below 1970 becomes 1970 (month
// and day kept), a month or day below 1 becomes 1; on 1 January 1970 an hour, minute or
// second below 1 becomes 1. A null or invalid value thus gives 1 January 1970 01:01:01.
EpochSeconds OleDateToTime(const core::OleDateTime &value);
// 0 gives an invalid value (day count 0); otherwise the local-time fields of the instant.
core::OleDateTime TimeToOleDate(EpochSeconds seconds);
// Reads "YYYY/MM/DD HH:MM:SS" by fixed positions; invalid when the numbers form no date.
core::OleDateTime ParseDateTimeText(const QString &text);
// "%Y/%m/%d %H:%M:%S"; a null value gives the empty text, an invalid one "Invalid DateTime".
QString FormatDateTimeText(const core::OleDateTime &value);
// 0 gives the empty text; otherwise the local time as FormatDateTimeDefault shows it.
QString FormatTimeValueText(EpochSeconds seconds);
// The empty text unless the value is valid; otherwise the board's date-time format (core::DateTimePattern).
QString FormatDateTimeDefault(const core::OleDateTime &value);

// --- Numbers ---

// Leading blanks skipped, an optional sign, digits up to the first non-digit; 0 when none.
qint32 TextToInt(const QString &text);
// Like TextToInt, 64 bits wide: the seconds-since-1970 fields of ERP return texts.
EpochSeconds TextToEpochSeconds(const QString &text);
// Same as TextToInt: a long of the ERP and the database is 32 bits wide.
qint32 TextToLong(const QString &text);
// The longest leading decimal number ("12.5abc" gives 12.5), decimal point, no grouping,
// independent of the process locale; 0 when the text starts with no number.
double TextToDouble(const QString &text);
// The same readings for a value the board keeps (an ERP answer's field): nothing when the text
// holds a number the type cannot hold, one out of its range or, for doubles, "nan", "inf" or a
// value beyond the double's range. A text that starts with no number still reads as 0.
std::optional<EpochSeconds> ReadEpochSeconds(const QString &text);
std::optional<qint32> ReadInt(const QString &text);
std::optional<double> ReadDouble(const QString &text);
QString IntToText(qint32 value);
QString LongToText(qint32 value);
// "1" for a flag of 1 or 255 (a true value of -1 stored in a byte), else "0".
QString BoolToSqlText(quint8 flag);
// "%.2f" of the full double value.
QString DoubleToText(double value);
QString FloatToText(double value);

// --- Texts of the string table ---

// Non-zero gives "Yes", zero gives "No".
QString YesNoText(int value);
// Status text of an order or activity (5 Free ... 35 Canceled); the empty text for other codes.
QString StatusText(int status);
// Status text of a planned activity (5 Free, 10 Released, 15 Final); empty for other codes.
QString PlanStatusText(int status);
// The order or activity status whose text equals the given one ignoring case; 0 when none.
int StatusFromText(const QString &text);

// The text without its trailing blanks (codes compare this way where the database
// padded them).
QString TrimTrailingBlanks(const QString &text);

// --- SQL ---

// A text value made safe for a single-quoted SQL literal: every single quote doubled.
// The caller adds the enclosing quotes and the dialect's prefix.
QString QuoteSql(const QString &text);

} // namespace vuvidovur::records
