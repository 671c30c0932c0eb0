/*
 * Checks how a connection text is split into data source, login and password, and how these are
 * joined again into a driver string; both directions raise DbError for input that would change the
 * set of attributes.
 */
#include "platform/odbc/connectiontext.h"
#include "platform/odbc/dberror.h"

#include <gtest/gtest.h>

using namespace odbc;

TEST(ConnectionText, ParsesTheDesignsTextAndBraceQuotedValues)
{
    const DataSourceLogin plain = parseConnectionText("dsn=Planning;uid=sa;pwd=secret;");
    EXPECT_EQ(plain.dsn, "Planning");
    EXPECT_EQ(plain.login, "sa");
    EXPECT_EQ(plain.password, "secret");

    // Inside braces ; and = are ordinary characters and }} stands for one }, so the password reads
    // a;b=c}d. Keys match in any case and order.
    const DataSourceLogin quoted = parseConnectionText("PWD={a;b=c}}d};DSN=x;UID=y");
    EXPECT_EQ(quoted.password, "a;b=c}d");
    EXPECT_EQ(quoted.dsn, "x");
    EXPECT_EQ(quoted.login, "y");

    EXPECT_EQ(parseConnectionText("dsn=x;uid=y;pwd=;").password, "");
    EXPECT_EQ(parseConnectionText("dsn=x;pwd=a=b").password, "a=b");
}

TEST(ConnectionText, RefusesTextsThatWouldAddOrHideAttributes)
{
    // In turn: an unknown key, a repeated key, a piece without =, an unclosed brace and text after
    // the closing brace.
    for (const char *text :
         {"dsn=x;uid=y;pwd=a;driver=evil", "dsn=x;dsn=y", "dsn=x;uid=y;pwd=a;b", "dsn=x;pwd={open", "dsn=x;pwd={a}b"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseConnectionText(QString::fromUtf8(text)), DbError);
    }
}

TEST(ConnectionText, QuotesThePasswordAndRefusesSpecialCharactersElsewhere)
{
    EXPECT_EQ(dsnConnectionString({"Planning", "sa", "p;UID=x}"}), "DSN=Planning;UID=sa;PWD={p;UID=x}}};");
    for (const DataSourceLogin &bad :
         {DataSourceLogin{"a;DRIVER=x", "u", "p"}, DataSourceLogin{"a", "u;PWD=x", "p"},
          DataSourceLogin{"a", "u=v", "p"}, DataSourceLogin{"{a}", "u", "p"}, DataSourceLogin{"", "u", "p"}}) {
        SCOPED_TRACE(bad.dsn.toStdString() + " / " + bad.login.toStdString());
        try {
            dsnConnectionString(bad);
            ADD_FAILURE() << "accepted";
        } catch (const DbError &error) {
            EXPECT_FALSE(error.text().contains("p;")) << "the message must not carry the password";
        }
    }
}
