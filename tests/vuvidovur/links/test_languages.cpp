/*
 * Checks how a locale becomes a two-character language code, and how that code picks the files
 * with translated texts and help. The code table and the parser are tested directly. The file
 * tests work in a temporary folder that is made the current directory, because the lookup tries
 * the lang folder there. Installed texts are shared by the whole process, so the fixture takes
 * them out again after each test.
 */
#include "vuvidovur/links/languages.h"
#include "vuvidovur/resources/stringtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vuvidovur::links;

namespace {

TEST(Languages, EachLocaleGetsTheCodeOfItsLanguage)
{
    struct Case
    {
        const char *locale;
        const char *code;
    };
    // The country matters for some languages: fr_CA gets 20 instead of the 40 of French, Chinese
    // splits into n0 and o0, and Portuguese into p0 and P1, with a capital P. Locales without a
    // code of their own, such as pl_PL and C, get the 20 of English.
    const Case cases[] = {
        {"nl_NL", "10"}, {"nl_BE", "10"}, {"de_DE", "30"}, {"de_AT", "30"}, {"fr_FR", "40"}, {"fr_BE", "40"},
        {"fr_CA", "20"}, {"es_ES", "50"}, {"es_PR", "50"}, {"it_CH", "60"}, {"da_DK", "70"}, {"nb_NO", "80"},
        {"nn_NO", "80"}, {"sv_FI", "90"}, {"fi_FI", "f0"}, {"ja_JP", "j0"}, {"ko_KR", "k0"}, {"zh_TW", "n0"},
        {"zh_HK", "n0"}, {"zh_CN", "o0"}, {"zh_SG", "o0"}, {"pt_BR", "p0"}, {"pt_PT", "P1"}, {"en_US", "20"},
        {"en_CA", "20"}, {"pl_PL", "20"}, {"C", "20"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetLanguageCode(QLocale(QString::fromLatin1(c.locale))), QString::fromLatin1(c.code)) << c.locale;
}

TEST(Languages, AStringSetReadsWholeOrNotAtAll)
{
    // Comment and empty lines are skipped and the carriage return of a line end is dropped. In the
    // text, a backslash with n becomes a line break and a double backslash becomes one.
    const auto texts = ParseStringSet("# comment\n\n59598=Keine Daten\r\n59544=Zeile eins\\nZeile zwei \\\\ Ende\n");
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->size(), 2);
    EXPECT_EQ(texts->value(59598), "Keine Daten");
    EXPECT_EQ(texts->value(59544), "Zeile eins\nZeile zwei \\ Ende");
    // The first equals sign ends the number; later ones belong to the text.
    EXPECT_EQ(ParseStringSet("59598=a=b")->value(59598), "a=b");
    // One bad line voids the whole set: no equals sign, a number that is missing, negative or not
    // numeric, a backslash at the end, or an unknown escape.
    for (const char *broken : {"59598", "x=text", "=text", "-5=text", "59598=ends in \\", "59598=\\t"})
        EXPECT_FALSE(ParseStringSet(QString::fromLatin1(broken))) << broken;
}

class LanguageFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = QDir::currentPath();
        QDir::setCurrent(work.path());
        QDir(work.path()).mkdir("lang");
    }
    void TearDown() override
    {
        // An empty set brings the built-in texts back.
        vuvidovur::resources::InstallTranslatedStrings({});
        // The directory is changed back before the member work is destroyed and deletes its
        // folder.
        QDir::setCurrent(previous);
    }
    void Write(const QString &name, const QByteArray &content)
    {
        QFile file(work.filePath("lang/" + name));
        // A failed assertion leaves Write only, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir work;
    QString previous;
};

TEST_F(LanguageFiles, TheStringSetOfTheUsersLanguageReplacesTheBuiltInTexts)
{
    const QLocale german("de_DE");
    const QString english = vuvidovur::resources::LoadResourceString(59598);
    LoadLanguageResources(german); // no file yet
    EXPECT_EQ(vuvidovur::resources::LoadResourceString(59598), english);

    Write("resVTX30.strings", "59598=Zurzeit gibt es keine ge\xc3\xa4nderten Daten.\n");
    EXPECT_EQ(FindLanguageFile("res", "strings", german), QDir::currentPath() + "/lang/resVTX30.strings");
    EXPECT_TRUE(FindLanguageFile("res", "strings", QLocale("nl_NL")).isEmpty()) << "no Dutch file, no fallback";
    LoadLanguageResources(german);
    EXPECT_EQ(vuvidovur::resources::LoadResourceString(59598),
              QString::fromUtf8("Zurzeit gibt es keine ge\xc3\xa4nderten Daten."));
    // A number that the file does not hold keeps its built-in text.
    EXPECT_EQ(vuvidovur::resources::LoadResourceString(59600), "Please verify the data you have entered.");

    // Without this the German text would still be installed, and the check below could not show
    // that the broken file, whose first line is good, installed nothing.
    vuvidovur::resources::InstallTranslatedStrings({});
    Write("resVTX30.strings", "59598=fine\nbroken line\n");
    LoadLanguageResources(german);
    EXPECT_EQ(vuvidovur::resources::LoadResourceString(59598), english) << "a broken file changes nothing";
}

TEST_F(LanguageFiles, TheHelpOfTheUsersLanguageElseTheEnglishOne)
{
    const QString englishNextToProgram = QCoreApplication::applicationDirPath() + "/lang/hlpVTX20.html";
    EXPECT_EQ(GetHelpFilePath(QLocale("fr_FR")), englishNextToProgram);
    Write("hlpVTX40.html", "<html></html>");
    EXPECT_EQ(GetHelpFilePath(QLocale("fr_FR")), QDir::currentPath() + "/lang/hlpVTX40.html");
    // fr_CA has code 20, so the French file just written is not used for it.
    EXPECT_EQ(GetHelpFilePath(QLocale("fr_CA")), englishNextToProgram);
}

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before the tests run, since applicationDirPath needs it.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
