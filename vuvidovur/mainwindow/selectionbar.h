#pragma once

#include <QList>
#include <QToolBar>

#include <array>
#include <functional>
#include <utility>

class QComboBox;
class QLabel;
namespace ui {
class CCheckComboBox;
}
namespace vuvidovur::database {
class CVuvidovurDoc;
}

// The selection bar above the chart: the service centres, service areas and skills (or, in the
// views by objects, the configuration) whose work the board loads. A change of the checks is
// written into the current settings and the document's settings list at once; the next load
// reads it. Choosing a configuration loads its objects' view at once.
class CBarSelection : public QToolBar
{
    Q_OBJECT
public:
    explicit CBarSelection(QWidget *parent = nullptr);

    // Prepares the bar for a view type: the lists of the document with the settings' choices.
    void Prepare(vuvidovur::database::CVuvidovurDoc &document, int viewType);
    // The checks again from the settings (after the settings sheet saved them).
    void CheckSelectedServiceCenters();
    void CheckSelectedServiceAreas();
    void CheckSelectedSkills();
    void SelectCurrentConfiguration();

    // A changed check: the selection text of its combo into the current settings.
    void OnCloseUpServiceCenter();
    void OnCloseUpServiceArea();
    void OnCloseUpSkill();
    // The chosen configuration becomes the settings' and the document's current one.
    void OnCloseUpConfiguration();
    // As a close-up, then the view by objects of the chosen configuration is loaded.
    void OnKillFocusConfiguration();

    // Loads the view of the bar's view type (the frame's view command).
    std::function<void(int viewType)> m_loadView;

    ui::CCheckComboBox &ServiceCenters() { return *m_centers; }
    ui::CCheckComboBox &ServiceAreas() { return *m_areas; }
    ui::CCheckComboBox &Skills() { return *m_skills; }
    QComboBox &Configurations() { return *m_configurations; }
    QString LabelText(int slot) const;

    vuvidovur::database::CVuvidovurDoc *m_pDoc = nullptr;
    int m_nViewType = 0;
    int m_bReady = 0;

private:
    void ResetControls();
    void FillServiceCenters();
    void FillServiceAreas();
    void FillSkills();
    void FillConfigurations();
    // In the views by objects the configurations follow the centres and areas checked.
    void RefillConfigurations();
    void StoreSettings();
    // Restores checks from the settings without writing them back.
    void RestoreWithoutStoring(const std::function<void()> &restore);
    bool ShowsConfigurations() const;
    // The combos a preparation fills are shown, the others hidden, when it ends.
    void ShowCombo(QComboBox *combo);
    void UpdateComboVisibility();

    static constexpr int SlotCount = 3;
    std::array<QLabel *, SlotCount> m_labels{};
    ui::CCheckComboBox *m_centers;
    ui::CCheckComboBox *m_areas;
    ui::CCheckComboBox *m_skills;
    QComboBox *m_configurations;
    // Each combo with its toolbar entry, which shows or hides it.
    std::array<std::pair<QComboBox *, QAction *>, 4> m_comboEntries{};
    QList<QComboBox *> m_shownCombos;
};
