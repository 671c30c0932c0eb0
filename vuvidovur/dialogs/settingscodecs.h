#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// The texts in which the settings sheet stores a choice: selection texts and colour lists.
namespace vuvidovur::settingsui {

// --- Selection texts (scse, sase, skse, avse): each chosen code preceded by "^" ---

// The codes of a selection text, in order; "^" alone holds one empty code (the blank entry).
QStringList SelectionCodes(const QString &text);
// Whether the text holds exactly this code (SC1 is not held by a text of SC10).
bool SelectionHolds(const QString &text, const QString &code);
QString SelectionText(const QStringList &codes);
// A code can go into a selection text and into its list entry "[code] - description" only when
// it holds neither the separator "^" nor the entry's closing "]".
bool IsSelectableCode(const QString &code);
// The list entry of a code: "[" + code + "] - " + description.
QString SelectionEntryText(const QString &code, const QString &description);
// The code of an entry: the characters after the first up to the first "]", trailing blanks
// removed; "[ ] - " gives the empty code.
QString SelectionEntryCode(const QString &entry);

// --- Colours ---

// A colour as the settings store it (red in the low byte); black is stored as 1, because 0
// means "no colour" to the chart.
constexpr qint32 kStoredBlack = 1;
qint32 StoredColor(const QColor &color);
QColor DisplayColor(qint32 stored);

// --- Colour lists (cpts, csrp, cavb): per entry "\1" code "\2" colour, closed by "\1" ---

// The colour of a code; nothing when the list has no entry of exactly that code.
std::optional<qint32> ListColor(const QString &list, const QString &code);
// The list with the code's colour replaced, or the entry appended when the code has none.
QString WithListColor(const QString &list, const QString &code, qint32 color);
// A code can be stored in a colour list when it holds neither of the list's two separators.
bool IsColorListCode(const QString &code);

// The code of a priority time scale in cpts: its hours with two decimals ("24.00").
QString PriorityScaleCode(double hours);
// The code of an availability type in cavb: without leading and trailing blanks, the blank
// type as six blanks.
QString AvailabilityColorCode(const QString &code);

} // namespace vuvidovur::settingsui
