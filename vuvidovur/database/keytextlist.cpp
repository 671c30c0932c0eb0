/*
 * Searches and walks a list of cached entries through one shared cursor. Find uses that cursor as
 * well, so calling it in the middle of a GetFirst and GetNext walk loses the place.
 */
#include "vuvidovur/database/keytextlist.h"

namespace vuvidovur::database {

bool CKeyTextList::Find(KeyTextRec &entry)
{
    KeyTextRec candidate;
    for (bool more = GetFirst(candidate); more; more = GetNext(candidate)) {
        if (candidate.key == entry.key) {
            entry = candidate;
            return true;
        }
    }
    return false;
}

bool CKeyTextList::GetFirst(KeyTextRec &out)
{
    m_cursor = m_entries.cbegin();
    return GetNext(out);
}

bool CKeyTextList::GetNext(KeyTextRec &out)
{
    if (m_cursor == m_entries.cend())
        return false;
    out = *m_cursor++;
    return true;
}

} // namespace vuvidovur::database
