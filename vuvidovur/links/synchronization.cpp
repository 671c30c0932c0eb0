/*
 * Asks a server to copy tables or one engineer's calendar and follows the copy tasks to their end.
 * run reads the server's name and poll interval from a file, connects, starts the tasks and keeps
 * their ids; WaitForCopyTasks then polls those ids, and ReadTaskStatuses condenses the answers
 * into one state. That state decides which message the user sees and which status text the request
 * ends with. Everything shown goes through SyncUi, called from the thread that executes run.
 */
#include "vuvidovur/links/synchronization.h"

#include "platform/eventlog/eventlog.h"
#include "platform/remote/client.h"
#include "vuvidovur/resources/stringtable.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace vuvidovur::links {

namespace {

const QString kExternRequests = QStringLiteral("VTXServer21.clsExternRequests");

constexpr int kWarning = 1;

// Waiting too long and not completing each have two texts, one for tables and one for the
// calendar; run picks the pair.
constexpr int kNoServerNameText = 59442;
constexpr int kTablesNotCompletedText = 59443;
constexpr int kNoConnectionText = 59444;
constexpr int kTablesWaitLongerText = 59446;
constexpr int kCopyErrorsText = 59447;
constexpr int kCalendarWaitLongerText = 59561;
constexpr int kCalendarNotCompletedText = 59562;

// The table ids of the server for the three tables of the dialog.
constexpr int kOrdersTable = 12;
constexpr int kActivitiesTable = 15;
constexpr int kAssignmentsTable = 14;
constexpr int kFullTable = 1;
constexpr int kChangedData = 2;
constexpr int kCalendarMethod = 1;

// One copy task of a request; a task the dispatcher did not ask for counts as completed.
struct CopyTask
{
    bool requested = false;
    // The id the server returned when the task was started, used to ask for its status; it stays 0
    // for a task that was not requested.
    qint32 id = 0;
    int status = 0;
};

// Says what kept the request from the server (nothing answering, a refused key, a computer
// name that is not found...) and logs it, before the board's own message.
void ReportConnectionFailure(SyncUi &ui, const QString &serverName, const remote::Error &error)
{
    const QString text = QStringLiteral("VTX Server \"%1\": %2").arg(serverName, error.description());
    eventlog::report(eventlog::Severity::Warning, text);
    ui.ShowText(text, kWarning);
    ui.ShowMessage(kNoConnectionText, kWarning);
    ui.SetStatusText(SynchronizationWorker::FailedText());
}

int Poll(remote::Object &requests, qint32 taskId)
{
    try {
        remote::Args args{taskId};
        return requests.call(QStringLiteral("IsCopyTaskComplete"), args).toLong();
    } catch (const remote::Error &) {
        // The value is not final while another task is busy: the task is not completed, so the
        // next round asks for it again.
        return 0; // the request then ends as not completed
    }
}

// Polls the tasks until none is busy or ten polls in a row found one busy; asks whether to
// wait longer while one stays busy. The status text the request ends with.
const QString &WaitForCopyTasks(SyncUi &ui, remote::Object &requests, std::vector<CopyTask> &tasks, int pollTenths,
                                int waitLongerText, int notCompletedText)
{
    std::vector<int> statuses(tasks.size());
    for (;;) {
        for (int busyPolls = 0; busyPolls < SynchronizationWorker::BusyPollsBeforeQuestion;) {
            // The interval is in tenths of a second: 20 gives 2000 ms. The pause also comes before
            // the first poll, so even a request that is finished at once takes one interval.
            QThread::msleep(std::uint64_t(pollTenths) * 100);
            for (std::size_t i = 0; i < tasks.size(); ++i) {
                CopyTask &task = tasks[i];
                if (!task.requested)
                    task.status = int(TaskStatus::Completed);
                else if (task.status != int(TaskStatus::Completed))
                    task.status = Poll(requests, task.id);
                statuses[i] = task.status;
            }
            if (ReadTaskStatuses(statuses) != TasksState::Busy)
                break;
            ++busyPolls;
        }
        switch (ReadTaskStatuses(statuses)) {
        case TasksState::Busy:
            if (!ui.AskWaitLonger(waitLongerText))
                return SynchronizationWorker::TimeoutText();
            // Starts the outer loop afresh with busyPolls at 0, so the user is asked again only
            // after another full series of busy polls.
            continue;
        case TasksState::Failed: ui.ShowMessage(kCopyErrorsText, kWarning); return SynchronizationWorker::FailedText();
        case TasksState::Done: return SynchronizationWorker::DoneText();
        case TasksState::NotCompleted:
            ui.ShowMessage(notCompletedText, kWarning);
            return SynchronizationWorker::FailedText();
        }
    }
}

} // namespace

