#pragma once

#include "syncserver/copyargumenttext.h"

#include <QDateTime>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace syncserver {

// The queue of serial copying: one slot per table and method (slots 1..19 whole-table
// copies of tables 1..19, 20..38 changed-data copies), so at most one request waits
// per table and method. Requests leave oldest first, one per queue-monitor tick.
class SerialCopyQueue
{
public:
    using Clock = std::function<QDateTime()>;
    // Called when a table's request starts or stops waiting (the console shows the
    // table in bold while it waits).
    using WaitingChanged = std::function<void(std::int32_t tableId, bool waiting)>;

    static constexpr int kSlotCount = 38;

    explicit SerialCopyQueue(Clock clock);

    void SetWaitingChanged(WaitingChanged handler) { m_waitingChanged = std::move(handler); }

    // 1..38 for a table 1..19 and any method; 0 for a table that has no slot.
    static int SlotOf(std::int32_t tableId, std::int16_t method);

    // Stores the request in its slot. When the slot already holds one, nothing
    // changes and the waiting request is returned: the new one is dropped.
    // A request without a slot raises std::out_of_range.
    std::optional<CopyRequest> Queue(const CopyRequest &request);

    // Takes out the oldest request queued before the current second (ties go to the
    // lower slot); nothing when no request is due.
    std::optional<CopyRequest> PopDue();

    // Empties every slot and returns the requests that were waiting, in slot order.
    std::vector<CopyRequest> Clear();

    bool IsWaiting(std::int32_t tableId) const;
    bool IsEmpty() const;

private:
    struct Slot
    {
        QDateTime queuedAt;
        std::optional<CopyRequest> request;
    };

    QDateTime Now() const;
    void NotifyWaiting(std::int32_t tableId, bool waiting) const;

    Clock m_clock;
    WaitingChanged m_waitingChanged;
    std::array<Slot, kSlotCount> m_slots;
};

} // namespace syncserver
