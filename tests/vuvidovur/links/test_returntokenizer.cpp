/*
 * Checks how CReturnTokenizer splits the text of a call, such as f(500,"x"), into the function
 * name and its arguments. A table of texts runs through one parameterised test, which compares the
 * result code and the tokens; two plain tests cover access by index and a very long argument. The
 * tests use nothing but the constructor and the const getters.
 */
#include "vuvidovur/links/returntokenizer.h"

#include <gtest/gtest.h>

using namespace vuvidovur::links;

namespace {

// The result is 1 for a text that ends inside quotes. It is 0 for a text without a delimiter as
// well, so 0 does not mean that there are tokens.
struct TokenCase
{
    const char *text;
    std::vector<const char *> tokens;
    int result;
};

class ReturnTokenizerTest : public ::testing::TestWithParam<TokenCase>
{
};

// Copies the tokens into standard strings, which the test framework can compare and print.
// GetToken is dereferenced unchecked because the index stays below GetTokenCount.
std::vector<std::string> tokensOf(const CReturnTokenizer &tokenizer)
{
    std::vector<std::string> tokens;
    for (int i = 0; i < tokenizer.GetTokenCount(); ++i)
        tokens.push_back(tokenizer.GetToken(i)->toStdString());
    return tokens;
}

} // namespace

TEST_P(ReturnTokenizerTest, SplitsTheTextIntoTokens)
{
    const TokenCase &c = GetParam();
    const CReturnTokenizer tokenizer(QString::fromUtf8(c.text));
    EXPECT_EQ(tokenizer.GetResult(), c.result);
    EXPECT_EQ(tokensOf(tokenizer), std::vector<std::string>(c.tokens.begin(), c.tokens.end()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnTokenizerTest,
                         ::testing::Values(
                             // Quotes go, blanks inside them stay, blanks between arguments go.
                             TokenCase{"lib.f(500,\"a b\", \"xy  \")", {"lib.f", "500", "a b", "xy  "}, 0},
                             TokenCase{"f(1,,2)", {"f", "1", "", "2"}, 0}, TokenCase{"f(\"\",2)", {"f", "", "2"}, 0},
                             TokenCase{"f()", {"f", ""}, 0}, TokenCase{"no delimiter", {}, 0},
                             TokenCase{"f(\"say \"\"hi\"\"\")", {"f", "say \"hi\""}, 0},
                             // Parentheses and commas inside quotes belong to the text.
                             TokenCase{"f(\"a,(b)\")", {"f", "a,(b)"}, 0},
                             // Characters after the last delimiter make no token.
                             TokenCase{"f(1)tail", {"f", "1"}, 0},
                             // A text ending inside quotes keeps the tokens found before.
                             TokenCase{"f(1,\"open", {"f", "1"}, 1},
                             TokenCase{"f(\"\u00e9t\u00e9\")", {"f", "\u00e9t\u00e9"}, 0}));

TEST(ReturnTokenizer, ArgumentsCountFromTheFirstAfterTheFunctionName)
{
    const CReturnTokenizer tokenizer(QStringLiteral("f(500,\"x\")"));
    // This has to stop the test on failure, because the next line dereferences the pointer.
    ASSERT_NE(tokenizer.GetArgument(0), nullptr);
    EXPECT_EQ(*tokenizer.GetArgument(0), QStringLiteral("500"));
    EXPECT_EQ(*tokenizer.GetArgument(1), QStringLiteral("x"));
    // An index outside the tokens gives a null pointer, here past the end and below with -1.
    EXPECT_EQ(tokenizer.GetArgument(2), nullptr);
    EXPECT_EQ(tokenizer.GetToken(-1), nullptr);
}

TEST(ReturnTokenizer, KeepsTheLongestOutputArgumentWhole)
{
    const QString blanks(30000, u'x');
    const CReturnTokenizer tokenizer(QStringLiteral("f(\"") + blanks + QStringLiteral("\")"));
    // The name f and one argument make 2: the 30000 characters must come back neither cut nor
    // split.
    ASSERT_EQ(tokenizer.GetTokenCount(), 2);
    EXPECT_EQ(*tokenizer.GetToken(1), blanks);
}
