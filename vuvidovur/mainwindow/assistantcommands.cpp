/*
 * Sends scheduling requests to the assistant and brings its answers onto the board. Each command
 * fills a Step from the current view and selection; Start runs it on a worker thread with copies
 * of everything it needs and shows a window to stop waiting. When the thread ends, the outcome
 * returns to the user-interface thread, where ApplyInTurn lets one result finish before the next.
 * Finish shows the notice, then updates the document's chart and queue collections and hands the
 * list of board changes to m_show. Several requests may be under way at once.
 */
#include "vuvidovur/mainwindow/assistantcommands.h"

#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/appmessage.h"
#include "vuvidovur/mainwindow/chartmenus.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/planningcommands.h"
#include "vuvidovur/mainwindow/progressdialog.h"
#include "vuvidovur/mainwindow/queuecontextmenu.h"
#include "vuvidovur/resources/stringtable.h"

#include <QProgressDialog>

using namespace vuvidovur::links;
using namespace vuvidovur::records;
using vuvidovur::actions::ActionResult;
using vuvidovur::actions::BoardChange;
using vuvidovur::actions::Selection;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kMsgNotInSelection = 59580;
// The progress window while an answer is applied.
constexpr int kTextUpdating = 32793;
constexpr int kTextUpdatingData = 32814;
constexpr int kTextUpdatingScreen = 32816;

bool AssistantViewType(int viewType)
{
    return viewType == CMainFrame::OrdersByEngineer || viewType == CMainFrame::ActivitiesByEngineer
           || viewType == CMainFrame::ActivitiesByOrder;
}

} // namespace

// The thread deletes itself after it has finished, so whoever starts it must not keep the pointer
// beyond that.
CTXAThread::CTXAThread(std::function<void()> step, QObject *parent) : QThread(parent), m_step(std::move(step))
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

// Hooks the commands into the chart's and the queue's context menus. The callbacks hold this
// object's address, so it must exist whenever one of those menu entries is used.
AssistantCommands::AssistantCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document,
                                     std::function<void(const ActionResult &)> show)
    : m_tell([](const QString &text, int severity) { ShowAppMessage(text, severity); })
    , m_frame(frame)
    , m_doc(document)
    , m_show(std::move(show))
{
    ChartContextMenus &menus = frame.Planning().Menus();
    menus.SetCommand(ChartContextMenus::ScheduleNewOrder, [this] { OnScheduleNewOrder(); });
    menus.SetCommand(ChartContextMenus::ScheduleNewEngineer, [this] { OnScheduleNewEngineerForBar(); });
    frame.QueueMenu().m_scheduleNewEngineer = [this] { OnScheduleNewEngineerForQueueRow(); };
}

AssistantCommands::~AssistantCommands()
{
    // The workers end once their wizards are gone; nothing of theirs reaches this object after.
    CancelAll();
}

// Runs on the user-interface thread before the worker starts; the worker then uses this copy and
// is not affected by later changes to the settings.
AssistantSetup AssistantCommands::SetupFromDocument() const
{
    AssistantSetup setup;
    setup.login = m_doc.m_connection.login;
    setup.password = m_doc.m_strPassword;
    setup.dataSource = m_doc.m_connection.dsn;
    setup.database = m_doc.m_connection.database;
    setup.oracle = m_doc.m_connection.platform == QLatin1String("0");
    setup.serviceCenters = m_doc.m_settings.scse;
    setup.serviceAreas = m_doc.m_settings.sase;
    setup.engineMachine = m_doc.m_settings.txaEngineMachine;
    setup.wizardFolder = m_doc.m_settings.txapath;
    return setup;
}

void AssistantCommands::OnScheduleNewOrder()
{
    Step step;
    step.viewType = m_frame.m_nViewType;
    vuvidovur::board::CVuvidovurView &view = m_frame.PlanningView();
    const qint16 row = view.SelectedRow();
    if (!AssistantViewType(step.viewType) || row < 0)
        return;
    EmployeeRec engineer;
    view.Gantt().GetRowColumns(row, engineer);
    if (engineer.emno.trimmed().isEmpty())
        return;
    // The order view asks for an order; the other two served views, Activities by Order included,
    // ask for an activity.
    step.request.type =
        step.viewType == CMainFrame::OrdersByEngineer ? kBestOrderForEngineer : kBestActivityForEngineer;
    step.request.engineer = engineer.emno.trimmed();
    step.request.from = view.SelectionTime();
    Start(std::move(step));
}

