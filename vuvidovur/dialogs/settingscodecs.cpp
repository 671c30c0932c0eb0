/*
 * Converts between choices made on the settings sheet and the strings and integers that store
 * them. Selection texts are split and joined, colour lists are searched and edited as plain text,
 * and colours are packed into one integer. The functions share no state. Those that build a text
 * neither check nor escape the codes given to them, so IsSelectableCode and IsColorListCode have
 * to be asked beforehand.
 */
#include "vuvidovur/dialogs/settingscodecs.h"

#include "vuvidovur/records/codedlist.h"

namespace vuvidovur::settingsui {

namespace {

constexpr QChar kSelectionMark(u'^');
constexpr QChar kEntryClose(u']');
constexpr QChar kEntryStart(u'\x01');
constexpr QChar kValueStart(u'\x02');
const QString kBlankAvailability(6, u' ');

} // namespace

QStringList SelectionCodes(const QString &text)
{
    if (!text.startsWith(kSelectionMark))
        return {};
    // Dropping the leading mark keeps the split from yielding an empty first code: "^SC1^SC10"
    // gives "SC1" and "SC10".
    return text.mid(1).split(kSelectionMark);
}

bool SelectionHolds(const QString &text, const QString &code)
{
    return SelectionCodes(text).contains(code);
}

QString SelectionText(const QStringList &codes)
{
    QString text;
    for (const QString &code : codes)
        text += kSelectionMark + code;
    return text;
}

bool IsSelectableCode(const QString &code)
{
    return !code.contains(kSelectionMark) && !code.contains(kEntryClose);
}

QString SelectionEntryText(const QString &code, const QString &description)
{
    return u'[' + code + QStringLiteral("] - ") + description;
}

QString SelectionEntryCode(const QString &entry)
{
    // For "[SC1] - Text" the bracket is found at 4 and three characters are taken from 1. Without
    // a bracket, everything after the first character counts as the code.
    qsizetype close = entry.indexOf(kEntryClose, 1);
    if (close < 0)
        close = entry.size();
    QString code = entry.mid(1, close - 1);
    while (code.endsWith(u' '))
        code.chop(1);
    return code;
}

qint32 StoredColor(const QColor &color)
{
    const qint32 value = color.red() | color.green() << 8 | color.blue() << 16;
    // Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Only pure black is moved to 1.
    return value == 0 ? kStoredBlack : value;
}

QColor DisplayColor(qint32 stored)
{
    return QColor(stored & 0xff, (stored >> 8) & 0xff, (stored >> 16) & 0xff);
}

std::optional<qint32> ListColor(const QString &list, const QString &code)
{
    return records::LookupCodedNumber(list, code);
}

QString WithListColor(const QString &list, const QString &code, qint32 color)
{
    // Both separators belong to the search text, so looking for SC1 cannot stop at the entry of
    // SC10.
    const QString head = kEntryStart + code + kValueStart;
    const QString colorText = QString::number(color);
    const qsizetype at = list.indexOf(head);
    if (at >= 0) {
        const qsizetype valueAt = at + head.size();
        // The closing mark stays outside the replaced range because it also opens the next entry.
        qsizetype end = list.indexOf(kEntryStart, valueAt);
        if (end < 0)
            end = list.size();
        QString changed = list;
        return changed.replace(valueAt, end - valueAt, colorText);
    }
    QString appended = list;
    // An empty list gets its opening mark here; a closed list lends its last mark to the new
    // entry.
    if (!appended.endsWith(kEntryStart))
        appended += kEntryStart;
    return appended + code + kValueStart + colorText + kEntryStart;
}

bool IsColorListCode(const QString &code)
{
    return !code.contains(kEntryStart) && !code.contains(kValueStart);
}

QString PriorityScaleCode(double hours)
{
    return QString::asprintf("%.2f", hours);
}

QString AvailabilityColorCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    return trimmed.isEmpty() ? kBlankAvailability : trimmed;
}

} // namespace vuvidovur::settingsui
