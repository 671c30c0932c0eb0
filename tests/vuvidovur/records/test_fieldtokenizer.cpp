/*
 * Checks a tokenizer that splits a text at a chosen set of delimiter characters and hands out one
 * token per call. Empty fields are skipped, so an empty token can only mean that the text is used
 * up. Delimiters are set first and stay in force when a new text is set, which restarts the
 * reading.
 */
#include "vuvidovur/records/fieldtokenizer.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace vuvidovur::records;

namespace {

// Reads on from the tokenizer's present position and uses it up. Stopping at the first empty token
// loses nothing, since empty fields are not returned.
QStringList allTokens(CFieldTokenizer &tokenizer)
{
    QStringList tokens;
    for (QString token = tokenizer.NextToken(); !token.isEmpty(); token = tokenizer.NextToken())
        tokens << token;
    return tokens;
}

QStringList tokensOf(const QString &text, const QString &delimiters)
{
    CFieldTokenizer tokenizer;
    tokenizer.SetDelimiters(delimiters);
    tokenizer.SetText(text);
    return allTokens(tokenizer);
}

TEST(FieldTokenizerTest, EmptyFieldsAreSkipped)
{
    // The ERP set splits at characters 1 and 2. Blanks are no delimiters and stay in the tokens,
    // as in " x".
    const QString erp = CFieldTokenizer::ErpDelimiters();
    const struct
    {
        QString text;
        QStringList tokens;
    } cases[] = {
        {QStringLiteral("a\x01\x01"
                        "b\x02"
                        "c"),
         {"a", "b", "c"}},
        {QStringLiteral("\x01\x02\x01"), {}},
        {QString(), {}},
        {QStringLiteral("\x02 x\x01y \x02"), {" x", "y "}},
        {QStringLiteral("one"), {"one"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tokensOf(c.text, erp), c.tokens) << c.text.toStdString();
}

TEST(FieldTokenizerTest, OnlyTheChosenDelimitersSplit)
{
    EXPECT_EQ(tokensOf(QStringLiteral("a\x02"
                                      "b\x01"
                                      "c"),
                       QStringLiteral("\x01")),
              QStringList({QStringLiteral("a\x02"
                                          "b"),
                           QStringLiteral("c")}));

    CFieldTokenizer tokenizer;
    // Adding a null character has no effect: the one in the text below stays at the front of the
    // last token.
    tokenizer.AddDelimiter(u';').AddDelimiter(QChar()).AddDelimiter(u',');
    tokenizer.SetText(QStringLiteral(";x,,y;") + QChar() + QStringLiteral("z"));
    EXPECT_EQ(allTokens(tokenizer),
              QStringList({QStringLiteral("x"), QStringLiteral("y"), QChar() + QStringLiteral("z")}));
}

TEST(FieldTokenizerTest, NoTokenStaysNoToken)
{
    CFieldTokenizer tokenizer;
    tokenizer.SetDelimiters(CFieldTokenizer::ErpDelimiters());
    tokenizer.SetText(QStringLiteral("a"));
    EXPECT_EQ(tokenizer.NextToken(), QStringLiteral("a"));
    EXPECT_TRUE(tokenizer.NextToken().isEmpty());
    EXPECT_TRUE(tokenizer.NextToken().isEmpty());
    // A new text makes the used-up tokenizer start again without setting the delimiters anew.
    tokenizer.SetText(QStringLiteral("b\x01"
                                     "c"));
    EXPECT_EQ(tokenizer.NextToken(), QStringLiteral("b"));
    EXPECT_EQ(tokenizer.NextToken(), QStringLiteral("c"));
}

} // namespace
