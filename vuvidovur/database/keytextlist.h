#pragma once

#include <QString>

#include <array>
#include <list>

namespace vuvidovur::database {

// One cache entry: a key and five texts (for an address: nama, namc, hono, name, pstc).
struct KeyTextRec
{
    QString key;
    std::array<QString, 5> texts;
};

// Cached key/text entries with one cursor, used by the per-row completion to read each
// location address once. Keys compare exactly (case-sensitive, no trimming).
class CKeyTextList
{
public:
    // Copies the entry with the same key into `entry`; false (entry unchanged) when none.
    bool Find(KeyTextRec &entry);
    // Appends a copy; the caller adds only after a failed Find.
    void Add(const KeyTextRec &entry) { m_entries.push_back(entry); }
    bool GetFirst(KeyTextRec &out);
    bool GetNext(KeyTextRec &out);
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::list<KeyTextRec> m_entries;
    std::list<KeyTextRec>::const_iterator m_cursor = m_entries.cend();
};

} // namespace vuvidovur::database
