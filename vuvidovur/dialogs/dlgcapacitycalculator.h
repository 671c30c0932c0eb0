#pragma once

#include "platform/core/oledatetime.h"
#include "vuvidovur/dialogs/capacitycalculation.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
namespace ui {
class CCheckComboBox;
}
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Capacity Calculator": the hours the board's engineers have available in a period against the
// work and travel that the orders and planned activities of the dispatcher's selection require,
// in total (Calculate) and week by week (Calculate Weekly), with the per-engineer details and the
// weekly analysis.
class CDlgCapacityCalculator : public QDialog
{
    Q_OBJECT
public:
    using MessageFunction = std::function<void(const QString &text)>;
    // Runs a result dialog modally (exec by default).
    using DialogRunner = std::function<void(QDialog &dialog)>;

    explicit CDlgCapacityCalculator(vuvidovur::database::CVuvidovurDoc &document, MessageFunction showMessage = {},
                                    DialogRunner runDialog = {});
    ~CDlgCapacityCalculator() override;

    void OnCalculate();
    void OnCalculateWeekly();
    void OnWeeklyView();
    void OnDetails();
    void OnAvailabilityTypeChange();
    void OnStartChange();
    void OnEndChange();

    vuvidovur::database::CVuvidovurDoc *m_pDoc;
    core::OleDateTime m_start;
    core::OleDateTime m_end;

    QDateEdit &StartPicker() { return *m_startPicker; }
    QDateEdit &EndPicker() { return *m_endPicker; }
    QComboBox &SkillConditionBox() { return *m_skillCondition; }
    ui::CCheckComboBox &AvailabilityTypesBox() { return *m_types; }
    QLineEdit &Figure(int controlId);
    QLabel &OrderRowLabel() { return *m_orderLabel; }
    const vuvidovur::dialogs::CapacityCalculation &Calculation() const { return *m_calculation; }

    // The figure controls.
    enum FigureId {
        AvailableHours = 1143,
        OrderWork = 1144,
        OrderTravel = 1167,
        OrderTotal = 1264,
        PlanWork = 1166,
        PlanTravel = 1168,
        PlanTotal = 1265,
        RequiredTotal = 1266,
    };

private:
    void ArrangeControls();
    void FillAvailabilityTypes();
    void ShowFigures();
    // False (after its message) when the calculation refused.
    bool Accepted(vuvidovur::dialogs::CapacityCalculation::Outcome outcome);
    bool TypeCounted(const QString &typeText) const;
    vuvidovur::records::EpochSeconds StartSeconds() const;
    vuvidovur::records::EpochSeconds EndSeconds() const;

    std::unique_ptr<vuvidovur::dialogs::CapacityCalculation> m_calculation;
    MessageFunction m_showMessage;
    DialogRunner m_runDialog;
    QDateEdit *m_startPicker;
    QDateEdit *m_endPicker;
    QComboBox *m_skillCondition;
    ui::CCheckComboBox *m_types;
    QLabel *m_orderLabel;
    QLabel *m_planLabel;
    std::map<int, QLineEdit *> m_figures;
};
