#pragma once

#include "vuvidovur/actions/boardchange.h"
#include "vuvidovur/actions/planningactions.h"
#include "vuvidovur/links/assistantclient.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/serviceorder.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class CMainFrame;
class CProgressHolder;
class QProgressDialog;
namespace vuvidovur::database {
class CVuvidovurDoc;
}

// A worker thread of the planning assistant: runs one step (the engine and its wizard) off the
// user-interface thread and deletes itself when its thread has ended.
class CTXAThread : public QThread
{
    Q_OBJECT
public:
    explicit CTXAThread(std::function<void()> step, QObject *parent = nullptr);

protected:
    void run() override { m_step(); }

private:
    std::function<void()> m_step;
};

// The board's assistant commands: Schedule New Order on the chart's selected engineer row,
// Schedule New Engineer on the chart's selected bar or the queue's selected row, and the two
// global schedules. Everything the assistant needs is read on the user-interface thread before
// the worker starts: the connection, the selection and the keys of the selected work, copied
// into the worker. The answer comes back to the user-interface thread, which applies it by
// those keys (never by a bar or row index read earlier) and shows the messages. While a worker
// waits for the wizard a small window offers to stop waiting; the wizard is then ended.
class AssistantCommands : public QObject
{
    Q_OBJECT
public:
    // `show` puts board changes on the chart and into the queue (the planning commands' own).
    AssistantCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document,
                      std::function<void(const vuvidovur::actions::ActionResult &)> show);
    ~AssistantCommands() override;

    // Schedule New Order (the Activity views' Schedule New Activity) for the chart's selected
    // engineer row: the menu bar's entry and the row menu's.
    void OnScheduleNewOrder();
    // Schedule New Engineer for what the planning commands act on: the queue's selected row
    // while the queue has the focus, else the chart's selected bar (the menu bar's entry).
    void OnScheduleNewEngineer();
    // Schedule New Engineer from a context menu: for the chart's selected bar, or for the
    // queue's selected row.
    void OnScheduleNewEngineerForBar();
    void OnScheduleNewEngineerForQueueRow();
    void OnGlobalScheduleOrders();
    void OnGlobalScheduleActivities();

    // Shows a message (text, severity); the board's message box unless replaced.
    std::function<void(const QString &, int)> m_tell;

    // Workers still running.
    int RunningSteps() const { return m_running; }
    // Stops waiting for every wizard (the wizards are ended).
    void CancelAll();

signals:
    // A step ended and what it brought was applied (nothing when it brought nothing).
    void stepEnded();

private:
    struct Step
    {
        int viewType = 0;
        bool fromQueue = false;
        bool global = false;
        int globalType = 0;
        vuvidovur::links::AssistantRequest request;
        QString oldEngineer; // the engineer of the chart row the work was on
        vuvidovur::records::ActivityRec shownLine; // the keys of the activity bar asked about
    };
    struct Running
    {
        std::shared_ptr<std::atomic<bool>> cancelled;
        QProgressDialog *wait = nullptr;
    };

    vuvidovur::links::AssistantSetup SetupFromDocument() const;
    // Reads the selection with `selected` (in the assistant's view types only) and starts.
    void ScheduleNewEngineer(const std::function<std::optional<vuvidovur::actions::Selection>()> &selected);
    // Brings the bar of the work the assistant placed into view and selects it.
    void LocatePlacedWork(const QString &orno, int line);
    void Start(Step step);
    void Finish(const Step &step, const std::optional<vuvidovur::links::AssistantAnswer> &answer,
                const std::optional<vuvidovur::links::AssistantNotice> &notice);
    // Answers are applied one after the other: the progress window lets events through, so an
    // answer that arrives meanwhile waits until the one being applied is done.
    void ApplyInTurn(std::function<void()> apply);
    void ApplyOrder(const Step &step, const vuvidovur::links::AssistantAnswer &answer, CProgressHolder &progress);
    void ApplyActivity(const Step &step, const vuvidovur::links::AssistantAnswer &answer, CProgressHolder &progress);

    CMainFrame &m_frame;
    vuvidovur::database::CVuvidovurDoc &m_doc;
    std::function<void(const vuvidovur::actions::ActionResult &)> m_show;
    std::vector<Running> m_waits;
    int m_running = 0;
    std::deque<std::function<void()>> m_pendingResults;
    bool m_applying = false;
};
