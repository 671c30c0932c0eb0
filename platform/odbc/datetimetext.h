#pragma once

#include "platform/core/oledatetime.h"

#include <QStringView>

#include <optional>
#include <string_view>

namespace odbc {

// Reads the one shape both engines store date-times in, "YYYY-MM-DD HH:MM:SS", from UTF-16
// (a decoded text) or UTF-8 (the engine's own bytes, read without decoding them first).
// Any other shape, or a date or time that does not exist, gives nullopt.
std::optional<core::OleDateTime> parseCanonicalDateTime(QStringView text);
std::optional<core::OleDateTime> parseCanonicalDateTime(std::string_view utf8);

// Writes a valid date-time in that shape: the 19 characters at `out`, no terminating NUL.
inline constexpr int kCanonicalDateTimeLength = 19;
void writeCanonicalDateTime(const core::OleDateTime &value, char *out);

} // namespace odbc
