#pragma once

#include <QString>
#include <QStringList>

namespace dbcreate {

// The fields of the tool's command line that it uses, in their places.
struct CommandLineFields
{
    QString serverName; // field 1; not empty means silent mode
    QString userName; // field 2
    QString passwordSlot; // field 3: never the password itself, see kPasswordFromStandardInput
    QString databaseName; // field 4
    QString sqlScript; // field 5
    QString dsnName; // field 6
    // A tenth or later field holds a character: the tool refuses the command line.
    bool tooManyFields = false;

    bool operator==(const CommandLineFields &) const = default;
};

// Field 3 holding this tells the tool to read the password as one line from its standard
// input; an empty field 3 means no password. Any other value is refused, so that a
// password never stands on the command line.
inline const QString kPasswordFromStandardInput = QStringLiteral("-");

// The command line as one text: the arguments after the program name joined by one blank
// each, which undoes the shell's split at blanks.
QString CommandLineText(const QStringList &arguments);

// Cuts the command-line text into fields at every comma from left to right. There is no
// quoting or escaping: every comma ends a field, so no value can hold a comma, and a value
// with a comma shifts the fields after it. Empty fields stay empty. The first six fields are
// stripped of leading and trailing blanks; fields 7 to 9 are accepted and ignored.
CommandLineFields SplitCommandLine(const QString &text);

// Silent mode: the first field names a server (whatever the other fields hold).
inline bool IsSilent(const CommandLineFields &fields)
{
    return !fields.serverName.isEmpty();
}

} // namespace dbcreate
