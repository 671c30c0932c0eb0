#pragma once

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/settingscodecs.h"

#include "platform/ui/checkcombobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStringList>

#include <algorithm>

// What the selection and availability bars share: their check combos show a list of codes (the
// blank code first where the list has one) and keep the checked codes as a selection text of
// the current settings.
namespace barsettings {

// A list's code as the selection texts hold it: without trailing blanks.
inline QString SelectionCode(QString code)
{
    while (code.endsWith(u' '))
        code.chop(1);
    return code;
}

// The combo item of a list element: after the blank entry where there is one.
inline int ItemOf(int position, bool blankEntry)
{
    return blankEntry ? position + 1 : position;
}

// Fills a combo with the entries "[code] - description" of a list, the blank entry first where
// the list has one, and makes its drop-down wide enough for the longest entry: 8 pixels per
// character, or more where the font needs it (with room for the check mark and the scroll bar).
template<typename List, typename Code, typename Description>
void FillEntries(QComboBox &combo, const List &list, bool blankEntry, Code code, Description description)
{
    if (blankEntry)
        combo.addItem(vuvidovur::settingsui::SelectionEntryText(QStringLiteral(" "), QString()));
    int characters = 0;
    int pixels = 0;
    for (const auto &record : list) {
        const QString text = vuvidovur::settingsui::SelectionEntryText(code(record), description(record));
        characters = std::max(characters, int(text.size()));
        pixels = std::max(pixels, combo.fontMetrics().horizontalAdvance(text));
        combo.addItem(text);
    }
    const int markAndScrollBar = 4 * combo.fontMetrics().height();
    combo.view()->setMinimumWidth(list.IsEmpty() ? 0 : std::max(8 * characters, pixels + markAndScrollBar));
}

// Checks exactly the items whose codes the selection text holds (a text of ^10 does not hold
// the code 1).
template<typename List, typename Code>
void RestoreChecks(ui::CCheckComboBox &combo, const QString &selection, const List &list, bool blankEntry, Code code)
{
    using vuvidovur::settingsui::SelectionHolds;
    if (blankEntry)
        combo.SetCheck(0, SelectionHolds(selection, QString()) ? 1 : 0);
    int position = 0;
    for (const auto &record : list)
        combo.SetCheck(ItemOf(position++, blankEntry), SelectionHolds(selection, SelectionCode(code(record))) ? 1 : 0);
}

// The selection text of the checked items, in list order (the blank code first).
template<typename List, typename Code>
QString CheckedSelection(const ui::CCheckComboBox &combo, const List &list, bool blankEntry, Code code)
{
    QStringList codes;
    if (blankEntry && combo.GetCheck(0))
        codes << QString();
    int position = 0;
    for (const auto &record : list)
        if (combo.GetCheck(ItemOf(position++, blankEntry)))
            codes << SelectionCode(code(record));
    return vuvidovur::settingsui::SelectionText(codes);
}

// The current settings replace the record of their settings code in the document's list, so
// that a later switch of settings codes finds the change.
inline void ReplaceInSettingsList(vuvidovur::database::CVuvidovurDoc &document)
{
    document.m_settingsList.Remove(document.m_settings);
    document.m_settingsList.Add(document.m_settings);
}

} // namespace barsettings
