#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace erp {

// Hands items made on one thread to a consumer on another, in batches. It holds at most
// `batchesAhead` full batches, so the producer runs only so far ahead of the consumer. Either side
// may end early: the producer with close() (after its last batch, or when it fails), the consumer
// with stop() (when it fails), after which push() refuses everything so the producer can end too.
template<typename Item>
class BatchQueue
{
public:
    using Batch = std::vector<Item>;

    explicit BatchQueue(std::size_t batchesAhead) : m_batchesAhead(batchesAhead == 0 ? 1 : batchesAhead) { }

    // Producer: waits while the queue is full; false when the consumer has stopped.
    bool push(Batch batch)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopped || m_batches.size() < m_batchesAhead; });
        if (m_stopped)
            return false;
        m_batches.push_back(std::move(batch));
        m_changed.notify_all();
        return true;
    }

    // Producer: no more batches will come.
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

    // Consumer: the next batch, in the order pushed; waits for it; none once the producer has
    // closed the queue and every batch was taken.
    std::optional<Batch> pop()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_closed || !m_batches.empty(); });
        if (m_batches.empty())
            return std::nullopt;
        Batch batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_changed.notify_all();
        return batch;
    }

    // Consumer: takes nothing more; the batches held are dropped and a waiting producer wakes.
    void stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_batches.clear();
        m_changed.notify_all();
    }

private:
    const std::size_t m_batchesAhead;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_batches;
    bool m_closed = false;
    bool m_stopped = false;
};

} // namespace erp
