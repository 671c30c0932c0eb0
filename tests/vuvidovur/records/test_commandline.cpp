/*
 * Checks how a child process gets its settings as positional arguments and how the parent builds
 * that list. BuildArguments and ParseArguments must agree on the order, so one test sends a built
 * list back through the parser. The password itself is no argument: a marker in the fourth place
 * says that it comes on standard input.
 */
#include "vuvidovur/records/commandline.h"

#include <gtest/gtest.h>

using namespace vuvidovur::records;

namespace {

TEST(ChildCommandLine, PositionalParametersBecomeTheChildsValues)
{
    CSchedCommandLineInfo info;
    // EmptyMarker holds the third place, so the values after it keep their positions, and it reads
    // back as empty. The ninth argument has no field but still counts.
    info.ParseArguments({"anna", "Planning", CSchedCommandLineInfo::EmptyMarker, CSchedCommandLineInfo::PasswordOnStdin,
                         "3", "DISP", "/erp/my board.rzc", "1", "extra"});
    EXPECT_TRUE(info.IsChild());
    EXPECT_EQ(info.m_nParamCount, 9);
    EXPECT_EQ(info.m_strLogin, "anna");
    EXPECT_EQ(info.m_strDsn, "Planning");
    EXPECT_TRUE(info.m_strDatabase.isEmpty());
    EXPECT_TRUE(info.PasswordHandedOver());
    EXPECT_EQ(info.m_nView, 3);
    EXPECT_EQ(info.m_strSettingCode, "DISP");
    EXPECT_EQ(info.m_strErpConfigPath, "/erp/my board.rzc");
    EXPECT_EQ(info.m_strPlatform, "1");
}

TEST(ChildCommandLine, EdgeCases)
{
    CSchedCommandLineInfo parent;
    parent.ParseArguments({});
    EXPECT_FALSE(parent.IsChild());

    CSchedCommandLineInfo child;
    // The fourth place holds EmptyMarker and not PasswordOnStdin, so no password is announced.
    child.ParseArguments({"-x", "", "", CSchedCommandLineInfo::EmptyMarker, "view"});
    EXPECT_EQ(child.m_strLogin, "-x") << "a flag counts as a parameter";
    EXPECT_EQ(child.m_nView, 0) << "a view that is no number is view 0";
    EXPECT_FALSE(child.PasswordHandedOver());
}

TEST(ChildCommandLine, BuiltArgumentsParseBackAndNeverHoldThePassword)
{
    const QStringList arguments =
        CSchedCommandLineInfo::BuildArguments("anna", "", "planning db", true, 5, "", "/erp/a b.rzc", "0");
    EXPECT_EQ(arguments.size(), CSchedCommandLineInfo::ParameterCount);
    // The empty data source name goes out as the marker, which keeps the list at ParameterCount
    // entries.
    EXPECT_EQ(arguments[1], CSchedCommandLineInfo::EmptyMarker);
    CSchedCommandLineInfo info;
    info.ParseArguments(arguments);
    EXPECT_EQ(info.m_strLogin, "anna");
    EXPECT_TRUE(info.m_strDsn.isEmpty());
    EXPECT_EQ(info.m_strDatabase, "planning db");
    EXPECT_TRUE(info.PasswordHandedOver());
    EXPECT_EQ(info.m_nView, 5);
    EXPECT_TRUE(info.m_strSettingCode.isEmpty());
    EXPECT_EQ(info.m_strErpConfigPath, "/erp/a b.rzc");
    EXPECT_EQ(info.m_strPlatform, "0");
    EXPECT_FALSE(CSchedCommandLineInfo::BuildArguments("a", "d", "b", false, 0, "s", "p", "1")
                     .contains(CSchedCommandLineInfo::PasswordOnStdin));
}

} // namespace
