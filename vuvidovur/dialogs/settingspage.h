#pragma once

#include "vuvidovur/dialogs/settingsmerge.h"
#include "vuvidovur/records/usersettings.h"

#include <QWidget>

// One page of the user-settings sheet. It keeps its own copy of the columns it edits; the sheet
// hands it a record (SetValues) and takes the page's columns back (GetValues). The page builds
// its controls' content from the document when it is first shown, shows values given to it
// later when it next becomes active, and tells the sheet when the dispatcher changed something.
class CSettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingsPage(vuvidovur::settingsui::SettingsPage page, QWidget *parent = nullptr);

    vuvidovur::settingsui::SettingsPage Page() const { return m_page; }

    // Takes the page's columns from the record and shows them when the page is next active.
    virtual void SetValues(const vuvidovur::records::UserSettingsRec &values);
    // Writes the page's columns into the record.
    virtual void GetValues(vuvidovur::records::UserSettingsRec &values) const;

    // The page becomes the sheet's current page: the first time it fills its controls.
    void Activate();
    bool IsCreated() const { return m_bCreated; }
    // The sheet saves: the page takes over what its controls hold and the values depend on.
    virtual void Commit() { }

    void SetModified(bool modified = true);
    bool IsModified() const { return m_bModified; }

signals:
    void modifiedChanged(bool modified);

protected:
    // Fills the controls from the document and shows the values; runs once.
    virtual void OnInitDialog() = 0;
    // Shows the values in the controls.
    virtual void ShowValues() = 0;

    vuvidovur::records::UserSettingsRec m_values;
    bool m_bValuesChanged = false;

private:
    vuvidovur::settingsui::SettingsPage m_page;
    bool m_bCreated = false;
    bool m_bModified = false;
};
