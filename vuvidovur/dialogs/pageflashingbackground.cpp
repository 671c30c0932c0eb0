/*
 * Builds a settings page from one table: each entry of kRows names a label, an editor type and the
 * settings column behind it, and its index is also the row in the grid. The constructor creates
 * the editors and connects them so that user input goes straight into m_values and marks the page
 * modified. ShowValues goes the other way and copies m_values into the editors.
 */
#include "vuvidovur/dialogs/pageflashingbackground.h"

#include "vuvidovur/resources/stringtable.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace vuvidovur::settingsui;
using vuvidovur::records::UserSettingsRec;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kColumnTwips = 3000;

enum class Editor { Check, Digits, Color };

struct RefreshRow
{
    int label;
    Editor editor;
    // The columns come in two widths, so a member pointer of either type is kept and std::visit
    // picks the right one. A quint8 column holds 0 to 255; a row with larger numbers needs a
    // qint32 column.
    std::variant<quint8 UserSettingsRec::*, qint32 UserSettingsRec::*> value;
};

// The colour rows have to stay last, starting at FirstColorRow: m_editors has slots only for the
// rows before it, and the constructor fills it by row number.
const RefreshRow kRows[CPageFlashingBackGround::RowCount] = {
    {59290, Editor::Check, &UserSettingsRec::aurf},  {59291, Editor::Digits, &UserSettingsRec::rein},
    {59292, Editor::Check, &UserSettingsRec::flyn},  {59293, Editor::Digits, &UserSettingsRec::flin},
    {59294, Editor::Digits, &UserSettingsRec::ftna}, {59295, Editor::Digits, &UserSettingsRec::fonr},
    {59296, Editor::Digits, &UserSettingsRec::fonc}, {59537, Editor::Digits, &UserSettingsRec::fint},
    {59297, Editor::Color, &UserSettingsRec::bcna},  {59298, Editor::Color, &UserSettingsRec::bcrs},
    {59299, Editor::Color, &UserSettingsRec::bcrv},  {59300, Editor::Color, &UserSettingsRec::bctv},
    {59301, Editor::Color, &UserSettingsRec::bcsa},
};

qint32 ValueOf(const UserSettingsRec &values, const RefreshRow &row)
{
    return std::visit([&](auto member) { return qint32(values.*member); }, row.value);
}

void SetValueOf(UserSettingsRec &values, const RefreshRow &row, qint32 value)
{
    // Converts to the column's own type, found from the member pointer, so callers can pass a
    // qint32 for both widths.
    std::visit([&](auto member) { values.*member = std::remove_reference_t<decltype(values.*member)>(value); },
               row.value);
}

} // namespace

CPageFlashingBackGround::CPageFlashingBackGround(ColorChooser chooseColor, QWidget *parent)
    : CSettingsPage(SettingsPage::Refresh, parent)
    , m_grid(new CPropertyGrid(RowCount, {kColumnTwips, kColumnTwips}, std::move(chooseColor)))
{
    setWindowTitle(QStringLiteral("Refresh"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addStretch();
    for (int row = 0; row < RowCount; ++row) {
        const RefreshRow &spec = kRows[row];
        m_grid->SetLabel(row, 0, LoadResourceString(spec.label));
        if (spec.editor == Editor::Check) {
            QCheckBox *box = m_grid->AddCheckBox(row, 1);
            m_editors[row] = box;
            // The signals clicked and textEdited come from the user only, not from setChecked or
            // setText. ShowValues can therefore fill the editors without marking the page
            // modified.
            connect(box, &QCheckBox::clicked, this, [this, row](bool checked) {
                SetValueOf(m_values, kRows[row], checked ? 1 : 0);
                SetModified();
            });
        } else if (spec.editor == Editor::Digits) {
            QLineEdit *edit = m_grid->AddDigitEdit(row, 1, MaxDigits);
            m_editors[row] = edit;
            connect(edit, &QLineEdit::textEdited, this, [this, row, edit] {
                // An emptied field reads as 0 and is stored as such.
                SetValueOf(m_values, kRows[row], edit->text().toInt());
                SetModified();
            });
        } else {
            m_grid->AddColorCell(row, 1);
        }
    }
    connect(m_grid, &CPropertyGrid::colorChosen, this, [this](int row, int, qint32 color) {
        SetValueOf(m_values, kRows[row], color);
        SetModified();
    });
}

// The cast is unchecked, so the row must be an Editor::Check row, as Edit needs an Editor::Digits
// row. For a colour row, at() throws because the array ends before it.
QCheckBox &CPageFlashingBackGround::CheckBox(int row)
{
    return *static_cast<QCheckBox *>(m_editors.at(row));
}

QLineEdit &CPageFlashingBackGround::Edit(int row)
{
    return *static_cast<QLineEdit *>(m_editors.at(row));
}

void CPageFlashingBackGround::OnInitDialog()
{
    ShowValues();
}

void CPageFlashingBackGround::ShowValues()
{
    for (int row = 0; row < RowCount; ++row) {
        const qint32 value = ValueOf(m_values, kRows[row]);
        switch (kRows[row].editor) {
        // Any stored value other than 0 shows as checked and stays as it is until the user clicks,
        // which writes 1 or 0.
        case Editor::Check: CheckBox(row).setChecked(value != 0); break;
        case Editor::Digits: Edit(row).setText(QString::number(value)); break;
        case Editor::Color: m_grid->SetCellColor(row, 1, value); break;
        }
    }
}
