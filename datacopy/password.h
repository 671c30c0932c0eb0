#pragma once

#include <QString>

#include <optional>

namespace datacopy {

// The database password of a run started by hand (ten fields): the user's protected
// store "VTXDbSync" of platform/secrets, else the first line of standard input when it
// is a pipe, else a prompt on the terminal without echo. Never the command line or the
// environment. Nothing when none gives one.
std::optional<QString> StandalonePassword();

} // namespace datacopy
