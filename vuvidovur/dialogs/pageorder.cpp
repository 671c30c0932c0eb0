/*
 * Connects the order settings in m_values with two grids and four combo boxes. Choices by the user
 * are written to m_values at once through member pointers, and ShowValues puts the stored values
 * back on screen. The symbol boxes store a list index, while the four others store a code as
 * decimal text. SetValues brings those texts into one form, and OnInitDialog has to fill the lists
 * before a code can be selected in them.
 */
#include "vuvidovur/dialogs/pageorder.h"

#include "vuvidovur/dialogs/codedcombo.h"
#include "vuvidovur/dialogs/symbolcombobox.h"
#include "vuvidovur/resources/iconresources.h"
#include "vuvidovur/resources/stringtable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace vuvidovur::settingsui;
using vuvidovur::records::UserSettingsRec;
using vuvidovur::resources::kFirstSymbolIcon;
using vuvidovur::resources::kSymbolIconCount;
using vuvidovur::resources::LoadResourceString;

namespace {

using R = UserSettingsRec;

constexpr int kSymbolTwips = 3000;
constexpr int kSymbolDropHeight = 150;

// Entry n belongs to grid row n + 1, because row 0 of the status grid holds the titles. The
// handler for chosen colours subtracts that 1 again.
const CSettingsPage::StatusRow kStatuses[CPageOrder::StatusCount] = {
    {59276, &R::vfro, &R::cfro}, {59277, &R::vplo, &R::cplo}, {59278, &R::vrlo, &R::crlo}, {59279, &R::vcao, &R::ccao},
    {59280, &R::vcmo, &R::ccmo}, {59281, &R::vcoo, &R::ccoo}, {59282, &R::vclo, &R::cclo},
};

struct SymbolRow
{
    int label;
    qint32 R::*symbol;
};

const SymbolRow kSymbols[CPageOrder::SymbolCount] = {
    {59283, &R::sybl}, {59284, &R::syem}, {59285, &R::syap}, {59412, &R::syaa}};

// The four texts of the page hold a decimal number; the page works with the number.
QString Normalised(const QString &text)
{
    // " 07 " becomes "7"; an empty text or one that is not a number becomes "0".
    return QString::number(text.trimmed().toInt());
}

} // namespace

