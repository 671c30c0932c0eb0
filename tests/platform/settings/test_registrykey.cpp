/*
 * Tests registry-style keys kept in an INI file: typed values, names with spaces, defaults and the
 * file's default place. Most tests write through one RegistryKey and read through another on the
 * same file, so they check what reached the file and not what one object remembers. The test of
 * defaults writes the INI text by hand instead, to present values of the wrong type. Each test has
 * its own temporary folder.
 */
#include "platform/settings/registrykey.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using settings::RegistryKey;

namespace {

// This path and kUi differ only in the last part, which lets a test check that sibling keys in one
// file stay apart.
const QString kLogon = QStringLiteral("SOFTWARE\\Velm\\Velm Tarvex\\Server\\2.1\\Logon");
const QString kUi = QStringLiteral("SOFTWARE\\Velm\\Velm Tarvex\\Server\\2.1\\UI");

class RegistryKeyTest : public testing::Test
{
protected:
    QString hive() const { return m_folder.filePath(QStringLiteral("registry.ini")); }
    // Bypasses RegistryKey, so a test can supply any text. The file is closed on return, before a
    // key opens it.
    void writeHive(const QByteArray &text)
    {
        QFile file(hive());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_folder;
};

TEST_F(RegistryKeyTest, ValuesRoundTripUnderTheirKeyWithTheirNames)
{
    RegistryKey logon(kLogon, hive());
    logon.writeInt(QStringLiteral("Local Database Platform"), 2);
    // An unquoted comma in a QSettings INI file separates list items, so this text must be stored
    // in a way that brings it back as one string.
    logon.writeString(QStringLiteral("DSN"), QStringLiteral("planning, main"));
    logon.writeString(QStringLiteral("Database"), QString());
    logon.writeBool(QStringLiteral("Auto Start"), true);
    logon.writeString(QStringLiteral("Bus Comp"), QStringLiteral("cn=<MyComponent>, o=<MyRoot>"));

    // Opened while the writing key still exists, so the values must be visible without that key
    // being destroyed first.
    const RegistryKey reread(kLogon, hive());
    EXPECT_EQ(reread.readInt(QStringLiteral("Local Database Platform"), 1), 2);
    EXPECT_EQ(reread.readString(QStringLiteral("DSN")), QStringLiteral("planning, main"));
    EXPECT_TRUE(reread.contains(QStringLiteral("Database")));
    // A stored empty string counts as a value: the read returns it and not the default.
    EXPECT_EQ(reread.readString(QStringLiteral("Database"), QStringLiteral("default")), QString());
    EXPECT_TRUE(reread.readBool(QStringLiteral("Auto Start")));
    EXPECT_EQ(reread.readInt(QStringLiteral("Auto Start")), 1);
    EXPECT_EQ(reread.readString(QStringLiteral("Bus Comp")), QStringLiteral("cn=<MyComponent>, o=<MyRoot>"));

    // A sibling key keeps its own values.
    const RegistryKey ui(kUi, hive());
    EXPECT_FALSE(ui.contains(QStringLiteral("DSN")));
    EXPECT_EQ(ui.readString(QStringLiteral("DSN"), QStringLiteral("none")), QStringLiteral("none"));

    logon.remove(QStringLiteral("DSN"));
    EXPECT_FALSE(RegistryKey(kLogon, hive()).contains(QStringLiteral("DSN")));
}

TEST_F(RegistryKeyTest, TextThatIsNotValidUnicodeIsNotWritten)
{
    RegistryKey logon(kLogon, hive());
    logon.writeString(QStringLiteral("DSN"), QStringLiteral("planning"));
    // The text ends in a high surrogate without its partner. The write must be dropped whole,
    // leaving "planning" rather than a shortened or altered text.
    logon.writeString(QStringLiteral("DSN"), QStringLiteral("plan") + QChar(0xd800));
    logon.writeString(QStringLiteral("UID") + QChar(0xdc00), QStringLiteral("planner"));
    const RegistryKey reread(kLogon, hive());
    EXPECT_EQ(reread.readString(QStringLiteral("DSN")), QStringLiteral("planning")) << "the value keeps what it held";
    // The name written above ends in a lone low surrogate. Neither the replacement character nor a
    // question mark may stand in for it in a stored name.
    EXPECT_FALSE(reread.contains(QStringLiteral("UID") + QChar(0xfffd)));
    EXPECT_FALSE(reread.contains(QStringLiteral("UID?")));
    // U+1F600 takes two UTF-16 units, D83D and DE00. Being a proper pair it must be written, so
    // only unpaired surrogates are refused.
    const QString pair = QString::fromUcs4(U"\U0001F600");
    logon.writeString(QStringLiteral("Bus Comp"), pair);
    EXPECT_EQ(RegistryKey(kLogon, hive()).readString(QStringLiteral("Bus Comp")), pair);
}

TEST_F(RegistryKeyTest, MissingOrWronglyTypedValuesKeepTheDefault)
{
    // The first part of the key path is the INI section, the rest is joined with backslashes, and
    // %20 stands for a space.
    writeHive("[SOFTWARE]\n"
              "Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\Save%20Pass=yes\n"
              "Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\Auto%20Start=99999999999\n"
              "Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\Local%20Database%20Platform=\" 2 \"\n"
              "Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\UID=a, b\n");
    const RegistryKey logon(kLogon, hive());
    // "yes" is accepted neither as a number nor as a truth value, so both reads return their own
    // defaults, 0 and true.
    EXPECT_EQ(logon.readInt(QStringLiteral("Save Pass"), 0), 0);
    EXPECT_TRUE(logon.readBool(QStringLiteral("Save Pass"), true));
    // 99999999999 is above 2147483647, the largest 32-bit int, so the default 7 comes back and not
    // a wrapped number.
    EXPECT_EQ(logon.readInt(QStringLiteral("Auto Start"), 7), 7); // out of range
    // The quotes keep the spaces in the value, and it must still read as 2; the default of 1 shows
    // that the number came from the file.
    EXPECT_EQ(logon.readInt(QStringLiteral("Local Database Platform"), 1), 2);
    EXPECT_EQ(logon.readString(QStringLiteral("UID"), QStringLiteral("dflt")), QStringLiteral("dflt")); // a list
    EXPECT_EQ(logon.readInt(QStringLiteral("Missing"), -5), -5);
    EXPECT_EQ(logon.readString(QStringLiteral("Missing"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_FALSE(logon.readBool(QStringLiteral("Missing"), false));
}

TEST_F(RegistryKeyTest, DefaultHiveLivesInTheUserConfigFolder)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()));
    EXPECT_EQ(RegistryKey::defaultFile(), m_folder.path() + QStringLiteral("/Velm/registry.ini"));
    // Without a file argument the key must use the default file. The last check opens that file by
    // its full path to show that the value landed there.
    RegistryKey(kLogon).writeString(QStringLiteral("DSN"), QStringLiteral("vtx"));
    EXPECT_TRUE(QFile::exists(m_folder.path() + QStringLiteral("/Velm/registry.ini")));
    EXPECT_EQ(
        RegistryKey(kLogon, m_folder.path() + QStringLiteral("/Velm/registry.ini")).readString(QStringLiteral("DSN")),
        QStringLiteral("vtx"));
}

} // namespace
