#pragma once

#include <QtGlobal>

#include <list>
#include <utility>

namespace vuvidovur::records {

// A list of records copied in and out by value, with one cursor shared by every walk:
// GetFirst/GetNext, the in-place steps and the finds all move it. The cursor names the
// element that the next GetNext hands out; it is "null" (at the end) after construction
// and once the last element has been handed out.
template<typename Rec>
class RecordList
{
public:
    using Position = typename std::list<Rec>::iterator;

    RecordList() : m_cursor(m_items.end()) { }
    RecordList(const RecordList &other) : m_items(other.m_items), m_cursor(m_items.end()) { }
    RecordList &operator=(const RecordList &other)
    {
        if (this != &other) {
            m_items = other.m_items;
            m_cursor = m_items.end();
            ++m_revision;
        }
        return *this;
    }

    // Appends a copy at the tail.
    void Add(const Rec &record)
    {
        m_items.push_back(record);
        ++m_revision;
    }
    void Add(Rec &&record)
    {
        m_items.push_back(std::move(record));
        ++m_revision;
    }
    // Inserts a copy before the given position (the end position appends).
    Position InsertBefore(Position position, const Rec &record)
    {
        ++m_revision;
        return m_items.insert(position, record);
    }
    // Moves the element `item` of `from` before the given position of this list, without
    // copying it; a cursor of `from` standing on it moves to its successor.
    Position MoveBefore(Position position, RecordList &from, Position item)
    {
        if (from.m_cursor == item)
            ++from.m_cursor;
        m_items.splice(position, from.m_items, item);
        ++m_revision;
        ++from.m_revision;
        return item;
    }

    void RemoveAll()
    {
        m_items.clear();
        m_cursor = m_items.end();
        ++m_revision;
    }

    // Moves on whenever an element is added, removed or replaced, so that an index kept beside
    // the list can tell whether the list changed since it was built.
    quint64 Revision() const { return m_revision; }
    // Empties the list and appends a copy of every element of the other one in order.
    void CopyFrom(const RecordList &other) { *this = other; }

    int GetCount() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // Copies the head out and leaves the cursor on the element after it.
    bool GetFirst(Rec &out)
    {
        const Rec *first = ListCursorFirstInPlace();
        if (!first)
            return false;
        out = *first;
        return true;
    }
    // Copies the element at the cursor out and advances; false once the cursor is at the end.
    bool GetNext(Rec &out)
    {
        const Rec *next = ListCursorNextInPlace();
        if (!next)
            return false;
        out = *next;
        return true;
    }
    // The same walk as GetFirst/GetNext, handing out the element inside the list.
    Rec *ListCursorFirstInPlace()
    {
        m_cursor = m_items.begin();
        return ListCursorNextInPlace();
    }
    Rec *ListCursorNextInPlace()
    {
        if (m_cursor == m_items.end())
            return nullptr;
        return &*m_cursor++;
    }

    // The element that the next GetNext hands out; IsEnd() when the walk is over.
    Position GetCursor() const { return m_cursor; }
    bool IsEnd(Position position) const { return position == m_items.end(); }

    // Copies the element at a 0-based index; false when the index is outside the list.
    bool GetAt(int index, Rec &out) const
    {
        if (index < 0 || index >= GetCount())
            return false;
        out = *std::next(m_items.begin(), index);
        return true;
    }

    // A walk that may change the list and leaves the cursor alone: Head(), then ++ on the
    // position until IsEnd(); Erase returns the position after the removed element (a cursor
    // standing on it moves there too).
    Position Head() { return m_items.begin(); }
    // The position after the last element.
    Position End() { return m_items.end(); }
    Position Erase(Position position)
    {
        ++m_revision;
        const bool cursorOnIt = m_cursor == position;
        const Position next = m_items.erase(position);
        if (cursorOnIt)
            m_cursor = next;
        return next;
    }

    // Read-only iteration that leaves the cursor alone.
    typename std::list<Rec>::const_iterator begin() const { return m_items.begin(); }
    typename std::list<Rec>::const_iterator end() const { return m_items.end(); }

protected:
    // Walks from the head with the cursor; the first element that matches is returned
    // (the cursor then stands after it), or null with the cursor at the end.
    template<typename Match>
    Rec *FindInPlace(Match matches)
    {
        for (Rec *item = ListCursorFirstInPlace(); item; item = ListCursorNextInPlace())
            if (matches(*item))
                return item;
        return nullptr;
    }

    // Copies the first matching element into the argument; moves the cursor.
    template<typename Match>
    bool FindCopy(Match matches, Rec &inOut)
    {
        const Rec *found = FindInPlace(matches);
        if (!found)
            return false;
        inOut = *found;
        return true;
    }

    // The 0-based index of the first matching element, or -1; moves the cursor.
    template<typename Match>
    int FindIndex(Match matches)
    {
        int index = 0;
        for (Rec *item = ListCursorFirstInPlace(); item; item = ListCursorNextInPlace(), ++index)
            if (matches(*item))
                return index;
        return -1;
    }

    // Removes the first matching element; a cursor standing on it moves to its successor.
    template<typename Match>
    bool RemoveFirst(Match matches)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (!matches(*it))
                continue;
            const bool cursorOnIt = m_cursor == it;
            const auto next = m_items.erase(it);
            ++m_revision;
            if (cursorOnIt)
                m_cursor = next;
            return true;
        }
        return false;
    }

    // Replaces the first matching element, in its place, by a copy of the new record; a
    // cursor standing on the old element stands on the new one afterwards.
    template<typename Match>
    bool ReplaceFirst(Match matches, const Rec &replacement)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (!matches(*it))
                continue;
            const auto inserted = m_items.insert(it, replacement);
            if (m_cursor == it)
                m_cursor = inserted;
            m_items.erase(it);
            ++m_revision;
            return true;
        }
        return false;
    }

    std::list<Rec> &items()
    {
        ++m_revision;
        return m_items;
    }

private:
    std::list<Rec> m_items;
    Position m_cursor;
    quint64 m_revision = 0;
};

} // namespace vuvidovur::records
