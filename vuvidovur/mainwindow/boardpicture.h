#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

class CMainFrame;
namespace vuvidovur::database {
class CVuvidovurDoc;
}

// What a dispatcher sees of a board, as text: its chart rows in their order, its bars (keys,
// row, start and finish, the record's status and engineer, the looks) and its queue rows. Bars
// and queue rows are sorted: Get Latest Data appends what a load puts in order. Two boards that
// show the same plan in the same view type have equal pictures; the selection, which is the
// dispatcher's and not the plan's, is left out.
struct BoardPicture
{
    // The line a test that started a board asks for its picture with, on the board's private
    // channel from its parent. The board answers it only when started with VTX_BOARD_PICTURE
    // set in its environment: one line of JSON on its standard output.
    static inline const QByteArray Request = QByteArrayLiteral("picture\n");
    static inline const char *const EnableVariable = "VTX_BOARD_PICTURE";

    QStringList rows, bars, queue;
    // When the board last loaded its view or got the latest data (local days, as the document
    // keeps it): no part of what it shows, it tells a caller that a refresh has run.
    double lastRefresh = 0;

    // The picture of the frame over its document.
    static BoardPicture Of(CMainFrame &frame, const vuvidovur::database::CVuvidovurDoc &document);
    // One line of compact JSON, without the line end.
    QByteArray ToJson() const;
    // Nothing when the line is not a picture.
    static std::optional<BoardPicture> FromJson(const QByteArray &line);
};
