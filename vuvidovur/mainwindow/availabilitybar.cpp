/*
 * Pairs a check combo of availability types with two date pickers for a period. Prepare keeps the
 * document, refills the combo and checks the types that the settings' selection text holds; after
 * that a changed check goes the other way, into the settings and the document's settings list.
 * m_bFilling separates the two directions: while it is set, a changed check is not stored. The
 * period needs no document and lives in the pickers alone, as local dates.
 */
#include "vuvidovur/mainwindow/availabilitybar.h"

#include "platform/core/localeformats.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/barsettings.h"
#include "vuvidovur/resources/stringtable.h"

#include "platform/ui/checkcombobox.h"

#include <QDateEdit>
#include <QLabel>

#include <utility>

using namespace vuvidovur::records;
using vuvidovur::database::CVuvidovurDoc;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kAvailabilityTypesText = 59445;
constexpr int kComboCharacters = 16;

QString TypeCode(const CodeDescRec &type)
{
    return type.ract;
}

} // namespace

CBarAvailability::CBarAvailability(QWidget *parent)
    : QToolBar(tr("Availability"), parent)
    , m_label(new QLabel(this))
    , m_types(new ui::CCheckComboBox(this))
    , m_from(new QDateEdit(this))
    , m_to(new QDateEdit(this))
{
    setObjectName(QStringLiteral("availabilityBar"));
    // The combo's width follows the 16 characters set below and not its entries, so a refill does
    // not shift the pickers; the drop-down gets its own width in FillEntries.
    m_types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_types->setMinimumContentsLength(kComboCharacters);
    // A toolbar shows and hides a widget through the action that addWidget returns, so the actions
    // are kept and not the widgets.
    m_typesEntries = {addWidget(m_label), addWidget(m_types), addSeparator()};
    addWidget(new QLabel(tr("From"), this));
    addWidget(m_from);
    addWidget(new QLabel(tr("To"), this));
    addWidget(m_to);
    for (QDateEdit *picker : {m_from, m_to}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(core::ShortDatePattern());
        picker->setDate(QDate::currentDate());
    }
    setTabOrder(m_types, m_from);
    setTabOrder(m_from, m_to);
    connect(m_types, &ui::CCheckComboBox::CheckChanged, this, &CBarAvailability::OnCloseUpAvailabilityType);
    HideTypes();
}

QString CBarAvailability::LabelText() const
{
    return m_label->text();
}

void CBarAvailability::Prepare(CVuvidovurDoc &document)
{
    m_pDoc = &document;
    ResetControls();
    FillAvailabilityTypes();
}

void CBarAvailability::HideTypes()
{
    ResetControls();
    for (QAction *entry : m_typesEntries)
        entry->setVisible(false);
}

void CBarAvailability::ResetControls()
{
    // A change signalled by the clearing would otherwise store the emptied combo as a selection
    // without types.
    m_bFilling = true;
    m_label->clear();
    m_types->clear();
    m_bFilling = false;
}

void CBarAvailability::FillAvailabilityTypes()
{
    m_label->setText(LoadResourceString(kAvailabilityTypesText));
    for (QAction *entry : m_typesEntries)
        entry->setVisible(true); // shown before, the combo keeps the focus it has
    m_bFilling = true;
    // The false stands for a list without a blank entry, so item and list position are equal.
    // RestoreChecks and CheckedSelection must get the same value, or the checks shift by one item.
    barsettings::FillEntries(*m_types, m_pDoc->m_availabilityTypes, false, TypeCode,
                             [](const CodeDescRec &type) { return type.dsca; });
    m_bFilling = false;
    CheckSelectedAvailabilityTypes();
}

void CBarAvailability::CheckSelectedAvailabilityTypes()
{
    if (!m_pDoc)
        return;
    // The earlier value is put back, not false, so that a call made during a fill does not end the
    // fill's protection.
    const bool filling = std::exchange(m_bFilling, true);
    barsettings::RestoreChecks(*m_types, m_pDoc->m_settings.avse, m_pDoc->m_availabilityTypes, false, TypeCode);
    m_bFilling = filling;
}

void CBarAvailability::OnCloseUpAvailabilityType()
{
    if (m_bFilling || !m_pDoc)
        return;
    m_pDoc->m_settings.avse = barsettings::CheckedSelection(*m_types, m_pDoc->m_availabilityTypes, false, TypeCode);
    // Must follow the assignment above, as it puts m_settings into the list as it stands now.
    barsettings::ReplaceInSettingsList(*m_pDoc);
}

void CBarAvailability::SetPeriod(const core::OleDateTime &from, const core::OleDateTime &to)
{
    SetFrom(from);
    SetTo(to);
}

void CBarAvailability::SetFrom(const core::OleDateTime &from)
{
    m_from->setDate(from.toLocal().date());
}

void CBarAvailability::SetTo(const core::OleDateTime &to)
{
    m_to->setDate(to.toLocal().date());
}

void CBarAvailability::GetPeriod(core::OleDateTime &from, core::OleDateTime &to) const
{
    from = core::OleDateTime::fromLocal(m_from->date().startOfDay());
    // The last day counts in full: with the same date in both pickers the period runs from that
    // day's start to 23:59:59.
    to = core::OleDateTime::fromLocal(QDateTime(m_to->date(), QTime(23, 59, 59)));
}
