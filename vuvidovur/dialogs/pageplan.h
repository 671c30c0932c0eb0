#pragma once

#include "vuvidovur/dialogs/propertygrid.h"
#include "vuvidovur/dialogs/settingspage.h"

#include <array>

class QCheckBox;

// "Planned Activity/Assignment Times": which statuses of planned activities are shown and in
// which colour, and the colours of five assignment times.
class CPagePlan : public CSettingsPage
{
    Q_OBJECT
public:
    static constexpr int StatusCount = 5;
    static constexpr int TimeCount = 5;
    static constexpr int StatusColorColumn = 2;
    static constexpr int TimeColorColumn = 1;

    explicit CPagePlan(vuvidovur::settingsui::ColorChooser chooseColor, QWidget *parent = nullptr);

    vuvidovur::settingsui::CPropertyGrid &StatusGrid() { return *m_statusGrid; }
    vuvidovur::settingsui::CPropertyGrid &TimesGrid() { return *m_timesGrid; }
    QCheckBox &ShownBox(int status) { return *m_shown.at(status); }

protected:
    void OnInitDialog() override;
    void ShowValues() override;

private:
    vuvidovur::settingsui::CPropertyGrid *m_statusGrid;
    vuvidovur::settingsui::CPropertyGrid *m_timesGrid;
    std::array<QCheckBox *, StatusCount> m_shown{};
};
