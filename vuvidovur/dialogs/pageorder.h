#pragma once

#include "vuvidovur/dialogs/propertygrid.h"
#include "vuvidovur/dialogs/settingspage.h"

#include <array>

class CSymbolComboBox;
class QCheckBox;
class QComboBox;

// "Order/Order Activity": which order statuses are shown and in which colour, the symbols of
// blocked, emergency and appointment bars, the fields the unassigned queues sort by and the
// texts on order and activity bars.
class CPageOrder : public CSettingsPage
{
    Q_OBJECT
public:
    static constexpr int StatusCount = 7;
    static constexpr int SymbolCount = 4;
    static constexpr int ColorColumn = 2;

    explicit CPageOrder(vuvidovur::settingsui::ColorChooser chooseColor, QWidget *parent = nullptr);

    void SetValues(const vuvidovur::records::UserSettingsRec &values) override;

    vuvidovur::settingsui::CPropertyGrid &StatusGrid() { return *m_statusGrid; }
    QCheckBox &ShownBox(int status) { return *m_shown.at(status); }
    CSymbolComboBox &SymbolBox(int row) { return *m_symbols.at(row); }
    QComboBox &OrderSortBox() { return *m_orderSort; }
    QComboBox &ActivitySortBox() { return *m_activitySort; }
    QComboBox &OrderBlockBox() { return *m_orderBlock; }
    QComboBox &ActivityBlockBox() { return *m_activityBlock; }

protected:
    void OnInitDialog() override;
    void ShowValues() override;

private:
    void ConnectCodedText(QComboBox &box, QString vuvidovur::records::UserSettingsRec::*column);

    vuvidovur::settingsui::CPropertyGrid *m_statusGrid;
    vuvidovur::settingsui::CPropertyGrid *m_symbolGrid;
    std::array<QCheckBox *, StatusCount> m_shown{};
    std::array<CSymbolComboBox *, SymbolCount> m_symbols{};
    QComboBox *m_orderSort;
    QComboBox *m_activitySort;
    QComboBox *m_orderBlock;
    QComboBox *m_activityBlock;
};
