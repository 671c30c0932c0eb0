#pragma once

#include <QString>

// The system log (syslog) of the programs, and how a program that cannot start says so.
namespace eventlog {

enum class Severity { Information, Warning, Error };

// Writes one entry under the program's name (QCoreApplication::applicationName()).
void write(Severity severity, const QString &text);

// Writes the entry to the system log and the same line to standard error, where whoever
// started the program (a terminal, a service manager, a script) sees it.
void report(Severity severity, const QString &text);

// The text as a log file keeps it: every unpaired surrogate (which has no UTF-8 form)
// written as \uXXXX, so the entry stays whole and shows what could not be written.
QString loggable(const QString &text);

// The exit code of a program that could not start.
inline constexpr int kCannotStart = 1;

// Says on standard error and in the system log why the program cannot start, as
// "<program> cannot start: <reason>"; returns the exit code to end with.
int cannotStart(const QString &reason, int exitCode = kCannotStart);

} // namespace eventlog
