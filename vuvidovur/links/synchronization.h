#pragma once

#include <QString>
#include <QThread>

#include <array>
#include <optional>
#include <span>

// The board's side of the synchronisation server: it asks the server's request object to copy
// mirror tables (or one engineer's calendar) into the planning database, polls the copy tasks
// and leaves the outcome in a status text. Each request runs on a worker thread of its own.
namespace vuvidovur::links {

// The server-name file "VTXSRV.INI" of the current directory: the server's computer name and
// the poll interval in tenths of a second (50 when missing, not a number, 0 or less).
struct ServerNameFile
{
    static constexpr int DefaultPollTenths = 50;
    QString name;
    int pollTenths = DefaultPollTenths;
};
std::optional<ServerNameFile> ReadServerNameFile(const QString &path = QStringLiteral("VTXSRV.INI"));

// The task status codes of the server's IsCopyTaskComplete.
enum class TaskStatus : int { Busy = 2, Completed = 4, Redundant = 12, Failed = 20, FailedToStart = 28 };

// What the statuses of a request's tasks say, in this order: any task busy; any failed;
// all done (completed or redundant); anything else (a refused or unknown task).
enum class TasksState { Busy, Failed, Done, NotCompleted };
TasksState ReadTaskStatuses(std::span<const int> statuses);

// What the dispatcher sees of a synchronisation. The worker calls it on its own thread; an
// implementation shows it on the user-interface thread and waits for the answer to a question.
class SyncUi
{
public:
    virtual ~SyncUi() = default;
    // A message of the string table with the severity of the board's message boxes.
    virtual void ShowMessage(int stringId, int severity) = 0;
    virtual void ShowText(const QString &text, int severity) = 0;
    // The question whether to wait longer; true for Yes.
    virtual bool AskWaitLonger(int stringId) = 0;
    // The document's status text.
    virtual void SetStatusText(const QString &text) = 0;
};

// The tables of "Synchronize Planning Data".
struct SyncTables
{
    bool orders = true;
    bool activities = true;
    bool assignments = true;
    bool changedData = true; // else full tables
};

// One request to the server on a worker thread: the tables, or the calendar of an engineer.
class SynchronizationWorker : public QThread
{
public:
    SynchronizationWorker(SyncUi &ui, SyncTables tables, QString serverNameFile = QStringLiteral("VTXSRV.INI"));
    SynchronizationWorker(SyncUi &ui, QString engineer, QString serverNameFile = QStringLiteral("VTXSRV.INI"));

    // The status texts a request ends with.
    static const QString &BusyText();
    static const QString &DoneText();
    static const QString &FailedText();
    static const QString &TimeoutText();

    // How many polls in a row may find a task busy before the dispatcher is asked.
    static constexpr int BusyPollsBeforeQuestion = 10;

protected:
    void run() override;

private:
    SyncUi &m_ui;
    std::optional<SyncTables> m_tables;
    QString m_engineer;
    QString m_serverNameFile;
};

} // namespace vuvidovur::links
