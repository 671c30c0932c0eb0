/*
 * Counts and cuts UTF-16 text by whole code points, stepping with unitsAt().
 */
#include "platform/odbc/textlength.h"

namespace odbc {

namespace {

// The UTF-16 units of the character at `i`.
qsizetype unitsAt(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

int characterCount(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
        ++count;
    return count;
}

QString leftCharacters(const QString &text, int count)
{
    qsizetype units = 0;
    // For "a", a surrogate pair and "b", a count of 2 cuts after 1 + 2 = 3 units; a count past the
    // end returns the whole text.
    for (int taken = 0; taken < count && units < text.size(); ++taken)
        units += unitsAt(text, units);
    return text.left(units);
}

} // namespace odbc
