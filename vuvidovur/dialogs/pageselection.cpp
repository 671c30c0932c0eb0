/*
 * Offers four lists of tickable codes, taken from the document, and a choice between all skills
 * and any skill. ShowValues turns the stored selection texts into ticks, and Commit turns the
 * ticks back into texts. In between, a tick lives only in its list item, so the texts in m_values
 * are out of date until Commit runs. The radio buttons differ: they write alsk as soon as they are
 * clicked. Changes made by the code itself are kept from marking the page as modified.
 */
#include "vuvidovur/dialogs/pageselection.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/settingscodecs.h"
#include "vuvidovur/resources/stringtable.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace vuvidovur::settingsui;
using vuvidovur::database::CVuvidovurDoc;
using vuvidovur::records::UserSettingsRec;
using vuvidovur::resources::LoadResourceString;

namespace {

using R = UserSettingsRec;

constexpr int kTitles[CPageSelection::ListCount] = {59142, 59143, 59144, 59445};
// The column behind each list, in the order of the List enum, as are the title string ids above.
// ShowValues reads through these pointers and Commit writes through them.
QString R::*const kTexts[CPageSelection::ListCount] = {&R::scse, &R::sase, &R::skse, &R::avse};
constexpr int kCodeRole = Qt::UserRole;

} // namespace

CPageSelection::CPageSelection(CVuvidovurDoc &document, QWidget *parent)
    : CSettingsPage(SettingsPage::Selection, parent)
    , m_document(document)
    , m_allSkills(new QRadioButton(QStringLiteral("Select Engineers with All Skills")))
    , m_anySkill(new QRadioButton(QStringLiteral("Select Engineers with Any Skill")))
{
    setWindowTitle(QStringLiteral("Selection"));
    auto *grid = new QGridLayout;
    for (int list = 0; list < ListCount; ++list) {
        m_titles[list] = new QLabel;
        m_lists[list] = new QListWidget;
        grid->addWidget(m_titles[list], 0, list);
        grid->addWidget(m_lists[list], 1, list);
        // Fires for a change of tick by code as well as by the user, which is why filling and
        // showing the lists block the signals.
        connect(m_lists[list], &QListWidget::itemChanged, this, [this] { SetModified(); });
    }
    connect(m_allSkills, &QRadioButton::clicked, this, [this] {
        m_values.alsk = 1;
        SetModified();
    });
    connect(m_anySkill, &QRadioButton::clicked, this, [this] {
        m_values.alsk = 0;
        SetModified();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_allSkills);
    layout->addWidget(m_anySkill);
}

// Keeps the bare code in the item's data, because the visible text also carries the description
// and could not be matched against a selection text. The check-box flag set here is what
// ShowValues and Commit later test to tell the entries they may handle.
void CPageSelection::AddEntry(List list, const QString &code, const QString &description)
{
    auto *item = new QListWidgetItem(SelectionEntryText(code, description));
    item->setData(kCodeRole, code);
    if (IsSelectableCode(code)) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    } else {
        item->setFlags(Qt::NoItemFlags); // its "^" or "]" would break the stored text
    }
    m_lists[list]->addItem(item);
}

void CPageSelection::OnInitDialog()
{
    for (QListWidget *list : m_lists) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    {
        const QSignalBlocker quietCenters(m_lists[Centers]), quietAreas(m_lists[Areas]), quietSkills(m_lists[Skills]),
            quietTypes(m_lists[AvailabilityTypes]);
        for (const auto &center : m_document.m_serviceCenters)
            AddEntry(Centers, center.cwoc, center.dsca);
        // The entry with the empty code comes first, and only if there are areas at all; otherwise
        // it would make the count 1 and keep an empty list visible below. Skills follow the same
        // rule.
        if (!m_document.m_serviceAreas.IsEmpty())
            AddEntry(Areas, QString(), QString());
        for (const auto &area : m_document.m_serviceAreas)
            AddEntry(Areas, area.csar, area.dsca);
        if (!m_document.m_skills.IsEmpty())
            AddEntry(Skills, QString(), QString());
        for (const auto &skill : m_document.m_skills)
            AddEntry(Skills, skill.skll, skill.dsca);
        for (const auto &type : m_document.m_availabilityTypes)
            AddEntry(AvailabilityTypes, type.ract, type.dsca);
    }
    for (int list = 0; list < ListCount; ++list) {
        // A list without entries disappears together with its title text.
        const bool shown = m_lists[list]->count() > 0;
        m_titles[list]->setText(shown ? LoadResourceString(kTitles[list]) : QString());
        m_lists[list]->setVisible(shown);
    }
    ShowValues();
}

void CPageSelection::ShowValues()
{
    for (int list = 0; list < ListCount; ++list) {
        QListWidget &widget = *m_lists[list];
        const QSignalBlocker quiet(widget);
        const QString &text = m_values.*kTexts[list];
        for (int row = 0; row < widget.count(); ++row) {
            QListWidgetItem *item = widget.item(row);
            // Entries without the flag are passed over, since setting a check state would give
            // them a check box.
            if (item->flags() & Qt::ItemIsUserCheckable)
                item->setCheckState(SelectionHolds(text, item->data(kCodeRole).toString()) ? Qt::Checked
                                                                                           : Qt::Unchecked);
        }
    }
    // Both buttons have the same parent, so Qt keeps them exclusive and ignores unticking the
    // ticked one; the call that passes true moves the mark. setChecked does not emit clicked, so
    // alsk is not written back.
    m_allSkills->setChecked(m_values.alsk == 1);
    m_anySkill->setChecked(m_values.alsk == 0);
}

void CPageSelection::Commit()
{
    // A page not yet created has no entries, and rebuilding from them would replace the stored
    // texts with empty selections.
    if (!IsCreated())
        return;
    for (int list = 0; list < ListCount; ++list) {
        QStringList codes;
        const QListWidget &widget = *m_lists[list];
        for (int row = 0; row < widget.count(); ++row) {
            const QListWidgetItem *item = widget.item(row);
            if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState() == Qt::Checked)
                codes << item->data(kCodeRole).toString();
        }
        // Codes are gathered in list order, and a list without ticks passes an empty list of
        // codes.
        m_values.*kTexts[list] = SelectionText(codes);
    }
}
