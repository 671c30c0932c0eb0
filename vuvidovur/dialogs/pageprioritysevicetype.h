#pragma once

#include "vuvidovur/dialogs/propertygrid.h"
#include "vuvidovur/dialogs/settingspage.h"

#include <array>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class QFrame;
class QListWidget;
class QPushButton;

// "Colors": a colour for each priority time scale, each service type and each availability type,
// kept in the colour lists cpts, csrp and cavb.
class CPagePriorityServiceType : public CSettingsPage
{
    Q_OBJECT
public:
    enum Row { PriorityScales = 0, ServiceTypes = 1, AvailabilityTypes = 2 };
    static constexpr int RowCount = 3;

    CPagePriorityServiceType(vuvidovur::database::CVuvidovurDoc &document,
                             vuvidovur::settingsui::ColorChooser chooseColor, QWidget *parent = nullptr);

    void SetValues(const vuvidovur::records::UserSettingsRec &values) override;

    QListWidget &List(Row row) { return *m_lists.at(row); }
    QPushButton &ChangeButton(Row row) { return *m_buttons.at(row); }
    // The colour the row's swatch shows.
    QColor SwatchColor(Row row) const;

protected:
    void OnInitDialog() override;
    void ShowValues() override;

private:
    QString SelectedCode(Row row) const;
    void ShowSwatch(Row row);
    void OnChangeColor(Row row);

    vuvidovur::database::CVuvidovurDoc &m_document;
    vuvidovur::settingsui::ColorChooser m_chooseColor;
    std::array<QListWidget *, RowCount> m_lists{};
    std::array<QPushButton *, RowCount> m_buttons{};
    std::array<QFrame *, RowCount> m_swatches{};
};
