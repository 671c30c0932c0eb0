/*
 * Reads and writes the client's connection values as a small text file of key and value lines.
 * Reading takes two tokens from a line, the first choosing a field and the second filling it.
 * Writing quotes the values that the tokenizer would otherwise split or alter, so the quoting and
 * the tokenizer must be changed together. Values with control characters are refused before the
 * file is opened.
 */
#include "vuvidovur/database/clientini.h"

#include <QFile>

#include <QSaveFile>
#include <QTextStream>
#include <algorithm>

namespace vuvidovur::database {

namespace {

// A tab is not a separator: "login" followed directly by a tab gives a key that includes the tab
// and matches no field.
bool IsSeparator(QChar c)
{
    return c == u' ' || c == u'=';
}

// Reads one token from `pos`: a quoted value whole, otherwise up to the next separator.
// Leading separators are skipped; the empty text when the line holds no further token.
QString NextIniToken(const QString &line, qsizetype &pos)
{
    // The position is carried from call to call. For login = "a b" the first call returns login
    // and stops at the blank; the second skips the blanks and equals sign and returns a b.
    while (pos < line.size() && IsSeparator(line[pos]))
        ++pos;
    if (pos >= line.size())
        return {};
    if (line[pos] != u'"') {
        const qsizetype start = pos;
        while (pos < line.size() && !IsSeparator(line[pos]))
            ++pos;
        return line.mid(start, pos - start);
    }
    QString value;
    // A doubled quote adds one quote and skips both characters, so "a""b" reads as a"b. A single
    // quote ends the value; if none follows, the rest of the line is taken.
    for (++pos; pos < line.size(); ++pos) {
        if (line[pos] != u'"') {
            value += line[pos];
        } else if (pos + 1 < line.size() && line[pos + 1] == u'"') {
            value += u'"';
            ++pos;
        } else {
            ++pos;
            break;
        }
    }
    return value;
}

// The pointer refers into the caller's struct and is valid only as long as that struct; null marks
// an unknown key.
QString *ValueOfKey(ClientIniValues &values, const QString &key)
{
    const QString lower = key.toLower();
    if (lower == u"login")
        return &values.login;
    if (lower == u"dsn")
        return &values.dsn;
    if (lower == u"database")
        return &values.database;
    if (lower == u"setting")
        return &values.setting;
    if (lower == u"platform")
        return &values.platform;
    return nullptr;
}

} // namespace

bool IsClientIniValue(const QString &value)
{
    return std::none_of(value.begin(), value.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString ClientIniValueText(const QString &value)
{
    // An empty value counts as plain and is written as nothing, which reads back as the empty
    // text.
    const bool plain = !value.startsWith(u'#') && !value.startsWith(u'"')
                       && std::none_of(value.begin(), value.end(), [](QChar c) { return IsSeparator(c) || c == u'"'; });
    if (plain)
        return value;
    // Inner quotes are doubled before the outer pair is added; the other way round, the enclosing
    // quotes would be doubled too.
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

bool ReadClientIniFile(const QString &path, ClientIniValues &values)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        qsizetype pos = 0;
        const QString key = NextIniToken(line, pos);
        if (key.isEmpty() || key.startsWith(u'#'))
            continue;
        // A known key without a value, such as "dsn =", sets its field to empty, whereas a key
        // absent from the file leaves the caller's value in place.
        if (QString *value = ValueOfKey(values, key))
            *value = NextIniToken(line, pos);
    }
    return true;
}

bool WriteClientIniFile(const QString &path, const ClientIniValues &values)
{
    const QString *all[] = {&values.login, &values.dsn, &values.database, &values.setting, &values.platform};
    if (!std::all_of(std::begin(all), std::end(all), [](const QString *value) { return IsClientIniValue(*value); }))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file intact.
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << "# login\n"
        << "login = " << ClientIniValueText(values.login) << "\n\n"
        << "# dsn\n"
        << "dsn = " << ClientIniValueText(values.dsn) << "\n\n"
        << "# database \n"
        << "database = " << ClientIniValueText(values.database) << '\n'
        << "# setting\n"
        << "setting = " << ClientIniValueText(values.setting) << '\n'
        << "# platform\n"
        << "platform = " << ClientIniValueText(values.platform) << '\n';
    // The stream buffers its text, so it must be flushed before commit closes the file.
    out.flush();
    return file.commit();
}

} // namespace vuvidovur::database
