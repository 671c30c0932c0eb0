/*
 * Fills the check lists of centres, areas and skills, or the configuration list, from the document
 * and writes the user's choices back into its settings. Prepare has to come first: it takes the
 * document and the view type, empties the bar, fills the lists of that view and shows their
 * combos. From then on a changed check goes into the current settings, then into the settings
 * list, and a change of centres or areas also reloads the configurations in the views by objects.
 * m_bReady is 0 while lists are filled or checks restored, so that the handlers do not take the
 * bar's own changes for the user's.
 */
#include "vuvidovur/mainwindow/selectionbar.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/barsettings.h"
#include "vuvidovur/resources/stringtable.h"

#include "platform/ui/checkcombobox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProxyStyle>

#include <utility>

using namespace vuvidovur::records;
using vuvidovur::database::CVuvidovurDoc;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kServiceCentersText = 59142;
constexpr int kServiceAreasText = 59143;
constexpr int kSkillsText = 59144;
constexpr int kConfigurationText = 59209;
// These two have to agree with the view type numbers that the caller of Prepare passes.
constexpr int kActivitiesByObjects = 3;
constexpr int kPlansByObjects = 5;
// The closed combos keep this width, whatever their items or checks.
constexpr int kComboCharacters = 16;
constexpr int kConfigurationCharacters = 24;

// The configuration list drops below its combo, as many entries at a time as the combo shows:
// the style's own list stands over the chosen entry, so a long list with none chosen would open
// at the top of the screen.
class DropDownListStyle : public QProxyStyle
{
public:
    // A style of the application's kind underneath, so that the combo looks like the others.
    DropDownListStyle() : QProxyStyle(QApplication::style()->name()) { }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // A hint of 0 asks for a plain drop-down list instead of a popup laid over the combo; all
        // other hints go on to the base style.
        return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Filling, restoring and storing the checks share this one function, so that a check is stored
// under the same code by which it is found again.
QString CentreCode(const ServiceCenterRec &centre)
{
    return centre.cwoc;
}
QString AreaCode(const ServiceAreaRec &area)
{
    return area.csar;
}
QString SkillCode(const SkillRec &skill)
{
    return skill.skll;
}

} // namespace

CBarSelection::CBarSelection(QWidget *parent)
    : QToolBar(tr("Selection"), parent)
    , m_centers(new ui::CCheckComboBox(this))
    , m_areas(new ui::CCheckComboBox(this))
    , m_skills(new ui::CCheckComboBox(this))
    , m_configurations(new QComboBox(this))
{
    setObjectName(QStringLiteral("selectionBar"));
    for (QLabel *&label : m_labels)
        label = new QLabel(this);
    m_labels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each slot is a label followed by its combo. The configuration combo comes last and has no
    // label of its own: it shares the label of slot 2 with the skills, as Prepare fills only one
    // of the two.
    QComboBox *const slotCombos[SlotCount] = {m_centers, m_areas, m_skills};
    std::size_t entry = 0;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (slot > 0)
            addSeparator();
        addWidget(m_labels[slot]);
        m_comboEntries[entry++] = {slotCombos[slot], addWidget(slotCombos[slot])};
    }
    m_comboEntries[entry] = {m_configurations, addWidget(m_configurations)};
    for (auto [combo, action] : m_comboEntries) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(combo == m_configurations ? kConfigurationCharacters : kComboCharacters);
    }
    setTabOrder(m_centers, m_areas);
    setTabOrder(m_areas, m_skills);
    setTabOrder(m_skills, m_configurations);
    connect(m_centers, &ui::CCheckComboBox::CheckChanged, this, &CBarSelection::OnCloseUpServiceCenter);
    connect(m_areas, &ui::CCheckComboBox::CheckChanged, this, &CBarSelection::OnCloseUpServiceArea);
    connect(m_skills, &ui::CCheckComboBox::CheckChanged, this, &CBarSelection::OnCloseUpSkill);
    // QComboBox::activated comes only from a choice by the user, even one that leaves the entry
    // unchanged; setCurrentIndex in SelectCurrentConfiguration does not trigger it.
    connect(m_configurations, &QComboBox::activated, this, &CBarSelection::OnKillFocusConfiguration);
    // Made after the combo, the style outlives it among the bar's children.
    auto *listStyle = new DropDownListStyle;
    listStyle->setParent(this);
    m_configurations->setStyle(listStyle);
    ResetControls();
    UpdateComboVisibility();
}

QString CBarSelection::LabelText(int slot) const
{
    return m_labels.at(slot)->text();
}

bool CBarSelection::ShowsConfigurations() const
{
    return m_nViewType == kActivitiesByObjects || m_nViewType == kPlansByObjects;
}

void CBarSelection::Prepare(CVuvidovurDoc &document, int viewType)
{
    m_pDoc = &document;
    m_bReady = 0;
    m_nViewType = viewType;
    ResetControls();
    FillServiceCenters();
    FillServiceAreas();
    if (ShowsConfigurations())
        FillConfigurations();
    else
        FillSkills();
    // The toolbar entries are switched only now, with the filled combos in m_shownCombos; doing it
    // right after the reset would hide a combo that stays and cost it the focus.
    UpdateComboVisibility();
    m_bReady = 1;
}

void CBarSelection::ResetControls()
{
    for (QLabel *label : m_labels)
        label->clear();
    for (auto [combo, action] : m_comboEntries)
        combo->clear();
    m_shownCombos.clear();
}

void CBarSelection::ShowCombo(QComboBox *combo)
{
    m_shownCombos << combo;
}

