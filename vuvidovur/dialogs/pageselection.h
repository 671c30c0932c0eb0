#pragma once

#include "vuvidovur/dialogs/settingspage.h"

#include <array>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class QLabel;
class QListWidget;
class QRadioButton;

// "Selection": the service centres, service areas, skills and availability types the dialog bars
// start with, and whether engineers need all chosen skills or any. The choice is stored as
// selection texts; a code that would break such a text cannot be chosen.
class CPageSelection : public CSettingsPage
{
    Q_OBJECT
public:
    enum List { Centers = 0, Areas = 1, Skills = 2, AvailabilityTypes = 3 };
    static constexpr int ListCount = 4;

    explicit CPageSelection(vuvidovur::database::CVuvidovurDoc &document, QWidget *parent = nullptr);

    // Rebuilds the four texts from the ticked entries, once the page has been shown.
    void Commit() override;

    QListWidget &CheckList(List list) { return *m_lists.at(list); }
    QLabel &Title(List list) { return *m_titles.at(list); }
    QRadioButton &AllSkillsButton() { return *m_allSkills; }
    QRadioButton &AnySkillButton() { return *m_anySkill; }

protected:
    void OnInitDialog() override;
    void ShowValues() override;

private:
    void AddEntry(List list, const QString &code, const QString &description);

    vuvidovur::database::CVuvidovurDoc &m_document;
    std::array<QListWidget *, ListCount> m_lists{};
    std::array<QLabel *, ListCount> m_titles{};
    QRadioButton *m_allSkills;
    QRadioButton *m_anySkill;
};
