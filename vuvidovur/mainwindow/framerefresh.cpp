// The frame's refreshes (Get Latest Data, Reload Calendar, the queue alone) and its timers:
// the automatic refresh and the flashing of bars and queue rows.

#include "vuvidovur/actions/actionui.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/appmessage.h"
#include "vuvidovur/mainwindow/availabilitybar.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/resources/stringtable.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <utility>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::resources;
using vuvidovur::actions::BusyScope;

namespace {

// These numbers are string-table ids: SetStatusPane loads them for a pane, ShowAppMessageId shows
// them in a message box.
constexpr int kBlankText = 59211;
constexpr int kTableInUseText = 59456;
constexpr int kNoChangedDataText = 59598;
constexpr int kGettingLatestDataText = 59599;
constexpr int kReloadAfterFullCopyText = 59597;
constexpr int kRefreshFromTooEarlyText = 59564;
constexpr int kRefreshToTooLateText = 59565;
constexpr int kMinute = 60000;
constexpr std::chrono::milliseconds kFlashStep(1000);
// The selection kind of the queue loads.
constexpr int kQueueSelection = 30;

// The change-log kinds of CheckLogTableForChangedData.
constexpr int kOrderLog = 1;
constexpr int kActivityLog = 2;

// The change-log kind a view type reads; 0 for the views Get Latest Data leaves alone.
int ChangeLogOf(int viewType)
{
    switch (viewType) {
    case CMainFrame::OrdersByEngineer:
    case CMainFrame::OrdersByConfiguration: return kOrderLog;
    case CMainFrame::ActivitiesByEngineer:
    case CMainFrame::ActivitiesByObjects:
    case CMainFrame::ActivitiesByOrder: return kActivityLog;
    default: return 0;
    }
}

// Restores the cursor and clears the flags of a refresh on every way out.
class RefreshScope
{
public:
    // Both members refer to the caller's own flags, so the change is seen elsewhere at once:
    // OnTimer drops ticks while the busy flag is set, and CheckRefreshWindow shows its messages
    // while the keep-queue flag is 1.
    RefreshScope(int &busy, int &keepQueue) : m_busy(busy), m_keepQueue(keepQueue)
    {
        m_busy = 1;
        m_keepQueue = 1;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // The flags go to 0, not back to the values they had. An enclosing BusyScope, such as the one
    // in OnTimer, therefore finds its flag already cleared once the refresh returns.
    ~RefreshScope()
    {
        QApplication::restoreOverrideCursor();
        m_keepQueue = 0;
        m_busy = 0;
    }
    RefreshScope(const RefreshScope &) = delete;
    RefreshScope &operator=(const RefreshScope &) = delete;

private:
    int &m_busy;
    int &m_keepQueue;
};

} // namespace

void CMainFrame::SetStatusPane(int pane, int stringId)
{
    m_panes.at(pane)->setText(LoadResourceString(stringId));
}

QStringList CMainFrame::ShownEngineers() const
{
    QStringList codes;
    for (const EmployeeRec &engineer : m_document.m_engineers)
        codes << TrimTrailingBlanks(engineer.emno);
    return codes;
}

// Asks the change log what changed since the last refresh and patches the board and queue with
// those records alone. The work sits in an inner block so that the cursor and both flags are
// restored before OnReloadAllData runs.
void CMainFrame::OnGetLatestData()
{
    bool reloadAll = false;
    {
        RefreshScope scope(m_bBusy, m_document.m_bKeepQueue);
        // The old stamp must be saved before the next line overwrites it, as it bounds the queries
        // below. The new stamp is taken before the log is read, so a change logged during the read
        // is later than it and left for the next refresh.
        const core::OleDateTime since = m_document.m_timeLastRefresh;
        m_document.m_timeLastRefresh = core::OleDateTime::currentLocal();
        if (!CheckRefreshWindow())
            return;
        // Views without a change log get 0 and leave here, before the database is asked.
        const int log = ChangeLogOf(m_nViewType);
        if (log == 0)
            return;
        if (!m_document.m_db.CheckLogTableForChangedData(log, since)) {
            // The question is put only while the refresh timer is stopped; with the timer running
            // the refresh ends here without asking, even if the user started it. The answer is
            // merely noted, because the reload has to wait for the end of the scope.
            reloadAll = !IsTimerRunning(RefreshTimer)
                        && ShowAppMessageIdEx(kReloadAfterFullCopyText, appmessage::Question,
                                              QMessageBox::Yes | QMessageBox::No)
                               == QMessageBox::Yes;
        } else {
            // Pane 2 shows the progress and is blanked at the end, while pane 0 holds the outcome;
            // blanking it first removes the result of an earlier refresh.
            SetStatusPane(2, kGettingLatestDataText);
            SetStatusPane(0, kBlankText);
            // This is a reference to the document's own list, so the keys found stay there after
            // the refresh; the list is emptied first to keep out those of the previous one.
            CAuditList &changes = log == kOrderLog ? m_document.m_changedOrders : m_document.m_changedActivities;
            changes.RemoveAll();
            if (log == kOrderLog)
                m_document.m_db.GetOrderAuditList(changes, since);
            else
                m_document.m_db.GetActivityAuditList(changes, since);
            if (changes.IsEmpty()) {
                SetStatusPane(0, kNoChangedDataText);
            } else if (log == kOrderLog) {
                RefreshQueueOrders(changes, since);
            } else {
                RefreshQueueActivities(changes, since);
            }
            SetStatusPane(2, kBlankText);
        }
    }
    if (reloadAll)
        OnReloadAllData();
}

// Takes the period from the availability bar, cuts it to the settings' window from pbst to pbet
// and tells whether the two overlap. The period is written through references into the document,
// and a cut bound is also put back into the bar.
bool CMainFrame::CheckRefreshWindow()
{
    core::OleDateTime &from = m_document.m_refreshFrom;
    core::OleDateTime &to = m_document.m_refreshTo;
    m_pAvailabilityBar->GetPeriod(from, to);
    const UserSettingsRec &settings = m_document.m_settings;
    // The bar shows whole days: the window's own first and last day are inside it, only an
    // earlier or later day is worth a message.
    const bool tellDispatcher = m_document.m_bKeepQueue == 1;
    const auto dayOf = [](const core::OleDateTime &time) { return time.toLocal().date(); };
    // With pbst at 08:00 on 10 March, a bar starting at 00:00 that day is moved to 08:00 silently,
    // while one starting on 9 March also brings the message, provided a refresh is running.
    if (from < settings.pbst) {
        const bool dayOutside = dayOf(from) < dayOf(settings.pbst);
        from = settings.pbst;
        m_pAvailabilityBar->SetFrom(from);
        if (tellDispatcher && dayOutside)
            ShowAppMessageId(kRefreshFromTooEarlyText, appmessage::Information);
    }
    if (settings.pbet < to) {
        const bool dayOutside = dayOf(settings.pbet) < dayOf(to);
        to = settings.pbet;
        m_pAvailabilityBar->SetTo(to);
        if (tellDispatcher && dayOutside)
            ShowAppMessageId(kRefreshToTooLateText, appmessage::Information);
    }
    // A period wholly outside the window comes out of the cuts reversed. With a window of 10 to 20
    // March and a bar of 1 to 5 March, from becomes the 10th and to stays the 5th; the swap gives
    // 5 to 10, which the test for before then catches.
    if (to < from)
        std::swap(from, to);
    const bool before = from < settings.pbst && to < settings.pbet;
    // The mirror case: a bar of 25 to 28 March is cut to 25 and 20, swapped to 20 to 25, and ends
    // after the window. A bar of 5 to 15 March becomes 10 to 15 and passes both tests, since a
    // bound equal to pbst is not before it.
    const bool after = settings.pbst < from && settings.pbet < to;
    return !before && !after;
}

// Takes the changed orders out of the queue first and then puts back those that still belong
// there. An order that has been planned or deleted since thus disappears, and one that stays
// queued shows its new data.
void CMainFrame::RefreshQueueOrders(const CAuditList &changes, const core::OleDateTime &since)
{
    const bool queueShown = m_nViewType == OrdersByEngineer;
    for (const AuditRec &change : changes) {
        if (queueShown)
            m_pListView->RemoveOrderItems(change.orno);
        ServiceOrderRec key;
        key.orno = change.orno;
        // Remove is repeated until it finds nothing more, so that a record held twice under the
        // same key leaves no old copy behind.
        while (m_document.m_queueOrders.Remove(key))
            continue;
    }
    // The views by configuration show no engineers: they read the changed orders of all.
    CServiceOrderList changed;
    m_document.m_db.GetLatestOrders(changed, m_document.m_settings, since, ShownEngineers());
    // Each changed order goes where a load of the view puts it: an engineer's row shows only
    // planned work that is not interrupted; the queue holds the rest.
    CServiceOrderList charted;
    for (const ServiceOrderRec &order : changed) {
        const bool planned = !order.ityn && order.pstm.isValid();
        if (m_nViewType != OrdersByEngineer || planned)
            charted.Add(order);
    }
    m_pVuvidovurView->ApplyLatestData(charted, {});
    // Find is given a copy of the record. An order that comes twice in the changed list is queued
    // once, because the second copy is found. The document's queue is kept up to date in the
    // configuration views too, although their rows are not touched here.
    for (ServiceOrderRec order : changed) {
        const bool queued = TrimTrailingBlanks(order.emno).isEmpty() || order.ityn || !order.pstm.isValid();
        if (!queued || m_document.m_queueOrders.Find(order))
            continue;
        m_document.m_queueOrders.Add(order);
        if (queueShown)
            m_pListView->InsertOrderItem(-1, order);
    }
}

// Works as RefreshQueueOrders does, but by order and line number. The queue rows come from a
// second read, which uses the selection of a queue load instead of judging the changed records
// here.
void CMainFrame::RefreshQueueActivities(const CAuditList &changes, const core::OleDateTime &since)
{
    const bool queueShown = HasQueue(m_nViewType);
    for (const AuditRec &change : changes) {
        ActivityRec key;
        key.orno = change.orno;
        key.acln = change.acln;
        if (queueShown)
            m_pListView->RemoveActivityItems(key);
        while (m_document.m_queueActivities.Remove(key))
            continue;
    }
    CActivityList changed;
    m_document.m_db.GetLatestActivities(changed, m_document.m_settings, since, ShownEngineers());
    // Each changed activity comes once per assignment line: an engineer's row shows each
    // planned line of an order that is not interrupted.
    QHash<QString, bool> interrupted;
    // Remembers the answer for each order, so three changed lines of one order cost one database
    // read. The read is also skipped for a line without a planned start, because the test below
    // checks the start first.
    const auto isInterrupted = [&](const QString &orno) {
        auto found = interrupted.find(orno);
        if (found == interrupted.end())
            found = interrupted.insert(orno, m_document.m_db.GetInterruptionFromOrder(orno) != 0);
        return *found;
    };
    // In the remaining activity view, by objects, the changed lines go to the board whether
    // planned or not.
    const bool byEngineer = m_nViewType == ActivitiesByEngineer || m_nViewType == ActivitiesByOrder;
    CActivityList charted;
    for (const ActivityRec &activity : changed) {
        if (!byEngineer || (activity.assignmentPstm.isValid() && !isInterrupted(activity.orno)))
            charted.Add(activity);
    }
    m_pVuvidovurView->ApplyLatestData({}, charted);
    if (!queueShown)
        return;
    // The queue rows of the changed activities are read as a load of the queue reads them, the
    // queue of one changed order at a time (Activities by Order: of its own order only).
    QStringList orders;
    // Several changed lines of one order would load its queue several times, so the order numbers
    // are gathered once each, trimmed to compare equal whatever blanks follow them.
    for (const AuditRec &change : changes) {
        const QString orno = TrimTrailingBlanks(change.orno);
        if (!orders.contains(orno)
            && (m_nViewType != ActivitiesByOrder || orno == TrimTrailingBlanks(m_strActivityViewOrder)))
            orders << orno;
    }
    CAuditList changedKeys = changes;
    const UserSettingsRec &settings = m_document.m_settings;
    for (const QString &orno : orders) {
        CActivityList queued;
        // The period is the whole window of the settings, not the shorter one of the bar. The view
        // type passed is Activities by Order in either view, since one order is loaded at a time.
        m_document.m_db.LaodServiceActivities(kQueueSelection, settings, queued, settings.pbst, settings.pbet,
                                              {ActivitiesByOrder, orno});
        for (ActivityRec activity : queued) {
            AuditRec key;
            key.orno = activity.orno;
            key.acln = activity.acln;
            // The load returns the order's other queued lines as well. Those are not among the
            // changed keys and still have their rows, so adding them would show them twice; an
            // activity already put back is skipped for the same reason.
            if (!changedKeys.Find(key) || m_document.m_queueActivities.Find(activity))
                continue;
            m_document.m_queueActivities.Add(activity);
            m_pListView->InsertActivityItem(-1, activity);
        }
    }
}

// Starts the automatic refresh when it is switched on with an interval other than 0. Otherwise it
// leaves a running timer and the flag as they are; StopRefreshTimer is what ends them.
void CMainFrame::StartRefreshTimer()
{
    const UserSettingsRec &settings = m_document.m_settings;
    if (!settings.aurf || settings.rein == 0)
        return;
    // The interval is in minutes: 5 gives 300000 ms. It is widened before multiplying because
    // 35792 minutes make 2147520000 ms, more than a 32-bit int holds.
    m_refreshTimer->start(std::chrono::milliseconds(qint64(settings.rein) * kMinute));
    m_bRefreshTimerOn = 1;
}

void CMainFrame::StopRefreshTimer()
{
    m_refreshTimer->stop();
    m_bRefreshTimerOn = 0;
}

void CMainFrame::StartFlashTimer()
{
    const UserSettingsRec &settings = m_document.m_settings;
    if (!settings.flyn || settings.flin == 0)
        return;
    m_flashTimer->start(std::chrono::milliseconds(qint64(settings.flin) * kMinute));
}

// Ends flashing completely: both timers, the images on the bars and rows, and the two flags. The
// list's own flag is cleared from here because its StopFlashing leaves it set.
void CMainFrame::StopFlashTimers()
{
    m_flashTimer->stop();
    m_flashStepTimer->stop();
    m_pVuvidovurView->StopFlashing();
    m_pListView->StopFlashing();
    m_pListView->m_bListFlashing = 0;
    m_bListFlashing = 0;
}

// Switches flashing over. The longest interruption is read anew before the timer starts, as
// MarkQueueFlashing passes that value on at each tick. The first marks appear after one full
// interval, not at once.
void CMainFrame::OnFlashing()
{
    UserSettingsRec &settings = m_document.m_settings;
    if (settings.flyn) {
        settings.flyn = 0;
        StopFlashTimers();
        return;
    }
    settings.flyn = 1;
    m_document.m_erp.GetMaximumInterruption(m_dMaxInterruptionHours);
    StartFlashTimer();
}

bool CMainFrame::IsTimerRunning(int timerId) const
{
    switch (timerId) {
    case FlashTimer: return m_flashTimer->isActive();
    case FlashStepTimer: return m_flashStepTimer->isActive();
    case RefreshTimer: return m_refreshTimer->isActive();
    default: return false;
    }
}

// Runs once per flash interval and works out afresh which bars and rows flash, so work that has
// become due since the last tick joins in. The step timer rests while the marks are rebuilt, then
// switches the images once a second.
void CMainFrame::FlashTick()
{
    m_flashStepTimer->stop();
    m_pVuvidovurView->CollectFlashingBars();
    if (!HasQueue(m_nViewType))
        return;
    MarkQueueFlashing();
    m_flashStepTimer->start(kFlashStep);
}

void CMainFrame::MarkQueueFlashing()
{
    const UserSettingsRec &settings = m_document.m_settings;
    m_pListView->MarkFlashingItems(
        {m_dMaxInterruptionHours, settings.ftna, settings.fint, core::OleDateTime::currentLocal()});
    m_bListFlashing = 1;
}

void CMainFrame::OnTimer(int timerId)
{
    if (m_bBusy)
        return; // a tick inside a command is lost, not queued
    // Messages shown by a refresh run their own event loop, in which timers go on firing. The flag
    // makes those ticks return above instead of starting a second refresh inside the first.
    BusyScope busy(m_bBusy);
    switch (timerId) {
    case FlashTimer: FlashTick(); break;
    case FlashStepTimer:
        m_pVuvidovurView->FlashStep();
        m_pListView->FlashStep();
        break;
    case RefreshTimer: OnGetLatestData(); break;
    }
}

// Stops at the first table for which CheckInUse gives 1 and reports it in pane 0; other results
// count as not in use.
bool CMainFrame::ReportTablesInUse(const QStringList &tables)
{
    for (const QString &table : tables) {
        if (m_document.m_db.CheckInUse(table) == 1) {
            SetStatusPane(0, kTableInUseText);
            return true;
        }
    }
    return false;
}

void CMainFrame::OnReloadCalendar()
{
    if (!HasQueue(m_nViewType))
        return;
    BusyScope busy(m_bBusy);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The answer is not used: a table in use is reported in the status pane and the calendars are
    // reloaded all the same.
    ReportTablesInUse({QStringLiteral("tcccp030")});
    m_pVuvidovurView->Gantt().ReloadCalendars();
    // Override cursors form a stack, so this call has to match the one above; a return placed
    // between them would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
}

// Reads the queue of the current view again for the whole window of the settings. Just the
// document's lists change here: the rows on screen stay as they are until the list is filled from
// them.
void CMainFrame::ReloadQueueOnly()
{
    const UserSettingsRec &settings = m_document.m_settings;
    if (m_nViewType == OrdersByEngineer) {
        m_document.m_queueOrders.RemoveAll();
        m_document.m_db.LoadServiceOrders(kQueueSelection, settings, m_document.m_queueOrders, settings.pbst,
                                          settings.pbet);
    } else {
        // The list is emptied before the load so that records which have left the queue do not
        // stay in it. This branch serves every view type other than Orders by Engineer.
        m_document.m_queueActivities.RemoveAll();
        m_document.m_db.LaodServiceActivities(kQueueSelection, settings, m_document.m_queueActivities, settings.pbst,
                                              settings.pbet, {m_nViewType, m_strActivityViewOrder});
    }
}
