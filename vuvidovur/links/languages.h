#pragma once

#include <QHash>
#include <QLocale>
#include <QString>

#include <optional>

// The board's language files: a string set ("resVTX<code>.strings") that replaces texts of the
// string table, and the HTML help ("hlpVTX<code>.html"), both in a folder "lang", looked up
// next to the program first and then below the current directory. <code> is the two-character
// code of the user's language.
namespace vuvidovur::links {

// The two-character code of a locale's language: "10" Dutch, "30" German, "40" French (not of
// Canada), "50" Spanish, "60" Italian, "70" Danish, "80" Norwegian, "90" Swedish, "f0" Finnish,
// "j0" Japanese, "k0" Korean, "n0" Chinese of Taiwan, Hong Kong and Macao, "o0" other Chinese,
// "p0" Portuguese of Brazil, "P1" other Portuguese, "20" every other language.
QString GetLanguageCode(const QLocale &locale);

// The path of a file in `folder` below a base directory (blanks at both ends of it cut).
QString MakeLangFolderPath(const QString &baseDirectory, const QString &fileName, const QString &folder);

// The language file "<prefix>VTX<code>.<extension>" of the locale: next to the program, else
// below the current directory; empty when neither exists.
QString FindLanguageFile(const QString &prefix, const QString &extension, const QLocale &locale = QLocale());

// The help file of the user's language, else the English one ("hlpVTX20.html"); never empty.
QString GetHelpFilePath(const QLocale &locale = QLocale());

// A string set: one line per text, "<id>=<text>", with "\n" and "\\" for a line break and a
// backslash; empty lines and lines starting with "#" are skipped. Nothing when a line is
// malformed, so that a broken file changes no text.
std::optional<QHash<int, QString>> ParseStringSet(const QString &content);

// Installs the string set of the user's language, when there is one that reads; otherwise the
// built-in texts stay. Once at start-up, before any window exists.
void LoadLanguageResources(const QLocale &locale = QLocale());

} // namespace vuvidovur::links
