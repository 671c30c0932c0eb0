#pragma once

#include <QString>
#include <QStringView>

namespace odbc {

// Texts measured as the engines measure varchar(n): in characters, that is Unicode code points.
// A character outside the Basic Multilingual Plane (a surrogate pair, two UTF-16 units) counts
// once; an unpaired surrogate counts as one.
int characterCount(QStringView text);

// The first `count` characters of `text`; a surrogate pair is never split.
QString leftCharacters(const QString &text, int count);

} // namespace odbc
