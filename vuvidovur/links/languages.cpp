/*
 * Finds the string set and the help file for a locale and reads the string set into the string
 * table. GetLanguageCode turns the locale into a code, FindLanguageFile builds the file name from
 * it and tries two base folders, and LoadLanguageResources passes the content through
 * ParseStringSet before it installs anything. A missing or malformed string set therefore leaves
 * the texts as they were, while a missing help file leads to the path of the English one.
 */
#include "vuvidovur/links/languages.h"

#include "vuvidovur/resources/stringtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace vuvidovur::links {

namespace {

const QString kLangFolder = QStringLiteral("lang");
const QString kEnglish = QStringLiteral("20");

struct LanguageCode
{
    QLocale::Language language;
    const char *code;
};

// Languages whose code does not depend on the country.
constexpr LanguageCode kLanguageCodes[] = {
    {QLocale::Dutch, "10"},
    {QLocale::German, "30"},
    {QLocale::Spanish, "50"},
    {QLocale::Italian, "60"},
    {QLocale::Danish, "70"},
    {QLocale::NorwegianBokmal, "80"},
    {QLocale::NorwegianNynorsk, "80"},
    {QLocale::Swedish, "90"},
    {QLocale::Finnish, "f0"},
    {QLocale::Japanese, "j0"},
    {QLocale::Korean, "k0"},
};

// Only ever sets ok to false, so the caller must pass it in as true. The characters a, backslash,
// n, b become a, line break, b; an unknown escape or a lone backslash at the end fails, and the
// caller then drops the result.
QString Unescape(QStringView text, bool &ok)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            result += text[i];
            continue;
        }
        if (++i == text.size()) {
            ok = false;
            return {};
        }
        if (text[i] == u'n')
            result += u'\n';
        else if (text[i] == u'\\')
            result += u'\\';
        else
            ok = false;
    }
    return result;
}

} // namespace

QString GetLanguageCode(const QLocale &locale)
{
    // Languages whose code depends on the country are settled here; the others leave the switch
    // and are looked up in the table.
    switch (locale.language()) {
    case QLocale::French: return locale.territory() == QLocale::Canada ? kEnglish : QStringLiteral("40");
    case QLocale::Chinese:
        switch (locale.territory()) {
        case QLocale::Taiwan:
        case QLocale::HongKong:
        case QLocale::Macao: return QStringLiteral("n0");
        default: return QStringLiteral("o0");
        }
    case QLocale::Portuguese:
        return locale.territory() == QLocale::Brazil ? QStringLiteral("p0") : QStringLiteral("P1");
    default: break;
    }
    for (const LanguageCode &entry : kLanguageCodes)
        if (entry.language == locale.language())
            return QString::fromLatin1(entry.code);
    return kEnglish;
}

QString MakeLangFolderPath(const QString &baseDirectory, const QString &fileName, const QString &folder)
{
    return baseDirectory.trimmed() + u'/' + folder + u'/' + fileName;
}

QString FindLanguageFile(const QString &prefix, const QString &extension, const QLocale &locale)
{
    // For a German locale, prefix "res" and extension "strings" this gives "resVTX30.strings".
    const QString name = QStringLiteral("%1VTX%2.%3").arg(prefix, GetLanguageCode(locale), extension);
    for (const QString &base : {QCoreApplication::applicationDirPath(), QDir::currentPath()}) {
        const QString path = MakeLangFolderPath(base, name, kLangFolder);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString GetHelpFilePath(const QLocale &locale)
{
    const QString found = FindLanguageFile(QStringLiteral("hlp"), QStringLiteral("html"), locale);
    if (!found.isEmpty())
        return found;
    // This path is not checked: the file may be absent, and whoever opens it has to cope with
    // that.
    const QString english = QStringLiteral("hlpVTX%1.html").arg(kEnglish);
    return MakeLangFolderPath(QCoreApplication::applicationDirPath(), english, kLangFolder);
}

std::optional<QHash<int, QString>> ParseStringSet(const QString &content)
{
    QHash<int, QString> texts;
    const QStringList lines = content.split(u'\n');
    for (QString line : lines) {
        // Files with Windows line ends leave a carriage return after the split, which would
        // otherwise become part of the text.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // Position -1 means no "=" and 0 an empty id; both are malformed. Only the first "="
        // divides, so "12=a=b" gives id 12 the text "a=b".
        bool ok = equals > 0;
        const int id = ok ? line.left(equals).trimmed().toInt(&ok) : 0;
        if (!ok || id <= 0)
            return std::nullopt;
        const QString text = Unescape(QStringView(line).mid(equals + 1), ok);
        if (!ok)
            return std::nullopt;
        // When an id occurs twice, the later line wins.
        texts.insert(id, text);
    }
    return texts;
}

void LoadLanguageResources(const QLocale &locale)
{
    const QString path = FindLanguageFile(QStringLiteral("res"), QStringLiteral("strings"), locale);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    if (const auto texts = ParseStringSet(QString::fromUtf8(file.readAll())))
        resources::InstallTranslatedStrings(*texts);
}

} // namespace vuvidovur::links
