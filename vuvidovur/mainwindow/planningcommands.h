#pragma once

#include "vuvidovur/actions/planningactions.h"

#include <optional>

class CMainFrame;

// The planning actions on the selection as the main window runs them: each registered into the
// window's action dispatch under its code, asking and telling through the board's message
// boxes, and shown on the chart and in the unassigned queue afterwards.
class PlanningCommands : public vuvidovur::actions::ActionUi
{
public:
    PlanningCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document);

    // What the commands act on: the queue's selected row while the queue has the focus, else
    // the chart's selected bar. Nothing when nothing is selected there: no bar reader is ever
    // asked about bar -1.
    std::optional<vuvidovur::actions::Selection> CurrentSelection() const;
    // Shows on the chart and in the queue what an action changed.
    void Show(const vuvidovur::actions::ActionResult &result);
    vuvidovur::actions::PlanningActions &Actions() { return m_actions; }

    bool Ask(const QString &text, Severity severity) override;
    void Tell(const QString &text, Severity severity) override;
    void ShowWaitCursor(bool on) override;

private:
    using Action = vuvidovur::actions::ActionResult (vuvidovur::actions::PlanningActions::*)(
        const vuvidovur::actions::Selection &);
    void RegisterOnSelection(int code, Action action);
    std::vector<qint16> BarsOfOrder(const vuvidovur::records::ServiceOrderRec &order);
    std::vector<qint16> BarsOfActivity(const vuvidovur::records::ActivityRec &activity);
    qint16 BarOfLine(const vuvidovur::records::ActivityRec &line);
    void DeleteBars(std::vector<qint16> bars);
    // The queue row of an order (an activity), searched from a row on; -1 when none.
    int QueueRowOf(const QString &orno, qint32 acln, int from = 0) const;

    CMainFrame &m_frame;
    vuvidovur::actions::PlanningActions m_actions;
};
