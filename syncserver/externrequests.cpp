/*
 * Checks incoming copy requests and turns each accepted one into a registered task with one
 * started run per table. The copy methods test their arguments first and the logon last, then hand
 * a table list to Accept, which gets a task id from the registry and passes it to the starter for
 * every table. A refusal writes its text into errMess and returns 0 before anything is registered.
 * The other methods forward status reports, queries and clean-up to the same registry, using the
 * task id that a copy method returned.
 */
#include "syncserver/externrequests.h"

#include "syncserver/copyargumenttext.h"

#include "platform/dbschema/copytables.h"

#include <algorithm>

namespace syncserver {

namespace RequestTexts {
const QString kInvalidTable =
    QStringLiteral("The request couldnot be carried out.\r\n Operation requested for invalid table ");
const QString kNotLoggedOn =
    QStringLiteral("The request couldnot be carried out.\r\n iVTX Server Application is found to be not running");
const QString kInvalidMethod = QStringLiteral("Invalid value for Synchronization Method ");
const QString kInvalidEmployee = QStringLiteral("Invalid value for Employee");
const QString kInvalidCalendar = QStringLiteral("Invalid value for Calendar");
const QString kNoTables = QStringLiteral("No Tables to copy");
const QString kUpdateStatusFailed = QStringLiteral("Failed to update the status of table for task ");
} // namespace RequestTexts

namespace {

bool IsValidMethod(std::int32_t method)
{
    // Only 1 and 2 pass, so the cast to 16 bits in Accept loses nothing.
    return method == 1 || method == 2;
}

bool IsBlank(const QString &text)
{
    // A code made of spaces only counts as blank, just like an empty one.
    return text.trimmed().isEmpty();
}

// Leaves `text` as the request's error message; no task is made.
std::int32_t Refuse(QString &errMess, const QString &text)
{
    errMess = text;
    return 0;
}

// A code that would become field 8 of a run's argument text.
bool IsUsableCode(const QString &code)
{
    // A separator inside the code would shift the fields behind it in the argument text, so such a
    // code is refused rather than escaped.
    return !IsBlank(code) && !ContainsFieldSeparator(code);
}

} // namespace

ExternRequests::ExternRequests(const LogonState &logon, TaskRegistry &tasks, CopyJobStarter &starter)
    : m_logon(logon)
    , m_tasks(tasks)
    , m_starter(starter)
{
}

std::int32_t ExternRequests::Accept(const std::vector<TableRequest> &tables, const QString &calendarOrEmployee)
{
    std::vector<std::int32_t> tableIds;
    for (const TableRequest &table : tables)
        tableIds.push_back(table.tableId);
    // The task is registered before the first run starts, because each run is given the id it
    // belongs to. An exception from StartCopyJob passes to the caller, and the tables after it are
    // not started.
    const std::int32_t taskId = m_tasks.RegisterNewTask(tableIds);
    for (const TableRequest &table : tables)
        m_starter.StartCopyJob(table.tableId, static_cast<std::int16_t>(table.method), taskId, calendarOrEmployee);
    return taskId;
}

std::int32_t ExternRequests::CopyTable(std::int32_t tableId, std::int32_t method, QString &errMess)
{
    if (!dbschema::IsValidTableId(tableId))
        return Refuse(errMess, RequestTexts::kInvalidTable);
    if (!IsValidMethod(method))
        return Refuse(errMess, RequestTexts::kInvalidMethod);
    if (!m_logon.IsLoggedOn())
        return Refuse(errMess, RequestTexts::kNotLoggedOn);
    return Accept({{tableId, method}}, QString());
}

void ExternRequests::AddMerged(std::vector<TableRequest> &tables, const TableRequest &table)
{
    // The order of the entries does not matter: a table asked for once with changed data and once
    // in full ends as one full entry, whichever came first.
    const auto same = std::find_if(tables.begin(), tables.end(),
                                   [&](const TableRequest &known) { return known.tableId == table.tableId; });
    if (same == tables.end())
        tables.push_back(table);
    else if (table.method == kFullTableCopy)
        same->method = kFullTableCopy;
}

std::int32_t ExternRequests::CopySetOfTables(const std::vector<std::int32_t> &tableIds,
                                             const std::vector<std::int32_t> &methods, QString &errMess)
{
    if (tableIds.empty())
        return Refuse(errMess, RequestTexts::kNoTables);
    std::vector<TableRequest> tables;
    for (std::size_t i = 0; i < tableIds.size(); ++i) {
        // The gap is noticed only when the loop reaches it: with two valid tables and one valid
        // method, i = 0 passes and i = 1 throws. Surplus methods are ignored.
        if (i >= methods.size())
            throw SubscriptOutOfRange();
        if (!dbschema::IsValidTableId(tableIds[i]))
            return Refuse(errMess, RequestTexts::kInvalidTable);
        if (!IsValidMethod(methods[i]))
            return Refuse(errMess, RequestTexts::kInvalidMethod);
        // Entries are only collected here, so one bad table refuses the whole set with no run
        // started.
        AddMerged(tables, {tableIds[i], methods[i]});
    }
    if (!m_logon.IsLoggedOn())
        return Refuse(errMess, RequestTexts::kNotLoggedOn);
    return Accept(tables, QString());
}

std::int32_t ExternRequests::CopyCalendarOfEmployee(const QString &employee, const QString &calendar,
                                                    std::int32_t method, QString &errMess)
{
    // The employee code is required even when a calendar is given and the employee is not used in
    // the end.
    if (!IsUsableCode(employee))
        return Refuse(errMess, RequestTexts::kInvalidEmployee);
    // A blank calendar is allowed here, so only the separator is tested.
    if (ContainsFieldSeparator(calendar))
        return Refuse(errMess, RequestTexts::kInvalidCalendar);
    if (!IsValidMethod(method))
        return Refuse(errMess, RequestTexts::kInvalidMethod);
    if (!m_logon.IsLoggedOn())
        return Refuse(errMess, RequestTexts::kNotLoggedOn);
    // A given calendar wins over the employee: it selects the calendar table, while a blank one
    // falls back to the employee calendar table with the employee code.
    if (!IsBlank(calendar))
        return Accept({{dbschema::kCalendarTableId, method}}, calendar.trimmed());
    return Accept({{dbschema::kEmployeeCalendarTableId, method}}, employee.trimmed());
}

std::int32_t ExternRequests::CopyCalendar(const QString &calendar, std::int32_t method, QString &errMess)
{
    if (!IsUsableCode(calendar))
        return Refuse(errMess, RequestTexts::kInvalidCalendar);
    if (!IsValidMethod(method))
        return Refuse(errMess, RequestTexts::kInvalidMethod);
    if (!m_logon.IsLoggedOn())
        return Refuse(errMess, RequestTexts::kNotLoggedOn);
    return Accept({{dbschema::kCalendarTableId, method}}, calendar.trimmed());
}

int ExternRequests::IsCopyTaskComplete(std::int32_t taskId) const
{
    return m_tasks.GetTaskStatus(taskId);
}

bool ExternRequests::UpdateStatusByTable(std::int32_t taskId, std::int32_t tableId, std::int32_t status,
                                         QString &errMess)
{
    if (m_tasks.UpdateStatusByTable(taskId, tableId, status))
        return true;
    // errMess is written on failure only; after success it keeps what the caller passed.
    errMess = RequestTexts::kUpdateStatusFailed + QString::number(taskId);
    return false;
}

void ExternRequests::CloseRemoteRequest(std::int32_t taskId)
{
    m_tasks.CloseRemoteRequest(taskId);
}

bool ExternRequests::CleanRRCollection(QString &)
{
    m_tasks.CleanFinished();
    return true;
}

} // namespace syncserver
