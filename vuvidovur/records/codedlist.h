#pragma once

#include "vuvidovur/records/usersettings.h"

#include <QString>

#include <optional>

namespace vuvidovur::records {

// Settings keep small tables as one text: for each entry the character of code 1, the entry's
// key, the character of code 2 and a decimal number (a colour), e.g. "\1ST1\2255\1ST2\265280\1".
// Returns the number of the first entry whose key is exactly `key` (a key that merely starts
// with `key` does not match), or nothing when there is no such entry or its number is not a
// whole decimal number.
std::optional<qint32> LookupCodedNumber(const QString &list, const QString &key);

// The colour the settings' list `csrp` gives a service type; -1 when it gives none.
qint32 ServiceTypeColor(const QString &serviceType, const UserSettingsRec &settings);

} // namespace vuvidovur::records
