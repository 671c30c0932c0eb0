/*
 * Packs the inputs of one copy run into a single text and splits such a text again. The fields
 * carry no names, so their position alone identifies them.
 */
#include "syncserver/copyargumenttext.h"

namespace syncserver {

bool ContainsFieldSeparator(const QString &value)
{
    return value.contains(kFieldSeparator);
}

QString BuildCopyArgumentText(const LogonState &logon, std::int32_t tableId, std::int16_t method, std::int32_t taskId,
                              const QString &calendarOrEmployee)
{
    // Reordering or inserting a field changes the meaning of the positions after it for whoever
    // splits the text.
    const QStringList fields{
        logon.ConnectionStringWithoutPassword(),
        logon.database,
        QString::number(tableId),
        QString::number(method),
        logon.logDirectory,
        logon.busComponent,
        QString::number(taskId),
        calendarOrEmployee.trimmed(),
        QString::number(static_cast<int>(logon.platform)),
    };
    for (const QString &field : fields) {
        if (ContainsFieldSeparator(field))
            throw FieldSeparatorInValue("a value of the copy arguments contains the field separator");
    }
    return fields.join(kFieldSeparator);
}

CopyRequest MakeCopyRequest(const LogonState &logon, std::int32_t tableId, std::int16_t method, std::int32_t taskId,
                            const QString &calendarOrEmployee)
{
    // The text is still empty here; the next statement fills it, or raises before a request is
    // returned.
    CopyRequest request{tableId, method, taskId, calendarOrEmployee.trimmed(), {}};
    request.argumentText = BuildCopyArgumentText(logon, tableId, method, taskId, calendarOrEmployee);
    return request;
}

QStringList SplitCopyArgumentText(const QString &argumentText)
{
    // Empty parts are kept, so an empty calendar code still holds its place.
    return argumentText.split(kFieldSeparator);
}

} // namespace syncserver
