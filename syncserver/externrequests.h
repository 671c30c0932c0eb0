#pragma once

#include "syncserver/copyjobstarter.h"
#include "syncserver/logonstate.h"
#include "syncserver/taskregistry.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace syncserver {

// Texts a refused or failed request writes into its error-message argument.
namespace RequestTexts {
extern const QString kInvalidTable;
extern const QString kNotLoggedOn;
extern const QString kInvalidMethod;
extern const QString kInvalidEmployee;
extern const QString kInvalidCalendar;
extern const QString kNoTables;
extern const QString kUpdateStatusFailed; // followed by the task id
} // namespace RequestTexts

// A set request with fewer methods than tables.
class SubscriptOutOfRange : public std::out_of_range
{
public:
    SubscriptOutOfRange() : std::out_of_range("Subscript out of range") { }
};

// The copy requests of planning boards and the status reports of data-copy runs.
// Copy methods answer a task id, or 0 with a refusal text in errMess (left as
// passed otherwise). Errors after a task was registered (the run could not be
// started) are raised to the caller.
class ExternRequests
{
public:
    ExternRequests(const LogonState &logon, TaskRegistry &tasks, CopyJobStarter &starter);

    std::int32_t CopyTable(std::int32_t tableId, std::int32_t method, QString &errMess);
    std::int32_t CopySetOfTables(const std::vector<std::int32_t> &tableIds, const std::vector<std::int32_t> &methods,
                                 QString &errMess);
    std::int32_t CopyCalendarOfEmployee(const QString &employee, const QString &calendar, std::int32_t method,
                                        QString &errMess);
    std::int32_t CopyCalendar(const QString &calendar, std::int32_t method, QString &errMess);

    int IsCopyTaskComplete(std::int32_t taskId) const;
    bool UpdateStatusByTable(std::int32_t taskId, std::int32_t tableId, std::int32_t status, QString &errMess);
    void CloseRemoteRequest(std::int32_t taskId);
    bool CleanRRCollection(QString &errMess);

private:
    struct TableRequest
    {
        std::int32_t tableId;
        std::int32_t method;
    };

    // A table named twice is copied once, in full when either entry asks for the whole
    // table: two runs of one table would only meet each other's in-use mark.
    static void AddMerged(std::vector<TableRequest> &tables, const TableRequest &table);
    std::int32_t Accept(const std::vector<TableRequest> &tables, const QString &calendarOrEmployee);

    const LogonState &m_logon;
    TaskRegistry &m_tasks;
    CopyJobStarter &m_starter;
};

} // namespace syncserver
