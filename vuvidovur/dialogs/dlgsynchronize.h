#pragma once

#include "vuvidovur/links/synchronization.h"

#include <QDialog>

class QCheckBox;

// "Synchronize Planning Data": the tables to copy from the ERP system into the planning
// database. The frame starts the copy with the tables chosen on OK.
class CDlgSynchronize : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgSynchronize(QWidget *parent = nullptr);

    vuvidovur::links::SyncTables Tables() const;

    QCheckBox &OrdersBox() { return *m_orders; }
    QCheckBox &ActivitiesBox() { return *m_activities; }
    QCheckBox &AssignmentsBox() { return *m_assignments; }

private:
    QCheckBox *m_orders;
    QCheckBox *m_activities;
    QCheckBox *m_assignments;
};