// The three variants differ only in where the selection comes from: the current one, the selected
// bar, or the selected queue row. They pass a function, so that nothing is read before the view
// type has been checked.
void AssistantCommands::OnScheduleNewEngineer()
{
    ScheduleNewEngineer([this] { return m_frame.Planning().CurrentSelection(); });
}

void AssistantCommands::OnScheduleNewEngineerForBar()
{
    ScheduleNewEngineer([this]() -> std::optional<Selection> {
        const qint16 bar = m_frame.PlanningView().SelectedBar();
        if (bar < 0)
            return std::nullopt;
        return m_frame.Planning().SelectionOfBar(bar);
    });
}

void AssistantCommands::OnScheduleNewEngineerForQueueRow()
{
    ScheduleNewEngineer([this]() -> std::optional<Selection> {
        CListCtrlView &queue = m_frame.ListView();
        // The selected row is a stored member, so the queue's selection state is brought up to
        // date before it is read.
        queue.UpdateSelectionState();
        if (queue.m_nSelectedRow < 0)
            return std::nullopt;
        return m_frame.Planning().SelectionOfQueueRow(queue.m_nSelectedRow);
    });
}

void AssistantCommands::ScheduleNewEngineer(const std::function<std::optional<Selection>()> &selected)
{
    Step step;
    step.viewType = m_frame.m_nViewType;
    // The selection is read only in the views the assistant serves: elsewhere a bar holds
    // other work than the readers of these views expect.
    if (!AssistantViewType(step.viewType))
        return;
    const std::optional<Selection> selection = selected();
    if (!selection)
        return;
    step.fromQueue = selection->source == vuvidovur::actions::Selection::Queue;
    // Work from the queue has no engineer yet. For a bar, ApplyActivity compares this engineer
    // with the answer's to tell a redraw from a move.
    step.oldEngineer = step.fromQueue ? QString() : selection->rowEngineer;
    if (step.viewType == CMainFrame::OrdersByEngineer) {
        step.request.type = kBestEngineerForOrder;
        step.request.order = selection->order.orno;
    } else {
        step.request.type = kBestEngineerForActivity;
        step.request.order = selection->activity.orno;
        step.request.line = selection->activity.acln;
        // Keeps the activity as it is shown now; after the answer, its old bar is found by these
        // keys.
        step.shownLine = selection->activity;
    }
    if (step.request.order.isEmpty())
        return;
    // A queue row has no position on the time axis, so its search starts at the current local time
    // instead of the selected one.
    step.request.from = step.fromQueue ? core::OleDateTime::currentLocal() : m_frame.PlanningView().SelectionTime();
    Start(std::move(step));
}

void AssistantCommands::OnGlobalScheduleOrders()
{
    // A global run yields no answer record, so Finish has at most a notice to show and leaves the
    // board alone.
    Step step;
    step.global = true;
    step.globalType = kGlobalOrders;
    Start(std::move(step));
}

void AssistantCommands::OnGlobalScheduleActivities()
{
    Step step;
    step.global = true;
    step.globalType = kGlobalActivities;
    Start(std::move(step));
}

// Only raises the flags and does not wait for the threads. The entries of m_waits are removed
// later, when each thread has finished.
void AssistantCommands::CancelAll()
{
    for (const Running &running : m_waits)
        running.cancelled->store(true);
}

