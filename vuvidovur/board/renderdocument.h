#pragma once

// The document the picture tools (scripts/render-board.sh) draw from: a planning database file
// with the demo's settings, in a planning window around the day shown.

#include "vuvidovur/database/vuvidovurdoc.h"

#include <QDate>
#include <QString>

namespace vuvidovur::board {

// Opens the SQLite planning database into `document` with its reference data loaded; false,
// with the reason in `error`, when the file is no planning database.
bool OpenRenderDocument(database::CVuvidovurDoc &document, const QString &file, const QDate &today, QString &error);

} // namespace vuvidovur::board
