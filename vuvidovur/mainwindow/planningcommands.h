#pragma once

#include "vuvidovur/actions/planningactions.h"

#include <memory>
#include <optional>

class CMainFrame;
class ChartContextMenus;
class ChartGestures;
class CProgressHolder;
class QMenu;
class QueueDrag;
class SessionCommands;

// The planning actions on the selection as the main window runs them: each registered into the
// window's action dispatch under its code, asking and telling through the board's message
// boxes, and shown on the chart and in the unassigned queue afterwards.
class PlanningCommands : public vuvidovur::actions::ActionUi
{
public:
    PlanningCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document);
    ~PlanningCommands() override;

    // What the commands act on: the queue's selected row while the queue is the active view, else
    // the chart's selected bar. Nothing when nothing is selected there: no bar reader is ever
    // asked about bar -1.
    std::optional<vuvidovur::actions::Selection> CurrentSelection() const;
    // The record of a chart bar (the view type's kind) with its row's engineer.
    vuvidovur::actions::Selection SelectionOfBar(qint16 bar) const;
    // The key of a queue row (order number; and activity line).
    vuvidovur::actions::Selection SelectionOfQueueRow(int row) const;
    // Shows on the chart and in the queue what an action changed. Work that leaves the chart
    // gets queue rows from `queueRow` on (the end of the queue for -1); the rows of deleted
    // and added bars are stacked anew.
    void Show(const vuvidovur::actions::ActionResult &result, int queueRow = -1);
    vuvidovur::actions::PlanningActions &Actions() { return m_actions; }
    ChartGestures &Gestures() { return *m_gestures; }
    QueueDrag &QueueDragging() { return *m_queueDrag; }
    // The menu bar's Actions menu: each action's accelerator, which runs it only while the
    // active view offers it, as the menu does.
    void InstallAccelerators(QMenu &actions);
    // The chart's context menus: other parts of the board register their items' commands here.
    ChartContextMenus &Menus() { return *m_menus; }
    SessionCommands &Sessions() { return *m_sessions; }

    bool Ask(const QString &text, Severity severity) override;
    void Tell(const QString &text, Severity severity) override;
    void ShowWaitCursor(bool on) override;
    // The progress window, owned by the main window.
    void OpenProgress(const QString &text) override;
    void StepProgress(const QString &text) override;
    void CloseProgress() override;

private:
    using Action = vuvidovur::actions::ActionResult (vuvidovur::actions::PlanningActions::*)(
        const vuvidovur::actions::Selection &);
    void RegisterOnSelection(int code, Action action);
    std::vector<qint16> BarsOfOrder(const vuvidovur::records::ServiceOrderRec &order);
    std::vector<qint16> BarsOfActivity(const vuvidovur::records::ActivityRec &activity);
    qint16 BarOfLine(const vuvidovur::records::ActivityRec &line);
    // Deletes the bars, highest index first; the rows they lay on are kept in `rows`.
    void DeleteBars(std::vector<qint16> bars, std::vector<qint16> &rows);
    // The queue row of an order (an activity), searched from a row on; -1 when none.
    int QueueRowOf(const QString &orno, qint32 acln, int from = 0) const;

    CMainFrame &m_frame;
    vuvidovur::actions::PlanningActions m_actions;
    // Owned by the frame, as QObjects.
    ChartGestures *m_gestures;
    QueueDrag *m_queueDrag;
    ChartContextMenus *m_menus;
    SessionCommands *m_sessions;
    std::unique_ptr<CProgressHolder> m_progress;
};
