/*
 * Adds three commands to the Options menu and opens their dialogs. Install creates the actions,
 * ties their enabled state to the opening of the menu and registers the order progress with the
 * frame's action dispatch, so the menu entry and other callers of that code end in the same
 * handler. All dialogs go through m_runDialog, which can be replaced to run them differently.
 * Install must come before UpdateCommandStates, which uses the action pointers without a test.
 */
#include "vuvidovur/mainwindow/analysiscommands.h"

#include "vuvidovur/dialogs/dlgcapacitycalculator.h"
#include "vuvidovur/dialogs/dlgorderprogress.h"
#include "vuvidovur/dialogs/dlgovertime.h"
#include "vuvidovur/mainwindow/mainframe.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using vuvidovur::actions::BusyScope;
using vuvidovur::actions::Selection;

namespace {

QMenu *OptionsMenu(QMenuBar &menuBar)
{
    // An existing menu is recognised by its translated title, ampersand included; one with a
    // different text is not found and a second menu is added.
    const QString title = QObject::tr("&Options");
    for (QAction *action : menuBar.actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return menuBar.addMenu(title);
}

} // namespace

AnalysisCommands::AnalysisCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document,
                                   SelectionSource selection)
    : QObject(&frame)
    , m_runDialog([](QDialog &dialog) { dialog.exec(); })
    , m_frame(frame)
    , m_document(document)
    , m_selection(std::move(selection))
{
}

void AnalysisCommands::Install(QMenuBar &menuBar)
{
    QMenu *options = OptionsMenu(menuBar);
    m_capacity = options->addAction(tr("Capacity C&alculator"), this, &AnalysisCommands::OnCapacityCalculator);
    m_capacity->setData(CapacityCalculatorCommand);
    m_overtime = options->addAction(tr("O&vertime Info"), this, &AnalysisCommands::OnOvertimeInfo);
    m_overtime->setData(OvertimeInfoCommand);
    m_orderProgress = options->addAction(ActionDispatch::MenuText(ActionDispatch::OrderProgress), this,
                                         [this] { m_frame.ExecuteActionCode(ActionDispatch::OrderProgress); });
    // This entry carries its action code, 190, while the two above carry menu command ids.
    m_orderProgress->setData(ActionDispatch::OrderProgress);
    connect(options, &QMenu::aboutToShow, this, &AnalysisCommands::UpdateCommandStates);
    m_frame.Actions().Register(ActionDispatch::OrderProgress, [this] { OnOrderProgress(); });
}

void AnalysisCommands::UpdateCommandStates()
{
    const bool engineersListed = CMainFrame::HasQueue(m_frame.m_nViewType);
    m_capacity->setEnabled(engineersListed);
    m_overtime->setEnabled(engineersListed);
    m_orderProgress->setEnabled(m_frame.Actions().IsEnabled(ActionDispatch::OrderProgress));
}

void AnalysisCommands::OnCapacityCalculator()
{
    // Holds the frame's busy flag for as long as the modal dialog is open.
    BusyScope busy(m_frame.m_bBusy);
    CDlgCapacityCalculator dialog(m_document, {}, m_runDialog);
    m_runDialog(dialog);
}

void AnalysisCommands::OnOvertimeInfo()
{
    CDlgOvertimeInfo dialog(m_document, m_runDialog);
    m_runDialog(dialog);
}

// The view type decides which record of the selection is read; the others may be unfilled in that
// view. Views not named here take the activity's order.
QString AnalysisCommands::OrderNumberOf(const Selection &selection)
{
    switch (selection.viewType) {
    case CMainFrame::OrdersByEngineer:
    case CMainFrame::OrdersByConfiguration: return selection.order.orno;
    case CMainFrame::PlansByConfiguration:
    case CMainFrame::PlansByObjects: return selection.plan.orno;
    default: return selection.activity.orno;
    }
}

void AnalysisCommands::OnOrderProgress()
{
    BusyScope busy(m_frame.m_bBusy);
    const auto selection = m_selection();
    if (!selection)
        return;
    // Works on a copy whose number is then replaced, because in plan and activity views the number
    // comes from another record. A number of blanks only counts as no order.
    vuvidovur::records::ServiceOrderRec order = selection->order;
    order.orno = OrderNumberOf(*selection).trimmed();
    if (order.orno.isEmpty())
        return;
    CDlgOrderProgress dialog(m_document);
    dialog.SetOrder(order);
    m_runDialog(dialog);
}