CPageOrder::CPageOrder(ColorChooser chooseColor, QWidget *parent)
    : CSettingsPage(SettingsPage::Order, parent)
    , m_statusGrid(
          new CPropertyGrid(StatusCount + 1, {StatusColumnTwips, StatusColumnTwips, StatusColumnTwips}, chooseColor))
    , m_symbolGrid(new CPropertyGrid(SymbolCount, {kSymbolTwips, kSymbolTwips}, chooseColor))
    , m_orderSort(new QComboBox)
    , m_activitySort(new QComboBox)
    , m_orderBlock(new QComboBox)
    , m_activityBlock(new QComboBox)
{
    setWindowTitle(QStringLiteral("Order/Order Activity"));
    FillStatusGrid(*m_statusGrid, kStatuses, ColorColumn, m_shown);
    // Only stores the colour. Marking the page is left to the colorDialogClosed connection below,
    // so both are needed.
    connect(m_statusGrid, &CPropertyGrid::colorChosen, this,
            [this](int row, int, qint32 color) { m_values.*kStatuses[row - 1].color = color; });
    // Cancelling the colour dialog marks the page too.
    connect(m_statusGrid, &CPropertyGrid::colorDialogClosed, this, [this] { SetModified(); });

    for (int row = 0; row < SymbolCount; ++row) {
        m_symbolGrid->SetLabel(row, 0, LoadResourceString(kSymbols[row].label));
        auto *box = new CSymbolComboBox;
        m_symbolGrid->setCellWidget(row, 1, box);
        // The stored value is the index of the icon in the list.
        for (int id = kFirstSymbolIcon; id < kFirstSymbolIcon + kSymbolIconCount; ++id)
            box->AddIcon(id);
        // Turns a drop-down height into a number of entries, with 2 added to each icon's height:
        // icons 16 high would give 150 / 18 = 8 entries.
        box->setMaxVisibleItems(kSymbolDropHeight / (box->IconHeight() + 2));
        connect(box, &QComboBox::activated, this, [this, row](int index) {
            m_values.*kSymbols[row].symbol = index;
            SetModified();
        });
        m_symbols[row] = box;
    }

    ConnectCodedText(*m_orderSort, &R::dsuo);
    ConnectCodedText(*m_activitySort, &R::dsua);
    ConnectCodedText(*m_orderBlock, &R::obdc);
    ConnectCodedText(*m_activityBlock, &R::abdc);
    auto *other = new QGroupBox(QStringLiteral("Other"));
    auto *form = new QFormLayout(other);
    form->addRow(QStringLiteral("Sort Unassigned Orders by"), m_orderSort);
    form->addRow(QStringLiteral("Sort Unassigned Activities by"), m_activitySort);
    form->addRow(QStringLiteral("Order Block Description"), m_orderBlock);
    form->addRow(QStringLiteral("Activity Block Description"), m_activityBlock);

    auto *grids = new QHBoxLayout;
    grids->addWidget(m_statusGrid, 0, Qt::AlignTop);
    grids->addWidget(m_symbolGrid, 0, Qt::AlignTop);
    grids->addStretch();
    // The grids and combo boxes were created without a parent; adding them to layouts installed on
    // the page or its group box gives them one, and with it an owner that deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addWidget(other);
    layout->addStretch();
}

// Reacts to activated, which is sent for a choice by the user but not for a selection made in
// code, so ShowValues does not mark the page. Choosing the current entry again does mark it. The
// lambda keeps a reference to the box, which must live as long as the connection.
void CPageOrder::ConnectCodedText(QComboBox &box, QString R::*column)
{
    connect(&box, &QComboBox::activated, this, [this, &box, column] {
        m_values.*column = QString::number(ChosenCode(box));
        SetModified();
    });
}

void CPageOrder::SetValues(const UserSettingsRec &values)
{
    // Has to run first, since the loop rewrites the texts that this call puts into m_values.
    // Afterwards they have the same form as those ConnectCodedText writes.
    CSettingsPage::SetValues(values);
    for (QString R::*column : {&R::dsuo, &R::dsua, &R::obdc, &R::abdc})
        m_values.*column = Normalised(m_values.*column);
}

void CPageOrder::OnInitDialog()
{
    FillCodedCombo(*m_activitySort, ActivitySortFields());
    // The field number is used as a position in the list, so the entry has to exist already and
    // the list must not be sorted by text.
    m_activitySort->setItemText(kObjectLocationField, ObjectLocationText());
    FillCodedCombo(*m_orderSort, OrderSortFields());
    FillCodedCombo(*m_activityBlock, ActivityBlockItems(), ItemOrder::ByText);
    FillCodedCombo(*m_orderBlock, OrderBlockItems(), ItemOrder::ByText);
    // Comes last because SelectCode needs the filled lists.
    ShowValues();
}

void CPageOrder::ShowValues()
{
    ShowStatusGrid(*m_statusGrid, kStatuses, ColorColumn, m_shown);
    // The symbols are selected by position, the combo boxes below by code, since two of those
    // lists are sorted by text and their positions say nothing about the code.
    for (int row = 0; row < SymbolCount; ++row)
        m_symbols[row]->setCurrentIndex(m_values.*kSymbols[row].symbol);
    SelectCode(*m_orderSort, m_values.dsuo.toInt());
    SelectCode(*m_activitySort, m_values.dsua.toInt());
    SelectCode(*m_orderBlock, m_values.obdc.toInt());
    SelectCode(*m_activityBlock, m_values.abdc.toInt());
}
