/*
 * Lets the user pick the field and direction of the unassigned queue and writes the choice into
 * the document's settings. The view type given to the constructor decides which field list is
 * offered and which stored field code is used, dsuo or dsua. The constructor preselects the stored
 * codes; accept() reads the boxes back and renews the record in the settings list. Nothing is
 * written before accept(), so Cancel leaves the settings as they were.
 */
#include "vuvidovur/dialogs/dlgsortunassigned.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/codedcombo.h"
#include "vuvidovur/resources/stringtable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::settingsui;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kFieldLabel = 59416;
constexpr int kDirectionLabel = 59270;
constexpr int kOrderView = 0;
constexpr int kActivitiesByEngineer = 2;
constexpr int kActivitiesByOrder = 6;
constexpr int kDroppedHeight = 100;

} // namespace

CDlgSortUnassigned::CDlgSortUnassigned(CVuvidovurDoc &document, int viewType, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_nViewType(viewType)
    , m_field(new QComboBox)
    , m_direction(new QComboBox)
{
    setWindowTitle(QStringLiteral("Sort Unassigned Queue"));
    m_field->setObjectName(QStringLiteral("fieldBox"));
    m_direction->setObjectName(QStringLiteral("directionBox"));
    // Turns a height in pixels into whole rows by integer division: with a font 16 pixels high,
    // 100 / 16 shows 6 items before the list scrolls.
    for (QComboBox *box : {m_field, m_direction})
        box->setMaxVisibleItems(kDroppedHeight / box->fontMetrics().height());

    const UserSettingsRec &settings = m_document.m_settings;
    if (IsOrderView()) {
        FillCodedCombo(*m_field, OrderSortFields());
        // The field code is stored as text; toInt() gives 0 for empty or non-numeric text, so such
        // a setting asks for code 0.
        SelectCode(*m_field, settings.dsuo.trimmed().toInt());
    } else if (IsActivityView()) {
        FillCodedCombo(*m_field, ActivitySortFields());
        SelectCode(*m_field, settings.dsua.trimmed().toInt());
    }
    FillCodedCombo(*m_direction, SortOrderItems());
    SelectCode(*m_direction, settings.dspr);

    auto *form = new QFormLayout;
    form->addRow(LoadResourceString(kFieldLabel), m_field);
    form->addRow(LoadResourceString(kDirectionLabel), m_direction);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgSortUnassigned::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgSortUnassigned::reject);
    auto *layout = new QVBoxLayout(this);
    // The boxes were created without a parent; joining the dialog's layout makes the dialog their
    // owner.
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool CDlgSortUnassigned::IsOrderView() const
{
    return m_nViewType == kOrderView;
}

bool CDlgSortUnassigned::IsActivityView() const
{
    return m_nViewType == kActivitiesByEngineer || m_nViewType == kActivitiesByOrder;
}

void CDlgSortUnassigned::accept()
{
    // For other view types the field box was left empty, and OK closes the dialog without touching
    // the settings, the direction included.
    if (IsOrderView() || IsActivityView()) {
        UserSettingsRec &settings = m_document.m_settings;
        if (const int direction = ChosenCode(*m_direction); direction >= 0)
            settings.dspr = direction;
        // Without a chosen field the queue keeps sorting by the stored one.
        if (const int field = ChosenCode(*m_field); field >= 0)
            (IsOrderView() ? settings.dsuo : settings.dsua) = QString::number(field);
        m_document.m_settingsList.Remove(settings);
        m_document.m_settingsList.Add(settings);
    }
    QDialog::accept();
}
