/*
 * Holds waiting copy requests in fixed slots chosen by table and method, each stamped with the
 * second it was queued. Queue fills a free slot, PopDue empties the oldest one that is due, and
 * Clear empties them all. Each change is passed to the waiting handler, if one is set, after the
 * slots are updated.
 */
#include "syncserver/serialcopyqueue.h"

#include "platform/dbschema/copytables.h"

#include <stdexcept>

namespace syncserver {

SerialCopyQueue::SerialCopyQueue(Clock clock) : m_clock(std::move(clock))
{
}

int SerialCopyQueue::SlotOf(std::int32_t tableId, std::int16_t method)
{
    if (!dbschema::IsValidTableId(tableId))
        return 0;
    // Given 19 tables, table 3 has slot 3 for a full copy and slot 22 for changed data.
    return method == kFullTableCopy ? tableId : tableId + dbschema::kLastTableId;
}

QDateTime SerialCopyQueue::Now() const
{
    QDateTime now = m_clock();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

void SerialCopyQueue::NotifyWaiting(std::int32_t tableId, bool waiting) const
{
    if (m_waitingChanged)
        m_waitingChanged(tableId, waiting);
}

std::optional<CopyRequest> SerialCopyQueue::Queue(const CopyRequest &request)
{
    const int slot = SlotOf(request.tableId, request.method);
    if (slot == 0)
        throw std::out_of_range("Subscript out of range");
    Slot &target = m_slots[slot - 1];
    if (target.request)
        return target.request;
    target.queuedAt = Now();
    target.request = request;
    NotifyWaiting(request.tableId, true);
    return std::nullopt;
}

std::optional<CopyRequest> SerialCopyQueue::PopDue()
{
    QDateTime bound = Now();
    Slot *choice = nullptr;
    // The bound sinks to the oldest time found so far. Two requests stamped 10:00:05 are both
    // passed over at 10:00:05; at 10:00:06 the lower slot wins, as the other is not strictly
    // older.
    for (Slot &slot : m_slots) {
        if (slot.request && slot.queuedAt < bound) {
            choice = &slot;
            bound = slot.queuedAt;
        }
    }
    if (!choice)
        return std::nullopt;
    std::optional<CopyRequest> request = std::move(choice->request);
    *choice = Slot{};
    // The table may still wait in its other method's slot, so this is asked only after the chosen
    // slot is emptied.
    NotifyWaiting(request->tableId, IsWaiting(request->tableId));
    return request;
}

std::vector<CopyRequest> SerialCopyQueue::Clear()
{
    std::vector<CopyRequest> discarded;
    for (Slot &slot : m_slots) {
        if (slot.request)
            discarded.push_back(*slot.request);
        slot = Slot{};
    }
    for (const CopyRequest &request : discarded)
        NotifyWaiting(request.tableId, false);
    return discarded;
}

bool SerialCopyQueue::IsWaiting(std::int32_t tableId) const
{
    for (const Slot &slot : m_slots) {
        if (slot.request && slot.request->tableId == tableId)
            return true;
    }
    return false;
}

bool SerialCopyQueue::IsEmpty() const
{
    for (const Slot &slot : m_slots) {
        if (slot.request)
            return false;
    }
    return true;
}

} // namespace syncserver
