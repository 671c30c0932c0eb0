#pragma once

#include <QString>

namespace vuvidovur::database {

// The connection values of the client ini file ("vtx.ini"). The password is never part of it.
struct ClientIniValues
{
    QString login;
    QString dsn;
    QString database;
    QString setting;
    QString platform; // "0" Oracle, "1" Microsoft SQL Server
};

// Reads the file line by line. A line is split at runs of blanks and equals signs; an empty
// line or one whose first token begins with "#" is skipped. The first token names the key
// (login, dsn, database, setting, platform; case ignored, others ignored) and the next token
// is its value; a later line for the same key wins. A value written in double quotes (a
// doubled quote stands for one) is read whole, blanks and equals signs included.
// False when the file cannot be opened (the values are left as they were).
bool ReadClientIniFile(const QString &path, ClientIniValues &values);

// Writes the commented key lines, a blank line after the login and DSN groups. A value that
// holds a blank, an equals sign or a double quote, or begins with "#", is written in double
// quotes, so that it reads back whole. A value holding a control character (a line break
// would start a line of its own, a key the file did not hold) cannot be kept in the file:
// nothing is written then. False when nothing was written.
bool WriteClientIniFile(const QString &path, const ClientIniValues &values);

// A value the file can hold: one without control characters.
bool IsClientIniValue(const QString &value);

// The text a value takes in the file (quoted when it would not read back as it is).
QString ClientIniValueText(const QString &value);

} // namespace vuvidovur::database
