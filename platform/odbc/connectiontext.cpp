/*
 * Takes connection strings apart and builds them. splitAttributes is the one parser, and
 * parseConnectionText, connectionAttribute and checkValueLengths each apply their own rule to the
 * list it returns. In the other direction dsnConnectionString puts a login together, refusing
 * special characters in the name and login but quoting the password with braceQuoted, whose
 * doubled braces splitAttributes undoes.
 */
#include "platform/odbc/connectiontext.h"

#include "platform/odbc/connectionlimits.h"
#include "platform/odbc/dberror.h"

#include <QList>

namespace odbc {

namespace {

// Splits "k=v;k={v;w};" into its parts, honouring brace-quoted values.
struct Attribute
{
    QString key;
    QString value;
};

// Returns the attributes in text order, duplicates included, with keys trimmed and lower-cased.
// Empty text gives an empty list; malformed text throws DbError.
QList<Attribute> splitAttributes(const QString &text)
{
    QList<Attribute> attributes;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // Skips blanks and stray semicolons between parts, so "a=1;; b=2;" gives two attributes.
        // It also consumes the semicolon at which each value stops.
        if (text.at(i) == u';' || text.at(i).isSpace()) {
            ++i;
            continue;
        }
        const qsizetype equals = text.indexOf(u'=', i);
        const qsizetype semicolon = text.indexOf(u';', i);
        // The part must have its '=' before the next semicolon: in "a;b=c" the semicolon at 1
        // comes before the '=' at 3, so "a" is refused.
        if (equals < 0 || (semicolon >= 0 && semicolon < equals))
            throw DbError(QStringLiteral("Connection text part without '=': \"%1\"")
                              .arg(text.mid(i, semicolon < 0 ? n - i : semicolon - i).left(40)));
        Attribute attribute;
        attribute.key = text.mid(i, equals - i).trimmed().toLower();
        i = equals + 1;
        // Only a brace directly after the '=' starts a quoted value. Inside it semicolons are
        // plain text, so the semicolon found above is not used in this branch.
        if (i < n && text.at(i) == u'{') {
            ++i;
            for (;;) {
                if (i >= n)
                    throw DbError(QStringLiteral("Connection text value of \"%1\" opens a brace it never closes")
                                      .arg(attribute.key));
                if (text.at(i) == u'}') {
                    // A doubled closing brace stands for one and a single one ends the value:
                    // "{a}}b}" reads as "a}b".
                    if (i + 1 < n && text.at(i + 1) == u'}') {
                        attribute.value += u'}';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                attribute.value += text.at(i++);
            }
            while (i < n && text.at(i) != u';') {
                if (!text.at(i).isSpace())
                    throw DbError(QStringLiteral("Connection text value of \"%1\" continues after its closing brace")
                                      .arg(attribute.key));
                ++i;
            }
        } else {
            // An unquoted value runs to the semicolon or the end of the text, keeping its spaces
            // and any further '='.
            const qsizetype end = semicolon < 0 ? n : semicolon;
            attribute.value = text.mid(i, end - i);
            i = end;
        }
        attributes.append(attribute);
    }
    return attributes;
}

// For values written without braces: these characters would end the value early or change how it
// is parsed. The message quotes the value, so a password must not be passed here.
void checkPlain(const QString &value, const char *what)
{
    for (const QChar c : value) {
        if (c == u';' || c == u'=' || c == u'{' || c == u'}' || c.category() == QChar::Other_Control)
            throw DbError(
                QStringLiteral("The %1 \"%2\" holds the character '%3', which a connection string cannot carry")
                    .arg(QLatin1String(what), value, c == u'\0' ? QStringLiteral("\\0") : QString(c)));
    }
}

} // namespace

// Accepts only the three keys, in any order and letter case, each at most once. A key left out
// leaves its member empty.
DataSourceLogin parseConnectionText(const QString &text)
{
    DataSourceLogin login;
    bool seen[3] = {false, false, false};
    for (const Attribute &attribute : splitAttributes(text)) {
        static const char *const keys[3] = {"dsn", "uid", "pwd"};
        QString *const targets[3] = {&login.dsn, &login.login, &login.password};
        int k = 0;
        while (k < 3 && attribute.key != QLatin1String(keys[k]))
            ++k;
        if (k == 3)
            throw DbError(QStringLiteral("Connection text holds the unknown key \"%1\"").arg(attribute.key));
        if (seen[k])
            throw DbError(QStringLiteral("Connection text names \"%1\" twice").arg(attribute.key));
        seen[k] = true;
        *targets[k] = attribute.value;
    }
    return login;
}

// The last of several equal keys wins, and a missing key gives the same empty text as an empty
// value.
QString connectionAttribute(const QString &connectionString, const QString &key)
{
    QString value;
    for (const Attribute &attribute : splitAttributes(connectionString))
        if (attribute.key.compare(key, Qt::CaseInsensitive) == 0)
            value = attribute.value;
    return value;
}

// Login "u" with password "a}b" on data source "X" gives "DSN=X;UID=u;PWD={a}}b};". An empty login
// leaves UID out, while PWD is written even when empty.
QString dsnConnectionString(const DataSourceLogin &login)
{
    checkPlain(login.dsn, "data source name");
    checkPlain(login.login, "login");
    if (login.dsn.trimmed().isEmpty())
        throw DbError(QStringLiteral("No data source name given"));
    QString result = QStringLiteral("DSN=") + login.dsn + u';';
    if (!login.login.isEmpty())
        result += QStringLiteral("UID=") + login.login + u';';
    result += QStringLiteral("PWD=") + braceQuoted(login.password) + u';';
    return result;
}

void checkValueLengths(const QString &connectionString)
{
    for (const Attribute &attribute : splitAttributes(connectionString)) {
        // Keys arrive lower-cased from splitAttributes, so plain comparison is enough. Lengths are
        // measured after unquoting: a doubled brace counts once, and a password of 1024 passes
        // where 1025 throws.
        const bool password = attribute.key == QLatin1String("pwd") || attribute.key == QLatin1String("password");
        const qsizetype longest = password ? kLongestPassword : kLongestConnectionValue;
        if (attribute.value.size() <= longest)
            continue;
        const QString what = password ? QStringLiteral("The password")
                                      : QStringLiteral("The value of %1").arg(attribute.key.toUpper());
        throw DbError(QStringLiteral("%1 has %2 characters; a connection takes at most %3")
                          .arg(what)
                          .arg(attribute.value.size())
                          .arg(longest),
                      QStringLiteral("08001"));
    }
}

QString braceQuoted(const QString &value)
{
    QString quoted = value;
    // Doubling must come before the outer braces are added, or the closing one would be doubled
    // too. Opening braces need no change, since the parser treats them as plain text inside a
    // quoted value.
    quoted.replace(u'}', QStringLiteral("}}"));
    return u'{' + quoted + u'}';
}

} // namespace odbc
