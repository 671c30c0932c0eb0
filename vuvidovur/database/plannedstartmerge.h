#pragma once

#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace vuvidovur::database {

// Merges lists of records into a list held in ascending planned-start order: a record already
// there with the same key and start is skipped, one whose start changed is replaced, a new one
// goes before the first entry that starts later. The records taken leave the incoming list
// (moved, not copied: a view's lists hold a hundred thousand records); skipped ones stay there.
//
// The chart's lists grow by one engineer's records at a time up to tens of thousands; walking
// the list for every record made a load quadratic. The merge keeps an index of the list by key
// and by start between merges, so each record costs a hash look-up and a tree step. The index
// belongs to one list and is built again whenever the list changed by other hands since the
// last merge (its revision moved).
template<typename List, typename Rec>
class PlannedStartMerge
{
public:
    using KeyOf = QString (*)(const Rec &);
    using StartOf = double (*)(const Rec &);

    PlannedStartMerge(KeyOf keyOf, StartOf startOf) : m_keyOf(keyOf), m_startOf(startOf) { }

    void Merge(List &list, List &&incoming)
    {
        if (m_list != &list || m_revision != list.Revision())
            Rebuild(list);
        for (Position next = incoming.Head(); !incoming.IsEnd(next);) {
            const Position record = next++;
            const QString key = m_keyOf(*record);
            const double start = m_startOf(*record);
            if (!TakeOutOtherStarts(list, key, start))
                Insert(list, key, start, incoming, record);
        }
        m_revision = list.Revision();
    }

private:
    using Position = typename List::Position;
    using ByStart = std::multimap<double, Position>;

    void Rebuild(List &list)
    {
        m_list = &list;
        m_byKey.clear();
        m_byStart.clear();
        for (Position position = list.Head(); !list.IsEnd(position); ++position) {
            const auto entry = m_byStart.emplace(m_startOf(*position), position);
            m_byKey.insert(m_keyOf(*position), entry);
        }
    }

    // Removes the entries of `key` whose start differs; true when one with `start` stays.
    bool TakeOutOtherStarts(List &list, const QString &key, double start)
    {
        bool present = false;
        for (auto found = m_byKey.find(key); found != m_byKey.end() && found.key() == key;) {
            const typename ByStart::iterator entry = found.value();
            if (m_startOf(*entry->second) == start) {
                present = true;
                ++found;
                continue;
            }
            list.Erase(entry->second);
            m_byStart.erase(entry);
            found = m_byKey.erase(found);
        }
        return present;
    }

    void Insert(List &list, const QString &key, double start, List &incoming, Position record)
    {
        const auto later = m_byStart.upper_bound(start);
        const Position position =
            list.MoveBefore(later == m_byStart.end() ? list.End() : later->second, incoming, record);
        m_byKey.insert(key, m_byStart.emplace_hint(later, start, position));
    }

    KeyOf m_keyOf;
    StartOf m_startOf;
    const List *m_list = nullptr;
    quint64 m_revision = 0;
    QMultiHash<QString, typename ByStart::iterator> m_byKey;
    ByStart m_byStart;
};

} // namespace vuvidovur::database
