#pragma once

#include "vuvidovur/records/serviceorder.h"

#include <QDialog>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

// "Order Progress": for one activity of a service order, the planned time against the time
// booked in the ERP system, as figures and progress bars.
class CDlgOrderProgress : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgOrderProgress(vuvidovur::database::CVuvidovurDoc &document);

    // The order whose activities the dialog offers; before the dialog runs.
    void SetOrder(vuvidovur::records::ServiceOrderRec order);
    void OnShowProgress();

    vuvidovur::records::ServiceOrderRec m_order;
    vuvidovur::database::CVuvidovurDoc *m_pDoc;

    QLineEdit &OrderBox() { return *m_orderNumber; }
    QComboBox &ActivityBox() { return *m_activity; }
    QLineEdit &PlannedBox() { return *m_planned; }
    QLineEdit &ActualBox() { return *m_actual; }
    QProgressBar &PlannedBar() { return *m_plannedBar; }
    QProgressBar &ActualBar() { return *m_actualBar; }
    QLabel &PlannedLabel() { return *m_plannedLabel; }

private:
    void FillActivities();

    QLineEdit *m_orderNumber;
    QComboBox *m_activity;
    QLabel *m_plannedLabel;
    QLabel *m_actualLabel;
    QProgressBar *m_plannedBar;
    QProgressBar *m_actualBar;
    QLineEdit *m_planned;
    QLineEdit *m_actual;
};
