#pragma once

#include "syncserver/logonstate.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

namespace syncserver {

// The separator between the fields of a data-copy run's argument text.
inline constexpr QLatin1StringView kFieldSeparator{"{}"};

bool ContainsFieldSeparator(const QString &value);

// Copy methods of a run: the whole table, or the rows changed since its last copy.
inline constexpr std::int16_t kFullTableCopy = 1;
inline constexpr std::int16_t kChangedDataCopy = 2;

// One copy the server asks a data-copy run to make.
struct CopyRequest
{
    std::int32_t tableId = 0;
    std::int16_t method = 0;
    std::int32_t taskId = -1; // -1: the copy belongs to no task
    QString calendarOrEmployee;
    QString argumentText;
};

class FieldSeparatorInValue : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Builds the nine-field argument text of a run: connection string without password,
// database, table id, method, log directory, bus component, task id, calendar or
// engineer code, platform. A value holding the separator would shift every later
// field, so it is refused with FieldSeparatorInValue; callers check their inputs
// where they enter and this is the last line of defence.
QString BuildCopyArgumentText(const LogonState &logon, std::int32_t tableId, std::int16_t method, std::int32_t taskId,
                              const QString &calendarOrEmployee);

CopyRequest MakeCopyRequest(const LogonState &logon, std::int32_t tableId, std::int16_t method, std::int32_t taskId,
                            const QString &calendarOrEmployee);

QStringList SplitCopyArgumentText(const QString &argumentText);

} // namespace syncserver
