#pragma once

#include "vuvidovur/actions/planningactions.h"

#include <QObject>

#include <functional>
#include <optional>

class CMainFrame;
class QAction;
class QDialog;
class QMenuBar;

// The analysis commands of the main window: the capacity calculator, the overtime info and the
// progress of the selected order (menu "Options"; the order progress also under action code 190).
class AnalysisCommands : public QObject
{
    Q_OBJECT
public:
    static constexpr int CapacityCalculatorCommand = 32809;
    static constexpr int OvertimeInfoCommand = 32840;

    using SelectionSource = std::function<std::optional<vuvidovur::actions::Selection>()>;
    using DialogRunner = std::function<void(QDialog &dialog)>;

    AnalysisCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document, SelectionSource selection);

    // Adds the menu entries to the menu bar's "Options" menu (made when there is none) and
    // registers the order progress under its action code.
    void Install(QMenuBar &menuBar);

    void OnCapacityCalculator();
    void OnOvertimeInfo();
    void OnOrderProgress();
    // The calculator and the overtime info serve the views that list engineers with a queue; the
    // order progress is offered by the update rule of its action code.
    void UpdateCommandStates();

    // The order number of the selection: the bar's or the row's order, the activity's or the
    // planned activity's order; empty when there is none.
    static QString OrderNumberOf(const vuvidovur::actions::Selection &selection);

    QAction *CapacityAction() const { return m_capacity; }
    QAction *OvertimeAction() const { return m_overtime; }
    // Runs each dialog (modally by default).
    DialogRunner m_runDialog;

private:
    CMainFrame &m_frame;
    vuvidovur::database::CVuvidovurDoc &m_document;
    SelectionSource m_selection;
    QAction *m_capacity = nullptr;
    QAction *m_overtime = nullptr;
    QAction *m_orderProgress = nullptr;
};