// Nothing is returned only when the file cannot be opened; an empty file gives an empty name and
// the default interval.
std::optional<ServerNameFile> ReadServerNameFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // Line breaks count as blanks, so "SRV 20" on one line or two gives name "SRV" and 20 tenths.
    // The name itself cannot contain a blank.
    const QStringList tokens = QString::fromUtf8(file.readAll()).simplified().split(u' ', Qt::SkipEmptyParts);
    ServerNameFile result;
    result.name = tokens.value(0);
    bool isNumber = false;
    const int tenths = tokens.value(1).toInt(&isNumber);
    result.pollTenths = isNumber && tenths > 0 ? tenths : ServerNameFile::DefaultPollTenths;
    return result;
}

// The order of the tests is the ranking: Busy comes before Failed, so with one task busy and one
// failed the answer is Busy, and the failure is reported only when nothing runs any more. An empty
// list counts as Done.
TasksState ReadTaskStatuses(std::span<const int> statuses)
{
    const auto any = [statuses](auto predicate) { return std::any_of(statuses.begin(), statuses.end(), predicate); };
    if (any([](int s) { return s == int(TaskStatus::Busy); }))
        return TasksState::Busy;
    if (any([](int s) { return s == int(TaskStatus::Failed) || s == int(TaskStatus::FailedToStart); }))
        return TasksState::Failed;
    if (std::all_of(statuses.begin(), statuses.end(),
                    [](int s) { return s == int(TaskStatus::Completed) || s == int(TaskStatus::Redundant); }))
        return TasksState::Done;
    return TasksState::NotCompleted;
}

// Filling m_tables is what makes this a table request; the other constructor leaves it empty, and
// run takes that as a calendar request. The ui is held by reference and must outlive the worker.
SynchronizationWorker::SynchronizationWorker(SyncUi &ui, SyncTables tables, QString serverNameFile)
    : m_ui(ui)
    , m_tables(tables)
    , m_serverNameFile(std::move(serverNameFile))
{
}

SynchronizationWorker::SynchronizationWorker(SyncUi &ui, QString engineer, QString serverNameFile)
    : m_ui(ui)
    , m_engineer(std::move(engineer))
    , m_serverNameFile(std::move(serverNameFile))
{
}

// Loaded at the first call and kept for the rest of the program, so translated strings have to be
// installed before that. The same holds for the three texts below, and it lets WaitForCopyTasks
// return them by reference.
const QString &SynchronizationWorker::BusyText()
{
    static const QString text = resources::LoadResourceString(59451);
    return text;
}

const QString &SynchronizationWorker::TimeoutText()
{
    static const QString text = resources::LoadResourceString(59452);
    return text;
}

const QString &SynchronizationWorker::FailedText()
{
    static const QString text = resources::LoadResourceString(59453);
    return text;
}

const QString &SynchronizationWorker::DoneText()
{
    static const QString text = resources::LoadResourceString(59454);
    return text;
}

void SynchronizationWorker::run()
{
    m_ui.SetStatusText(BusyText());
    const std::optional<ServerNameFile> server = ReadServerNameFile(m_serverNameFile);
    if (!server) {
        m_ui.ShowMessage(kNoServerNameText, kWarning);
        m_ui.SetStatusText(FailedText());
        return;
    }
    remote::Object requests;
    try {
        // Creates the object on the computer named in the file; an error here ends the request
        // before any task exists.
        requests = remote::Object::create(kExternRequests, server->name);
    } catch (const remote::Error &error) {
        ReportConnectionFailure(m_ui, server->name, error);
        return;
    }

    std::vector<CopyTask> tasks;
    try {
        if (m_tables) {
            const qint32 method = m_tables->changedData ? kChangedData : kFullTable;
            const std::pair<bool, qint32> groups[] = {{m_tables->orders, kOrdersTable},
                                                      {m_tables->activities, kActivitiesTable},
                                                      {m_tables->assignments, kAssignmentsTable}};
            // A table that is not wanted still gets an entry, which the wait counts as completed.
            // With no table wanted at all, the request ends as done after one interval.
            for (const auto &[requested, table] : groups) {
                CopyTask task{requested};
                if (requested) {
                    remote::Args args{table, method, QString()};
                    task.id = requests.call(QStringLiteral("CopyTable"), args).toLong();
                }
                tasks.push_back(task);
            }
        } else {
            remote::Args args{m_engineer, QString(), qint32(kCalendarMethod), QString()};
            tasks.push_back({true, requests.call(QStringLiteral("CopyCalendarOfEmployee"), args).toLong()});
        }
    } catch (const remote::Error &error) {
        // If a later table cannot be started, the request ends here, and tasks started before it
        // are no longer polled.
        ReportConnectionFailure(m_ui, server->name, error);
        return;
    }
    const bool calendar = !m_tables;
    // The wait runs before SetStatusText is called, so the busy text stays up until the outcome is
    // known.
    m_ui.SetStatusText(WaitForCopyTasks(m_ui, requests, tasks, server->pollTenths,
                                        calendar ? kCalendarWaitLongerText : kTablesWaitLongerText,
                                        calendar ? kCalendarNotCompletedText : kTablesNotCompletedText));
}

} // namespace vuvidovur::links
