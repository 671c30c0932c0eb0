#pragma once

#include "vuvidovur/records/capacityline.h"

#include <QDate>
#include <QDialog>

#include <functional>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
namespace vuvidovur::links {
class CErpCommand;
}
class QLineEdit;
class QTableWidget;

// The week the overtime dialog proposes: the day of the year divided by 7, the remainder dropped
// (1 January gives 0).
int DefaultOvertimeWeek(const QDate &today);

// "Overtime Info": the normal time and overtime each engineer of the board spent in one week of a
// year, asked of the ERP system by Calculate and shown by Show.
class CDlgOvertimeInfo : public QDialog
{
    Q_OBJECT
public:
    using DialogRunner = std::function<void(QDialog &dialog)>;

    explicit CDlgOvertimeInfo(vuvidovur::database::CVuvidovurDoc &document, DialogRunner runDialog = {});

    void OnCalculateOvertime();
    void OnShow();

    vuvidovur::database::CVuvidovurDoc *m_pDoc;
    vuvidovur::records::CCapacityLineList m_overtimeLines;

    QLineEdit &YearBox() { return *m_year; }
    QLineEdit &WeekBox() { return *m_week; }
    QLineEdit &DaysBox() { return *m_days; }

private:
    DialogRunner m_runDialog;
    QLineEdit *m_year;
    QLineEdit *m_week;
    QLineEdit *m_days;
};

// "Overtime Spent Information": one row per engineer with the normal time, the overtime and the
// total overtime in hours.
class CDlgOvertimeSpent : public QDialog
{
    Q_OBJECT
public:
    CDlgOvertimeSpent(const vuvidovur::records::CCapacityLineList &lines, vuvidovur::links::CErpCommand &erp);

    vuvidovur::records::CCapacityLineList m_overtimeLines;
    QTableWidget &List() { return *m_list; }

private:
    QTableWidget *m_list;
};
