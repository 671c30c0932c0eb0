#pragma once

#include <QString>

namespace odbc {

// A login to an ODBC data source by name (an odbc.ini section).
struct DataSourceLogin
{
    QString dsn;
    QString login;
    QString password;
};

// Parses the connection text "dsn=X;uid=Y;pwd=Z;": keys in any case and order, the last ';'
// optional, a value may be brace-quoted as ODBC allows (pwd={a;b}} } stands for "a;b} ").
// Throws DbError for a key other than dsn, uid and pwd, a part without '=', a repeated key
// or an open brace; the message never holds the password.
DataSourceLogin parseConnectionText(const QString &text);

// The ODBC connection string of a DSN login. DSN and login go in as they are and must not hold
// ';', '=', '{', '}' or control characters (the drivers do not unquote them): DbError otherwise.
// The password is always brace-quoted, so no character of it can add an attribute.
QString dsnConnectionString(const DataSourceLogin &login);

// The value of one attribute of an ODBC connection string (key in any case, brace quoting undone;
// the last one when repeated); empty when absent. DbError for a malformed string.
QString connectionAttribute(const QString &connectionString, const QString &key);

// ODBC brace quoting of one attribute value: "{" + value with every '}' doubled + "}".
QString braceQuoted(const QString &value);

} // namespace odbc