void AssistantCommands::Start(Step step)
{
    // Shared by the worker, the waiting window and m_waits, because the worker may outlive this
    // object. The pointer also identifies the request's entry when the thread ends.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // The range 0 to 0 makes Qt show a busy indicator instead of a percentage. The window is
    // non-modal, so the dispatcher can go on working.
    auto *wait = new QProgressDialog(QStringLiteral("Waiting for the Tarvex Assistant..."),
                                     QStringLiteral("Stop Waiting"), 0, 0, &m_frame);
    wait->setWindowModality(Qt::NonModal);
    wait->setMinimumDuration(0);
    connect(wait, &QProgressDialog::canceled, this, [cancelled] { cancelled->store(true); });
    m_waits.push_back({cancelled, wait});
    ++m_running;

    // The worker gets copies only; it reads nothing of the board. Its outcome reaches this
    // object on the user-interface thread when the thread has ended (not at all when this object
    // is gone by then), and the thread object deletes itself.
    struct Outcome
    {
        std::optional<AssistantAnswer> answer;
        std::optional<AssistantNotice> notice;
    };
    // Written by the worker and read only after its finished signal, so it needs no lock.
    auto outcome = std::make_shared<Outcome>();
    const AssistantSetup setup = SetupFromDocument();
    // No parent is passed, so destroying this object does not delete a thread that is still
    // running.
    auto *worker = new CTXAThread([step, setup, cancelled, outcome] {
        AssistantClient client(setup, cancelled.get());
        if (step.global)
            client.RunAssistantWizard(true, step.globalType);
        else
            outcome->answer = client.ScheduleWithAssistant(step.request);
        outcome->notice = client.notice();
    });
    // With this object as context, the handler runs on its thread and is dropped when the object
    // is gone.
    connect(worker, &QThread::finished, this, [this, step, outcome, cancelled] {
        for (auto it = m_waits.begin(); it != m_waits.end(); ++it) {
            if (it->cancelled == cancelled) {
                it->wait->deleteLater();
                // Erasing invalidates the iterator, so the loop must be left at once.
                m_waits.erase(it);
                break;
            }
        }
        --m_running;
        ApplyInTurn([this, step, outcome] { Finish(step, outcome->answer, outcome->notice); });
    });
    worker->start();
}

// Applying a result may open a message box, whose event loop can deliver the end of another
// request. If B finishes while A's message is open, B is only queued here and returns; the loop of
// the outer call applies it once A is done.
void AssistantCommands::ApplyInTurn(std::function<void()> apply)
{
    m_pendingResults.push_back(std::move(apply));
    if (m_applying)
        return;
    m_applying = true;
    while (!m_pendingResults.empty()) {
        // Taken out of the queue before it runs, since the call may append further results.
        const std::function<void()> next = std::move(m_pendingResults.front());
        m_pendingResults.pop_front();
        next();
    }
    m_applying = false;
}

// The notice comes first and the view type is compared only afterwards, so a view change made
// while the message was open still counts. stepEnded follows in every case, with or without an
// answer.
void AssistantCommands::Finish(const Step &step, const std::optional<AssistantAnswer> &answer,
                               const std::optional<AssistantNotice> &notice)
{
    if (notice) {
        const QString text = LoadResourceString(notice->id) + notice->detail;
        m_tell(text, appmessage::Warning);
    }
    // The view may have changed while the assistant worked: its result shows with the next load.
    if (answer && step.viewType == m_frame.m_nViewType) {
        CProgressHolder progress;
        progress.StartOwned(&m_frame.PlanningView(), 2, 1, LoadResourceString(kTextUpdating));
        progress.Step(LoadResourceString(kTextUpdatingData));
        if (step.viewType == CMainFrame::OrdersByEngineer)
            ApplyOrder(step, *answer, progress);
        else
            ApplyActivity(step, *answer, progress);
    }
    emit stepEnded();
}

