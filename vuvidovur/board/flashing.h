#pragma once

#include "platform/core/oledatetime.h"

#include <QtGlobal>

#include <vector>

namespace vuvidovur::board {

// Whether a bar's work calls for the dispatcher's attention at `now`: free or planned work
// (status 5 or 10) whose start is earlier than `fonr` minutes from now, released work (15)
// whose finish is earlier than `fonc` minutes ago. Other statuses never do.
bool CallsForAttention(qint32 status, const core::OleDateTime &start, const core::OleDateTime &finish,
                       const core::OleDateTime &now, int fonr, int fonc);

// A set of bar indexes that keeps naming the same bars when bars are deleted.
class BarSet
{
public:
    bool Contains(qint16 bar) const;
    // Adds the bar unless it is there already.
    void Add(qint16 bar);
    void Remove(qint16 bar);
    void Clear() { m_bars.clear(); }
    // The bar was deleted: it leaves the set and every later bar's index drops by one.
    void BarDeleted(qint16 bar);
    const std::vector<qint16> &Bars() const { return m_bars; }

private:
    std::vector<qint16> m_bars;
};

} // namespace vuvidovur::board