void CBarSelection::UpdateComboVisibility()
{
    // A combo shown before and after keeps the focus it has.
    for (auto [combo, action] : m_comboEntries)
        action->setVisible(m_shownCombos.contains(combo));
}

void CBarSelection::FillServiceCenters()
{
    m_labels[0]->setText(LoadResourceString(kServiceCentersText));
    ShowCombo(m_centers);
    // The flag after the list is false for the centres and true for areas and skills; filling,
    // restoring and storing one list have to pass the same value.
    barsettings::FillEntries(*m_centers, m_pDoc->m_serviceCenters, false, CentreCode,
                             [](const ServiceCenterRec &centre) { return centre.dsca; });
    CheckSelectedServiceCenters();
}

void CBarSelection::FillServiceAreas()
{
    m_labels[1]->setText(LoadResourceString(kServiceAreasText));
    ShowCombo(m_areas);
    barsettings::FillEntries(*m_areas, m_pDoc->m_serviceAreas, true, AreaCode,
                             [](const ServiceAreaRec &area) { return area.dsca; });
    CheckSelectedServiceAreas();
}

void CBarSelection::FillSkills()
{
    m_labels[2]->setText(LoadResourceString(kSkillsText));
    ShowCombo(m_skills);
    barsettings::FillEntries(*m_skills, m_pDoc->m_skills, true, SkillCode,
                             [](const SkillRec &skill) { return skill.dsca; });
    CheckSelectedSkills();
}

void CBarSelection::FillConfigurations()
{
    m_labels[2]->setText(LoadResourceString(kConfigurationText));
    ShowCombo(m_configurations);
    // RefillConfigurations comes here without ResetControls, so the old entries have to go first.
    m_configurations->clear();
    barsettings::FillEntries(
        *m_configurations, m_pDoc->m_configurations, false,
        [](const ConfigurationRec &configuration) { return configuration.ccfg; },
        [](const ConfigurationRec &configuration) { return configuration.dsca; });
    SelectCurrentConfiguration();
}

void CBarSelection::RefillConfigurations()
{
    if (!ShowsConfigurations())
        return;
    m_pDoc->ReloadConfigurations();
    m_bReady = 0;
    FillConfigurations();
    m_bReady = 1;
}

// Puts m_bReady back to the value it found, not to 1: called inside Prepare it stays 0 until the
// filling ends, called later it goes from 1 to 0 and back. Without a document nothing is restored.
void CBarSelection::RestoreWithoutStoring(const std::function<void()> &restore)
{
    if (!m_pDoc)
        return;
    const int ready = std::exchange(m_bReady, 0);
    restore();
    m_bReady = ready;
}

void CBarSelection::CheckSelectedServiceCenters()
{
    RestoreWithoutStoring([this] {
        barsettings::RestoreChecks(*m_centers, m_pDoc->m_settings.scse, m_pDoc->m_serviceCenters, false, CentreCode);
    });
}

void CBarSelection::CheckSelectedServiceAreas()
{
    RestoreWithoutStoring([this] {
        barsettings::RestoreChecks(*m_areas, m_pDoc->m_settings.sase, m_pDoc->m_serviceAreas, true, AreaCode);
    });
}

void CBarSelection::CheckSelectedSkills()
{
    RestoreWithoutStoring(
        [this] { barsettings::RestoreChecks(*m_skills, m_pDoc->m_settings.skse, m_pDoc->m_skills, true, SkillCode); });
}

// The position in m_configurations serves as the combo's index, and OnCloseUpConfiguration reads
// it back the same way, so the combo has to list the configurations in the document's order.
void CBarSelection::SelectCurrentConfiguration()
{
    if (m_pDoc)
        m_configurations->setCurrentIndex(m_pDoc->m_configurations.Find(m_pDoc->m_settings.cfse));
}

void CBarSelection::OnCloseUpServiceCenter()
{
    // Prepare sets m_pDoc before it raises m_bReady, so this test also covers a bar that has no
    // document yet.
    if (!m_bReady)
        return;
    m_pDoc->m_settings.scse = barsettings::CheckedSelection(*m_centers, m_pDoc->m_serviceCenters, false, CentreCode);
    StoreSettings();
    RefillConfigurations();
}

void CBarSelection::OnCloseUpServiceArea()
{
    if (!m_bReady)
        return;
    m_pDoc->m_settings.sase = barsettings::CheckedSelection(*m_areas, m_pDoc->m_serviceAreas, true, AreaCode);
    StoreSettings();
    RefillConfigurations();
}

void CBarSelection::OnCloseUpSkill()
{
    if (!m_bReady)
        return;
    m_pDoc->m_settings.skse = barsettings::CheckedSelection(*m_skills, m_pDoc->m_skills, true, SkillCode);
    StoreSettings();
}

void CBarSelection::StoreSettings()
{
    barsettings::ReplaceInSettingsList(*m_pDoc);
}

// When GetAt yields no record for the combo's index, the settings and the document's current
// configuration stay as they are.
void CBarSelection::OnCloseUpConfiguration()
{
    ConfigurationRec configuration;
    if (!m_bReady || !m_pDoc->m_configurations.GetAt(m_configurations->currentIndex(), configuration))
        return;
    m_pDoc->m_settings.cfse = configuration.ccfg;
    StoreSettings();
    m_pDoc->m_currentConfiguration = configuration;
}

void CBarSelection::OnKillFocusConfiguration()
{
    if (!m_bReady)
        return;
    // The choice is stored before the view is loaded, since the load reads the settings.
    // m_loadView is tested because calling an empty std::function throws.
    OnCloseUpConfiguration();
    if (ShowsConfigurations() && m_loadView)
        m_loadView(m_nViewType);
}