// Chooses between four cases: an interrupted order in the queue is rewritten there; an order
// staying with its engineer is redrawn; one whose engineer has no row on the chart only gives a
// message; any other is placed anew. The collections are changed before m_show is given the
// changes.
void AssistantCommands::ApplyOrder(const Step &, const AssistantAnswer &answer, CProgressHolder &progress)
{
    // The assistant planned the order in the ERP; the planning database follows it.
    const std::optional<ServiceOrderRec> taken = m_frame.Planning().Actions().TakeAssistantOrder(answer.order);
    if (!taken)
        return;
    const ServiceOrderRec order = *taken;

    progress.Step(LoadResourceString(kTextUpdatingScreen));
    // Two records with just the number as search key. The charted one keeps the old planning,
    // whose engineer is compared below and whose bars must go when the order moves.
    ServiceOrderRec charted, queued;
    charted.orno = queued.orno = order.orno;
    const bool onChart = m_doc.m_ganttOrders.Find(charted);
    const bool inQueue = m_doc.m_queueOrders.Find(queued);
    ActionResult result{vuvidovur::actions::Outcome::Done, {}};
    if (inQueue && order.ityn) {
        // An interrupted order stays in the queue with its new planning.
        m_doc.m_queueOrders.Replace(order.orno, order);
        result.changes.push_back({BoardChange::OrderRowRewritten, order, {}, {}});
        m_show(result);
        return;
    }
    if (inQueue)
        m_doc.m_queueOrders.Remove(order);
    if (onChart && charted.emno == order.emno) {
        m_doc.m_ganttOrders.Replace(order.orno, order);
        result.changes.push_back({BoardChange::OrderRedrawn, order, {}, {}});
    } else if (m_frame.PlanningView().Gantt().FindRowByKey(order.emno) < 0) {
        // The database holds the change; the chart keeps what it shows until the next load.
        if (inQueue)
            m_frame.ListView().FindOrderItem(order.orno);
        m_tell(LoadResourceString(kMsgNotInSelection), appmessage::Information);
        return;
    } else if (onChart) {
        m_doc.m_ganttOrders.Replace(order.orno, order);
        // The old bars go (the queue row this leaves goes again at once), the new one comes.
        result.changes.push_back({BoardChange::OrderQueued, charted, {}, {}});
        result.changes.push_back({BoardChange::OrderPlaced, order, {}, {}});
    } else {
        m_doc.m_ganttOrders.Add(order);
        result.changes.push_back({BoardChange::OrderPlaced, order, {}, {}});
    }
    m_show(result);
    LocatePlacedWork(order.orno, 0);
}

void AssistantCommands::ApplyActivity(const Step &step, const AssistantAnswer &answer, CProgressHolder &progress)
{
    const std::optional<ActivityRec> taken = m_frame.Planning().Actions().TakeAssistantActivity(answer);
    if (!taken)
        return;
    const ActivityRec activity = *taken;

    progress.Step(LoadResourceString(kTextUpdatingScreen));
    // A copy serves as search record, so whatever Find writes into it leaves the planned activity
    // untouched.
    ActivityRec queued = activity;
    const bool inQueue = m_doc.m_queueActivities.Find(queued);
    if (inQueue)
        m_doc.m_queueActivities.Remove(activity);
    ActionResult result{vuvidovur::actions::Outcome::Done, {}};
    // The bar it had (Schedule New Engineer on the chart), by its keys.
    const bool hadBar = !step.fromQueue && !step.shownLine.orno.isEmpty();
    // If the bar was with engineer E1 and the answer names E1, it is replaced in place. If the
    // answer names E2, the old bar goes and a new one comes, provided E2 has a row; otherwise the
    // old bar stays and a message tells so.
    if (hadBar && step.oldEngineer == answer.engineer) {
        m_doc.m_ganttActivities.ReplaceAssignment(step.shownLine, activity);
        result.changes.push_back({BoardChange::ActivityRedrawn, {}, activity, {}});
    } else if (m_frame.PlanningView().Gantt().FindRowByKey(answer.engineer) < 0) {
        if (inQueue)
            m_frame.ListView().FindActivityItem(activity);
        m_tell(LoadResourceString(kMsgNotInSelection), appmessage::Information);
        return;
    } else {
        if (hadBar) {
            // Removed by the keys it was shown with, since the activity returned may carry new
            // ones.
            m_doc.m_ganttActivities.RemoveAssignment(step.shownLine);
            result.changes.push_back({BoardChange::ActivityBarRemoved, {}, step.shownLine, {}});
        }
        m_doc.m_ganttActivities.Add(activity);
        result.changes.push_back({BoardChange::ActivityPlaced, {}, activity, {}});
    }
    m_show(result);
    LocatePlacedWork(activity.orno, activity.acln);
}

void AssistantCommands::LocatePlacedWork(const QString &orno, int line)
{
    vuvidovur::board::CVuvidovurView &view = m_frame.PlanningView();
    view.LocateActivityInGantt(orno,
                               m_frame.m_nViewType == CMainFrame::OrdersByEngineer ? QString() : QString::number(line));
}
