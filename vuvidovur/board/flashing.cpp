/*
 * Judges by status and time whether a bar needs attention, and keeps sets of bar indexes that
 * follow the renumbering when a bar is deleted.
 */
#include "vuvidovur/board/flashing.h"

#include <algorithm>

namespace vuvidovur::board {

namespace {
constexpr qint32 kStatusFree = 5;
constexpr qint32 kStatusPlanned = 10;
constexpr qint32 kStatusReleased = 15;
constexpr double kMinutesPerDay = 24.0 * 60.0;

core::OleDateTime MinutesFrom(const core::OleDateTime &time, int minutes)
{
    return core::OleDateTime(time.days() + minutes / kMinutesPerDay);
}
} // namespace

// With now at 10:00 and fonr 30, planned work starting at 10:20 qualifies and at 10:40 does not.
// An invalid date never qualifies.
bool CallsForAttention(qint32 status, const core::OleDateTime &start, const core::OleDateTime &finish,
                       const core::OleDateTime &now, int fonr, int fonc)
{
    switch (status) {
    case kStatusFree:
    case kStatusPlanned: return start.isValid() && start < MinutesFrom(now, fonr);
    case kStatusReleased: return finish.isValid() && finish < MinutesFrom(now, -fonc);
    default: return false;
    }
}

bool BarSet::Contains(qint16 bar) const
{
    return std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end();
}

void BarSet::Add(qint16 bar)
{
    if (!Contains(bar))
        m_bars.push_back(bar);
}

void BarSet::Remove(qint16 bar)
{
    std::erase(m_bars, bar);
}

// Deleting bar 5 from the set 2, 5, 7 leaves 2, 6.
void BarSet::BarDeleted(qint16 bar)
{
    Remove(bar);
    for (qint16 &other : m_bars) {
        if (other > bar)
            --other;
    }
}

} // namespace vuvidovur::board
