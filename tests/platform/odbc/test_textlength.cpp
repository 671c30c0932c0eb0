/*
 * Checks that counting and cutting text treat a surrogate pair as one character, and an unpaired
 * half as one too, by running a single table of texts through both functions.
 */
#include "platform/odbc/textlength.h"

#include <gtest/gtest.h>

namespace {

const QString kClef = QString::fromUcs4(U"\U0001D11E"); // two UTF-16 units
const QString kLoneHighSurrogate = QString(QChar(0xD834));

TEST(TextLength, CountsAndCutsCharactersAsVarcharDoes)
{
    // 'a' + clef + 'b' has four UTF-16 units but three characters. Its first two characters are
    // three units long; a cut after two units would split the clef.
    const struct
    {
        QString text;
        int characters;
        QString firstTwo;
    } cases[] = {
        {QString(), 0, QString()},
        {QStringLiteral("O'Brien"), 7, QStringLiteral("O'")},
        {QStringLiteral("ÄÖÜ"), 3, QStringLiteral("ÄÖ")},
        {QLatin1Char('a') + kClef + QLatin1Char('b'), 3, QLatin1Char('a') + kClef},
        {kClef + kClef + kClef, 3, kClef + kClef},
        {kLoneHighSurrogate + QLatin1Char('x'), 2, kLoneHighSurrogate + QLatin1Char('x')},
        {QLatin1Char('x') + kLoneHighSurrogate, 2, QLatin1Char('x') + kLoneHighSurrogate},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(odbc::characterCount(c.text), c.characters);
        // A text of two characters or fewer comes back whole, as the empty and lone-surrogate rows
        // show.
        EXPECT_EQ(odbc::leftCharacters(c.text, 2), c.firstTwo);
    }
}

} // namespace
