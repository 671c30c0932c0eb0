/*
 * Looks up numbers in a text of entries, each made of character 1, a key, character 2 and a value.
 */
#include "vuvidovur/records/codedlist.h"

namespace vuvidovur::records {

namespace {
constexpr QChar kEntryStart(u'\x01');
constexpr QChar kValueStart(u'\x02');
} // namespace

std::optional<qint32> LookupCodedNumber(const QString &list, const QString &key)
{
    // With both marks in the search, key "A" matches neither "AB" nor "BA".
    const QString head = kEntryStart + key + kValueStart;
    const qsizetype at = list.indexOf(head);
    if (at < 0)
        return std::nullopt;
    const qsizetype valueAt = at + head.size();
    qsizetype end = list.indexOf(kEntryStart, valueAt);
    // The last entry has no successor, so its value runs to the end.
    if (end < 0)
        end = list.size();
    bool ok = false;
    const qint32 value = QStringView(list).mid(valueAt, end - valueAt).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

qint32 ServiceTypeColor(const QString &serviceType, const UserSettingsRec &settings)
{
    // A type without an entry, or with a non-numeric value, gives -1.
    return LookupCodedNumber(settings.csrp, serviceType).value_or(-1);
}

} // namespace vuvidovur::records
