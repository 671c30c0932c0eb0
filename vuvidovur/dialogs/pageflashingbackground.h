#pragma once

#include "vuvidovur/dialogs/propertygrid.h"
#include "vuvidovur/dialogs/settingspage.h"

#include <array>

class QCheckBox;
class QLineEdit;

// "Refresh": the automatic refresh, the flashing of bars that wait for an action and five
// background colours of the chart, as one property grid.
class CPageFlashingBackGround : public CSettingsPage
{
    Q_OBJECT
public:
    static constexpr int RowCount = 13;
    static constexpr int FirstColorRow = 8;
    static constexpr int MaxDigits = 4;

    explicit CPageFlashingBackGround(vuvidovur::settingsui::ColorChooser chooseColor, QWidget *parent = nullptr);

    vuvidovur::settingsui::CPropertyGrid &Grid() { return *m_grid; }
    QCheckBox &CheckBox(int row);
    QLineEdit &Edit(int row);

protected:
    void OnInitDialog() override;
    void ShowValues() override;

private:
    vuvidovur::settingsui::CPropertyGrid *m_grid;
    std::array<QWidget *, FirstColorRow> m_editors{};
};
