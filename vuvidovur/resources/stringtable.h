#pragma once

#include <QHash>
#include <QString>

namespace vuvidovur::resources {

// The planning board's string table: every user-visible text by its numeric id.
// The built-in table holds the English texts; a language resource set may replace
// any of them at run time.

// The text of a string id: the installed translation when there is one, otherwise
// the built-in English text; the empty text for an id the table does not know.
QString LoadResourceString(int id);

// Replaces the texts of the given ids (a loaded language resource set); an empty map
// restores the built-in table.
void InstallTranslatedStrings(const QHash<int, QString> &texts);

} // namespace vuvidovur::resources
