#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace datacopy {

// An error with the number, source and description the run records in its failure log.
class RunError : public std::runtime_error
{
public:
    RunError(int number, QString source, QString description);
    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};

// Error numbers of the start.
inline constexpr int kWrongFieldCount = 9999;
inline constexpr int kBadTableId = 2021002;
inline constexpr int kBadMethod = 2021003;
inline constexpr int kBadTaskId = 2021004;
inline constexpr int kBadPlatform = 2021005;

inline constexpr int kCalendarRequestId = 98;
inline constexpr int kEmployeeCalendarRequestId = 99;

// What the argument text of a run says. The text is the program's one argument: nine
// fields joined by "{}" when the server starts the run, ten for a run started by hand
// (standalone: it reports to no server; the tenth field is not read):
//   1 connection text without password ("DSN=...;UID=...;"), 2 database or schema,
//   3 table id (1..19, 98 one calendar, 99 one engineer's calendar), 4 method (1 full,
//   2 changed rows), 5 log directory, 6 bus component, 7 task id (-1: no task),
//   8 calendar or engineer code, 9 platform (1 SQL Server dialect, 2 Oracle).
struct CopyArguments
{
    QString connectionText;
    QString database;
    int tableId = 0;
    int method = 0;
    QString logDirectory; // trimmed
    QString rawLogDirectory; // as received, for the failure log
    QString busComponent;
    int taskId = -1;
    QString calendarCode; // id 98, as received
    QString employeeCode; // id 99, as received
    int platform = 1;
    bool standalone = false;
    bool reporting = false; // reports table statuses into the task
};

QStringList SplitArgumentText(const QString &text);

// Checks the fields in order and throws RunError for the first that fails. Fewer than
// nine fields fail with kWrongFieldCount: field 9 (the platform) is needed.
CopyArguments ParseCopyArguments(const QStringList &fields);

} // namespace datacopy
