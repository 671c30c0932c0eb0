#pragma once

#include <QString>

namespace odbc {

// The longest password and the longest other attribute value a connection string may carry. The
// PostgreSQL driver crashes on a password of some 32 700 characters and loses the attributes
// after a value of 64 KiB; no real login comes near these lengths.
inline constexpr qsizetype kLongestPassword = 1024;
inline constexpr qsizetype kLongestConnectionValue = 4096;

// DbError (SQLSTATE 08001) naming the attribute, never its value, when a value of the connection
// string is longer than those lengths allow.
void checkValueLengths(const QString &connectionString);

} // namespace odbc
