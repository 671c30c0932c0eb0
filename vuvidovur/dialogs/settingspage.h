#pragma once

#include "vuvidovur/dialogs/settingsmerge.h"
#include "vuvidovur/records/usersettings.h"

#include <QWidget>

#include <span>

class QCheckBox;
namespace vuvidovur::settingsui {
class CPropertyGrid;
}

// One page of the user-settings sheet. It keeps its own copy of the columns it edits; the sheet
// hands it a record (SetValues) and takes the page's columns back (GetValues). The page builds
// its controls' content from the document when it is first shown, shows values given to it
// later when it next becomes active, and tells the sheet when the dispatcher changed something.
class CSettingsPage : public QWidget
{
    Q_OBJECT
public:
    // One status of a status table: its label and its "shown" and colour columns.
    struct StatusRow
    {
        int label;
        quint8 vuvidovur::records::UserSettingsRec::*shown;
        qint32 vuvidovur::records::UserSettingsRec::*color;
    };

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
    // The width of each of a status table's three columns.
    static constexpr int StatusColumnTwips = 2000;
    // Fills a status table of statuses.size() + 1 rows: the title row, then per status its label,
    // a "shown" check box (kept in `shown`) that writes its column and marks the page modified, and
    // a colour cell in colorColumn. The colour a cell takes is the page's to connect.
    void FillStatusGrid(vuvidovur::settingsui::CPropertyGrid &grid, std::span<const StatusRow> statuses,
                        int colorColumn, std::span<QCheckBox *> shown);
    // Shows the values' "shown" flags and colours in a status table filled by FillStatusGrid.
    void ShowStatusGrid(vuvidovur::settingsui::CPropertyGrid &grid, std::span<const StatusRow> statuses,
                        int colorColumn, std::span<QCheckBox *const> shown);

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
