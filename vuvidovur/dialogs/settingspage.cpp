/*
 * Carries what the settings pages have in common: a private copy of the values, filling on first
 * use, and the modified flag. SetValues only stores values and notes that they are new; Activate
 * brings them to the controls, through OnInitDialog the first time and ShowValues later.
 * FillStatusGrid has to run before ShowStatusGrid, which uses the check boxes it collected.
 */
#include "vuvidovur/dialogs/settingspage.h"

#include "vuvidovur/dialogs/propertygrid.h"
#include "vuvidovur/resources/stringtable.h"

#include <QCheckBox>

using namespace vuvidovur::settingsui;
using vuvidovur::records::UserSettingsRec;
using vuvidovur::resources::LoadResourceString;

namespace {
// "Status", "Show", "Color".
constexpr int kStatusTitles[] = {59275, 59274, 59271};
} // namespace

CSettingsPage::CSettingsPage(SettingsPage page, QWidget *parent) : QWidget(parent), m_page(page)
{
}

void CSettingsPage::SetValues(const UserSettingsRec &values)
{
    CopyColumns(values, m_values, PageColumns(m_page));
    m_bValuesChanged = true;
}

void CSettingsPage::GetValues(UserSettingsRec &values) const
{
    CopyColumns(m_values, values, PageColumns(m_page));
}

void CSettingsPage::Activate()
{
    if (!m_bCreated) {
        // Set before the controls are filled, so a nested Activate would not fill them a second
        // time.
        m_bCreated = true;
        OnInitDialog();
        // OnInitDialog has already shown the values, so the next activation need not repeat it.
        m_bValuesChanged = false;
        return;
    }
    if (m_bValuesChanged) {
        ShowValues();
        m_bValuesChanged = false;
    }
}

void CSettingsPage::SetModified(bool modified)
{
    // Signals go out only on a real change; further edits of a modified page stay quiet.
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    emit modifiedChanged(modified);
}

void CSettingsPage::FillStatusGrid(CPropertyGrid &grid, std::span<const StatusRow> statuses, int colorColumn,
                                   std::span<QCheckBox *> shown)
{
    for (int column = 0; column < 3; ++column)
        grid.SetLabel(0, column, LoadResourceString(kStatusTitles[column]));
    for (std::size_t status = 0; status < statuses.size(); ++status) {
        // Row 0 holds the titles, so status 0 lies in row 1.
        const int row = int(status) + 1;
        grid.SetLabel(row, 0, LoadResourceString(statuses[status].label));
        shown[status] = grid.AddCheckBox(row, 1);
        // The member pointer is copied for the handler, which may run long after the span of
        // statuses is gone.
        const auto column = statuses[status].shown;
        // Unlike toggled, clicked is not emitted by setChecked, so ShowStatusGrid does not mark
        // the page modified.
        connect(shown[status], &QCheckBox::clicked, this, [this, column](bool checked) {
            m_values.*column = checked ? 1 : 0;
            SetModified();
        });
        grid.AddColorCell(row, colorColumn);
    }
}

void CSettingsPage::ShowStatusGrid(CPropertyGrid &grid, std::span<const StatusRow> statuses, int colorColumn,
                                   std::span<QCheckBox *const> shown)
{
    for (std::size_t status = 0; status < statuses.size(); ++status) {
        shown[status]->setChecked(m_values.*statuses[status].shown != 0);
        grid.SetCellColor(int(status) + 1, colorColumn, m_values.*statuses[status].color);
    }
}
