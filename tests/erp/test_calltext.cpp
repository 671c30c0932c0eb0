/*
 * Checks the parser that splits a call written as text, such as lib.f(1,"x"), into prefix,
 * function and arguments, and the helper that writes new arguments back into that text. Each
 * parsed argument keeps its kind, its value and its position in the source; fillArguments takes
 * the original text together with the parsed call. Malformed input gives an empty result, with a
 * reason if the caller passes an error object.
 */
#include "erp/calltext.h"

#include <gtest/gtest.h>

using erp::CallArgument;
using erp::CallTextParser;

TEST(CallTextParser, SplitsNameAndArgumentsAsWritten)
{
    const QString text =
        QStringLiteral("tsintdll400021.rescheduleorder(500,\"SO1\",10, \"E1\",\"E\"\"2\",-7,1.5e3,0, \"   \")");
    const auto call = CallTextParser::parse(text);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->prefix, "tsintdll400021");
    EXPECT_EQ(call->function, "rescheduleorder");
    ASSERT_EQ(call->arguments.size(), 9u);
    EXPECT_EQ(call->arguments[0].kind, CallArgument::Kind::Number);
    EXPECT_EQ(call->arguments[0].value, "500");
    EXPECT_EQ(call->arguments[1].kind, CallArgument::Kind::Text);
    EXPECT_EQ(call->arguments[1].value, "SO1");
    // Inside a text a doubled quote stands for one quote, so "E""2" has the value E"2. Numbers
    // stay as written, without conversion.
    EXPECT_EQ(call->arguments[4].value, "E\"2");
    EXPECT_EQ(call->arguments[5].value, "-7");
    EXPECT_EQ(call->arguments[6].value, "1.5e3");
    EXPECT_EQ(call->arguments[8].value, "   ");
    // The range from begin up to but not including end covers the argument with its quotes, so
    // replacing it replaces the whole literal.
    EXPECT_EQ(text.mid(call->arguments[8].begin, call->arguments[8].end - call->arguments[8].begin), "\"   \"");
}

TEST(CallTextParser, AcceptsDottedNamesEmptyTextsAndNoArguments)
{
    auto call = CallTextParser::parse(QStringLiteral("tsintdll400021.Get.Full.Order.Details(1,\"\", \"x\")"));
    ASSERT_TRUE(call);
    // Only the first dot separates the prefix; later dots belong to the function name.
    EXPECT_EQ(call->function, "Get.Full.Order.Details");
    EXPECT_EQ(call->arguments[1].value, "");
    call = CallTextParser::parse(QStringLiteral("lib.f()"));
    ASSERT_TRUE(call);
    EXPECT_TRUE(call->arguments.empty());
}

TEST(CallTextParser, RefusesMalformedTexts)
{
    const char *cases[] = {
        "", // nothing
        "rescheduleorder(1)", // no library prefix
        "lib.(1)", // no function
        "lib.f", // no parentheses
        "lib.f(1", // not closed
        "lib.f(1,)", // empty argument
        "lib.f(,1)", // empty argument
        "lib.f(\"abc)", // text not closed
        "lib.f(\"a\"b\")", // single quote inside text
        "lib.f(12ab)", // not a number
        "lib.f(1.)", // point without digits
        "lib.f(1e)", // exponent without digits
        "lib.f(1) x", // text after the call
        "lib.f(1)(2)", // a second list
        "lib.f(abc)", // bare word
        "lib.f('a')", // wrong quotes
    };
    for (const char *text : cases)
        EXPECT_FALSE(CallTextParser::parse(QString::fromLatin1(text))) << text;
}

TEST(CallTextParser, RefusesControlCharactersAndInvalidUnicodeAnywhere)
{
    // The last two are halves of a surrogate pair, invalid when they stand alone.
    const QChar refused[] = {QChar(0),    QChar(1),    QChar(2),    QChar(3),      QChar(u'\n'), QChar(u'\r'),
                             QChar(0x1b), QChar(0x7f), QChar(0x85), QChar(0xd800), QChar(0xdfff)};
    for (QChar c : refused) {
        for (const QString &text : {QStringLiteral("lib.f(\"a") + c + QStringLiteral("b\")"),
                                    QStringLiteral("lib.f(1)") + c, c + QStringLiteral("lib.f(1)")}) {
            erp::CallTextError error;
            EXPECT_FALSE(CallTextParser::parse(text, &error)) << "U+" << std::hex << int(c.unicode());
            EXPECT_FALSE(error.reason.isEmpty());
        }
    }
}

TEST(CallTextParser, KeepsTabsAndWholeSurrogatePairsInTexts)
{
    // This character takes two UTF-16 units, each of which would be refused by itself.
    const QString pair = QString::fromUcs4(U"\U0001F600");
    const auto call = CallTextParser::parse(QStringLiteral("lib.f(\"a\tb") + pair + QStringLiteral("\")"));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->arguments[0].value, QStringLiteral("a\tb") + pair);
}

TEST(CallTextParser, FillArgumentsReplacesOnlyTheNamedArguments)
{
    const QString text = QStringLiteral("lib.f(500, \"   \",7,\"  \")");
    const auto call = CallTextParser::parse(text);
    ASSERT_TRUE(call);
    // Arguments are counted from 0, and replacements go in verbatim, so texts must be quoted
    // first. The first one grows from 5 to 6 characters, and the later one must still land in its
    // place.
    const QString filled =
        erp::fillArguments(text, *call, {{1, erp::quoteArgument("a\"b")}, {3, QStringLiteral("12")}});
    EXPECT_EQ(filled, "lib.f(500, \"a\"\"b\",7,12)");
}
