/*
 * Shows one check box per table and turns the boxes into a SyncTables value; the caller runs the
 * dialog and, once it is accepted, reads the choice through Tables().
 */
#include "vuvidovur/dialogs/dlgsynchronize.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

CDlgSynchronize::CDlgSynchronize(QWidget *parent)
    : QDialog(parent)
    , m_orders(new QCheckBox(tr("Service Orders")))
    , m_activities(new QCheckBox(tr("Service Order Activities")))
    , m_assignments(new QCheckBox(tr("Service Execution Assignments")))
{
    setWindowTitle(tr("Synchronize Planning Data"));
    auto *tables = new QGroupBox(tr("Tables"));
    auto *boxes = new QVBoxLayout(tables);
    // The boxes start checked, so OK without any change selects all three tables.
    for (QCheckBox *box : {m_orders, m_activities, m_assignments}) {
        box->setChecked(true);
        boxes->addWidget(box);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tables);
    layout->addWidget(buttons);
}

// Reads the boxes at the time of the call, so the dialog must still exist. The values are
// positional and must keep the order of SyncTables.
vuvidovur::links::SyncTables CDlgSynchronize::Tables() const
{
    // The method is always "changed data": the dialog offers no other.
    return {m_orders->isChecked(), m_activities->isChecked(), m_assignments->isChecked(), true};
}
