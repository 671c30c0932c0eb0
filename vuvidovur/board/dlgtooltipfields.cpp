/*
 * Lets the user tick, per view type, the fields shown in bar tooltips. The constructor fills one
 * checkable list per kLists entry from that view's tooltip table, and CheckStoredFields then ticks
 * what the current settings hold. Nothing is written while the user ticks; accept turns the ticks
 * back into field list texts and stores them. A list's position in kLists links its widget, its
 * view type and its settings field.
 */
#include "vuvidovur/board/dlgtooltipfields.h"

#include "vuvidovur/board/tooltipfields.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/database/vuvidovurdoc.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace vuvidovur::board {

using namespace records;

namespace {

struct ListSpec
{
    const char *label;
    int viewType; // the view type whose field list the list edits
};

// Two columns of three: orders, activities, planned activities.
constexpr std::array<ListSpec, CDlgToolTipFields::kListCount> kLists = {{
    {"Orders By Engineer", kViewOrdersByEngineer},
    {"Orders By Configuration", kViewOrdersByConfiguration},
    {"Activities By Engineer/Order", kViewActivitiesByEngineer},
    {"Activities By Objects", kViewActivitiesByObject},
    {"Planned Activities By Configuration", kViewPlansByConfiguration},
    {"Planned Activities By Objects", kViewPlansByObject},
}};

} // namespace

CDlgToolTipFields::CDlgToolTipFields(CVuvidovurDoc &document, QWidget *parent) : QDialog(parent), m_document(document)
{
    setWindowTitle(QStringLiteral("ToolTip Fields"));
    auto *grid = new QGridLayout;
    for (int index = 0; index < kListCount; ++index) {
        const ListSpec &spec = kLists[size_t(index)];
        auto *list = new QListWidget(this);
        // The labels go in unsorted, so a row number is also the field's index in the tooltip
        // table. CheckStoredFields and BuildFieldList both rely on this; sorting the widget would
        // store the wrong fields.
        for (const QString &label : ToolTipLabels(ToolTipTableFor(spec.viewType))) {
            auto *item = new QListWidgetItem(label, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        m_lists[size_t(index)] = list;
        // Each pair of lists takes two grid rows, label above list: index 3 gives 3 / 2 * 2 = 2,
        // so its label is in row 2 and its list in row 3, column 1.
        const int row = index / 2 * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(spec.label), this), row, index % 2);
        grid->addWidget(list, row + 1, index % 2);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so OK reaches the override below and saves before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Needs all of m_lists filled, and the items unchecked, since it only ever sets ticks.
    CheckStoredFields();
}

void CDlgToolTipFields::CheckStoredFields()
{
    for (int index = 0; index < kListCount; ++index) {
        QListWidget &list = *m_lists[size_t(index)];
        for (const int field :
             ToolTipFieldIndexes(ToolTipFieldList(m_document.m_settings, kLists[size_t(index)].viewType))) {
            // item() returns null for an index outside the list, so a stored index with no
            // matching row is skipped, and it is gone from the text after the next OK.
            if (QListWidgetItem *item = list.item(field))
                item->setCheckState(Qt::Checked);
        }
    }
}

QString CDlgToolTipFields::BuildFieldList(int index) const
{
    const QListWidget &list = *m_lists[size_t(index)];
    std::vector<int> checked;
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->checkState() == Qt::Checked)
            checked.push_back(row);
    }
    return ToolTipFieldListText(checked);
}

void CDlgToolTipFields::accept()
{
    UserSettingsRec &settings = m_document.m_settings;
    // ToolTipFieldList gives a reference into the settings, so this assignment changes the
    // document's current settings directly.
    for (int index = 0; index < kListCount; ++index)
        ToolTipFieldList(settings, kLists[size_t(index)].viewType) = BuildFieldList(index);
    // Taken out and added again so that the list holds the new texts; adding first could let
    // Remove take out the fresh entry.
    m_document.m_settingsList.Remove(settings);
    m_document.m_settingsList.Add(settings);
    m_document.m_db.UpdateTooltipFields(settings);
    QDialog::accept();
}

} // namespace vuvidovur::board
