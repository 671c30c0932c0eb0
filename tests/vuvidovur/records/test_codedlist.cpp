/*
 * Checks that a number can be looked up by key in one text, where character 1 encloses the entries
 * and character 2 parts key from value. One table pairs a list and a key with the expected number.
 * The result nullopt covers both a missing key and a value that is not a number.
 */
#include "vuvidovur/records/codedlist.h"

#include <gtest/gtest.h>

namespace {

struct LookupCase
{
    const char *name;
    QString list;
    QString key;
    std::optional<qint32> expected;
};

TEST(CodedList, FindsTheKeyAsAWholeField)
{
    // The literals are cut because a hex escape swallows the hex digits after it: "\x02255" would
    // be one character. ST10 stands ahead of ST1, so a plain substring search would stop at the
    // wrong entry.
    const QString list = QStringLiteral("\x01ST10\x02"
                                        "255\x01ST1\x02"
                                        "65280\x01"
                                        "2.00\x02"
                                        "16711680\x01");
    const LookupCase cases[] = {
        {"exact key after a longer one", list, "ST1", 65280},
        {"longer key", list, "ST10", 255},
        {"key that is only a prefix of an entry", list, "ST", std::nullopt},
        {"key that an entry only ends with", list, "T1", std::nullopt},
        {"number-like key", list, "2.00", 16711680},
        {"missing key", list, "XX", std::nullopt},
        {"empty list", QString(), "ST1", std::nullopt},
        {"last entry without closing separator",
         QStringLiteral("\x01"
                        "A\x02"
                        "42"),
         "A", 42},
        {"value that is not a number",
         QStringLiteral("\x01"
                        "A\x02"
                        "red\x01"),
         "A", std::nullopt},
        {"empty value",
         QStringLiteral("\x01"
                        "A\x02\x01"),
         "A", std::nullopt},
    };
    for (const LookupCase &c : cases)
        EXPECT_EQ(vuvidovur::records::LookupCodedNumber(c.list, c.key), c.expected) << c.name;
}

} // namespace
