// Cancellation lets the host's thread stop a query that runs on another. The rowset owns it; the drivers find it
// through their thread, and see none when the query is synchronous.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace zentyr::qe {

class Cancellation
{
public:
    /// From any thread. A call that has not quite begun can miss it, so it is repeated until the query has ended.
    void request()
    {
        m_requested = true;
        const std::scoped_lock lock(m_mutex);
        if (m_interrupt)
            m_interrupt();
    }

    /// From now on the calling thread works for this cancellation.
    void adoptThisThread() { ofThisThread = this; }

    static bool isRequested() { return ofThisThread && ofThisThread->m_requested; }

    /// While it lives, a request calls `interrupt` to break into a call that blocks.
    class Interruptible
    {
    public:
        explicit Interruptible(std::function<void()> interrupt) { install(std::move(interrupt)); }
        Interruptible(const Interruptible&) = delete;
        ~Interruptible() { install(nullptr); }

    private:
        static void install(std::function<void()> interrupt)
        {
            if (!ofThisThread)
                return;
            const std::scoped_lock lock(ofThisThread->m_mutex);
            ofThisThread->m_interrupt = std::move(interrupt);
        }
    };

private:
    static inline thread_local Cancellation* ofThisThread = nullptr;

    std::atomic<bool> m_requested = false;
    std::mutex m_mutex;
    std::function<void()> m_interrupt;
};

} // namespace zentyr::qe
