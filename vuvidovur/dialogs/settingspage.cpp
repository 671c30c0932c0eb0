#include "vuvidovur/dialogs/settingspage.h"

using namespace vuvidovur::settingsui;
using vuvidovur::records::UserSettingsRec;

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
        m_bCreated = true;
        OnInitDialog();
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
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    emit modifiedChanged(modified);
}
